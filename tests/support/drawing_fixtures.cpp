/*
 * Builds, in memory, a .docx whose body holds a column chart, two groups of shapes, a WordArt
 * shape and two pictures, along with the EMF bytes for one of those pictures. Small string
 * builders nest into one another to form document.xml: Run and Para for text, Inline for each
 * drawing, and ShapeXml, Group and PictureXml for what a drawing holds. Chart writes the chart
 * part, and Record with Put32 and Put16 lays out EMF records as little-endian bytes.
 * MakeDrawingsDocx joins the parts through relationship ids that have to agree between
 * document.xml and its .rels file, then hands each part to ZipArchive.
 */
#include "support/drawing_fixtures.h"

#include "support/zip_writer.h"

#include <cstdint>
#include <initializer_list>

namespace quarbel::testing {
namespace {

const char* const kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";
// The prefixes are declared once on w:document, so every fragment built below can use them without
// declaring its own. mc:Ignorable names wps and wpg, the prefixes of the shape and group elements.
const char* const kWordNamespaces =
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
    "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\" "
    "xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
    "xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\" "
    "xmlns:wpg=\"http://schemas.microsoft.com/office/word/2010/wordprocessingGroup\" "
    "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
    "mc:Ignorable=\"wps wpg\"";
// The graphicData uri tells a reader what kind of content an Inline holds, and it has to match
// that content: group XML goes with kGroupUri, a single wps:wsp with kShapeUri, pic:pic with
// kPictureUri, and a c:chart reference with kChartUri.
const char* const kGroupUri = "http://schemas.microsoft.com/office/word/2010/wordprocessingGroup";
const char* const kShapeUri = "http://schemas.microsoft.com/office/word/2010/wordprocessingShape";
const char* const kPictureUri = "http://schemas.openxmlformats.org/drawingml/2006/picture";
const char* const kChartUri = "http://schemas.openxmlformats.org/drawingml/2006/chart";

// The text is spliced in without XML escaping, so callers pass only text free of markup
// characters. xml:space="preserve" keeps spaces at its edges.
std::string Run(const std::string& text) {
  return "<w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r>";
}
std::string Para(const std::string& content) {
  return "<w:p>" + content + "</w:p>";
}
// Takes long long, so one function converts both the long sizes and the int ids.
std::string N(long long value) {
  return std::to_string(value);
}

// A drawing in the line of text: its size in EMU, its name and description, its content.
std::string Inline(int id, const std::string& name, long cx, long cy, const char* uri,
                   const std::string& data, const char* description = nullptr) {
  // A null description drops the descr attribute altogether rather than writing an empty one,
  // which is how Picture 8 ends up with no description.
  const std::string descr = description ? std::string(" descr=\"") + description + "\"" : "";
  return "<w:r><w:drawing><wp:inline><wp:extent cx=\"" + N(cx) + "\" cy=\"" + N(cy) +
         "\"/><wp:docPr id=\"" + N(id) + "\" name=\"" + name + "\"" + descr +
         "/><a:graphic><a:graphicData uri=\"" + uri + "\">" + data +
         "</a:graphicData></a:graphic></wp:inline></w:drawing></w:r>";
}

// x and y are the offset and cx and cy the size, in the group's child coordinates in EMU. geometry
// is a preset shape name and fill a hex RGB colour. words and warp stay null when the shape has
// neither.
struct Shape {
  long x, y, cx, cy;
  const char* geometry;
  const char* fill;
  const char* words = nullptr;
  const char* warp = nullptr; // WordArt's text warp
};

std::string ShapeXml(int id, const Shape& s) {
  // Words become a text box holding a single paragraph. bodyPr is written in every case, but it
  // holds prstTxWarp only when a warp is set.
  const std::string words =
      s.words ? "<wps:txbx><w:txbxContent>" + Para(Run(s.words)) + "</w:txbxContent></wps:txbx>"
              : "";
  const std::string warp =
      s.warp ? std::string("<a:prstTxWarp prst=\"") + s.warp + "\"><a:avLst/></a:prstTxWarp>" : "";
  return "<wps:wsp><wps:cNvPr id=\"" + N(id) + "\" name=\"Shape " + N(id) +
         "\"/><wps:cNvSpPr/><wps:spPr><a:xfrm><a:off x=\"" + N(s.x) + "\" y=\"" + N(s.y) +
         "\"/><a:ext cx=\"" + N(s.cx) + "\" cy=\"" + N(s.cy) + "\"/></a:xfrm><a:prstGeom prst=\"" +
         s.geometry + "\"><a:avLst/></a:prstGeom><a:solidFill><a:srgbClr val=\"" + s.fill +
         "\"/></a:solidFill></wps:spPr>" + words + "<wps:bodyPr>" + warp +
         "</wps:bodyPr></wps:wsp>";
}

std::string Group(long cx, long cy, int firstId, std::initializer_list<Shape> shapes) {
  // chOff and chExt are given the same origin and size as off and ext, so child coordinates map
  // one to one onto the group's extent and a shape's x and y can be read directly as EMU inside
  // the drawing.
  std::string out = "<wpg:wgp><wpg:cNvGrpSpPr/><wpg:grpSpPr><a:xfrm><a:off x=\"0\" "
                    "y=\"0\"/><a:ext cx=\"" +
                    N(cx) + "\" cy=\"" + N(cy) + "\"/><a:chOff x=\"0\" y=\"0\"/><a:chExt cx=\"" +
                    N(cx) + "\" cy=\"" + N(cy) + "\"/></a:xfrm></wpg:grpSpPr>";
  // Shape ids run consecutively from firstId. The diagram's three boxes get 11, 12 and 13, and the
  // second group's shapes get 21 and 22.
  int id = firstId;
  for (const Shape& shape : shapes)
    out += ShapeXml(id++, shape);
  return out + "</wpg:wgp>";
}

std::string PictureXml(int id, const char* file, const char* relation, long cx, long cy) {
  return "<pic:pic><pic:nvPicPr><pic:cNvPr id=\"" + N(id) + "\" name=\"" + file +
         "\"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip r:embed=\"" + relation +
         "\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm><a:off x=\"0\" "
         "y=\"0\"/><a:ext cx=\"" +
         N(cx) + "\" cy=\"" + N(cy) +
         "\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic>";
}

// A column chart as Word writes it: the series with its colour and its values kept in the
// chart itself.
std::string Chart() {
  std::string points;
  const char* seconds[] = {"1 с", "2 с", "3 с"};
  const char* speeds[] = {"2", "4", "6"};
  std::string categories, values;
  // A category and its value share idx i, pairing "1 с" with 2, "2 с" with 4 and "3 с" with 6. The
  // loop count of 3 has to agree with both ptCount values below.
  for (int i = 0; i < 3; ++i) {
    categories += "<c:pt idx=\"" + N(i) + "\"><c:v>" + seconds[i] + "</c:v></c:pt>";
    values += "<c:pt idx=\"" + N(i) + "\"><c:v>" + speeds[i] + "</c:v></c:pt>";
  }
  // barDir col with clustered grouping gives a column chart, and autoTitleDeleted suppresses the
  // title. barChart lists axis ids 1 and 2, and the category and value axes each name the other in
  // crossAx, so changing an id means changing it in all four places.
  return std::string(kDeclaration) +
         "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
         "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
         "<c:chart><c:autoTitleDeleted val=\"1\"/><c:plotArea><c:layout/><c:barChart>"
         "<c:barDir val=\"col\"/><c:grouping val=\"clustered\"/><c:varyColors val=\"0\"/>"
         "<c:ser><c:idx val=\"0\"/><c:order val=\"0\"/><c:tx><c:v>Швидкість</c:v></c:tx>"
         "<c:spPr><a:solidFill><a:srgbClr val=\"4472C4\"/></a:solidFill></c:spPr>"
         "<c:cat><c:strLit><c:ptCount val=\"3\"/>" +
         categories +
         "</c:strLit></c:cat><c:val><c:numLit><c:formatCode>General</c:formatCode>"
         "<c:ptCount val=\"3\"/>" +
         values +
         "</c:numLit></c:val></c:ser><c:axId val=\"1\"/><c:axId val=\"2\"/></c:barChart>"
         "<c:catAx><c:axId val=\"1\"/><c:scaling><c:orientation val=\"minMax\"/></c:scaling>"
         "<c:delete val=\"0\"/><c:axPos val=\"b\"/><c:crossAx val=\"2\"/></c:catAx>"
         "<c:valAx><c:axId val=\"2\"/><c:scaling><c:orientation val=\"minMax\"/></c:scaling>"
         "<c:delete val=\"0\"/><c:axPos val=\"l\"/><c:crossAx val=\"1\"/></c:valAx>"
         "</c:plotArea><c:plotVisOnly val=\"1\"/></c:chart></c:chartSpace>";
}

// Writes the least significant byte first, so 88 becomes the bytes 58 00 00 00.
void Put32(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i)
    out += static_cast<char>((value >> (8 * i)) & 0xff);
}

// Uses the same low-byte-first order for two bytes. value >> 8 is the high byte of the 16-bit
// value.
void Put16(std::string& out, std::uint16_t value) {
  out += static_cast<char>(value & 0xff);
  out += static_cast<char>(value >> 8);
}

// One EMF record: its type, its size and its 32-bit fields.
std::string Record(std::uint32_t type, std::initializer_list<std::uint32_t> fields) {
  std::string out;
  Put32(out, type);
  // The size counts the 8 bytes of type and size plus 4 per field, so Record(43, {10, 10, 150,
  // 70}) is 24 bytes and Record(14, {0, 16, 20}) is 20.
  Put32(out, static_cast<std::uint32_t>(8 + 4 * fields.size()));
  for (const std::uint32_t field : fields)
    Put32(out, field);
  return out;
}

} // namespace

