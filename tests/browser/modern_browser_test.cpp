// The modern textbook in a real browser engine, opened from file:// as a student opens it
// offline: on a phone (390 x 844) and on a laptop (1366 x 768).
#include "browser/page_script.h"
#include "generator/fake_word_processor.h"
#include "generator/generate_textbook.h"
#include "support/test_support.h"

#include <QApplication>

#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest/QtTest>
#include <fstream>

namespace {

using namespace quarbel;
using namespace quarbel::testing;
namespace fs = std::filesystem;

// initTestCase builds one modern textbook that every slot except the quiz one reads, and one web
// view is reused throughout. Each slot sets its own size and opens its own page, so the slots do
// not depend on the order they run in. Going by the checks below, page1 to page5 follow the five
// documents of the outline in order, and index.html is the title page.
class ModernTextbookInBrowser : public QObject {
  Q_OBJECT

private:
  TempDir dir;
  fs::path book;
  std::unique_ptr<QWebEngineView> view;

  QVariant Js(const QString& script) { return RunPageScript(view->page(), script); }

  // Opens a page of the textbook (with a query, say) and waits for its script to run.
  void Open(const QString& page) {
    QSignalSpy loaded(view->page(), &QWebEnginePage::loadFinished);
    view->load(
        QUrl(QUrl::fromLocalFile(QString::fromStdString(book.string()) + "/").toString() + page));
    QVERIFY(loaded.wait(30000));
    QVERIFY(loaded.first().first().toBool());
    // Waits up to ten seconds for that link to appear.
    QTRY_VERIFY_WITH_TIMEOUT(Js("document.querySelector('#menu a') !== null").toBool(), 10000);
  }
  void Resize(int width, int height) {
    view->resize(width, height);
    // The view passes its new size to the page asynchronously, so the check waits until innerWidth
    // has changed.
    QTRY_COMPARE_WITH_TIMEOUT(Js("window.innerWidth").toInt(), width, 5000);
  }
  // Gives the last segment of the path, which is the page's file name.
  QString Location() { return Js("location.pathname.split('/').pop()").toString(); }
  bool MenuShown() {
    // A menu counts as shown only if it is visible, displayed, has width and overlaps the viewport
    // across, so a drawer moved off the edge of the screen counts as hidden.
    return Js("(function(){var r = document.getElementById('menu').getBoundingClientRect();"
              " var s = getComputedStyle(document.getElementById('menu'));"
              " return s.visibility !== 'hidden' && s.display !== 'none' && r.width > 0 &&"
              " r.right > 0 && r.left < window.innerWidth;})()")
        .toBool();
  }

private slots:
  void initTestCase() {
    const fs::path sources = dir / "sources";
    fs::create_directories(sources);
    // The source files hold only placeholder bytes; their names, including the Cyrillic ones,
    // decide which page kind each one produces.
    for (const char* name :
         {"toc lecture.docx", "wide mechanics.docx", "Конспект.pdf", "film.mp4", "Фото.png"})
      WriteBytes(sources / name, "content");
    const auto doc = [&](const char* title, const char* name) {
      return W(title) + " [ " + W((sources / name).string()) + " ]";
    };
    GenerationInput input;
    input.programFolder = QUARBEL_PROGRAM_DIR;
    input.outputFolder = book = dir / "book";
    input.layout = TextbookLayout::Modern;
    // Depth-0 entries are sections, and depth-1 entries are documents written as "title [ path ]".
    input.outline = {{0, W("Розділ 1")},
                     {1, doc("Лекція", "toc lecture.docx")},
                     {1, doc("Механіка", "wide mechanics.docx")},
                     {1, doc("Конспект", "Конспект.pdf")},
                     {0, W("Розділ 2")},
                     {1, doc("Фільм", "film.mp4")},
                     {1, doc("Фото", "Фото.png")}};
    input.titlePage = true;
    input.title.texts[Discipline] = W("Фізика");
    TextbookFolder folder(input.outputFolder);
    folder.Prepare();
    FakeWordProcessor word;
    SilentProgress progress;
    // Generation must finish with Done before any page is opened.
    QCOMPARE(GenerateTextbook(input, folder, word, progress), GenerationResult::Done);

    view = std::make_unique<QWebEngineView>();
    // The view lays out and renders pages without a window on the screen; it starts at the phone
    // size.
    view->setAttribute(Qt::WA_DontShowOnScreen);
    view->resize(390, 844);
    view->show();
  }

