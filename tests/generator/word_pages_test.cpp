/*
 * Checks that turning a course outline into a textbook gives the same files and the same error
 * text whatever number of helpers converts the Word documents, and that a shared page cache is
 * used. The fixture writes eight source files and builds an outline of them with Course. Convert
 * then runs GenerateTextbook into a prepared folder. Its factory counts each word processor it
 * makes in made, and the tests use that count to see how many helpers did any work. Each
 * conversion returns its error text, or an empty string on success.
 */
#include "generator/generate_textbook.h"

#include "generator/fake_word_processor.h"
#include "support/test_support.h"
#include "text/error.h"
#include "text/file_bytes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

namespace quarbel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

class WordPagesTest : public ::testing::Test {
protected:
  // Every source file holds "content of " plus its own name, so no two files share the same bytes.
  WordPagesTest() {
    for (const char* name : {"a.docx", "slow b.doc", "picture c.docx", "d.pdf", "e.rtf",
                             "slow picture f.docx", "broken g.docx", "h.docx"})
      WriteBytes(sources / name, std::string("content of ") + name);
    input.programFolder = QUARBEL_PROGRAM_DIR;
  }

  // Outline entries name a document as "Doc [ <full path> ]". Plain titles such as "Part 1" are
  // headings.
  std::string Doc(const char* name) {
    return std::string("Doc [ ") + (sources.path() / name).string() + " ]";
  }

  // The course: Word documents with other kinds between them.
  void Course(bool withBroken) {
    // Assigning the whole outline means a second call to Course replaces the first one's entries
    // instead of adding to them. The optional broken document always goes just before h.docx.
    input.outline = {{0, "Part 1"},          {1, Doc("a.docx")},
                     {1, Doc("slow b.doc")}, {1, Doc("picture c.docx")},
                     {0, Doc("d.pdf")},      {0, "Part 2"},
                     {1, Doc("e.rtf")},      {1, Doc("slow picture f.docx")}};
    if (withBroken)
      input.outline.push_back({1, Doc("broken g.docx")});
    input.outline.push_back({1, Doc("h.docx")});
  }

  // Converts into `folder` with `jobs` helpers; the error text when it fails.
  std::string Convert(const fs::path& folder, int jobs, const PageCache* cache = nullptr,
                      GenerationResult* result = nullptr) {
    // The options are rebuilt on every call, so one conversion's jobs or cache setting never
    // carries over into the next.
    WordPageOptions options;
    options.jobs = jobs;
    options.cache = cache;
    options.version = "test";
    // The factory may be called from several helper threads, and from two conversions at once in
    // TwoConversionsAtOnceShareTheCache, which is why made is atomic.
    options.factory = [this] {
      ++made;
      auto word = std::make_unique<FakeWordProcessor>();
      // The installed flag is read when each processor is made, so a test must set it before
      // calling Convert.
      word->installed = installed;
      return word;
    };
    // The copy gets its own output folder, so the fixture's input stays the same across calls into
    // different folders.
    GenerationInput in = input;
    in.outputFolder = folder;
    TextbookFolder textbook(folder);
    textbook.Prepare();
    SilentProgress quiet;
    try {
      const GenerationResult r = GenerateTextbook(in, textbook, options, quiet);
      // result is written only when generation returns normally. After a thrown Error it keeps
      // whatever value the caller gave it.
      if (result)
        *result = r;
    } catch (const Error& error) {
      return U(error.text());
    }
    return "";
  }

  TempDir sources, out;
  GenerationInput input;
  std::atomic<int> made{0};
  bool installed = true;
};

TEST_F(WordPagesTest, AnyNumberOfHelpersWritesTheSameTextbook) {
  for (bool broken : {false, true}) {
    Course(broken);
    // The run with one helper is the reference. Its error text and folder contents are what runs
    // with two and three helpers must match exactly.
    const std::string first = Convert(out / "jobs1", 1);
    const auto expected = FolderContents(out / "jobs1");
    EXPECT_EQ(expected.count("page3_html_5eed.gif"), 1u);
    EXPECT_NE(expected.at("page3.html").find("<img src=\"page3_html_5eed.gif\">"),
              std::string::npos);
    // With the broken document in the outline, the conversion is expected to fail with text that
    // names that file.
    if (broken)
      EXPECT_NE(first.find("broken g.docx"), std::string::npos) << first;
    else
      EXPECT_EQ(first, "");
    for (int jobs : {2, 3}) {
      const fs::path folder = out / ("jobs" + std::to_string(jobs));
      EXPECT_EQ(Convert(folder, jobs), first) << jobs;
      EXPECT_EQ(FolderContents(folder), expected) << jobs;
    }
    // These folders are removed so that the directory scan after the loop sees only what helpers
    // may have left behind.
    for (const char* folder : {"jobs1", "jobs2", "jobs3"})
      fs::remove_all(out / folder);
  }
  // No scratch folder of a helper is left beside the textbook.
  for (const auto& entry : fs::directory_iterator(out.path()))
    ADD_FAILURE() << entry.path();
}

