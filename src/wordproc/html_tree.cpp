/*
 * Thin wrappers over libxml2's HTML tree. They parse a page into an owned document, name and
 * classify nodes, read and write attributes and text, and build or free nodes. Strings from
 * libxml2 are copied into std::string and released with xmlFree, so callers never hold libxml2
 * memory.
 */
#include "wordproc/html_tree.h"

#include <libxml/HTMLparser.h>

namespace quarbel::html {

// htmlReadMemory takes an int length, so the size is narrowed. The document goes to xmlFreeDoc
// when the returned pointer is destroyed.
Document ParseHtml(std::string_view utf8) {
  return Document(htmlReadMemory(utf8.data(), static_cast<int>(utf8.size()), nullptr, "UTF-8",
                                 HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING |
                                     HTML_PARSE_NONET),
                  xmlFreeDoc);
}

std::string_view NameOf(const xmlNode* node) {
  // A null node, or one without a name, gives an empty view, so a comparison against any real name
  // fails.
  return node && node->name ? reinterpret_cast<const char*>(node->name) : "";
}

bool IsElement(const xmlNode* node, std::string_view name) {
  return node && node->type == XML_ELEMENT_NODE && NameOf(node) == name;
}

int HeadingLevel(const xmlNode* node) {
  const std::string_view name = NameOf(node);
  // Only two-character names count, and the h may be either case: "H3" gives 3, while "h7" and
  // "hr" give 0.
  if (node && node->type == XML_ELEMENT_NODE && name.size() == 2 &&
      (name[0] == 'h' || name[0] == 'H') && name[1] >= '1' && name[1] <= '6')
    return name[1] - '0';
  return 0;
}

bool IsBlock(std::string_view name) {
  for (const char* b :
       {"p",        "h1",    "h2",     "h3",      "h4",      "h5",      "h6",     "div",
        "table",    "tr",    "td",     "th",      "ul",      "ol",      "li",     "col",
        "colgroup", "thead", "tbody",  "tfoot",   "dl",      "dt",      "dd",     "blockquote",
        "pre",      "hr",    "center", "address", "caption", "section", "header", "footer"}) {
    if (name == b)
      return true;
  }
  return false;
}

bool IsBlockElement(const xmlNode* node) {
  return node && node->type == XML_ELEMENT_NODE && IsBlock(NameOf(node));
}

std::string Attribute(xmlNode* node, const char* name) {
  // xmlGetProp returns a copy that must be freed with xmlFree. A missing attribute gives an empty
  // string, the same as an empty value.
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  if (!value)
    return {};
  std::string out(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return out;
}

bool HasAttribute(xmlNode* node, const char* name) {
  return xmlHasProp(node, reinterpret_cast<const xmlChar*>(name)) != nullptr;
}

void SetAttribute(xmlNode* node, const char* name, const std::string& value) {
  xmlSetProp(node, reinterpret_cast<const xmlChar*>(name),
             reinterpret_cast<const xmlChar*>(value.c_str()));
}

std::string TextOf(xmlNode* node) {
  // The text of the node and all its descendants, copied and freed in the same way as Attribute's
  // value.
  xmlChar* text = xmlNodeGetContent(node);
  if (!text)
    return {};
  std::string out(reinterpret_cast<const char*>(text));
  xmlFree(text);
  return out;
}

bool IsBlank(std::string_view utf8) {
  // Blanks, line ends and no-break spaces (UTF-8 C2 A0).
  return utf8.find_first_not_of(" \t\r\n\xC2\xA0") == std::string_view::npos;
}

std::string Collapse(std::string_view text) {
  std::string out;
  bool space = false;
  for (const char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      // A blank only marks a pending space once some text has been written, and that space is
      // written just before the next other character. Leading and trailing runs therefore vanish:
      // "  a \n b " becomes "a b". No-break spaces are kept as they are.
      space = !out.empty();
      continue;
    }
    if (space)
      out += ' ';
    space = false;
    out += c;
  }
  return out;
}

bool IsIgnorable(const xmlNode* node) {
  // A text node with no content counts as blank.
  return node->type == XML_COMMENT_NODE ||
         (node->type == XML_TEXT_NODE &&
          IsBlank(reinterpret_cast<const char*>(node->content ? node->content : BAD_CAST "")));
}

xmlNode* NextElement(xmlNode* node) {
  // The search starts from the sibling after node, not node itself. Any node that is not ignorable
  // is returned, including non-blank text.
  for (node = node->next; node && IsIgnorable(node); node = node->next) {
  }
  return node;
}

xmlNode* PreviousElement(xmlNode* node) {
  for (node = node->prev; node && IsIgnorable(node); node = node->prev) {
  }
  return node;
}

bool IsPlainParagraph(xmlNode* node) {
  if (!IsElement(node, "p"))
    return false;
  const std::string cls = Attribute(node, "class");
  return cls.empty() || cls == "western" || cls == "MsoNormal";
}

xmlNode* NewElement(const char* name) {
  return xmlNewNode(nullptr, reinterpret_cast<const xmlChar*>(name));
}

void AddText(xmlNode* element, const std::string& utf8) {
  xmlNodeAddContent(element, reinterpret_cast<const xmlChar*>(utf8.c_str()));
}

void Remove(xmlNode* node) {
  // Unlinking detaches the node from its parent and siblings before it is freed, together with its
  // children.
  xmlUnlinkNode(node);
  xmlFreeNode(node);
}

} // namespace quarbel::html
