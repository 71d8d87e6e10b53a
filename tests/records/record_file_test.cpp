/*
 * Tests saving and opening record files of two kinds, title page and author, each built from a
 * template file. The fixture writes the template from EmptyRecordTable into a "Data Base" folder.
 * SaveRecordFile takes the template path, the target file, the kind and a RecordValue. The tests
 * read the result either with OpenRecordFile or by parsing the raw table with ParseTableImage.
 * Together they cover exact file bytes, picture extensions, the text length limit, reading by
 * field position, replacing a file without leaving half-written output, and the Ukrainian error
 * messages.
 */
#include "records/record_file.h"

#include "records/record_fields.h"
#include "support/test_support.h"
#include "tablestore/image_bytes.h"
#include "tablestore/table_image.h"
#include "text/error.h"
#include "text/file_bytes.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>

namespace quarbel {
namespace {

using namespace testing;
using namespace std::string_literals;

class RecordFileTest : public ::testing::Test {
protected:
  RecordFileTest() {
    std::filesystem::create_directory(dir / "Data Base");
    // Every save in these tests reads this template. Tests that damage or remove it do so only
    // after the fixture has written it.
    WriteBytes(templatePath, FormatTableImage(EmptyRecordTable()));
  }

  static RecordValue TitlePage() {
    // Seven non-ASCII texts, one of which holds a CR LF line break, plus a checked flag and a
    // picture with the .jpeg extension. This exercises text encoding, line breaks and the
    // extension mapping in one record.
    RecordValue v;
    v.texts = {W("Київський університет"),
               W("Фізичний факультет"),
               W("Кафедра оптики"),
               W("Оптика"),
               W("Лінзи"),
               W("Іваненко І. І., доцент\r\nПетренко П. П."),
               W("Київ 2026")};
    v.checked = true;
    v.picture = RecordPicture{"\xFF\xD8\xFF\xE0 jpeg bytes \xFF\xD9"s, ".jpeg"};
    return v;
  }

