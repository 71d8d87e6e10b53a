/*
 * Writes the textbook's fixed pages: the frameset index.html with the menu on the left, title.html
 * from the title record and about.html from the author record. Record texts pass through
 * TypedTextAsHtml into an array with the same indices, and Ukrainian literals go through T before
 * they join the markup. A picture is stored under img/ only when ChosenPicture accepts it, and the
 * page refers to it by the extension it was written with. WriteTitlePage writes index.html itself,
 * so the main frame starts at title.html.
 */
#include "writers/classic/title_page.h"

#include "text/cp1251.h"
#include "writers/html_text.h"

#include <array>

namespace quarbel {
namespace {

// Converts a UTF-8 literal with Cp1251FromUtf8; every Ukrainian text on these pages passes through
// it.
std::string T(const char* utf8) {
  return Cp1251FromUtf8(utf8);
}

const char* const kMenuFrameMarker = "5E0B9D27C4A1F6830D7E2B9C41A5F06E";
const char* const kEmptyCentredParagraph =
    "<P Class = MsoNormal Style = 'Text-Align:Center'>&nbsp;</P>";

// The texts of a record as page markup.
decltype(RecordValue::texts) TextsAsHtml(const RecordValue& record) {
  // Each index gets the HTML of the same index in record.texts, so t[University] and the other
  // fields line up with the record.
  decltype(RecordValue::texts) texts;
  for (size_t i = 0; i < texts.size(); ++i)
    texts[i] = TypedTextAsHtml(record.texts[i]);
  return texts;
}

} // namespace

// Returns a pointer into record, valid while record lives. It is null when the record is
// unchecked, has no picture, or has a picture without bytes, and then no image file or image line
// is written.
const RecordPicture* ChosenPicture(const RecordValue& record) {
  return record.checked && record.picture && !record.picture->bytes.empty() ? &*record.picture
                                                                            : nullptr;
}

void WriteIndexPage(const TextbookFolder& folder, const std::string& discipline, bool titlePage,
                    OutputEncoding encoding) {
  // With an empty discipline the window gets the generic title. The menu frame is 300 pixels wide,
  // and the main frame starts at title.html, or at page1.html when there is no title page.
  const Lines lines = {
      "<HTML lang=\"uk\">",
      discipline.empty() ? T("<Title>Електронний посібник</Title>")
                         : T("<Title>Електронний посібник з дисципліни: ") +
                               TypedTextAsHtml(discipline) + "</Title>",
      CharsetLine(encoding),
      "<FRAMESET COLS=\"300, *\">",
      std::string("<FRAME Src=\"menu.html\" NAME=\"leftFrame\" Alt=\"") + kMenuFrameMarker +
          T("\" Title=\"Меню посібника\">"),
      titlePage ? T("<FRAME Src=\"title.html\" NAME=\"mainFrame\" Title=\"Сторінка посібника\">")
                : T("<FRAME Src=\"page1.html\" NAME=\"mainFrame\" Title=\"Сторінка посібника\">"),
      "</FRAMESET> ",
      "<NOFRAMES>",
      "</NOFRAMES>",
      "</HTML>",
  };
  folder.WriteText("index.html", JoinLines(lines), encoding);
}

void WriteTitlePage(const TextbookFolder& folder, const RecordValue& title,
                    const PageStyle& style) {
  // The title record's discipline names the frameset's window, and the main frame starts at the
  // title page.
  WriteIndexPage(folder, title.texts[Discipline], true, style.encoding);
  const auto t = TextsAsHtml(title);

  // A style file takes over the colours: with one, the sheet is linked and the rule is a fixed
  // grey; without one, the page colour and the rule colour come from style.
  const bool styled = !style.styleSafeName.empty();
  Lines lines = {
      "<HTML lang=\"uk\">",
      T("<Title>Титульна сторінка</Title>"),
      CharsetLine(style.encoding),
      styled ? "<link type=\"text/css\" rel=\"StyleSheet\" href=\"" + style.styleSafeName + "\"/>"
             : "<body BGColor = " + HtmlColour(style.pageColour) + " Text=\"Black\">",
      "<Table Border = \"0\" Width = \"100%\" Align = \"Center\">",
      "<Tr>",
  };
  // The 16% logo cell exists only with a chosen picture; the row then splits 16, 74 and 10
  // percent.
  if (const RecordPicture* logo = ChosenPicture(title)) {
    folder.WriteBytes("img/logo" + logo->extension, logo->bytes);
    lines.push_back("<Td Width = \"16%\">");
    lines.push_back("<P Align = \"Center\"><Img Src=\"img/logo" + logo->extension +
                    T("\" Alt=\"Логотип\" Border = \"0\"></P></Td>"));
  }
  const std::string centredH3 =
      "<H3 Class = MsoNormal Style = 'Text-Align:Center'><Font Face = \"Arial\">";
  const std::string indented =
      "Style = \"Text-Align:Center; Text-Indent:0PT; Margin-Right:0PT; Margin-Left:0;\"";
  lines.insert(lines.end(),
               {
                   "<Td Width = \"74%\"><H2 Align = \"Center\" Class = MsoNormal Style = "
                   "'Text-Align:Center'><Font Face = \"Arial\">" +
                       t[University] + "</Font></H2>",
               });
  // A school has no faculty or department: an empty one's line is left out.
  if (!t[Faculty].empty())
    lines.push_back(centredH3 + T("Факультет ") + t[Faculty] + "</Font></H3>");
  if (!t[Department].empty())
    lines.push_back(centredH3 + T("Кафедра ") + t[Department] + "</Font></H3>");
  // Closes the centre cell on the last line written, whichever of University, Faculty and
  // Department that is.
  lines.back() += "</Td>";
  lines.insert(
      lines.end(),
      {
          "<Td Width = \"10%\"></Td>",
          "</Tr>",
          "</Table>",
          styled ? "<HR Color = \"#C8C8C8\">"
                 : "<HR Color = \"" + HtmlColour(style.ruleColour) + "\">",
          "<P Class = MsoBodyTextIndent2 Style = "
          "'Margin-Right:-2.0PT;Text-Align:Center;Text-Indent:-29.45PT'>",
          "<B Style = 'Mso-Bidi-Font-Weight:Normal'><Span Lang = UK Style = "
          "'Font-Size:12.0PT;Font-Family:Arial'></Span></B></P>",
          kEmptyCentredParagraph,
          kEmptyCentredParagraph,
          kEmptyCentredParagraph,
          "<H3 Class = MsoBodyTextIndent2 " + indented + T(">") +
              T("<Font Face = \"Arial\">Електронний посібник з <Span Style = "
                "\"Font-Family:Arial;\">дисципліни:</Span></Font>"
                "<Font Face = \"Arial\"><Span Style = \"Font-Size:14PT;\"></Span></Font></H3>"),
          "<H2 Class = MsoBodyTextIndent2 " + indented +
              "><B><Font Face = \"Arial\"><Span Style = \"Font-Family:Arial;\">" + t[Discipline] +
              "</Span></Font></B><Font Face = \"Arial\"><Span Style = "
              "\"Font-Size:14PT;\"></Span></Font></H2>",
      });
  // An empty topic leaves out its line, just as an empty faculty or department does.
  if (!t[Topic].empty())
    lines.push_back("<H3 Class = MsoBodyTextIndent2 " + indented +
                    T("><Font Face = \"Arial\"><Span Style = \"Font-Family:Arial;\">Тема: ") +
                    t[Topic] +
                    "</Span></Font><Font Face = \"Arial\"><Span Style = "
                    "\"Font-Size:14PT;\"></Span></Font></H3>");
  lines.insert(lines.end(),
               {kEmptyCentredParagraph, kEmptyCentredParagraph, kEmptyCentredParagraph});
  // The city and date line also closes the body and the page.
  lines.push_back("<H3 Class = MsoBodyText2 Style = 'Margin-Bottom:0CM;Margin-Bottom:.0001PT;"
                  "Text-Align:Center;Line-Height:Normal'><B><Span Lang = UK Style = "
                  "'Font-Family:Arial;Mso-Ansi-Language:UK'>" +
                  t[CityAndDate] + "</Span></B></H3></body></Html>");
  folder.WriteText("title.html", JoinLines(lines), style.encoding);
}

void WriteAuthorPage(const TextbookFolder& folder, const RecordValue& author,
                     const PageStyle& style) {
  const auto t = TextsAsHtml(author);
  const std::string margin = "<Div Style=\"Margin-Top:50PX\"></Div>";
  Lines lines = {
      "<HTML lang=\"uk\">",
      T("<Title>Інформація про автора</Title>"),
      CharsetLine(style.encoding),
      "<body>",
      style.styleSafeName.empty()
          ? "<body BGColor = " + HtmlColour(style.pageColour) + ">"
          : "<link type=\"text/css\" rel=\"StyleSheet\" href=\"" + style.styleSafeName + "\"/>",
      "<Font Face=\"Arial\">",
      "<P Align=Center>",
      T("<Font Size=3><B>Інформація про автора:</B>"),
      margin,
  };
  // The photo and the margin after it appear only with a chosen picture.
  if (const RecordPicture* photo = ChosenPicture(author)) {
    folder.WriteBytes("img/photo" + photo->extension, photo->bytes);
    lines.insert(lines.end(),
                 {"<P Align=Center>",
                  "<IMG SRC=\"img/photo" + photo->extension + T("\" Alt=\"Фото автора\">"),
                  margin});
  }
  // Surname, first name and patronymic are joined with blanks, so an empty part still leaves its
  // blank.
  lines.insert(
      lines.end(),
      {"<P Align=Center>", "<Font Size=3><B>" + t[Regalia] + "</B>", "<P Align=Center>",
       "<Font Size=3><B>" + t[Surname] + " " + t[FirstName] + " " + t[Patronymic] + "</B>"});
  if (!t[Contacts].empty()) {
    lines.insert(lines.end(),
                 {margin, "<P Align=Center>", T("<Font Size=3><B>Контактна інформація:</B>")});
    // Writes one centred bold paragraph for each non-empty contact line; blank lines are skipped.
    for (const std::string& contact : SplitLines(t[Contacts])) {
      if (!contact.empty())
        lines.insert(lines.end(), {"<P Align=Center>", "<Font Size=3><B>" + contact + "</B>"});
    }
  }
  // The font tag is prefixed before the split, so it lands on the first line only and the other
  // lines follow as they are.
  if (!t[Supplementary].empty()) {
    lines.insert(lines.end(), {margin, "<P Align=Center>",
                               T("<Font Size=3><B>Додаткові відомості:</B>"), "<P Align=Justify>"});
    // The text keeps its own line breaks.
    for (const std::string& line : SplitLines("<Font Size=3>" + t[Supplementary]))
      lines.push_back(line);
  }
  // Closes the font opened at the top and ends the page.
  lines.insert(lines.end(), {"</Font>", "</body>", "</HTML>"});
  folder.WriteText("about.html", JoinLines(lines), style.encoding);
}

} // namespace quarbel
