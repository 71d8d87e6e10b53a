/*
 * Streams the flat ODF with a libxml text reader and, for each text:h element, expands that
 * heading into a subtree, reads its outline level and collects every bookmark or bookmark-start
 * name found at any depth inside it. After a heading is handled, xmlTextReaderNext jumps past its
 * subtree so its insides are not visited again; everything outside headings is only passed over.
 * Reading stops at the first parse error, so damaged input yields the bookmarks collected before
 * it.
 */
#include "wordproc/outline_bookmarks.h"

#include <libxml/xmlreader.h>

#include <cstdlib>
#include <memory>

namespace quarbel {
namespace {

constexpr const char* kTextNs = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";

// Matches by namespace URI, not prefix, so any prefix bound to the ODF text namespace counts.
bool IsText(const xmlNode* node, const char* name) {
  return node && node->type == XML_ELEMENT_NODE && node->ns && node->ns->href &&
         xmlStrEqual(node->ns->href, reinterpret_cast<const xmlChar*>(kTextNs)) &&
         xmlStrEqual(node->name, reinterpret_cast<const xmlChar*>(name));
}

std::string TextAttribute(xmlNode* node, const char* name) {
  xmlChar* value = xmlGetNsProp(node, reinterpret_cast<const xmlChar*>(name),
                                reinterpret_cast<const xmlChar*>(kTextNs));
  std::string out = value ? reinterpret_cast<const char*>(value) : "";
  xmlFree(value);
  return out;
}

void CollectBookmarks(xmlNode* node, int level, OutlineBookmarks& out) {
  for (; node; node = node->next) {
    if (IsText(node, "bookmark") || IsText(node, "bookmark-start")) {
      // Unnamed bookmarks are skipped; emplace keeps the level first seen for a name, so a later
      // heading with the same bookmark name does not change it.
      if (std::string name = TextAttribute(node, "name"); !name.empty())
        out.emplace(std::move(name), level);
    } else if (node->type == XML_ELEMENT_NODE) {
      CollectBookmarks(node->children, level, out);
    }
  }
}

struct ReaderFree {
  void operator()(xmlTextReader* reader) const { xmlFreeTextReader(reader); }
};

} // namespace

OutlineBookmarks ReadOutlineBookmarks(std::string_view flatOdt) {
  OutlineBookmarks bookmarks;
  // NONET keeps the parser off the network, HUGE lifts libxml's size limits for large documents,
  // and the two others silence its messages.
  std::unique_ptr<xmlTextReader, ReaderFree> reader(xmlReaderForMemory(
      flatOdt.data(), static_cast<int>(flatOdt.size()), nullptr, "UTF-8",
      XML_PARSE_NONET | XML_PARSE_HUGE | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  if (!reader)
    return bookmarks;
  int status = xmlTextReaderRead(reader.get());
  while (status == 1) {
    const xmlChar* local = xmlTextReaderConstLocalName(reader.get());
    const xmlChar* ns = xmlTextReaderConstNamespaceUri(reader.get());
    if (xmlTextReaderNodeType(reader.get()) == XML_READER_TYPE_ELEMENT && local && ns &&
        xmlStrEqual(local, reinterpret_cast<const xmlChar*>("h")) &&
        xmlStrEqual(ns, reinterpret_cast<const xmlChar*>(kTextNs))) {
      if (xmlNode* heading = xmlTextReaderExpand(reader.get())) {
        // atoi gives 0 for a missing or non-numeric outline-level, which the range check drops
        // together with levels above 10.
        const int level = std::atoi(TextAttribute(heading, "outline-level").c_str());
        if (level >= 1 && level <= 10)
          CollectBookmarks(heading->children, level, bookmarks);
      }
      status = xmlTextReaderNext(reader.get());
      continue;
    }
    status = xmlTextReaderRead(reader.get());
  }
  return bookmarks;
}

} // namespace quarbel
