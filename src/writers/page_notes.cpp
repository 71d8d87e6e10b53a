/*
 * Finds what a Word page could not carry as its document had it. Look walks the parsed page once
 * and fills a Findings with counts and with the names of pictures that have no description.
 * PageNotes turns each nonzero count into one line headed by the quoted document path. NotesText
 * joins at most ten of those lines under a heading.
 */
#include "writers/page_notes.h"

#include "text/cp1251.h"
#include "wordproc/html_tree.h"
#include "wordproc/page_links.h"
#include "wordproc/page_objects.h"

#include <libxml/HTMLparser.h>

#include <memory>

namespace quarbel {
namespace {

// Tallies of one walk over the page. The names are kept so the note can quote some of them.
struct Findings {
  int formulaPictures = 0;
  int previews = 0;
  int media = 0;
  int leftOut = 0;                      // pictures from outside the textbook
  std::vector<std::string> undescribed; // the pictures' names, UTF-8
};

// Goes across siblings and down into children.
void Look(xmlNode* node, Findings& found) {
  for (; node; node = node->next) {
    if (node->type != XML_ELEMENT_NODE)
      continue;
    const std::string_view name = html::NameOf(node);
    if (name == "span" && html::Attribute(node, "class") == kPictureLeftOutClass) {
      ++found.leftOut;
    } else if (name == "img") {
      const std::string cls = html::Attribute(node, "class");
      if (cls == kFormulaPictureClass)
        ++found.formulaPictures;
      else if (cls == kObjectPreviewClass)
        ++found.previews;
      else if (cls != kFormulaClass && html::Collapse(html::Attribute(node, "alt")).empty()) {
        std::string label = html::Attribute(node, "name");
        if (label.empty())
          label = html::Attribute(node, "src");
        found.undescribed.push_back(label);
      }
    } else if (name == "video" || name == "audio" || name == "embed" || name == "object" ||
               name == "applet") {
      // The continue skips the descent, so pictures inside a video, audio or embedded object are
      // not looked at.
      ++found.media;
      continue;
    }
    Look(node->children, found);
  }
}

} // namespace

std::vector<std::string> PageNotes(const std::string& page1251, const std::string& documentPath) {
  // The page is converted to UTF-8 for the parser. The parsed document lives until the whole call
  // returns.
  return PageNotes(html::ParseHtml(Utf8FromCp1251(page1251)).get(), documentPath);
}

std::vector<std::string> PageNotes(xmlDoc* page, const std::string& documentPath) {
  Findings found;
  // A page that could not be parsed finds nothing and gives no notes.
  if (page)
    Look(xmlDocGetRootElement(page), found);

  std::vector<std::string> notes;
  const std::string head = "\"" + documentPath + "\": ";
  // A zero count adds no line. Otherwise the line is the quoted path, the text, the count and then
  // any names.
  const auto note = [&](const char* what, int count, const std::string& names = {}) {
    if (count > 0)
      notes.push_back(head + Cp1251FromUtf8(what) + std::to_string(count) + names);
  };
  note("формули, які залишилися малюнками (редактор формул, якого LibreOffice не читає): ",
       found.formulaPictures);
  std::string names;
  // Only the first five names are quoted. Seven names give " (a, b, c, d, e, …)", and three give "
  // (a, b, c)".
  for (size_t i = 0; i < found.undescribed.size() && i < 5; ++i)
    names += (i ? ", " : " (") + Cp1251FromUtf8Lossy(found.undescribed[i]);
  if (!names.empty())
    names += found.undescribed.size() > 5 ? ", …)" : ")";
  // The count is every undescribed picture, not only the ones named.
  note("малюнки без опису (alt): ", static_cast<int>(found.undescribed.size()), names);
  note("вбудовані об'єкти, показані лише своїм зображенням: ", found.previews);
  note("вбудовані відео чи звук, яких сторінка не відтворює: ", found.media);
  note("малюнки, пов'язані з файлами поза посібником (на диску вчителя чи в мережі), "
       "яких сторінка не показує: ",
       found.leftOut);
  return notes;
}

std::string NotesText(const std::vector<std::string>& notes) {
  if (notes.empty())
    return {};
  std::string text = Cp1251FromUtf8("Зауваження:");
  // Thirteen notes give the heading, ten lines and "… та ще 3".
  for (size_t i = 0; i < notes.size() && i < 10; ++i)
    text += "\n" + notes[i];
  if (notes.size() > 10)
    text += Cp1251FromUtf8("\n… та ще ") + std::to_string(notes.size() - 10);
  return text;
}

} // namespace quarbel
