#include "writers/page_questions.h"

#include "text/cp1251.h"
#include "text/text_case.h"
#include "text/utf8.h"
#include "wordproc/html_tree.h"
#include "writers/textbook_text.h"

#include <libxml/HTMLparser.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace quarbel {
namespace {

using namespace html;

// A paragraph of the page as the questions are read from it.
struct Block {
  std::string text; // collapsed, UTF-8
  bool heading = false;
  bool bold = false;       // all of its letters are bold
  std::string boldText;    // the text of its bold parts, collapsed
  int listDepth = 0;       // 1 for an item of a list, 2 for an item of a list inside one, …
  xmlNode* node = nullptr; // its paragraph, heading or list item
};

bool InBold(xmlNode* node) {
  for (; node && node->type == XML_ELEMENT_NODE; node = node->parent)
    if (IsElement(node, "b") || IsElement(node, "strong"))
      return true;
  return false;
}

// Whether every letter of the node's text stands in bold, and the text that does.
void BoldLetters(xmlNode* node, bool& any, bool& all, std::string& boldText) {
  for (xmlNode* child = node->children; child; child = child->next) {
    if (child->type == XML_TEXT_NODE) {
      const char* text = reinterpret_cast<const char*>(child->content);
      const bool bold = InBold(child->parent);
      if (bold)
        boldText += text;
      if (!IsBlank(text)) {
        any = true;
        all = all && bold;
      }
    } else if (child->type == XML_ELEMENT_NODE) {
      BoldLetters(child, any, all, boldText);
    }
  }
}

int ListDepth(xmlNode* node) {
  int depth = 0;
  for (; node; node = node->parent)
    if (IsElement(node, "ol") || IsElement(node, "ul"))
      ++depth;
  return depth;
}

// Finishes a block read from `node` and keeps it when it holds any text.
void Keep(Block block, xmlNode* node, bool anyBold, bool allBold, std::vector<Block>& blocks) {
  block.text = Collapse(block.text);
  block.boldText = Collapse(block.boldText);
  block.bold = anyBold && allBold;
  block.listDepth = ListDepth(node);
  block.node = node;
  if (!block.text.empty())
    blocks.push_back(std::move(block));
}

void CollectBlocks(xmlNode* node, std::vector<Block>& blocks) {
  for (; node; node = node->next) {
    if (node->type != XML_ELEMENT_NODE)
      continue;
    const bool paragraph = IsElement(node, "p") || HeadingLevel(node) > 0;
    const bool item = IsElement(node, "li");
    if (paragraph || (item && !node->children)) {
      Block block;
      block.text = TextOf(node);
      block.heading = HeadingLevel(node) > 0;
      bool any = false, all = true;
      BoldLetters(node, any, all, block.boldText);
      Keep(std::move(block), node, any, all, blocks);
      continue;
    }
    if (item) {
      // An item's own text, then its nested lists.
      Block block;
      bool any = false, all = true;
      for (xmlNode* child = node->children; child; child = child->next) {
        if (IsElement(child, "ol") || IsElement(child, "ul"))
          continue;
        block.text += (block.text.empty() ? "" : " ") + Collapse(TextOf(child));
        if (child->type == XML_ELEMENT_NODE) {
          bool childAny = false, childAll = true;
          std::string childBold;
          BoldLetters(child, childAny, childAll, childBold);
          if (InBold(child) || (childAny && childAll))
            block.boldText += " " + Collapse(TextOf(child));
          any = any || childAny || InBold(child);
          all = all && (childAll || InBold(child));
        } else if (child->type == XML_TEXT_NODE &&
                   !IsBlank(reinterpret_cast<const char*>(child->content)))
          any = true, all = false;
      }
      Keep(std::move(block), node, any, all, blocks);
      for (xmlNode* child = node->children; child; child = child->next)
        if (IsElement(child, "ol") || IsElement(child, "ul"))
          CollectBlocks(child->children, blocks);
      continue;
    }
    CollectBlocks(node->children, blocks);
  }
}

// Lower case, for comparing words of the teacher's (UTF-8 in and out).
std::string Folded(const std::string& text) {
  return Utf8FromCp1251(FoldCaseText(Cp1251FromUtf8Lossy(text)));
}

std::string Trimmed(std::string text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos)
    return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool IsBlockTitle(const Block& block) {
  std::string text = Folded(block.text);
  // "Тест 3:", "Питання для самоконтролю.", "5. Тестові завдання"
  while (!text.empty() && std::string(" :.0123456789").find(text.back()) != std::string::npos)
    text.pop_back();
  size_t start = text.find_first_not_of(" .0123456789");
  text = start == std::string::npos ? std::string() : text.substr(start);
  return std::any_of(std::begin(kQuestionBlockTitles), std::end(kQuestionBlockTitles),
                     [&](const char* title) { return text == title; });
}

// "1. Текст" or "1) Текст": the number and the text after it.
std::optional<std::pair<int, std::string>> TypedNumber(const std::string& text) {
  size_t at = 0;
  int number = 0;
  while (at < text.size() && at < 4 && text[at] >= '0' && text[at] <= '9')
    number = number * 10 + (text[at++] - '0');
  if (at == 0 || at >= text.size() || (text[at] != '.' && text[at] != ')'))
    return std::nullopt;
  return std::make_pair(number, Trimmed(text.substr(at + 1)));
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// "а) Текст", "B) Текст", "+в) Текст", "2) Текст": the label (lower case), whether a "+"
// marks it right, and the option's text.
struct Option {
  std::string label;
  bool plus = false;
  std::string text;
};
std::optional<Option> AsOption(const std::string& text) {
  Option option;
  size_t at = 0;
  if (at < text.size() && text[at] == '+') {
    option.plus = true;
    at = text.find_first_not_of(' ', at + 1);
    if (at == std::string::npos)
      return std::nullopt;
  }
  size_t end = at;
  const char32_t letter = DecodeUtf8(text, end);
  const bool isLetter = (letter >= U'a' && letter <= U'z') || (letter >= U'A' && letter <= U'Z') ||
                        (letter >= 0x0400 && letter <= 0x04FF);
  if (isLetter) {
    if (end >= text.size() || text[end] != ')')
      return std::nullopt;
  } else {
    end = at;
    while (end < text.size() && end - at < 3 && text[end] >= '0' && text[end] <= '9')
      ++end;
    if (end == at || end >= text.size() || text[end] != ')')
      return std::nullopt;
  }
  option.label = Folded(text.substr(at, end - at));
  option.text = Trimmed(text.substr(end + 1));
  if (option.text.empty())
    return std::nullopt;
  return option;
}

// "Відповідь: б, г", "Правильна відповідь: б", "ANSWER: B": what follows the colon.
std::optional<std::string> KeyLine(const std::string& text) {
  const std::string folded = Folded(text);
  for (const char* lead : {"правильна відповідь", "правильні відповіді", "відповідь", "answer"}) {
    const std::string l = lead;
    if (folded.rfind(l, 0) == 0) {
      const size_t colon = text.find(':', 0);
      if (colon == std::string::npos || Trimmed(folded.substr(l.size(), colon - l.size())) != "")
        return std::nullopt;
      return Trimmed(text.substr(colon + 1));
    }
  }
  return std::nullopt;
}

std::vector<std::string> Split(const std::string& text, const std::string& separators) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = std::min(text.find_first_of(separators, start), text.size());
    if (std::string part = Trimmed(text.substr(start, end - start)); !part.empty())
      parts.push_back(std::move(part));
    start = end + 1;
  }
  return parts;
}

