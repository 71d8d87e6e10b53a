/*
 * Tests how a finished textbook becomes a zip package. The first tests check ZipWriter directly:
 * entry order, a stored first entry with no extra field, writing that appears only on Commit,
 * clearing of leftovers from killed conversions, and error messages that name the failing path.
 * The later tests run whole conversions through ConvertCourse with scripted prompts and a fake
 * word processor. They read the SCORM or EPUB package back with ReadZip. XmlDocument answers XPath
 * queries on its XML under fixed prefixes, and Tree flattens a manifest's nested items into one
 * comparable string.
 */
#include "generator/convert_command.h"
#include "writers/epub/epub_book.h"
#include "writers/package/zip_writer.h"
#include "writers/scorm/scorm_package.h"

#include "generator/fake_word_processor.h"
#include "pictures/builtin_icons.h"
#include "support/scripted_prompts.h"
#include "support/test_support.h"
#include "support/zip_reading.h"
#include "text/cp1251.h"
#include "text/file_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <memory>
#include <set>
#include <unistd.h>

namespace quarbel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// --- the zip writer ---

TEST(ZipWriterTest, EntriesComeInOrderAndAStoredFirstEntryIsBare) {
  TempDir dir;
  // A large run of one repeated byte compresses well, so the third entry is expected to come out
  // deflated rather than stored.
  WriteBytes(dir / "source.txt", std::string(100000, 'x'));
  ZipWriter zip(dir / "book.epub");
  // The final true asks for this entry to be stored uncompressed, as entries[0].stored confirms
  // below.
  zip.AddBytes("mimetype", "application/epub+zip", true);
  zip.AddBytes("OEBPS/Фізика.xhtml", "<p>Ґанок</p>");
  zip.AddFile("OEBPS/other/source.txt", dir / "source.txt");
  // Entries go somewhere other than the package path until Commit, so an interrupted write never
  // shows up under the package's name.
  EXPECT_FALSE(fs::exists(dir / "book.epub")) << "nothing is in place before Commit";
  zip.Commit();

  const std::vector<ZipEntry> entries = ReadZip(dir / "book.epub");
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].name, "mimetype");
  EXPECT_TRUE(entries[0].stored);
  // The first local header must have an extra-field length of zero, because EPUB readers expect
  // the type bytes right after the name.
  EXPECT_EQ(entries[0].extraFields, 0);
  EXPECT_EQ(entries[1].name, "OEBPS/Фізика.xhtml");
  EXPECT_EQ(entries[1].bytes, "<p>Ґанок</p>");
  EXPECT_FALSE(entries[2].stored);
  EXPECT_EQ(entries[2].bytes, std::string(100000, 'x'));
  // What an EPUB reader checks byte by byte: the first local header names "mimetype", stored,
  // with no extra field, and the type follows at once.
  const std::string raw = ReadFileBytes(dir / "book.epub");
  // These offsets follow the ZIP local file header: 0 is the signature, 8 the compression method
  // (zero means stored), 28 the extra-field length, and 30 the name. With an 8-byte name and no
  // extra field, the 20-byte type follows at once, so 28 bytes from offset 30 read as one string.
  EXPECT_EQ(raw.substr(0, 4), std::string("PK\x03\x04", 4));
  EXPECT_EQ(raw.substr(8, 2), std::string("\0\0", 2));
  EXPECT_EQ(raw.substr(28, 2), std::string("\0\0", 2));
  EXPECT_EQ(raw.substr(30, 28), "mimetypeapplication/epub+zip");
  // unzip -tq checks every entry's checksum and exits with 0 only when all of them pass.
  EXPECT_EQ(RunShell("unzip -tq '" + (dir / "book.epub").string() + "'").code, 0);
  // Two files means only source.txt and book.epub exist, so the writer left no temporary file next
  // to the package.
  EXPECT_EQ(FolderContents(dir.path()).size(), 2u) << "no temporary file stays";
}

// Two ways a writer can end without Commit: Finish and then destruction, or destruction straight
// away. Neither may touch the existing package or leave a partial file.
TEST(ZipWriterTest, AnAbandonedPackageLeavesNothingAndKeepsTheOldOne) {
  TempDir dir;
  WriteBytes(dir / "course.zip", "the package of last week");
  {
    ZipWriter zip(dir / "course.zip");
    zip.AddBytes("a.txt", "new");
    zip.Finish(); // written, but the conversion failed before it was put in place
  }
  {
    // This writer is destroyed without Finish or Commit.
    ZipWriter zip(dir / "course.zip");
    zip.AddBytes("a.txt", "new");
  }
  // Only the old file remains, with its old bytes, so neither abandoned writer left anything
  // behind.
  EXPECT_EQ(FolderContents(dir.path()),
            (std::map<std::string, std::string>{{"course.zip", "the package of last week"}}));
}

