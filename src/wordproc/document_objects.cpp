/*
 * Finds what a document holds: its named frames and drawings with their kinds, texts and sizes,
 * how many pictures its package stores, and whether it contains formulas. ReadDocumentObjects
 * streams flat OpenDocument XML with libxml's reader. For each draw:frame or drawing element, it
 * expands that subtree and hands it to ReadFrame or ReadDrawing, which fill a DocumentObject under
 * the element's draw:name. Picture counting reads the ZIP directory. Formula detection searches
 * bytes: in a ZIP package entry by entry, in any other file across the whole file.
 */
#include "wordproc/document_objects.h"

#include "text/file_bytes.h"

#include <libxml/xmlreader.h>
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <vector>

namespace quarbel {
namespace {

std::string_view LocalName(const xmlNode* node) {
  return node && node->name ? reinterpret_cast<const char*>(node->name) : "";
}

std::string_view Prefix(const xmlNode* node) {
  return node && node->ns && node->ns->prefix ? reinterpret_cast<const char*>(node->ns->prefix)
                                              : "";
}

// Matches the prefix as written in the file, such as "draw", not the namespace URI.
bool Is(const xmlNode* node, std::string_view prefix, std::string_view name) {
  return node && node->type == XML_ELEMENT_NODE && LocalName(node) == name &&
         Prefix(node) == prefix;
}

// An absent attribute gives an empty string; the libxml copy is freed here.
std::string AttributeOf(xmlNode* node, const char* name, const char* ns) {
  xmlChar* value = xmlGetNsProp(node, reinterpret_cast<const xmlChar*>(name),
                                reinterpret_cast<const xmlChar*>(ns));
  std::string out = value ? reinterpret_cast<const char*>(value) : "";
  xmlFree(value);
  return out;
}

// Trims spaces, tabs and line breaks at both ends; text that is only whitespace gives an empty
// string.
std::string TextOf(xmlNode* node) {
  xmlChar* text = xmlNodeGetContent(node);
  std::string out = text ? reinterpret_cast<const char*>(text) : "";
  xmlFree(text);
  const size_t first = out.find_first_not_of(" \t\r\n");
  if (first == std::string::npos)
    return {};
  return out.substr(first, out.find_last_not_of(" \t\r\n") - first + 1);
}

constexpr const char* kDrawNs = "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0";
constexpr const char* kMathNs = "http://www.w3.org/1998/Math/MathML";

// Depth-first, returns the first element named math in the MathML namespace. It matches by URI, so
// any prefix works.
xmlNode* FindMath(xmlNode* node) {
  for (xmlNode* child = node ? node->children : nullptr; child; child = child->next) {
    if (child->type != XML_ELEMENT_NODE)
      continue;
    if (LocalName(child) == "math" && child->ns && child->ns->href &&
        std::string_view(reinterpret_cast<const char*>(child->ns->href)) == kMathNs)
      return child;
    if (xmlNode* math = FindMath(child))
      return math;
  }
  return nullptr;
}

bool Holds(xmlNode* node, std::string_view prefix, std::string_view name) {
  for (xmlNode* child = node ? node->children : nullptr; child; child = child->next)
    if (Is(child, prefix, name) || Holds(child, prefix, name))
      return true;
  return false;
}

int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z')
    return c - 'A';
  if (c >= 'a' && c <= 'z')
    return c - 'a' + 26;
  if (c >= '0' && c <= '9')
    return c - '0' + 52;
  if (c == '+')
    return 62;
  if (c == '/')
    return 63;
  return -1;
}

// Skips every character outside the alphabet, such as '=', line breaks and spaces. Each character
// adds 6 bits, and a byte is emitted once 8 are held. Example: "TWE=" gives 19, 22, 4, then bytes
// 77 and 97, which is "Ma". Because bits is unsigned, older bits shifted out wrap away harmlessly,
// and only the low count + 8 bits are ever read.
std::string Base64Decoded(std::string_view text) {
  std::string out;
  unsigned bits = 0;
  int count = 0;
  for (const char c : text) {
    const int value = Base64Value(c);
    if (value < 0)
      continue;
    bits = (bits << 6) | static_cast<unsigned>(value);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out += static_cast<char>((bits >> count) & 0xff);
    }
  }
  return out;
}

