/*
 * Turns a MathML <math> element into a MathFormula: the presentation re-serialised without layout
 * blanks or namespaced attributes, a one-line linear text, and the text of any StarMath
 * annotation. FormulaOf first finds the presentation through PresentationOf, which also picks up
 * the source. It then writes the markup with the mutually recursive WriteElement and
 * WriteChildren, and derives the linear text with the recursive LinearTextOf, which uses Grouped
 * and Tidy to place parentheses and blanks. MathMarkup later wraps a finished formula into a whole
 * <math> element.
 */
#include "wordproc/mathml_formula.h"

#include "text/xml_text.h"

#include <string_view>
#include <vector>

namespace quarbel {
namespace {

// libxml keeps a prefix in node->ns, so name is the local part; a null node or name gives an empty
// view that matches no element name.
std::string_view LocalName(const xmlNode* node) {
  return node && node->name ? reinterpret_cast<const char*>(node->name) : "";
}

bool IsBlankText(std::string_view text) {
  return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// Only element children, in document order; text, comments and processing instructions are
// skipped, and a null node gives none.
std::vector<xmlNode*> Elements(xmlNode* node) {
  std::vector<xmlNode*> children;
  for (xmlNode* child = node ? node->children : nullptr; child; child = child->next)
    if (child->type == XML_ELEMENT_NODE)
      children.push_back(child);
  return children;
}

// xmlNodeGetContent joins the text of all descendants into a copy that is freed here; a null
// result reads as an empty string.
std::string ContentOf(xmlNode* node) {
  xmlChar* text = xmlNodeGetContent(node);
  std::string out = text ? reinterpret_cast<const char*>(text) : "";
  xmlFree(text);
  return out;
}

std::string Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos)
    return {};
  const size_t last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

// Runs of blanks as one, none at the ends, none just inside parentheses.
std::string Tidy(const std::string& text) {
  std::string out;
  for (const char c : text) {
    const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n';
    if (blank) {
      if (!out.empty() && out.back() != ' ' && out.back() != '(' && out.back() != '[')
        out += ' ';
      continue;
    }
    // A closing bracket, comma or semicolon takes back the blank before it, so " ( a ,  b ) "
    // comes out as "(a, b)".
    if ((c == ')' || c == ']' || c == ',' || c == ';') && !out.empty() && out.back() == ' ')
      out.pop_back();
    out += c;
  }
  if (!out.empty() && out.back() == ' ')
    out.pop_back();
  return out;
}

// The presentation of a <math> or <semantics>: the first child that is no annotation.
xmlNode* PresentationOf(xmlNode* math, std::string* source) {
  // Only a <math> whose sole element child is <semantics> is looked into; any other <math> is its
  // own presentation, and no source is read from it.
  std::vector<xmlNode*> children = Elements(math);
  if (children.size() == 1 && LocalName(children[0]) == "semantics") {
    std::vector<xmlNode*> inner = Elements(children[0]);
    xmlNode* presentation = nullptr;
    for (xmlNode* child : inner) {
      const std::string_view name = LocalName(child);
      if (name == "annotation" || name == "annotation-xml") {
        xmlChar* encoding = xmlGetProp(child, reinterpret_cast<const xmlChar*>("encoding"));
        const std::string kind = encoding ? reinterpret_cast<const char*>(encoding) : "";
        xmlFree(encoding);
        // Only the first StarMath annotation is taken, since source is filled only while empty;
        // the encoding must start with "StarMath", as "StarMath 5.0" does, and annotation-xml
        // never counts as source.
        if (source && source->empty() && name == "annotation" && kind.rfind("StarMath", 0) == 0)
          *source = Trimmed(ContentOf(child));
      } else if (!presentation) {
        presentation = child;
      }
    }
    // Null when <semantics> holds only annotations; FormulaOf then returns a formula with at most
    // a source.
    return presentation;
  }
  return math;
}

// Declared ahead because WriteChildren and WriteElement call each other for nested elements.
void WriteElement(xmlNode* node, std::string& out);

void WriteChildren(xmlNode* node, std::string& out) {
  for (xmlNode* child = node->children; child; child = child->next) {
    if (child->type == XML_ELEMENT_NODE) {
      WriteElement(child, out);
    } else if ((child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) &&
               child->content) {
      // Inside mtext even a blank-only run is text the reader sees, so it is kept there and
      // dropped everywhere else.
      const std::string_view text = reinterpret_cast<const char*>(child->content);
      // Blanks between tags only lay out the source.
      if (!IsBlankText(text) || LocalName(node) == "mtext")
        out += XmlEscaped(text);
    }
  }
}

// The element is written under its local name with no prefix or xmlns, so it falls in the MathML
// namespace that MathMarkup puts on the enclosing <math>.
void WriteElement(xmlNode* node, std::string& out) {
  const std::string name(LocalName(node));
  out += "<" + name;
  for (xmlAttr* attribute = node->properties; attribute; attribute = attribute->next) {
    // Attributes of other vocabularies (xlink, the document's own) mean nothing in a page.
    if (attribute->ns)
      continue;
    // With inLine set to 1, entity references in the value are resolved, and the value is escaped
    // again on output.
    xmlChar* value = xmlNodeListGetString(node->doc, attribute->children, 1);
    out += " ";
    out += reinterpret_cast<const char*>(attribute->name);
    out += "=\"" + XmlEscaped(value ? reinterpret_cast<const char*>(value) : "") + "\"";
    xmlFree(value);
  }
  // Only an element with no children at all is self-closing; one whose children were all dropped
  // blank text still gets an opening and a closing tag.
  if (!node->children) {
    out += "/>";
    return;
  }
  out += ">";
  WriteChildren(node, out);
  out += "</" + name + ">";
}

// The linear text of a part of a fraction or script: in parentheses when it is more than one
// token and holds an operator, or when `always` and it holds a blank.
std::string Grouped(xmlNode* node, bool always) {
  const std::string text = LinearTextOf(node);
  // Operators are looked for only among the direct children of an mrow, so a lone token never
  // counts. Example: mrow(m, mo "+", n) gives "m + n", which holds a blank and an mo and becomes
  // "(m + n)"; msup(v, 2) gives "v^2" and stays bare.
  bool operators = false;
  if (LocalName(node) == "mrow")
    for (xmlNode* child : Elements(node))
      operators = operators || LocalName(child) == "mo";
  // A blank marks a token boundary because Tidy leaves single blanks between parts; with always
  // set, as for scripts, "m v" becomes "(m v)".
  const bool compound = text.find(' ') != std::string::npos;
  if (compound && (operators || always))
    return "(" + text + ")";
  return text;
}

std::string Script(xmlNode* node) {
  return Grouped(node, true);
}

// The elements that put scripts on a base, and the marks their scripts get in turn.
struct Scripts {
  std::string_view name;
  const char* marks[2];
};
// Under and over forms take the same marks as sub- and superscripts; a null second mark ends the
// loop in LinearTextOf for one-script elements.
constexpr Scripts kScripts[] = {
    {"msub", {"_", nullptr}},   {"msup", {"^", nullptr}},  {"msubsup", {"_", "^"}},
    {"munder", {"_", nullptr}}, {"mover", {"^", nullptr}}, {"munderover", {"_", "^"}},
};

const Scripts* ScriptsOf(std::string_view name) {
  for (const Scripts& scripts : kScripts)
    if (scripts.name == name)
      return &scripts;
  return nullptr;
}

} // namespace

// Recurses over element children, turning each kind of element into its piece of text, and each
// level is passed through Tidy before it is returned.
std::string LinearTextOf(xmlNode* node) {
  if (!node)
    return {};
  if (node->type == XML_TEXT_NODE)
    return Trimmed(reinterpret_cast<const char*>(node->content ? node->content : BAD_CAST ""));
  const std::string_view name = LocalName(node);
  const std::vector<xmlNode*> c = Elements(node);
  // at gives null past the last child and LinearTextOf(nullptr) is empty, so an msub or mfrac
  // short of parts still yields text.
  const auto at = [&c](size_t i) { return i < c.size() ? c[i] : nullptr; };
  std::string text;
  // Token text is trimmed; mtext is not, but Tidy at the end still collapses its runs of blanks
  // and drops them at its ends.
  if (name == "mi" || name == "mn" || name == "mo" || name == "ms")
    text = Trimmed(ContentOf(node));
  else if (name == "mtext")
    text = ContentOf(node);
  else if (name == "mspace")
    text = " ";
  else if (const Scripts* scripts = ScriptsOf(name)) {
    // Example: msubsup(x, i, 2) gives "x", then "_" with "i", then "^" with "2": "x_i^2".
    text = LinearTextOf(at(0));
    for (size_t i = 0; i < 2 && scripts->marks[i]; ++i)
      text += scripts->marks[i] + Script(at(i + 1));
  } else if (name == "mfrac")
    text = Grouped(at(0), false) + " / " + Grouped(at(1), false);
  else if (name == "msqrt") {
    std::string inner;
    for (xmlNode* child : c)
      inner += LinearTextOf(child) + " ";
    text = "sqrt(" + Tidy(inner) + ")";
  } else if (name == "mroot")
    text = "root(" + LinearTextOf(at(1)) + ", " + LinearTextOf(at(0)) + ")";
  else if (name == "mtable") {
    // Cells are joined with ", " and rows with "; ", so a two-by-two table of a, b, c, d reads
    // "[a, b; c, d]".
    std::string rows;
    for (xmlNode* row : c) {
      std::string cells;
      for (xmlNode* cell : Elements(row))
        if (LocalName(cell) != "mlabeledtr")
          cells += (cells.empty() ? "" : ", ") + LinearTextOf(cell);
      rows += (rows.empty() ? "" : "; ") + cells;
    }
    text = "[" + rows + "]";
  } else if (name == "mfenced") {
    const auto attribute = [node](const char* key, const char* fallback) {
      xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(key));
      std::string out = value ? reinterpret_cast<const char*>(value) : fallback;
      xmlFree(value);
      return out;
    };
    // The separators are used one per gap in order and the last one repeats once they run out:
    // ";," over a, b, c, d gives "(a; b, c, d)"; an empty attribute puts none.
    const std::string separators = attribute("separators", ",");
    text = attribute("open", "(");
    for (size_t i = 0; i < c.size(); ++i) {
      if (i > 0 && !separators.empty())
        text += separators.substr(std::min(i - 1, separators.size() - 1), 1) + " ";
      text += LinearTextOf(c[i]);
    }
    text += attribute("close", ")");
  } else if (name == "annotation" || name == "annotation-xml" || name == "mphantom" ||
             name == "none" || name == "mprescripts")
    text.clear();
  else if (name == "semantics") {
    for (xmlNode* child : c)
      if (LocalName(child) != "annotation" && LocalName(child) != "annotation-xml")
        return LinearTextOf(child);
  } else {
    // mrow, mstyle, mpadded, merror, menclose, mmultiscripts and the like: their parts in turn.
    for (xmlNode* child : c)
      text += LinearTextOf(child) + " ";
  }
  return Tidy(text);
}

