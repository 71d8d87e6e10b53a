/*
 * Builds and runs the main window: a tabbed tool bar, the structure tree view with a floating
 * panel of undo, redo and move buttons, and the dialogs the window owns. User commands go through
 * Run. Run refuses while a conversion is under way, runs the command through RunCommand, rebuilds
 * the view and menus, tells the helper reserve whether a word processor helper is wanted, and
 * writes or removes the recovery file. Shared state is the course tree, the structure commands,
 * the recent list, converting_ and recovered_. Conversion gathers what the windows show into one
 * GenerationInput.
 */
#include "app/main_window.h"

#include "book/document_kinds.h"
#include "book/folder_course.h"
#include "wordproc/document_title.h"

#include "app/about_window.h"
#include "app/main_commands.h"
#include "app/record_page_toggle.h"
#include "editor/editor_window.h"
#include "generator/convert_command.h"
#include "generator/generate_textbook.h"
#include "generator/helper_reserve.h"
#include "generator/ui/loading_window.h"
#include "prompts/command_runner.h"
#include "records/record_file.h"
#include "records/ui/record_page_box.h"
#include "settings/course_settings.h"
#include "settings/recent_files.h"
#include "settings/ui/parameters_window.h"
#include "settings/ui/styles_window.h"
#include "structure/recovery_file.h"
#include "structure/ui/open_options_window.h"
#include "structure/ui/structure_view.h"
#include "text/cp1251.h"
#include "text/error.h"
#include "text/error_text.h"
#include "text/paths.h"
#include "widgets/name_input_window.h"
#include "widgets/qt_text.h"
#include "widgets/search_window.h"
#include "widgets/terminate_signal.h"
#include "widgets/text_edit_menu.h"
#include "widgets/tool_groups.h"
#include "wordproc/libreoffice_word_processor.h"
#include "wordproc/page_cache.h"
#include "wordproc/word_running.h"

#include <iostream>

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

namespace quarbel {
namespace {

// Turns a standard style icon into the icon the shared ToolButton takes. The size defaults to 40;
// the parameters button asks for 54.
QToolButton* ToolButton(QWidget* parent, const QString& hint, QStyle::StandardPixmap icon,
                        int size = 40) {
  return quarbel::ToolButton(parent, hint, parent->style()->standardIcon(icon), size);
}

// The small "Зберегти" and "Відкрити" buttons of a record's tool bar.
QVBoxLayout* RecordFileButtons(QWidget* parent, const QString& what, MainWindow* box,
                               void (MainWindow::*save)(), void (MainWindow::*open)()) {
  // Save sits above open in one column. Both call the given MainWindow member through box, so the
  // caller chooses which record they act on.
  auto* column = new QVBoxLayout;
  auto* saveButton = new QToolButton(parent);
  saveButton->setText(QStringLiteral("Зберегти"));
  saveButton->setToolTip(QStringLiteral("Зберегти ") + what);
  auto* openButton = new QToolButton(parent);
  openButton->setText(QStringLiteral("Відкрити"));
  openButton->setToolTip(QStringLiteral("Відкрити ") + what);
  for (QToolButton* button : {saveButton, openButton}) {
    button->setAutoRaise(true);
    column->addWidget(button);
  }
  QObject::connect(saveButton, &QToolButton::clicked, box, save);
  QObject::connect(openButton, &QToolButton::clicked, box, open);
  return column;
}

} // namespace

// Members are built in declaration order, so qtPrompts_ must be declared before prompts_,
// commands_ and records_, which all use it. records_ gets the record template in the data folder's
// Data Base folder.
MainWindow::MainWindow(const ProgramFolders& folders, QWidget* parent)
    : QMainWindow(parent), folders_(folders), qtPrompts_(this), prompts_(&qtPrompts_),
      commands_(tree_, qtPrompts_),
      records_(qtPrompts_, folders_.data / "Data Base" / "Data Base.QCD") {
  setObjectName("TBox");
  setWindowTitle(QStringLiteral("Quarbel Vorizareda 2.0.0"));
  resize(584, 462);
  setMinimumSize(450, 250);
  // The first start puts the window in the middle of the screen.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // actions_ must exist before ConnectCommands and BuildToolPager, which read it, and before
  // BuildPopupMenu further down.
  actions_ = std::make_unique<MainCommands>(this);
  ConnectCommands();
  layout->addWidget(BuildToolPager());
  // view_ is made after the tool pager, so BuildToolPager must not touch it. BuildPopupMenu, which
  // does touch it, runs later.
  view_ = new StructureView(central, tree_, commands_);
  layout->addWidget(view_, 1);
  setCentralWidget(central);
  // Files and folders from a file manager go where they are dropped, as "Додати папку" adds.
  view_->filesDropped = [this](const std::vector<std::filesystem::path>& files,
                               CourseTree::Node* row, DropZone zone) {
    // A drop goes through Run like any command, so it is ignored during a conversion and followed
    // by the same view rebuild, menu update and recovery write.
    Run([&] {
      const FolderCourse course = CourseFromFiles(files, DocumentTitle);
      commands_.AddSubtreeAt(course.outline, row, zone);
      SaySkipped(course.skipped);
    });
  };
  connect(view_, &StructureView::changed, this, [this] {
    // A change the view makes by itself gets the same follow-up steps Run takes after a command,
    // apart from the rebuild.
    UpdateMenuState();
    UpdateReserve();
    KeepRecovery();
  });
  // The selected document's path (or why it is marked) in the status bar, as its tip says.
  connect(view_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
    // An empty message clears the bar when no item is current.
    statusBar()->showMessage(current ? current->toolTip(0) : QString());
  });
  connect(view_, &QTreeWidget::itemDoubleClicked, this, [this] {
    // A double click opens a document only while the commands hold a selection.
    if (commands_.selected)
      OpenItemClick();
  });

