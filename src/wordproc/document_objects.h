#pragma once

// What a document's frames hold, as LibreOffice's flat OpenDocument export of the document
// shows them: formulas as MathML, pictures with their titles and descriptions, charts and
// embedded objects. Its web page export names the pictures of the same frames alike
// ("Object1", "Picture 1"), which is how a page's pictures are matched with them.

#include "wordproc/mathml_formula.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace quarbel {

enum class ObjectKind {
  Picture, // a picture, a drawing or anything else shown as one
  Formula, // a formula of LibreOffice's formula editor: `formula` holds it
  Chart,
  // An object of another program (an old equation editor, a spreadsheet) shown only as its
  // preview picture.
  Embedded,
  // A drawing of the word processor's own shapes (a group, a diagram, WordArt): `text` holds
  // the words written in its shapes.
  Drawing,
};

struct DocumentObject {
  ObjectKind kind = ObjectKind::Picture;
  MathFormula formula;
  bool equationEditor = false; // Embedded: an equation editor's object (MathType and the like)
  std::string title;           // UTF-8
  std::string description;     // UTF-8
  std::string text;            // Drawing: the words of its shapes, in order, UTF-8
  double widthInches = 0;      // the frame's size on the page, 0 when it gives none
  double heightInches = 0;
  // A formula's or a drawing's picture drawn anew by the word processor beside the page: its
  // file name and the size it is shown at. Empty when the page keeps the picture it had.
  std::string picture;
  int pictureWidth = 0;
  int pictureHeight = 0;
};

// Frame or drawing name -> what it holds. A frame inside another (a picture in a text box) has
// its own entry; the shapes of a group are the group's. Damaged or empty input gives what could be
// read before the damage.
using DocumentObjects = std::map<std::string, DocumentObject>;
DocumentObjects ReadDocumentObjects(std::string_view flatOdt);

// True when a Word or OpenDocument file holds a formula (Word's equations, an equation
// editor's object, a formula object), as far as its bytes tell without the word processor.
bool DocumentHoldsFormulas(const std::filesystem::path& document);

// How many pictures a Word or OpenDocument package keeps (its media files), as its bytes tell;
// 0 for other formats. The page of such a document that shows fewer may have lost some.
size_t DocumentPictureCount(const std::filesystem::path& document);

} // namespace quarbel
