/*
 * Reads the title a document gives itself from its bytes alone. DocumentTitle reads the whole file
 * and picks a reader by the lowercased extension. For ZIP packages, ZipEntry pulls one entry out
 * of the package, and FirstText parses it with libxml2 and returns the first matching element that
 * has non-blank text. The properties' Dublin Core title is tried first, then the body's first
 * heading. RTF and PDF files are scanned as raw text for their title field, and every reader
 * returns UTF-8 with runs of blanks collapsed.
 */
#include "wordproc/document_title.h"

#include "text/blanks.h"
#include "text/cp1251.h"
#include "text/file_bytes.h"
#include "text/paths.h"
#include "text/text_case.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <zip.h>

#include <cctype>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace quarbel {
namespace {

// Largest entry ZipEntry will inflate: 64 << 20 = 67,108,864 bytes. A larger entry reads as
// absent, so its title is empty.
constexpr size_t kLargestPart = 64u << 20;

// A code point of a title; half of a surrogate pair left alone is no character.
void AppendCodePoint(std::string& out, char32_t c) {
  AppendUtf8(out, (c >= 0xD800 && c < 0xE000) || c > 0x10FFFF ? U'\uFFFD' : c);
}

// Each byte is its own code point, so 0xE9 becomes U+00E9, two bytes in UTF-8.
std::string Utf8FromLatin1(std::string_view bytes) {
  std::string out;
  for (const char c : bytes)
    AppendCodePoint(out, static_cast<unsigned char>(c));
  return out;
}

// One entry of a ZIP package; empty when it is not there.
std::string ZipEntry(const std::string& bytes, const char* wanted) {
  zip_error_t error;
  zip_error_init(&error);
  // With freep 0 the source does not own the buffer, so `bytes` must outlive the archive.
  // zip_open_from_source takes the source over on success, which is why it is freed here only when
  // opening fails.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (!source)
    return {};
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
  if (!archive) {
    zip_source_free(source);
    return {};
  }
  std::string content;
  zip_stat_t stat;
  // The size must be known and within kLargestPart before the buffer is sized to it. A short read
  // trims the content, and a failed one leaves it empty.
  if (zip_stat(archive, wanted, 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) &&
      stat.size <= kLargestPart) {
    if (zip_file_t* file = zip_fopen(archive, wanted, 0)) {
      content.resize(static_cast<size_t>(stat.size));
      const zip_int64_t read = zip_fread(file, content.data(), content.size());
      zip_fclose(file);
      content.resize(read > 0 ? static_cast<size_t>(read) : 0);
    }
  }
  zip_close(archive);
  return content;
}

using XmlDocument = std::unique_ptr<xmlDoc, void (*)(xmlDoc*)>;

// NONET keeps the parser off the network, NOERROR and NOWARNING silence libxml2's reports, and
// HUGE lifts its size limits. A failed parse gives a null document, which FirstText checks.
XmlDocument ReadXml(const std::string& text) {
  return XmlDocument(
      xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE),
      xmlFreeDoc);
}

std::string_view NameOf(const xmlNode* node) {
  return reinterpret_cast<const char*>(node->name);
}

// xmlNodeGetContent joins the text of all descendants, so a heading split across several runs
// reads as one string.
std::string TextOf(xmlNode* node) {
  xmlChar* text = xmlNodeGetContent(node);
  std::string out = text ? reinterpret_cast<const char*>(text) : "";
  xmlFree(text);
  return CollapsedBlanks(out);
}

// The first element for which `match` holds, in document order, with text.
template <typename Match> xmlNode* FindFirst(xmlNode* node, const Match& match) {
  // Depth first. An element that matches but holds only blanks is passed over, and its descendants
  // are still searched.
  for (; node; node = node->next) {
    if (node->type == XML_ELEMENT_NODE && match(node) && !TextOf(node).empty())
      return node;
    if (xmlNode* found = FindFirst(node->children, match))
      return found;
  }
  return nullptr;
}

std::string FirstText(const std::string& xml, const auto& match) {
  // A missing ZIP entry arrives here as an empty string and gives an empty title without parsing.
  if (xml.empty())
    return {};
  const XmlDocument document = ReadXml(xml);
  if (!document)
    return {};
  xmlNode* found = FindFirst(xmlDocGetRootElement(document.get()), match);
  return found ? TextOf(found) : std::string();
}

