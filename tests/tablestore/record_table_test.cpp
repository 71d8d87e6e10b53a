/*
 * Tests RecordTable against record files written into a temporary folder. The checks cover opening
 * a file formatted from an empty table, inserting, posting and writing records back, and texts cut
 * at their field size. They also cover error texts prefixed with the object name, the file size
 * limit, a table kept only in memory, renaming during an insert and a failed write. Every test
 * uses a fixture that owns a TempDir and a table named "RecordTable1" with the record file's
 * fields. A test sets the table name, opens it, then inserts or edits, in that order, and writes
 * only through SaveToFile.
 */
#include "tablestore/record_table.h"

#include "records/record_fields.h"
#include "support/test_support.h"
#include "tablestore/image_bytes.h"
#include "text/error.h"
#include "text/file_bytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace quarbel {
namespace {

using namespace testing;
using namespace std::string_literals;

// dir is declared before table, so the table is destroyed first, before the folder that holds its
// file.
class RecordTableTest : public ::testing::Test {
protected:
  // A record file on disk with the given image; the table is named after it.
  std::string FileWith(const std::string& image, const std::string& name = "t.QCD") {
    // A file of the same name is overwritten, so a test can reuse a name.
    WriteBytes(dir / name, image);
    return (dir / name).string();
  }
  // A record file formatted from an empty table with the record file's fields; the size-limit test
  // counts it as 175 bytes.
  std::string Template() { return FileWith(FormatTableImage(EmptyRecordTable())); }

