// The main window under the offscreen platform, with scripted answers: commands through
// their menus, dialogs and keys, the pop-up menu's state, conversion and closing.
#include "app/main_window.h"
#include "app/record_page_toggle.h"
#include "widgets/guarded_application.h"
#include "widgets/program_splash.h"

#include "app/about_window.h"
#include "editor/editor_window.h"
#include "editor/page_editor.h"
#include "records/record_file.h"
#include "records/ui/record_page_box.h"
#include "widgets/text_edit_menu.h"

#include "generator/fake_word_processor.h"
#include "generator/ui/loading_window.h"
#include "pictures/colour_quantiser.h"
#include "pictures/gif_encoder.h"
#include "settings/ui/parameters_window.h"
#include "settings/ui/styles_window.h"
#include "structure/ui/open_options_window.h"
#include "structure/ui/structure_view.h"
#include "support/dialog_test_support.h"
#include "support/scripted_prompts.h"
#include "support/test_support.h"
#include "text/file_bytes.h"
#include "text/paths.h"
#include "text/text_case.h"
#include "widgets/document_files_model.h"
#include "widgets/folder_chooser.h"
#include "widgets/name_input_window.h"
#include "widgets/picture_fitting.h"
#include "widgets/search_window.h"

#include <atomic>

#include "widgets/document_files_model.h"
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileSystemModel>
#include <QImage>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <QFileSystemModel>
#include <QtTest/QtTest>

namespace {

using namespace quarbel;
using namespace quarbel::testing;
namespace fs = std::filesystem;

// An object whose event handler fails the way a window command may: with any exception.
class Failing : public QObject {
public:
  // A User event throws a std::runtime_error and User + 1 throws an int, so both a standard
  // exception and a value of another type leave the handler; other events go to QObject as usual.
  bool event(QEvent* event) override {
    if (event->type() == QEvent::User)
      throw std::runtime_error("a library's failure");
    if (event->type() == QEvent::User + 1)
      throw 42;
    return QObject::event(event);
  }
};

// Qt Test runs each private slot as one case, with init before it and cleanup after, so every case
// gets a new temporary folder, new scripted prompts and a new main window.
class MainWindowTest : public QObject {
  Q_OBJECT

private:
  // Made in init with prompts as its prompts. Each case scripts answers, files and folders there,
  // and reads back in said what the window asked or told.
  std::unique_ptr<MainWindow> box;
  std::unique_ptr<ScriptedPrompts> prompts;
  std::unique_ptr<TempDir> dir;

