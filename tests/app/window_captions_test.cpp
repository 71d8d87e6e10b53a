// The captions a window manager shows, read from a real X server (Xvfb): exactly the windows'
// own texts, with nothing added.
#include "app/about_window.h"
#include "app/main_window.h"
#include "settings/ui/parameters_window.h"
#include "widgets/guarded_application.h"

#include "structure/ui/structure_view.h"
#include "support/scripted_prompts.h"
#include "support/test_support.h"
#include "support/zip_writer.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QtTest/QtTest>

namespace {

using namespace quarbel;

// The window's _NET_WM_NAME as the X server holds it.
QString ShownCaption(QWidget* window) {
  // xprop is asked for the window's native id, so the text checked is what the X server holds for
  // the window manager and not what Qt reports through windowTitle().
  QProcess xprop;
  xprop.start("xprop", {"-id", QString::number(window->winId()), "_NET_WM_NAME"});
  // After ten seconds without an answer a marker in angle brackets is returned, so the comparison
  // fails and shows why instead of the test hanging.
  if (!xprop.waitForFinished(10000))
    return "<xprop did not answer>";
  const QString out = QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
  const qsizetype quote = out.indexOf('"');
  // xprop prints a line such as `_NET_WM_NAME(UTF8_STRING) = "ab"`; the text between the first and
  // the last quote is kept, so for `X = "ab"` quote is 4, the last quote is 7 and mid(5, 2) gives
  // "ab". Output with no quote at all, as when the property is not set, comes back whole in angle
  // brackets so a failed compare shows it.
  return quote < 0 ? "<" + out + ">" : out.mid(quote + 1, out.lastIndexOf('"') - quote - 1);
}

class WindowCaptionsTest : public QObject {
  Q_OBJECT

private slots:
  void captionsAreExactlyTheWindowsTexts() {
    MainWindow box(QUARBEL_PROGRAM_DIR);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // With no course open the caption is only the program's name and version.
    QCOMPARE(ShownCaption(&box), QStringLiteral("Quarbel Vorizareda 2.0.0"));
    // A course's file name, and a mark while it is not saved.
    box.Commands().structureFileName = "/курси/Фізика.QCT";
    box.Commands().modified = true;
    box.UpdateCaption();
    // QTRY_COMPARE retries until its timeout, because the new property reaches the X server after
    // UpdateCaption returns.
    QTRY_COMPARE(ShownCaption(&box), QStringLiteral("Фізика.QCT* — Quarbel Vorizareda 2.0.0"));
    box.Commands().modified = false;
    box.UpdateCaption();
    QTRY_COMPARE(ShownCaption(&box), QStringLiteral("Фізика.QCT — Quarbel Vorizareda 2.0.0"));

    // The parameters and about windows must show exactly their own titles, without the " — "
    // separator that the main window uses before the program's name.
    for (QWidget* window : std::initializer_list<QWidget*>{box.ParametersBox(), box.AboutBox()}) {
      window->show();
      QVERIFY(QTest::qWaitForWindowExposed(window));
      QCOMPARE(ShownCaption(window), window->windowTitle());
      QVERIFY(!ShownCaption(window).contains(QStringLiteral(" — ")));
      window->hide();
    }
  }

  // A 9th-grade physics course of 36 documents added in one command, as a window manager shows
  // the tree: titles only, an icon for each kind. The picture goes to the build folder
  // (course-tree.png).
  void aCourseOfThirtySixDocumentsInOneCommand() {
    testing::TempDir dir;
    const std::filesystem::path root = dir / "Фізика 9 клас";
    const auto put = [](const std::filesystem::path& file, const std::string& bytes) {
      std::filesystem::create_directories(file.parent_path());
      testing::WriteBytes(file, bytes);
    };
    const auto docx = [](const std::string& title) {
      return testing::ZipArchive(
          {{"docProps/core.xml",
            "<?xml version=\"1.0\"?><cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats."
            "org/package/2006/metadata/core-properties\" xmlns:dc=\"http://purl.org/dc/elements/"
            "1.1/\"><dc:title>" +
                title + "</dc:title></cp:coreProperties>"}});
    };
    const char* topics[] = {"Механіка", "Теплові явища", "Електрика"};
    // The first two topics get nine lectures each and the third gets eight, which makes 26; the
    // lecture packages hold only core properties, so each tree entry takes its text from dc:title.
    for (int t = 0; t < 3; ++t)
      for (int i = 1; i <= 9 - (t == 2 ? 1 : 0); ++i)
        put(root / (std::to_string(t + 1) + " " + topics[t]) /
                ("Лекція " + std::to_string(i) + ".docx"),
            docx(std::string(topics[t]) + ". Тема " + std::to_string(i)));
    for (int i = 1; i <= 4; ++i)
      put(root / "Додатки" / ("Довідник " + std::to_string(i) + ".pdf"), "%PDF-1.4");
    put(root / "Додатки" / "Презентація.pptx", "pptx");
    put(root / "Додатки" / "Таблиця результатів.xlsx", "xlsx");
    for (int i = 1; i <= 3; ++i)
      put(root / "Додатки" / ("Фото досліду " + std::to_string(i) + ".jpg"), "jpg");
    put(root / "Додатки" / "Відео досліду.mp4", "mp4");
    // A file starting with "~$" must be left out of the course.
    put(root / "1 Механіка" / "~$кція 3.docx", "owner");

    testing::ScriptedPrompts prompts;
    MainWindow box(QUARBEL_PROGRAM_DIR);
    box.SetPrompts(&prompts);
    box.resize(520, 760);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // The scripted prompts answer the folder chooser with the course root, so the command runs
    // with no dialog.
    prompts.folders = {root};
    QElapsedTimer took;
    took.start();
    QAction* addFolder = box.findChild<QAction*>("AddFolderItem");
    // The action is looked up by its object name, so renaming it fails this check rather than
    // crashing on a null pointer.
    QVERIFY(addFolder);
    addFolder->trigger();
    // The time is only logged, not compared with any limit.
    qInfo("36 documents added with one command in %lld ms", static_cast<long long>(took.elapsed()));
    int documents = 0;
    // Document entries carry " [ " between their title and their path; folder entries do not, so
    // only documents are counted.
    for (const OutlineNode& node : box.Tree().ToOutline())
      documents += node.text.find(" [ ") != std::string::npos ? 1 : 0;
    // 26 lectures, 4 PDFs, the slides, the table, 3 photos and the video; not the owner file.
    QCOMPARE(documents, 36);
    // The first top-level item is the course folder, its first child is "1 Механіка", and that
    // folder's first lecture is shown by its document title rather than by its file name.
    QCOMPARE(box.TreeView1()->topLevelItem(0)->child(0)->child(0)->text(0),
             QStringLiteral("Механіка. Тема 1"));
    // itemBelow visits only items that can be seen, so each item is expanded before the walk moves
    // on; the top level and its children open, and deeper items stay closed.
    for (QTreeWidgetItem* item = box.TreeView1()->topLevelItem(0); item;
         item = box.TreeView1()->itemBelow(item))
      item->setExpanded(item->parent() == nullptr || item->parent()->parent() == nullptr);
    // The short wait lets the expanded tree be painted before the window is grabbed.
    QTest::qWait(200);
    QVERIFY(box.grab().save(QUARBEL_BUILD_DIR "/course-tree.png"));
    box.Commands().modified = false;
  }
};

} // namespace

int main(int argc, char** argv) {
  GuardedApplication app(argc, argv);
  WindowCaptionsTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "window_captions_test.moc"