  // The moving panel over the lower right corner of the tree.
  // Nothing to undo or redo yet.
  (*actions_)[MainCommand::Undo]->setEnabled(false);
  (*actions_)[MainCommand::Redo]->setEnabled(false);
  // The panel is a direct child of the window, outside the layout, so it floats over the tree.
  // PlaceMovingPanel puts it in place on every resize.
  movingPanel_ = new QWidget(this);
  movingPanel_->setObjectName("MovingPanel");
  movingPanel_->setFixedSize(40, 160);
  auto* moves = new QVBoxLayout(movingPanel_);
  moves->setContentsMargins(0, 0, 0, 0);
  moves->setSpacing(0);
  QToolButton* up =
      ToolButton(movingPanel_, QStringLiteral("Перемістити вузол вверх"), QStyle::SP_ArrowUp);
  up->setObjectName("UpButton");
  QToolButton* down =
      ToolButton(movingPanel_, QStringLiteral("Перемістити вузол вниз"), QStyle::SP_ArrowDown);
  down->setObjectName("DownButton");
  // Undo and redo of the structure commands, the same actions as the keys and the pop-up menu.
  for (const MainCommand command : {MainCommand::Undo, MainCommand::Redo}) {
    QAction* action = (*actions_)[command];
    const bool undo = command == MainCommand::Undo;
    // The theme's icon is used when there is one, otherwise a style arrow.
    action->setIcon(QIcon::fromTheme(
        undo ? "edit-undo" : "edit-redo",
        style()->standardIcon(undo ? QStyle::SP_ArrowBack : QStyle::SP_ArrowForward)));
    auto* button = new QToolButton(movingPanel_);
    button->setObjectName(undo ? "UndoButton" : "RedoButton");
    // The button shares the action, so it follows the enabled state UpdateMenuState sets from
    // CanUndo and CanRedo.
    button->setDefaultAction(action);
    button->setAutoRaise(true);
    button->setIconSize(QSize(32, 32));
    button->setFixedSize(40, 40);
    moves->addWidget(button);
  }
  moves->addWidget(up);
  moves->addWidget(down);
  connect(up, &QToolButton::clicked, this, &MainWindow::UpButtonClick);
  connect(down, &QToolButton::clicked, this, &MainWindow::DownButtonClick);

  // The name box's warnings are shown through prompts_ like the window's own.
  inputBox_ = new NameInputWindow(this, NameWarning,
                                  [this](const std::string& text) { prompts_->Warning(text); });
  openOptionsBox_ = new OpenOptionsWindow(this);
  searchBox_ = new SearchWindow(this);
  loadingBox_ = new LoadingWindow(this);
  parametersBox_ = new ParametersWindow(this);
  // The about box's manual line opens the manual the same way the help button does.
  aboutBox_ = new AboutWindow(this, ManualPath(), [this] { HelpButtonClick(); });
  // The editor is a window of its own, with its own task bar button.
  editorBox_ = std::make_unique<EditorWindow>(nullptr, prompts_);
  stylesBox_ = new StylesWindow(this, folders_.userStyles, prompts_, searchBox_, inputBox_,
                                folders_.shippedStyles);
  titleBox_ = new RecordPageBox(this, TitlePageLayout(), prompts_);
  authorBox_ = new RecordPageBox(this, AuthorPageLayout(), prompts_);
  const auto run = [this](const std::function<void()>& command) { Run(command); };
  // The toggles get titleButton_ and authorButton_, which BuildToolPager has already made above.
  titleToggle_ =
      new RecordPageToggle(titleButton_, titleBox_, RecordKind::TitlePage, records_, run);
  authorToggle_ =
      new RecordPageToggle(authorButton_, authorBox_, RecordKind::Author, records_, run);
  UseTextEditingMenu(inputBox_->NameEdit());
  UseTextEditingMenu(searchBox_->SearchEdit());
  // The parameters dialog shows or hides the moving panel directly through its signal.
  connect(parametersBox_, &ParametersWindow::movingPanelChanged, movingPanel_,
          &QWidget::setVisible);

