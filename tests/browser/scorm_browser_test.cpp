// The SCORM package in a real browser engine with a stand-in learning platform: a page that
// offers the eight SCORM 1.2 calls as window.API, records every call and keeps the student's
// data, and launches the package's launch page in a frame, as a platform does. A textbook with
// self-check questions is graded under a SCORM 1.2 runtime someone else wrote (scorm-again).
#include "browser/page_script.h"
#include "generator/convert_command.h"
#include "generator/fake_word_processor.h"
#include "support/scripted_prompts.h"
#include "support/test_support.h"
#include "support/zip_reading.h"

#include <QApplication>
#include <QRegularExpression>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest/QtTest>

namespace {

using namespace quarbel;
using namespace quarbel::testing;
namespace fs = std::filesystem;

// What both platform pages offer the tests: the page shown and its links.
const char* const kShownPage = R"(
// The page the student sees: the textbook's page frame in the classic look, else the
// textbook itself.
function shown() {
  var textbook = document.getElementById('sco').contentWindow.document
                     .getElementById('textbook').contentWindow;
  var frame = textbook.document.getElementsByName('mainFrame')[0];
  return frame ? frame.contentWindow : textbook;
}
function shownName() {
  try { return shown().location.pathname.split('/').pop(); } catch (e) { return ''; }
}
function canFollow(name) {
  try {
    return shown().document.querySelector('a[href="' + name + '"]') !== null;
  } catch (e) { return false; }
}
function follow(name) {
  var links = shown().document.querySelectorAll('a');
  for (var i = 0; i < links.length; i++)
    if (links[i].getAttribute('href') === name) { links[i].click(); return true; }
  return false;
}
)";

const std::string kPlatform = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Платформа</title>
<script>
window.calls = [];
window.store = {'cmi.core.lesson_status': 'not attempted'};
function record(name, args, result) {
  calls.push(name + '(' + args.join(', ') + ')');
  return result;
}
window.API = {
  LMSInitialize: function (a) { return record('LMSInitialize', [a], 'true'); },
  LMSFinish: function (a) { return record('LMSFinish', [a], 'true'); },
  LMSGetValue: function (k) {
    return record('LMSGetValue', [k], k in store ? store[k] : '');
  },
  LMSSetValue: function (k, v) { store[k] = String(v); return record('LMSSetValue', [k, v], 'true'); },
  LMSCommit: function (a) { return record('LMSCommit', [a], 'true'); },
  LMSGetLastError: function () { return record('LMSGetLastError', [], '0'); },
  LMSGetErrorString: function (c) { return record('LMSGetErrorString', [c], 'No error'); },
  LMSGetDiagnostic: function (c) { return record('LMSGetDiagnostic', [c], ''); }
};
function launch() {
  var frame = document.createElement('iframe');
  frame.id = 'sco';
  frame.style.width = '1000px';
  frame.style.height = '700px';
  frame.src = 'package/scorm.html';
  document.body.appendChild(frame);
}
function leave() { document.getElementById('sco').remove(); }
)" + std::string(kShownPage) + R"(</script></head><body></body></html>
)";

// A platform whose API is scorm-again's Scorm12API. What the student did is carried from one
// launch to the next as a platform keeps it; every call whose error code is not 0 is listed.
const std::string kScormAgainPlatform =
    R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Платформа</title>
<script src="scorm12.js"></script>
<script>
window.errors = [];
window.saved = {'cmi.student_data.mastery_score': '60'};
function launch() {
  var api = new Scorm12API({autocommit: false, logLevel: 5});
  api.loadFromFlattenedJSON(saved);
  ['LMSInitialize', 'LMSFinish', 'LMSGetValue', 'LMSSetValue', 'LMSCommit'].forEach(function (name) {
    var call = api[name].bind(api);
    api[name] = function (a, b) {
      var result = call(a, b);
      var code = String(api.LMSGetLastError());
      if (code !== '0') errors.push(name + '(' + a + (b === undefined ? '' : ', ' + b) + '): ' + code);
      return result;
    };
  });
  window.API = api;
  var frame = document.createElement('iframe');
  frame.id = 'sco';
  frame.style.width = '1000px';
  frame.style.height = '700px';
  frame.src = 'package/scorm.html';
  document.body.appendChild(frame);
}
function leave() {
  document.getElementById('sco').remove();
  saved = API.getFlattenedCMI();
  // The next launch resumes the attempt, as a platform starts it.
  delete saved['cmi.core.session_time'];
  delete saved['cmi.core.exit'];
  saved['cmi.core.entry'] = 'resume';
}
function value(name) { return String(API.cmi ? API.getFlattenedCMI()[name] || '' : ''); }
)" + std::string(kShownPage) +
    R"(// Whether a question of the page shown can be answered: its script has shown its button.