  // A menu's item by its object name; the window's commands are shared by several menus.
  static QAction* MenuItem(QMenu* menu, const char* name) {
    // Returns null when no action of that object name is in the menu, so callers can QVERIFY it
    // first.
    for (QAction* action : menu->actions())
      if (action->objectName() == name)
        return action;
    return nullptr;
  }
  QAction* PopupItem(const char* name) { return MenuItem(box->PopupMenu1(), name); }
  // Keys act only while the window is active, and the windowing system may report activation late,
  // so QTRY_VERIFY polls for it.
  void Activate() {
    box->show();
    box->activateWindow();
    QApplication::setActiveWindow(box.get());
    QTRY_VERIFY(box->isActiveWindow());
  }

private slots:
  // Equal minimum and maximum sizes mean the window cannot be resized. The page boxes list an
  // empty QSize, whose width and height of -1 every window passes, so only their fixed size is
  // checked.
  void windowsHaveTheirFixedSizesAndTheMainWindowStartsCentred() {
    struct Case {
      QWidget* window;
      QSize drawn;
    } cases[] = {{box->SearchBox(), {378, 37}},
                 {box->ParametersBox(), {340, 210}},
                 {box->AboutBox(), {293, 404}},
                 {box->TPageBox(), {}},
                 {box->APageBox(), {}}};
    for (const Case& c : cases) {
      QCOMPARE(c.window->minimumSize(), c.window->maximumSize());
      QVERIFY(c.window->width() >= c.drawn.width() && c.window->height() >= c.drawn.height());
    }
    // A window made here, never shown or moved, is measured. Its centre must lie within one pixel
    // of the primary screen's available area on both axes.
    MainWindow fresh(QUARBEL_PROGRAM_DIR);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY(qAbs(fresh.geometry().center().x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(fresh.geometry().center().y() - screen.center().y()) <= 1);
  }

  void aClickOnTheSplashBringsTheMainWindowAtOnce() {
    int shown = 0;
    // The callback counts how often the main window would be brought. The click brings it once and
    // hides the splash, and a later Dismiss, as the timer's end would make, brings nothing more.
    ProgramSplash splash(QPixmap(50, 20), [&] { ++shown; });
    splash.show();
    QTest::mouseClick(&splash, Qt::LeftButton);
    QCOMPARE(shown, 1);
    QVERIFY(!splash.isVisible());
    splash.Dismiss(); // the timer's end afterwards shows nothing twice
    QCOMPARE(shown, 1);
  }

  void theMemoFieldsHaveTheTextEditingMenu() {
    // With a custom context menu policy Qt shows no menu of its own for the memo, so the program's
    // text editing menu can be shown instead.
    auto* memo = static_cast<QPlainTextEdit*>(box->TPageBox()->Field("AMemo"));
    QCOMPARE(memo->contextMenuPolicy(), Qt::CustomContextMenu);
    memo->setPlainText(QStringLiteral("Іваненко"));
    memo->selectAll();
    std::unique_ptr<QMenu> menu(TextEditingMenu(nullptr, memo));
    QStringList items;
    // Separators are skipped here, so the six captions compare in order: undo typing, cut, copy,
    // paste, delete and select all.
    for (QAction* action : menu->actions()) {
      if (!action->isSeparator())
        items << action->text();
    }
    QCOMPARE(items, (QStringList{"Відмінити введення", "Вирізати", "Копіювати", "Вставити",
                                 "Видалити", "Виділити все"}));
    // actions() still counts separators, so index 5 is the delete item; with all the text selected
    // it empties the memo.
    menu->actions().at(5)->trigger(); // Видалити
    QCOMPARE(memo->toPlainText(), QString());
  }

  void anUnknownInterfaceStyleGivesTheFirstScheme() {
    // A known style is applied first to give a sheet to compare. The unknown name must then select
    // the first scheme in the list, whose sheet is neither empty nor the first one's.
    box->ParametersBox()->ApplyInterfaceStyle(QStringLiteral("Windows XP"));
    const QString xp = qApp->styleSheet();
    box->ParametersBox()->ApplyInterfaceStyle(QStringLiteral("No such style"));
    QCOMPARE(box->ParametersBox()->StylerComboBox()->currentText(),
             QStringLiteral("Microsoft Office 2007 - Luna"));
    QVERIFY(!qApp->styleSheet().isEmpty());
    QVERIFY(qApp->styleSheet() != xp);
  }

  void theSettingsOfTheLastRunComeBackAsTheyWere() {
    ProgramSettings settings;
    settings.movingPanel = false;
    settings.style = "Windows XP";
    settings.encoding = OutputEncoding::Utf8;
    settings.layout = TextbookLayout::Modern;
    settings.title.save = false;
    settings.title.toggle = true;
    settings.title.texts[University] = W("Університет");
    settings.title.texts[Discipline] = W("Фізика");
    settings.author.toggle = false;
    settings.author.texts[Surname] = W("Шевченко");
    settings.author.pictureBytes = "GIF89a";
    settings.author.extension = ".gif";
    settings.author.pictureChecked = true;
    settings.wordProcessorMemoryMB = 2048; // not the window's: kept as it was
    // ApplySettings spreads the settings over the window and its boxes; the checks that follow
    // read the result from the widgets.
    box->ApplySettings(settings);
    QVERIFY(!box->MovingPanel()->isVisible());
    QCOMPARE(box->ParametersBox()->Encoding(), OutputEncoding::Utf8);
    QVERIFY(box->TitlePageOn());
    QVERIFY(!box->AuthorPageOn());
    // back is collected before the layout box is switched below, so the comparisons after the
    // switch still see the applied values.
    const ProgramSettings back = box->CollectSettings(settings);
    QCOMPARE(back.movingPanel, false);
    QCOMPARE(back.style, settings.style);
    QCOMPARE(back.encoding, OutputEncoding::Utf8);
    QVERIFY(back.layout == TextbookLayout::Modern);
    QCOMPARE(box->ParametersBox()->LayoutComboBox()->currentText(), QStringLiteral("Сучасний"));
    // The line under the box says what the shown look is for, and follows the choice.
    QVERIFY(box->ParametersBox()->LayoutHint()->text().contains(QStringLiteral("телефонів")));
    // The hint under the layout box follows each choice. Index 1 is set again afterwards to leave
    // the modern layout chosen.
    box->ParametersBox()->LayoutComboBox()->setCurrentIndex(0);
    QVERIFY(box->ParametersBox()->LayoutHint()->text().contains(QStringLiteral("рамках")));
    box->ParametersBox()->LayoutComboBox()->setCurrentIndex(1);
    QCOMPARE(back.title.save, false);
    QCOMPARE(back.title.toggle, true);
    QCOMPARE(back.author.toggle, false);
    QVERIFY(back.title.texts == settings.title.texts);
    QVERIFY(back.author.texts == settings.author.texts);
    QCOMPARE(back.author.pictureBytes, settings.author.pictureBytes);
    QCOMPARE(back.wordProcessorMemoryMB, size_t(2048));
  }

  void theStylesWindowsChoiceComesBackAfterARestart() {
    // The window's start when the settings file keeps no choice.
    const StyleChoice start = box->StylesBox()->Choice();
    // Default settings hold no style choice, so applying them leaves the start as it was, and
    // collecting reports Default.css.
    box->ApplySettings(ProgramSettings());
    QVERIFY(box->StylesBox()->Choice() == start);
    QCOMPARE(box->CollectSettings(ProgramSettings()).look->styleFile, std::string("Default.css"));

    // This choice has the default style, its own menu colour, navigation off and one icon given as
    // bytes and extension. It must survive applying and collecting unchanged, and navigation off
    // must leave NCheckBox unchecked.
    StyleChoice look;
    look.defaultStyle = true;
    look.menuColour = {1, 2, 3};
    look.navigation = false;
    look.icons[HomeIcon] = {"GIF89a", ".gif"};
    ProgramSettings settings;
    settings.look = look;
    box->ApplySettings(settings);
    QVERIFY(box->StylesBox()->Choice() == look);
    QVERIFY(!box->StylesBox()->NCheckBox()->isChecked());
    QVERIFY(box->CollectSettings(ProgramSettings()).look == look);

    // A style sheet kept by name is found in the Styles folder again; one that is gone
    // leaves the start.
    look.defaultStyle = false;
    look.styleFile = "Default.css";
    settings.look = look;
    box->ApplySettings(settings);
    // The kept name is found again and gives the start's file, while the rest of the kept choice,
    // such as navigation off, still applies. A name that is gone also ends at the start's file.
    QCOMPARE(box->StylesBox()->Choice().styleFile, start.styleFile);
    QVERIFY(!box->StylesBox()->Choice().navigation);
    look.styleFile = "Gone.css";
    settings.look = look;
    box->ApplySettings(settings);
    QCOMPARE(box->StylesBox()->Choice().styleFile, start.styleFile);
  }

  void anExceptionEscapingAnEventHandlerIsReportedAndTheProgramGoesOn() {
    // main makes the application a GuardedApplication, so the cast holds. With prompts as its
    // error report, each exception escaping Failing's handler is reported with the same
    // internal-error message, whatever was thrown, and processEvents returns normally.
    auto* guarded = static_cast<GuardedApplication*>(QCoreApplication::instance());
    guarded->SetErrorReport(prompts.get());
    Failing failing;
    QCoreApplication::postEvent(&failing, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&failing, new QEvent(static_cast<QEvent::Type>(QEvent::User + 1)));
    QCoreApplication::processEvents();
    // Detached again so that failures in later cases do not reach this case's prompts, which the
    // next init replaces.
    guarded->SetErrorReport(nullptr);
    QCOMPARE(prompts->said, (std::vector<std::string>{"error: Внутрішня помилка програми.",
                                                      "error: Внутрішня помилка програми."}));
    // The program goes on: the window still takes commands.
    box->show();
    QVERIFY(box->isVisible());
  }

  // SetWordRunning reports no word processor as running, and the factory makes a FakeWordProcessor
  // for each request. Activation comes last because several cases send keys straight to the
  // window.
  void init() {
    dir = std::make_unique<TempDir>();
    prompts = std::make_unique<ScriptedPrompts>();
    box = std::make_unique<MainWindow>(QUARBEL_PROGRAM_DIR);
    box->SetPrompts(prompts.get());
    box->SetWordRunning([] { return false; });
    box->SetWordProcessorFactory([] { return std::make_unique<FakeWordProcessor>(); });
    Activate();
  }
  void cleanup() {
    // Clearing modified first means the window is destroyed with no unsaved course.
    box->Commands().modified = false;
    box.reset();
  }

  // A title takes any letter: Δ, ρ, λ and the apostrophe ʼ are kept as references in the
  // course and shown as typed, in the tree and again in the rename dialog.
  void aTitleTakesAnyLetter() {
    NameInputWindow* input = box->InputBox();
    WhenDialogOpens(input, [&] {
      input->NameEdit()->setText(QStringLiteral("Δ-функція і ρ, λ: памʼять"));
      QTest::keyClick(input->NameEdit(), Qt::Key_Return);
    });
    box->AddItemClick();
    QVERIFY(prompts->said.empty());
    // Compared through U, the stored title spells Δ, ρ, λ and ʼ as numeric character references
    // while the Cyrillic letters stay as typed. The tree view shows the whole title as typed.
    QCOMPARE(U(box->Tree().roots().at(0)->text),
             std::string("&#916;-функція і &#961;, &#955;: пам&#700;ять"));
    QCOMPARE(box->TreeView1()->topLevelItem(0)->text(0),
             QStringLiteral("Δ-функція і ρ, λ: памʼять"));
    // With the new root selected, rename opens the same dialog filled with the title as typed;
    // reject leaves it unchanged.
    box->Commands().selected = box->Tree().roots()[0].get();
    WhenDialogOpens(input, [&] {
      QCOMPARE(input->NameEdit()->text(), QStringLiteral("Δ-функція і ρ, λ: памʼять"));
      input->reject();
    });
    box->RenameItemClick();
  }

  void createsItemsThroughTheNameDialogWithItsChecks() {
    NameInputWindow* input = box->InputBox();
    WhenDialogOpens(input, [&] {
      QCOMPARE(input->windowTitle(), QString("Створити пункт"));
      // A '[' is refused. The warning names '[' and ']', the brackets that hold a document's path
      // in a node's text in later cases, and the dialog stays open for another name.
      input->NameEdit()->setText("a[b");
      QTest::keyClick(input->NameEdit(), Qt::Key_Return); // refused: the dialog stays
      QVERIFY(input->isVisible());
      input->NameEdit()->setText(QStringLiteral("Розділ 1"));
      QTest::keyClick(input->NameEdit(), Qt::Key_Return);
    });
    box->AddItemClick();
    QCOMPARE(prompts->said,
             (std::vector<std::string>{"warning: Ім'я неповинне містити символів : \"[\", \"]\""}));
    // The accepted name becomes the only root, marks the course modified and is the single
    // top-level item of the view.
    QCOMPARE(U(box->Tree().roots().at(0)->text), std::string("Розділ 1"));
    QVERIFY(box->Commands().modified);
    QCOMPARE(box->TreeView1()->topLevelItemCount(), 1);
    QCOMPARE(box->TreeView1()->topLevelItem(0)->text(0), QString("Розділ 1"));
  }

  void keysActOnlyWhileTheMainWindowIsActive() {
    box->Tree().AddLast(nullptr, "A");
    box->TreeView1()->Rebuild();
    // Ctrl+F opens the search window. Delete typed in its edit must then raise no delete question.
    QTest::keyClick(box.get(), Qt::Key_F, Qt::ControlModifier);
    QTRY_VERIFY(box->SearchBox()->isVisible());
    // Keys typed in the search window reach the search, not the structure.
    QTRY_VERIFY(box->SearchBox()->isActiveWindow() || !box->isActiveWindow());
    QTest::keyClick(box->SearchBox()->SearchEdit(), Qt::Key_Delete);
    QVERIFY(prompts->said.empty()); // no delete question
    box->SearchBox()->SearchEdit()->setText("A");
    box->SearchBox()->NButton()->click();
    QCOMPARE(box->Commands().selected, box->Tree().roots()[0].get());
    box->SearchBox()->close();
    // Back in the active main window, Delete asks its question, and the scripted No keeps the
    // node.
    Activate();
    prompts->answers = {Answer::No};
    QTest::keyClick(box.get(), Qt::Key_Delete);
    QCOMPARE(prompts->said,
             (std::vector<std::string>{
                 "question: Ви дійсно бажаєте видалити даний елемент зі структури ?"}));
  }

  void f2RenamesAndEnterOnAnItemDoesNothing() {
    box->Tree().AddLast(nullptr, W("Лекція [ /k/Лекція.doc ]"));
    box->Commands().selected = box->Tree().roots()[0].get();
    box->TreeView1()->Rebuild();
    NameInputWindow* input = box->InputBox();
    // The dialog shows only the title, selected whole so typing replaces it. The new name replaces
    // the title and keeps the bracketed path after it.
    WhenDialogOpens(input, [&] {
      QCOMPARE(input->windowTitle(), QString("Перейменувати"));
      QCOMPARE(input->NameEdit()->text(), QStringLiteral("Лекція"));
      QCOMPARE(input->NameEdit()->selectedText(), QStringLiteral("Лекція"));
      input->NameEdit()->setText(QStringLiteral("Вступ"));
      QTest::keyClick(input->NameEdit(), Qt::Key_Return);
    });
    QTest::keyClick(box.get(), Qt::Key_F2);
    QCOMPARE(U(box->Tree().roots()[0]->text), std::string("Вступ [ /k/Лекція.doc ]"));
    QVERIFY(box->Commands().modified);

    box->Tree().AddLast(nullptr, "Item");
    box->Commands().selected = box->Tree().roots()[1].get();
    box->TreeView1()->Rebuild();
    // A node with no bracketed path names no document, so Return on it opens nothing and says
    // nothing.
    QTest::keyClick(box.get(), Qt::Key_Return); // an item node opens nothing
    QVERIFY(prompts->said.empty());
  }

  void theMovingPanelKeepsToTheLowerRightCorner() {
    // After each resize, QTRY waits for the relayout. The panel's bottom-right corner must sit 18
    // pixels in from the central widget's bottom-right on both axes.
    box->resize(700, 500);
    QTRY_COMPARE(box->MovingPanel()->geometry().bottomRight(),
                 box->centralWidget()->geometry().bottomRight() - QPoint(18, 18));
    box->resize(500, 300);
    QTRY_COMPARE(box->MovingPanel()->geometry().bottomRight(),
                 box->centralWidget()->geometry().bottomRight() - QPoint(18, 18));
  }

  void aCommandIsOneActionInEveryMenuWithItsKeys() {
    // Actions are found by object name. Saving is one QAction in the save menu and the pop-up,
    // carrying Ctrl+S; adding documents is one QAction in the open menu and the pop-up.
    QMenu* save = box->findChild<QMenu*>("SaveMenu");
    QMenu* open = box->OpenMenu();
    QAction* saving = PopupItem("SaveStructureItem");
    QVERIFY(saving);
    QCOMPARE(MenuItem(save, "SaveStructureItem"), saving);
    QVERIFY(saving->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_S)));
    QCOMPARE(MenuItem(open, "AddDocumentsItem"), PopupItem("AddDocumentsItem"));
    // Disabled with an empty course, in the menu and for its key alike.
    box->UpdateMenuStateForTest();
    QAction* deleting = PopupItem("DeleteItem");
    // Delete is also among the window's own actions, so in Qt its key works while no menu is open,
    // and it is disabled along with the menu item.
    QVERIFY(!deleting->isEnabled());
    QVERIFY(deleting->shortcuts().contains(QKeySequence(Qt::Key_Delete)));
    QVERIFY(box->actions().contains(deleting));
  }

