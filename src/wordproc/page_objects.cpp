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

// The picture shows `file` at its size: src, width and height in that order, where src was.
void ShowFile(xmlNode* image, const DocumentObject& object) {
  std::vector<std::pair<std::string, std::string>> attributes;
  for (xmlAttr* attribute = image->properties; attribute; attribute = attribute->next) {
    const std::string name = reinterpret_cast<const char*>(attribute->name);
    if (name == "width" || name == "height")
      continue;
    if (name == "src") {
      attributes.emplace_back("src", object.picture);
      attributes.emplace_back("width", std::to_string(object.pictureWidth));
      attributes.emplace_back("height", std::to_string(object.pictureHeight));
    } else {
      attributes.emplace_back(name, Attribute(image, name.c_str()));
    }
  }
  while (image->properties)
    xmlRemoveProp(image->properties);
  for (const auto& [name, value] : attributes)
    SetAttribute(image, name.c_str(), value);
}

// The words of a drawing's shapes, which the web page export writes as boxes placed over the
// page just before the drawing's picture.
std::vector<xmlNode*> ShapeTextBefore(xmlNode* image) {
  std::vector<xmlNode*> boxes;
  for (xmlNode* node = image->prev; node; node = node->prev) {
    if (IsIgnorable(node))
      continue;
    if (!IsElement(node, "span") ||
        Attribute(node, "style").find("position: absolute") == std::string::npos)
      break;
    boxes.push_back(node);
  }
  return boxes;
}

void Describe(xmlNode* image, const DocumentObjects& objects, std::vector<std::string>& dropped) {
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
    if (!object.picture.empty()) {
      dropped.push_back(Attribute(image, "src"));
      ShowFile(image, object);
    }
  } else if (object.kind == ObjectKind::Formula ||
             (object.kind == ObjectKind::Embedded && object.equationEditor)) {
    SetAttribute(image, "alt", described.empty() ? "формула" : described);
    SetAttribute(image, "class", std::string(kFormulaPictureClass));
  } else if (object.kind == ObjectKind::Embedded) {
    SetAttribute(image, "alt", described);
    SetAttribute(image, "class", std::string(kObjectPreviewClass));
  } else if (object.kind == ObjectKind::Drawing) {
    SetAttribute(image, "alt", described.empty() ? object.text : described);
    if (!object.picture.empty()) {
      // The picture drawn with the words in its shapes takes the place of the picture
      // without them and of the words laid over the page.
      dropped.push_back(Attribute(image, "src"));
      ShowFile(image, object);
      for (xmlNode* box : ShapeTextBefore(image))
        Remove(box);
    } else {
      // Without a picture that holds them, the words stay, in the text's flow rather than
      // over whatever the page shows where the export placed them.
      for (xmlNode* box : ShapeTextBefore(image))
        xmlUnsetProp(box, reinterpret_cast<const xmlChar*>("style"));
    }
  } else {
    SetAttribute(image, "alt", described);
  }
}

void Walk(xmlNode* node, const DocumentObjects& objects, std::vector<std::string>& dropped) {
  for (; node; node = node->next) {
    if (IsElement(node, "img"))
      Describe(node, objects, dropped);
    else
      Walk(node->children, objects, dropped);
  }
}

} // namespace

void DescribePagePictures(xmlNode* body, const DocumentObjects& objects,
                          std::vector<std::string>& dropped) {
  if (body)
    Walk(body->children, objects, dropped);
}

} // namespace quarbel