  void onAPhoneNothingScrollsSidewaysAndTheMenuIsADrawer() {
    Resize(390, 844);
    Open("page2.html");
    // No horizontal scrolling means the document is no wider than the viewport.
    QVERIFY(Js("document.documentElement.scrollWidth <= window.innerWidth").toBool());
    QVERIFY(!MenuShown());
    Js("document.getElementById('menu-button').click()");
    QTRY_VERIFY_WITH_TIMEOUT(MenuShown(), 5000);
    QCOMPARE(Js("document.getElementById('menu-button').getAttribute('aria-expanded')").toString(),
             QString("true"));
    // The event bubbles on document, where the page's keyboard handlers must catch it.
    Js("document.dispatchEvent(new KeyboardEvent('keydown', {key: 'Escape', bubbles: true}))");
    QTRY_VERIFY_WITH_TIMEOUT(!MenuShown(), 5000);
    // Every page of text fits, the title page too.
    for (const char* page : {"index.html", "page1.html", "page3.html"}) {
      Open(page);
      QVERIFY2(Js("document.documentElement.scrollWidth <= window.innerWidth").toBool(), page);
    }
  }

  void onAPhoneEveryTapTargetIsLargeEnough() {
    Resize(390, 844);
    Open("page2.html");
    Js("document.getElementById('menu-button').click()");
    QTRY_VERIFY_WITH_TIMEOUT(MenuShown(), 5000);
    // Menu entries, branch buttons, the menu button and the page turns: 44 pixels at least.
    const QString small =
        Js("(function(){var out = [];"
           " document.querySelectorAll('#menu a, #menu button, #menu-button, .pager a')"
           "  .forEach(function(e){ var r = e.getBoundingClientRect();"
           "   if (r.width > 0 && r.height > 0 && r.height < 44) out.push(e.textContent + ' ' +"
           "    r.height); });"
           " return out.join('; ');})()")
            .toString();
    QVERIFY2(small.isEmpty(), qPrintable(small));
    Js("document.dispatchEvent(new KeyboardEvent('keydown', {key: 'Escape', bubbles: true}))");
    QTRY_VERIFY_WITH_TIMEOUT(!MenuShown(), 5000);
    // "/" goes to the search box.
    Js("document.dispatchEvent(new KeyboardEvent('keydown', {key: '/', bubbles: true}))");
    QTRY_COMPARE_WITH_TIMEOUT(Js("document.activeElement.id").toString(), QString("search"), 5000);
  }

  // At laptop width the menu is shown from the start, and the same button hides it and shows it
  // again.
  void onALaptopTheMenuIsASidebarThatCanBeHidden() {
    Resize(1366, 768);
    Open("page1.html");
    QVERIFY(MenuShown());
    Js("document.getElementById('menu-button').click()");
    QTRY_VERIFY_WITH_TIMEOUT(!MenuShown(), 5000);
    Js("document.getElementById('menu-button').click()");
    QTRY_VERIFY_WITH_TIMEOUT(MenuShown(), 5000);
  }

  void aPageOpenedDirectlyShowsItsEntryInTheMenu() {
    Resize(1366, 768);
    // The page is opened by its own address, not through the menu, yet the menu must still mark it
    // as current.
    Open("page5.html");
    QCOMPARE(Js("document.querySelector('#menu [aria-current=\"page\"]').getAttribute('href')")
                 .toString(),
             QString("page5.html"));
    // The entry's branch is open, so the entry is there to be seen.
    QVERIFY(Js("document.querySelector('#menu [aria-current=\"page\"]').offsetParent !== null")
                .toBool());
    Open("page4.html");
    QCOMPARE(Js("document.querySelector('main video').getAttribute('src')").toString(),
             QString("other/film.mp4"));
    // The Word page's table of contents is in the menu under its page.
    Open("page1.html");
    // The Word page's table-of-contents anchor _Toc1 must be reachable from the menu as
    // page1.html#_Toc1.
    QVERIFY(Js("document.querySelector('#menu a[href=\"page1.html#_Toc1\"]') !== null").toBool());
  }