// Dublin Core's title, which both OOXML and OpenDocument properties use.
bool IsDcTitle(xmlNode* node) {
  // The namespace URI decides, not the prefix, so any prefix bound to Dublin Core matches.
  return NameOf(node) == "title" && node->ns && node->ns->href &&
         std::string_view(reinterpret_cast<const char*>(node->ns->href)) ==
             "http://purl.org/dc/elements/1.1/";
}

bool IsOpenDocumentHeading(xmlNode* node) {
  // Any element named h matches, whatever its namespace.
  return NameOf(node) == "h";
}

// A paragraph of WordprocessingML in a heading or title style.
bool IsWordHeading(xmlNode* paragraph) {
  // Only the first pStyle found decides. Its val is lowercased, so "Title" and "Heading1" match,
  // as does a style id of "1"; a paragraph with no style is no heading.
  if (NameOf(paragraph) != "p")
    return false;
  for (xmlNode* child = paragraph->children; child; child = child->next) {
    if (child->type != XML_ELEMENT_NODE || NameOf(child) != "pPr")
      continue;
    for (xmlNode* property = child->children; property; property = property->next) {
      if (property->type != XML_ELEMENT_NODE || NameOf(property) != "pStyle")
        continue;
      xmlChar* value = nullptr;
      for (xmlAttr* attribute = property->properties; attribute; attribute = attribute->next)
        if (std::string_view(reinterpret_cast<const char*>(attribute->name)) == "val")
          value = xmlNodeGetContent(attribute->children);
      const std::string style = value ? LowerCaseText(reinterpret_cast<const char*>(value)) : "";
      xmlFree(value);
      return style == "title" || style == "heading1" || style == "1";
    }
  }
  return false;
}

// RTF's {\title …} with its escapes: \'hh in the document's code page (Windows-1251 unless it
// says 1252), \uN with its replacement character.
std::string RtfTitle(const std::string& rtf) {
  // Only the first {\title group is read.
  const size_t start = rtf.find("{\\title");
  if (start == std::string::npos)
    return {};
  // Latin-1 stands in for code page 1252. Any other code page, or none, is read as Windows-1251.
  const bool latin = rtf.find("\\ansicpg1252") != std::string::npos;
  std::string out;
  // Scanning starts after the seven characters of "{\title" and stops at the group's closing
  // brace. Raw CR, LF and '{' are dropped.
  for (size_t i = start + 7; i < rtf.size() && rtf[i] != '}'; ++i) {
    if (rtf[i] != '\\') {
      if (rtf[i] != '\r' && rtf[i] != '\n' && rtf[i] != '{')
        out += rtf[i];
      continue;
    }
    // \'hh carries one byte in two hex digits; \'c0 is 0xC0, which is "А" in Windows-1251 or "À"
    // as Latin-1. The i += 3 plus the loop's ++i skips all four characters.
    if (i + 3 < rtf.size() && rtf[i + 1] == '\'') {
      const char byte = static_cast<char>(std::stoi(rtf.substr(i + 2, 2), nullptr, 16));
      out += latin ? Utf8FromLatin1(std::string(1, byte)) : Utf8FromCp1251(std::string(1, byte));
      i += 3;
    } else if (i + 2 < rtf.size() && rtf[i + 1] == 'u' &&
               (std::isdigit(static_cast<unsigned char>(rtf[i + 2])) || rtf[i + 2] == '-')) {
      size_t end = i + 2;
      long code = std::strtol(rtf.c_str() + end, nullptr, 10);
      while (end < rtf.size() &&
             (std::isdigit(static_cast<unsigned char>(rtf[end])) || rtf[end] == '-'))
        ++end;
      if (code < 0)
        code += 65536;
      AppendCodePoint(out, static_cast<char32_t>(code));
      i = end; // its replacement character is skipped
      if (i < rtf.size() && rtf[i] == ' ')
        ++i;
    } else if (i + 1 < rtf.size() && !std::isalpha(static_cast<unsigned char>(rtf[i + 1]))) {
      out += rtf[++i]; // \\ \{ \}
    } else {
      // The letters of any other control word, and one space after them, are dropped.
      while (i + 1 < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[i + 1])))
        ++i; // a control word
      if (i + 1 < rtf.size() && rtf[i + 1] == ' ')
        ++i;
    }
  }
  return CollapsedBlanks(out);
}