  // BuildPopupMenu needs view_ and the open and save menus, all of which exist by now.
  BuildPopupMenu();
  commands_.fileUsed = [this](const std::filesystem::path& file) { RememberStructure(file); };
  // A course keeps its own pages and look beside its structure file.
  commands_.fileSaved = [this](const std::filesystem::path& file) {
    const ProgramSettings shown = CollectShownSettings(ProgramSettings{});
    KeepProgramDefaults(shown);
    StoreCourseSettings(file, shown);
  };
  commands_.fileOpened = [this](const std::filesystem::path& file) {
    const ProgramSettings shown = CollectShownSettings(ProgramSettings{});
    if (const std::optional<ProgramSettings> course = RestoreCourseSettings(file, shown)) {
      KeepProgramDefaults(shown);
      // applyingCourse_ is true only while a course's own settings are being applied, so code that
      // reacts to settings changes can tell them apart from the user's.
      applyingCourse_ = true;
      ApplySettings(*course);
      applyingCourse_ = false;
    }
  };
  // These defaults are members so they can be replaced. main replaces the factory through
  // SetWordProcessorFactory.
  wordRunning_ = [] { return IsWordRunning(); };
  openFile_ = [](const std::filesystem::path& file) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file.string())));
  };
  wordProcessorFactory_ = [this] {
    HelperOptions options;
    options.helper = folders_.helper;
    return std::make_unique<LibreOfficeWordProcessor>(options);
  };
  wordJobs_ = DefaultWordPageJobs();
  // The reserve calls wordProcessorFactory_ when it starts a helper, not now, so a factory set
  // later with SetWordProcessorFactory is still the one used.
  reserve_ = std::make_unique<HelperReserve>([this] { return wordProcessorFactory_(); });
  view_->setFocus();
}

MainWindow::~MainWindow() = default;

void MainWindow::SetPageCache(std::unique_ptr<PageCache> cache) {
  pageCache_ = std::move(cache);
  pageVersion_.clear(); // worked out at the first conversion, not at start-up
}

void MainWindow::SetWordProcessorFactory(std::function<std::unique_ptr<WordProcessor>()> factory) {
  wordProcessorFactory_ = std::move(factory);
}