  void arrowKeysTurnThePages() {
    Resize(1366, 768);
    Open("page2.html");
    view->setFocus();
    QSignalSpy loaded(view->page(), &QWebEnginePage::loadFinished);
    Js("document.dispatchEvent(new KeyboardEvent('keydown', {key: 'ArrowRight', bubbles: true}))");
    QTRY_COMPARE_WITH_TIMEOUT(Location(), QString("page3.html"), 10000);
    // The next key is sent only after the new page has fully loaded, so its own handlers are in
    // place to receive it.
    QTRY_VERIFY_WITH_TIMEOUT(Js("document.readyState === 'complete'").toBool(), 10000);
    Js("document.dispatchEvent(new KeyboardEvent('keydown', {key: 'ArrowLeft', bubbles: true}))");
    QTRY_COMPARE_WITH_TIMEOUT(Location(), QString("page2.html"), 10000);
    // Not while the reader types in the search box.
    QTRY_VERIFY_WITH_TIMEOUT(Js("document.getElementById('search') !== null").toBool(), 10000);
    Js("document.getElementById('search').focus();"
       "document.getElementById('search').dispatchEvent(new KeyboardEvent('keydown', "
       "{key: 'ArrowRight', bubbles: true}))");
    // Nothing should happen here, so a fixed wait is used in place of a retry, and the page must
    // still be page2.
    QTest::qWait(500);
    QCOMPARE(Location(), QString("page2.html"));
  }

  void searchFindsWordFormsAndMarksThemOnThePage() {
    Resize(390, 844);
    Open("index.html");
    const auto search = [&](const QString& words) {
      // Setting value from a script fires no event, so an input event is sent to start the search.
      Js(QString("var s = document.getElementById('search'); s.focus(); s.value = '%1';"
                 " s.dispatchEvent(new Event('input', {bubbles: true}));")
             .arg(words));
    };
    search(QStringLiteral("механік"));
    // "механік" has to find the page titled "Механіка", so search matches a part of a word.
    QTRY_VERIFY_WITH_TIMEOUT(
        Js("document.querySelector('#search-results a[href^=\"page2.html\"]') !== null").toBool(),
        15000);
    QVERIFY(Js("document.querySelector('#search-results mark') !== null").toBool());
    // The apostrophe as the keyboard types it finds the page's typographic one.
    search(QStringLiteral("п'ять"));
    QTRY_VERIFY_WITH_TIMEOUT(
        Js("document.querySelector('#search-results a[href^=\"page2.html\"]') !== null").toBool(),
        15000);
    search(QStringLiteral("жодногословатакого"));
    // With no match the results show no links, yet they still contain some text.
    QTRY_VERIFY_WITH_TIMEOUT(Js("document.querySelectorAll('#search-results a').length === 0 &&"
                                " document.getElementById('search-results').textContent.length > 0")
                                 .toBool(),
                             15000);
    search(QStringLiteral("механік"));
    QTRY_VERIFY_WITH_TIMEOUT(
        Js("document.querySelector('#search-results a[href^=\"page2.html\"]') !== null").toBool(),
        15000);
    QSignalSpy loaded(view->page(), &QWebEnginePage::loadFinished);
    Js("document.querySelector('#search-results a[href^=\"page2.html\"]').click()");
    // Following a result loads its page, where at least two hits have to be marked with
    // mark.search-hit.
    QVERIFY(loaded.wait(15000));
    QCOMPARE(Location(), QString("page2.html"));
    QTRY_VERIFY_WITH_TIMEOUT(
        Js("document.querySelectorAll('main mark.search-hit').length").toInt() >= 2, 10000);
  }