function ready(id) {
  var question = shown().document.getElementById(id);
  var button = question && question.querySelector('.quarbel-check');
  return !!button && !button.hidden;
}
// Answers a question of the page shown: an option's number, or text for a short answer.
function answer(id, response) {
  if (!ready(id)) return false;
  var question = shown().document.getElementById(id);
  var button = question.querySelector('.quarbel-check');
  var text = question.querySelector('input[type=text]');
  if (text) text.value = response;
  else question.querySelector('input[value="' + response + '"]').click();
  button.click();
  return true;
}
</script></head><body></body></html>
)";

// Console messages of the pages, so a test can see that nothing went wrong.
class RecordingPage : public QWebEnginePage {
public:
  using QWebEnginePage::QWebEnginePage;
  // Error-level console messages of every frame, as "source:line: message". The StudyAndResume
  // runs never clear it, while the other tests clear it before loading; every test expects it
  // empty at its end.
  QStringList errors;

protected:
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                int line, const QString& source) override {
    // Warnings and info messages are dropped, so only errors can fail a test.
    if (level == ErrorMessageLevel)
      errors << QString("%1:%2: %3").arg(source).arg(line).arg(message);
  }
};

// Qt Test runs the private slots in their declared order, all on one view and one temporary
// folder. So withoutAPlatformTheLaunchPageIsTheTextbook finds the package folders StudyAndResume
// left under dir, and builds them only if they are missing.
class ScormPackageInBrowser : public QObject {
  Q_OBJECT

private:
  // Shared by every slot. Platform writes to a subfolder named after the look and the quiz test to
  // "quiz <look>", so their files do not overwrite each other.
  TempDir dir;
  std::unique_ptr<QWebEngineView> view;
  // The view is made its parent in initTestCase, so the view owns it; it is kept here so tests can
  // read and clear its errors.
  RecordingPage* page = nullptr;

  // Every page script of the tests goes through here; the script's value comes back as a QVariant
  // for the caller to convert.
  QVariant Js(const QString& script) { return RunPageScript(view->page(), script); }
  QStringList Calls() { return Js("calls").toStringList(); }
  // A key never set reads as the empty string through ||. The name is pasted between single
  // quotes, so it must contain none.
  QString Stored(const char* name) { return Js(QString("store['%1'] || ''").arg(name)).toString(); }

  // Converts the course in the look and unpacks its SCORM package beside a platform page.
  fs::path Platform(TextbookLayout layout) {
    // Three sources, each holding the bytes "content"; the outline below turns them into page1 to
    // page3, which the tests follow.
    const fs::path sources = dir / "sources";
    fs::create_directories(sources);
    for (const char* name : {"toc lecture.docx", "Конспект.pdf", "Фото.png"})
      WriteBytes(sources / name, "content");
    // An outline entry is a title, then the document's path in square brackets, both passed
    // through W.
    const auto doc = [&](const char* title, const char* name) {
      return W(title) + " [ " + W((sources / name).string()) + " ]";
    };
    const fs::path root = dir / TextbookLayoutName(layout);
    GenerationInput input;
    input.programFolder = QUARBEL_PROGRAM_DIR;
    input.layout = layout;
    input.package = TextbookPackage::Scorm;
    // A level 0 heading without a document, two documents under it, and a picture at level 0. That
    // makes three pages, so one opened page scores 33 and two score 67.
    input.outline = {{0, W("Розділ 1")},
                     {1, doc("Лекція", "toc lecture.docx")},
                     {1, doc("Конспект", "Конспект.pdf")},
                     {0, doc("Фото", "Фото.png")}};
    ScriptedPrompts prompts;
    // The folder the converter asks for; the SCORM package is written beside it as textbook.zip,
    // which is read below.
    prompts.folders = {root / "textbook"};
    FakeWordProcessor word;
    SilentProgress progress;
    // The cancel callback never asks to stop. No test in this file can run without a converted
    // course, so qFatal ends the whole run.
    if (ConvertCourse(input, prompts, word, progress, [] { return false; }) != ConvertOutcome::Done)
      qFatal("the course did not convert");
    // Unpacks the package into root/package, making each entry's folders first. The platform page
    // in root can then load package/scorm.html by a relative path.
    for (const ZipEntry& entry : ReadZip(root / "textbook.zip")) {
      fs::create_directories((root / "package" / entry.name).parent_path());
      WriteBytes(root / "package" / entry.name, entry.bytes);
    }
    // The platform page sits in root, one folder above the package it launches.
    WriteBytes(root / "platform.html", kPlatform);
    return root;
  }