// Builds two tabs: the main one with the file and help groups, and the parameters one with the
// styles, title page, author and parameters groups. row is filled in by each ToolGroup call with
// the new group's row, so the widgets added after a call land in that group.
QWidget* MainWindow::BuildToolPager() {
  auto* pager = new QTabWidget(this);
  pager->setObjectName("ToolPager");
  MarkToolPager(pager);
  pager->setFixedHeight(94);

  auto* main = new QWidget(pager);
  auto* mainRow = new QHBoxLayout(main);
  mainRow->setContentsMargins(2, 2, 2, 2);
  QHBoxLayout* row = nullptr;
  QGroupBox* file = ToolGroup(main, QStringLiteral("Файл"), row);
  QToolButton* open = ToolButton(file, QStringLiteral("Відкрити"), QStyle::SP_DialogOpenButton);
  open->setObjectName("OpenButton");
  openMenu_ = new QMenu(open);
  openMenu_->setObjectName("OpenMenu");
  FillOpenMenu();
  open->setMenu(openMenu_);
  // InstantPopup makes the whole button open its menu. The convert button below uses
  // MenuButtonPopup: its face converts, and only its arrow opens the menu.
  open->setPopupMode(QToolButton::InstantPopup);
  QToolButton* save = ToolButton(file, QStringLiteral("Зберегти"), QStyle::SP_DialogSaveButton);
  save->setObjectName("SaveButton");
  saveMenu_ = new QMenu(save);
  saveMenu_->setObjectName("SaveMenu");
  const MainCommands& commands = *actions_;
  saveMenu_->addAction(commands[MainCommand::SaveStructure]);
  saveMenu_->addAction(commands[MainCommand::SaveStructureAs]);
  saveMenu_->addSeparator();
  saveMenu_->addAction(commands[MainCommand::Convert]);
  saveMenu_->addAction(commands[MainCommand::ConvertScorm]);
  saveMenu_->addAction(commands[MainCommand::ConvertEpub]);
  saveMenu_->addSeparator();
  saveMenu_->addAction(commands[MainCommand::ExportQuestions]);
  save->setMenu(saveMenu_);
  save->setPopupMode(QToolButton::InstantPopup);
  QToolButton* editor =
      ToolButton(file, QStringLiteral("Візуальний редактор"), QStyle::SP_FileDialogDetailedView);
  editor->setObjectName("VEButton");
  connect(editor, &QToolButton::clicked, this, &MainWindow::EditorButtonClicked);
  QToolButton* convert = ToolButton(file, QStringLiteral("Конвертувати"), QStyle::SP_MediaPlay);
  convert->setObjectName("ConvertButton");
  convert->setText(QStringLiteral("Конвертувати"));
  convert->setToolTip(QStringLiteral("Конвертувати структуру в електронний посібник (F3)"));
  convert->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // The width follows the text now shown beside the icon, plus a small margin.
  convert->setFixedWidth(convert->sizeHint().width() + 4);
  connect(convert, &QToolButton::clicked, this, &MainWindow::ConvertClicked);
  // The arrow beside the button offers the packages for learning platforms and e-readers.
  QMenu* convertMenu = new QMenu(convert);
  convertMenu->setObjectName("ConvertMenu");
  // The same conversion as the button, worded beside the packages.
  convertMenu->addAction(QStringLiteral("Конвертувати в папку . . ."),
                         commands[MainCommand::Convert], &QAction::trigger);
  convertMenu->addAction(commands[MainCommand::ConvertScorm]);
  convertMenu->addAction(commands[MainCommand::ConvertEpub]);
  convert->setMenu(convertMenu);
  convert->setPopupMode(QToolButton::MenuButtonPopup);
  row->addWidget(open);
  row->addWidget(save);
  row->addWidget(convert);
  row->addWidget(editor);
  mainRow->addWidget(file);
  QGroupBox* help = ToolGroup(main, QStringLiteral("Допомога"), row);
  QToolButton* about = ToolButton(help, QStringLiteral("Про програму : Quarbel Vorizareda"),
                                  QStyle::SP_MessageBoxInformation);
  about->setObjectName("AboutButton");
  connect(about, &QToolButton::clicked, this, &MainWindow::AboutButtonClick);
  QToolButton* helpButton =
      ToolButton(help, QStringLiteral("Допомога"), QStyle::SP_DialogHelpButton);
  helpButton->setObjectName("HelpButton");
  connect(helpButton, &QToolButton::clicked, this, &MainWindow::HelpButtonClick);
  row->addWidget(about);
  row->addWidget(helpButton);
  mainRow->addWidget(help);
  mainRow->addStretch();
  pager->addTab(main, QStringLiteral("Головне меню"));

  auto* options = new QWidget(pager);
  auto* optionsRow = new QHBoxLayout(options);
  optionsRow->setContentsMargins(2, 2, 2, 2);
  QGroupBox* styles = ToolGroup(options, QStringLiteral("Стилі"), row);
  QToolButton* stylesButton =
      ToolButton(styles, QStringLiteral("Стилі"), QStyle::SP_FileDialogContentsView);
  stylesButton->setObjectName("StylesButton");
  connect(stylesButton, &QToolButton::clicked, this, &MainWindow::StylesButtonClick);
  row->addWidget(stylesButton);
  optionsRow->addWidget(styles);
  QGroupBox* title = ToolGroup(options, QStringLiteral("Титульна сторінка"), row);
  titleButton_ =
      ToolButton(title, QStringLiteral("Титульна сторінка"), QStyle::SP_FileDialogInfoView);
  titleButton_->setObjectName("TPageButton");
  row->addWidget(titleButton_);
  row->addLayout(RecordFileButtons(title, QStringLiteral("титульну сторінку"), this,
                                   &MainWindow::SaveTitleRecordClicked,
                                   &MainWindow::OpenTitleRecordClicked));
  optionsRow->addWidget(title);
  QGroupBox* author = ToolGroup(options, QStringLiteral("Інформація про автора"), row);
  authorButton_ =
      ToolButton(author, QStringLiteral("Інформація про автора"), QStyle::SP_DirHomeIcon);
  authorButton_->setObjectName("APageButton");
  row->addWidget(authorButton_);
  row->addLayout(RecordFileButtons(author, QStringLiteral("інформацію про автора"), this,
                                   &MainWindow::SaveAuthorRecordClicked,
                                   &MainWindow::OpenAuthorRecordClicked));
  optionsRow->addWidget(author);
  QGroupBox* parameters = ToolGroup(options, QString(), row);
  QToolButton* parametersButton =
      ToolButton(parameters, QStringLiteral("Параметри"), QStyle::SP_ComputerIcon, 54);
  parametersButton->setObjectName("ParametersButton");
  connect(parametersButton, &QToolButton::clicked, this, &MainWindow::ParametersButtonClick);
  row->addWidget(parametersButton);
  optionsRow->addWidget(parameters);
  optionsRow->addStretch();
  pager->addTab(options, QStringLiteral("Параметри"));
  return pager;
}

void MainWindow::FillOpenMenu() {
  // The menu is rebuilt whole each time. The four fixed commands come first; the separator and the
  // recent files follow only when there are any.
  openMenu_->clear();
  openMenu_->addAction((*actions_)[MainCommand::OpenStructure]);
  openMenu_->addAction((*actions_)[MainCommand::AddDocuments]);
  openMenu_->addAction((*actions_)[MainCommand::AddFolder]);
  openMenu_->addAction((*actions_)[MainCommand::NewFromFolder]);
  if (recent_.empty())
    return;
  openMenu_->addSeparator();
  for (size_t i = 0; i < recent_.size(); ++i) {
    QString shown = Q(recent_[i]);
    // Ampersands are doubled so a path shows them as they are instead of making them mnemonics.
    // The leading '&N' makes the number the entry's key: the first entry reads '&1 …' and answers
    // the 1 key.
    shown.replace('&', QStringLiteral("&&"));
    QAction* entry = openMenu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown));
    entry->setObjectName(QStringLiteral("RecentStructure%1").arg(i + 1));
    connect(entry, &QAction::triggered, this,
            [this, path = recent_[i]] { OpenRecentStructure(path); });
  }
}