TEST_F(WordPagesTest, AMissingWordProcessorIsReportedTheSameForAnyNumberOfHelpers) {
  Course(false);
  // A missing word processor is not expected to throw: Convert returns "" and the outcome is
  // reported through result.
  installed = false;
  for (int jobs : {1, 2, 3}) {
    // Starting from Done proves that the later check really sees a value that was written.
    GenerationResult result = GenerationResult::Done;
    EXPECT_EQ(Convert(out / std::to_string(jobs), jobs, nullptr, &result), "");
    EXPECT_EQ(result, GenerationResult::WordProcessorMissing) << jobs;
  }
}

TEST_F(WordPagesTest, AnUnchangedCourseComesFromTheCacheWithoutAHelper) {
  Course(false);
  const PageCache cache(out / "cache", PageCache::kDefaultLimit);
  const fs::path book = out / "book";
  ASSERT_EQ(Convert(book, 2, &cache), "");
  // Two helpers, two processors made: each helper makes its own.
  EXPECT_EQ(made, 2);
  const auto first = FolderContents(book);
  ASSERT_EQ(Convert(out / "plain", 1), "");
  EXPECT_EQ(FolderContents(out / "plain"), first); // the cache changes nothing in the textbook

  made = 0;
  ASSERT_EQ(Convert(book, 2, &cache), "");
  EXPECT_EQ(made, 0); // every page from the cache: no helper at all
  EXPECT_EQ(FolderContents(book), first);

  // Damaged entries are made again, and kept whole again.
  int damaged = 0;
  // The cache entries are damaged in turn. Entry 0, 2 and 4 are overwritten with the same number
  // of 0xff bytes, and entries 1, 3 and 5 are cut to a third of their size.
  for (const auto& entry : fs::directory_iterator(out / "cache")) {
    const std::string bytes = ReadFileBytes(entry.path());
    WriteBytes(entry.path(), damaged++ % 2 ? bytes.substr(0, bytes.size() / 3)
                                           : std::string(bytes.size(), '\xff'));
  }
  // Six entries are expected in the cache after the conversions above.
  ASSERT_EQ(damaged, 6);
  ASSERT_EQ(Convert(book, 2, &cache), "");
  EXPECT_EQ(made, 2);
  EXPECT_EQ(FolderContents(book), first);
  made = 0;
  ASSERT_EQ(Convert(book, 2, &cache), "");
  EXPECT_EQ(made, 0);

  // One document changed: one helper, for that document alone.
  WriteBytes(sources / "h.docx", "changed");
  ASSERT_EQ(Convert(book, 2, &cache), "");
  EXPECT_EQ(made, 1);
  EXPECT_EQ(FolderContents(book), first);

  // Another textbook folder, deeper, shares the pages too: their links are made to lead from
  // it when they are written.
  made = 0;
  ASSERT_EQ(Convert(out / "copies" / "elsewhere", 2, &cache), "");
  EXPECT_EQ(made, 0);
  EXPECT_EQ(FolderContents(out / "copies" / "elsewhere"), first);
}

// Both conversions share one const PageCache object and run at the same time, one on a second
// thread.
TEST_F(WordPagesTest, TwoConversionsAtOnceShareTheCache) {
  Course(false);
  const PageCache cache(out / "cache", PageCache::kDefaultLimit);
  std::string errors[2];
  std::thread other([&] { errors[1] = Convert(out / "two", 2, &cache); });
  errors[0] = Convert(out / "one", 2, &cache);
  other.join();
  EXPECT_EQ(errors[0], "");
  EXPECT_EQ(errors[1], "");
  EXPECT_EQ(FolderContents(out / "one"), FolderContents(out / "two"));
  // The reference conversion uses no cache, so matching it shows that the concurrent cache use
  // changed nothing in the output.
  ASSERT_EQ(Convert(out / "reference", 1), "");
  EXPECT_EQ(FolderContents(out / "one"), FolderContents(out / "reference"));
}

} // namespace
} // namespace quarbel
