/*
 * Stands in for the word processor in generator tests. It logs every call as a short string in
 * `calls` so tests can compare the exact sequence. `open` fails for file names containing "broken"
 * or "damaged", and otherwise remembers the document. `saveAsWebPage` then writes a windows-1251
 * HTML page whose content is picked by substrings of that remembered name ("toc", "blank",
 * "picture", "wide", "quiz", "slow"), plus any picture files beside it. `open` must therefore come
 * before `saveAsWebPage`.
 */
#include "generator/fake_word_processor.h"

#include "pictures/builtin_icons.h"
#include "text/cp1251.h"
#include "text/error.h"
#include "text/file_bytes.h"

#include <chrono>
#include <thread>

namespace quarbel::testing {

// Returns `installed`, so a test that clears it sees the start fail after the call is still
// logged.
bool FakeWordProcessor::start() {
  calls.push_back("start");
  return installed;
}

void FakeWordProcessor::open(const std::filesystem::path& document) {
  // Logged before the name checks, so a failing open still shows up in `calls`.
  calls.push_back("open " + document.filename().string());
  // "broken" throws a plain Error with a fixed message, while "damaged" throws a DocumentError
  // that carries the full path, so tests can exercise both failure kinds.
  if (document.filename().string().find("broken") != std::string::npos)
    throw Error("cannot open");
  if (document.filename().string().find("damaged") != std::string::npos)
    throw DocumentError(
        Cp1251FromUtf8Lossy("Файл \"" + document.string() + "\" не є документом Word"));
  // Set only once both checks pass, so a failed open leaves the previous document in place.
  document_ = document;
}

void FakeWordProcessor::saveAsWebPage(const std::filesystem::path& page) {
  calls.push_back("save " + page.filename().string());
  // Decided by the opened document's name, not by the page name the caller saves to.
  const bool toc = document_.filename().string().find("toc") != std::string::npos;
  // The Generator and Originator meta tags and the inline style block are here so a test can check
  // that the generator strips them from the saved page.
  std::string text =
      "<html>\r\n<head>\r\n"
      "<meta http-equiv=Content-Type content=\"text/html; charset=windows-1251\">\r\n"
      "<meta name=Generator content=\"Fake\">\r\n"
      "<meta name=Originator content=\"Fake\">\r\n"
      "<title>" +
      document_.filename().string() +
      "</title>\r\n"
      "<style>\r\np.MsoNormal { margin: 0 }\r\n</style>\r\n</head>\r\n<body>\r\n"
      "<div class=Section1>\r\n";
  // Table-of-contents lines point at the _Toc1 and _Toc2 anchors that are written as headings near
  // the end of the page.
  if (toc)
    text += "<p class=MsoToc1><span class=MsoHyperlink><a href=\"#_Toc1\">" +
            Cp1251FromUtf8("Вступ") +
            "</a></span></p>\r\n"
            "<p class=MsoToc2><span class=MsoHyperlink><a href=\"#_Toc2\">" +
            Cp1251FromUtf8("Мета") + "</a></span></p>\r\n";
  const std::string name = document_.filename().string();
  // A page the word processor left empty (as it does when it runs out of memory).
  if (name.find("blank") == std::string::npos)
    text += "<p class=MsoNormal>" + Cp1251FromUtf8("Документ ") + name + "</p>\r\n";
  if (name.find("picture") != std::string::npos) {
    // Named after the page stem: saving "quarbelpage.html" gives "quarbelpage_html_5eed.gif" in
    // the same folder, and the img link to it is relative.
    const std::string picture = page.stem().string() + "_html_5eed.gif";
    WriteFileBytes(page.parent_path() / picture, BuiltInIconGif(BuiltInIcon::Home));
    text += "<p class=MsoNormal><img src=\"" + picture + "\"></p>\r\n";
  }
  if (name.find("wide") != std::string::npos) {
    // What makes a narrow screen scroll sideways: a wide table and a wide picture.
    const std::string picture = page.stem().string() + "_html_w1de.gif";
    WriteFileBytes(page.parent_path() / picture, BuiltInIconGif(BuiltInIcon::Forward));
    // The 1500-pixel table holds eight cells of 180 pixels, so it is wider than its declared
    // width.
    text += "<table width=1500 border=1 cellpadding=4><tr>";
    for (int i = 0; i < 8; ++i)
      text += "<td width=180>" + Cp1251FromUtf8("Механіки розділ ") + std::to_string(i) + "</td>";
    text += "</tr></table>\r\n<p class=MsoNormal><img width=2000 height=120 src=\"" + picture +
            "\"></p>\r\n<p class=MsoNormal>" +
            Cp1251FromUtf8("Теоретична механіка вивчає п&#8217;ять законів руху.") + "</p>\r\n";
  }
  if (name.find("quiz") != std::string::npos)
    // Self-check questions as a teacher types them: the key in bold and in a key line.
    text += Cp1251FromUtf8("<p class=MsoNormal>Питання для самоконтролю</p>\r\n"
                           "<p class=MsoNormal>1. Одиниця сили:</p>\r\n"
                           "<p class=MsoNormal>а) <b>ньютон</b></p>\r\n"
                           "<p class=MsoNormal>б) джоуль</p>\r\n"
                           "<p class=MsoNormal>2. Одиниця маси?</p>\r\n"
                           "<p class=MsoNormal>Відповідь: кілограм; кг</p>\r\n");
  // Delays the save by 150 ms so the conversion takes measurable time while the caller waits.
  if (name.find("slow") != std::string::npos)
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
  // The anchors follow the body text, so the table-of-contents links at the top point further down
  // the page.
  if (toc)
    text += "<h1><a name=\"_Toc1\"></a>" + Cp1251FromUtf8("Вступ") +
            "</h1>\r\n<h2><a name=\"_Toc2\"></a>" + Cp1251FromUtf8("Мета") + "</h2>\r\n";
  text += "</div>\r\n\r\n</body>\r\n</html>\r\n";
  // The page is written in one piece only after all of its parts are assembled.
  WriteFileBytes(page, text);
}

// Only logged; the remembered document is kept.
void FakeWordProcessor::close() {
  calls.push_back("close");
}

void FakeWordProcessor::quit() {
  calls.push_back("quit");
}

} // namespace quarbel::testing