TEST(ZipWriterTest, APackageTakesAwayWhatKilledConversionsLeftOfIt) {
  TempDir dir;
  // This name carries this test process's own id, so the writer must treat it as the file of a
  // conversion that is still running.
  const std::string mine = ".course.zip.quarbel-" + std::to_string(::getpid()) + "-7.part";
  // Each case is a leftover name, plus whether the writer's constructor is expected to delete it.
  // The names that go follow the pattern dot, package name, ".quarbel-", a process id, "-", a
  // number, ".part", with at most one further suffix like the one libzip adds.
  struct Case {
    std::string name;
    bool goes;
  } cases[] = {
      {".course.zip.quarbel-2147483646-1.part", true},
      // What libzip was writing when the conversion was killed while closing the archive.
      {".course.zip.quarbel-2147483646-1.part.aB3xYz", true},
      {mine, false}, // a running conversion's file
      {mine + ".aB3xYz", false},
      {".other.zip.quarbel-2147483646-1.part", false},
      // Names that only look like ours are the teacher's.
      {".course.zip.quarbel-notes.part", false},
      {".course.zip.quarbel-2147483646-1.part.old.txt", false},
      {".course.zip.quarbel-2147483646.part", false},
  };
  // All the leftovers are written before the writer exists, so any deletion can only come from its
  // constructor.
  for (const Case& c : cases)
    WriteBytes(dir / c.name, "half a package");
  // Constructing the writer is enough to clear the leftovers; no entry is added and nothing is
  // committed.
  ZipWriter zip(dir / "course.zip");
  for (const Case& c : cases)
    EXPECT_EQ(fs::exists(dir / c.name), !c.goes) << c.name;
}

// Three failing writes: a package folder that does not exist, a missing source file, and a folder
// standing where the package goes. Each error text must name the path at fault.
TEST(ZipWriterTest, FailuresNameThePackageOrTheFile) {
  TempDir dir;
  // ErrorOf returns the message of the failure raised inside the lambda. The search below looks
  // for the Ukrainian message "could not write the package" followed by the quoted path.
  const std::string nowhere = ErrorOf([&] {
    ZipWriter zip(dir / "no such folder" / "course.zip");
    zip.AddBytes("a.txt", "a");
    zip.Commit();
  });
  EXPECT_NE(nowhere.find("Не вдалося записати пакет \"" +
                         (dir / "no such folder" / "course.zip").string() + "\""),
            std::string::npos)
      << nowhere;
  const std::string missing = ErrorOf([&] {
    ZipWriter zip(dir / "course.zip");
    zip.AddFile("gone.pdf", dir / "gone.pdf");
    zip.Commit();
  });
  // The missing source is named by its own path. No package file may appear afterwards.
  EXPECT_NE(missing.find((dir / "gone.pdf").string()), std::string::npos) << missing;
  EXPECT_FALSE(fs::exists(dir / "course.zip"));
  // A package whose place is taken by a folder.
  fs::create_directories(dir / "taken.zip" / "inside");
  const std::string taken = ErrorOf([&] {
    ZipWriter zip(dir / "taken.zip");
    zip.AddBytes("a.txt", "a");
    zip.Commit();
  });
  EXPECT_NE(taken.find((dir / "taken.zip").string()), std::string::npos) << taken;
  // A folder standing where the package goes is not removed or replaced by the writer.
  EXPECT_TRUE(fs::is_directory(dir / "taken.zip" / "inside"));
  // FolderContents counts files only, since the directory taken.zip/inside is not counted. Zero
  // therefore means none of the three failures left a file anywhere under dir.
  EXPECT_EQ(FolderContents(dir.path()).size(), 0u);
}

// --- XML of the packages ---

