/*
 * Holds one table whole in memory as a TableImage, with declared RecordField objects bound to its
 * columns by name. Open parses the file, or in Clear mode builds the columns from the
 * declarations; BindFields then gives each field its column and size limit. In Browse, a field
 * reads the current record. Insert starts a fresh buffer_ and Edit copies the current record into
 * it; fields write there, and Post stores the buffer back. pendingChanges_ counts started inserts
 * and edits, and SaveToFile rewrites the file only while it is above zero.
 */
#include "tablestore/record_table.h"

#include "text/cp1251.h"
#include "text/error.h"
#include "text/file_bytes.h"
#include "text/paths.h"
#include "text/text_case.h"

#include <cstring>
#include <filesystem>
#include <iterator>
#include <sstream>

namespace quarbel {
namespace {

const char* const kNotEditing = "Table is not in edit or insert mode";
const char* const kClosed = "Cannot perform this operation on a closed dataset";

bool SameName(std::string_view a, std::string_view b) {
  return LowerCaseText(a) == LowerCaseText(b);
}

std::int64_t LittleEndian(std::string_view bytes) {
  std::uint64_t v = 0;
  for (size_t i = bytes.size(); i-- > 0;)
    v = (v << 8) | static_cast<unsigned char>(bytes[i]);
  // Sign-extend from the value's own width.
  const unsigned bits = static_cast<unsigned>(bytes.size() * 8);
  // Example: the bytes FF FF give 0xFFFF; bits is 16 and the top bit is set, so the result is -1.
  // Eight bytes need no extension, and an empty value gives 0.
  if (bits > 0 && bits < 64 && (v >> (bits - 1)) & 1)
    v |= ~std::uint64_t{0} << bits;
  return static_cast<std::int64_t>(v);
}

} // namespace

TableField FieldDefinitionOf(const FieldDescription& description) {
  TableField field;
  field.name = description.name;
  field.type = description.type;
  field.size = description.size;
  // Example: a declared text of size 36 becomes String, and one of 35 or less becomes SmallStr;
  // the size is kept either way.
  if (KindOf(description.type) == FieldKind::Text)
    field.type = description.size > 35 ? FieldType::String : FieldType::SmallStr;
  field.letter = LetterOfFieldType(field.type, field.size);
  return field;
}

// ---- RecordField ----------------------------------------------------------------------

const std::string* RecordField::Value() const {
  const RecordTable& t = table_;
  if (!t.Active())
    t.Fail(kClosed);
  // During Insert or Edit a field reads the unposted buffer, so a value just set is seen at once.
  if (t.state_ == TableState::Insert || t.state_ == TableState::Edit)
    return &t.buffer_.values[static_cast<size_t>(index_)];
  // Browse on an empty table has no current record; the null value reads as "" in AsString and
  // false in AsBoolean.
  if (t.current_ < 0)
    return nullptr;
  return &t.image_.records[static_cast<size_t>(t.current_)].values[static_cast<size_t>(index_)];
}

std::string& RecordField::WritableValue() const {
  RecordTable& t = table_;
  // Checks run in this order, and each throws: a closed table, then a state other than Insert or
  // Edit, then a read-only field.
  if (!t.Active())
    t.Fail(kClosed);
  if (t.state_ != TableState::Insert && t.state_ != TableState::Edit)
    t.Fail(kNotEditing);
  if (readOnly_)
    t.Fail("Field '" + FieldName() + "' is read only!");
  return t.buffer_.values[static_cast<size_t>(index_)];
}

std::string RecordField::AsString() const {
  const std::string* value = Value();
  if (!value || value->empty())
    return {};
  const TableField& field = table_.image_.fields[static_cast<size_t>(index_)];
  switch (KindOf(field.type)) {
  case FieldKind::Text:
  case FieldKind::Blob: return *value;
  case FieldKind::Boolean: return AsBoolean() ? "True" : "False";
  case FieldKind::Integer: return std::to_string(LittleEndian(*value));
  default: {
    // Any other kind is taken as a double held in its raw bytes; a value shorter than eight bytes
    // fills only the first bytes of a zero double, printed with the stream's default precision.
    double number = 0;
    std::memcpy(&number, value->data(), std::min(value->size(), sizeof number));
    std::ostringstream out;
    out << number;
    return out.str();
  }
  }
}

void RecordField::SetAsString(std::string_view text) {
  std::string& value = WritableValue();
  const TableField& field = table_.image_.fields[static_cast<size_t>(index_)];
  const FieldKind kind = KindOf(field.type);
  if (kind == FieldKind::Blob) {
    value = std::string(text);
    return;
  }
  if (kind != FieldKind::Text)
    table_.Fail("Field '" + FieldName() + "' cannot be set from text");
  // Text stops at its first zero byte and is then cut to sizeLimit_: with a limit of 5, "abc\0de"
  // keeps "abc" and "abcdefg" keeps "abcde".
  text = text.substr(0, std::min(text.find('\0'), text.size()));
  if (text.size() > static_cast<size_t>(sizeLimit_))
    text = text.substr(0, static_cast<size_t>(sizeLimit_));
  value = std::string(text);
}

bool RecordField::AsBoolean() const {
  const std::string* value = Value();
  return value && value->find_first_not_of('\0') != std::string::npos;
}

void RecordField::SetAsBoolean(bool on) {
  std::string& value = WritableValue();
  // Unlike reading, writing demands the exact Boolean type; the value is two bytes, the first one
  // 1 for true.
  if (table_.image_.fields[static_cast<size_t>(index_)].type != FieldType::Boolean)
    table_.Fail("Field '" + FieldName() + "' is not a Boolean field");
  value = on ? std::string("\x01\x00", 2) : std::string(2, '\0');
}

void RecordField::LoadFromStream(std::istream& source) {
  std::string& value = WritableValue();
  // clear() resets the end-of-file and failure flags left by earlier reads, so seekg(0) can rewind
  // and the whole stream is read again.
  source.clear();
  source.seekg(0);
  value.assign(std::istreambuf_iterator<char>(source), {});
}

void RecordField::SaveToStream(std::ostream& target) const {
  if (const std::string* value = Value())
    target.write(value->data(), static_cast<std::streamsize>(value->size()));
}

// ---- RecordTable ----------------------------------------------------------------------

RecordTable::RecordTable(std::string name, std::vector<FieldDescription> fields)
    : name_(std::move(name)) {
  for (FieldDescription& description : fields)
    fields_.push_back(
        std::unique_ptr<RecordField>(new RecordField(*this, std::move(description))));
}

RecordTable::~RecordTable() = default;

void RecordTable::Fail(const std::string& message) const {
  throw Error(name_ + ": " + message);
}

void RecordTable::FailTooLarge(std::uintmax_t size) const {
  // The limit is shown in megabytes when it is a whole number of them: 64 << 20 shows as 64
  // megabytes, 1000000 as bytes.
  const std::string limit = maxFileSize_ > 0 && maxFileSize_ % (1u << 20) == 0
                                ? std::to_string(maxFileSize_ >> 20) + Cp1251FromUtf8(" МБ")
                                : std::to_string(maxFileSize_) + Cp1251FromUtf8(" Б");
  Fail(Cp1251FromUtf8("Файл \"") + tableName_ + Cp1251FromUtf8("\" завеликий (") +
       std::to_string(size) + Cp1251FromUtf8(" Б): таблиця записів читає файли до ") + limit);
}

void RecordTable::RequireActive() const {
  if (!Active())
    Fail(kClosed);
}

void RecordTable::SetTableName(std::string_view path) {
  // Setting the same name again keeps an open table open; any other name closes it first, dropping
  // changes held only in memory.
  if (path == tableName_)
    return;
  Close();
  tableName_ = std::string(path);
  loadMode_ = tableName_.empty() ? LoadMode::Clear : LoadMode::File;
}

void RecordTable::Open() {
  if (Active())
    return;
  TableImage image;
  if (loadMode_ == LoadMode::File) {
    const std::filesystem::path path = FsPath(tableName_);
    std::error_code error;
    // The error_code overload does not throw; a path that is missing, is not a regular file, or
    // cannot be checked fails here.
    if (!std::filesystem::is_regular_file(path, error))
      Fail("Error opening file " + tableName_);
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    // The size is checked before reading, so an oversized file is not read; if the size cannot be
    // read, the check after reading catches it.
    if (!error && size > maxFileSize_)
      FailTooLarge(size);
    const std::string bytes = ReadFileBytes(path);
    if (bytes.size() > maxFileSize_) // grown since
      FailTooLarge(bytes.size());
    try {
      image = ParseTableImage(bytes);
    } catch (const TableFormatError& e) {
      Fail(std::string("Error opening table: ") + e.what());
    }
  } else if (loadMode_ == LoadMode::Clear) {
    if (fields_.empty())
      Fail("Error creating table (no field descriptions)");
    for (const auto& field : fields_)
      image.fields.push_back(FieldDefinitionOf(field->description_));
  } else {
    Fail("This load mode is not supported");
  }
  // State stays Inactive until binding succeeds; a failed bind empties image_ again, so a failed
  // Open leaves nothing loaded.
  image_ = std::move(image);
  try {
    BindFields();
  } catch (...) {
    image_ = TableImage{};
    throw;
  }
  state_ = TableState::Browse;
  current_ = image_.records.empty() ? -1 : 0;
  pendingChanges_ = 0;
}

void RecordTable::BindFields() {
  for (const auto& field : fields_) {
    const FieldDescription& declared = field->description_;
    int found = -1;
    for (size_t i = 0; i < image_.fields.size() && found < 0; ++i) {
      if (SameName(image_.fields[i].name, declared.name))
        found = static_cast<int>(i);
    }
    if (found < 0)
      Fail("Field '" + declared.name + "' not found");
    const TableField& actual = image_.fields[static_cast<size_t>(found)];
    // Only the kinds must agree, so two types of the same kind bind to each other.
    if (KindOf(actual.type) != KindOf(declared.type))
      Fail("Type mismatch for field '" + declared.name +
           "', expecting: " + std::string(FieldTypeName(declared.type)) +
           " actual: " + std::string(FieldTypeName(actual.type)));
    field->index_ = found;
    field->sizeLimit_ = declared.size;
    if (KindOf(actual.type) == FieldKind::Text)
      field->sizeLimit_ = std::max(0, std::min(declared.size, actual.size));
  }
}

void RecordTable::Close() {
  // Closing drops the image and any edit in progress without saving; index_ -1 marks each field
  // unbound.
  state_ = TableState::Inactive;
  image_ = TableImage{};
  buffer_ = TableRecord{};
  current_ = -1;
  pendingChanges_ = 0;
  for (const auto& field : fields_)
    field->index_ = -1;
}

void RecordTable::Insert() {
  RequireActive();
  if (state_ != TableState::Browse)
    Post();
  buffer_ = TableRecord{};
  buffer_.status = RecordStatus::Inserted;
  for (const TableField& field : image_.fields) {
    const FieldKind kind = KindOf(field.type);
    const bool textual = kind == FieldKind::Text || kind == FieldKind::Blob;
    // Text and blob columns start from their default text; the others start empty, which reads as
    // "" or false.
    buffer_.values.push_back(textual ? field.defaultText : std::string());
  }
  state_ = TableState::Insert;
  ++pendingChanges_;
}

void RecordTable::Edit() {
  RequireActive();
  if (state_ != TableState::Browse)
    return;
  if (current_ < 0)
    Fail("Cannot edit an empty table");
  buffer_ = image_.records[static_cast<size_t>(current_)];
  state_ = TableState::Edit;
  ++pendingChanges_;
}

void RecordTable::Cancel() {
  if (state_ != TableState::Insert && state_ != TableState::Edit)
    return;
  buffer_ = TableRecord{};
  state_ = TableState::Browse;
  // Outside Insert or Edit the method has already returned, so the count only drops for a change
  // that raised it.
  --pendingChanges_;
}

void RecordTable::Post() {
  RequireActive();
  if (state_ == TableState::Insert) {
    image_.records.push_back(std::move(buffer_));
    current_ = static_cast<int>(image_.records.size()) - 1;
  } else if (state_ == TableState::Edit) {
    TableRecord& record = image_.records[static_cast<size_t>(current_)];
    // A record already marked otherwise, such as inserted, keeps that status.
    if (record.status == RecordStatus::Unchanged)
      buffer_.status = RecordStatus::Changed;
    record = std::move(buffer_);
  } else {
    Fail(kNotEditing);
  }
  buffer_ = TableRecord{};
  state_ = TableState::Browse;
  // AfterPost runs once the state is back to Browse, so the handler reads the posted record
  // through the fields.
  if (AfterPost)
    AfterPost(*this);
}

void RecordTable::SaveToFile() {
  RequireActive();
  if (state_ == TableState::Insert || state_ == TableState::Edit)
    Post();
  // Nothing is written when no change is pending or the table was not loaded from a file; the
  // count is then left as it is.
  if (pendingChanges_ <= 0 || loadMode_ != LoadMode::File)
    return;
  ReplaceFileBytes(FsPath(tableName_), FormatTableImage(image_));
  pendingChanges_ = 0;
}

RecordField& RecordTable::FieldByName(std::string_view name) {
  for (const auto& field : fields_) {
    if (SameName(field->FieldName(), name))
      return *field;
  }
  Fail("Field '" + std::string(name) + "' not found");
}

int RecordTable::RecordCount() const {
  return static_cast<int>(image_.records.size());
}

} // namespace quarbel