  TempDir dir;
  const std::filesystem::path templatePath = dir / "Data Base" / "Data Base.QCD";
};

TEST_F(RecordFileTest, ATitlePageRecordComesBackEqual) {
  const auto file = dir / "Титул.QCD";
  SaveRecordFile(templatePath, file, RecordKind::TitlePage, TitlePage());
  RecordValue expected = TitlePage();
  expected.picture->extension = ".jpg"; // a .jpeg picture comes back as .jpg
  EXPECT_EQ(OpenRecordFile(file, RecordKind::TitlePage), expected);
}

TEST_F(RecordFileTest, TheFileHoldsExactlyTheTemplateAndOneRecord) {
  RecordValue v;
  v.texts[University] = "U";
  v.texts[Authors] = "A\r\nB";
  v.checked = false;
  v.picture = RecordPicture{"GIF89a", ".gif"};
  const auto file = dir / "a.QCD";
  SaveRecordFile(templatePath, file, RecordKind::TitlePage, v);
  // The record is built by hand. Each text, the extension and the picture carry a Le32 length
  // before their bytes, for example Le32(4) before "A\r\nB". The extension is stored in upper case
  // as ".GIF".
  const std::string record = "\x04\0\0\0\0\x04\0\x04\0\x04"s + Le32(1) + "U" + Le32(4) + "A\r\nB" +
                             Le32(4) + ".GIF" + Le32(6) + "GIF89a";
  // The whole file must be the template's field definitions with exactly this one record.
  EXPECT_EQ(ReadFileBytes(file), Image(1, 10, RecordFileDefinitions(), record));
}

TEST_F(RecordFileTest, ARecordWithoutPictureStoresNoExtensionNoPictureAndFalse) {
  RecordValue v;
  v.texts[Surname] = "S";
  const auto file = dir / "a.QCD";
  SaveRecordFile(templatePath, file, RecordKind::Author, v);
  // With only a surname set, the record ends after that text, with no extension bytes and no
  // picture bytes.
  EXPECT_EQ(ReadFileBytes(file),
            Image(1, 10, RecordFileDefinitions(), "\x04"s + std::string(9, '\0') + Le32(1) + "S"));
}

// Field 7 holds the stored extension and field 9 the picture bytes. Extensions are stored in upper
// case and loaded in lower case, and .jpeg loads as .jpg. A .png stores its extension but no
// picture bytes, so it opens without a picture while checked stays true.
TEST_F(RecordFileTest, PictureExtensionsDecideWhatIsStoredAndLoaded) {
  struct Case {
    const char* extension;
    const char* stored;
    std::optional<std::string> loaded;
  } cases[] = {
      {".bmp", ".BMP", ".bmp"},   {".Gif", ".GIF", ".gif"},       {".jpg", ".JPG", ".jpg"},
      {".jpeg", ".JPEG", ".jpg"}, {".png", ".PNG", std::nullopt},
  };
  for (const Case& c : cases) {
    RecordValue v;
    v.checked = true;
    v.picture = RecordPicture{"picture", c.extension};
    const auto file = dir / "p.QCD";
    SaveRecordFile(templatePath, file, RecordKind::Author, v);
    const TableImage image = ParseTableImage(ReadFileBytes(file));
    EXPECT_EQ(image.records[0].values[7], c.stored) << c.extension;
    EXPECT_EQ(image.records[0].values[9], c.loaded ? "picture" : "") << c.extension;

    const RecordValue back = OpenRecordFile(file, RecordKind::Author);
    EXPECT_TRUE(back.checked);
    if (c.loaded) {
      ASSERT_TRUE(back.picture.has_value()) << c.extension;
      EXPECT_EQ(back.picture->extension, *c.loaded);
      EXPECT_EQ(back.picture->bytes, "picture");
    } else {
      EXPECT_FALSE(back.picture.has_value()) << c.extension;
    }
  }
}

TEST_F(RecordFileTest, TextsAreCutAfter1000Bytes) {
  RecordValue v = TitlePage();
  // 1500 bytes are saved, and only the first 1000 come back.
  v.texts[Authors] = std::string(1500, 'a');
  const auto file = dir / "a.QCD";
  SaveRecordFile(templatePath, file, RecordKind::TitlePage, v);
  EXPECT_EQ(OpenRecordFile(file, RecordKind::TitlePage).texts[Authors], std::string(1000, 'a'));
}

TEST_F(RecordFileTest, RecordsAreReadByPosition) {
  RecordValue author;
  // An author record has seven texts. Reading it as a title page maps them by position: the first
  // lands in University and the sixth in Authors.
  author.texts = {W("Іваненко"), W("Іван"), W("Іванович"),       W("доцент"),
                  W("пошта"),    W("інше"), W("не зберігається")};
  const auto file = dir / "author.QCD";
  SaveRecordFile(templatePath, file, RecordKind::Author, author);

  const RecordValue asTitle = OpenRecordFile(file, RecordKind::TitlePage);
  EXPECT_EQ(U(asTitle.texts[University]), "Іваненко");
  EXPECT_EQ(U(asTitle.texts[Authors]), "інше");
  EXPECT_EQ(asTitle.texts[CityAndDate], ""); // an author record keeps no seventh text

  // A title page read as an author leaves the seventh text out.
  SaveRecordFile(templatePath, file, RecordKind::TitlePage, TitlePage());
  EXPECT_EQ(OpenRecordFile(file, RecordKind::Author).texts[6], "");
}

TEST_F(RecordFileTest, TheTemplateItselfOpensAsAnEmptyRecord) {
  EXPECT_EQ(OpenRecordFile(templatePath, RecordKind::TitlePage), RecordValue{});
}

TEST_F(RecordFileTest, SavingReplacesTheWholeOldFile) {
  const auto file = dir / "a.QCD";
  SaveRecordFile(templatePath, file, RecordKind::TitlePage, TitlePage());
  RecordValue second;
  second.texts[University] = "second";
  SaveRecordFile(templatePath, file, RecordKind::TitlePage, second);
  const TableImage image = ParseTableImage(ReadFileBytes(file));
  ASSERT_EQ(image.records.size(), 1u);
  EXPECT_EQ(OpenRecordFile(file, RecordKind::TitlePage), second);
}

TEST_F(RecordFileTest, ASaveThatFailsMidwayLeavesTheTeachersRecordWhole) {
  const auto file = dir / "mine.QCD";
  SaveRecordFile(templatePath, file, RecordKind::TitlePage, TitlePage());
  const std::string before = ReadFileBytes(file);
  // A damaged template fails once the record is being built from it.
  WriteBytes(templatePath, "not a record table");
  RecordValue second;
  second.texts[University] = "second";
  EXPECT_NE(ErrorOf([&] { SaveRecordFile(templatePath, file, RecordKind::TitlePage, second); }),
            "<no error>");
  // The earlier file must be byte for byte the same.
  EXPECT_EQ(ReadFileBytes(file), before);
  size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
    ++entries;
  // Exactly two entries must remain, the record file and the "Data Base" folder, so no temporary
  // file is left behind.
  EXPECT_EQ(entries, 2u) << "the record and the template folder, no half-made file";
}

TEST_F(RecordFileTest, AMissingTemplateIsReportedAndNothingIsWritten) {
  std::filesystem::remove(templatePath);
  const auto fresh = dir / "new.QCD";
  const auto existing = dir / "old.QCD";
  WriteBytes(existing, "old contents");
  // The same message, naming the template path, is expected whether or not the target already
  // exists.
  for (const auto& target : {fresh, existing}) {
    EXPECT_EQ(
        ErrorOf([&] { SaveRecordFile(templatePath, target, RecordKind::TitlePage, TitlePage()); }),
        "Не знайдено шаблон файлу записів \"" + templatePath.string() +
            "\".\r\nФайл не збережено. Перевстановіть програму.");
  }
  // The new target is never created, and the existing one keeps its old contents.
  EXPECT_FALSE(std::filesystem::exists(fresh));
  EXPECT_EQ(ReadFileBytes(existing), "old contents");
}

TEST_F(RecordFileTest, DamagedForeignAndMissingFilesAreNamedInUkrainian) {
  const auto damaged = dir / "damaged.QCD";
  // These bytes do not form a record table. The message names the file and says the file is
  // damaged or is not a title page record.
  WriteBytes(damaged, Le32(20) + "S" + Le32(1) + Le32(10) + Le32(999999));
  EXPECT_EQ(ErrorOf([&] { OpenRecordFile(damaged, RecordKind::TitlePage); }),
            "Файл запису \"" + damaged.string() +
                "\" пошкоджений або не є записом титульної сторінки.");

  const auto foreign = dir / "foreign.QCD";
  // This is a well-formed table, but its fields have other names. The message then names the
  // author kind that was asked for.
  WriteBytes(foreign, Image(0, 2, Definitions({"XXX.First s1000", "XXX.Second s1000"})));
  EXPECT_EQ(ErrorOf([&] { OpenRecordFile(foreign, RecordKind::Author); }),
            "Файл запису \"" + foreign.string() +
                "\" пошкоджений або не є записом інформації про автора.");
  // A record count no file could hold.
  const auto huge = dir / "huge.QCD";
  WriteBytes(huge, Image(2000000000, 2, Definitions({"XXX.First s1000", "XXX.Second s1000"})));
  EXPECT_EQ(ErrorOf([&] { OpenRecordFile(huge, RecordKind::Author); }),
            "Файл запису \"" + huge.string() +
                "\" пошкоджений або не є записом інформації про автора.");

  const auto missing = dir / "missing.QCD";
  EXPECT_EQ(ErrorOf([&] { OpenRecordFile(missing, RecordKind::Author); }),
            "Не вдалося знайти файл запису \"" + missing.string() + "\".");
  // The file is made unreadable through its permissions, which should produce the "no access"
  // message. This part is skipped when the tests run as root.
  if (::geteuid() != 0) { // root reads whatever the mode says
    const auto locked = dir / "locked.QCD";
    WriteBytes(locked, "x");
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    EXPECT_EQ(ErrorOf([&] { OpenRecordFile(locked, RecordKind::Author); }),
              "Не вдалося прочитати файл запису \"" + locked.string() + "\": немає доступу.");
  }
}

} // namespace
} // namespace quarbel