void MainWindow::RememberStructure(const std::filesystem::path& file) {
  // A path the program could not name again is not listed.
  if (const auto text = TryPathText(file)) {
    // RememberRecentFile updates recent_, and the menu is rebuilt from it right away.
    RememberRecentFile(recent_, *text);
    FillOpenMenu();
  }
}

void MainWindow::OpenRecentStructure(const std::string& path) {
  Run([this, path] {
    // When OpenStructureFile reports failure, every copy of that path is removed from the recent
    // list and the menu is redone.
    if (!commands_.OpenStructureFile(FsPath(path))) {
      recent_.erase(std::remove(recent_.begin(), recent_.end(), path), recent_.end());
      FillOpenMenu();
    }
  });
}

void MainWindow::BuildPopupMenu() {
  popup_ = new QMenu(this);
  popup_->setObjectName("PopupMenu1");
  const MainCommands& commands = *actions_;
  // Count stands in this list for a separator and is never added as a command.
  for (const MainCommand command :
       {MainCommand::Undo, MainCommand::Redo, MainCommand::Count, MainCommand::AddItem,
        MainCommand::AddChildItem, MainCommand::Count, MainCommand::OpenStructure,
        MainCommand::SaveStructure, MainCommand::SaveStructureAs, MainCommand::Count,
        MainCommand::AddDocuments, MainCommand::AddFolder, MainCommand::OpenDocument,
        MainCommand::Search, MainCommand::Rename, MainCommand::Delete, MainCommand::Count,
        MainCommand::Clear}) {
    if (command == MainCommand::Count)
      popup_->addSeparator();
    else
      popup_->addAction(commands[command]);
  }
  // The view's default context menu is replaced. The position comes in viewport coordinates and is
  // mapped to the screen.
  view_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(view_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { popup_->popup(view_->viewport()->mapToGlobal(pos)); });
  // Each of these menus refreshes the enabled states just before it shows.
  for (QMenu* menu : {popup_, openMenu_, saveMenu_})
    connect(menu, &QMenu::aboutToShow, this, &MainWindow::UpdateMenuState);
}

void MainWindow::UpdateCaption() {
  // The course's file name, and a mark while it is not saved.
  const QString program = QStringLiteral("Quarbel Vorizareda 2.0.0");
  const std::filesystem::path& file = commands_.structureFileName;
  // Qt replaces '[*]' with the modified mark that setWindowModified sets. An unsaved course named
  // course.qct shows as 'course.qct* — Quarbel Vorizareda 2.0.0'.
  setWindowTitle(file.empty() ? program + QStringLiteral("[*]")
                              : QString::fromStdString(file.filename().string()) +
                                    QStringLiteral("[*] — ") + program);
  setWindowModified(commands_.modified);
}

void MainWindow::UpdateMenuState() {
  UpdateCaption();
  // Some commands need a structure with at least one node.
  actions_->SetCourseHasNodes(!tree_.Empty());
  (*actions_)[MainCommand::Undo]->setEnabled(commands_.CanUndo());
  (*actions_)[MainCommand::Redo]->setEnabled(commands_.CanRedo());
}

void MainWindow::ConnectCommands() {
  MainCommands& commands = *actions_;
  // Each command's handler is a member called through a pointer-to-member. ConvertScorm and
  // ConvertEpub are connected below instead, because they pass a package.
  const std::pair<MainCommand, void (MainWindow::*)()> handlers[] = {
      {MainCommand::Undo, &MainWindow::UndoClick},
      {MainCommand::Redo, &MainWindow::RedoClick},
      {MainCommand::AddItem, &MainWindow::AddItemClick},
      {MainCommand::AddChildItem, &MainWindow::AddChildItemClick},
      {MainCommand::OpenStructure, &MainWindow::TreeViewOpenItemClick},
      {MainCommand::SaveStructure, &MainWindow::TreeViewSaveItemClick},
      {MainCommand::SaveStructureAs, &MainWindow::TreeViewSaveAsItemClick},
      {MainCommand::AddDocuments, &MainWindow::OpenButtonClick},
      {MainCommand::AddFolder, &MainWindow::AddFolderClick},
      {MainCommand::NewFromFolder, &MainWindow::NewCourseFromFolderClick},
      {MainCommand::OpenDocument, &MainWindow::OpenItemClick},
      {MainCommand::Search, &MainWindow::SearchItemClick},
      {MainCommand::Rename, &MainWindow::RenameItemClick},
      {MainCommand::Delete, &MainWindow::DeleteItemClick},
      {MainCommand::Clear, &MainWindow::ClearItemClick},
      {MainCommand::Convert, &MainWindow::ConvertClicked},
      {MainCommand::ExportQuestions, &MainWindow::ExportQuestionsClicked},
      {MainCommand::Help, &MainWindow::HelpButtonClick},
  };
  for (const auto& entry : handlers) {
    const auto handler = entry.second;
    commands.OnTriggered(entry.first, [this, handler] { (this->*handler)(); });
  }
  commands.OnTriggered(MainCommand::ConvertScorm, [this] { Convert(TextbookPackage::Scorm); });
  commands.OnTriggered(MainCommand::ConvertEpub, [this] { Convert(TextbookPackage::Epub); });
}