bool IsTrueWord(const std::string& folded) {
  return folded == "так" || folded == "правильно" || folded == "true";
}
bool IsFalseWord(const std::string& folded) {
  return folded == "ні" || folded == "неправильно" || folded == "false";
}

// A question being read: its text, options and key.
struct Draft {
  size_t firstBlock = 0; // the blocks it was read from
  size_t lastBlock = 0;
  int number = 0;
  bool numberedWithParen = false; // typed "1)"
  std::string text;
  std::vector<Option> options;
  std::vector<bool> bold;
  std::optional<std::string> key;
};

// The draft as a question, or the reason it stays text (empty reason: a question for
// discussion, without a key, which is no test and no fault).
std::optional<Question> Finish(const Draft& draft, std::string& reason) {
  Question question;
  question.number = draft.number;
  question.text = draft.text;
  if (draft.options.empty()) {
    if (!draft.key)
      return std::nullopt;
    question.kind = QuestionKind::ShortAnswer;
    question.answers = Split(*draft.key, ";");
    if (question.answers.empty()) {
      reason = "відповідь порожня";
      return std::nullopt;
    }
    return question;
  }
  for (const Option& option : draft.options)
    question.options.push_back(option.text);
  std::vector<size_t> marked;
  for (size_t i = 0; i < draft.options.size(); ++i)
    if (draft.options[i].plus || draft.bold[i])
      marked.push_back(i);
  if (draft.key) {
    marked.clear();
    for (const std::string& letter : Split(*draft.key, ",; ")) {
      const std::string folded = Folded(letter);
      const auto found = std::find_if(draft.options.begin(), draft.options.end(),
                                      [&](const Option& o) { return o.label == folded; });
      if (found == draft.options.end()) {
        reason = "відповідь «" + letter + "» не називає жодного варіанта";
        return std::nullopt;
      }
      marked.push_back(static_cast<size_t>(found - draft.options.begin()));
    }
    std::sort(marked.begin(), marked.end());
    marked.erase(std::unique(marked.begin(), marked.end()), marked.end());
  }
  if (marked.empty()) {
    reason = "варіанти відповідей без позначеної правильної";
    return std::nullopt;
  }
  question.correct = marked;
  if (question.options.size() == 2 && marked.size() == 1) {
    const std::string a = Folded(question.options[0]), b = Folded(question.options[1]);
    if ((IsTrueWord(a) && IsFalseWord(b)) || (IsFalseWord(a) && IsTrueWord(b))) {
      question.kind = QuestionKind::TrueFalse;
      question.truth = IsTrueWord(Folded(question.options[marked[0]]));
      return question;
    }
  }
  question.kind = marked.size() == 1 ? QuestionKind::SingleChoice : QuestionKind::MultipleChoice;
  return question;
}

