#include "wordproc/heading_lists.h"

#include "wordproc/html_tree.h"

#include <vector>

namespace quarbel {

using namespace html;

namespace {

bool IsList(const xmlNode* node) {
  return IsElement(node, "ol") || IsElement(node, "ul");
}

// Whether the list holds only headings, each alone in its item or in a list of the same kind
// inside it; the headings are gathered in order.
bool HeadingsOnly(xmlNode* list, std::vector<xmlNode*>& headings) {
  bool any = false;
  for (xmlNode* child = list->children; child; child = child->next) {
    if (IsIgnorable(child))
      continue;
    if (IsList(child)) {
      if (!HeadingsOnly(child, headings))
        return false;
      any = true;
      continue;
    }
    if (!IsElement(child, "li"))
      return false;
    xmlNode* only = nullptr;
    for (xmlNode* inner = child->children; inner; inner = inner->next) {
      if (IsIgnorable(inner))
        continue;
      if (only || HeadingLevel(inner) == 0)
        return false;
      only = inner;
    }
    if (!only)
      return false;
    headings.push_back(only);
    any = true;
  }
  return any;
}

} // namespace

void UnwrapHeadingLists(xmlNode* parent) {
  for (xmlNode* child = parent ? parent->children : nullptr; child;) {
    xmlNode* next = child->next;
    std::vector<xmlNode*> headings;
    if (IsList(child) && HeadingsOnly(child, headings)) {
      for (xmlNode* heading : headings) {
        xmlUnlinkNode(heading);
        xmlAddPrevSibling(child, heading);
      }
      Remove(child);
    } else if (child->type == XML_ELEMENT_NODE) {
      UnwrapHeadingLists(child);
    }
    child = next;
  }
}

} // namespace quarbel
