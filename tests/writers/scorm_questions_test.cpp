// A SCORM package of a textbook with self-check questions: what the platform is told of each
// question, the mastery score in the manifest, and the student's state kept within what
// SCORM 1.2 allows for the largest courses.
#include "resources/embedded_files.h"
#include "support/test_support.h"
#include "support/zip_reading.h"
#include "text/file_bytes.h"
#include "writers/scorm/scorm_package.h"

#include <gtest/gtest.h>

namespace quarbel {
namespace {

using namespace testing;

// Builds a question with three fixed options. correct holds option indices, truth is the
// true-false answer and answers holds the accepted short answers.
Question Make(QuestionKind kind, std::vector<size_t> correct, bool truth = false,
              std::vector<std::string> answers = {}) {
  Question question;
  question.kind = kind;
  question.options = {"перший", "другий", "третій"};
  question.correct = std::move(correct);
  question.truth = truth;
  question.answers = std::move(answers);
  return question;
}

TEST(ScormQuestions, EachQuestionIsNamedByItsPageAndBlockWithItsCorrectResponse) {
  const std::string longAnswer = std::string(254, 'x') + "ї"; // 256 bytes: "ї" does not fit
  // Blocks are numbered from 1, and so are questions within each block, giving
  // page#quarbel-q<block>-<question>. Choices are lettered by index, so {1} gives b and {0, 2}
  // gives "a,c". A short answer reports only its first accepted answer. A too-long answer is cut
  // back to whole characters, so the two-byte ї after 254 x's is dropped entirely rather than
  // split.
  const std::vector<ScormQuestion> questions = ScormQuestionsOf(
      "page4.html",
      {{Make(QuestionKind::SingleChoice, {1}), Make(QuestionKind::MultipleChoice, {0, 2}),
        Make(QuestionKind::TrueFalse, {0}, true)},
       {Make(QuestionKind::TrueFalse, {1}, false),
        Make(QuestionKind::ShortAnswer, {}, false, {"кілограм", "кг"}),
        Make(QuestionKind::ShortAnswer, {}, false, {longAnswer})}});
  const std::vector<ScormQuestion> expected = {
      {"page4.html#quarbel-q1-1", "choice", "b"},
      {"page4.html#quarbel-q1-2", "choice", "a,c"},
      {"page4.html#quarbel-q1-3", "true-false", "t"},
      {"page4.html#quarbel-q2-1", "true-false", "f"},
      {"page4.html#quarbel-q2-2", "fill-in", "кілограм"},
      {"page4.html#quarbel-q2-3", "fill-in", std::string(254, 'x')},
  };
  EXPECT_EQ(questions, expected);
}

TEST(ScormQuestions, OnlyATextbookWithQuestionsHasAMasteryScore) {
  ScormCourse course;
  course.title = "Фізика";
  course.identifier = "quarbel-x";
  course.pages = {"page1.html"};
  const std::string withoutManifest = ScormManifest(course, {"page1.html"});
  const std::string withoutLaunch = ScormLaunchPage(course);
  // Without questions, the manifest has no mastery score and the launch page's data ends after the
  // page list.
  EXPECT_EQ(withoutManifest.find("masteryscore"), std::string::npos);
  EXPECT_NE(withoutLaunch.find("\"pages\":[\"page1.html\"]};</script>"), std::string::npos)
      << withoutLaunch;

  course.questions = {{"page1.html#quarbel-q1-1", "choice", "a"}};
  course.masteryScore = 75;
  const std::string manifest = ScormManifest(course, {"page1.html"});
  // The mastery score is written inside the course item, just before it closes.
  EXPECT_NE(manifest.find("        <adlcp:masteryscore>75</adlcp:masteryscore>\n"
                          "      </item>\n"),
            std::string::npos)
      << manifest;
  // With questions, the launch data adds the mastery score and, for each question, its id, type
  // and pattern, in that order.
  EXPECT_NE(ScormLaunchPage(course).find(
                "\"pages\":[\"page1.html\"],\"mastery\":75,\"questions\":[{\"id\":"
                "\"page1.html#quarbel-q1-1\",\"type\":\"choice\",\"pattern\":\"a\"}]};"),
            std::string::npos);
}

// The launch page's script under node with a platform that keeps values: 2,000 pages all
// opened and 1,000 questions answered (every other one right), then a second launch.
TEST(ScormQuestions, TheStateOfTheLargestCourseFitsSuspendDataAndComesBack) {
  TempDir dir;
  WriteBytes(dir / "quarbel-scorm.js", std::string(EmbeddedFile("quarbel-scorm.js")));
  // The script sets up a fake SCORM 1.2 API on window, backed by a plain store, and records any
  // suspend_data longer than 4096 characters. It runs the launch script with eval and fakes each
  // page load through the frame's onload. For i = 1000, i % 2 is 0, so the response is [1] and the
  // last interaction reads b.
  WriteBytes(dir / "run.js", R"(
const script = require('fs').readFileSync(process.argv[2], 'utf8');
const store = {};
const errors = [];
let frame;
function launch() {
  frame = { addEventListener(type, f) { this.onload = f; }, contentWindow: null };
  global.window = global;
  window.addEventListener = function () {};
  global.document = { readyState: 'complete', visibilityState: 'visible',
                      addEventListener() {}, getElementById() { return frame; } };
  window.API = {
    LMSInitialize: () => 'true', LMSFinish: () => 'true', LMSCommit: () => 'true',
    LMSGetValue: k => store[k] || '',
    LMSSetValue: (k, v) => {
      if (k === 'cmi.suspend_data' && String(v).length > 4096) errors.push('too long');
      store[k] = String(v);
      return 'true';
    },
    LMSGetLastError: () => '0', LMSGetErrorString: () => '', LMSGetDiagnostic: () => ''
  };
  const pages = [];
  for (let i = 1; i <= 2000; i++) pages.push('page' + i + '.html');
  const questions = [];
  for (let i = 1; i <= 1000; i++)
    questions.push({ id: 'page' + i + '.html#quarbel-q1-1', type: 'choice', pattern: 'a' });
  window.QUARBEL_SCORM = { start: 'index.html', frame: null, pages, questions, mastery: 60 };
  eval(script);
}
function show(name) {
  frame.contentWindow = { location: { pathname: '/textbook/' + name } };
  frame.onload();
}
launch();
for (let i = 1; i <= 2000; i++) show('page' + i + '.html');
for (let i = 1; i <= 1000; i++)
  window.quarbelAnswered({ location: { pathname: '/textbook/page' + i + '.html' } },
                         { id: 'quarbel-q1-1', response: [i % 2 ? 0 : 1], right: i % 2 === 1 });
const first = store['cmi.suspend_data'];
console.log(first.length, store['cmi.core.score.raw'], store['cmi.core.lesson_status'],
            store['cmi.interactions.999.student_response']);
// The second launch reads the state back and writes it again as it was.
store['cmi.core.score.raw'] = '';
store['cmi.interactions._count'] = '1000';
launch();
console.log(store['cmi.core.score.raw']);
show('page7.html');
console.log(store['cmi.suspend_data'] === first ? 'same' : 'changed', errors.join(' '));
window.quarbelAnswered({ location: { pathname: '/textbook/page2.html' } },
                       { id: 'quarbel-q1-1', response: [0], right: true });
console.log(store['cmi.core.score.raw'], store['cmi.interactions.1000.result']);
)");
  // The lines printed are, in order: the suspend_data length, score, status and last response; the
  // score read back on the second launch; whether suspend_data came back unchanged, with any
  // too-long errors; and the score and result written at index 1000 after one more answer.
  const CommandResult run = RunShell("node '" + (dir / "run.js").string() + "' '" +
                                     (dir / "quarbel-scorm.js").string() + "' 2>&1");
  ASSERT_EQ(run.code, 0) << run.output;
  // 500 digits of pages, a dot, 500 digits of results; half the answers right fails at 60.
  EXPECT_EQ(run.output, "1001 50 failed b\n"
                        "50\n"
                        "same \n"
                        "50 correct\n");
}

} // namespace
} // namespace quarbel
