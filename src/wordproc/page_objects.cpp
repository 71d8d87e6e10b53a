#include "wordproc/page_objects.h"

#include "wordproc/html_tree.h"

#include <string>

namespace quarbel {
namespace {

using namespace html;

// A picture alone in its paragraph (blanks and line breaks aside) is a formula of its own line.
bool StandsAlone(xmlNode* image) {
  for (xmlNode* node = image; node->parent && node->parent->type == XML_ELEMENT_NODE;
       node = node->parent) {
    xmlNode* parent = node->parent;
    for (xmlNode* sibling = parent->children; sibling; sibling = sibling->next)
      if (sibling != node && !IsIgnorable(sibling) && !IsElement(sibling, "br"))
        return false;
    if (IsBlockElement(parent))
      return true;
  }
  return false;
}

void Describe(xmlNode* image, const DocumentObjects& objects) {
  const auto found = objects.find(Attribute(image, "name"));
  if (found == objects.end()) {
    if (!HasAttribute(image, "alt"))
      SetAttribute(image, "alt", "");
    return;
  }
  const DocumentObject& object = found->second;
  const std::string described = !object.description.empty() ? object.description : object.title;
  if (object.kind == ObjectKind::Formula && !object.formula.presentation.empty()) {
    SetAttribute(image, "alt", object.formula.linear);
    SetAttribute(image, "class", std::string(kFormulaClass));
    SetAttribute(image, std::string(kMathAttribute).c_str(),
                 MathMarkup(object.formula, StandsAlone(image)));
  } else if (object.kind == ObjectKind::Formula ||
             (object.kind == ObjectKind::Embedded && object.equationEditor)) {
    SetAttribute(image, "alt", described.empty() ? "формула" : described);
    SetAttribute(image, "class", std::string(kFormulaPictureClass));
  } else if (object.kind == ObjectKind::Embedded) {
    SetAttribute(image, "alt", described);
    SetAttribute(image, "class", std::string(kObjectPreviewClass));
  } else {
    SetAttribute(image, "alt", described);
  }
}

void Walk(xmlNode* node, const DocumentObjects& objects) {
  for (; node; node = node->next) {
    if (IsElement(node, "img"))
      Describe(node, objects);
    else
      Walk(node->children, objects);
  }
}

} // namespace

void DescribePagePictures(xmlNode* body, const DocumentObjects& objects) {
  if (body)
    Walk(body->children, objects);
}

} // namespace quarbel
