/*
 * Tests for the helpers that rename and rebase a converted page, and for PageCache, which keeps
 * each page as one "<key>.page" file in a folder. RenamedForPage swaps the placeholder prefix in
 * the html and file names. RebasedForFolder rewrites only the parent-relative links, so they still
 * lead to the same files from another folder. The cache tests cover five things: a round trip
 * through Keep and Find; rejecting and deleting damaged or oversized entries; Trim removing the
 * entries used longest ago and stale temporary files; how KeyOf derives a key; and threads sharing
 * one folder.
 */
#include "wordproc/page_cache.h"

#include "support/test_support.h"
#include "text/file_bytes.h"
#include "text/sha256.h"

#include <gtest/gtest.h>

#include <thread>

#include <sys/resource.h>

namespace quarbel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// Both the html and the second file depend on the text, so pages built from different texts
// compare unequal. The PNG bytes are built with an explicit length because they contain NUL
// characters.
ConvertedPage Page(const std::string& text) {
  ConvertedPage page;
  page.html = "<html>\r\n<body>\r\n" + text + "\r\n</body>\r\n</html>\r\n";
  page.files = {{"quarbelpage_html_1.png", std::string("\x89PNG\r\n\x1a\n\0\0", 10)},
                {"quarbelpage_html_2.gif", "GIF89a" + text}};
  return page;
}

TEST(ConvertedPage, TakesTheNameOfItsPlaceInTheTextbook) {
  ConvertedPage page = Page("x");
  page.html += "<img src=\"quarbelpage_html_1.png\"><img src=\"quarbelpage_html_2.gif\">";
  page.files.emplace_back("notes.txt", "kept");
  // The prefix changes both in the html and in the file names. A file without the prefix keeps its
  // name.
  const ConvertedPage placed = RenamedForPage(page, "page12");
  EXPECT_EQ(placed.html.find("quarbelpage"), std::string::npos);
  EXPECT_NE(placed.html.find("<img src=\"page12_html_1.png\"><img src=\"page12_html_2.gif\">"),
            std::string::npos);
  std::vector<std::string> names;
  for (const auto& [name, bytes] : placed.files)
    names.push_back(name);
  // The expected names come out in name order, not in the order of the input files.
  EXPECT_EQ(names,
            (std::vector<std::string>{"notes.txt", "page12_html_1.png", "page12_html_2.gif"}));
  // Renaming leaves the bytes untouched: index 1 is the renamed PNG.
  EXPECT_EQ(placed.files[1].second, page.files[0].second);
}

TEST(ConvertedPage, ItsLinksLeadFromTheFolderItsTextbookGoesTo) {
  ConvertedPage page = Page("x");
  page.base = "/home/teacher/course/.book.quarbel-12-1-scratch-job1";
  // Only the links that start with "../" should change. Fragments, absolute URLs, absolute paths
  // and local image names stay as they are.
  page.html = "<a href=\"../%D0%94%D0%BE%D0%B4%D0%B0%D1%82%D0%BE%D0%BA.pdf#p2\">a</a>"
              "<a href=\"../../shared/x%20y.pdf\">b</a><a href=\"#_Toc1\">c</a>"
              "<a href=\"https://example.org/\">d</a><a href=\"/etc/x\">e</a>"
              "<img src=\"quarbelpage_html_1.png\"><a href=\"quarbelpage_html_1.png\">f</a>";
  // Beside the textbook, as a conversion makes it: the bytes stay.
  EXPECT_EQ(RebasedForFolder(page, "/home/teacher/course/book"), page);
  // Another folder, deeper: the links lead to the same files from there.
  const ConvertedPage moved = RebasedForFolder(page, "/home/teacher/copies/2026/book");
  // "../X" seen from the scratch folder is /home/teacher/course/X. From
  // /home/teacher/copies/2026/book, three "../" steps reach /home/teacher, so the link becomes
  // ../../../course/X. The shared link resolves the same way.
  EXPECT_EQ(moved.html,
            "<a href=\"../../../course/%D0%94%D0%BE%D0%B4%D0%B0%D1%82%D0%BE%D0%BA.pdf#p2\">a</a>"
            "<a href=\"../../../shared/x%20y.pdf\">b</a><a href=\"#_Toc1\">c</a>"
            "<a href=\"https://example.org/\">d</a><a href=\"/etc/x\">e</a>"
            "<img src=\"quarbelpage_html_1.png\"><a href=\"quarbelpage_html_1.png\">f</a>");
  EXPECT_EQ(moved.files, page.files);
  // A page whose base is not known keeps its links.
  page.base.clear();
  EXPECT_EQ(RebasedForFolder(page, "/elsewhere/book"), page);
}

