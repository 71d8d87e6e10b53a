/*
 * Builds a small .docx package in memory whose body holds a hyperlinked table of contents inside a
 * content control, followed by the fixture headings and a short paragraph under each. The TocKind
 * chooses the style ids, the bookmark names and where bookmarks sit, the heading style names and
 * the namespaces. Small string helpers emit WordprocessingML runs, paragraphs, field characters
 * and instructions, and MakeTocDocx joins them into document.xml and styles.xml. It then packs
 * those two parts with the content-types and relationship parts through ZipArchive. Each TOC entry
 * links to the same anchor that names its heading's bookmark, so a reader can follow every entry
 * to its heading.
 */
#include "support/toc_fixtures.h"

#include "support/word_fixtures.h"
#include "support/zip_writer.h"

namespace quarbel::testing {
namespace {

// The XML declaration that opens every part of the package.
const char* const kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";

// Gives nothing when there are no properties, so an element without properties carries no empty
// w:rPr or w:pPr.
std::string Properties(const char* tag, const std::string& inside) {
  return inside.empty() ? "" : std::string("<w:") + tag + ">" + inside + "</w:" + tag + ">";
}
// The text is pasted in as it stands and is not escaped; xml:space="preserve" keeps its leading
// and trailing spaces.
std::string Run(const std::string& text, const std::string& properties = "") {
  return "<w:r>" + Properties("rPr", properties) + "<w:t xml:space=\"preserve\">" + text +
         "</w:t></w:r>";
}
std::string Para(const std::string& runs, const std::string& properties = "") {
  return "<w:p>" + Properties("pPr", properties) + runs + "</w:p>";
}
// One field character per run; a field is a begin, its instruction runs, a separate, the shown
// result and an end.
std::string Field(const char* type, const std::string& properties = "") {
  return "<w:r>" + Properties("rPr", properties) + "<w:fldChar w:fldCharType=\"" + type +
         "\"/></w:r>";
}
// Instruction text such as " TOC ..." or " PAGEREF ... ", kept with its spaces.
std::string Instruction(const std::string& text, const std::string& properties = "") {
  return "<w:r>" + Properties("rPr", properties) + "<w:instrText xml:space=\"preserve\">" + text +
         "</w:instrText></w:r>";
}
std::string Style(const std::string& id) {
  return "<w:pStyle w:val=\"" + id + "\"/>";
}
// The search resumes after the inserted text, so a replacement that contains `from` is not
// replaced again: with "a" to "aa", "a" becomes "aa" and the loop ends.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

} // namespace

std::string MakeTocDocx(TocKind kind) {
  // Only RussianStyleIds uses the short ids; every other kind uses Word's English ids. Index 0 is
  // left empty so a heading's level indexes heading and toc directly.
  const bool russian = kind == TocKind::RussianStyleIds;
  const std::string heading[] = {"", russian ? "1" : "Heading1", russian ? "2" : "Heading2"};
  const std::string toc[] = {"", russian ? "11" : "TOC1", russian ? "21" : "TOC2"};
  const std::string link = russian ? "a3" : "Hyperlink";
  const std::string title = russian ? "a4" : "TOCHeading";
  // Marks every run of an entry's page-number part.
  const std::string hidden = "<w:noProof/><w:webHidden/>";

  // The anchor becomes "_Toc_" plus the title's first word; a title without a space gives npos to
  // find, and substr then takes the whole title.
  std::vector<FixtureHeading> headings = FixtureHeadings();
  if (kind == TocKind::CyrillicBookmarks)
    for (FixtureHeading& h : headings)
      h.anchor = "_Toc_" + h.title.substr(0, h.title.find(' '));

  // The title paragraph of the contents; only the Russian kind gets the Russian title.
  std::string contents = Para(Run(russian ? "Оглавление" : "Зміст"), Style(title));
  for (size_t i = 0; i < headings.size(); ++i) {
    const FixtureHeading& h = headings[i];
    std::string runs;
    // The first entry's paragraph also opens the TOC field (begin, instruction, separate), so the
    // entries are the field's result; the lone paragraph after the loop ends it.
    if (i == 0)
      runs += Field("begin") + Instruction(" TOC \\o \"1-3\" \\h \\z \\u ") + Field("separate");
    // A hyperlink to the heading's anchor holding the title, a hidden tab and a nested PAGEREF
    // field whose shown page number is the entry's position, i + 1.
    runs += "<w:hyperlink w:anchor=\"" + h.anchor + "\" w:history=\"1\">" +
            Run(h.title, "<w:rStyle w:val=\"" + link + "\"/><w:noProof/>") + "<w:r><w:rPr>" +
            hidden + "</w:rPr><w:tab/></w:r>" + Field("begin", hidden) +
            Instruction(" PAGEREF " + h.anchor + " \\h ", hidden) + Field("separate", hidden) +
            Run(std::to_string(i + 1), hidden) + Field("end", hidden) + "</w:hyperlink>";
    // The entry's style follows the heading's level, with a right tab stop and a dotted leader.
    contents +=
        Para(runs, Style(toc[h.level]) + "<w:tabs><w:tab w:val=\"right\" w:leader=\"dot\" "
                                         "w:pos=\"9345\"/></w:tabs><w:rPr><w:noProof/></w:rPr>");
  }
  contents += Para(Field("end"));
  // The content control marked as a "Table of Contents" gallery part wraps the whole contents.
  std::string body = "<w:sdt><w:sdtPr><w:id w:val=\"-1\"/><w:docPartObj><w:docPartGallery "
                     "w:val=\"Table of Contents\"/><w:docPartUnique/></w:docPartObj></w:sdtPr>"
                     "<w:sdtEndPr/><w:sdtContent>" +
                     contents + "</w:sdtContent></w:sdt>";
  // Bookmark ids are the heading indexes, and the names are the anchors the entries link to.
  for (size_t i = 0; i < headings.size(); ++i) {
    const FixtureHeading& h = headings[i];
    const std::string id = std::to_string(i);
    const std::string start = "<w:bookmarkStart w:id=\"" + id + "\" w:name=\"" + h.anchor + "\"/>";
    const std::string end = "<w:bookmarkEnd w:id=\"" + id + "\"/>";
    // BookmarksAround puts the bookmark between paragraphs, around the heading paragraph; every
    // other kind puts it inside the paragraph, around the title run.
    if (kind == TocKind::BookmarksAround)
      body += start + Para(Run(h.title), Style(heading[h.level])) + end;
    else
      body += Para(start + Run(h.title) + end, Style(heading[h.level]));
    // A body paragraph numbered from 1 follows each heading.
    body += Para(Run("Текст розділу " + std::to_string(i + 1) + "."));
  }

  const std::string w = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
  std::string document = std::string(kDeclaration) + "<w:document xmlns:w=\"" + w + "\"><w:body>" +
                         body + "<w:sectPr/></w:body></w:document>";
  std::string styles = std::string(kDeclaration) + "<w:styles xmlns:w=\"" + w +
                       "\"><w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\">"
                       "<w:name w:val=\"Normal\"/></w:style>";
  // Each heading style gets an outline level one below its heading level (0 for level 1), which is
  // all OutlineLevelStyles leaves to mark a heading once its name is not "heading N".
  for (int level : {1, 2}) {
    const std::string l = std::to_string(level);
    // Only TranslatedHeadingNames and OutlineLevelStyles change the style names; every other kind
    // keeps "heading 1" and "heading 2".
    const std::string name = kind == TocKind::TranslatedHeadingNames ? "Заголовок " + l
                             : kind == TocKind::OutlineLevelStyles
                                 ? (level == 1 ? "Розділ" : "Підрозділ")
                                 : "heading " + l;
    styles += "<w:style w:type=\"paragraph\" w:styleId=\"" + heading[level] +
              "\"><w:name w:val=\"" + name +
              "\"/><w:basedOn w:val=\"Normal\"/><w:pPr><w:outlineLvl w:val=\"" +
              std::to_string(level - 1) + "\"/></w:pPr><w:rPr><w:b/></w:rPr></w:style>";
    styles += "<w:style w:type=\"paragraph\" w:styleId=\"" + toc[level] +
              "\"><w:name w:val=\"toc " + l + "\"/><w:basedOn w:val=\"Normal\"/></w:style>";
  }
  // The title and hyperlink styles close the styles part, with ids chosen the same Russian or
  // English way.
  styles += "<w:style w:type=\"paragraph\" w:styleId=\"" + title +
            "\"><w:name w:val=\"TOC Heading\"/></w:style><w:style w:type=\"character\" "
            "w:styleId=\"" +
            link + "\"><w:name w:val=\"Hyperlink\"/></w:style></w:styles>";

  std::string relation = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  // Strict changes the main namespace of document.xml and styles.xml and the base of the
  // relationship types; the content-types and package relationships namespaces stay the same.
  if (kind == TocKind::Strict) {
    ReplaceAll(document, w, "http://purl.oclc.org/ooxml/wordprocessingml/main");
    ReplaceAll(styles, w, "http://purl.oclc.org/ooxml/wordprocessingml/main");
    relation = "http://purl.oclc.org/ooxml/officeDocument/relationships/";
  }
  const std::string relationships =
      std::string(kDeclaration) +
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  // Content types, the root relationship to word/document.xml, that document's relationship to
  // styles.xml, and the two parts themselves.
  return ZipArchive(
      {{"[Content_Types].xml",
        std::string(kDeclaration) +
            "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Default Extension=\"rels\" "
            "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
            "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
            "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
            "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
            "<Override PartName=\"/word/styles.xml\" ContentType=\"application/"
            "vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/></Types>"},
       {"_rels/.rels", relationships + "<Relationship Id=\"rId1\" Type=\"" + relation +
                           "officeDocument\" Target=\"word/document.xml\"/></Relationships>"},
       {"word/document.xml", document},
       {"word/_rels/document.xml.rels", relationships + "<Relationship Id=\"rId1\" Type=\"" +
                                            relation +
                                            "styles\" Target=\"styles.xml\"/></Relationships>"},
       {"word/styles.xml", styles}});
}

} // namespace quarbel::testing