struct XmlDocument {
  // XML_PARSE_NONET stops libxml2 from fetching anything over the network. doc stays null when the
  // text is not well-formed XML, and the tests check for that first.
  explicit XmlDocument(const std::string& text)
      : doc(xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, "UTF-8",
                          XML_PARSE_NONET)) {}
  ~XmlDocument() { xmlFreeDoc(doc); }
  // The texts or attribute values the path selects; prefixes as registered below.
  std::vector<std::string> Select(const std::string& path) const {
    std::vector<std::string> out;
    // With no parsed document every query yields an empty list, so comparisons fail plainly
    // instead of crashing.
    if (!doc)
      return out;
    xmlXPathContextPtr context = xmlXPathNewContext(doc);
    // XPath needs each prefix registered on the context, so queries can write "cp:", "opf:", "h:"
    // and so on. A prefix that is not in this list does not resolve.
    const std::pair<const char*, const char*> spaces[] = {
        {"cp", "http://www.imsproject.org/xsd/imscp_rootv1p1p2"},
        {"adlcp", "http://www.adlnet.org/xsd/adlcp_rootv1p2"},
        {"opf", "http://www.idpf.org/2007/opf"},
        {"dc", "http://purl.org/dc/elements/1.1/"},
        {"h", "http://www.w3.org/1999/xhtml"},
        {"epub", "http://www.idpf.org/2007/ops"}};
    for (const auto& [prefix, uri] : spaces)
      xmlXPathRegisterNs(context, BAD_CAST prefix, BAD_CAST uri);
    xmlXPathObjectPtr result = xmlXPathEvalExpression(BAD_CAST path.c_str(), context);
    // A null result from a bad expression, or a null node set from an empty or non-node result,
    // yields an empty list.
    if (result && result->nodesetval)
      for (int i = 0; i < result->nodesetval->nodeNr; ++i) {
        // For an attribute node the content is the attribute's value; for an element it is all the
        // text inside it, descendants included.
        xmlChar* text = xmlNodeGetContent(result->nodesetval->nodeTab[i]);
        // A null content still adds an empty string, so the output always has one entry per
        // selected node.
        out.push_back(text ? reinterpret_cast<const char*>(text) : "");
        xmlFree(text);
      }
    // The result is freed here after the nodes' texts have been copied into out.
    xmlXPathFreeObject(result);
    xmlXPathFreeContext(context);
    return out;
  }
  // This object owns the parsed tree and frees it in its destructor; it may be null.
  xmlDocPtr doc;
};

// --- packages from a conversion ---

class PackageTest : public ::testing::Test {
protected:
  PackageTest() {
    // Each source file holds only the text "content of" and its name. That is enough for byte
    // comparisons, and the fake word processor converts the .doc files.
    for (const char* name :
         {"Вступ toc.doc", "Досліди picture.doc", "Таблиці.pdf", "Карта.djvu", "Оцінки.xls",
          "Слайди.ppt", "Фото.jpg", "Схема.bmp", "Дослід.mp4", "Записка.txt"})
      WriteBytes(sources / name, std::string("content of ") + name);
    input.programFolder = QUARBEL_PROGRAM_DIR;
    // The output folder is out/Фізика. The tests find the packages next to it, as out/Фізика.zip
    // and out/Фізика.epub.
    input.outputFolder = out / "Фізика";
  }
  // For example, Doc("Карта", "Карта.djvu") gives the title and then the source's full path,
  // wrapped in " [ " and " ]".
  std::string Doc(const char* title, const char* name) {
    return W(title) + " [ " + W((sources / name).string()) + " ]";
  }
  // The course: a heading with two Word documents, a heading with nothing under it, a
  // heading with a PDF, and the other kinds at the top.
  Outline Course() {
    // Levels are 0 for the top and 1 for under a heading. The ten documents become page1 to page10
    // in this order: Вступ 1, Досліди 2, Таблиці 3, Карта 4, Оцінки 5, Слайди 6, Фото 7, Схема 8,
    // Дослід 9, Записка 10. The empty heading gets no page.
    return {{0, W("Механіка")},
            {1, Doc("Вступ", "Вступ toc.doc")},
            {1, Doc("Досліди", "Досліди picture.doc")},
            {0, W("Порожній розділ")},
            {0, W("Додатки")},
            {1, Doc("Таблиці", "Таблиці.pdf")},
            {0, Doc("Карта", "Карта.djvu")},
            {0, Doc("Оцінки", "Оцінки.xls")},
            {0, Doc("Слайди", "Слайди.ppt")},
            {0, Doc("Фото", "Фото.jpg")},
            {0, Doc("Схема", "Схема.bmp")},
            {0, Doc("Дослід", "Дослід.mp4")},
            {0, Doc("Записка", "Записка.txt")}};
  }
  ConvertOutcome Convert(TextbookPackage package) {
    input.outline = Course();
    input.package = package;
    // Two yes answers and the output folder are queued for whatever the conversion asks. The
    // cancel callback always returns false, so the run is never stopped.
    prompts.answers = {Answer::Yes, Answer::Yes};
    prompts.folders = {input.outputFolder};
    return ConvertCourse(input, prompts, word, progress, [] { return false; });
  }

