/*
 * Turns the recognized runs of self-check questions into HTML answer blocks and puts them into a
 * page's lines. QuestionRunLines builds one run's block. The block is wrapped in a pair of marker
 * comments and has one fieldset per question, which carries the question's kind and its JSON key
 * in data attributes. After the fieldsets come a hidden score paragraph, the key as a list inside
 * a collapsed details element, and the script tag. ShowQuestionsToAnswer walks the runs in order,
 * copying the lines between them and putting each run's block in place of its lines firstLine …
 * endLine - 1. WithQuestionsToAnswer does the same for a whole page string through SplitLines and
 * JoinLines.
 */
#include "writers/question_markup.h"

#include "text/cp1251.h"
#include "text/json_text.h"
#include "text/xml_text.h"
#include "writers/textbook_text.h"

namespace quarbel {
namespace {

// UTF-8 text as page text: escaped, and in Windows-1251 with references for what it lacks.
std::string PageText(const std::string& utf8) {
  // Escaping comes before the conversion: escaping afterwards would turn the "&" of each reference
  // added for a missing character into "&amp;".
  return Cp1251FromUtf8WithReferences(XmlEscaped(utf8));
}

const char* KindName(QuestionKind kind) {
  switch (kind) {
  case QuestionKind::SingleChoice: return "single";
  case QuestionKind::MultipleChoice: return "multiple";
  case QuestionKind::TrueFalse: return "true-false";
  case QuestionKind::ShortAnswer: return "short";
  }
  // Reached only for a value outside the four enumerators, which falls back to a single choice.
  return "single";
}

// What the key says of a question (UTF-8): its right options, or its accepted answers.
std::string KeyText(const Question& question) {
  std::string text;
  if (question.kind == QuestionKind::ShortAnswer) {
    for (const std::string& answer : question.answers)
      text += (text.empty() ? "" : "; ") + answer;
    return text;
  }
  // Right options are joined in the order of `correct`, e.g. correct {0, 2} over "Київ", "Львів",
  // "Одеса" gives "Київ; Одеса".
  for (const size_t index : question.correct)
    text += (text.empty() ? "" : "; ") + question.options[index];
  return text;
}

// The key as the script reads it: the right options' numbers from 0, or the accepted
// answers, as a JSON array.
std::string KeyData(const Question& question) {
  // For example, correct {1, 3} gives "[1,3]", and answers "кілограм", "кг" give
  // ["кілограм","кг"]; with nothing in the key the result is "[]".
  std::string data = "[";
  if (question.kind == QuestionKind::ShortAnswer) {
    for (size_t i = 0; i < question.answers.size(); ++i)
      data += (i ? "," : "") + JsonString(question.answers[i]);
  } else {
    for (size_t i = 0; i < question.correct.size(); ++i)
      data += (i ? "," : "") + std::to_string(question.correct[i]);
  }
  return data + "]";
}

} // namespace

std::vector<std::string> QuestionRunLines(const std::vector<Question>& questions, int run) {
  std::vector<std::string> lines;
  // Used for lines whose fixed text is Ukrainian: they are converted whole and not escaped. The
  // other fixed lines are ASCII and are pushed as they stand.
  const auto add = [&](const std::string& utf8) { lines.push_back(Cp1251FromUtf8(utf8)); };
  lines.push_back("<!--quarbel-questions-->");
  lines.push_back("<div class=\"quarbel-questions\">");
  std::vector<std::string> keys;
  for (size_t q = 0; q < questions.size(); ++q) {
    const Question& question = questions[q];
    // The second number is the question's place in the run, counted from 1, not question.number.
    // For example, run 2, third question gives "quarbel-q2-3". ScormQuestionsOf builds the same
    // ids, so the two must change together.
    const std::string id = "quarbel-q" + std::to_string(run) + "-" + std::to_string(q + 1);
    lines.push_back("<fieldset class=\"quarbel-question\" id=\"" + id + "\" data-kind=\"" +
                    KindName(question.kind) + "\" data-key=\"" + PageText(KeyData(question)) +
                    "\">");
    lines.push_back("<legend>" + std::to_string(question.number) + ". " + PageText(question.text) +
                    "</legend>");
    if (question.kind == QuestionKind::ShortAnswer) {
      add("<label>Відповідь: <input type=\"text\" name=\"" + id +
          "\" autocomplete=\"off\"></label>");
    } else {
      // Single choice and true/false both get radios. All inputs of a question share name=id, so
      // the radios exclude one another, and each value is the option's index from 0, the same
      // indexes KeyData writes.
      const char* type = question.kind == QuestionKind::MultipleChoice ? "checkbox" : "radio";
      for (size_t o = 0; o < question.options.size(); ++o)
        lines.push_back(std::string("<label><input type=\"") + type + "\" name=\"" + id +
                        "\" value=\"" + std::to_string(o) + "\"> " + PageText(question.options[o]) +
                        "</label><br>");
    }
    // The button starts hidden, so without the script only the inputs and the collapsed key are
    // shown.
    add("<button type=\"button\" class=\"quarbel-check\" hidden>Перевірити</button>");
    lines.push_back("<p class=\"quarbel-result\" role=\"status\" aria-live=\"polite\"></p>");
    lines.push_back("</fieldset>");
    // Key items are gathered here and written after all the fieldsets. value keeps the question's
    // own number, so the key's numbering matches the legends even when a run does not start at 1.
    keys.push_back("<li value=\"" + std::to_string(question.number) + "\" data-for=\"" + id +
                   "\">" + PageText(KeyText(question)) + "</li>");
  }
  lines.push_back("<p class=\"quarbel-score\" aria-live=\"polite\" hidden></p>");
  add(std::string("<details class=\"") + kQuestionKeyClass + "\"><summary>Відповіді</summary>");
  lines.push_back("<ol>");
  lines.insert(lines.end(), keys.begin(), keys.end());
  lines.push_back("</ol>");
  lines.push_back("</details>");
  lines.push_back("</div>");
  lines.push_back(std::string("<script src=\"") + kQuestionScript + "\"></script>");
  lines.push_back("<!--/quarbel-questions-->");
  return lines;
}

std::string WithQuestionsToAnswer(const std::string& page1251, const PageQuestions& found) {
  // With no run, the page is returned as it is, without splitting and joining its lines.
  if (found.runs.empty())
    return page1251;
  Lines lines = SplitLines(page1251);
  ShowQuestionsToAnswer(lines, found);
  return JoinLines(lines);
}

std::vector<std::vector<Question>> ShowQuestionsToAnswer(Lines& lines, const PageQuestions& found) {
  std::vector<std::vector<Question>> runs;
  if (found.runs.empty())
    return runs;
  Lines shown;
  // `at` is the first line of `lines` not yet copied. `number` counts only the runs actually
  // shown, so block numbers stay consecutive even if a run is skipped.
  size_t at = 0;
  int number = 0;
  for (const QuestionRun& run : found.runs) {
    if (run.firstLine < at || run.endLine > lines.size())
      continue; // never met: runs come in page order and within it
    shown.insert(shown.end(), lines.begin() + static_cast<long>(at),
                 lines.begin() + static_cast<long>(run.firstLine));
    const std::vector<Question> questions(found.questions.begin() + static_cast<long>(run.first),
                                          found.questions.begin() +
                                              static_cast<long>(run.first + run.count));
    const std::vector<std::string> markup = QuestionRunLines(questions, ++number);
    shown.insert(shown.end(), markup.begin(), markup.end());
    runs.push_back(questions);
    at = run.endLine;
  }
  // Copies whatever follows the last run, or the whole page if every run was skipped.
  shown.insert(shown.end(), lines.begin() + static_cast<long>(at), lines.end());
  lines = std::move(shown);
  // Block i of the result was given number i + 1, which is what ScormQuestionsOf relies on to
  // rebuild the ids.
  return runs;
}

} // namespace quarbel
