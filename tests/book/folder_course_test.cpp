// A course made from a folder of lectures in one step.
#include "book/folder_course.h"
#include "support/test_support.h"
#include "support/zip_writer.h"
#include "text/error.h"
#include "text/file_bytes.h"
#include "wordproc/document_title.h"

#include <gtest/gtest.h>

namespace quarbel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// Namespace URI bound to the w: prefix in the generated document.xml.
const std::string kW = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

// A .docx with a title in its properties (or none) and a first paragraph in a style.
std::string Docx(const std::string& title, const std::string& style, const std::string& text) {
  // An unstyled paragraph comes before the styled one, so the title reader has to look past the
  // first paragraph to find a heading.
  std::vector<std::pair<std::string, std::string>> parts = {
      {"word/document.xml",
       "<?xml version=\"1.0\"?><w:document xmlns:w=\"" + kW +
           "\"><w:body><w:p><w:r><w:t>Вступне слово</w:t></w:r></w:p><w:p><w:pPr><w:pStyle "
           "w:val=\"" +
           style + "\"/></w:pPr><w:r><w:t>" + text + "</w:t></w:r></w:p></w:body></w:document>"}};
  // The core properties part is written only when a title is given, so an empty title means the
  // package has no docProps/core.xml at all.
  if (!title.empty())
    parts.push_back({"docProps/core.xml",
                     "<?xml version=\"1.0\"?><cp:coreProperties "
                     "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/"
                     "core-properties\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>" +
                         title + "</dc:title></cp:coreProperties>"});
  return ZipArchive(parts);
}

TEST(DocumentTitle, EachFormatGivesItsOwnTitleOrFirstHeading) {
  TempDir dir;
  const struct {
    const char* name;
    std::string bytes;
    const char* title;
  } cases[] = {
      {"a.docx", Docx("Закони  Ньютона", "Heading1", "Розділ"), "Закони Ньютона"},
      {"b.docx", Docx("", "Heading1", "Кінематика точки"), "Кінематика точки"},
      {"c.docx", Docx("", "Normal", "Просто текст"), ""},
      {"d.fodt",
       "<?xml version=\"1.0\"?><office:document "
       "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
       "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:text>"
       "<text:p>x</text:p><text:h>Робота і енергія</text:h></office:text></office:body>"
       "</office:document>",
       "Робота і енергія"},
      {"e.rtf",
       "{\\rtf1\\ansi\\ansicpg1251{\\info{\\title \\'cb\\'e5\\'ea\\'f6\\'b3\\'ff 3 \\u916? "
       "t}}\\pard x\\par}",
       "Лекція 3 Δ t"},
      {"f.pdf", "%PDF-1.4\n1 0 obj << /Title (Optics \\(draft\\)) >> endobj\n", "Optics (draft)"},
      {"g.pdf", "%PDF-1.4\n1 0 obj << /Title <FEFF041E043F0442> >> endobj\n", "Опт"},
      {"h.doc", "\xD0\xCF\x11\xE0 not read", ""},
      {"i.docx", "not a zip", ""},
  };
  for (const auto& c : cases) {
    // Each case keeps its own file name, since the extension decides which reader is used.
    WriteBytes(dir / c.name, c.bytes);
    EXPECT_EQ(DocumentTitle(dir / c.name), c.title) << c.name;
  }
  EXPECT_EQ(DocumentTitle(dir / "missing.docx"), "");
}

// Creates the parent folders first, so a file can go into a subfolder that does not exist yet.
void Put(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  WriteBytes(file, bytes);
}