  // These members are shared by each test's steps. Tests that convert several times reset
  // prompts.said and the answers between runs.
  TempDir sources, out;
  GenerationInput input;
  ScriptedPrompts prompts;
  FakeWordProcessor word;
  SilentProgress progress;
};

// The titles of an organization's items, nested as "title[child,child]".
std::string Tree(xmlNodePtr node) {
  std::string out;
  // Only direct children named item count. Text nodes and other elements are skipped, so
  // whitespace in the manifest does not change the result.
  for (xmlNodePtr child = node->children; child; child = child->next) {
    if (child->type != XML_ELEMENT_NODE ||
        std::string(reinterpret_cast<const char*>(child->name)) != "item")
      continue;
    if (!out.empty())
      out += ",";
    // The item's title texts are appended first; its own nested items follow in brackets.
    for (xmlNodePtr part = child->children; part; part = part->next)
      if (part->type == XML_ELEMENT_NODE &&
          std::string(reinterpret_cast<const char*>(part->name)) == "title") {
        xmlChar* text = xmlNodeGetContent(part);
        out += reinterpret_cast<const char*>(text);
        xmlFree(text);
      }
    // The recursion gives one bracket level per nesting level. For example, the item Механіка with
    // two children gives "Механіка[Вступ,Досліди]".
    const std::string inner = Tree(child);
    if (!inner.empty())
      out += "[" + inner + "]";
  }
  return out;
}

TEST_F(PackageTest, AScormPackageHoldsTheTextbookAndAManifestOfItsFilesAndMenu) {
  // Both layouts must give the same package contents; only the frame setting in the launch page
  // differs.
  for (const TextbookLayout layout : {TextbookLayout::Classic, TextbookLayout::Modern}) {
    SCOPED_TRACE(TextbookLayoutName(layout));
    input.layout = layout;
    input.titlePage = true;
    input.title.texts[Discipline] = W("Загальна фізика");
    // said is cleared so that said.back() is this conversion's final message, not the one left
    // from the other layout.
    prompts.said.clear();
    ASSERT_EQ(Convert(TextbookPackage::Scorm), ConvertOutcome::Done) << prompts.said.back();
    const fs::path package = out / "Фізика.zip";
    // The Word page's picture has no description: the teacher hears of it after the success.
    EXPECT_EQ(prompts.said.back(),
              "information: Конвертування успішно завершено !\nПакет: " + package.string() +
                  "\n\nЗауваження:\n\"" + (sources / "Досліди picture.doc").string() +
                  "\": малюнки без опису (alt): 1 (page2_html_5eed.gif)");
    EXPECT_EQ(RunShell("unzip -tq '" + package.string() + "'").code, 0);

    const std::vector<ZipEntry> entries = ReadZip(package);
    std::set<std::string> names;
    for (const ZipEntry& entry : entries)
      names.insert(entry.name);
    // Every file of the textbook, as the folder has it, plus the launch page and its script.
    std::set<std::string> expected = {"imsmanifest.xml", "scorm.html", "quarbel-scorm.js"};
    // Every file of the written folder must appear in the zip with identical bytes, under the same
    // relative name.
    for (const auto& [name, bytes] : FolderContents(input.outputFolder)) {
      // This one file of the folder is left out of the package.
      if (name == ".quarbel-vorizareda-files")
        continue;
      expected.insert(name);
      EXPECT_EQ(ZipEntryBytes(entries, name), bytes) << name;
    }
    EXPECT_EQ(names, expected);

    const XmlDocument manifest(ZipEntryBytes(entries, "imsmanifest.xml"));
    ASSERT_NE(manifest.doc, nullptr);
    EXPECT_EQ(manifest.Select("/cp:manifest/cp:metadata/cp:schema"),
              std::vector<std::string>{"ADL SCORM"});
    EXPECT_EQ(manifest.Select("/cp:manifest/cp:metadata/cp:schemaversion"),
              std::vector<std::string>{"1.2"});
    // The manifest lists every file of the zip but itself, and nothing else.
    std::set<std::string> listed;
    // Selecting @href yields each file's path as written in the manifest. A set ignores order and
    // duplicates.
    for (const std::string& href : manifest.Select("//cp:resource/cp:file/@href"))
      listed.insert(href);
    std::set<std::string> files = names; // the textbook's names need no %XX
    files.erase("imsmanifest.xml");
    EXPECT_EQ(listed, files);
    // Exactly one resource exists, and it is a SCO.
    EXPECT_EQ(manifest.Select("//cp:resource/@adlcp:scormtype"), std::vector<std::string>{"sco"});
    EXPECT_EQ(manifest.Select("//cp:resource/@href"), std::vector<std::string>{"scorm.html"});

    // One launchable item, the textbook, holding the course tree as the menu shows it; the
    // heading with no page in it is left out.
    EXPECT_EQ(manifest.Select("//cp:item[@identifierref]/cp:title"),
              std::vector<std::string>{"Загальна фізика"});
    // A separate context is needed here, because Tree works on the item node itself rather than on
    // the texts that Select returns.
    xmlXPathContextPtr context = xmlXPathNewContext(manifest.doc);
    xmlXPathRegisterNs(context, BAD_CAST "cp",
                       BAD_CAST "http://www.imsproject.org/xsd/imscp_rootv1p1p2");
    xmlXPathObjectPtr item = xmlXPathEvalExpression(BAD_CAST "//cp:item[@identifierref]", context);
    // Exactly one item carries identifierref: the launchable textbook. The menu headings under it
    // are nested items without one.
    ASSERT_EQ(item->nodesetval->nodeNr, 1);
    // Порожній розділ has no page, so it does not appear; Додатки keeps its one child Таблиці.
    EXPECT_EQ(Tree(item->nodesetval->nodeTab[0]),
              "Механіка[Вступ,Досліди],Додатки[Таблиці],Карта,Оцінки,Слайди,Фото,Схема,Дослід,"
              "Записка");
    xmlXPathFreeObject(item);
    xmlXPathFreeContext(context);

    // The launch page knows the pages in menu order and, in the classic look, the frame.
    const std::string launch = ZipEntryBytes(entries, "scorm.html");
    // The ten pages appear in the same order as the menu tree above, page1 for Вступ through
    // page10 for Записка.
    EXPECT_NE(launch.find("\"pages\":[\"page1.html\",\"page2.html\",\"page3.html\",\"page4.html\","
                          "\"page5.html\",\"page6.html\",\"page7.html\",\"page8.html\","
                          "\"page9.html\",\"page10.html\"]"),
              std::string::npos)
        << launch;
    // The classic layout names its content frame; the modern layout has none.
    EXPECT_NE(launch.find(layout == TextbookLayout::Classic ? "\"frame\":\"mainFrame\""
                                                            : "\"frame\":null"),
              std::string::npos);
  }
}