// A PDF's /Title when its information dictionary is written plainly: a literal or hexadecimal
// string, UTF-16 with its byte order mark or PDFDocEncoding (Latin-1 for letters).
std::string PdfTitle(const std::string& pdf) {
  // rfind takes the last /Title in the file. Only a literal (...) or hex <...> string right after
  // the key is read; an indirect reference gives an empty title.
  const size_t at = pdf.rfind("/Title");
  if (at == std::string::npos)
    return {};
  size_t i = at + 6;
  while (i < pdf.size() && (pdf[i] == ' ' || pdf[i] == '\r' || pdf[i] == '\n'))
    ++i;
  std::string bytes;
  if (i < pdf.size() && pdf[i] == '(') {
    // Unescaped parentheses nest, and depth counts them, so (a(b)c) reads as a(b)c.
    int depth = 1;
    for (++i; i < pdf.size(); ++i) {
      const char c = pdf[i];
      if (c == '\\' && i + 1 < pdf.size()) {
        const char next = pdf[++i];
        // Up to three octal digits are read: \101 is 65, "A". i steps back one because the loop's
        // ++i moves past the last digit again.
        if (next >= '0' && next <= '7') {
          int value = 0;
          for (int n = 0; n < 3 && i < pdf.size() && pdf[i] >= '0' && pdf[i] <= '7'; ++n, ++i)
            value = value * 8 + (pdf[i] - '0');
          --i;
          bytes += static_cast<char>(value);
        } else {
          bytes += next == 'n' ? '\n' : next == 'r' ? '\r' : next == 't' ? '\t' : next;
        }
        continue;
      }
      if (c == '(')
        ++depth;
      if (c == ')' && --depth == 0)
        break;
      bytes += c;
    }
  } else if (i < pdf.size() && pdf[i] == '<') {
    // Non-hex characters are skipped, and an odd count is padded with 0, so <4> gives the byte
    // 0x40.
    std::string digits;
    for (++i; i < pdf.size() && pdf[i] != '>'; ++i)
      if (std::isxdigit(static_cast<unsigned char>(pdf[i])))
        digits += pdf[i];
    if (digits.size() % 2)
      digits += '0';
    for (size_t d = 0; d < digits.size(); d += 2)
      bytes += static_cast<char>(std::stoi(digits.substr(d, 2), nullptr, 16));
  } else {
    return {};
  }
  std::string out;
  // FE FF marks UTF-16BE. A high surrogate followed by a unit is combined: D83D DE00 gives 0x10000
  // + (0x3D << 10) + 0x200 = 0x1F600. An odd trailing byte is dropped.
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFE &&
      static_cast<unsigned char>(bytes[1]) == 0xFF) {
    for (size_t b = 2; b + 1 < bytes.size(); b += 2) {
      char32_t unit =
          (static_cast<unsigned char>(bytes[b]) << 8) | static_cast<unsigned char>(bytes[b + 1]);
      if (unit >= 0xD800 && unit < 0xDC00 && b + 3 < bytes.size()) {
        const char32_t low = (static_cast<unsigned char>(bytes[b + 2]) << 8) |
                             static_cast<unsigned char>(bytes[b + 3]);
        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        b += 2;
      }
      AppendCodePoint(out, unit);
    }
  } else {
    // Without the mark, PDFDocEncoding is read as Latin-1.
    out = Utf8FromLatin1(bytes);
  }
  return CollapsedBlanks(out);
}

} // namespace

std::string DocumentTitle(const std::filesystem::path& document) {
  std::string bytes;
  try {
    // An unreadable file gives an empty title.
    bytes = ReadFileBytes(document);
  } catch (const std::exception&) {
    return {};
  }
  const std::string extension = LowerCaseText(ExtensionOf(document.string()));
  // .docm, .dotx and .dotm are read exactly like .docx. In every package branch the property title
  // wins, and the first heading is tried only when it is empty.
  if (extension == ".docx" || extension == ".docm" || extension == ".dotx" ||
      extension == ".dotm") {
    std::string title = FirstText(ZipEntry(bytes, "docProps/core.xml"), IsDcTitle);
    if (title.empty())
      title = FirstText(ZipEntry(bytes, "word/document.xml"), IsWordHeading);
    return title;
  }
  if (extension == ".odt") {
    std::string title = FirstText(ZipEntry(bytes, "meta.xml"), IsDcTitle);
    if (title.empty())
      title = FirstText(ZipEntry(bytes, "content.xml"), IsOpenDocumentHeading);
    return title;
  }
  if (extension == ".fodt") {
    std::string title = FirstText(bytes, IsDcTitle);
    if (title.empty())
      title = FirstText(bytes, IsOpenDocumentHeading);
    return title;
  }
  if (extension == ".rtf")
    return RtfTitle(bytes);
  if (extension == ".pdf")
    return PdfTitle(bytes);
  // Any other extension, .doc among them, gives no title.
  return {};
}

} // namespace quarbel
