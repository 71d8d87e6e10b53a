/*
 * Builds and writes the output tree: constructors for text, verbatim markup and element nodes,
 * plus helpers for attributes. Attributes are kept as an ordered vector of pairs, so their order
 * is the order they were set. ApplyHints merges inline style, and Write serializes a node and its
 * children recursively. Text passes through AppendEscaped, which drops broken UTF-8 and characters
 * IsWritable rejects.
 */
#include "xhtml/xhtml_node.h"

#include "xhtml/xhtml_elements.h"
#include "xhtml/xhtml_text.h"

#include <algorithm>

namespace quarbel::xhtml {
namespace {

// Reads one UTF-8 character at a time. A length of 0 marks a broken byte, which is skipped one
// byte at a time. For example, "a\r\nb" becomes "a\nb": the "\r" writes nothing because a "\n"
// follows it.
void AppendEscaped(std::string& out, std::string_view text, bool attribute) {
  for (size_t i = 0; i < text.size();) {
    const Utf8Char c = DecodeAt(text, i);
    if (c.length == 0) {
      ++i;
      continue;
    }
    const std::string_view bytes = text.substr(i, c.length);
    i += c.length;
    if (!IsWritable(c.code))
      continue;
    switch (c.code) {
    case '&': out += "&amp;"; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    // Attribute values are delimited by double quotes, so a quote inside one must be escaped. A
    // literal tab or line feed in an attribute would be turned into a space by an XML reader, so
    // they are written as character references.
    case '"': out += attribute ? "&quot;" : "\""; break;
    case '\t': out += attribute ? "&#9;" : "\t"; break;
    case '\n': out += attribute ? "&#10;" : "\n"; break;
    case '\r':
      // A line end of the page is one line feed, as an XML reader would make it anyway.
      if (i < text.size() && text[i] == '\n')
        break;
      out += attribute ? "&#10;" : "\n";
      break;
    default: out += bytes;
    }
  }
}

bool IsGlobalAttribute(std::string_view name) {
  return name == "id" || name == "class" || name == "title" || name == "lang" || name == "dir";
}

} // namespace

// Verbatim markup never counts as blank, even when it is only whitespace.
bool Node::isBlankText() const {
  return isText() && !markup && IsBlank(text);
}

Node MarkupNode(std::string markup) {
  Node node;
  node.text = std::move(markup);
  node.markup = true;
  return node;
}

Node TextNode(std::string text) {
  Node node;
  node.text = std::move(text);
  return node;
}

Node ElementNode(std::string name) {
  Node node;
  node.name = std::move(name);
  return node;
}

const std::string* Find(const Node& node, std::string_view name) {
  for (const auto& [key, value] : node.attributes)
    if (key == name)
      return &value;
  return nullptr;
}

// Only the first attribute with this name is replaced, and it keeps its position.
void Set(Node& node, const std::string& name, std::string value) {
  for (auto& [key, old] : node.attributes)
    if (key == name) {
      old = std::move(value);
      return;
    }
  node.attributes.emplace_back(name, std::move(value));
}

// Removes every attribute with this name, duplicates included.
void Erase(Node& node, std::string_view name) {
  std::erase_if(node.attributes, [&](const auto& attribute) { return attribute.first == name; });
}

// With hints {font-weight: bold} and a node style of {font-weight: normal}, the bold hint is left
// out and the node's own value stays.
void ApplyHints(Node& node, const Style& hints) {
  Style merged;
  for (const Declaration& hint : hints)
    if (!Sets(node.style, hint.property))
      merged.push_back(hint);
  merged.insert(merged.end(), node.style.begin(), node.style.end());
  node.style = std::move(merged);
}

void KeepGlobalAttributesOnly(Node& node) {
  std::erase_if(node.attributes,
                [](const auto& attribute) { return !IsGlobalAttribute(attribute.first); });
}

// Markup text is appended unescaped. The declarations are joined with "; ", so {color: red} and
// {font-size: smaller} give style="color: red; font-size: smaller".
void Write(const Node& node, std::string& out) {
  if (node.isText() && node.markup) {
    out += node.text;
    return;
  }
  if (node.isText()) {
    AppendEscaped(out, node.text, false);
    return;
  }
  out += '<';
  out += node.name;
  const auto attribute = [&](std::string_view name, std::string_view value) {
    out += ' ';
    out += name;
    out += "=\"";
    AppendEscaped(out, value, true);
    out += '"';
  };
  // The id is written first. The loop that follows skips every "id" entry, so no id is written
  // twice.
  if (const std::string* id = Find(node, "id"))
    attribute("id", *id);
  for (const auto& [name, value] : node.attributes)
    if (name != "id")
      attribute(name, value);
  if (!node.style.empty()) {
    std::string css;
    for (const Declaration& d : node.style) {
      if (!css.empty())
        css += "; ";
      css += d.property + ": " + d.value;
    }
    attribute("style", css);
  }
  // A void element's children are never written.
  if (IsVoid(node.name)) {
    out += "/>";
    return;
  }
  out += '>';
  for (const Node& child : node.children)
    Write(child, out);
  out += "</";
  out += node.name;
  out += '>';
}

} // namespace quarbel::xhtml
