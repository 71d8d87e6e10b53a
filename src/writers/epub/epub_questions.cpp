/*
 * Replaces each marked block of self-check questions in a page body with a numbered list of its
 * questions and lettered options, and gathers their answers into one key appended to the body.
 * WithQuestionsForReading numbers the blocks from 1 in the order of their markers; that number
 * picks the block's questions from `runs` and goes into every id that BlockMarkup and KeyMarkup
 * write, so each question links to its answer and back.
 */
#include "writers/epub/epub_questions.h"

#include "text/xml_text.h"

#include <string_view>

namespace quarbel {
namespace {

constexpr std::string_view kBlockStart = "<!--quarbel-questions-->";
constexpr std::string_view kBlockEnd = "<!--/quarbel-questions-->";

// The labels of the options, as teachers letter them in Ukrainian.
constexpr const char* kOptionLetters[] = {"а", "б", "в", "г", "д", "е", "є", "ж", "з", "и", "і",
                                          "ї", "й", "к", "л", "м", "н", "о", "п", "р", "с", "т",
                                          "у", "ф", "х", "ц", "ч", "ш", "щ", "ю", "я"};

// Labels follow the table's 31 letters and then turn to numbers: index 0 gives "а)", index 31
// gives "32)".
std::string OptionLabel(size_t index) {
  if (index < std::size(kOptionLetters))
    return std::string(kOptionLetters[index]) + ")";
  return std::to_string(index + 1) + ")";
}

// What the key says of a question: its right options with their labels, or what the student
// may write.
std::string KeyText(const Question& question) {
  std::string text;
  if (question.kind == QuestionKind::ShortAnswer) {
    for (const std::string& answer : question.answers)
      text += (text.empty() ? "" : "; ") + XmlEscaped(answer);
    return text;
  }
  // Indices past the options are passed over, so a question whose correct list names none in range
  // gets an empty key.
  for (const size_t index : question.correct)
    if (index < question.options.size())
      text += (text.empty() ? "" : "; ") + OptionLabel(index) + " " +
              XmlEscaped(question.options[index]);
  return text;
}

// Question 0 of block 2 gets "quarbel-q2-1" and its answer "quarbel-a2-1"; the block number keeps
// the ids apart when a page holds several blocks.
std::string Id(const char* what, int block, size_t question) {
  return std::string("quarbel-") + what + std::to_string(block) + "-" +
         std::to_string(question + 1);
}

std::string BlockMarkup(const std::vector<Question>& questions, int block) {
  std::string markup = "<ol class=\"quarbel-questions\">\n";
  for (size_t q = 0; q < questions.size(); ++q) {
    const Question& question = questions[q];
    markup += "<li id=\"" + Id("q", block, q) + "\" value=\"" + std::to_string(question.number) +
              "\"><p>" + XmlEscaped(question.text) + "</p>\n";
    for (size_t o = 0; o < question.options.size(); ++o)
      markup += "<p class=\"quarbel-option\">" + OptionLabel(o) + " " +
                XmlEscaped(question.options[o]) + "</p>\n";
    markup += "<p><a href=\"#" + Id("a", block, q) + "\">Відповідь</a></p></li>\n";
  }
  return markup + "</ol>\n";
}

std::string KeyMarkup(const std::vector<Question>& questions, int block) {
  std::string markup;
  for (size_t q = 0; q < questions.size(); ++q)
    markup += "<li id=\"" + Id("a", block, q) + "\" value=\"" +
              std::to_string(questions[q].number) + "\">" + KeyText(questions[q]) + " <a href=\"#" +
              Id("q", block, q) + "\">До питання</a></li>\n";
  return markup;
}

} // namespace

std::string WithQuestionsForReading(const std::string& body,
                                    const std::vector<std::vector<Question>>& runs) {
  std::string result;
  std::string key;
  size_t at = 0;
  // Block n takes runs[n-1], n counting start markers from 1.
  for (int block = 1;; ++block) {
    const size_t start = body.find(kBlockStart, at);
    if (start == std::string::npos)
      break;
    // A start marker with no later end marker stops the scan; the rest of the body is then copied
    // as it is.
    const size_t end = body.find(kBlockEnd, start);
    if (end == std::string::npos)
      break;
    const size_t after = end + kBlockEnd.size();
    result.append(body, at, start - at);
    // A block beyond `runs`, or with an empty run, keeps its markers and content as written.
    if (static_cast<size_t>(block) <= runs.size() && !runs[block - 1].empty()) {
      const std::vector<Question>& questions = runs[block - 1];
      result += BlockMarkup(questions, block);
      key += "<ol>\n" + KeyMarkup(questions, block) + "</ol>\n";
    } else {
      result.append(body, start, after - start);
    }
    at = after;
  }
  // `at` stays 0 only when no complete block was found.
  if (at == 0)
    return body;
  result.append(body, at, std::string::npos);
  // The key follows the whole body, one list per converted block, and only if some block was
  // converted.
  if (!key.empty())
    result += "<div class=\"quarbel-answers\">\n<h2>Відповіді</h2>\n" + key + "</div>\n";
  return result;
}

} // namespace quarbel