  void Load(const fs::path& file) {
    // The spy is made before load() so a quick loadFinished is not missed; the signal's first
    // argument says whether the load succeeded.
    QSignalSpy loaded(view->page(), &QWebEnginePage::loadFinished);
    view->load(QUrl::fromLocalFile(QString::fromStdString(file.string())));
    QVERIFY(loaded.wait(30000));
    QVERIFY(loaded.first().first().toBool());
  }

  void Launch() {
    Js("launch()");
    QTRY_VERIFY_WITH_TIMEOUT(Calls().contains("LMSInitialize()"), 10000);
  }

  // Follows the link of that name on the shown page, then waits for two things: the page is shown,
  // and the package has stored it as cmi.core.lesson_location. The next step then sees the
  // progress.
  void Open(const char* name) {
    QVERIFY2(Js(QString("follow('%1')").arg(name)).toBool(), name);
    QTRY_COMPARE_WITH_TIMEOUT(Js("shownName()").toString(), QString(name), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(Stored("cmi.core.lesson_location"), QString(name), 10000);
  }

  void StudyAndResume(TextbookLayout layout) {
    const fs::path root = Platform(layout);
    Load(root / "platform.html");
    Launch();
    // The first visit: initialised, marked incomplete, on the first page.
    QTRY_COMPARE_WITH_TIMEOUT(Stored("cmi.core.lesson_location"), QString("page1.html"), 10000);
    QStringList calls = Calls();
    // The package initialises before making any other call.
    QCOMPARE(calls.first(), QString("LMSInitialize()"));
    QVERIFY(calls.contains("LMSGetValue(cmi.core.lesson_status)"));
    // The store starts at 'not attempted'; the package reads the status and sets incomplete.
    QVERIFY(calls.contains("LMSSetValue(cmi.core.lesson_status, incomplete)"));
    QVERIFY(calls.contains("LMSGetValue(cmi.core.lesson_location)"));
    QVERIFY(calls.contains("LMSCommit()"));
    QCOMPARE(Stored("cmi.core.lesson_status"), QString("incomplete"));

    // The score is the share of the pages opened, out of 100, so that a gradebook taking the
    // score shows the reading.
    QCOMPARE(Stored("cmi.core.score.min"), QString("0"));
    QCOMPARE(Stored("cmi.core.score.max"), QString("100"));
    // One page of three opened: 100 × 1 / 3 gives 33.
    QCOMPARE(Stored("cmi.core.score.raw"), QString("33"));

    // The student turns to the second page and leaves.
    Open("page2.html");
    QCOMPARE(Stored("cmi.core.lesson_status"), QString("incomplete"));
    // Two of three: 66.7 becomes 67, so the score is rounded, not cut off.
    QCOMPARE(Stored("cmi.core.score.raw"), QString("67"));
    // Removing the frame unloads the package; the test then waits for the LMSFinish() it is
    // expected to send.
    Js("leave()");
    QTRY_VERIFY_WITH_TIMEOUT(Calls().contains("LMSFinish()"), 10000);
    calls = Calls();
    // Nothing may be called after the finish.
    QCOMPARE(calls.last(), QString("LMSFinish()"));
    // The session's time, in SCORM 1.2's form, before the finish.
    QVERIFY2(QRegularExpression("^[0-9]{4}:[0-5][0-9]:[0-5][0-9]\\.[0-9]{2}$")
                 .match(Stored("cmi.core.session_time"))
                 .hasMatch(),
             qPrintable(Stored("cmi.core.session_time")));
    // indexOf with a pattern finds the first matching entry, so the session time must be set
    // before LMSFinish() in the log.
    QVERIFY(calls.indexOf(QRegularExpression("^LMSSetValue\\(cmi.core.session_time, .*")) <
            calls.indexOf("LMSFinish()"));
    // An incomplete textbook is left with exit suspend, so the platform keeps the attempt.
    QVERIFY(calls.contains("LMSSetValue(cmi.core.exit, suspend)"));
    // One session means exactly one initialise and one finish.
    QCOMPARE(calls.count("LMSInitialize()"), 1);
    QCOMPARE(calls.count("LMSFinish()"), 1);

    // The next visit starts where the student stopped; the last page completes the textbook
    // because the first two were opened before.
    Js("calls = []");
    // The log was emptied just before, so the checks below see only this launch's calls; store
    // still holds the first session's data.
    Launch();
    // The package resumes at page2.html, the lesson location stored by the first session.
    QTRY_COMPARE_WITH_TIMEOUT(Js("shownName()").toString(), QString("page2.html"), 10000);
    QCOMPARE(Stored("cmi.core.lesson_status"), QString("incomplete"));
    // An attempt's status is kept.
    QVERIFY(!Calls().contains("LMSSetValue(cmi.core.lesson_status, incomplete)"));
    Open("page3.html");
    // The third page makes all three opened, counting the two from the first session: completed,
    // with a score of 100.
    QTRY_COMPARE_WITH_TIMEOUT(Stored("cmi.core.lesson_status"), QString("completed"), 10000);
    QCOMPARE(Stored("cmi.core.score.raw"), QString("100"));
    QVERIFY(Calls().contains("LMSSetValue(cmi.core.lesson_status, completed)"));
    // Going back does not undo it.
    Open("page2.html");
    Js("leave()");
    QTRY_VERIFY_WITH_TIMEOUT(Calls().contains("LMSFinish()"), 10000);
    QCOMPARE(Stored("cmi.core.lesson_status"), QString("completed"));
    // A completed textbook is not left suspended. The log holds only the second session, so the
    // first session's suspend is not seen here.
    QVERIFY(!Calls().contains("LMSSetValue(cmi.core.exit, suspend)"));
    // The list is never cleared in this path, so it covers every page load since the view was
    // made.
    QVERIFY2(page->errors.isEmpty(), qPrintable(page->errors.join("\n")));
  }

private slots:
  // One view serves all slots. The recording page is a child of the view and replaces its default
  // page, so console errors reach RecordingPage.
  void initTestCase() {
    view = std::make_unique<QWebEngineView>();
    page = new RecordingPage(view.get());
    view->setPage(page);
    // The view is laid out and painted as if shown, without a window on screen; 1100 × 800 holds
    // the platform's 1000 × 700 frame whole.
    view->setAttribute(Qt::WA_DontShowOnScreen);
    view->resize(1100, 800);
    view->show();
  }

  // Each look gets its own folder under dir, named by TextbookLayoutName, and its own pair of
  // launches.
  void theClassicTextbookReportsToThePlatform() { StudyAndResume(TextbookLayout::Classic); }
  void theModernTextbookReportsToThePlatform() { StudyAndResume(TextbookLayout::Modern); }

  // Two lectures with two questions each (a single choice and a short answer), and a PDF.
  void aTextbookWithQuestionsIsGradedByItsAnswers() {
    // Both looks in turn, each in a "quiz <look>" folder beside the folders Platform makes.
    for (const TextbookLayout layout : {TextbookLayout::Classic, TextbookLayout::Modern}) {
      const fs::path root = dir / (std::string("quiz ") + TextbookLayoutName(layout));
      const fs::path sources = root / "sources";
      fs::create_directories(sources);
      for (const char* name : {"quiz one.docx", "quiz two.docx", "Конспект.pdf"})
        WriteBytes(sources / name, "content");
      const auto doc = [&](const char* title, const char* name) {
        return W(title) + " [ " + W((sources / name).string()) + " ]";
      };
      GenerationInput input;
      input.programFolder = QUARBEL_PROGRAM_DIR;
      input.layout = layout;
      input.package = TextbookPackage::Scorm;
      // 70 goes into the manifest, checked below, and decides passed or failed. With four
      // questions, 3 right is 75 and passes; 2 right is 50 and fails.
      input.masteryScore = 70;
      // Three documents at level 0: page1 is the first lecture, page2 the PDF, page3 the second
      // lecture. Both lectures number their questions quarbel-q1-1 and quarbel-q1-2, so an
      // interaction's id adds the page, as in page3_html_quarbel-q1-1.
      input.outline = {{0, doc("Закони Ньютона", "quiz one.docx")},
                       {0, doc("Конспект", "Конспект.pdf")},
                       {0, doc("Маса", "quiz two.docx")}};
      ScriptedPrompts prompts;
      prompts.folders = {root / "textbook"};
      FakeWordProcessor word;
      SilentProgress progress;
      QVERIFY(ConvertCourse(input, prompts, word, progress, [] { return false; }) ==
              ConvertOutcome::Done);
      for (const ZipEntry& entry : ReadZip(root / "textbook.zip")) {
        fs::create_directories((root / "package" / entry.name).parent_path());
        WriteBytes(root / "package" / entry.name, entry.bytes);
        if (entry.name == "imsmanifest.xml")
          QVERIFY2(entry.bytes.find("<adlcp:masteryscore>70</adlcp:masteryscore>") !=
                       std::string::npos,
                   entry.bytes.c_str());
      }
      // The platform page loads scorm12.js by a relative src, so scorm-again's built file is
      // copied beside it from the build's node_modules.
      WriteBytes(root / "platform.html", kScormAgainPlatform);
      fs::copy_file(QUARBEL_BUILD_DIR "/test-clients/node_modules/scorm-again/dist/scorm12.js",
                    root / "scorm12.js");
      // Each look starts with no console errors.
      page->errors.clear();
      Load(root / "platform.html");

      // QTRY_ macros evaluate their condition once more at the end: an answer is given with
      // QVERIFY, after waiting for its question with QTRY_.
      // The first launch: one right answer and one wrong of four.
      Js("launch()");
      QTRY_COMPARE_WITH_TIMEOUT(Js("shownName()").toString(), QString("page1.html"), 30000);
      QTRY_VERIFY_WITH_TIMEOUT(Js("ready('quarbel-q1-1')").toBool(), 30000);
      // Option 0 is right: one of four questions gives a score of 25. The response is logged as
      // the letter a, just as option 1 is logged as b.
      QVERIFY(Js("answer('quarbel-q1-1', '0')").toBool());
      QTRY_COMPARE_WITH_TIMEOUT(Js("value('cmi.core.score.raw')").toString(), QString("25"), 30000);
      // метр is wrong, so the score stays 25 and interaction 1 reads wrong.
      QVERIFY(Js("answer('quarbel-q1-2', 'метр')").toBool());
      QTRY_COMPARE_WITH_TIMEOUT(Js("value('cmi.interactions.1.result')").toString(),
                                QString("wrong"), 30000);
      QCOMPARE(Js("value('cmi.core.score.min')").toString(), QString("0"));
      QCOMPARE(Js("value('cmi.core.score.max')").toString(), QString("100"));
      QCOMPARE(Js("value('cmi.core.score.raw')").toString(), QString("25"));
      QCOMPARE(Js("value('cmi.core.lesson_status')").toString(), QString("incomplete"));
      const QStringList first = {"cmi.interactions.0.id",
                                 "cmi.interactions.0.type",
                                 "cmi.interactions.0.student_response",
                                 "cmi.interactions.0.correct_responses.0.pattern",
                                 "cmi.interactions.0.result",
                                 "cmi.interactions.1.type",
                                 "cmi.interactions.1.student_response",
                                 "cmi.interactions.1.correct_responses.0.pattern"};
      QStringList values;
      for (const QString& name : first)
        values << Js("value('" + name + "')").toString();
      // Interaction 0 is the single choice, with response and pattern both a. Interaction 1 is the
      // short answer, with the text typed as its response and кілограм as its pattern.
      QCOMPARE(values, QStringList({"page1_html_quarbel-q1-1", "choice", "a", "a", "correct",
                                    "fill-in", "метр", "кілограм"}));
      // The student turns to the second page and leaves there.
      QTRY_VERIFY_WITH_TIMEOUT(Js("canFollow('page2.html')").toBool(), 30000);
      QVERIFY(Js("follow('page2.html')").toBool());
      QTRY_COMPARE_WITH_TIMEOUT(Js("value('cmi.core.lesson_location')").toString(),
                                QString("page2.html"), 30000);
      // leave() keeps the CMI data for the next launch, but window.API still holds the finished
      // API. So value() below reads this session's time and exit.
      Js("leave()");
      QVERIFY2(QRegularExpression("^[0-9]{2,4}:[0-5][0-9]:[0-5][0-9](\.[0-9]{1,2})?$")
                   .match(Js("value('cmi.core.session_time')").toString())
                   .hasMatch(),
               qPrintable(Js("value('cmi.core.session_time')").toString()));
      // Left on page2 with only one answer of four right, the attempt is suspended.
      QCOMPARE(Js("value('cmi.core.exit')").toString(), QString("suspend"));

      // The second launch resumes with the answers kept: the short answer put right, then
      // the other lecture's, one of them wrong: 3 of 4 right passes at 70.
      Js("launch()");
      // Where the student left off; then back to the first lecture.
      QTRY_COMPARE_WITH_TIMEOUT(Js("shownName()").toString(), QString("page2.html"), 30000);
      // The new Scorm12API, loaded from saved, starts from the first launch's score of 25.
      QTRY_COMPARE_WITH_TIMEOUT(Js("value('cmi.core.score.raw')").toString(), QString("25"), 30000);
      QTRY_VERIFY_WITH_TIMEOUT(Js("canFollow('page1.html')").toBool(), 30000);
      QVERIFY(Js("follow('page1.html')").toBool());
      QTRY_COMPARE_WITH_TIMEOUT(Js("shownName()").toString(), QString("page1.html"), 30000);
      QTRY_VERIFY_WITH_TIMEOUT(Js("ready('quarbel-q1-2')").toBool(), 30000);
      // Spaces and capitals around КГ are still graded right: two of four, 50. The response is
      // kept exactly as typed, spaces included.
      QVERIFY(Js("answer('quarbel-q1-2', ' КГ ')").toBool());
      QTRY_COMPARE_WITH_TIMEOUT(Js("value('cmi.core.score.raw')").toString(), QString("50"), 30000);
      // The interactions go on after the first launch's.
      QCOMPARE(Js("value('cmi.interactions.2.result')").toString(), QString("correct"));
      QCOMPARE(Js("value('cmi.interactions.2.student_response')").toString(), QString(" КГ "));
      QTRY_VERIFY_WITH_TIMEOUT(Js("canFollow('page2.html')").toBool(), 30000);
      QVERIFY(Js("follow('page2.html')").toBool());
      QTRY_COMPARE_WITH_TIMEOUT(Js("shownName()").toString(), QString("page2.html"), 30000);
      QTRY_VERIFY_WITH_TIMEOUT(Js("canFollow('page3.html')").toBool(), 30000);
      QVERIFY(Js("follow('page3.html')").toBool());
      QTRY_COMPARE_WITH_TIMEOUT(Js("shownName()").toString(), QString("page3.html"), 30000);
      QTRY_VERIFY_WITH_TIMEOUT(Js("ready('quarbel-q1-1')").toBool(), 30000);
      // On page3, option 1 (logged as b) is wrong and becomes interaction 3. With 50 the status
      // stays incomplete.
      QVERIFY(Js("answer('quarbel-q1-1', '1')").toBool());
      QTRY_COMPARE_WITH_TIMEOUT(Js("value('cmi.interactions.3.result')").toString(),
                                QString("wrong"), 30000);
      QCOMPARE(Js("value('cmi.core.lesson_status')").toString(), QString("incomplete"));
      // The third right answer gives 75, which reaches the mastery score of 70, so the status
      // becomes passed.
      QVERIFY(Js("answer('quarbel-q1-2', 'кілограм')").toBool());
      QTRY_COMPARE_WITH_TIMEOUT(Js("value('cmi.core.lesson_status')").toString(), QString("passed"),
                                30000);
      QCOMPARE(Js("value('cmi.core.score.raw')").toString(), QString("75"));
      QCOMPARE(Js("value('cmi.interactions.3.id')").toString(), QString("page3_html_quarbel-q1-1"));
      QCOMPARE(Js("value('cmi.interactions.3.student_response')").toString(), QString("b"));
      // The wrong one answered right at last makes 100; a check counts its latest answer, so
      // two answers changed to wrong ones make 50, which fails at 70.
      QVERIFY(Js("answer('quarbel-q1-1', '0')").toBool());
      QTRY_COMPARE_WITH_TIMEOUT(Js("value('cmi.core.score.raw')").toString(), QString("100"),
                                30000);
      QCOMPARE(Js("value('cmi.core.lesson_status')").toString(), QString("passed"));
      // тонна makes the short answer wrong again: 75, still passed.
      QVERIFY(Js("answer('quarbel-q1-2', 'тонна')").toBool());
      QTRY_COMPARE_WITH_TIMEOUT(Js("value('cmi.core.score.raw')").toString(), QString("75"), 30000);
      QCOMPARE(Js("value('cmi.core.lesson_status')").toString(), QString("passed"));
      // Option 1 again gives 50, below 70, so the passed attempt turns failed.
      QVERIFY(Js("answer('quarbel-q1-1', '1')").toBool());
      QTRY_COMPARE_WITH_TIMEOUT(Js("value('cmi.core.lesson_status')").toString(), QString("failed"),
                                30000);
      QCOMPARE(Js("value('cmi.core.score.raw')").toString(), QString("50"));
      Js("leave()");
      // The finish has written a session time.
      QVERIFY(!Js("value('cmi.core.session_time')").toString().isEmpty());

      // No wrapped call left scorm-again with an error code other than 0.
      QCOMPARE(Js("errors").toStringList(), QStringList());
      QVERIFY2(page->errors.isEmpty(), qPrintable(page->errors.join("\n")));
    }
  }

  // The launch page opened alone, with no API in any parent window, must still show the textbook's
  // first page with its text.
  void withoutAPlatformTheLaunchPageIsTheTextbook() {
    for (const TextbookLayout layout : {TextbookLayout::Classic, TextbookLayout::Modern}) {
      const fs::path root = dir / TextbookLayoutName(layout);
      // This slot runs after StudyAndResume and reuses its packages; Platform builds one only when
      // this slot runs alone.
      if (!fs::exists(root / "package"))
        Platform(layout);
      page->errors.clear();
      Load(root / "package" / "scorm.html");
      // The platforms' shown(), read from scorm.html's own document, returns the page name, a
      // space, and the length of the page's text.
      const QString shown =
          "(function(){var t = document.getElementById('textbook').contentWindow;"
          " var f = t.document.getElementsByName('mainFrame')[0];"
          " var w = f ? f.contentWindow : t;"
          // Asked while the frames still load: a page without its body yet reads as empty.
          " var body = w.document.body;"
          " return w.location.pathname.split('/').pop() + ' ' + (body ? body.innerText.length : 0);"
          "})()";
      QTRY_VERIFY_WITH_TIMEOUT(Js(shown).toString().startsWith("page1.html"), 10000);
      // The text length is read again after the name appears; 0 would mean the page shows nothing.
      QVERIFY(Js(shown).toString().split(' ').last().toInt() > 0);
      QVERIFY2(page->errors.isEmpty(), qPrintable(page->errors.join("\n")));
    }
  }
};

} // namespace

// A QApplication rather than a core application, since QWebEngineView is a widget.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ScormPackageInBrowser test;
  return QTest::qExec(&test, argc, argv);
}

#include "scorm_browser_test.moc"