// The records are built first because the header has to carry their total size.
std::string MakeEmfPicture() {
  // EMR_RECTANGLE (43) and EMR_ELLIPSE (42) with their boxes in pixels, then EMR_EOF (14).
  const std::string records =
      Record(43, {10, 10, 150, 70}) + Record(42, {60, 20, 100, 60}) + Record(14, {0, 16, 20});
  std::string header;
  Put32(header, 1);  // EMR_HEADER
  // 88 is the sum of the fields written here: 8 for type and size, 16 for bounds, 16 for frame, 4
  // each for the signature, version, total size and record count, 2 + 2 for handles, 12 for
  // description and palette, and 16 for the device sizes.
  Put32(header, 88); // its size without a description
  for (std::uint32_t bound : {0u, 0u, 160u, 80u})
    Put32(header, bound); // the picture's bounds in pixels
  for (std::uint32_t frame : {0u, 0u, 5000u, 2500u})
    Put32(header, frame);    // its frame in hundredths of a millimetre
  Put32(header, 0x464D4520); // " EMF"
  Put32(header, 0x10000);
  // The total file size: 88 + 24 + 24 + 20 = 156 bytes.
  Put32(header, static_cast<std::uint32_t>(88 + records.size()));
  Put32(header, 4); // records, the header's included
  Put16(header, 1); // handles
  Put16(header, 0);
  for (std::uint32_t field : {0u, 0u, 0u}) // description's length and place, palette entries
    Put32(header, field);
  for (std::uint32_t size : {1024u, 768u, 320u, 240u}) // the device in pixels, then millimetres
    Put32(header, size);
  return header + records;
}