TEST(FolderCourse, AFolderOfLecturesBecomesATreeInReadingOrder) {
  TempDir dir;
  const fs::path root = dir / "Фізика 9 клас";
  // 25 documents in the folder and 3 subfolders, with what is no document among them.
  for (int i = 1; i <= 12; ++i)
    Put(root / "1 Механіка" / ("Лекція " + std::to_string(i) + ".pdf"), "%PDF-1.4");
  for (int i = 1; i <= 8; ++i)
    Put(root / "2 Оптика" / ("Практична " + std::to_string(i) + ".pdf"), "%PDF-1.4");
  Put(root / "2 Оптика" / "Лінзи.docx", Docx("Тонкі лінзи", "Heading1", "x"));
  Put(root / "3 Відео" / "Досвід.mp4", "video");
  Put(root / "3 Відео" / "Фото.png", "png");
  Put(root / "3 Відео" / "Δt і λ.png", "png");
  Put(root / "Вступ.docx", Docx("", "Heading1", "Що вивчає фізика"));
  Put(root / "Програма [2026].pdf", "%PDF-1.4");
  Put(root / "1 Механіка" / "~$кція 3.docx", "owner");
  Put(root / "1 Механіка" / ".~lock.Лекція 3.docx#", "lock");
  Put(root / ".приховане.pdf", "%PDF-1.4");
  Put(root / "порожній.pdf", "");
  Put(root / "нотатки.txt", "text");
  Put(root / "Порожня" / ".git" / "x.pdf", "%PDF-1.4");

  // The result is turned into "depth text" lines so the whole tree can be compared in one step.
  const FolderCourse course = CourseFromFolder(root, DocumentTitle, 1);
  std::vector<std::string> tree;
  for (const OutlineNode& node : course.outline)
    tree.push_back(std::to_string(node.depth) + " " + U(node.text));
  const std::string r = root.string();
  // Subfolders become depth-1 entries named after the folder, and their documents sit one level
  // below. Numbers sort by value, so "Лекція 10" follows "Лекція 9". "Лінзи.docx" keeps its place
  // by file name even though it is shown by its title, and files at the root come after the
  // subfolders.
  std::vector<std::string> expected = {"1 1 Механіка"};
  for (int i = 1; i <= 12; ++i)
    expected.push_back("2 Лекція " + std::to_string(i) + " [ " + r + "/1 Механіка/Лекція " +
                       std::to_string(i) + ".pdf ]");
  expected.push_back("1 2 Оптика");
  expected.push_back("2 Тонкі лінзи [ " + r + "/2 Оптика/Лінзи.docx ]");
  for (int i = 1; i <= 8; ++i)
    expected.push_back("2 Практична " + std::to_string(i) + " [ " + r + "/2 Оптика/Практична " +
                       std::to_string(i) + ".pdf ]");
  expected.push_back("1 3 Відео");
  // Video and picture files have no title of their own, so they are shown by their file name
  // without the extension.
  expected.push_back("2 Досвід [ " + r + "/3 Відео/Досвід.mp4 ]");
  expected.push_back("2 Фото [ " + r + "/3 Відео/Фото.png ]");
  // A letter the code page lacks is kept as a reference in the title and the path alike.
  expected.push_back("2 &#916;t і &#955; [ " + r + "/3 Відео/&#916;t і &#955;.png ]");
  expected.push_back("1 Що вивчає фізика [ " + r + "/Вступ.docx ]");
  EXPECT_EQ(tree, expected);
  // Each skipped file is listed with its reason, in path order. Nothing under .git appears in
  // either list, and "Порожня", which is left with nothing in it, gets no entry in the tree.
  const std::vector<std::string> skipped = {
      r + "/.приховане.pdf: службовий або прихований файл",
      r + "/1 Механіка/.~lock.Лекція 3.docx#: службовий або прихований файл",
      r + "/1 Механіка/~$кція 3.docx: службовий або прихований файл",
      r + "/нотатки.txt: посібник не показує файлів цього типу",
      r + "/порожній.pdf: порожній файл",
      r + "/Програма [2026].pdf: квадратні дужки в шляху до файлу",
  };
  EXPECT_EQ(course.skipped, skipped);
}

TEST(FolderCourse, AFolderThatCannotBeReadIsNamed) {
  TempDir dir;
  try {
    // A folder that does not exist must raise Error; FAIL is reached only if the call returns
    // normally.
    CourseFromFolder(dir / "нема", DocumentTitle);
    FAIL() << "no error";
  } catch (const Error& error) {
    // Only the beginning of the message is checked, up to the folder's path, so any text after the
    // path may change without breaking the test.
    EXPECT_NE(U(error.text()).find("Не вдалося прочитати папку \"" + (dir / "нема").string()),
              std::string::npos)
        << U(error.text());
  }
}

} // namespace
} // namespace quarbel