void MainWindow::Run(const std::function<void()>& command) {
  if (converting_)
    return; // the user's commands wait for the conversion
  // The refresh steps below run each time RunCommand returns, whatever the command did.
  RunCommand(*prompts_, command);
  view_->Rebuild();
  UpdateMenuState();
  UpdateReserve();
  KeepRecovery();
}

// recovered_ records what the recovery file holds: 0 for nothing, or the command version plus one,
// so version 0 still differs from nothing. For example, a modified course at version 4 wants 5; if
// recovered_ is already 5, nothing is written.
void MainWindow::KeepRecovery() {
  if (recoveryFile_.empty())
    return;
  // Written when the course has changed since, not after every command.
  const bool keep = commands_.modified && !tree_.Empty();
  const unsigned long wanted = keep ? commands_.Version() + 1 : 0;
  if (recovered_ == wanted)
    return;
  try {
    if (keep)
      WriteRecovery(recoveryFile_, tree_.ToOutline(), commands_.structureFileName);
    else
      RemoveRecovery(recoveryFile_);
    // recovered_ changes only after the write or removal succeeds, so a failed attempt is tried
    // again on the next call.
    recovered_ = wanted;
  } catch (const std::exception&) {
    // Only a safety net: the course itself is as it was, and saving it still works.
  }
}

void MainWindow::OfferRecovery() {
  if (recoveryFile_.empty())
    return;
  const std::optional<Recovery> recovery = ReadRecovery(recoveryFile_);
  if (!recovery)
    return;
  // The file's modification time is shown as the moment the unsaved course last changed.
  const QString when = QFileInfo(QString::fromStdString(recoveryFile_.string()))
                           .lastModified()
                           .toString(QStringLiteral("dd.MM.yyyy HH:mm"));
  std::string question = "Відновити незбережену структуру?\n\nЗмінена " + when.toStdString() +
                         ", вузлів: " + std::to_string(recovery->outline.size());
  if (!recovery->structureFile.empty())
    question += "\nФайл структури: " + recovery->structureFile.string();
  // The question is built in UTF-8 and converted lossily for the prompts, because a path may hold
  // characters the target encoding lacks.
  if (!prompts_->AskYesNo(Cp1251FromUtf8Lossy(question))) {
    // Declining deletes the unsaved course for good.
    RemoveRecovery(recoveryFile_);
    recovered_ = 0;
    return;
  }
  // Accepting replaces the tree, clears the selection and keeps the old file name so Save goes
  // back there. It also marks the course modified, so closing asks about it.
  tree_.Assign(recovery->outline);
  commands_.selected = nullptr;
  commands_.structureFileName = recovery->structureFile;
  commands_.modified = true;
  view_->Rebuild();
  UpdateMenuState();
  UpdateReserve();
}

void MainWindow::UpdateReserve() {
  // A helper is kept ready only while the course holds at least one Word document; otherwise any
  // helper already started is let go.
  if (WordDocumentsOf(tree_.ToOutline()).empty())
    reserve_->Release();
  else
    reserve_->Want();
}

void MainWindow::OpenStructureFile(const std::filesystem::path& file) {
  Run([this, file] { commands_.OpenStructureFile(file); });
}

void MainWindow::TreeViewOpenItemClick() {
  Run([this] { commands_.OpenStructure(); });
}
void MainWindow::TreeViewSaveItemClick() {
  Run([this] { commands_.SaveStructure(); });
}
void MainWindow::TreeViewSaveAsItemClick() {
  Run([this] { commands_.SaveStructureAs(); });
}
void MainWindow::ClearItemClick() {
  Run([this] { commands_.ClearStructure(); });
}

void MainWindow::AddItemClick() {
  Run([this] {
    std::string name;
    // The box starts empty, and an item is created only when the user confirms. false makes a
    // sibling, true a child.
    if (inputBox_->Ask(QStringLiteral("Створити пункт"), "", name, NameInputWindow::Letters::Any))
      commands_.CreateItem(name, false);
  });
}

void MainWindow::AddChildItemClick() {
  Run([this] {
    std::string name;
    if (inputBox_->Ask(QStringLiteral("Створити підпункт"), "", name,
                       NameInputWindow::Letters::Any))
      commands_.CreateItem(name, true);
  });
}

void MainWindow::RenameItemClick() {
  Run([this] {
    // RenameTitle gives nothing when there is nothing to rename, and then no box is shown.
    const auto title = commands_.RenameTitle();
    std::string name;
    if (title && inputBox_->Ask(QStringLiteral("Перейменувати"), *title, name,
                                NameInputWindow::Letters::Any))
      commands_.Rename(name);
  });
}