// A folder standing at the package's path makes the write fail. Afterwards the textbook folder
// must hold only what it held before.
TEST_F(PackageTest, AFailedPackageLeavesTheFolderAndThePlaceAsTheyWere) {
  for (const TextbookPackage package : {TextbookPackage::Scorm, TextbookPackage::Epub}) {
    SCOPED_TRACE(TextbookPackageName(package));
    // PackageFileOf gives the package path next to the output folder, with the extension that
    // matches the kind.
    const fs::path place = PackageFileOf(input.outputFolder, package);
    fs::create_directories(place / "a folder of the teacher's");
    // The output folder exists beforehand with the teacher's own file, which must survive the
    // failed conversion unchanged.
    fs::create_directories(input.outputFolder);
    WriteBytes(input.outputFolder / "notes.txt", "mine");
    prompts.said.clear();
    EXPECT_EQ(Convert(package), ConvertOutcome::Failed);
    ASSERT_FALSE(prompts.said.empty());
    EXPECT_NE(prompts.said.back().find("Помилка при конвертуванні !\nНе вдалося записати пакет \"" +
                                       place.string() + "\""),
              std::string::npos)
        << prompts.said.back();
    // FolderContents lists files recursively by relative path, so this single entry shows that no
    // page, package or temporary file was left.
    EXPECT_EQ(FolderContents(out.path()),
              (std::map<std::string, std::string>{{"Фізика/notes.txt", "mine"}}))
        << "no textbook, no package, no temporary file";
    EXPECT_TRUE(fs::is_directory(place / "a folder of the teacher's"));
    // The folder at the package path is removed so that the next package kind starts from a free
    // path.
    fs::remove_all(place);
  }
}