TEST(PageCache, AnEntryGivesBackExactlyThePageKept) {
  TempDir dir;
  const PageCache cache(dir / "pages", PageCache::kDefaultLimit);
  // A missing folder is not an error for Find, just an absent entry.
  EXPECT_FALSE(cache.Find("abc")); // the folder does not even exist yet
  ConvertedPage empty;             // a page with nothing beside it, and an empty text
  ConvertedPage based = Page("З базою");
  based.base = "/home/teacher/.book.quarbel-1-1-scratch-job1";
  // These pages cover non-ASCII text, an empty page with no files, and a base; the base must
  // survive the round trip too.
  for (const ConvertedPage& page : {Page("Лекція"), empty, based}) {
    cache.Keep("abc", page);
    EXPECT_EQ(cache.Find("abc"), page);
  }
  // The folder may go at any moment: then there is simply nothing kept.
  fs::remove_all(dir / "pages");
  EXPECT_FALSE(cache.Find("abc"));
  cache.Keep("abc", Page("again"));
  EXPECT_EQ(cache.Find("abc"), Page("again"));
}

TEST(PageCache, ADamagedEntryReadsAsMissingAndGoes) {
  const std::string whole = PageEntryBytes(Page("Текст"));
  const auto flipped = [&](size_t at) {
    std::string bytes = whole;
    // XOR with 0x20 flips a single bit, so the size stays the same.
    bytes[at] ^= 0x20;
    return bytes;
  };
  // A valid checksum over a body that lies about its parts.
  const auto resealed = [](std::string body) { return body + "sha256 " + Sha256Hex(body) + "\n"; };
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"cut short", whole.substr(0, whole.size() / 2)},
      {"cut at the trailer", whole.substr(0, whole.size() - 10)},
      {"a byte of the page changed", flipped(40)},
      {"a byte of the checksum changed", flipped(whole.size() - 5)},
      {"garbage", std::string(4096, '\x7f')},
      {"bytes after the end", whole + "x"},
      {"another format", "quarbel-page 2" + whole.substr(14)},
      {"a part name with a slash", resealed("quarbel-page 1\n2\n\t1\nx../evil\t1\ny")},
      {"a part larger than the entry", resealed("quarbel-page 1\n1\n\t999\nx")},
      {"a count larger than the parts", resealed("quarbel-page 1\n3\n\t1\nx")},
      {"a named first part", resealed("quarbel-page 1\n1\nname\t1\nx")},
      {"a negative size", resealed("quarbel-page 1\n1\n\t-1\nx")},
  };
  TempDir dir;
  const PageCache cache(dir.path(), PageCache::kDefaultLimit);
  // Each case is checked both by the parser and through the cache, and the cache must also delete
  // the bad file.
  for (const auto& [what, bytes] : cases) {
    EXPECT_FALSE(PageFromEntryBytes(bytes)) << what;
    WriteBytes(dir / "k.page", bytes);
    EXPECT_FALSE(cache.Find("k")) << what;
    EXPECT_FALSE(fs::exists(dir / "k.page")) << what;
  }
  EXPECT_EQ(PageFromEntryBytes(whole), Page("Текст"));
}

long PeakMemoryKb() {
  struct rusage usage;
  ::getrusage(RUSAGE_SELF, &usage);
  // On Linux ru_maxrss is the peak resident size in kilobytes, a high-water mark that never drops.
  return usage.ru_maxrss;
}

