/*
 * Builds one flat OpenDocument text per worded drawing by editing a single parsed copy of the
 * document. The qualifying drawings are collected and unlinked first; then the rest of the body is
 * freed, master pages are emptied, and a spacing-free paragraph style and one paragraph are added.
 * For each drawing in turn, the page layouts are resized to it, its graphic style loses its
 * margins, it is anchored as a character in that paragraph, and the whole tree is serialized. The
 * drawing is then freed, so each output holds only its own drawing, while the page size is simply
 * overwritten by the next one.
 */
#include "wordproc/drawing_picture.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace quarbel {
namespace {

// Elements are matched by these namespace URIs, never by prefix.
constexpr const char* kOfficeNs = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
constexpr const char* kStyleNs = "urn:oasis:names:tc:opendocument:xmlns:style:1.0";
constexpr const char* kTextNs = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
constexpr const char* kDrawNs = "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0";
constexpr const char* kFoNs = "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0";
constexpr const char* kSvgNs = "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0";

const xmlChar* X(const char* text) {
  return reinterpret_cast<const xmlChar*>(text);
}

// Null and non-element nodes never match.
bool Is(const xmlNode* node, const char* ns, const char* name) {
  return node && node->type == XML_ELEMENT_NODE && node->ns && node->ns->href &&
         xmlStrEqual(node->ns->href, X(ns)) && xmlStrEqual(node->name, X(name));
}

std::string Get(xmlNode* node, const char* name, const char* ns) {
  xmlChar* value = xmlGetNsProp(node, X(name), X(ns));
  std::string out = value ? reinterpret_cast<const char*>(value) : "";
  xmlFree(value);
  return out;
}

// Sets an attribute of a namespace the document's root declares (every flat ODF declares
// these); the node may be out of the tree for the moment.
void Set(xmlNode* node, const char* ns, const char* name, const std::string& value) {
  // When the root does not declare the namespace, the attribute is silently not set.
  if (xmlNs* space = xmlSearchNsByHref(node->doc, xmlDocGetRootElement(node->doc), X(ns)))
    xmlSetNsProp(node, space, X(name), X(value.c_str()));
}

// 2.5 inches gives "2.5000in".
std::string Length(double inches) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4fin", inches);
  return text;
}

// Pre-order walk over elements only. A visitor may remove a node's children, as the master-page
// pass does, but not the node itself, whose next link the loop follows afterwards.
template <typename Visit> void Each(xmlNode* node, const Visit& visit) {
  for (; node; node = node->next) {
    if (node->type != XML_ELEMENT_NODE)
      continue;
    visit(node);
    Each(node->children, visit);
  }
}

xmlNode* Child(xmlNode* node, const char* ns, const char* name) {
  // A null parent gives null, so lookups can be chained.
  for (xmlNode* child = node ? node->children : nullptr; child; child = child->next)
    if (Is(child, ns, name))
      return child;
  return nullptr;
}

struct DocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

} // namespace