  // A folder of lectures added in one command, beside the selected document or inside the
  // selected heading, with what it left out said once.
  void aFolderIsAddedInOneCommand() {
    const fs::path lectures = *dir / "Фізика 9 клас";
    // The '~$' file is to be left out and reported, and the names with 10 and 2 test natural
    // order, where 2 comes first.
    fs::create_directories(lectures / "1 Механіка");
    for (const char* name : {"Лекція 10.pdf", "Лекція 2.pdf", "~$кція 3.docx"})
      WriteBytes(lectures / "1 Механіка" / name, "%PDF-1.4");
    WriteBytes(lectures / "Вступ.pdf", "%PDF-1.4");
    QVERIFY(MenuItem(box->OpenMenu(), "AddFolderItem"));
    QCOMPARE(MenuItem(box->OpenMenu(), "AddFolderItem"), PopupItem("AddFolderItem"));

    // Run twice, with the lecture selected and then with its heading selected, each time from the
    // same two-node course, unmodified and with nothing said.
    for (const bool onDocument : {true, false}) {
      box->Tree().Assign({{0, W("Розділ")}, {1, W("Лекція [ /k/Лекція.doc ]")}});
      box->Commands().selected =
          onDocument ? box->Tree().roots()[0]->children[0].get() : box->Tree().roots()[0].get();
      box->Commands().modified = false;
      prompts->said.clear();
      prompts->folders = {lectures};
      PopupItem("AddFolderItem")->trigger();
      // Either way the folder goes under the heading, after the lecture.
      const std::string r = lectures.string();
      const Outline expected = {
          {0, W("Розділ")},
          {1, W("Лекція [ /k/Лекція.doc ]")},
          {1, W("Фізика 9 клас")},
          {2, W("1 Механіка")},
          {3, W("Лекція 2 [ " + r + "/1 Механіка/Лекція 2.pdf ]")},
          {3, W("Лекція 10 [ " + r + "/1 Механіка/Лекція 10.pdf ]")},
          {2, W("Вступ [ " + r + "/Вступ.pdf ]")},
      };
      // Each level keeps natural order, Лекція 2 before Лекція 10, and the '~$' file is not added.
      QCOMPARE(box->Tree().ToOutline(), expected);
      QVERIFY(box->Commands().modified);
      QCOMPARE(box->Commands().selected, box->Tree().roots()[0]->children[1].get());
      // One folder prompt, then one information message counting the skipped files and naming each
      // with its reason.
      const std::vector<std::string> said = {
          "folder: Додати папку з документами",
          "information: Пропущено файлів: 1\n" + r +
              "/1 Механіка/~$кція 3.docx: службовий або прихований файл"};
      QCOMPARE(prompts->said, said);
    }
  }

  // A new course from a folder: after the save question, the folder's contents are the course,
  // with no file yet and unsaved.
  void aNewCourseIsMadeFromAFolder() {
    const fs::path lectures = *dir / "Оптика";
    fs::create_directories(lectures / "Досліди");
    WriteBytes(lectures / "Лекція 10.pdf", "%PDF-1.4");
    WriteBytes(lectures / "Лекція 9.pdf", "%PDF-1.4");
    WriteBytes(lectures / "Досліди" / "Лінза.png", "png");
    QVERIFY(MenuItem(box->OpenMenu(), "NewFromFolderItem"));
    // An open course with a file name and unsaved changes, so the command must first ask about
    // saving.
    const fs::path old = *dir / "Стара.QCT";
    box->Tree().Assign({{0, W("Стара лекція [ /k/Стара.doc ]")}});
    box->Commands().structureFileName = old;
    box->Commands().modified = true;

    // Cancel at the save question keeps the open course and asks for no folder.
    prompts->said.clear();
    prompts->answers = {Answer::Cancel};
    prompts->folders = {lectures};
    MenuItem(box->OpenMenu(), "NewFromFolderItem")->trigger();
    QCOMPARE(prompts->said, std::vector<std::string>{"question: Зберегти зміни в структурі ?"});
    QCOMPARE(box->Tree().ToOutline(), (Outline{{0, W("Стара лекція [ /k/Стара.doc ]")}}));

    prompts->said.clear();
    // No drops the old course unsaved, and the folder prompt then gives the new course's folder.
    prompts->answers = {Answer::No};
    MenuItem(box->OpenMenu(), "NewFromFolderItem")->trigger();
    const std::string r = lectures.string();
    // The folder's contents become the roots, with no node for the folder itself; Лекція 9 comes
    // before Лекція 10.
    const Outline expected = {
        {0, W("Досліди")},
        {1, W("Лінза [ " + r + "/Досліди/Лінза.png ]")},
        {0, W("Лекція 9 [ " + r + "/Лекція 9.pdf ]")},
        {0, W("Лекція 10 [ " + r + "/Лекція 10.pdf ]")},
    };
    QCOMPARE(box->Tree().ToOutline(), expected);
    // The new course has no file name, counts as modified, has nothing to undo and selects its
    // first root.
    QVERIFY(box->Commands().structureFileName.empty());
    QVERIFY(box->Commands().modified);
    QVERIFY(!box->Commands().CanUndo());
    QCOMPARE(box->Commands().selected, box->Tree().roots()[0].get());
    QCOMPARE(prompts->said, (std::vector<std::string>{"question: Зберегти зміни в структурі ?",
                                                      "folder: Новий курс з папки з документами"}));
  }

  // The tree shows titles; the path is the tip, and a document missing on disk is marked.
  void theTreeReadsLikeATableOfContents() {
    WriteBytes(*dir / "Лекція.pdf", "%PDF-1.4");
    const std::string present = (*dir / "Лекція.pdf").string();
    const std::string missing = (*dir / "Нема.docx").string();
    box->Tree().Assign({{0, W("Розділ")},
                        {1, W("Лекція 1 [ " + present + " ]")},
                        {1, W("Лекція 2 [ " + missing + " ]")}});
    box->Tree().roots()[0]->expanded = true;
    box->TreeView1()->Rebuild();
    QTreeWidgetItem* chapter = box->TreeView1()->topLevelItem(0);
    QCOMPARE(chapter->text(0), QString("Розділ"));
    QCOMPARE(chapter->child(0)->text(0), QString("Лекція 1"));
    // The tooltip is the document's path. A missing document's tooltip starts with a note, and the
    // item is drawn in another colour.
    QCOMPARE(chapter->child(0)->toolTip(0), QString::fromStdString(present));
    QCOMPARE(chapter->child(1)->text(0), QString("Лекція 2"));
    QCOMPARE(chapter->child(1)->toolTip(0),
             QString::fromStdString("Документа немає на диску: " + missing));
    QVERIFY(chapter->child(1)->foreground(0) != chapter->child(0)->foreground(0));
    // The selected document's path shows in the status bar too.
    box->TreeView1()->setCurrentItem(chapter->child(0));
    QCOMPARE(box->statusBar()->currentMessage(), QString::fromStdString(present));
    QVERIFY(chapter->icon(0).cacheKey() != chapter->child(0)->icon(0).cacheKey());

    // A file whose name holds letters the code page lacks is found and shown as it is named.
    WriteBytes(*dir / "Закон Δt.pdf", "%PDF-1.4");
    const std::string greek = (*dir / "Закон Δt.pdf").string();
    // The node's text holds a numeric reference for Δ in both title and path. The view decodes it,
    // so the path names the file written above, which is found and not marked missing.
    box->Tree().Assign(
        {{0, W("Закон &#916;t [ " + dir->path().string() + "/Закон &#916;t.pdf ]")}});
    box->TreeView1()->Rebuild();
    QTreeWidgetItem* law = box->TreeView1()->topLevelItem(0);
    QCOMPARE(law->text(0), QString("Закон Δt"));
    QCOMPARE(law->toolTip(0), QString::fromStdString(greek));
    QVERIFY(!law->toolTip(0).startsWith("Документа немає"));
  }