TEST(PageCache, AHugeEntryIsFoundWrongWithoutBeingRead) {
  TempDir dir;
  // The 8 GiB limit lets the 3 GiB file pass the size check, so it must be rejected by its
  // content.
  const PageCache cache(dir.path(), std::uint64_t(8) << 30);
  // 3 GiB, sparse: headers that claim one small part, then nothing the headers account for.
  const std::string head = "quarbel-page 1\n1\n\t5\nhello";
  WriteBytes(dir / "huge.page", head);
  fs::resize_file(dir / "huge.page", std::uint64_t(3) << 30);
  const long before = PeakMemoryKb();
  EXPECT_FALSE(cache.Find("huge"));
  // The peak may grow by less than 256 MiB, far below the file's size.
  EXPECT_LT(PeakMemoryKb() - before, 256 * 1024) << "kilobytes taken while looking";
  EXPECT_FALSE(fs::exists(dir / "huge.page"));

  // A whole entry larger than the cache may hold is never kept, nor read.
  const PageCache small(dir / "small", 4096);
  ConvertedPage big = Page("x");
  // The 8192-byte file alone exceeds the 4096-byte limit.
  big.files.emplace_back("big.png", std::string(8192, 'p'));
  small.Keep("big", big);
  EXPECT_FALSE(fs::exists(dir / "small" / "big.page"));
  fs::create_directories(dir / "small");
  // An entry written by hand past the limit is still refused.
  WriteBytes(dir / "small" / "big.page", PageEntryBytes(big));
  EXPECT_FALSE(small.Find("big"));
}

TEST(PageCache, TheEntriesUsedLongestAgoGoFirstWhenTheCacheIsFull) {
  TempDir dir;
  // All four pages have one-character texts, so their entries are the same size and three of them
  // fill the cache.
  const std::uint64_t entry = PageEntryBytes(Page("0")).size();
  const PageCache cache(dir.path(), 3 * entry);
  const auto past = fs::file_time_type::clock::now() - std::chrono::hours(10);
  for (int i = 0; i < 4; ++i) {
    cache.Keep(std::to_string(i), Page(std::to_string(i)));
    // Gives file i the time past + i minutes, so "0" is the oldest and "3" the newest.
    fs::last_write_time(dir / (std::to_string(i) + ".page"), past + std::chrono::minutes(i));
  }
  ASSERT_TRUE(cache.Find("0")); // used now: the newest of all
  WriteBytes(dir / "old.tmp-1-1", "a write that never finished");
  fs::last_write_time(dir / "old.tmp-1-1", past);
  WriteBytes(dir / "new.tmp-2-1", "a write going on now");
  // After Find refreshed "0", "1" is the oldest, and removing it brings the cache back to three
  // entries.
  cache.Trim();
  EXPECT_TRUE(cache.Find("0"));
  EXPECT_FALSE(cache.Find("1"));
  EXPECT_TRUE(cache.Find("2"));
  EXPECT_TRUE(cache.Find("3"));
  EXPECT_FALSE(fs::exists(dir / "old.tmp-1-1"));
  // A recent temporary file may still be in the middle of a write, so Trim leaves it.
  EXPECT_TRUE(fs::exists(dir / "new.tmp-2-1"));
}

TEST(PageCache, TheKeyFollowsTheBytesTheExtensionAndTheVersion) {
  TempDir dir;
  WriteBytes(dir / "a.docx", "same");
  WriteBytes(dir / "b.DOCX", "same");
  WriteBytes(dir / "c.doc", "same");
  WriteBytes(dir / "d.docx", "other");
  const auto key = [&](const char* name, const char* version = "v1") {
    return PageCache::KeyOf(dir / name, version);
  };
  // The case of the extension does not change the key.
  EXPECT_EQ(key("a.docx"), key("b.DOCX"));
  EXPECT_NE(key("a.docx"), key("c.doc"));
  EXPECT_NE(key("a.docx"), key("d.docx"));
  EXPECT_NE(key("a.docx"), key("a.docx", "v2"));
  EXPECT_EQ(key("a.docx")->size(), 64u);
  // An unreadable file yields no key.
  EXPECT_FALSE(key("missing.docx"));
}

TEST(PageCache, ConversionsAtOnceShareOneFolder) {
  TempDir dir;
  const PageCache cache(dir.path(), PageCache::kDefaultLimit);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&cache] {
      for (int round = 0; round < 50; ++round) {
        cache.Keep("shared", Page("shared"));
        const auto found = cache.Find("shared");
        // A concurrent Keep or Trim may make Find come back empty. A page that is found, however,
        // must be whole.
        if (found)
          EXPECT_EQ(*found, Page("shared"));
        cache.Trim();
      }
    });
  for (std::thread& thread : threads)
    thread.join();
  EXPECT_EQ(cache.Find("shared"), Page("shared"));
  // Once all threads are done, only the entry remains: no temporary file is left behind.
  for (const auto& entry : fs::directory_iterator(dir.path()))
    EXPECT_EQ(entry.path().filename(), "shared.page");
}

} // namespace
} // namespace quarbel
