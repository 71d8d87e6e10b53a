#pragma once

#include "book/book_options.h"
#include "records/record_commands.h"
#include "settings/program_folders.h"
#include "settings/program_settings.h"
#include "structure/course_tree.h"
#include "structure/structure_commands.h"
#include "widgets/qt_prompts.h"

#include <QMainWindow>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QMenu;
class QToolButton;
class QWidget;

namespace quarbel {

class MainCommands;
class RecordPageBox;
class RecordPageToggle;
class StructureView;
class AboutWindow;
class NameInputWindow;
class LoadingWindow;
class OpenOptionsWindow;
class ParametersWindow;
class SearchWindow;
class StylesWindow;
class EditorWindow;
class HelperReserve;
class PageCache;
class WordProcessor;

// MainWindow: the main window. The course structure, its commands and their keys, the tool bar
// pages and the conversion.
class MainWindow : public QMainWindow {
  Q_OBJECT
public:
  explicit MainWindow(const ProgramFolders& folders, QWidget* parent = nullptr);
  // A portable program folder (the tests' build folder).
  explicit MainWindow(const std::filesystem::path& programFolder, QWidget* parent = nullptr)
      : MainWindow(FindProgramFolders(programFolder), parent) {}
  ~MainWindow() override;

  // The window as the settings of the last run left it: the parameters, the toggles and the
  // title page and author records.
  void ApplySettings(const ProgramSettings& settings);
  // `base` with what the window holds now put in.
  ProgramSettings CollectSettings(ProgramSettings base) const;
  // The window's own state, as CollectSettings gives it but with the pages and look shown now
  // even when they are a course's own.
  ProgramSettings CollectShownSettings(ProgramSettings base) const;

  // The choosers and messages of every command go through this door; tests put their own.
  void SetPrompts(Prompts* prompts) {
    prompts_ = prompts;
    commands_.SetPrompts(*prompts);
    records_.SetPrompts(*prompts);
  }
  // How the conversion reaches its word processor (the helper in the program folder unless
  // a test gives another) and how it asks whether Word runs.
  void SetWordProcessorFactory(std::function<std::unique_ptr<WordProcessor>()> factory);
  // How many word processor helpers a conversion runs side by side, and the page cache (none
  // unless given: every Word document goes to the word processor).
  void SetWordJobs(int jobs) { wordJobs_ = jobs; }
  // Where the course is kept after every change until it is saved (nowhere when empty), and
  // the offer at start to bring back a course a crash or a kill left unsaved.
  void SetRecoveryFile(std::filesystem::path file) { recoveryFile_ = std::move(file); }
  void OfferRecovery();
  // A warning of the start (settings that could not be read), through the usual door.
  void Warn(const std::string& text) { prompts_->Warning(text); }
  // The score that passes a SCORM package of a textbook with questions.
  void SetMasteryScore(int score) { masteryScore_ = score; }
  void SetPageCache(std::unique_ptr<PageCache> cache);
  void SetWordRunning(std::function<bool()> wordRunning) { wordRunning_ = std::move(wordRunning); }
  // How a document, the manual or a written textbook is shown: the desktop's own program for
  // the file unless a test gives another.
  void SetOpenFile(std::function<void(const std::filesystem::path&)> open) {
    openFile_ = std::move(open);
  }
  // Runs when the close is allowed, before the window goes: the settings are stored there.
  // An error is reported and the program closes all the same.
  void SetStoreSettings(std::function<void()> store) { storeSettings_ = std::move(store); }

  StructureCommands& Commands() { return commands_; }
  CourseTree& Tree() { return tree_; }
  StructureView* TreeView1() const { return view_; }
  NameInputWindow* InputBox() const { return inputBox_; }
  OpenOptionsWindow* OpenOptionsBox() const { return openOptionsBox_; }
  SearchWindow* SearchBox() const { return searchBox_; }
  ParametersWindow* ParametersBox() const { return parametersBox_; }
  AboutWindow* AboutBox() const { return aboutBox_; }
  StylesWindow* StylesBox() const { return stylesBox_; }
  EditorWindow* EditorBox() const { return editorBox_.get(); }
  RecordPageBox* TPageBox() const { return titleBox_; }
  RecordPageBox* APageBox() const { return authorBox_; }
  QToolButton* TPageButton() const { return titleButton_; }
  QToolButton* APageButton() const { return authorButton_; }
  // The page toggles: the buttons latched and pressed.
  bool TitlePageOn() const;
  bool AuthorPageOn() const;
  void SetTitlePageOn(bool on);
  void SetAuthorPageOn(bool on);
  RecordPageToggle* TitleToggle() const { return titleToggle_; }
  RecordPageToggle* AuthorToggle() const { return authorToggle_; }
  QMenu* PopupMenu1() const { return popup_; }
  QMenu* OpenMenu() const { return openMenu_; }
  // The structure files opened or saved last, newest first, as the open button lists them.
  const std::vector<std::string>& RecentStructures() const { return recent_; }
  QWidget* MovingPanel() const { return movingPanel_; }
  // The pop-up menu's enabled items as they are set when it opens.
  void UpdateMenuStateForTest() { UpdateMenuState(); }
  void UpdateReserveForTest() { UpdateReserve(); }