bool IsAncestorOf(const xmlNode* ancestor, const xmlNode* node) {
  for (; node; node = node->parent)
    if (node == ancestor)
      return true;
  return false;
}

// The child of `container` that holds `node`, or null.
xmlNode* ChildHolding(xmlNode* container, xmlNode* node) {
  for (; node && node->parent != container; node = node->parent) {
  }
  return node;
}

// What a run may not swallow: anything the reader sees besides text.
bool HoldsMoreThanText(xmlNode* node) {
  for (xmlNode* child = node; child; child = child->next) {
    if (child->type == XML_ELEMENT_NODE) {
      for (const char* name : {"img", "table", "object", "embed", "svg", "math", "video", "audio",
                               "iframe", "input", "script", "form"})
        if (IsElement(child, name))
          return true;
      if (HoldsMoreThanText(child->children))
        return true;
    }
  }
  return false;
}

// The page's line (0-based) where the element starts, when it starts one; else nothing.
std::optional<size_t> LineStartedBy(xmlNode* element, const std::vector<std::string>& lines) {
  const long number = xmlGetLineNo(element);
  if (number < 1 || number >= 65535 || static_cast<size_t>(number) > lines.size())
    return std::nullopt;
  const std::string& line = lines[static_cast<size_t>(number) - 1];
  const size_t start = line.find_first_not_of(" \t");
  const std::string tag = "<" + std::string(NameOf(element));
  if (start == std::string::npos || line.size() < start + tag.size() ||
      Folded(line.substr(start, tag.size())) != tag)
    return std::nullopt;
  return static_cast<size_t>(number) - 1;
}

