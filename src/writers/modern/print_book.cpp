/*
 * Builds print.html as a list of lines that JoinLines joins into one page. The head holds the
 * charset for the book's encoding, the title, the shared stylesheet, each distinct Word style
 * section and the print style. The body holds the title page (or a heading), a contents list, one
 * section per part in order and the author page when there is one. T turns UTF-8 literals into
 * Windows-1251 so they match the other texts. PartId gives the anchors that the contents list and
 * the sections share, and WithoutScripts strips each part's scripts.
 */
#include "writers/modern/print_book.h"

#include "text/cp1251.h"
#include "writers/html_text.h"
#include "writers/textbook_text.h"

#include <set>

namespace quarbel {
namespace {

// The literals are written in UTF-8, while every other text of the page is Windows-1251.
std::string T(const char* utf8) {
  return Cp1251FromUtf8(utf8);
}

// Every part from a new sheet; what only works on a screen is left out.
const char* const kPrintStyle =
    "<style>"
    "body{margin:0 auto;max-width:48rem;padding:1rem;background:#fff;color:#000}"
    ".print-part,.print-contents,.print-author{break-before:page}"
    ".print-part>h2.print-heading{margin-top:0}"
    "button,input,form,.quarbel-check,script{display:none}"
    "img,video,table{max-width:100%}"
    "@media screen{.print-part,.print-contents,.print-author{border-top:1px solid #888;"
    "margin-top:2rem;padding-top:1rem}}"
    "</style>";

// The anchor of a part inside the printed book.
std::string PartId(const PrintPart& part) {
  // "page7.html" becomes "print-page7-html". Each dot in the name becomes a dash.
  std::string id = "print-" + part.name;
  for (char& c : id)
    if (c == '.')
      c = '-';
  return id;
}

// A page's content without its scripts (the questions' checks): the printed book has none.
std::string WithoutScripts(std::string body) {
  // Each search restarts at `at`, because the erase pulls the rest of the text back. The 9 is the
  // length of "</script>". A script with no closing tag removes everything from it to the end.
  for (size_t at = body.find("<script"); at != std::string::npos; at = body.find("<script", at)) {
    const size_t end = body.find("</script>", at);
    body.erase(at, end == std::string::npos ? std::string::npos : end + 9 - at);
  }
  return body;
}

} // namespace

std::string PrintBookPage(const PrintBook& book) {
  // HtmlEscapedKeepingReferences leaves a character reference such as "&#916;" working while other
  // text is escaped.
  const std::string title = HtmlEscapedKeepingReferences(book.courseTitle);
  Lines lines = {
      "<!DOCTYPE html>",
      "<html lang=\"uk\">",
      "<head>",
      std::string("<meta charset=\"") + OutputEncodingCharset(book.encoding) + "\">",
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">",
      "<title>" + title + T(" — для друку") + "</title>",
      "<link rel=\"stylesheet\" href=\"assets/quarbel.css\">",
  };
  // The Word pages' own styles, each once.
  std::set<std::string> heads;
  // insert().second is true only the first time a head is seen, so each shared style section is
  // written once, where it first appears.
  for (const PrintPart& part : book.parts)
    if (!part.head.empty() && heads.insert(part.head).second)
      lines.push_back(part.head);
  lines.push_back(kPrintStyle);
  lines.push_back("</head>");
  lines.push_back("<body class=\"quarbel print-book\">");
  lines.push_back("<main>");
  if (!book.titleBody.empty())
    lines.insert(lines.end(), {"<section class=\"print-title\">", book.titleBody, "</section>"});
  else
    lines.push_back("<h1>" + title + "</h1>");
  // The list has one entry per part, linking to the same PartId anchors as the sections below. It
  // has an author entry only when the author section below is written.
  lines.push_back(T("<nav class=\"print-contents\" aria-label=\"Зміст\"><h2>Зміст</h2><ol>"));
  for (const PrintPart& part : book.parts)
    lines.push_back("<li><a href=\"#" + PartId(part) + "\">" +
                    HtmlEscapedKeepingReferences(part.title) + "</a></li>");
  if (!book.authorBody.empty())
    lines.push_back(T("<li><a href=\"#print-author\">Інформація про автора</a></li>"));
  lines.push_back("</ol></nav>");
  // Only the parts' bodies lose their scripts. The title and author bodies are inserted as given.
  for (const PrintPart& part : book.parts)
    lines.insert(lines.end(), {"<section class=\"print-part\" id=\"" + PartId(part) + "\">",
                               "<h2 class=\"print-heading\">" +
                                   HtmlEscapedKeepingReferences(part.title) + "</h2>",
                               WithoutScripts(part.body), "</section>"});
  if (!book.authorBody.empty())
    lines.insert(lines.end(), {"<section class=\"print-author\" id=\"print-author\">",
                               book.authorBody, "</section>"});
  lines.insert(lines.end(), {"</main>", "</body>", "</html>"});
  return JoinLines(lines);
}

} // namespace quarbel