// The name an equation editor gives its objects, in the object's own bytes (the OLE storage
// names its program as "Equation.3", "Equation.DSMT4", "MathType …").
bool IsEquationEditorObject(std::string_view bytes) {
  for (std::string_view mark : {"Equation.", "MathType", "Equation Native"})
    if (bytes.find(mark) != std::string_view::npos)
      return true;
  // The stream name "Equation Native" in the storage's directory is UTF-16.
  const std::string_view wide("E\0q\0u\0a\0t\0i\0o\0n\0 \0N\0a\0t\0i\0v\0e", 29);
  return bytes.find(wide) != std::string_view::npos;
}

constexpr const char* kSvgNs = "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0";

// A length of the document ("0.711in", "1.8cm", "12pt") in inches; 0 when it is none.
double Inches(const std::string& length) {
  // strtod reads the number and leaves end at the unit. "1.8cm" gives 1.8 / 2.54 ≈ 0.709, and
  // "12pt" gives 12 / 72 ≈ 0.167. An unknown unit, a value of 0 or less, or a value of 1000 or
  // more gives 0.
  char* end = nullptr;
  const double value = std::strtod(length.c_str(), &end);
  const std::string unit = end ? std::string(end) : "";
  const struct {
    const char* unit;
    double perInch;
  } units[] = {{"in", 1}, {"cm", 2.54}, {"mm", 25.4}, {"pt", 72}, {"pc", 6}, {"px", 96}};
  for (const auto& u : units)
    if (unit == u.unit && value > 0 && value < 1000)
      return value / u.perInch;
  return 0;
}

// Builds one object from a frame: its size from svg:width and svg:height, its title and
// description, and its kind from the first draw:object or draw:object-ole child. Once that child
// has set the kind, later object children leave it unchanged. A draw:object is a Formula when it
// holds MathML, a Chart when it holds chart:chart, and Embedded otherwise.
void ReadFrame(xmlNode* frame, DocumentObjects& objects) {
  const std::string name = AttributeOf(frame, "name", kDrawNs);
  DocumentObject object;
  object.widthInches = Inches(AttributeOf(frame, "width", kSvgNs));
  object.heightInches = Inches(AttributeOf(frame, "height", kSvgNs));
  for (xmlNode* child = frame->children; child; child = child->next) {
    if (Is(child, "svg", "title"))
      object.title = TextOf(child);
    else if (Is(child, "svg", "desc"))
      object.description = TextOf(child);
    else if (Is(child, "draw", "object") && object.kind == ObjectKind::Picture) {
      if (xmlNode* math = FindMath(child)) {
        object.kind = ObjectKind::Formula;
        object.formula = FormulaOf(math);
      } else if (Holds(child, "chart", "chart")) {
        object.kind = ObjectKind::Chart;
      } else {
        object.kind = ObjectKind::Embedded;
      }
    } else if (Is(child, "draw", "object-ole") && object.kind == ObjectKind::Picture) {
      object.kind = ObjectKind::Embedded;
      for (xmlNode* data = child->children; data; data = data->next)
        if (Is(data, "office", "binary-data"))
          object.equationEditor = IsEquationEditorObject(Base64Decoded(TextOf(data)));
    }
  }
  // A frame without draw:name adds no object, but the frames inside it are still read below.
  if (!name.empty())
    objects.emplace(name, std::move(object));
  // Frames inside this one (a text box's pictures) are objects of their own.
  std::vector<xmlNode*> stack = {frame->children};
  while (!stack.empty()) {
    xmlNode* node = stack.back();
    stack.pop_back();
    for (; node; node = node->next) {
      if (Is(node, "draw", "frame"))
        ReadFrame(node, objects);
      else if (node->type == XML_ELEMENT_NODE && !Is(node, "draw", "object") &&
               !Is(node, "draw", "object-ole"))
        stack.push_back(node->children);
    }
  }
}

// The elements of the word processor's own drawings; a named one is a picture of the page.
bool IsDrawingElement(std::string_view name) {
  for (std::string_view shape :
       {"g", "custom-shape", "rect", "ellipse", "circle", "line", "polyline", "polygon",
        "regular-polygon", "path", "connector", "measure"})
    if (name == shape)
      return true;
  return false;
}