  // Self-check questions in the classic look, answered with the keyboard alone.
  void questionsAreCheckedOnThePageAndTheKeyShowsOnlyAfterwards() {
    // No layout is set here, so the book is built in the classic look; its single outline entry
    // becomes page1.html in a separate folder.
    GenerationInput input;
    input.programFolder = QUARBEL_PROGRAM_DIR;
    input.outputFolder = dir / "quiz book";
    const fs::path lecture = dir / "sources" / "quiz lecture.docx";
    WriteBytes(lecture, "content");
    input.outline = {{0, W("Тест [ ") + W(lecture.string()) + " ]"}};
    TextbookFolder folder(input.outputFolder);
    folder.Prepare();
    FakeWordProcessor word;
    SilentProgress progress;
    QCOMPARE(GenerateTextbook(input, folder, word, progress), GenerationResult::Done);

    QSignalSpy loaded(view->page(), &QWebEnginePage::loadFinished);
    view->load(
        QUrl::fromLocalFile(QString::fromStdString((input.outputFolder / "page1.html").string())));
    QVERIFY(loaded.wait(30000));
    // data-ready on the questions block shows that their script has finished setting up the page.
    QTRY_VERIFY_WITH_TIMEOUT(
        Js("document.querySelector('.quarbel-questions[data-ready]') !== null").toBool(), 10000);
    // The key is hidden and the buttons are there.
    QCOMPARE(Js("document.querySelector('.quarbel-key').hidden").toBool(), true);
    QCOMPARE(Js("document.querySelectorAll('button.quarbel-check:not([hidden])').length").toInt(),
             2);
    // A wrong choice, made and checked with the keyboard.
    Js("document.querySelector('#quarbel-q1-1 input[value=\"1\"]').focus()");
    // Space is sent through the view's focus proxy as a real key press, so the page's own keyboard
    // handling selects the radio button, which focus() alone would not do.
    QTest::keyClick(view->focusProxy(), Qt::Key_Space);
    QTRY_VERIFY(Js("document.querySelector('#quarbel-q1-1 input[value=\"1\"]').checked").toBool());
    Js("document.querySelector('#quarbel-q1-1 .quarbel-check').focus()");
    QTest::keyClick(view->focusProxy(), Qt::Key_Space);
    QTRY_COMPARE(
        Js("document.querySelector('#quarbel-q1-1 .quarbel-result').textContent").toString(),
        QStringLiteral("Неправильно. Правильна відповідь: ньютон"));
    QCOMPARE(Js("document.querySelector('.quarbel-score').textContent").toString(),
             QStringLiteral("0 з 2"));
    // A short answer in another letter case, with blanks around it.
    Js("document.querySelector('#quarbel-q1-2 input').value = '  Кілограм ';"
       "document.querySelector('#quarbel-q1-2 .quarbel-check').click()");
    QTRY_COMPARE(
        Js("document.querySelector('#quarbel-q1-2 .quarbel-result').textContent").toString(),
        QStringLiteral("Правильно"));
    QCOMPARE(Js("document.querySelector('.quarbel-score').textContent").toString(),
             QStringLiteral("1 з 2"));
    // aria-live="polite" lets a screen reader announce the result once it is written.
    QCOMPARE(Js("document.querySelector('#quarbel-q1-2 .quarbel-result').getAttribute('aria-live')")
                 .toString(),
             QStringLiteral("polite"));

    // axe-core finds nothing in the questions, checked and with their key shown, that WCAG 2.1
    // A or AA forbids.
    std::ifstream axe(QUARBEL_BUILD_DIR "/test-clients/node_modules/axe-core/axe.min.js");
    QVERIFY2(axe, "axe-core is not installed");
    Js(QString::fromStdString(std::string(std::istreambuf_iterator<char>(axe), {})));
    // axe.run reports back through a promise, so its result is stored in window.axeFound, which is
    // polled for up to twenty seconds. A rejected run is stored as a message, so it fails the
    // comparison instead of timing out.
    Js("window.axeFound = null;"
       "axe.run(document.querySelector('.quarbel-questions'),"
       "        {runOnly: {type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa']}})"
       "  .then(function (r) {"
       "    window.axeFound = r.violations.map(function (v) {"
       "      return v.id + ': ' + v.nodes.map(function (n) { return n.target; }).join(' ');"
       "    });"
       "  }, function (e) { window.axeFound = ['axe failed: ' + e]; });");
    QTRY_VERIFY_WITH_TIMEOUT(!Js("window.axeFound === null").toBool(), 20000);
    QCOMPARE(Js("window.axeFound").toStringList(), QStringList());
  }

  // Destroys the web view after the last slot has run, while the QApplication in main still
  // exists.
  void cleanupTestCase() { view.reset(); }
};

} // namespace

int main(int argc, char** argv) {
  // QApplication is needed because QWebEngineView is a widget.
  QApplication app(argc, argv);
  ModernTextbookInBrowser test;
  return QTest::qExec(&test, argc, argv);
}

#include "modern_browser_test.moc"