TEST_F(PackageTest, OnlyAPackageThisProgramMadeIsReplacedWithoutAQuestion) {
  for (const TextbookPackage package : {TextbookPackage::Scorm, TextbookPackage::Epub}) {
    SCOPED_TRACE(TextbookPackageName(package));
    const fs::path place = PackageFileOf(input.outputFolder, package);
    // The expected question says the file was not made by this program and asks whether to replace
    // it with the textbook's package.
    const std::string question = "question: Файл \"" + place.string() +
                                 "\" створено не цією програмою. Замінити його пакетом посібника?";
    // Each call resets said and queues exactly the given answers.
    const auto convert = [&](std::deque<Answer> answers) {
      input.outline = Course();
      input.package = package;
      prompts.said.clear();
      prompts.answers = std::move(answers);
      prompts.folders = {input.outputFolder};
      return ConvertCourse(input, prompts, word, progress, [] { return false; });
    };
    // The teacher's own archive of that name: asked about, and kept when the answer is no.
    WriteBytes(place, "the teacher's own archive");
    EXPECT_EQ(convert({Answer::No}), ConvertOutcome::Refused);
    EXPECT_EQ(prompts.said.back(), question);
    EXPECT_EQ(ReadFileBytes(place), "the teacher's own archive");
    // A refusal happens before the textbook folder is made, so nothing of the new textbook exists.
    EXPECT_FALSE(fs::exists(input.outputFolder));
    // Replaced when the teacher agrees; the package made then is ours and is replaced again
    // without a question.
    ASSERT_EQ(convert({Answer::Yes}), ConvertOutcome::Done);
    // IsOurs recognises the package this program just wrote, so the next run replaces it without
    // asking.
    EXPECT_TRUE(ZipWriter::IsOurs(place));
    // No answers are queued, and the check below shows the ownership question was never asked.
    ASSERT_EQ(convert({}), ConvertOutcome::Done); // no question asked
    EXPECT_EQ(std::count(prompts.said.begin(), prompts.said.end(), question), 0);

    // Package and folder go in together: when the folder cannot take the new textbook (a
    // folder of the teacher's stands where a page goes), the old package stays too.
    const std::string before = ReadFileBytes(place);
    fs::remove(input.outputFolder / "page2.html");
    // A folder with content now stands where page2.html must be written, so the folder part of the
    // conversion fails.
    fs::create_directories(input.outputFolder / "page2.html" / "mine");
    // The new title would make a new package differ from the old one. The byte equality that
    // follows then shows the old package stayed, not that an identical one was rewritten.
    input.title.texts[Discipline] = W("Інша назва");
    EXPECT_EQ(convert({}), ConvertOutcome::Failed);
    EXPECT_TRUE(ReadFileBytes(place) == before) << "the old package stays";
    // No name under out may contain ".quarbel-", so the failed run left no temporary package.
    for (const auto& entry : fs::directory_iterator(out.path()))
      EXPECT_EQ(entry.path().filename().string().find(".quarbel-"), std::string::npos)
          << entry.path();
    // This clean-up lets the second package kind start with no folder, no package and an empty
    // title.
    fs::remove_all(input.outputFolder);
    fs::remove(place);
    input.title.texts[Discipline].clear();
  }
}