bool IsClosingTagsOnly(const std::string& line) {
  size_t at = line.find_first_not_of(" \t");
  if (at == std::string::npos)
    return false;
  while (at < line.size()) {
    if (line.compare(at, 2, "</") != 0)
      return false;
    at = line.find('>', at);
    if (at == std::string::npos)
      return false;
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos)
      return true;
  }
  return true;
}

// Where the questions read from blocks[firstBlock … lastBlock] stand on the page's lines, when
// they stand there alone.
std::optional<std::pair<size_t, size_t>> RunLines(const std::vector<Block>& blocks,
                                                  size_t firstBlock, size_t lastBlock,
                                                  const std::vector<std::string>& lines) {
  xmlNode* first = blocks[firstBlock].node;
  xmlNode* last = blocks[lastBlock].node;
  // The closest element holding both, whose children the run replaces.
  xmlNode* container = first->parent;
  while (container && !IsAncestorOf(container, last))
    container = container->parent;
  if (!container)
    return std::nullopt;
  xmlNode* firstTop = ChildHolding(container, first);
  xmlNode* lastTop = ChildHolding(container, last);
  if (!firstTop || !lastTop)
    return std::nullopt;
  const auto inSpan = [&](xmlNode* node) {
    xmlNode* top = ChildHolding(container, node);
    if (!top)
      return false;
    for (xmlNode* n = firstTop; n; n = n->next) {
      if (n == top)
        return true;
      if (n == lastTop)
        break;
    }
    return false;
  };
  // Text before or after the run in the same elements stays where it is.
  if ((firstBlock > 0 && inSpan(blocks[firstBlock - 1].node)) ||
      (lastBlock + 1 < blocks.size() && inSpan(blocks[lastBlock + 1].node)))
    return std::nullopt;
  for (xmlNode* n = firstTop; n; n = n->next) {
    if (n->type == XML_TEXT_NODE && !IsBlank(reinterpret_cast<const char*>(n->content)))
      return std::nullopt;
    if (n->type == XML_ELEMENT_NODE && HoldsMoreThanText(n))
      return std::nullopt;
    if (n == lastTop)
      break;
  }
  const std::optional<size_t> begin = LineStartedBy(firstTop, lines);
  if (!begin)
    return std::nullopt;
  // The run ends where the next element starts, or before the closing tags above the next
  // element of the page, or before "</body>".
  xmlNode* next = lastTop->next;
  for (; next && next->type != XML_ELEMENT_NODE; next = next->next)
    if (next->type == XML_TEXT_NODE && !IsBlank(reinterpret_cast<const char*>(next->content)))
      return std::nullopt;
  std::optional<size_t> end;
  if (next) {
    end = LineStartedBy(next, lines);
  } else {
    size_t bodyEnd = lines.size();
    for (size_t i = *begin; i < lines.size(); ++i)
      if (lines[i] == "</body>") {
        bodyEnd = i;
        break;
      }
    if (bodyEnd == lines.size())
      return std::nullopt;
    end = bodyEnd;
    if (!IsElement(container, "body")) {
      // Up to the next element after the container, less the closing tags before it.
      xmlNode* after = nullptr;
      for (xmlNode* up = container; up && !IsElement(up, "body") && !after; up = up->parent)
        for (xmlNode* n = up->next; n && !after; n = n->next)
          if (n->type == XML_ELEMENT_NODE)
            after = n;
      if (after) {
        end = LineStartedBy(after, lines);
        if (!end)
          return std::nullopt;
      }
      while (*end > *begin && IsClosingTagsOnly(lines[*end - 1]))
        --*end;
    }
  }
  if (!end || *end <= *begin)
    return std::nullopt;
  return std::make_pair(*begin, *end);
}

} // namespace

PageQuestions RecognizeQuestions(const std::string& page1251) {
  return RecognizeQuestions(html::ParseHtml(Utf8FromCp1251(page1251)).get(), SplitLines(page1251));
}

