/*
 * Parses GIFT text into the questions the textbook can show, keeping every other question as its
 * own text with a note of why. ReadGift decodes the bytes, splits them into blank-line-separated
 * sources and hands each to ReadQuestion, which drops the title, finds the brace block and
 * classifies it. AnswersOf splits a choice block into answers, and FindPlain and Unescaped honour
 * backslash escapes throughout.
 */
#include "writers/gift/gift_reader.h"

#include "text/blanks.h"
#include "text/cp1251.h"
#include "xhtml/xhtml_text.h"

#include <cstdlib>

namespace quarbel {
namespace {

// The text with GIFT's escapes ("\=", "\~", "\#", "\{", "\}", "\:", "\\", "\n") resolved.
std::string Unescaped(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // A lone trailing backslash has no next character and is kept; "\n" becomes a line break, any
    // other escaped character stands for itself.
    if (text[i] == '\\' && i + 1 < text.size()) {
      const char next = text[++i];
      out += next == 'n' ? '\n' : next;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Where `c` stands in `text` outside an escape, from `from`; npos when it does not.
size_t FindPlain(const std::string& text, char c, size_t from = 0) {
  for (size_t i = from; i < text.size(); ++i) {
    // The character after a backslash is skipped, so "\{" never counts as a brace.
    if (text[i] == '\\') {
      ++i;
      continue;
    }
    if (text[i] == c)
      return i;
  }
  return std::string::npos;
}

// The question text without a leading "[html]"-like format; tags of an HTML text left out.
std::string QuestionText(std::string text) {
  text = TrimmedBlanks(text);
  bool html = false;
  if (!text.empty() && text[0] == '[') {
    const size_t close = text.find(']');
    // Only a bracket closing within the first 12 characters is taken as a format and removed; only
    // "[html]" also strips tags.
    if (close != std::string::npos && close < 12) {
      html = text.compare(0, close + 1, "[html]") == 0;
      text.erase(0, close + 1);
    }
  }
  if (html) {
    std::string plain;
    bool inTag = false;
    for (const char c : text) {
      if (c == '<')
        inTag = true;
      else if (c == '>')
        inTag = false;
      else if (!inTag)
        plain += c;
    }
    text = plain;
  }
  return CollapsedBlanks(Unescaped(text));
}

// One parsed answer: its mark, an optional "%n%" weight and its text without feedback.
struct Answer {
  char mark = '~'; // '=' right, '~' other
  double weight = 0;
  bool weighted = false;
  std::string text;
};

// The answers of a block, each from its "=" or "~" to the next, without its feedback.
std::vector<Answer> AnswersOf(const std::string& block) {
  std::vector<Answer> answers;
  for (size_t i = 0; i < block.size(); ++i) {
    if (block[i] == '\\') {
      ++i;
      continue;
    }
    if (block[i] != '=' && block[i] != '~')
      continue;
    size_t end = i + 1;
    while (end < block.size()) {
      if (block[end] == '\\') {
        // Stepping two past an escape can go beyond the block's end, which the min below brings
        // back.
        end += 2;
        continue;
      }
      if (block[end] == '=' || block[end] == '~')
        break;
      ++end;
    }
    end = std::min(end, block.size());
    Answer answer;
    answer.mark = block[i];
    std::string text = block.substr(i + 1, end - i - 1);
    if (const size_t feedback = FindPlain(text, '#'); feedback != std::string::npos)
      text.erase(feedback);
    text = TrimmedBlanks(text);
    // A weight needs more than two characters and a closing '%': "%50%Kyiv" gives weight 50 and
    // text "Kyiv"; "%50" stays text.
    if (text.size() > 2 && text[0] == '%') {
      const size_t close = text.find('%', 1);
      if (close != std::string::npos) {
        answer.weight = std::strtod(text.substr(1, close - 1).c_str(), nullptr);
        answer.weighted = true;
        text = TrimmedBlanks(text.substr(close + 1));
      }
    }
    answer.text = CollapsedBlanks(Unescaped(text));
    answers.push_back(std::move(answer));
    i = end - 1;
  }
  return answers;
}

// Why the textbook does not show a question of the file; empty when it does.
std::string ReadQuestion(const std::string& source, Question& question) {
  // "::title::" first.
  std::string text = TrimmedBlanks(source);
  if (text.rfind("::", 0) == 0) {
    const size_t close = text.find("::", 2);
    if (close == std::string::npos)
      return "незакрита назва питання";
    text = TrimmedBlanks(text.substr(close + 2));
  }
  const size_t open = FindPlain(text, '{');
  if (open == std::string::npos)
    return "немає відповідей у фігурних дужках";
  const size_t close = FindPlain(text, '}', open);
  if (close == std::string::npos)
    return "відповіді не закрито дужкою «}»";
  const std::string block = TrimmedBlanks(text.substr(open + 1, close - open - 1));
  const std::string after = TrimmedBlanks(text.substr(close + 1));
  // Text after the answers: the answers fill the gap in the sentence.
  question.text =
      QuestionText(after.empty() ? text.substr(0, open) : text.substr(0, open) + " _____ " + after);
  if (question.text.empty())
    return "питання без тексту";
  if (block.empty())
    return "питання-есе";
  if (block[0] == '#')
    return "числове питання";
  // Feedback after '#' is cut before comparing, so "{T#good}" still reads as true.
  std::string truth = block.substr(0, FindPlain(block, '#'));
  truth = TrimmedBlanks(truth);
  if (truth == "T" || truth == "TRUE" || truth == "F" || truth == "FALSE") {
    question.kind = QuestionKind::TrueFalse;
    question.truth = truth[0] == 'T';
    question.options = {"Правильно", "Неправильно"};
    question.correct = {question.truth ? size_t{0} : size_t{1}};
    return "";
  }
  const std::vector<Answer> answers = AnswersOf(block);
  if (answers.empty())
    return "відповіді не розпізнано";
  bool anyOther = false;
  for (const Answer& answer : answers) {
    if (answer.text.find("->") != std::string::npos)
      return "питання на відповідність";
    if (answer.text.empty())
      return "порожня відповідь";
    anyOther = anyOther || answer.mark == '~';
  }
  // With no '~' answer the block is a short answer accepting each '=' answer.
  if (!anyOther) {
    question.kind = QuestionKind::ShortAnswer;
    for (const Answer& answer : answers)
      question.answers.push_back(answer.text);
    return "";
  }
  for (size_t i = 0; i < answers.size(); ++i) {
    question.options.push_back(answers[i].text);
    // A '~' answer is right when its weight is positive: "~%50%a ~%50%b ~%-100%c" gives two right
    // options, so a multiple choice.
    const bool right = answers[i].mark == '=' || (answers[i].weighted && answers[i].weight > 0);
    if (right)
      question.correct.push_back(i);
  }
  if (question.correct.empty())
    return "жодної правильної відповіді";
  question.kind =
      question.correct.size() == 1 ? QuestionKind::SingleChoice : QuestionKind::MultipleChoice;
  return "";
}

} // namespace

GiftDocument ReadGift(const std::string& bytes) {
  // A UTF-8 byte order mark is dropped; text that is not valid UTF-8 is converted from
  // Windows-1251.
  std::string text = bytes.rfind("\xEF\xBB\xBF", 0) == 0 ? bytes.substr(3) : bytes;
  if (!xhtml::IsValidUtf8(text))
    text = Utf8FromCp1251(text);
  // Questions are separated by blank lines; comments and categories are not shown.
  GiftDocument document;
  std::vector<std::string> sources;
  std::string current;
  size_t at = 0;
  // `<=` reads a last line with no newline; after a trailing newline the extra pass sees an empty
  // line, which closes the last question.
  while (at <= text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos)
      end = text.size();
    const std::string line = text.substr(at, end - at);
    const std::string trimmed = TrimmedBlanks(line);
    if (trimmed.empty()) {
      if (!TrimmedBlanks(current).empty())
        sources.push_back(current);
      current.clear();
    } else if (trimmed.rfind("//", 0) != 0 && trimmed.rfind("$CATEGORY:", 0) != 0) {
      current += line + "\n";
    }
    at = end + 1;
  }
  if (!TrimmedBlanks(current).empty())
    sources.push_back(current);

  int number = 0;
  for (const std::string& source : sources) {
    Question question;
    // The number is given before reading, so a question kept as text still uses it up and its note
    // names it.
    question.number = ++number;
    const std::string why = ReadQuestion(source, question);
    if (why.empty()) {
      document.items.emplace_back(std::move(question));
    } else {
      document.notes.push_back("питання " + std::to_string(number) +
                               ": посібник показує його текстом (" + why + ")");
      document.items.emplace_back(GiftText{TrimmedBlanks(source)});
    }
  }
  return document;
}

} // namespace quarbel
