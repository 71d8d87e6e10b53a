/*
 * Builds the Windows-1251 HTML lines of a GIFT document's page: the title and a heading, then
 * consecutive questions grouped into blocks that QuestionRunLines renders, with each item kept as
 * text becoming a paragraph between blocks. The same blocks are returned in `runs`, in page order.
 */
#include "writers/gift/gift_page.h"

#include "text/cp1251.h"
#include "text/xml_text.h"
#include "writers/question_markup.h"

namespace quarbel {
namespace {

std::string PageText(const std::string& utf8) {
  return Cp1251FromUtf8WithReferences(XmlEscaped(utf8));
}

} // namespace

GiftPage GiftPageOf(const GiftDocument& gift, const std::string& titleUtf8) {
  GiftPage page;
  Lines& lines = page.lines;
  lines = {"<html>",
           "<head>",
           "<meta http-equiv=Content-Type content=\"text/html; charset=windows-1251\">",
           "<title>" + PageText(titleUtf8) + "</title>",
           "</head>",
           "<body lang=UK>",
           "<div class=Section1>",
           "<h1>" + PageText(titleUtf8) + "</h1>"};
  std::vector<Question> run;
  // A block closes at each text item and at the end; its number is its 1-based place in page.runs,
  // counted after it is added.
  const auto endRun = [&] {
    if (run.empty())
      return;
    page.runs.push_back(run);
    const std::vector<std::string> markup =
        QuestionRunLines(run, static_cast<int>(page.runs.size()));
    lines.insert(lines.end(), markup.begin(), markup.end());
    run.clear();
  };
  for (const auto& item : gift.items) {
    if (const Question* question = std::get_if<Question>(&item)) {
      run.push_back(*question);
      continue;
    }
    endRun();
    // Kept as written, line by line.
    std::string text;
    // Escaping comes first so the added <br> stays markup; CR is dropped so a CRLF line end gives
    // one break.
    for (const char c : XmlEscaped(std::get<GiftText>(item).text))
      text += c == '\n' ? std::string("<br>") : c == '\r' ? std::string() : std::string(1, c);
    lines.push_back("<p class=MsoNormal>" + Cp1251FromUtf8WithReferences(text) + "</p>");
  }
  endRun();
  lines.insert(lines.end(), {"</div>", "</body>", "</html>"});
  return page;
}

} // namespace quarbel