  // The commands, as the menus, buttons and keys run them.
  void TreeViewOpenItemClick();
  void TreeViewSaveItemClick();
  void TreeViewSaveAsItemClick();
  void ClearItemClick();
  void AddItemClick();
  void AddChildItemClick();
  void OpenButtonClick();
  void AddFolderClick();
  void NewCourseFromFolderClick();
  // The course a chosen folder makes (under a heading named for it, or at the top level),
  // after saying what was left out; nothing when the folder was not chosen or had no document.
  std::optional<Outline> ChooseFolderCourse(const char* title, bool underHeading);
  void UpdateCaption();
  // Says once what a folder or a drop left out.
  void SaySkipped(const std::vector<std::string>& skipped);
  void OpenItemClick();
  void SearchItemClick();
  void RenameItemClick();
  void DeleteItemClick();
  void UndoClick();
  void RedoClick();
  void UpButtonClick();
  void DownButtonClick();
  void ConvertClicked(); // convert
  // Converts, and makes the package beside the textbook's folder unless `package` is None.
  // `questions`: where the course's self-check questions go in GIFT; empty for nowhere.
  void Convert(TextbookPackage package, std::filesystem::path questions = {});
  void ExportQuestionsClicked();
  void ParametersButtonClick();
  void StylesButtonClick();
  void EditorButtonClicked();
  void HelpButtonClick();
  void AboutButtonClick();
  void TitlePageButtonClicked();
  void AuthorPageButtonClicked();
  // Opens a structure file named on the command line, as the open command would.
  void OpenStructureFile(const std::filesystem::path& file);
  // The record file commands of the two tool bars.
  void SaveTitleRecordClicked();
  void OpenTitleRecordClicked();
  void SaveAuthorRecordClicked();
  void OpenAuthorRecordClicked();

protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  // Runs a command; an error it does not handle goes to the general error report.
  void Run(const std::function<void()>& command);
  void Changed();
  void UpdateMenuState();
  QWidget* BuildToolPager();
  void BuildPopupMenu();
  // The open button's menu: its two commands, then the recent structure files.
  void FillOpenMenu();
  void RememberStructure(const std::filesystem::path& file);
  void OpenRecentStructure(const std::string& path);
  // One action per command, for the menus and the keys alike.
  void ConnectCommands();
  void PlaceMovingPanel();
  // A word processor waits in the background while the course holds a Word document.
  void UpdateReserve();
  std::filesystem::path ManualPath() const { return folders_.data / "Help" / "index.html"; }

  ProgramFolders folders_;
  CourseTree tree_;
  QtPrompts qtPrompts_;
  Prompts* prompts_;
  StructureCommands commands_;
  RecordCommands records_;
  StructureView* view_ = nullptr;
  std::unique_ptr<MainCommands> actions_;
  QMenu* popup_ = nullptr;
  QMenu* openMenu_ = nullptr;
  QMenu* saveMenu_ = nullptr;
  QWidget* movingPanel_ = nullptr;
  NameInputWindow* inputBox_ = nullptr;
  OpenOptionsWindow* openOptionsBox_ = nullptr;
  SearchWindow* searchBox_ = nullptr;
  LoadingWindow* loadingBox_ = nullptr;
  ParametersWindow* parametersBox_ = nullptr;
  AboutWindow* aboutBox_ = nullptr;
  StylesWindow* stylesBox_ = nullptr;
  std::unique_ptr<EditorWindow> editorBox_;
  RecordPageBox* titleBox_ = nullptr;
  RecordPageBox* authorBox_ = nullptr;
  QToolButton* titleButton_ = nullptr;
  QToolButton* authorButton_ = nullptr;
  RecordPageToggle* titleToggle_ = nullptr;
  RecordPageToggle* authorToggle_ = nullptr;
  std::function<std::unique_ptr<WordProcessor>()> wordProcessorFactory_;
  int wordJobs_ = 1;
  int masteryScore_ = kDefaultMasteryScore;
  std::filesystem::path recoveryFile_;
  // What the recovery file holds now: the course's version, or 0 for no file; nothing before
  // the first look.
  std::optional<unsigned long> recovered_;
  // The program's own pages and look, from before a course brought its own: what the
  // settings keep for the next new course.
  std::optional<ProgramSettings> programDefaults_;
  // The settings the program started with (ApplySettings outside a course).
  std::optional<ProgramSettings> startSettings_;
  bool applyingCourse_ = false;
  // The program's own pages and look are put aside the first time a course has its own.
  void KeepProgramDefaults(const ProgramSettings& shown) {
    if (!programDefaults_)
      programDefaults_ = startSettings_ ? *startSettings_ : shown;
  }
  void KeepRecovery();
  // Declared after the factory it uses, so it goes first.
  std::unique_ptr<HelperReserve> reserve_;
  std::unique_ptr<PageCache> pageCache_;
  std::string pageVersion_; // of the pages in pageCache_
  std::function<bool()> wordRunning_;
  std::function<void(const std::filesystem::path&)> openFile_;
  std::function<void()> storeSettings_;
  bool converting_ = false;
  std::vector<std::string> recent_;
};

} // namespace quarbel