TEST_F(PackageTest, AnEpubBookFollowsTheMenuInUtf8WithItsMetadataAndAttachments) {
  // The folder pages use a non-UTF-8 encoding, while the book's pages below must still come out in
  // UTF-8.
  input.encoding = OutputEncoding::Koi8r;
  input.titlePage = true;
  input.title.texts[Discipline] = W("Загальна фізика");
  input.title.texts[University] = W("Університет «Ґрона»");
  // The authors text is split on line breaks with blank lines skipped, which gives the two
  // contributors checked below.
  input.title.texts[Authors] = W("Петренко П. П., доцент\r\n\r\nСидоренко С. С.");
  input.title.checked = true;
  // The title page's picture becomes the book's cover image, listed as img/logo.gif.
  input.title.picture = RecordPicture{std::string(BuiltInIconGif(BuiltInIcon::Home)), ".GIF"};
  input.authorPage = true;
  input.author.texts[Surname] = W("Їжакевич");
  input.author.texts[FirstName] = W("Євген");
  input.author.texts[Patronymic] = W("Іванович");
  ASSERT_EQ(Convert(TextbookPackage::Epub), ConvertOutcome::Done) << prompts.said.back();
  const fs::path book = out / "Фізика.epub";
  EXPECT_EQ(RunShell("unzip -tq '" + book.string() + "'").code, 0);
  const std::vector<ZipEntry> entries = ReadZip(book);
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(entries[0].name, "mimetype");
  EXPECT_TRUE(entries[0].stored);

  const XmlDocument opf(ZipEntryBytes(entries, "OEBPS/content.opf"));
  ASSERT_NE(opf.doc, nullptr);
  EXPECT_EQ(opf.Select("//dc:title"), std::vector<std::string>{"Загальна фізика"});
  // The creator is the author page's surname, first name and patronymic, joined by single spaces.
  EXPECT_EQ(opf.Select("//dc:creator"), std::vector<std::string>{"Їжакевич Євген Іванович"});
  EXPECT_EQ(opf.Select("//dc:contributor"),
            (std::vector<std::string>{"Петренко П. П., доцент", "Сидоренко С. С."}));
  EXPECT_EQ(opf.Select("//dc:language"), std::vector<std::string>{"uk"});
  const std::vector<std::string> identifier = opf.Select("//dc:identifier");
  ASSERT_EQ(identifier.size(), 1u);
  EXPECT_EQ(identifier[0].rfind("urn:uuid:", 0), 0u);
  // The identifier is 9 characters of "urn:uuid:" followed by a UUID in its 36-character canonical
  // form.
  EXPECT_EQ(identifier[0].size(), 9u + 36u);
  ASSERT_EQ(opf.Select("//opf:meta[@property='dcterms:modified']").size(), 1u);
  // The modified value is 20 characters long, the length of a UTC timestamp to the second that
  // ends in Z.
  EXPECT_EQ(opf.Select("//opf:meta[@property='dcterms:modified']")[0].size(), 20u);
  EXPECT_EQ(opf.Select("//opf:item[@properties='cover-image']/@href"),
            std::vector<std::string>{"img/logo.gif"});

  // The reading order: the title page, the pages in menu order, the author page; then the
  // attachments, outside it, each falling back to its page.
  std::vector<std::string> linear, attachments;
  // Itemrefs without a linear attribute form the reading order; attachments are marked
  // linear="no".
  for (const std::string& id : opf.Select("//opf:itemref[not(@linear)]/@idref"))
    linear.push_back(id);
  // Twelve entries: the title page, the ten pages and the author page.
  EXPECT_EQ(linear,
            (std::vector<std::string>{"title", "page1", "page2", "page3", "page4", "page5", "page6",
                                      "page7", "page8", "page9", "page10", "author"}));
  for (const std::string& id : opf.Select("//opf:itemref[@linear='no']/@idref")) {
    // Each idref is mapped to its manifest item's href. "?" stands for an id with no item, so a
    // mismatch shows up in the comparison.
    const std::vector<std::string> href = opf.Select("//opf:item[@id='" + id + "']/@href");
    attachments.push_back(href.empty() ? "?" : href[0]);
  }
  // Only the PDF, DjVu, XLS, PPT and BMP files are attachments, under transliterated names such as
  // Таблиці to tabliczi. The JPG, MP4 and TXT sources are not among them.
  EXPECT_EQ(attachments,
            (std::vector<std::string>{"other/tabliczi.pdf", "other/karta.djvu", "other/oczinki.xls",
                                      "other/slajdi.ppt", "other/sxema.bmp"}));
  // The PDF falls back to page3, the page made for Таблиці.
  EXPECT_EQ(opf.Select("//opf:item[@href='other/tabliczi.pdf']/@fallback"),
            std::vector<std::string>{"page3"});

  // Text is UTF-8 although the folder is KOI8-U; the Word page keeps its picture.
  const std::string title = ZipEntryBytes(entries, "OEBPS/title.xhtml");
  // The title page holds the university's name as UTF-8 text, guillemets and Ґ included.
  EXPECT_NE(title.find("Університет «Ґрона»"), std::string::npos) << title;
  const XmlDocument page2(ZipEntryBytes(entries, "OEBPS/page2.xhtml"));
  ASSERT_NE(page2.doc, nullptr);
  // Exactly one picture is on the Word page, and its file must be in the book under OEBPS.
  const std::vector<std::string> pictures = page2.Select("//h:img/@src");
  ASSERT_EQ(pictures.size(), 1u);
  // ZipEntryBytes answers "<no entry>" for an absent name, so a different answer means the picture
  // was packed.
  EXPECT_NE(ZipEntryBytes(entries, "OEBPS/" + pictures[0]), "<no entry>");
  // The video plays in its page with a text for readers without video.
  const XmlDocument video(ZipEntryBytes(entries, "OEBPS/page9.xhtml"));
  // Page9 is Дослід, whose MP4 plays from other/doslid.mp4.
  EXPECT_EQ(video.Select("//h:video/@src"), std::vector<std::string>{"other/doslid.mp4"});
  // One paragraph inside the video element gives readers without video a text.
  EXPECT_EQ(video.Select("//h:video/h:p").size(), 1u);

  // The navigation is the course tree with the Word page's table of contents under it.
  const XmlDocument nav(ZipEntryBytes(entries, "OEBPS/nav.xhtml"));
  const std::vector<std::string> links = nav.Select("//h:nav[@epub:type='toc']//h:a/@href");
  ASSERT_GE(links.size(), 4u);
  EXPECT_EQ(links[0], "title.xhtml");
  EXPECT_EQ(links[1], "page1.xhtml");
  // The third link points into page1 at an anchor: the table of contents of the Word page Вступ,
  // nested under its menu entry.
  EXPECT_EQ(links[2].rfind("page1.xhtml#", 0), 0u) << links[2];
  EXPECT_EQ(links.back(), "author.xhtml");
  // Headings that have pages under them but no page of their own appear as spans. The empty
  // heading does not appear at all.
  EXPECT_EQ(nav.Select("//h:nav//h:li/h:span"), (std::vector<std::string>{"Механіка", "Додатки"}));
  EXPECT_EQ(nav.Select("//h:nav[@epub:type='toc']/@role"), std::vector<std::string>{"doc-toc"});
}