// The words of a drawing's shapes: each paragraph's text, in order, one blank between them.
void CollectShapeText(xmlNode* node, std::string& text) {
  for (; node; node = node->next) {
    if (Is(node, "text", "p") || Is(node, "text", "h")) {
      const std::string paragraph = TextOf(node);
      if (!paragraph.empty())
        text += (text.empty() ? "" : " ") + paragraph;
    } else if (node->type == XML_ELEMENT_NODE) {
      CollectShapeText(node->children, text);
    }
  }
}

// The extent of a drawing from its own size or, for a group, from its shapes' places and sizes.
void Extent(xmlNode* node, double& left, double& top, double& right, double& bottom) {
  // A shape with both sizes counts as one box at its svg:x and svg:y; a shape without sizes, such
  // as a group, is measured through its drawing children. Example: boxes at (0.5, 0.5) sized 1 x 1
  // and at (2, 1) sized 1 x 0.5 span 0.5 to 3 and 0.5 to 1.5.
  const double width = Inches(AttributeOf(node, "width", kSvgNs));
  const double height = Inches(AttributeOf(node, "height", kSvgNs));
  if (width > 0 && height > 0) {
    const std::string x = AttributeOf(node, "x", kSvgNs);
    const std::string y = AttributeOf(node, "y", kSvgNs);
    // A place of 0 reads as no length; a missing one is the drawing's corner.
    const double atX = x.empty() ? 0 : Inches(x), atY = y.empty() ? 0 : Inches(y);
    left = std::min(left, atX);
    top = std::min(top, atY);
    right = std::max(right, atX + width);
    bottom = std::max(bottom, atY + height);
    return;
  }
  for (xmlNode* child = node->children; child; child = child->next)
    if (child->type == XML_ELEMENT_NODE && Prefix(child) == "draw" &&
        IsDrawingElement(LocalName(child)))
      Extent(child, left, top, right, bottom);
}

void ReadDrawing(xmlNode* drawing, DocumentObjects& objects) {
  const std::string name = AttributeOf(drawing, "name", kDrawNs);
  // An unnamed drawing cannot be looked up by name, so it adds no object.
  if (name.empty())
    return;
  DocumentObject object;
  object.kind = ObjectKind::Drawing;
  for (xmlNode* child = drawing->children; child; child = child->next) {
    if (Is(child, "svg", "title"))
      object.title = TextOf(child);
    else if (Is(child, "svg", "desc"))
      object.description = TextOf(child);
  }
  CollectShapeText(drawing->children, object.text);
  // The extremes start inverted, so a drawing with no sized shape fails the check below and keeps
  // the object's default size.
  double left = 1e9, top = 1e9, right = 0, bottom = 0;
  Extent(drawing, left, top, right, bottom);
  if (right > left && bottom > top) {
    object.widthInches = right - left;
    object.heightInches = bottom - top;
  }
  objects.emplace(name, std::move(object));
}

struct ReaderFree {
  void operator()(xmlTextReader* reader) const { xmlFreeTextReader(reader); }
};

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// The entries of a ZIP package whose text may name a formula.
bool PackageHoldsFormulas(const std::string& bytes) {
  zip_error_t error;
  zip_error_init(&error);
  // With freep 0, libzip does not free bytes, so bytes must outlive the archive. If the open
  // fails, the source is freed here, because only an opened archive takes it over and zip_close
  // releases it.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (!source)
    return false;
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
  if (!archive) {
    zip_source_free(source);
    return false;
  }
  bool found = false;
  const zip_int64_t entries = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < entries && !found; ++i) {
    const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
    zip_stat_t stat;
    if (!name || zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat) != 0)
      continue;
    const std::string_view entry(name);
    const bool text = entry.ends_with(".xml") || entry.ends_with(".rels");
    // Entries ending in .bin or with "Object" in their name are the package's embedded objects;
    // their bytes are searched for equation-editor names.
    const bool object = entry.ends_with(".bin") || Contains(entry, "Object");
    // Only what could name a formula is read, and never more than 64 MiB of it.
    if ((!text && !object) || stat.size > (64u << 20))
      continue;
    zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
    if (!file)
      continue;
    std::string content(static_cast<size_t>(stat.size), '\0');
    const zip_int64_t read = zip_fread(file, content.data(), content.size());
    zip_fclose(file);
    // A failed read returns -1, which leaves the content empty.
    content.resize(read > 0 ? static_cast<size_t>(read) : 0);
    found = Contains(content, "<m:oMath") || Contains(content, "opendocument.formula") ||
            Contains(content, "<math:math") || (object && IsEquationEditorObject(content));
  }
  zip_close(archive);
  return found;
}

