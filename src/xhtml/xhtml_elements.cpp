/*
 * Sorts element names into what the book keeps (and under which HTML5 name), what goes with its
 * content and what gives way to it. It also answers fixed HTML5 questions about a name: whether it
 * is empty, void, phrasing or transparent. ElementNames builds its table once, and RoleOf consults
 * that table before its own list. Every comparison is exact, so a name only matches in lower case.
 */
#include "xhtml/xhtml_elements.h"

#include "xhtml/xhtml_text.h"

#include <utility>

namespace quarbel::xhtml {

// Exactly two characters, "h" then a digit from 1 to 6: "h3" is a heading, while "h7", "H1" and
// "h10" are not.
bool IsHeading(std::string_view name) {
  return name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6';
}

const std::map<std::string_view, std::string_view>& ElementNames() {
  // The table is built on the first call and shared afterwards. Its views point at string
  // literals, which last as long as the program, so they never dangle.
  static const std::map<std::string_view, std::string_view> names = [] {
    std::map<std::string_view, std::string_view> kept;
    for (std::string_view name :
         {"p",        "div",    "span",       "h1",    "h2",    "h3",     "h4",         "h5",
          "h6",       "a",      "b",          "i",     "u",     "s",      "em",         "strong",
          "sub",      "sup",    "small",      "br",    "hr",    "img",    "table",      "caption",
          "colgroup", "col",    "thead",      "tbody", "tfoot", "tr",     "td",         "th",
          "ul",       "ol",     "li",         "dl",    "dt",    "dd",     "blockquote", "pre",
          "code",     "figure", "figcaption", "video", "audio", "source", "abbr",       "bdi",
          "bdo",      "cite",   "dfn",        "kbd",   "mark",  "q",      "samp",       "var",
          "wbr",      "ruby",   "rt",         "rp",    "del",   "ins"})
      kept[name] = name;
    // These names are added after the kept ones. None of them is also in the kept list, so no kept
    // entry is overwritten.
    const std::pair<std::string_view, std::string_view> renamed[] = {
        {"font", "span"},   {"center", "div"},   {"strike", "s"},      {"tt", "code"},
        {"big", "span"},    {"acronym", "abbr"}, {"dir", "ul"},        {"menu", "ul"},
        {"listing", "pre"}, {"xmp", "pre"},      {"plaintext", "pre"}, {"time", "span"},
        {"data", "span"},   {"address", "div"},  {"section", "div"},   {"article", "div"},
        {"aside", "div"},   {"nav", "div"},      {"header", "div"},    {"footer", "div"},
        {"main", "div"},    {"hgroup", "div"},   {"fieldset", "div"},  {"legend", "div"},
        {"details", "div"}, {"summary", "div"},  {"dialog", "div"}};
    for (const auto& [from, to] : renamed)
      kept[from] = to;
    return kept;
  }();
  return names;
}

// The kept table is checked first, so obsolete names that are renamed count as kept: "font" is
// Keep and "script" is Drop. A name on neither list, such as "blink", is Unwrap.
Role RoleOf(std::string_view name) {
  if (ElementNames().contains(name))
    return Role::Keep;
  const bool dropped =
      IsOneOf(name, {"script", "style",    "link",     "meta",   "title",    "object",   "embed",
                     "iframe", "frame",    "frameset", "applet", "param",    "form",     "input",
                     "button", "select",   "textarea", "option", "optgroup", "datalist", "keygen",
                     "output", "progress", "meter",    "canvas", "area",     "track",    "head",
                     "base",   "basefont", "template", "spacer", "isindex"});
  return dropped ? Role::Drop : Role::Unwrap;
}

// Unlike IsVoid, this list also names elements that RoleOf drops (area, input, embed) and obsolete
// ones (spacer, isindex).
bool IsEmptyInHtml(std::string_view name) {
  return IsOneOf(name, {"area", "base", "br", "col", "embed", "hr", "img", "input", "keygen",
                        "link", "meta", "param", "source", "track", "wbr", "basefont", "frame",
                        "isindex", "spacer"});
}

// Write closes these as "<br/>". Any other element gets an end tag, even when it has no children,
// as in "<p></p>".
bool IsVoid(std::string_view name) {
  return name == "br" || name == "hr" || name == "img" || name == "col" || name == "wbr" ||
         name == "source";
}

bool IsPhrasing(std::string_view name) {
  return IsOneOf(name, {"a",    "abbr",  "b",    "bdi",    "bdo",   "br",    "cite", "code", "del",
                        "dfn",  "em",    "i",    "img",    "ins",   "kbd",   "mark", "q",    "s",
                        "samp", "small", "span", "strong", "sub",   "sup",   "u",    "var",  "wbr",
                        "ruby", "rt",    "rp",   "audio",  "video", "source"});
}

// FixContent gives the children of these elements the same content their parent allows.
bool IsTransparent(std::string_view name) {
  return IsOneOf(name, {"a", "del", "ins", "audio", "video"});
}

} // namespace quarbel::xhtml