  TempDir dir;
  RecordTable table{"RecordTable1", RecordFileFields()};
};

TEST_F(RecordTableTest, AnEmptyTableReadsAsNothing) {
  table.SetTableName(Template());
  // Naming a file chooses LoadMode::File; the field-only table in ErrorsCarryTheObjectName shows
  // LoadMode::Clear instead.
  EXPECT_EQ(table.GetLoadMode(), LoadMode::File);
  table.Open();
  EXPECT_TRUE(table.Active());
  EXPECT_EQ(table.RecordCount(), 0);
  // With no records, fields still read: an empty text, false, and an empty stream.
  EXPECT_EQ(table.FieldByName("First").AsString(), "");
  EXPECT_FALSE(table.FieldByName("Ninth").AsBoolean());
  std::ostringstream blob;
  table.FieldByName("Tenth").SaveToStream(blob);
  EXPECT_EQ(blob.str(), "");
  EXPECT_EQ(table.PendingChanges(), 0);
}

TEST_F(RecordTableTest, InsertPostAndWriteGiveTheRecordFile) {
  const std::string path = Template();
  int posts = 0;
  // AfterPost runs once for each Post and writes the file here, so the bytes checked after Close
  // hold the posted record.
  table.AfterPost = [&](RecordTable& t) {
    ++posts;
    t.SaveToFile();
  };
  table.SetTableName(path);
  table.Open();
  table.Insert();
  EXPECT_EQ(table.State(), TableState::Insert);
  // An insert counts as one pending change until it is posted.
  EXPECT_EQ(table.PendingChanges(), 1);
  // Field names are matched without regard to letter case: "first" finds "First".
  table.FieldByName("first").SetAsString("Uni");
  table.FieldByName("Ninth").SetAsBoolean(true);
  std::istringstream picture("GIF89a...");
  picture.seekg(3); // the whole stream is taken, from its beginning
  table.FieldByName("Tenth").LoadFromStream(picture);
  table.Post();
  EXPECT_EQ(posts, 1);
  EXPECT_EQ(table.PendingChanges(), 0);
  table.Close();

  // One record after the definitions; Le32 gives the text and picture lengths, 3 for "Uni" and 9
  // for "GIF89a...".
  const std::string expected =
      Image(1, 10, RecordFileDefinitions(),
            "\x04\0\0\0\0\0\0\0\x02\x04"s + Le32(3) + "Uni" + "\x01\x00"s + Le32(9) + "GIF89a...");
  EXPECT_EQ(ReadFileBytes(path), expected);

  // Reopening reads the written record back.
  table.Open();
  EXPECT_EQ(table.RecordCount(), 1);
  EXPECT_EQ(table.FieldByName("First").AsString(), "Uni");
  EXPECT_TRUE(table.FieldByName("Ninth").AsBoolean());
}

TEST_F(RecordTableTest, PostingWithoutWritingLeavesTheFileAlone) {
  const std::string path = Template();
  const std::string before = ReadFileBytes(path);
  table.SetTableName(path);
  table.Open();
  table.Insert();
  table.FieldByName("First").SetAsString("x");
  table.Post();
  EXPECT_EQ(table.RecordCount(), 1);
  table.Close();
  // Without SaveToFile the file keeps its bytes, though the posted record was counted while the
  // table was open.
  EXPECT_EQ(ReadFileBytes(path), before);

  // Reopening reads the file afresh.
  table.Open();
  EXPECT_EQ(table.RecordCount(), 0);
  // A cancelled insert leaves nothing to write.
  table.Insert();
  table.Cancel();
  EXPECT_EQ(table.PendingChanges(), 0);
  // With nothing pending, writing leaves the bytes as they were.
  table.SaveToFile();
  EXPECT_EQ(ReadFileBytes(path), before);
}

TEST_F(RecordTableTest, TextsAreCutAtTheFieldSizeAndAtAZeroByte) {
  // Ten definitions whose first text field is declared with 500; it is opened only after the
  // checks on the template table.
  const std::string smaller = FileWith(
      Image(0, 10,
            Definitions({"XXX.FIRST s500", "XXX.Second s1000", "XXX.Third s1000",
                         "XXX.Fourth s1000", "XXX.Fifth s1000", "XXX.Sixth s1000",
                         "XXX.Seventh s1000", "XXX.Eighth s1000", "XXX.Ninth b", "XXX.Tenth o"})),
      "small.QCD");
  table.SetTableName(Template());
  table.Open();
  table.Insert();
  // 1500 characters are cut to the declared 1000.
  table.FieldByName("Second").SetAsString(std::string(1500, 'a'));
  EXPECT_EQ(table.FieldByName("Second").AsString(), std::string(1000, 'a'));
  // The zero byte ends the text: "ab\0cd" reads back as "ab".
  table.FieldByName("Third").SetAsString("ab\0cd"s);
  EXPECT_EQ(table.FieldByName("Third").AsString(), "ab");

  // A file field that is smaller than declared, named in other letter case, limits the text;
  // a BLOB file field serves the declared picture field.
  table.SetTableName(smaller);
  // Setting another name closes the open table and drops its insert.
  EXPECT_FALSE(table.Active());
  table.Open();
  table.Insert();
  table.FieldByName("First").SetAsString(std::string(1500, 'b'));
  // Cut at the file's 500, not at the table's declared size.
  EXPECT_EQ(table.FieldByName("First").AsString(), std::string(500, 'b'));
}

TEST_F(RecordTableTest, ErrorsCarryTheObjectName) {
  const std::string missing = (dir / "missing.QCD").string();
  table.SetTableName(missing);
  // Every error text starts with the object name and a colon.
  EXPECT_EQ(ErrorOf([&] { table.Open(); }), "RecordTable1: Error opening file " + missing);

  // A few bytes that are no table image.
  table.SetTableName(FileWith("\x10\0\0\0Xgarbage"s, "bad.QCD"));
  EXPECT_EQ(ErrorOf([&] { table.Open(); }),
            "RecordTable1: Error opening table: Buffer structure corruption!");
  // A failed open leaves the table closed but keeps the name it was given.
  EXPECT_FALSE(table.Active());
  EXPECT_EQ(table.TableName(), (dir / "bad.QCD").string());

  // One field only: the first expected field that is missing, "Second", is named.
  table.SetTableName(FileWith(Image(0, 1, Definitions({"XXX.First s1000"})), "few.QCD"));
  EXPECT_EQ(ErrorOf([&] { table.Open(); }), "RecordTable1: Field 'Second' not found");

  // The file declares Ninth as text while the table expects a Boolean.
  std::string defs = RecordFileDefinitions();
  defs.replace(defs.find("XXX.Ninth b"), 11, "XXX.Ninth s");
  table.SetTableName(FileWith(Image(0, 10, defs), "mismatch.QCD"));
  EXPECT_EQ(ErrorOf([&] { table.Open(); }),
            "RecordTable1: Type mismatch for field 'Ninth', expecting: Boolean actual: String");

  table.SetTableName(Template());
  table.Open();
  // Setting a field needs Insert or Edit first.
  EXPECT_EQ(ErrorOf([&] { table.FieldByName("First").SetAsString("x"); }),
            "RecordTable1: Table is not in edit or insert mode");
  EXPECT_EQ(ErrorOf([&] { table.FieldByName("Eleventh"); }),
            "RecordTable1: Field 'Eleventh' not found");
  table.Insert();
  // Read-only is checked when a stream is loaded into the field.
  table.FieldByName("Tenth").SetReadOnly(true);
  std::istringstream bytes("x");
  EXPECT_EQ(ErrorOf([&] { table.FieldByName("Tenth").LoadFromStream(bytes); }),
            "RecordTable1: Field 'Tenth' is read only!");

  // With neither field descriptions nor a file name, the mode is Clear and Open fails.
  RecordTable bare("RecordTable2", {});
  EXPECT_EQ(bare.GetLoadMode(), LoadMode::Clear);
  EXPECT_EQ(ErrorOf([&] { bare.Open(); }),
            "RecordTable2: Error creating table (no field descriptions)");
}

TEST_F(RecordTableTest, AFileAboveTheSizeLimitIsRefusedWithItsName) {
  ASSERT_EQ(table.MaxFileSize(), kMaxTableFileSize);
  // 64 << 20 is 67108864 bytes, so one byte more gives the 67108865 shown in the first message.
  ASSERT_EQ(kMaxTableFileSize, 64u << 20);
  const std::string empty = Template(); // 175 bytes
  // A good table followed by zeros up to one byte past the limit; the file is sparse, so
  // nothing of that size is written.
  const std::string huge = FileWith(FormatTableImage(EmptyRecordTable()), "huge.QCD");
  std::filesystem::resize_file(huge, kMaxTableFileSize + 1);
  // Each case sets the limit before Open: a file exactly at the limit opens, one byte over is
  // refused with its size and the limit in the text, shown as 64 МБ or as 174 Б.
  struct Case {
    std::string path;
    std::uintmax_t limit;
    std::string error;
  } cases[] = {
      {huge, kMaxTableFileSize,
       "RecordTable1: Файл \"" + huge +
           "\" завеликий (67108865 Б): таблиця записів читає файли до 64 МБ"},
      {empty, 174,
       "RecordTable1: Файл \"" + empty +
           "\" завеликий (175 Б): таблиця записів читає файли до 174 Б"},
      {empty, 175, "<no error>"},
  };
  for (const Case& c : cases) {
    table.SetTableName(c.path);
    table.SetMaxFileSize(c.limit);
    EXPECT_EQ(ErrorOf([&] { table.Open(); }), c.error) << c.path << " " << c.limit;
    // Active only when Open succeeded; Close after each case so the next name is given to a closed
    // table.
    EXPECT_EQ(table.Active(), c.error == "<no error>") << c.path << " " << c.limit;
    table.Close();
  }
}

TEST_F(RecordTableTest, ATableBuiltFromItsFieldsHoldsRecordsInMemory) {
  // An empty name builds the table from its fields and keeps records in memory only.
  table.SetTableName("");
  table.Open();
  table.Insert();
  table.FieldByName("Fifth").SetAsString("five");
  table.Post();
  EXPECT_EQ(table.RecordCount(), 1);
  EXPECT_EQ(table.FieldByName("Fifth").AsString(), "five");
  table.SaveToFile(); // nothing to write to: no file
  // Edit changes the current record in place and Post keeps the new value.
  table.Edit();
  table.FieldByName("Fifth").SetAsString("5");
  table.Post();
  EXPECT_EQ(table.FieldByName("Fifth").AsString(), "5");
}

TEST_F(RecordTableTest, RenamingTheTableDropsAnInsertInProgress) {
  const std::string path = Template();
  table.SetTableName(path);
  table.Open();
  table.Insert();
  table.SetTableName(path); // the same name changes nothing
  EXPECT_EQ(table.State(), TableState::Insert);
  // A different name closes the table and drops the pending insert.
  table.SetTableName((dir / "other.QCD").string());
  EXPECT_FALSE(table.Active());
  EXPECT_EQ(table.PendingChanges(), 0);
}

TEST_F(RecordTableTest, AFailedWriteKeepsTheTableOpenAndUnchanged) {
  const std::string path = Template();
  table.SetTableName(path);
  table.Open();
  table.Insert();
  table.FieldByName("First").SetAsString("kept");
  table.Post();
  // With a folder in the file's place the write has to fail.
  std::filesystem::remove(path);
  std::filesystem::create_directory(path); // the file's place is taken by a folder
  EXPECT_NE(ErrorOf([&] { table.SaveToFile(); }), "<no error>");
  // After the failed write the table stays open and the record stays pending, so SaveToFile can be
  // tried again.
  EXPECT_TRUE(table.Active());
  EXPECT_EQ(table.RecordCount(), 1);
  EXPECT_EQ(table.PendingChanges(), 1);
  EXPECT_EQ(table.FieldByName("First").AsString(), "kept");
}

} // namespace
} // namespace quarbel