// Each caption gets a paragraph of its own, followed by its drawing in another paragraph. The
// docPr ids run from 3 to 8 so that no two drawings share one.
std::string MakeDrawingsDocx(const std::string& png) {
  std::string body;
  body += Para(Run("Графік швидкості візка:"));
  // The chart itself is not inline. rIdChart is resolved by documentRels to charts/chart1.xml,
  // which Chart() fills.
  body += Para(Inline(3, "Chart 3", 4000000, 2400000, kChartUri, "<c:chart r:id=\"rIdChart\"/>",
                      kChartDescription));
  body += Para(Run("Причини руху:"));
  // The boxes' words, joined in this order with single spaces, equal kDiagramWords. Boxes 1400000
  // wide at x = 0, 1700000 and 3400000 leave gaps of 300000, and the last one ends at 4800000,
  // exactly the group's width.
  body += Para(Inline(4, "Group 4", 4800000, 900000, kGroupUri,
                      Group(4800000, 900000, 11,
                            {{0, 0, 1400000, 900000, "roundRect", "4472C4", "Сила"},
                             {1700000, 0, 1400000, 900000, "roundRect", "4472C4", "Прискорення"},
                             {3400000, 0, 1400000, 900000, "roundRect", "4472C4", "Рух"}})));
  body += Para(Run("Візок і нитка:"));
  // A 900000 circle sits on the left. A bar 100000 high runs from x = 900000 to 1800000 at y =
  // 400000, which centres it in the 900000 height. Neither shape has words, so neither gets a text
  // box.
  body += Para(Inline(5, "Group 5", 1800000, 900000, kGroupUri,
                      Group(1800000, 900000, 21,
                            {{0, 0, 900000, 900000, "ellipse", "C00000"},
                             {900000, 400000, 900000, 100000, "rect", "000000"}})));
  body += Para(Run("Тема лекції:"));
  // The WordArt is a single shape rather than a group, so its content is one wps:wsp under
  // kShapeUri: a white rectangle whose words carry the textArchUp warp.
  body += Para(
      Inline(6, "WordArt 6", 3000000, 700000, kShapeUri,
             ShapeXml(31, {0, 0, 3000000, 700000, "rect", "FFFFFF", kWordArtWords, "textArchUp"})));
  body += Para(Run("Прилад:"));
  // 1524000 × 762000 EMU is 160 × 80 pixels at 9525 EMU per pixel (96 pixels per inch), which
  // matches the EMF's bounds. Its 2:1 ratio also matches the EMF frame of 5000 × 2500.
  body += Para(Inline(7, "Picture 7", 1524000, 762000, kPictureUri,
                      PictureXml(7, "device.emf", "rIdEmf", 1524000, 762000), kEmfDescription));
  // 609600 EMU is 64 pixels at the same rate, in both directions. No description is passed, so
  // this picture has none.
  body += Para(Inline(8, "Picture 8", 609600, 609600, kPictureUri,
                      PictureXml(8, "icon.png", "rIdPng", 609600, 609600)));
  body += "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr>";

  const std::string document = std::string(kDeclaration) + "<w:document " + kWordNamespaces +
                               "><w:body>" + body + "</w:body></w:document>";
  // Default entries cover parts by extension (.rels, .xml, .png, .emf). The document and the chart
  // need Overrides because their content types are not plain application/xml.
  const std::string types =
      std::string(kDeclaration) +
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" "
      "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
      "<Default Extension=\"png\" ContentType=\"image/png\"/>"
      "<Default Extension=\"emf\" ContentType=\"image/x-emf\"/>"
      "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
      "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
      "<Override PartName=\"/word/charts/chart1.xml\" ContentType=\"application/"
      "vnd.openxmlformats-officedocument.drawingml.chart+xml\"/></Types>";
  const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  const std::string relationships =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  // The package's .rels only points at the main document. documentRels holds the ids used inside
  // document.xml (rIdChart, rIdEmf, rIdPng), so renaming one side without the other breaks the
  // lookup.
  const std::string packageRels = std::string(kDeclaration) + relationships +
                                  "<Relationship Id=\"rId1\" Type=\"" + rel +
                                  "officeDocument\" Target=\"word/document.xml\"/></Relationships>";
  const std::string documentRels =
      std::string(kDeclaration) + relationships + "<Relationship Id=\"rIdChart\" Type=\"" + rel +
      "chart\" Target=\"charts/chart1.xml\"/><Relationship Id=\"rIdEmf\" Type=\"" + rel +
      "image\" Target=\"media/image1.emf\"/><Relationship Id=\"rIdPng\" Type=\"" + rel +
      "image\" Target=\"media/image2.png\"/></Relationships>";
  // Part names have to agree with the Override PartNames and with the Targets, which resolve
  // relative to word/: charts/chart1.xml becomes word/charts/chart1.xml. The EMF is stored as
  // image1.emf and the caller's png as image2.png.
  return ZipArchive({{"[Content_Types].xml", types},
                     {"_rels/.rels", packageRels},
                     {"word/document.xml", document},
                     {"word/_rels/document.xml.rels", documentRels},
                     {"word/charts/chart1.xml", Chart()},
                     {"word/media/image1.emf", MakeEmfPicture()},
                     {"word/media/image2.png", png}});
}

} // namespace quarbel::testing