void MainWindow::DeleteItemClick() {
  Run([this] { commands_.DeleteSelected(); });
}
void MainWindow::UndoClick() {
  Run([this] { commands_.Undo(); });
}
void MainWindow::RedoClick() {
  Run([this] { commands_.Redo(); });
}

void MainWindow::UpButtonClick() {
  Run([this] { commands_.MoveUp(); });
}
void MainWindow::DownButtonClick() {
  Run([this] { commands_.MoveDown(); });
}

void MainWindow::OpenButtonClick() {
  Run([this] {
    const auto files = prompts_->ChooseOpenFiles(Cp1251FromUtf8(DocumentChooserFilters()));
    if (files.empty())
      return;
    const bool wasEmpty = tree_.Empty();
    // openOptionsBox_ is asked each placement question. EndBatch runs once, after all the chosen
    // files have been placed.
    commands_.AddDocuments(files, [this](PlacementQuestion q) { return openOptionsBox_->Ask(q); });
    openOptionsBox_->EndBatch();
    // Documents added to an empty tree move the focus into the view.
    if (wasEmpty)
      view_->setFocus();
  });
}

// Returns nothing when no folder is chosen or the folder yields no documents; a chosen folder
// always has its skipped files reported. Under a heading the documents are read one level deeper
// (1), beneath a level-0 heading from FolderHeadingText.
std::optional<Outline> MainWindow::ChooseFolderCourse(const char* title, bool underHeading) {
  const auto folder = prompts_->ChooseFolder(Cp1251FromUtf8(title));
  if (!folder)
    return std::nullopt;
  const FolderCourse course = CourseFromFolder(*folder, DocumentTitle, underHeading ? 1 : 0);
  if (course.outline.empty())
    prompts_->Warning(Cp1251FromUtf8("У папці \"") + PathForMessage(*folder) +
                      Cp1251FromUtf8("\" немає документів, які може показати посібник."));
  SaySkipped(course.skipped);
  if (course.outline.empty())
    return std::nullopt;
  if (!underHeading)
    return course.outline;
  // The folder is a heading with what it holds under it.
  Outline subtree = {{0, FolderHeadingText(*folder)}};
  subtree.insert(subtree.end(), course.outline.begin(), course.outline.end());
  return subtree;
}

void MainWindow::AddFolderClick() {
  Run([this] {
    const auto subtree = ChooseFolderCourse("Додати папку з документами", true);
    if (!subtree)
      return;
    const bool wasEmpty = tree_.Empty();
    commands_.AddSubtree(*subtree);
    if (wasEmpty)
      view_->setFocus();
  });
}

void MainWindow::NewCourseFromFolderClick() {
  Run([this] {
    // NewStructure gets the folder chooser as a function and calls it itself.
    commands_.NewStructure(
        [this] { return ChooseFolderCourse("Новий курс з папки з документами", false); });
    view_->setFocus();
  });
}

void MainWindow::SaySkipped(const std::vector<std::string>& skipped) {
  if (skipped.empty())
    return;
  // What was left out, once, at most fifteen of them by name.
  std::string list = "Пропущено файлів: " + std::to_string(skipped.size());
  // For example, 20 skipped files give the count, the first 15 names and a closing ellipsis line.
  for (size_t i = 0; i < skipped.size() && i < 15; ++i)
    list += "\n" + skipped[i];
  if (skipped.size() > 15)
    list += "\n…";
  prompts_->Information(Cp1251FromUtf8Lossy(list));
}

void MainWindow::OpenItemClick() {
  Run([this] {
    if (const auto path = commands_.SelectedDocumentPath())
      openFile_(FsPath(*path));
  });
}

void MainWindow::SearchItemClick() {
  // Search does not go through Run and does nothing on an empty tree. The view is rebuilt only
  // when SearchTree returns true.
  if (tree_.Empty())
    return;
  searchBox_->Serve(this, [this](const std::string& text, bool forward) {
    if (commands_.SearchTree(text, forward))
      view_->Rebuild();
  });
  searchBox_->Open();
}

void MainWindow::EditorButtonClicked() {
  // An open editor comes forward with its page as it is: a click never throws away edits.
  // A closed one starts on the blank page.
  if (editorBox_->isVisible()) {
    editorBox_->raise();
    editorBox_->activateWindow();
  } else {
    editorBox_->ShowBlank();
  }
}

void MainWindow::StylesButtonClick() {
  stylesBox_->Open();
}

void MainWindow::ParametersButtonClick() {
  parametersBox_->exec();
}

void MainWindow::AboutButtonClick() {
  aboutBox_->Open();
}

bool MainWindow::TitlePageOn() const {
  return titleToggle_->On();
}
bool MainWindow::AuthorPageOn() const {
  return authorToggle_->On();
}
void MainWindow::SetTitlePageOn(bool on) {
  titleToggle_->SetOn(on);
}
void MainWindow::SetAuthorPageOn(bool on) {
  authorToggle_->SetOn(on);
}

