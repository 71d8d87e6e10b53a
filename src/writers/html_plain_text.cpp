#include "writers/html_plain_text.h"

#include "wordproc/html_tree.h"
#include "writers/question_markup.h"

#include <libxml/HTMLparser.h>

#include <memory>

namespace quarbel {
namespace {

void Collect(xmlNode* node, std::string& out) {
  for (xmlNode* child = node; child; child = child->next) {
    if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) {
      if (child->content)
        out += reinterpret_cast<const char*>(child->content);
      continue;
    }
    if (child->type != XML_ELEMENT_NODE)
      continue;
    if (html::IsElement(child, "script") || html::IsElement(child, "style") ||
        html::IsElement(child, "title"))
      continue;
    // The key of self-check questions is found by checking an answer, never by searching.
    if (html::Attribute(child, "class") == kQuestionKeyClass)
      continue;
    // A formula reads as its linear text, and once more without blanks, so that "mv" finds
    // "m v^2".
    if (html::IsElement(child, "math")) {
      const std::string linear = html::Attribute(child, "alttext");
      std::string joined;
      for (const char c : linear)
        if (c != ' ')
          joined += c;
      out += " " + linear + " " + joined + " ";
      continue;
    }
    const bool apart = html::IsBlockElement(child) || html::IsElement(child, "br") ||
                       html::IsElement(child, "td") || html::IsElement(child, "th") ||
                       html::IsElement(child, "li");
    if (apart)
      out += ' ';
    Collect(child->children, out);
    if (apart)
      out += ' ';
  }
}

} // namespace

std::string PlainTextOfHtml(std::string_view utf8Html) {
  if (utf8Html.empty())
    return {};
  const html::Document document = html::ParseHtml(utf8Html);
  if (!document)
    return {};
  std::string text;
  // A fragment parses into several top nodes.
  Collect(document->children, text);
  return html::Collapse(text);
}

} // namespace quarbel
