/*
 * Builds the pages that stand in for documents the textbook cannot show as text: an icon linking
 * to the file, an inline picture, a video player or a notice. Each result comes from Framed, which
 * centres the content in a full-size table under a "Page N" title. The pages point into "other/"
 * and "img/" and still need page finishing.
 */
#include "writers/classic/wrapper_pages.h"

#include "text/cp1251.h"
#include "text/paths.h"
#include "text/percent_encoding.h"
#include "text/text_case.h"
#include "writers/html_text.h"

namespace quarbel {
namespace {

std::string Title(int pageNumber) {
  return "<Title>Page " + std::to_string(pageNumber) + "</Title>";
}

// The lines every wrapper page shares around its content: the content stands in a centred
// table, and the head closes only after it.
Lines Framed(int pageNumber, Lines content, bool withScript = false) {
  // The title line matches the one CleanUpWordPage writes, so wrapper pages and text pages are
  // titled the same way.
  Lines lines = {"<HTML lang=\"uk\">", "<head>", Title(pageNumber)};
  // Only the video page asks for the script include, because its player is built by that script.
  if (withScript)
    lines.push_back("<script type=\"text/javascript\" src=\"swfobject.js\"></script>");
  lines.insert(lines.end(), {"<body>", "<Table Width = 100% Height = 100%>", "<TR>",
                             "<TD Align = Center Valign = Middle>"});
  lines.insert(lines.end(), content.begin(), content.end());
  lines.insert(lines.end(), {"</TD>", "</TR>", "</Table>", "</head>", "</body>", "</HTML>"});
  return lines;
}

} // namespace

// Icon kinds map to the file names of the program folder's icons; every other kind gets an empty
// name.
std::string TypeIconSource(PageKind kind) {
  switch (kind) {
  case PageKind::Pdf: return "PDF.PNG";
  case PageKind::DjVu: return "DjVu.PNG";
  case PageKind::MathCad: return "MathCad.PNG";
  case PageKind::Excel: return "Excel.PNG";
  case PageKind::PowerPoint: return "PowerPoint.PNG";
  default: return {};
  }
}

// The textbook copy of an icon is the lowercased source name, so "PowerPoint.PNG" becomes
// "powerpoint.png".
std::string TypeIconTarget(PageKind kind) {
  return LowerCaseText(TypeIconSource(kind));
}

// The link path is escaped for a URL and then quoted for the attribute, while the alt text shows
// the safe name itself, quoted.
Lines IconPage(int pageNumber, const std::string& safeName, PageKind kind) {
  return Framed(pageNumber, {"<A Href=\"other/" + QuotedAttributeText(LinkPathEscaped(safeName)) +
                             "\"><IMG SRC=\"img/" + TypeIconTarget(kind) + "\" Alt=\"" +
                             QuotedAttributeText(safeName) + "\"></A>"});
}

Lines ImagePage(int pageNumber, const std::string& safeName) {
  return Framed(pageNumber, {"<IMG SRC=\"other/" + QuotedAttributeText(LinkPathEscaped(safeName)) +
                             "\" Alt=\"" + QuotedAttributeText(safeName) + "\">"});
}

// The player script fills the element with id Player1 at a fixed 640 by 480 size; the file path is
// escaped for a link and then for a script string literal.
Lines VideoPage(int pageNumber, const std::string& safeName) {
  return Framed(
      pageNumber,
      {"<P Align = Center ID=\"Player1\">",
       "<A Href = \"http://get.adobe.com/flashplayer/\">" +
           Cp1251FromUtf8("Для перегляду мультимедіа, необхідно встановити ") +
           "Adobe Flash Player</A></P>",
       "<script type=\"text/javascript\">",
       "var S1 = new SWFObject(\"mediaplayer.swf\", \"single\", \"640\", \"480\", \"7\");",
       "S1.addParam(\"allowfullscreen\", \"true\");",
       "S1.addParam(\"allowscriptaccess\", \"always\");", "S1.addVariable(\"wmode\", \"opaque\");",
       "S1.addVariable(\"autostart\", \"false\");",
       "S1.addVariable(\"file\", \"other/" + ScriptStringText(LinkPathEscaped(safeName)) + "\");",
       "S1.addVariable(\"stretching\", \"fill\");", "S1.addVariable(\"volume\", \"50\");",
       "S1.write(\"Player1\");", "</script>"},
      true);
}

// Only the file name of the document path is shown, HTML-escaped. The surrounding text is
// converted to Windows-1251 to match the encoding of the other pages.
Lines UnlistedPage(int pageNumber, std::string_view documentPath) {
  return Framed(pageNumber, {Cp1251FromUtf8("<P Align = Center>Документ \"") +
                             HtmlEscaped(FileNameOf(documentPath)) +
                             Cp1251FromUtf8("\" має тип, який посібник не може показати.</P>")});
}

} // namespace quarbel