void MainWindow::SaveTitleRecordClicked() {
  titleToggle_->SaveRecord();
}
void MainWindow::OpenTitleRecordClicked() {
  titleToggle_->OpenRecord();
}
void MainWindow::SaveAuthorRecordClicked() {
  authorToggle_->SaveRecord();
}
void MainWindow::OpenAuthorRecordClicked() {
  authorToggle_->OpenRecord();
}
void MainWindow::TitlePageButtonClicked() {
  titleToggle_->OpenWindow();
}
void MainWindow::AuthorPageButtonClicked() {
  authorToggle_->OpenWindow();
}

void MainWindow::HelpButtonClick() {
  // The manual is opened through openFile_, by default the desktop's program for that file.
  openFile_(ManualPath());
}

void MainWindow::ConvertClicked() {
  Convert(TextbookPackage::None);
}

void MainWindow::ExportQuestionsClicked() {
  // The questions come out of the pages a conversion makes: the chosen file, then the
  // conversion as always.
  std::optional<std::filesystem::path> file;
  Run([this, &file] {
    file = prompts_->ChooseSaveFile(Cp1251FromUtf8("Питання для Moodle (GIFT) (*.gift)"), "gift");
  });
  // A cancelled or empty choice converts nothing.
  if (file && !file->empty())
    Convert(TextbookPackage::None, *file);
}

void MainWindow::Convert(TextbookPackage package, std::filesystem::path questions) {
  // Everything the conversion needs is read from the windows at the moment of the command.
  Run([this, package, questions] {
    GenerationInput input;
    input.questionsFile = questions;
    input.outline = tree_.ToOutline();
    input.programFolder = folders_.data;
    input.encoding = parametersBox_->Encoding();
    input.layout = parametersBox_->Layout();
    input.package = package;
    input.masteryScore = masteryScore_;
    const StyleChoice& style = stylesBox_->Choice();
    input.styleFile = style.styleFile;
    input.menuColour = style.menuColour;
    input.pageColour = style.pageColour;
    input.ruleColour = style.ruleColour;
    input.icons = style.icons;
    input.navigation = style.navigation;
    input.titlePage = TitlePageOn();
    input.title = titleBox_->Value();
    input.authorPage = AuthorPageOn();
    input.author = authorBox_->Value();
    WordPageOptions word;
    // The factory goes through the reserve, so a helper the reserve already holds can be handed
    // over before new ones are made.
    word.factory = reserve_->TakingFirst(wordProcessorFactory_);
    word.jobs = wordJobs_;
    word.cache = pageCache_.get();
    // The page version is worked out once, at the first conversion with a cache, and reused after
    // that; SetPageCache clears it.
    if (pageCache_ && pageVersion_.empty())
      pageVersion_ = WordPageVersion(folders_.helper);
    word.version = pageVersion_;
    // converting_ is cleared on both the normal path and the exception path, and the exception
    // then goes on out of the command. While the flag is set, Run and closeEvent refuse.
    converting_ = true;
    try {
      ConvertCourse(input, *prompts_, word, *loadingBox_, wordRunning_, openFile_);
    } catch (...) {
      converting_ = false;
      throw;
    }
    converting_ = false;
  });
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Closing is refused outright during a conversion.
  if (converting_) {
    event->ignore();
    return;
  }
  // The editor asks about its page first; its Cancel keeps the program open.
  if (editorBox_->isVisible() && !editorBox_->close()) {
    event->ignore();
    return;
  }
  bool close = false;
  // close turns true only if CloseQuery runs and agrees, which may include asking about an unsaved
  // course.
  RunCommand(*prompts_, [&] { close = commands_.CloseQuery(); });
  view_->Rebuild();
  if (!close) {
    event->ignore();
    return;
  }
  if (storeSettings_) {
    if (property(kTerminatingProperty).toBool()) {
      // The session is ending: a failure is told on the standard error stream, where the
      // session keeps it, and the program ends all the same.
      try {
        storeSettings_();
      } catch (const std::exception& failure) {
        std::cerr << Utf8FromCp1251(ErrorTextOf(failure)) << std::endl;
      }
    } else {
      // Otherwise storing the settings runs through RunCommand like any command.
      RunCommand(*prompts_, storeSettings_);
    }
  }
  // The waiting helper is let go before the window closes.
  reserve_->Release();
  // Saved or given up: nothing to bring back.
  if (!recoveryFile_.empty()) {
    RemoveRecovery(recoveryFile_);
    recovered_ = 0;
  }
  event->accept();
}

// Puts the panel's lower right corner 18 pixels in from the central widget's lower right corner;
// right() and bottom() are inclusive, hence the +1. With a 584-wide area, right() is 583 and x =
// 583 − 18 − 40 + 1 = 526, so the panel ends 18 pixels from the edge. raise keeps it above the
// tree.
void MainWindow::PlaceMovingPanel() {
  const QRect area = centralWidget()->geometry();
  movingPanel_->move(area.right() - 18 - movingPanel_->width() + 1,
                     area.bottom() - 18 - movingPanel_->height() + 1);
  movingPanel_->raise();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  PlaceMovingPanel();
}

} // namespace quarbel
