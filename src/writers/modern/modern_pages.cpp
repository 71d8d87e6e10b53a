/*
 * Builds the markup of the modern textbook's pages in Windows-1251. ModernShell wraps a
 * ModernPage's head and body in the whole document: bar, menu place, pager and scripts, with
 * either the program's colours or the teacher's style sheet. The body builders make the content
 * for a document that is not a Word page, for the title page and for the author page. Ukrainian
 * literals are written in UTF-8 and converted through T. Each text is escaped for where it goes:
 * HtmlEscaped for file names, QuotedAttributeText for attribute values, TypedTextAsHtml for record
 * fields.
 */
#include "writers/modern/modern_pages.h"

#include "text/cp1251.h"
#include "text/paths.h"
#include "text/percent_encoding.h"
#include "text/text_case.h"
#include "writers/html_text.h"
#include "writers/textbook_text.h"

namespace quarbel {
namespace {

std::string T(const char* utf8) {
  return Cp1251FromUtf8(utf8);
}

// Sets three CSS custom properties on :root from the look's colours.
std::string ColourStyle(const ModernLook& look) {
  return "<style>:root{--quarbel-menu:" + HtmlColour(look.menuColour) +
         ";--quarbel-page:" + HtmlColour(look.pageColour) +
         ";--quarbel-rule:" + HtmlColour(look.ruleColour) + "}</style>";
}

// Only `href` is escaped. `rel` and `text` go in as given, so callers pass text as markup.
std::string Link(const std::string& rel, const std::string& href, const std::string& text) {
  return "<a rel=\"" + rel + "\" href=\"" + QuotedAttributeText(href) + "\">" + text + "</a>";
}

} // namespace

std::string ModernShell(const ModernPage& page, const ModernLook& look) {
  // An empty styleSheet means the program's own look. That look adds the colour style and the
  // "default-colours" class. Otherwise the teacher's sheet is linked after quarbel.css, so it
  // comes later in the cascade.
  const bool ownLook = look.styleSheet.empty();
  Lines lines = {
      "<!DOCTYPE html>",
      "<html lang=\"uk\">",
      "<head>",
      std::string("<meta charset=\"") + OutputEncodingCharset(look.encoding) + "\">",
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">",
      "<title>" + HtmlEscapedKeepingReferences(page.title) +
          (page.title == look.courseTitle
               ? ""
               : T(" — ") + HtmlEscapedKeepingReferences(look.courseTitle)) +
          "</title>",
      "<link rel=\"stylesheet\" href=\"assets/quarbel.css\">",
  };
  if (ownLook)
    lines.push_back(ColourStyle(look));
  else
    lines.push_back("<link rel=\"stylesheet\" href=\"" + QuotedAttributeText(look.styleSheet) +
                    "\">");
  // The head part, the Word page's own style section, goes in unescaped.
  if (!page.head.empty())
    lines.push_back(page.head);
  lines.push_back("</head>");
  // The page's own name and its neighbours' names go into data- attributes, each escaped for a
  // double-quoted value.
  std::string body = "<body class=\"quarbel" + std::string(ownLook ? " default-colours" : "") +
                     "\" data-page=\"" + QuotedAttributeText(page.name) + "\"";
  if (!page.previous.empty())
    body += " data-prev=\"" + QuotedAttributeText(page.previous) + "\"";
  if (!page.next.empty())
    body += " data-next=\"" + QuotedAttributeText(page.next) + "\"";
  lines.push_back(body + ">");
  lines.insert(
      lines.end(),
      {
          T("<a class=\"skip-link\" href=\"#content\">Перейти до тексту</a>"),
          "<header class=\"topbar\">",
          T("<button type=\"button\" id=\"menu-button\" aria-controls=\"menu\" "
            "aria-expanded=\"false\"><span aria-hidden=\"true\">&#9776;</span><span "
            "class=\"visually-hidden\">Зміст</span></button>"),
          "<a class=\"course-title\" href=\"index.html\">" +
              HtmlEscapedKeepingReferences(look.courseTitle) + "</a>",
          T("<form role=\"search\" id=\"search-form\" onsubmit=\"return false\"><label "
            "class=\"visually-hidden\" for=\"search\">Пошук у посібнику</label><input "
            "type=\"search\" id=\"search\" placeholder=\"Пошук\" autocomplete=\"off\"></form>"),
          T("<a class=\"print-link\" href=\"print.html\">Друкувати посібник</a>"),
          "</header>",
          "<div id=\"search-results\" hidden></div>",
          T("<nav id=\"menu\" aria-label=\"Зміст посібника\"></nav>"),
          "<main id=\"content\">",
          page.body,
          "</main>",
      });
  // The pager appears only when there is a neighbour. The space between its links is added only
  // when both links are there.
  if (!page.previous.empty() || !page.next.empty()) {
    std::string pager = T("<nav class=\"pager\" aria-label=\"Гортання сторінок\">");
    if (!page.previous.empty())
      pager += Link("prev", page.previous, T("&larr; Попередня"));
    if (!page.previous.empty() && !page.next.empty())
      pager += " ";
    if (!page.next.empty())
      pager += Link("next", page.next, T("Наступна &rarr;"));
    lines.push_back(pager + "</nav>");
  }
  // menu.js, which defines window.QUARBEL_MENU, is loaded before quarbel.js.
  lines.insert(lines.end(), {"<script src=\"assets/menu.js\"></script>",
                             "<script src=\"assets/quarbel.js\"></script>", "</body>", "</html>"});
  return JoinLines(lines);
}

std::string ModernDocumentBody(PageKind kind, const std::string& documentPath,
                               const std::string& safeName) {
  // HtmlEscaped also turns '"' into "&quot;", so the same name serves both in alt and in the
  // caption.
  const std::string name = HtmlEscaped(FileNameOf(documentPath));
  // The copy's name is percent-escaped as a link path, then escaped for the double-quoted
  // attribute.
  const std::string file = "other/" + QuotedAttributeText(LinkPathEscaped(safeName));
  switch (kind) {
  case PageKind::Image:
    return "<figure class=\"picture\"><img src=\"" + file + "\" alt=\"" + name + "\"><figcaption>" +
           name + "</figcaption></figure>";
  case PageKind::Video:
    return "<figure class=\"video\"><video controls preload=\"metadata\" src=\"" + file +
           "\"></video><figcaption><a href=\"" + file + "\">" + name + "</a></figcaption></figure>";
  case PageKind::Unlisted:
    return T("<p class=\"document\">Документ \"") + name +
           T("\" має тип, який посібник не може показати.</p>");
  // Every other kind shows a 48×48 icon from img/ chosen by TypeIconTarget, linked to the copy.
  default:
    return "<p class=\"document\"><a href=\"" + file + "\"><img src=\"img/" + TypeIconTarget(kind) +
           "\" alt=\"\" width=\"48\" height=\"48\"> <span>" + name + "</span></a></p>";
  }
}

std::string ModernTitleBody(const RecordValue& title, const std::string& picture) {
  // Every field goes through TypedTextAsHtml, so the teacher's inline formatting stays and all
  // other markup is escaped.
  const auto text = [&](int field) { return TypedTextAsHtml(title.texts[field]); };
  Lines lines = {"<div class=\"title-page\">"};
  if (!picture.empty())
    lines.push_back("<img class=\"logo\" src=\"" + QuotedAttributeText(picture) +
                    T("\" alt=\"Логотип\">"));
  // The university and discipline lines are always written, even when empty. The other fields are
  // written only when they hold text.
  lines.push_back("<p class=\"university\">" + text(University) + "</p>");
  if (!title.texts[Faculty].empty())
    lines.push_back(T("<p class=\"faculty\">Факультет ") + text(Faculty) + "</p>");
  if (!title.texts[Department].empty())
    lines.push_back(T("<p class=\"department\">Кафедра ") + text(Department) + "</p>");
  lines.push_back("<hr>");
  lines.push_back(T("<p class=\"kind\">Електронний посібник з дисципліни:</p>"));
  lines.push_back("<h1>" + text(Discipline) + "</h1>");
  if (!title.texts[Topic].empty())
    lines.push_back(T("<p class=\"topic\">Тема: ") + text(Topic) + "</p>");
  if (!title.texts[Authors].empty()) {
    lines.push_back("<div class=\"authors\">");
    // TypedTextAsHtml leaves line breaks as they are, so SplitLines still sees the author lines.
    // Each line that is not empty becomes a paragraph.
    for (const std::string& line : SplitLines(text(Authors)))
      if (!line.empty())
        lines.push_back("<p>" + line + "</p>");
    lines.push_back("</div>");
  }
  if (!title.texts[CityAndDate].empty())
    lines.push_back("<p class=\"place\">" + text(CityAndDate) + "</p>");
  lines.push_back("</div>");
  return JoinLines(lines);
}

std::string ModernAuthorBody(const RecordValue& author, const std::string& picture) {
  const auto text = [&](int field) { return TypedTextAsHtml(author.texts[field]); };
  Lines lines = {"<div class=\"author-page\">", T("<h1>Інформація про автора</h1>")};
  if (!picture.empty())
    lines.push_back("<img class=\"photo\" src=\"" + QuotedAttributeText(picture) +
                    T("\" alt=\"Фото автора\">"));
  if (!author.texts[Regalia].empty())
    lines.push_back("<p class=\"regalia\">" + text(Regalia) + "</p>");
  // The name line is always written, with the three parts joined by spaces even when one part is
  // empty.
  lines.push_back("<p class=\"name\">" + text(Surname) + " " + text(FirstName) + " " +
                  text(Patronymic) + "</p>");
  // Writes a heading and one paragraph per non-empty line, and writes nothing when the field is
  // empty.
  const auto block = [&](const char* heading, int field) {
    if (author.texts[field].empty())
      return;
    lines.push_back("<h2>" + T(heading) + "</h2>");
    for (const std::string& line : SplitLines(text(field)))
      if (!line.empty())
        lines.push_back("<p>" + line + "</p>");
  };
  block("Контактна інформація", Contacts);
  block("Додаткові відомості", Supplementary);
  lines.push_back("</div>");
  return JoinLines(lines);
}

} // namespace quarbel