// When the presentation is <math> itself, each of its element children is written and their linear
// texts are joined; otherwise the one presentation element is used for both.
MathFormula FormulaOf(xmlNode* math) {
  MathFormula formula;
  xmlNode* presentation = PresentationOf(math, &formula.source);
  if (!presentation)
    return formula;
  if (presentation == math) {
    for (xmlNode* child : Elements(math))
      WriteElement(child, formula.presentation);
    std::string text;
    for (xmlNode* child : Elements(math))
      text += LinearTextOf(child) + " ";
    formula.linear = Tidy(text);
  } else {
    WriteElement(presentation, formula.presentation);
    formula.linear = LinearTextOf(presentation);
  }
  return formula;
}

std::string MathMarkup(const MathFormula& formula, bool block) {
  // The linear text goes into alttext escaped; with a source, the presentation is wrapped in an
  // mrow because it may be several elements.
  std::string out = "<math xmlns=\"http://www.w3.org/1998/Math/MathML\" display=\"";
  out += block ? "block" : "inline";
  out += "\" alttext=\"" + XmlEscaped(formula.linear) + "\">";
  if (formula.source.empty())
    return out + formula.presentation + "</math>";
  // One presentation element inside <semantics>, as MathML wants it.
  out += "<semantics><mrow>" + formula.presentation +
         "</mrow><annotation encoding=\"StarMath 5.0\">" + XmlEscaped(formula.source) +
         "</annotation></semantics></math>";
  return out;
}

} // namespace quarbel