  // Undo and redo: one action each for the keys, the pop-up menu and the moving panel.
  void structureCommandsAreUndoneAndRedone() {
    QAction* undo = PopupItem("UndoItem");
    QAction* redo = PopupItem("RedoItem");
    QVERIFY(undo && redo);
    QVERIFY(undo->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Z)));
    QVERIFY(redo->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Y)));
    // The moving panel's undo button carries the same action and follows its enabled state; before
    // any change, undo is off.
    QCOMPARE(box->MovingPanel()->findChild<QToolButton*>("UndoButton")->defaultAction(), undo);
    QVERIFY(!undo->isEnabled());

    WriteBytes(*dir / "a.pdf", "%PDF-1.4");
    prompts->folders = {dir->path()};
    // Adding a folder is the single change to undo: it gives one root, enables undo and marks the
    // course modified.
    PopupItem("AddFolderItem")->trigger();
    QCOMPARE(box->Tree().roots().size(), size_t{1});
    QVERIFY(undo->isEnabled());
    QVERIFY(box->Commands().modified);
    // Ctrl+Z goes back to the empty course: tree and view are empty, modified is cleared and redo
    // is enabled.
    QTest::keyClick(box.get(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(box->Tree().Empty());
    QVERIFY(!box->Commands().modified);
    QCOMPARE(box->TreeView1()->topLevelItemCount(), 0);
    QVERIFY(redo->isEnabled());
    // Redo through the panel's button brings the root back in both tree and view, and the course
    // is modified again.
    box->MovingPanel()->findChild<QToolButton*>("RedoButton")->click();
    QCOMPARE(box->Tree().roots().size(), size_t{1});
    QCOMPARE(box->TreeView1()->topLevelItemCount(), 1);
    QVERIFY(box->Commands().modified);
  }

  // Nothing lost to a crash: the course is kept after every change until it is saved, and the
  // next start offers it back.
  void anUnsavedCourseComesBackAfterAKill() {
    const fs::path recovery = *dir / "settings" / "Незбережена структура.QCT";
    fs::create_directories(recovery.parent_path());
    box->SetRecoveryFile(recovery);
    WriteBytes(*dir / "a.pdf", "%PDF-1.4");
    prompts->folders = {dir->path()};
    PopupItem("AddFolderItem")->trigger();
    // The one change has already written the recovery file. The outline at this point is what a
    // new window must bring back.
    QVERIFY(fs::exists(recovery));
    const Outline course = box->Tree().ToOutline();

    // A new window, as after a kill: the course is offered back, and taken.
    auto next = std::make_unique<MainWindow>(QUARBEL_PROGRAM_DIR);
    next->SetPrompts(prompts.get());
    next->SetRecoveryFile(recovery);
    prompts->said.clear();
    prompts->answers = {Answer::Yes};
    // With Yes, the new window takes back the same outline, counts it as modified and says exactly
    // one question.
    next->OfferRecovery();
    QCOMPARE(next->Tree().ToOutline(), course);
    QVERIFY(next->Commands().modified);
    QCOMPARE(prompts->said.size(), size_t{1});
    // The question starts with fixed text and ends with the node count, here 2; QVERIFY2 prints
    // the whole question if the start differs.
    QVERIFY2(prompts->said[0].starts_with("question: Відновити незбережену структуру?\n\nЗмінена "),
             prompts->said[0].c_str());
    QVERIFY(prompts->said[0].ends_with(", вузлів: 2"));
    next->Commands().modified = false;
    next.reset();

    // Undone back to the empty course: nothing left to bring back.
    QTest::keyClick(box.get(), Qt::Key_Z, Qt::ControlModifier);
    // Undoing to the empty course leaves nothing to recover, so the recovery file is removed; redo
    // changes the course and writes it again.
    QVERIFY(!fs::exists(recovery));
    // Declined: given up for good.
    PopupItem("RedoItem")->trigger();
    QVERIFY(fs::exists(recovery));
    auto another = std::make_unique<MainWindow>(QUARBEL_PROGRAM_DIR);
    another->SetPrompts(prompts.get());
    another->SetRecoveryFile(recovery);
    prompts->answers = {Answer::No};
    // With No, the offer is declined: the new window keeps an empty course and the recovery file
    // is deleted.
    another->OfferRecovery();
    QVERIFY(another->Tree().Empty());
    QVERIFY(!fs::exists(recovery));
  }

  // A drop goes where the pointer shows: before, into or after a row; files from a file
  // manager too.
  void dropsGoBeforeIntoOrAfterTheRow() {
    WriteBytes(*dir / "x.pdf", "%PDF-1.4");
    box->Tree().Assign({{0, W("A")}, {1, W("A1")}, {0, W("B")}});
    box->Tree().roots()[0]->expanded = true;
    box->TreeView1()->Rebuild();
    StructureView* view = box->TreeView1();
    // Sends enter, move and drop to the viewport at the row's horizontal centre. place is the
    // fraction of the row's height from its top, so 0.1 drops before, 0.5 into and 0.9 after the
    // row.
    const auto drop = [&](QTreeWidgetItem* item, double place, QMimeData* data) {
      const QRect rect = view->visualItemRect(item);
      const QPointF pos(rect.center().x(), rect.top() + place * rect.height());
      // Qt hands a move and a drop only to the widget a drag entered.
      QDragEnterEvent enter(pos.toPoint(), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton,
                            Qt::NoModifier);
      QApplication::sendEvent(view->viewport(), &enter);
      QDragMoveEvent move(pos.toPoint(), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton,
                          Qt::NoModifier);
      QApplication::sendEvent(view->viewport(), &move);
      QDropEvent dropped(pos, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton,
                         Qt::NoModifier);
      QApplication::sendEvent(view->viewport(), &dropped);
    };
    // A file after A1, under A.
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QString::fromStdString((*dir / "x.pdf").string()))});
    // Dropped low on A1, the file lands after it under A, titled by its name without the
    // extension.
    drop(view->topLevelItem(0)->child(0), 0.9, &files);
    QCOMPARE(box->Tree().ToOutline(), (Outline{{0, W("A")},
                                               {1, W("A1")},
                                               {1, W("x [ " + (*dir / "x.pdf").string() + " ]")},
                                               {0, W("B")}}));
    // A folder before A, and a file into B (nodes dragged inside the tree take the same
    // zones; their moves are the structure commands' Drop).
    fs::create_directories(*dir / "Розділ");
    WriteBytes(*dir / "Розділ" / "y.pdf", "%PDF-1.4");
    QMimeData folder;
    folder.setUrls({QUrl::fromLocalFile(QString::fromStdString((*dir / "Розділ").string()))});
    // Rebuild after each change so that the view's rows match the tree before the next drop is
    // aimed.
    box->TreeView1()->Rebuild();
    // After the folder drop and a Rebuild, the new folder node is row 0, so B is top-level row 2
    // for the mid-row drop.
    drop(view->topLevelItem(0), 0.1, &folder);
    box->TreeView1()->Rebuild();
    drop(view->topLevelItem(2), 0.5, &files);
    QCOMPARE(box->Tree().ToOutline(),
             (Outline{{0, W("Розділ")},
                      {1, W("y [ " + (*dir / "Розділ" / "y.pdf").string() + " ]")},
                      {0, W("A")},
                      {1, W("A1")},
                      {1, W("x [ " + (*dir / "x.pdf").string() + " ]")},
                      {0, W("B")},
                      {1, W("x [ " + (*dir / "x.pdf").string() + " ]")}}));
    QVERIFY(box->Commands().CanUndo());
  }

  // Two courses keep two title pages: each is saved beside its structure file and comes back
  // with it; the program's own title page stays the default for a new course.
  void eachCourseKeepsItsOwnTitlePage() {
    const auto titled = [](const char* university) {
      RecordValue value;
      value.texts[University] = W(university);
      return value;
    };
    // The program starts with its own title page.
    ProgramSettings program = box->CollectSettings(ProgramSettings{});
    program.title.texts[University] = W("Програма");
    box->ApplySettings(program);
    box->Tree().AddLast(nullptr, W("Розділ"));
    // For each course the title page is set, the save dialog gives the course's file, and a
    // settings file named after it with '.ini' appended must then exist.
    for (const char* course : {"Фізика", "Хімія"}) {
      box->TPageBox()->SetValue(titled(course));
      prompts->files = {*dir / (std::string(course) + ".QCT")};
      box->Commands().modified = true;
      PopupItem("SaveStructureAsItem")->trigger();
      QVERIFY(fs::exists(*dir / (std::string(course) + ".QCT.ini")));
    }
    // Opening Фізика, Хімія, Фізика in turn shows that each open loads that course's own page
    // rather than keeping the last one.
    for (const char* course : {"Фізика", "Хімія", "Фізика"}) {
      box->OpenStructureFile(*dir / (std::string(course) + ".QCT"));
      QCOMPARE(U(box->TPageBox()->Value().texts[University]), std::string(course));
    }
    // What the program keeps is its own page, from before the courses brought theirs.
    QCOMPARE(U(box->CollectSettings(ProgramSettings{}).title.texts[University]),
             std::string("Програма"));
  }

  // The document chooser's list: folders first, natural order, no owner, lock or hidden file.
  void theDocumentChooserListsDocumentsInReadingOrder() {
    // Besides the documents, an owner file starting '~$' and a lock file starting '.~lock' are
    // written; only the folder and three documents may show.
    for (const char* name :
         {"Лекція 10.docx", "Лекція 2.docx", "~$кція 2.docx", ".~lock.Лекція 2.docx#", "Вступ.pdf"})
      WriteBytes(*dir / name, "x");
    fs::create_directories(*dir / "Додатки");
    QFileSystemModel files;
    QSignalSpy loaded(&files, &QFileSystemModel::directoryLoaded);
    // The source lists hidden entries too, so leaving out the owner and lock files is the work of
    // DocumentFilesModel.
    files.setFilter(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    const QModelIndex root = files.setRootPath(QString::fromStdString(dir->path().string()));
    // QFileSystemModel reads the folder in the background and emits directoryLoaded when done; the
    // wait allows five seconds.
    QVERIFY(loaded.wait(5000));
    DocumentFilesModel model;
    model.setSourceModel(&files);
    model.sort(0);
    // Rows are read under the proxy's index for the folder. The folder comes first, then Вступ,
    // Лекція 2 and Лекція 10.
    const QModelIndex shown = model.mapFromSource(root);
    QStringList names;
    for (int row = 0; row < model.rowCount(shown); ++row)
      names << model.index(row, 0, shown).data().toString();
    QCOMPARE(names, QStringList({"Додатки", "Вступ.pdf", "Лекція 2.docx", "Лекція 10.docx"}));
  }

  void thePopupMenuNeedsNodesForSomeItems() {
    // The tree is changed directly, so UpdateMenuStateForTest recomputes the states. With no node,
    // delete and clear are off; with one root, delete and rename are on.
    box->UpdateMenuStateForTest();
    QVERIFY(!PopupItem("DeleteItem")->isEnabled());
    QVERIFY(!PopupItem("ClearItem")->isEnabled());
    box->Tree().AddLast(nullptr, "A");
    box->UpdateMenuStateForTest();
    QVERIFY(PopupItem("DeleteItem")->isEnabled());
    QVERIFY(PopupItem("RenameItem")->isEnabled());
  }

  void addingDocumentsAsksWhereToPutThem() {
    for (const char* name : {"a.pdf", "b.pdf", "c.pdf"})
      WriteBytes(*dir / name, "x");
    box->Tree().AddLast(nullptr, "Top");
    box->Commands().selected = box->Tree().roots()[0].get();
    box->TreeView1()->Rebuild();
    prompts->fileLists = {{*dir / "a.pdf", *dir / "b.pdf", *dir / "c.pdf"}};
    OpenOptionsWindow* options = box->OpenOptionsBox();
    int shown = 0;
    // The dialog opens once for all three files. It starts on the first choice with ForAllCheckBox
    // checked; the second choice puts every file under the selected root, which is then expanded.
    WhenDialogOpens(options, [&] {
      ++shown;
      QVERIFY(options->RadioButton1()->isChecked());
      QVERIFY(options->ForAllCheckBox()->isChecked());
      options->RadioButton2()->setChecked(true);
      options->findChild<QPushButton*>("OKButton")->click();
    });
    box->OpenButtonClick();
    QCOMPARE(shown, 1);
    QCOMPARE(box->Tree().roots()[0]->children.size(), size_t(3));
    QVERIFY(box->Tree().roots()[0]->expanded);

    // The next batch starts at the answer the teacher gave last.
    WriteBytes(*dir / "d.pdf", "x");
    box->Commands().selected = box->Tree().roots()[0].get();
    box->TreeView1()->Rebuild();
    prompts->fileLists = {{*dir / "d.pdf"}};
    WhenDialogOpens(options, [&] {
      ++shown;
      // The dialog now starts on the choice taken in the last batch, and a fourth child is added.
      QVERIFY(options->RadioButton2()->isChecked());
      options->findChild<QPushButton*>("OKButton")->click();
    });
    box->OpenButtonClick();
    QCOMPARE(shown, 2);
    QCOMPARE(box->Tree().roots()[0]->children.size(), size_t(4));
  }

  // The entries the open button lists after its two commands.
  QStringList RecentEntries() {
    QStringList entries;
    // Only actions whose object names start with RecentStructure are listed; the menu's commands
    // are skipped.
    for (QAction* action : box->OpenMenu()->actions())
      if (action->objectName().startsWith("RecentStructure"))
        entries << action->text();
    return entries;
  }

  void theOpenButtonListsTheLastStructuresAndOpensThem() {
    const fs::path first = *dir / "Перший курс.QCT";
    const fs::path second = *dir / "R&D.qct";
    box->Tree().AddLast(nullptr, W("Вступ"));
    prompts->files = {first};
    // Each save-as puts its file at the top of the list, so the newer R&D.qct comes first.
    box->TreeViewSaveAsItemClick();
    box->Tree().Clear();
    box->Tree().AddLast(nullptr, "Other");
    prompts->files = {second};
    box->TreeViewSaveAsItemClick();
    // Entries carry an '&N ' prefix, and the '&' in the file name is doubled so that Qt shows it
    // rather than reading it as an accelerator.
    QCOMPARE(RecentEntries(), (QStringList{"&1 " + QString::fromStdString(*dir / "R&&D.qct"),
                                           "&2 " + QString::fromStdString(first)}));

    // The older one, from the list: it opens and moves to the top.
    box->OpenMenu()->findChild<QAction*>("RecentStructure2")->trigger();
    // The opened file moves to the top, in the menu and in the collected settings alike.
    QCOMPARE(box->Tree().roots()[0]->text, W("Вступ"));
    QCOMPARE(box->Commands().structureFileName, first);
    QCOMPARE(box->CollectSettings(ProgramSettings()).recentStructures,
             (std::vector<std::string>{PathText(first), PathText(second)}));

    // A file that is gone is named in the warning and leaves the list.
    fs::remove(second);
    // RecentStructure2 is now the removed file. The warning names its path, the entry leaves the
    // list, and the open course stays.
    box->OpenMenu()->findChild<QAction*>("RecentStructure2")->trigger();
    QCOMPARE(prompts->said.back(),
             "warning: Не вдалося знайти зазначений файл !\n" + second.string());
    QCOMPARE(RecentEntries(), (QStringList{"&1 " + QString::fromStdString(first)}));
    QCOMPARE(box->Tree().roots()[0]->text, W("Вступ"));

    // The list comes from the settings of the last run, at most five.
    ProgramSettings settings;
    for (int i = 1; i <= 5; ++i)
      settings.recentStructures.push_back("/courses/" + std::to_string(i) + ".QCT");
    box->ApplySettings(settings);
    QCOMPARE(RecentEntries().size(), 5);
    QCOMPARE(RecentEntries().first(), QStringLiteral("&1 /courses/1.QCT"));
  }

  void convertingWithF3OrTheButtonWritesTheTextbookAndOffersToOpenIt() {
    std::vector<fs::path> opened;
    // SetOpenFile records what the window would open, so the test sees whether the offer was
    // taken.
    box->SetOpenFile([&](const fs::path& file) { opened.push_back(file); });
    WriteBytes(*dir / "a.pdf", "x");
    box->Tree().AddLast(nullptr, "a [ " + (*dir / "a.pdf").string() + " ]");
    box->TreeView1()->Rebuild();
    prompts->folders = {*dir / "book"};
    // F3 converts into the folder from the folder prompt. With no offer answer scripted, the offer
    // is not taken and nothing opens.
    QTest::keyClick(box.get(), Qt::Key_F3);
    QCOMPARE(prompts->said.back(),
             std::string("information: Конвертування успішно завершено ! [Відкрити посібник]"));
    QVERIFY(fs::exists(*dir / "book" / "index.html"));
    QVERIFY(!box->findChild<LoadingWindow*>()->isVisible());
    QVERIFY(opened.empty()); // OK: nothing is opened

    // The button on the main tool bar page; the offer taken opens the textbook's first page.
    auto* pager = box->findChild<QTabWidget*>("ToolPager");
    auto* convert = box->findChild<QToolButton*>("ConvertButton");
    QVERIFY(convert);
    QCOMPARE(convert->text(), QStringLiteral("Конвертувати"));
    QVERIFY(pager->widget(0)->isAncestorOf(convert));
    prompts->folders = {*dir / "book2"};
    // With the offer taken, the new folder's index.html is opened once.
    prompts->offers = {true};
    convert->click();
    QCOMPARE(opened, (std::vector<fs::path>{*dir / "book2" / "index.html"}));

    // The look chosen in the parameters window.
    box->ParametersBox()->SetLayout(TextbookLayout::Modern);
    prompts->folders = {*dir / "modern"};
    convert->click();
    // The modern layout writes a search script under assets and no menu.html.
    QVERIFY(fs::exists(*dir / "modern" / "assets" / "search.js"));
    QVERIFY(!fs::exists(*dir / "modern" / "menu.html"));

    // The packages: from the arrow beside the button and from the save menu, beside the
    // textbook's folder, named in the success message.
    QCOMPARE(convert->popupMode(), QToolButton::MenuButtonPopup);
    // Each row gives the action's object name, the conversion folder, the package expected beside
    // it, and whether the save menu is used instead of the arrow; EpubItem appears twice to reach
    // it both ways.
    const struct {
      const char* item;
      const char* folder;
      const char* package;
      bool fromSaveMenu;
    } packages[] = {{"ScormItem", "scorm", "scorm.zip", false},
                    {"EpubItem", "epub", "epub.epub", false},
                    {"EpubItem", "epub2", "epub2.epub", true}};
    for (const auto& choice : packages) {
      QMenu* menu = choice.fromSaveMenu ? box->findChild<QMenu*>("SaveMenu") : convert->menu();
      QVERIFY2(menu, choice.item);
      auto* action = MenuItem(menu, choice.item);
      QVERIFY2(action, choice.item);
      prompts->folders = {*dir / choice.folder};
      action->trigger();
      // The success message names the package's path; the package must exist, non-empty, next to
      // the conversion folder.
      QCOMPARE(prompts->said.back(), "information: Конвертування успішно завершено !\nПакет: " +
                                         (*dir / choice.package).string() + " [Відкрити посібник]");
      QVERIFY(fs::exists(*dir / choice.folder / "index.html"));
      QVERIFY(fs::file_size(*dir / choice.package) > 0);
    }
    // The plain conversion makes no package.
    QVERIFY(!fs::exists(*dir / "modern.zip") && !fs::exists(*dir / "modern.epub"));

    // The questions for Moodle's question bank: a GIFT file, beside a conversion.
    auto* questions = MenuItem(box->findChild<QMenu*>("SaveMenu"), "QuestionsItem");
    QVERIFY(questions);
    // The question file comes from the file prompt and the conversion folder from the folder
    // prompt. The conversion is written as usual, and the question file begins with '// '.
    prompts->files = {*dir / "questions.gift"};
    prompts->folders = {*dir / "with questions"};
    questions->trigger();
    QVERIFY(fs::exists(*dir / "with questions" / "index.html"));
    QVERIFY(ReadFileBytes(*dir / "questions.gift").find("// ") == 0);
  }

  void theFolderChooserMakesANewFolderTypedIntoIt() {
    std::vector<std::string> warnings;
    const auto warn = [&](const std::string& text) { warnings.push_back(U(text)); };
    // Types `name` into the chooser and presses its accept button.
    const auto choose = [&](const QString& name) {
      FolderChooser chooser(nullptr, QStringLiteral("Виберіть папку для збереження"), warn);
      chooser.setDirectory(QString::fromStdString(dir->path().string()));
      // The single shot fires once Choose's dialog loop runs. It types the name into the dialog's
      // own file name field and calls accept as the button would. If accept refused the name,
      // reject ends the loop so that Choose returns.
      QTimer::singleShot(0, &chooser, [&] {
        auto* field = chooser.findChild<QLineEdit*>("fileNameEdit");
        QVERIFY(field);
        field->setText(name);
        QMetaObject::invokeMethod(&chooser, "accept"); // as the chooser's own button does
        if (chooser.isVisible())
          chooser.reject();
      });
      return chooser.Choose();
    };
    // A name that does not exist yet is made as a folder and returned; choosing it again, now that
    // it exists, gives the same path.
    QCOMPARE(choose(QStringLiteral("Новий посібник")), std::optional(*dir / "Новий посібник"));
    QVERIFY(fs::is_directory(*dir / "Новий посібник"));
    QCOMPARE(choose(QStringLiteral("Новий посібник")), std::optional(*dir / "Новий посібник"));

    // A name that cannot be a folder is reported and the chooser stays open.
    WriteBytes(*dir / "file.txt", "x");
    // A path through a regular file cannot become a folder. Choose returns empty, and one warning
    // names the full path and ends with the reason that part of it is not a folder.
    QCOMPARE(choose(QStringLiteral("file.txt/book")), std::optional<fs::path>());
    QCOMPARE(warnings.size(), size_t(1));
    QVERIFY(warnings[0].starts_with("Не вдалося створити папку \"" +
                                    (*dir / "file.txt/book").string() + "\": "));
    QVERIFY(
        QString::fromStdString(warnings[0]).endsWith(QStringLiteral("частина шляху не є папкою")));
  }

  void aWordProcessorWaitsInTheBackgroundWhileTheCourseHasAWordDocument() {
    // Word processors as the window makes them: how many, and what became of each.
    struct Counted : FakeWordProcessor {
      explicit Counted(std::atomic<int>& quits) : quits_(quits) {}
      void quit() override {
        ++quits_;
        FakeWordProcessor::quit();
      }
      std::atomic<int>& quits_;
    };
    std::atomic<int> made{0}, quits{0};
    box->SetWordJobs(1);
    box->SetWordProcessorFactory([&] {
      ++made;
      return std::make_unique<Counted>(quits);
    });
    box->SetOpenFile([](const fs::path&) {});
    for (const char* name : {"a.pdf", "b.docx"})
      WriteBytes(*dir / name, "x");

    // No Word document: none is started.
    prompts->fileLists = {{*dir / "a.pdf"}};
    box->OpenButtonClick();
    QCOMPARE(made.load(), 0);

    // A Word document: one starts at once, before any conversion.
    prompts->fileLists = {{*dir / "b.docx"}};
    box->Commands().selected = nullptr;
    // With nothing selected the document becomes a second root. A processor is made at once,
    // before any conversion, and QTRY waits for the reserve's thread.
    box->OpenButtonClick();
    QTRY_COMPARE(made.load(), 1); // started on the reserve's own thread

    // The conversion takes it instead of starting its own, and one waits again after it.
    prompts->folders = {*dir / "book"};
    box->ConvertClicked();
    QCOMPARE(prompts->said.back(),
             std::string("information: Конвертування успішно завершено ! [Відкрити посібник]"));
    // The conversion takes the waiting processor and quits it (quits is 1); the reserve then makes
    // another to wait (made reaches 2).
    QCOMPARE(quits.load(), 1);
    QTRY_COMPARE(made.load(), 2);

    // The Word document goes: so does the word processor.
    box->Commands().selected = box->Tree().roots()[1].get();
    prompts->answers = {Answer::Yes};
    box->DeleteItemClick();
    QCOMPARE(box->Tree().roots().size(), size_t(1));
    QTRY_COMPARE(quits.load(), 2);
    QCOMPARE(made.load(), 2);
  }

  void theConversionFollowsTheStylesWindow() {
    for (const char* name : {"a.pdf", "b.pdf"}) {
      WriteBytes(*dir / name, "x");
      box->Tree().AddLast(nullptr, std::string(name, 1) + " [ " + (*dir / name).string() + " ]");
    }
    box->TreeView1()->Rebuild();
    StylesWindow* styles = box->StylesBox();
    WhenDialogOpens(styles, [&] {
      // In the styles window the default style check box is clicked, PanelClick(0) takes the
      // scripted colour, and NCheckBox is clicked; OK then closes the window.
      styles->OnDefaultCheckBox()->click();
      prompts->colours = {RgbColor{0x12, 0x34, 0x56}};
      styles->PanelClick(0);
      styles->NCheckBox()->click();
      // The structure's search window serves the styles list while the window is open.
      styles->FindItemClick();
      QTRY_VERIFY(box->SearchBox()->isVisible());
      styles->OKButtonClick();
    });
    box->findChild<QToolButton*>("StylesButton")->click();
    // OK on the styles window also hides the search window it had opened.
    QVERIFY(!box->SearchBox()->isVisible());
    prompts->folders = {*dir / "book"};
    box->ConvertClicked();
    QCOMPARE(prompts->said.back(),
             std::string("information: Конвертування успішно завершено ! [Відкрити посібник]"));
    // The colour 0x12, 0x34, 0x56 appears in menu.css as '#123456', and with navigation off
    // page1.html holds neither 'previous' nor 'forward'.
    QVERIFY(ReadFileBytes(*dir / "book" / "menu.css").find("#123456") != std::string::npos);
    QVERIFY(ReadFileBytes(*dir / "book" / "page1.html").find("previous") == std::string::npos);
    QVERIFY(ReadFileBytes(*dir / "book" / "page1.html").find("forward") == std::string::npos);

    // Back at the structure, the search finds nodes again.
    box->SearchItemClick();
    // Search is attached to the main window again, and searching 'b' selects the second root.
    QVERIFY(box->SearchBox()->parentWidget() == box.get());
    box->SearchBox()->SearchEdit()->setText("b");
    box->SearchBox()->NButton()->click();
    QCOMPARE(box->Commands().selected, box->Tree().roots()[1].get());
    box->SearchBox()->close();
  }

  void parametersApplyOnlyOnOK() {
    ParametersWindow* parameters = box->ParametersBox();
    parameters->CodingComboBox()->setCurrentText("1251");
    WhenDialogOpens(parameters, [&] {
      parameters->CodingComboBox()->setCurrentText("UTF8");
      parameters->LayoutComboBox()->setCurrentIndex(1);
      parameters->MovingPanelCheckBox()->setChecked(false);
      // Reject discards every change made in the dialog: the encoding stays Cp1251, the layout
      // classic and the moving panel shown.
      parameters->reject();
    });
    box->ParametersButtonClick();
    QCOMPARE(parameters->Encoding(), OutputEncoding::Cp1251);
    QVERIFY(parameters->Layout() == TextbookLayout::Classic);
    QVERIFY(parameters->MovingPanelCheckBox()->isChecked());
    QVERIFY(box->MovingPanel()->isVisible());
    WhenDialogOpens(parameters, [&] {
      parameters->CodingComboBox()->setCurrentText("KOI8");
      parameters->MovingPanelCheckBox()->setChecked(false);
      parameters->StylerComboBox()->setCurrentText("Windows 7");
      parameters->LayoutComboBox()->setCurrentText(QStringLiteral("Сучасний"));
      // OK applies everything at once: KOI8, the modern layout, the hidden panel and the chosen
      // interface style, whose sheet holds '#dbe6f4'.
      parameters->findChild<QPushButton*>("OKButton")->click();
    });
    box->ParametersButtonClick();
    QCOMPARE(parameters->Encoding(), OutputEncoding::Koi8r);
    QVERIFY(parameters->Layout() == TextbookLayout::Modern);
    QVERIFY(!box->MovingPanel()->isVisible());
    QVERIFY(qApp->styleSheet().contains("#dbe6f4"));
  }

  void theAboutWindowShowsNoInventedContactsAndOpensTheManual() {
    AboutWindow* about = box->AboutBox();
    QStringList shown;
    // Label texts are joined so that no placeholder can hide in any label; the expected texts must
    // each match one label exactly.
    for (QLabel* label : about->findChildren<QLabel*>())
      shown << label->text();
    const QString all = shown.join('\n');
    for (const char* placeholder : {"ICQ", "000000000", "@", "example"})
      QVERIFY2(!all.contains(QLatin1String(placeholder)), placeholder);
    for (const QString& expected : {QStringLiteral("Quarbel Vorizareda"), QStringLiteral("2.0.0"),
                                    QStringLiteral("Ліцензія :")})
      QVERIFY2(shown.contains(expected), qPrintable(expected));
    QVERIFY(about->ManualLabel()->text().endsWith(QStringLiteral("Help/index.html")));
    QVERIFY(std::filesystem::path(about->ManualLabel()->text().toStdString()).is_absolute());

    int opened = 0;
    // A window built here takes its own manual path and opener; the label shows that path, and a
    // click calls the opener once.
    AboutWindow own(nullptr, "/opt/quarbel/Help/index.html", [&] { ++opened; });
    QCOMPARE(own.ManualLabel()->text(), QStringLiteral("/opt/quarbel/Help/index.html"));
    QTest::mouseClick(own.ManualLabel(), Qt::LeftButton);
    QCOMPARE(opened, 1);
  }

  void textFieldsHaveTheTextEditingMenu() {
    QLineEdit* field = box->InputBox()->NameEdit();
    field->setText(QStringLiteral("Лекція"));
    std::unique_ptr<QMenu> menu(TextEditingMenu(nullptr, field));
    QStringList items;
    // Separators show as '-' here: one after undo and one before select all.
    for (QAction* action : menu->actions())
      items << (action->isSeparator() ? QString("-") : action->text());
    QCOMPARE(items, (QStringList{"Відмінити введення", "-", "Вирізати", "Копіювати", "Вставити",
                                 "Видалити", "-", "Виділити все"}));
    menu->actions().last()->trigger(); // select all
    QCOMPARE(field->selectedText(), QStringLiteral("Лекція"));
    std::unique_ptr<QMenu> again(TextEditingMenu(nullptr, field));
    // In a fresh menu, index 5, counting separators, is delete, which removes the selected text.
    again->actions().at(5)->trigger(); // delete the selection
    QCOMPARE(field->text(), QString());
  }

  void theTitlePageWindowChecksItsFieldsInOrder() {
    RecordPageBox* title = box->TPageBox();
    const auto edit = [&](const char* name) { return static_cast<QLineEdit*>(title->Field(name)); };
    WhenDialogOpens(title, [&] {
      // The first star turns from red to green once every required line field holds text, even a
      // single space.
      QVERIFY(title->Star(0)->styleSheet().contains("255, 0, 0"));
      for (const char* name : {"UEdit", "FEdit", "DEdit", "NEdit", "CADEdit"})
        edit(name)->setText(" ");
      QVERIFY(title->Star(0)->styleSheet().contains("0, 128, 0"));
      // With the authors memo empty, OK warns that fields must be filled; with '#' in the memo, it
      // warns about '#'. Both keep the dialog open.
      title->OKButtonClick(); // the authors are missing
      static_cast<QPlainTextEdit*>(title->Field("AMemo"))->setPlainText("a#b");
      title->OKButtonClick();
      static_cast<QPlainTextEdit*>(title->Field("AMemo"))
          ->setPlainText(QStringLiteral("Іваненко\nПетренко"));
      edit("SEdit")->setText("#"); // allowed in single-line fields
      // Return in a line field accepts the dialog once everything is valid, as OK would.
      QTest::keyClick(edit("NEdit"), Qt::Key_Return);
    });
    box->TitlePageButtonClicked();
    QCOMPARE(
        prompts->said,
        (std::vector<std::string>{
            "warning: Заповніть всі необхідні поля !",
            "warning: Інформація про авторів та їх регалії не повинна містити символу : \"#\""}));
    // The accepted page is switched on and marked filled, and the memo's line break is stored as
    // CR LF.
    QVERIFY(box->TitlePageOn());
    QVERIFY(box->TitleToggle()->filled);
    QCOMPARE(U(title->Value().texts[Authors]), std::string("Іваненко\r\nПетренко"));
  }

  void closingWithoutOkPutsBackTextAndPicture() {
    RecordPageBox* author = box->APageBox();
    // small is 300 by 300 and large is 301 wide, one pixel over the 300 by 300 named in the
    // refusal.
    QImage small(300, 300, QImage::Format_RGB32), large(301, 10, QImage::Format_RGB32);
    small.fill(Qt::red);
    large.fill(Qt::blue);
    QVERIFY(small.save(QString::fromStdString((*dir / "small.bmp").string())));
    QVERIFY(large.save(QString::fromStdString((*dir / "large.JPEG").string())));
    RecordValue value;
    value.texts[Surname] = W("Іваненко");
    author->SetValue(value);
    // A value with no picture leaves the picture check box and the preview button disabled.
    QVERIFY(!author->PictureCheckBox()->isEnabled() && !author->PreviewButton()->isEnabled());

    // The chooser first gives the large file. No to shrinking brings the chooser back, which gives
    // the small one and checks the picture box.
    prompts->files = {*dir / "large.JPEG", *dir / "small.bmp"};
    prompts->answers = {Answer::No};
    WhenDialogOpens(author, [&] {
      author->OpenButtonClick(); // too large and not shrunk: the chooser comes again
      QVERIFY(author->PictureCheckBox()->isChecked());
      static_cast<QLineEdit*>(author->Field("SEdit"))->setText("changed");
      // The surname is edited and the dialog rejected, so both text and picture must return to the
      // value set before.
      author->reject();
    });
    box->AuthorPageButtonClicked();
    QCOMPARE(prompts->said.size(), size_t(3)); // chooser, refusal, chooser again
    QCOMPARE(prompts->said[1],
             std::string("question: Розмір зображення перевищує допустимі межі !\r\nЗменшити "
                         "зображення до розміру 300 x 300 (зі збереженням пропорцій) і "
                         "використати його ?"));
    QCOMPARE(U(author->Value().texts[Surname]), std::string("Іваненко"));
    QVERIFY(!author->Value().picture.has_value());
    QVERIFY(!box->AuthorPageOn()); // cancelling never switches the page on

    // With a picture accepted by OK, unchecking it and cancelling brings it back.
    prompts->files = {*dir / "small.bmp"};
    WhenDialogOpens(author, [&] {
      author->OpenButtonClick();
      for (const char* name : {"NEdit", "PEdit", "REdit"})
        static_cast<QLineEdit*>(author->Field(name))->setText("x");
      // With the three fields filled, OK accepts the page and its picture, kept with the '.bmp'
      // extension.
      author->findChild<QPushButton*>("OKButton")->click();
    });
    box->AuthorPageButtonClicked();
    QCOMPARE(author->Value().picture->extension, std::string(".bmp"));
    WhenDialogOpens(author, [&] {
      // Unchecking unloads the picture in the dialog; reject restores the picture that OK had
      // accepted.
      author->PictureCheckBox()->setChecked(false);
      QVERIFY(!author->PictureLoaded());
      author->reject();
    });
    box->AuthorPageButtonClicked();
    QVERIFY(author->Value().picture.has_value());
    QVERIFY(box->AuthorPageOn()); // a left click never switches the page off
  }

  void aPictureTooLargeIsShrunkToFitWhenTheTeacherAgrees() {
    RecordPageBox* title = box->TPageBox();
    // A phone's portrait photo: stored lying down, with the camera's note to turn it.
    QImage lying(900, 600, QImage::Format_RGB32);
    lying.fill(Qt::white);
    // The image is 900 by 600, white, with a 100-pixel blue band at the left, so turning and
    // scaling can be told after loading.
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 100; ++x)
        lying.setPixel(x, y, qRgb(0, 0, 255)); // a blue band at the left
    struct Case {
      const char* file;
      QImageIOHandler::Transformation turn;
      QSize size;
      const char* signature;
    };
    // With the quarter turn the photo reads as 600 by 900 and shrinks by a third to 200 by 300;
    // the others shrink by a third to 300 by 200. The last field holds each format's leading
    // bytes.
    const Case cases[] = {
        {"phone.JPG", QImageIOHandler::TransformationRotate90, {200, 300}, "\xff\xd8"},
        {"scan.gif", QImageIOHandler::TransformationNone, {300, 200}, "GIF8"},
        {"scan.BMP", QImageIOHandler::TransformationNone, {300, 200}, "BM"},
        {"logo.png", QImageIOHandler::TransformationNone, {300, 200}, "\x89PNG"},
    };
    for (const Case& c : cases) {
      const QString path = QString::fromStdString((*dir / c.file).string());
      QImageWriter writer(path, QByteArray(c.file).endsWith("gif") ? "png" : nullptr);
      if (QByteArray(c.file).endsWith("gif")) {
        // Qt writes no GIF: the program's own encoder makes the fixture.
        WriteBytes(*dir / c.file, EncodeGif(QuantiseColours(RgbImageOf(lying))));
      } else {
        // The turn is stored in the file, as a camera would store it, not applied to the pixels;
        // after Yes to the question, the loaded picture is shrunk and turned upright.
        writer.setTransformation(c.turn);
        QVERIFY2(writer.write(lying), qPrintable(writer.errorString()));
      }
      prompts->said.clear();
      prompts->files = {*dir / c.file};
      prompts->answers = {Answer::Yes};
      title->OpenButtonClick();
      QCOMPARE(prompts->said.size(), size_t(2)); // the chooser and the question
      QVERIFY(title->PictureLoaded());
      const RecordPicture picture = *title->Value().picture;
      // The extension is the file's own, lower-cased: phone.JPG gives '.jpg'.
      QCOMPARE(picture.extension,
               LowerCaseText(std::string(c.file).substr(std::string(c.file).find('.'))));
      // The kept bytes stay in the chosen file's format, checked by their leading bytes, and load
      // back at the expected size.
      QVERIFY2(picture.bytes.starts_with(c.signature), c.file);
      QImage shown;
      QVERIFY(shown.loadFromData(reinterpret_cast<const uchar*>(picture.bytes.data()),
                                 static_cast<int>(picture.bytes.size())));
      QCOMPARE(shown.size(), c.size);
      // Turned upright: the band that was at the left is now at the top.
      const QPoint band =
          c.turn == QImageIOHandler::TransformationRotate90 ? QPoint(100, 5) : QPoint(5, 100);
      QVERIFY2(qBlue(shown.pixel(band)) > 200 && qRed(shown.pixel(band)) < 60, c.file);
    }
  }

  void recordFilesKeepAndBringBackARecord() {
    box->SaveTitleRecordClicked(); // never filled: nothing at all
    QVERIFY(prompts->said.empty());

    RecordValue value;
    value.texts[University] = W("Університет");
    // Authors holds 1500 characters, and the page is marked filled so that saving goes ahead.
    value.texts[Authors] = std::string(1500, 'a');
    box->TPageBox()->SetValue(value);
    box->TitleToggle()->filled = true;
    WriteBytes(*dir / "old.QCD", "old");
    prompts->files = {*dir / "old.QCD", *dir / "new"};
    // The first target exists, and No to replacing it brings the save dialog back, which gives
    // 'new'. So old.QCD keeps its bytes, and three lines are said.
    prompts->answers = {Answer::No};
    box->SaveTitleRecordClicked();
    QCOMPARE(prompts->said,
             (std::vector<std::string>{"save: Файли Quarbel Vorizareda Data Base (*.QCD)",
                                       "question: Даний файл вже існує, бажаєте замінити його ?",
                                       "save: Файли Quarbel Vorizareda Data Base (*.QCD)"}));
    QCOMPARE(ReadFileBytes(*dir / "old.QCD"), std::string("old"));

    // Opening the author's record file with the author command fills it by position.
    prompts->said.clear();
    prompts->files = {*dir / "new"};
    box->OpenAuthorRecordClicked();
    // The record is read by position: University lands in the author's Surname, and the
    // 1500-character Authors text comes back in Supplementary as 1000 characters. The author page
    // is switched on and filled.
    QCOMPARE(U(box->APageBox()->Value().texts[Surname]), std::string("Університет"));
    QCOMPARE(box->APageBox()->Value().texts[Supplementary], std::string(1000, 'a'));
    QVERIFY(box->AuthorPageOn());
    QVERIFY(box->AuthorToggle()->filled);

    prompts->files = {*dir / "missing.QCD"};
    box->OpenTitleRecordClicked();
    QCOMPARE(prompts->said.back(), std::string("warning: Не вдалося знайти зазначений файл !"));
  }

  void aPngLogoIsKeptAsPngAndGoesIntoARecordFileAsABmpOnWhite() {
    // A school's logo: a red square on a transparent ground.
    QImage logo(40, 30, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    for (int y = 10; y < 20; ++y)
      for (int x = 10; x < 20; ++x)
        logo.setPixel(x, y, qRgba(255, 0, 0, 255));
    QVERIFY(logo.save(QString::fromStdString((*dir / "Герб.PNG").string())));
    RecordPageBox* title = box->TPageBox();
    prompts->said.clear();
    prompts->files = {*dir / "Герб.PNG"};
    // Choosing the PNG asks nothing more, and the page keeps the file's own bytes with '.png'.
    title->OpenButtonClick();
    QCOMPARE(prompts->said.size(), size_t(1)); // the chooser only: a PNG is a picture like any
    QVERIFY(prompts->said[0].find("*.png") != std::string::npos);
    QCOMPARE(title->Value().picture->extension, std::string(".png"));
    QCOMPARE(title->Value().picture->bytes, ReadFileBytes(*dir / "Герб.PNG"));

    title->PictureCheckBox()->setChecked(true);
    box->TitleToggle()->filled = true;
    prompts->files = {*dir / "school.QCD"};
    box->SaveTitleRecordClicked();
    // The saved record's picture is a BMP of the same size with the transparent ground laid on
    // white: (2, 2) reads white and (15, 15) the square's red.
    const RecordValue stored = OpenRecordFile(*dir / "school.QCD", RecordKind::TitlePage);
    QVERIFY(stored.picture.has_value());
    QCOMPARE(stored.picture->extension, std::string(".bmp"));
    QImage back;
    QVERIFY(back.loadFromData(reinterpret_cast<const uchar*>(stored.picture->bytes.data()),
                              static_cast<int>(stored.picture->bytes.size())));
    QCOMPARE(back.size(), QSize(40, 30));
    QCOMPARE(back.pixel(2, 2), qRgb(255, 255, 255)); // the transparent ground, on white
    QCOMPARE(back.pixel(15, 15), qRgb(255, 0, 0));
    // The window still holds the PNG for the textbook.
    QCOMPARE(title->Value().picture->extension, std::string(".png"));
  }

  void theRightButtonSwitchesPagesOnlyWhenFilled() {
    const auto rightClick = [&](QToolButton* button) {
      QTest::mousePress(button, Qt::RightButton);
      QTest::mouseRelease(button, Qt::RightButton);
    };
    // A right click does nothing while the page was never filled; once it is filled, each right
    // click switches the page on or off in turn.
    rightClick(box->TPageButton());
    QVERIFY(!box->TitlePageOn()); // never filled
    box->TitleToggle()->filled = true;
    rightClick(box->TPageButton());
    QVERIFY(box->TitlePageOn());
    rightClick(box->TPageButton());
    QVERIFY(!box->TitlePageOn());
  }

  void closingAsksToSaveChangesThenStoresTheSettings() {
    int stored = 0;
    box->SetStoreSettings([&] { ++stored; });
    box->Commands().modified = true;
    // With unsaved changes, Cancel to the save question refuses the close; No then lets it close
    // and store the settings once.
    prompts->answers = {Answer::Cancel};
    QVERIFY(!box->close());
    QCOMPARE(stored, 0); // a refused close stores nothing
    QCOMPARE(prompts->said, (std::vector<std::string>{"question: Зберегти зміни в структурі ?"}));
    prompts->answers = {Answer::No};
    QVERIFY(box->close());
    QCOMPARE(stored, 1);
  }

  void theEditorWearsTheInterfaceStyleOfTheMainWindow() {
    // Both pagers are grabbed under the same style. Clearing the sheet then makes the palette give
    // the plain window colour: the sampled background must differ from it yet match between the
    // two grabs.
    box->ParametersBox()->ApplyInterfaceStyle(QStringLiteral("Microsoft Office 2007 - Luna"));
    box->EditorBox()->resize(700, 500);
    const QImage main = box->findChild<QTabWidget*>("ToolPager")->grab().toImage();
    const QImage editor = box->EditorBox()->ToolBarPager1()->grab().toImage();
    qApp->setStyleSheet(QString());
    // The pages' background, right of their last group.
    const QColor expected = main.pixelColor(main.width() - 4, main.height() / 2);
    QVERIFY(expected != QApplication::palette().color(QPalette::Window));
    QCOMPARE(editor.pixelColor(editor.width() - 4, editor.height() / 2), expected);
  }

  void theEditorButtonShowsTheBlankPageAndTheEditorAsksFirstOnClose() {
    EditorWindow* editor = box->EditorBox();
    // The editor stays hidden until VEButton is clicked. Once its engine finishes loading the
    // blank page, within 15 seconds, no document counts as loaded.
    QVERIFY(!editor->isVisible());
    box->findChild<QToolButton*>("VEButton")->click();
    QVERIFY(editor->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!editor->Engine().Loading(), 15000);
    QVERIFY(!editor->DocumentLoaded());

    WriteBytes(*dir / "page.html", "<html><body><p>text</p></body></html>");
    prompts->files = {*dir / "page.html"};
    // The editor's own open button loads page.html as the current document.
    editor->OpenButtonClick();
    QTRY_VERIFY_WITH_TIMEOUT(editor->DocumentLoaded(), 15000);
    // The button again: the editor comes forward with the page as it is, edits and all.
    box->findChild<QToolButton*>("VEButton")->click();
    QVERIFY(editor->isVisible());
    // Waiting 200 ms gives any reload time to start, so a document still loaded under the same
    // file name shows none happened.
    QTest::qWait(200);
    QVERIFY(editor->DocumentLoaded());
    QCOMPARE(editor->CurrentFileName(), *dir / "page.html");
    // Closing the program closes the editor first, with its question; Cancel keeps both.
    prompts->said.clear();
    prompts->answers = {Answer::Cancel};
    QVERIFY(!box->close());
    QVERIFY(editor->isVisible());
    QCOMPARE(prompts->said, (std::vector<std::string>{"question: Зберегти зміни в документі ?"}));
    prompts->answers = {Answer::No};
    QVERIFY(box->close());
    QVERIFY(!editor->isVisible());
  }
};

} // namespace

int main(int argc, char** argv) {
  // The attribute is set before the application object exists, as Qt requires for it.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  // A GuardedApplication, which the case on escaping exceptions reaches through
  // QCoreApplication::instance().
  GuardedApplication app(argc, argv);
  MainWindowTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "main_window_test.moc"