PageQuestions RecognizeQuestions(xmlDoc* page, const Lines& lines) {
  PageQuestions result;
  if (!page)
    return result;
  std::vector<Block> blocks;
  CollectBlocks(xmlDocGetRootElement(page), blocks);

  bool inRun = false;
  std::optional<Draft> draft;
  // The questions read one after another, not yet placed as a run.
  std::optional<std::pair<size_t, size_t>> pending; // their first and last blocks
  size_t pendingFirst = 0;                          // the first of them in result.questions
  const auto place = [&] {
    if (!pending)
      return;
    if (const auto at = RunLines(blocks, pending->first, pending->second, lines))
      result.runs.push_back(
          {pendingFirst, result.questions.size() - pendingFirst, at->first, at->second});
    pending.reset();
  };
  int listed = 0; // questions numbered by a list, counted
  int questionDepth = 0;
  const auto close = [&] {
    if (!draft)
      return;
    std::string reason;
    if (std::optional<Question> question = Finish(*draft, reason)) {
      if (!pending) {
        pending = std::make_pair(draft->firstBlock, draft->lastBlock);
        pendingFirst = result.questions.size();
      }
      pending->second = draft->lastBlock;
      result.questions.push_back(std::move(*question));
    } else {
      place();
      if (!reason.empty())
        result.notes.push_back("питання " + std::to_string(draft->number) + ": " + reason);
    }
    draft.reset();
  };
  for (size_t index = 0; index < blocks.size(); ++index) {
    const Block& block = blocks[index];
    if (IsBlockTitle(block)) {
      close();
      place();
      inRun = true;
      listed = 0;
      continue;
    }
    if (!inRun)
      continue;
    if (draft) {
      if (const std::optional<std::string> key = KeyLine(block.text)) {
        draft->key = *key;
        draft->lastBlock = index;
        continue;
      }
      const bool nestedItem = questionDepth > 0 && block.listDepth > questionDepth;
      std::optional<Option> option = AsOption(block.text);
      if (nestedItem && !option) {
        // An item of a list inside the question's: an option without a typed label.
        Option unlabelled;
        unlabelled.plus = block.text.rfind('+', 0) == 0;
        unlabelled.text = Trimmed(unlabelled.plus ? block.text.substr(1) : block.text);
        unlabelled.label = std::to_string(draft->options.size() + 1);
        option = unlabelled;
      }
      if (option && !nestedItem && IsDigit(option->label[0])) {
        // "2)" is an option only under a question numbered otherwise ("1." or a list) and
        // among options numbered alike; else it is the next question.
        const bool lettered = !draft->options.empty() && !IsDigit(draft->options.front().label[0]);
        if (draft->numberedWithParen || lettered)
          option.reset();
      }
      if (option && !draft->key && (nestedItem || block.listDepth <= questionDepth)) {
        draft->options.push_back(*option);
        // In bold: the whole paragraph, or the option's text after its label.
        draft->bold.push_back(block.bold ||
                              (!block.boldText.empty() && block.boldText == option->text));
        draft->lastBlock = index;
        continue;
      }
    }
    if (block.heading) {
      close();
      place();
      inRun = false;
      continue;
    }
    // The next question: an item of a numbered list, or a typed number.
    if (block.listDepth > 0 && (!draft || block.listDepth <= questionDepth)) {
      close();
      draft = Draft{index, index, ++listed, false, block.text, {}, {}, std::nullopt};
      questionDepth = block.listDepth;
      continue;
    }
    if (const auto typed = TypedNumber(block.text)) {
      close();
      draft = Draft{index,
                    index,
                    typed->first,
                    block.text[block.text.find_first_not_of("0123456789")] == ')',
                    typed->second,
                    {},
                    {},
                    std::nullopt};
      questionDepth = 0;
      continue;
    }
    // Anything else ends the run.
    close();
    place();
    inRun = false;
  }
  close();
  place();
  return result;
}

} // namespace quarbel