// What the package says about the book's accessibility follows what the book holds: text
// alone, a picture without a description, a video.
TEST_F(PackageTest, AnEpubBookSaysHowItCanBeReadFromWhatItHolds) {
  // Each case gives a course and the expected values of each accessibility meta property, one
  // string per meta element.
  struct Case {
    const char* name;
    Outline course;
    std::vector<std::string> modes, sufficient, features, hazard, conformsTo;
  };
  const std::vector<std::string> navigation = {"tableOfContents", "readingOrder",
                                               "structuralNavigation"};
  // Case 1 has text only and claims conformance. Case 2 adds a picture without a description, so
  // visual is added and the conformance claim is dropped. Case 3 has a described picture and a
  // video: alternativeText is added, the mode gains auditory, and the hazard becomes unknown.
  const Case cases[] = {
      {"text only",
       {{0, Doc("Вступ", "Вступ toc.doc")}},
       {"textual"},
       {"textual"},
       navigation,
       {"none"},
       {"EPUB Accessibility 1.1 - WCAG 2.1 Level AA"}},
      {"a picture without a description",
       {{0, Doc("Вступ", "Вступ toc.doc")}, {0, Doc("Досліди", "Досліди picture.doc")}},
       {"textual", "visual"},
       {"textual,visual"},
       navigation,
       {"none"},
       {}},
      {"a described picture and a video",
       {{0, Doc("Фото", "Фото.jpg")}, {0, Doc("Дослід", "Дослід.mp4")}},
       {"textual", "visual", "auditory"},
       {"textual,visual,auditory"},
       {"tableOfContents", "readingOrder", "structuralNavigation", "alternativeText"},
       {"unknown"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The output is emptied so that each case converts into a fresh folder and a fresh book.
    fs::remove_all(out.path());
    fs::create_directories(out.path());
    input.outline = c.course;
    input.package = TextbookPackage::Epub;
    prompts.answers = {Answer::Yes, Answer::Yes};
    prompts.folders = {input.outputFolder};
    ASSERT_EQ(ConvertCourse(input, prompts, word, progress, [] { return false; }),
              ConvertOutcome::Done)
        << prompts.said.back();
    const std::vector<ZipEntry> entries = ReadZip(out / "Фізика.epub");
    const XmlDocument opf(ZipEntryBytes(entries, "OEBPS/content.opf"));
    ASSERT_NE(opf.doc, nullptr);
    // Each property's values come back in document order, so multi-valued properties compare as
    // ordered lists.
    const auto meta = [&](const std::string& property) {
      return opf.Select("//opf:meta[@property='" + property + "']");
    };
    EXPECT_EQ(meta("schema:accessMode"), c.modes);
    EXPECT_EQ(meta("schema:accessModeSufficient"), c.sufficient);
    EXPECT_EQ(meta("schema:accessibilityFeature"), c.features);
    EXPECT_EQ(meta("schema:accessibilityHazard"), c.hazard);
    EXPECT_EQ(meta("dcterms:conformsTo"), c.conformsTo);
    // Every case has exactly one summary; its wording is not checked.
    ASSERT_EQ(meta("schema:accessibilitySummary").size(), 1u);
  }
}

} // namespace
} // namespace quarbel