// Case-insensitive: "word/media/image1.PNG" counts. A name no longer than the extension, such as
// ".png" alone, does not.
bool IsPictureName(std::string_view name) {
  for (std::string_view extension :
       {".png", ".jpg", ".jpeg", ".gif", ".bmp", ".tif", ".tiff", ".emf", ".wmf", ".svg"}) {
    if (name.size() > extension.size()) {
      std::string end(name.substr(name.size() - extension.size()));
      for (char& c : end)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (end == extension)
        return true;
    }
  }
  return false;
}

} // namespace

// Counts picture entries under word/media/ or Pictures/. A file that does not open as a ZIP
// archive gives 0. zip_discard closes without writing, since nothing was changed.
size_t DocumentPictureCount(const std::filesystem::path& document) {
  int code = 0;
  zip_t* archive = zip_open(document.c_str(), ZIP_RDONLY, &code);
  if (!archive)
    return 0;
  size_t pictures = 0;
  const zip_int64_t entries = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < entries; ++i) {
    const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
    if (!name)
      continue;
    const std::string_view entry(name);
    if ((entry.starts_with("word/media/") || entry.starts_with("Pictures/")) &&
        IsPictureName(entry))
      ++pictures;
  }
  zip_discard(archive);
  return pictures;
}

// The document's size is passed to libxml as an int. Reading stops at the end of the document or
// at the first error, and the objects found up to that point are returned.
DocumentObjects ReadDocumentObjects(std::string_view flatOdt) {
  DocumentObjects objects;
  std::unique_ptr<xmlTextReader, ReaderFree> reader(xmlReaderForMemory(
      flatOdt.data(), static_cast<int>(flatOdt.size()), nullptr, "UTF-8",
      XML_PARSE_NONET | XML_PARSE_HUGE | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  if (!reader)
    return objects;
  int status = xmlTextReaderRead(reader.get());
  while (status == 1) {
    const xmlChar* local = xmlTextReaderConstLocalName(reader.get());
    const xmlChar* ns = xmlTextReaderConstNamespaceUri(reader.get());
    const std::string_view name = local ? reinterpret_cast<const char*>(local) : "";
    if (xmlTextReaderNodeType(reader.get()) == XML_READER_TYPE_ELEMENT && ns &&
        std::string_view(reinterpret_cast<const char*>(ns)) == kDrawNs &&
        (name == "frame" || IsDrawingElement(name))) {
      if (xmlNode* node = xmlTextReaderExpand(reader.get()))
        name == "frame" ? ReadFrame(node, objects) : ReadDrawing(node, objects);
      // Next skips the expanded subtree, so frames and shapes inside it are not read a second
      // time. ReadFrame reaches nested frames itself, and a group (g) is read as one drawing.
      status = xmlTextReaderNext(reader.get());
      continue;
    }
    status = xmlTextReaderRead(reader.get());
  }
  return objects;
}

bool DocumentHoldsFormulas(const std::filesystem::path& document) {
  std::string bytes;
  try {
    bytes = ReadFileBytes(document);
  } catch (const std::exception&) {
    // A file that cannot be read is taken to hold no formulas.
    return false;
  }
  // These four bytes begin a ZIP package, such as DOCX or ODT, whose entries must be read one by
  // one.
  if (bytes.starts_with("PK\x03\x04"))
    return PackageHoldsFormulas(bytes);
  // RTF (Word's equations as \moMath groups, objects as \objclass Equation.3), flat
  // OpenDocument, Word's XML, and the binary format's object storages.
  return Contains(bytes, "\\moMath") || Contains(bytes, "<m:oMath") ||
         Contains(bytes, "<math:math") || Contains(bytes, "opendocument.formula") ||
         Contains(bytes, "http://www.w3.org/1998/Math/MathML") || IsEquationEditorObject(bytes);
}

} // namespace quarbel