std::map<std::string, std::string> DrawingPictureDocuments(std::string_view flatOdt,
                                                           const DocumentObjects& objects) {
  std::map<std::string, std::string> documents;
  // The same test the walk below applies. When no drawing has words and a positive size, the
  // document is never parsed.
  bool any = false;
  for (const auto& [name, object] : objects)
    any = any || (object.kind == ObjectKind::Drawing && !object.text.empty() &&
                  object.widthInches > 0 && object.heightInches > 0);
  if (!any)
    return documents;
  std::unique_ptr<xmlDoc, DocFree> doc(
      xmlReadMemory(flatOdt.data(), static_cast<int>(flatOdt.size()), nullptr, "UTF-8",
                    XML_PARSE_NONET | XML_PARSE_HUGE | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
  // A damaged document, or one without office:body/office:text, gives an empty map.
  xmlNode* body = Child(Child(root, kOfficeNs, "body"), kOfficeNs, "text");
  if (!body)
    return documents;

  // The drawings, taken out of the text before the text goes.
  std::map<std::string, xmlNode*> drawings;
  // When two elements share a name, the first one in document order is kept.
  Each(body->children, [&](xmlNode* node) {
    if (!node->ns || !xmlStrEqual(node->ns->href, X(kDrawNs)))
      return;
    const std::string name = Get(node, "name", kDrawNs);
    const auto found = objects.find(name);
    if (found != objects.end() && found->second.kind == ObjectKind::Drawing &&
        !found->second.text.empty() && found->second.widthInches > 0 &&
        found->second.heightInches > 0 && !drawings.count(name))
      drawings.emplace(name, node);
  });
  // Unlinking is done after the walk; doing it during Each would break the walk's next links.
  for (auto& [name, node] : drawings)
    xmlUnlinkNode(node);
  std::vector<xmlNode*> text;
  // Everything else in the body is freed, except the sequence, variable and user-field
  // declarations.
  for (xmlNode* child = body->children; child; child = child->next)
    if (!Is(child, kTextNs, "sequence-decls") && !Is(child, kTextNs, "variable-decls") &&
        !Is(child, kTextNs, "user-field-decls"))
      text.push_back(child);
  for (xmlNode* child : text) {
    xmlUnlinkNode(child);
    xmlFreeNode(child);
  }

  // Pages without margins, headers or footers; the drawing line without spacing.
  Each(root->children, [&](xmlNode* node) {
    // Removing each master page's children drops its headers and footers; its attributes,
    // including its page layout name, stay.
    if (Is(node, kStyleNs, "master-page")) {
      while (node->children) {
        xmlNode* child = node->children;
        xmlUnlinkNode(child);
        xmlFreeNode(child);
      }
    }
  });
  xmlNode* styles = Child(root, kOfficeNs, "automatic-styles");
  if (!styles)
    styles = xmlNewChild(root, xmlSearchNsByHref(doc.get(), root, X(kOfficeNs)),
                         X("automatic-styles"), nullptr);
  // The paragraph created below refers to this style by its name, QuarbelDrawingLine.
  xmlNode* line =
      xmlNewChild(styles, xmlSearchNsByHref(doc.get(), root, X(kStyleNs)), X("style"), nullptr);
  Set(line, kStyleNs, "name", "QuarbelDrawingLine");
  Set(line, kStyleNs, "family", "paragraph");
  xmlNode* spacing = xmlNewChild(line, xmlSearchNsByHref(doc.get(), root, X(kStyleNs)),
                                 X("paragraph-properties"), nullptr);
  for (const char* side : {"margin-top", "margin-bottom", "margin-left", "margin-right"})
    Set(spacing, kFoNs, side, "0in");
  Set(spacing, kFoNs, "line-height", "100%");
  xmlNode* paragraph =
      xmlNewChild(body, xmlSearchNsByHref(doc.get(), root, X(kTextNs)), X("p"), nullptr);
  Set(paragraph, kTextNs, "style-name", "QuarbelDrawingLine");

  // In name order. A 3 by 2 inch drawing sets every page layout to 3.0000in wide and 2.5000in
  // tall, overwriting the previous drawing's size.
  for (auto& [name, node] : drawings) {
    const DocumentObject& object = objects.at(name);
    Each(root->children, [&](xmlNode* style) {
      if (Is(style, kStyleNs, "page-layout-properties")) {
        Set(style, kFoNs, "page-width", Length(object.widthInches));
        // The line that holds the drawing is a little taller than the drawing; on a page
        // only as tall as the drawing its shapes would not be drawn.
        Set(style, kFoNs, "page-height", Length(object.heightInches + kDrawingPageSlackInches));
        for (const char* side : {"margin-top", "margin-bottom", "margin-left", "margin-right"})
          Set(style, kFoNs, side, "0in");
      }
    });
    // The drawing sits in the line at the page's corner, without the space around it that
    // its style keeps from the text.
    const std::string graphic = Get(node, "style-name", kDrawNs);
    // Only automatic graphic styles named by the drawing's draw:style-name are changed, and the
    // change stays for later drawings.
    Each(styles->children, [&](xmlNode* style) {
      if (Is(style, kStyleNs, "graphic-properties") && style->parent &&
          Get(style->parent, "name", kStyleNs) == graphic) {
        for (const char* side : {"margin-top", "margin-bottom", "margin-left", "margin-right"})
          Set(style, kFoNs, side, "0in");
      }
    });
    // Anchoring as a character and dropping svg:x and svg:y puts the drawing inline, at the start
    // of the paragraph.
    Set(node, kTextNs, "anchor-type", "as-char");
    xmlUnsetNsProp(node, xmlSearchNsByHref(doc.get(), root, X(kSvgNs)), X("x"));
    xmlUnsetNsProp(node, xmlSearchNsByHref(doc.get(), root, X(kSvgNs)), X("y"));
    xmlAddChild(paragraph, node);
    xmlChar* bytes = nullptr;
    int size = 0;
    // The whole tree is serialized; a failed dump leaves no entry for this name.
    xmlDocDumpMemoryEnc(doc.get(), &bytes, &size, "UTF-8");
    if (bytes)
      documents.emplace(
          name, std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size)));
    xmlFree(bytes);
    // The drawing is freed so that the next document holds only the next drawing.
    xmlUnlinkNode(node);
    xmlFreeNode(node);
  }
  return documents;
}

} // namespace quarbel
