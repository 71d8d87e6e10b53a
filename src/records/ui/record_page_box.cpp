/*
 * A modal dialog that edits one title page record or author record, laid out from a
 * RecordPageLayout table. The constructor makes one input per layout field, a star for each
 * required field, and a picture row whose Open and Preview buttons and check box all work on the
 * held picture current_. Value and SetValue move a RecordValue in and out, using each field's text
 * position. showEvent takes a snapshot, and done puts it back unless OKButtonClick passed its
 * checks, so any other way of closing leaves the dialog as it was shown.
 */
#include "records/ui/record_page_box.h"

#include "prompts/command_runner.h"
#include "text/cp1251.h"
#include "text/error.h"
#include "text/file_bytes.h"
#include "text/paths.h"
#include "text/text_case.h"
#include "widgets/dialog_parts.h"
#include "widgets/picture_chooser.h"
#include "widgets/picture_fitting.h"
#include "widgets/qt_prompts.h"
#include "widgets/qt_text.h"
#include "widgets/text_edit_menu.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quarbel {
namespace {

// Messages given to prompts are Windows-1251, like the record texts; this turns the UTF-8 literals
// into that encoding.
std::string T(const char* utf8) {
  return Cp1251FromUtf8(utf8);
}

} // namespace

// Built once, on the first call; every call returns the same object. Fields appear in the window
// in the order listed.
const RecordPageLayout& TitlePageLayout() {
  static const RecordPageLayout page = {
      "TTPageBox",
      "Титульна сторінка",
      {{"ВНЗ :", "UEdit", University, true, false, 0, nullptr},
       // A school has neither: the lines are left out of the title page when empty.
       {"Факультет :", "FEdit", Faculty, false, false, 0, nullptr},
       {"Кафедра :", "DEdit", Department, false, false, 0, nullptr},
       {"Назва дисципліни :", "NEdit", Discipline, true, false, 0, nullptr},
       {"Тема :", "SEdit", Topic, false, false, 0, nullptr},
       {"Автори та їх регалії :", "AMemo", Authors, true, true, 0,
        "Інформація про авторів та їх регалії не повинна містити символу : \"#\""},
       {"Місто та дата видачі :", "CADEdit", CityAndDate, true, false, 20, nullptr}},
      "Емблема :",
      "LogoCheckBox",
      "Емблема"};
  return page;
}

const RecordPageLayout& AuthorPageLayout() {
  static const RecordPageLayout page = {
      "TAPageBox",
      "Інформація про автора",
      {{"Прізвище :", "SEdit", Surname, true, false, 0, nullptr},
       {"Ім'я :", "NEdit", FirstName, true, false, 0, nullptr},
       {"По-батькові :", "PEdit", Patronymic, true, false, 0, nullptr},
       {"Регалії :", "REdit", Regalia, true, false, 0, nullptr},
       {"Контактна інформація :", "CMemo", Contacts, false, true, 0,
        "Контактна інформація не повинна містити символу : \"#\""},
       {"Додаткові відомості :", "SMemo", Supplementary, false, true, 0,
        "Інформація про додаткові відомості не повинна містити символу : \"#\""}},
      "Фотографія :",
      "PhotoCheckBox",
      "Фотографія"};
  return page;
}

RecordPageBox::RecordPageBox(QWidget* parent, const RecordPageLayout& page, Prompts*& prompts)
    : QDialog(parent), page_(page), prompts_(prompts) {
  setObjectName(page.name);
  setWindowTitle(QString::fromUtf8(page.caption));
  setModal(true);
  auto* group = new QGroupBox(this);
  auto* grid = new QGridLayout(group);
  int row = 0;
  for (const RecordFieldLayout& field : page.fields) {
    grid->addWidget(new QLabel(QString::fromUtf8(field.label), group), row, 0, Qt::AlignTop);
    QLabel* star = nullptr;
    // Stars are named Star1, Star2 and so on, in the order of the required fields. RecolourStars
    // walks the fields in the same order to reach each field's star.
    if (field.required) {
      star = new QLabel("*", group);
      star->setObjectName(QString("Star%1").arg(stars_.size() + 1));
      stars_.push_back(star);
      grid->addWidget(star, row, 1, Qt::AlignTop);
    }
    QWidget* input;
    // Memos are fixed at 100 pixels high and keep Enter for new lines; single-line edits take
    // Enter as OK instead.
    if (field.multiLine) {
      auto* memo = new QPlainTextEdit(group);
      memo->setFixedHeight(100);
      connect(memo, &QPlainTextEdit::textChanged, this, &RecordPageBox::RecolourStars);
      UseTextEditingMenu(memo);
      input = memo;
    } else {
      auto* edit = new QLineEdit(group);
      if (field.maxLength > 0)
        edit->setMaxLength(field.maxLength);
      connect(edit, &QLineEdit::textChanged, this, &RecordPageBox::RecolourStars);
      EnterActsAsOk(edit, [this] { OKButtonClick(); });
      UseTextEditingMenu(edit);
      input = edit;
    }
    input->setObjectName(field.name);
    input->setMinimumWidth(300);
    grid->addWidget(input, row, 2);
    fields_.push_back(input);
    ++row;
  }
  grid->addWidget(new QLabel(QString::fromUtf8(page.pictureLabel), group), row, 0);
  auto* pictureRow = new QHBoxLayout;
  open_ = new QPushButton(QStringLiteral("Відкрити"), group);
  open_->setObjectName("OpenButton");
  preview_ = new QPushButton(QStringLiteral("Переглянути"), group);
  preview_->setObjectName("PreviewButton");
  preview_->setEnabled(false);
  checkBox_ = new QCheckBox(group);
  checkBox_->setObjectName(page.pictureName);
  checkBox_->setEnabled(false);
  pictureRow->addWidget(open_);
  pictureRow->addWidget(preview_);
  pictureRow->addStretch();
  pictureRow->addWidget(checkBox_);
  grid->addLayout(pictureRow, row, 2);
  connect(open_, &QPushButton::clicked, this, &RecordPageBox::OpenButtonClick);
  connect(preview_, &QPushButton::clicked, this, &RecordPageBox::PreviewButtonClick);
  // The box is enabled only while a picture is held, so the user can only uncheck it, and
  // unchecking drops the picture.
  connect(checkBox_, &QCheckBox::toggled, this, [this](bool checked) {
    if (!checked)
      RemovePicture();
  });

  QPushButton* ok;
  QPushButton* cancel;
  QHBoxLayout* buttons = OkCancelRow(this, ok, cancel);
  // Keeps a focused Open or Preview button from taking Enter as its own press.
  for (QPushButton* button : {open_, preview_})
    button->setAutoDefault(false);
  connect(ok, &QPushButton::clicked, this, &RecordPageBox::OKButtonClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addLayout(buttons);
  // Colours the stars for the empty fields the dialog starts with.
  RecolourStars();
  FixWindowSize(this, QSize());
}

QWidget* RecordPageBox::Field(const char* name) const {
  for (QWidget* field : fields_) {
    if (field->objectName() == name)
      return field;
  }
  return nullptr;
}

// Index 0 is Star1; at throws for an index past the stars that were made.
QLabel* RecordPageBox::Star(int index) const {
  return stars_.at(static_cast<size_t>(index));
}

// Every input that is not a memo is a QLineEdit, since the constructor makes only these two kinds.
// Memos turn their line breaks into CR LF, the form record texts use.
std::string RecordPageBox::Text(const RecordFieldLayout& field) const {
  QWidget* input = Field(field.name);
  QString text;
  if (auto* memo = qobject_cast<QPlainTextEdit*>(input))
    text = memo->toPlainText().replace('\n', "\r\n");
  else
    text = static_cast<QLineEdit*>(input)->text();
  // A character Windows-1251 lacks ("α", "×", the apostrophe "ʼ") is kept as "&#N;": the
  // textbook shows it in any encoding and the record file keeps it.
  return Cp1251FromUtf8WithReferences(text.toStdString());
}

void RecordPageBox::SetText(const RecordFieldLayout& field, const std::string& text) {
  QWidget* input = Field(field.name);
  if (auto* memo = qobject_cast<QPlainTextEdit*>(input))
    memo->setPlainText(
        QString::fromStdString(Utf8FromCp1251WithReferences(text)).replace("\r\n", "\n"));
  else
    static_cast<QLineEdit*>(input)->setText(
        QString::fromStdString(Utf8FromCp1251WithReferences(text)));
}

// Green when the field has text, red when it is empty. Runs on every text change.
void RecordPageBox::RecolourStars() {
  size_t star = 0;
  for (const RecordFieldLayout& field : page_.fields) {
    if (!field.required)
      continue;
    const bool filled = !Text(field).empty();
    stars_[star++]->setStyleSheet(filled ? "color: rgb(0, 128, 0);" : "color: rgb(255, 0, 0);");
  }
}

// An author record's seventh text stays empty because no author field points at it.
RecordValue RecordPageBox::Value() const {
  RecordValue value;
  for (const RecordFieldLayout& field : page_.fields)
    value.texts[static_cast<size_t>(field.text)] = Text(field);
  value.checked = checkBox_->isChecked();
  if (PictureLoaded())
    value.picture = current_;
  return value;
}

void RecordPageBox::SetValue(const RecordValue& value) {
  for (const RecordFieldLayout& field : page_.fields)
    SetText(field, value.texts[static_cast<size_t>(field.text)]);
  // A picture is taken only when it has bytes and its box was checked; otherwise the dialog is
  // left with no picture.
  const bool present = value.picture && !value.picture->bytes.empty() && value.checked;
  if (present) {
    AcceptPicture(*value.picture);
  } else {
    checkBox_->setChecked(false); // removes a picture the window still held
    // Runs again for the case where the box was already unchecked, so setChecked fired no toggled
    // signal.
    RemovePicture();
  }
}

void RecordPageBox::AcceptPicture(const RecordPicture& picture) {
  current_ = picture;
  preview_->setEnabled(true);
  checkBox_->setEnabled(true);
  checkBox_->setChecked(true);
}

void RecordPageBox::RemovePicture() {
  current_ = {};
  preview_->setEnabled(false);
  checkBox_->setEnabled(false);
}

// All required fields are checked before any '#' refusal, so a missing field is reported first.
// closedByOk_ is set before accept so that done keeps the edits.
void RecordPageBox::OKButtonClick() {
  for (const RecordFieldLayout& field : page_.fields) {
    if (field.required && Text(field).empty()) {
      prompts_->Warning(T("Заповніть всі необхідні поля !"));
      return;
    }
  }
  for (const RecordFieldLayout& field : page_.fields) {
    // JoinMemoLines turns CR LF into '#', and SplitMemoLines turns every '#' back into CR LF. A
    // '#' typed here would therefore not survive that round trip.
    if (field.hashRefusal && Text(field).find('#') != std::string::npos) {
      prompts_->Warning(T(field.hashRefusal));
      return;
    }
  }
  closedByOk_ = true;
  accept();
}

void RecordPageBox::OpenButtonClick() {
  constexpr int kSide = 300;
  bool shrink = false;
  // The callback decides whether an image is taken. One within 300 by 300 is taken; a larger one
  // is taken only if the user agrees to shrink it, and that answer is kept for after the choice.
  auto chosen = ChoosePicture(*prompts_, this, [this, &shrink](const QImage& image) {
    if (image.width() <= kSide && image.height() <= kSide)
      return true;
    // A photo straight from a phone is far larger; it is made to fit rather than refused.
    shrink = prompts_->AskYesNo(
        T("Розмір зображення перевищує допустимі межі !\r\nЗменшити зображення до розміру "
          "300 x 300 (зі збереженням пропорцій) і використати його ?"));
    return shrink;
  });
  if (!chosen)
    return;
  if (shrink) {
    if (!RunCommand(*prompts_, [&] { chosen = FitPicture(*chosen, kSide); }))
      return; // the failure has been reported; the window keeps what it had
  }
  // The extension is stored in lower case, whatever case the chosen file's name had.
  AcceptPicture({chosen->bytes, LowerCaseText(chosen->extension)});
}

void RecordPageBox::PreviewButtonClick() {
  QDialog preview(this);
  preview.setWindowTitle(QString::fromUtf8(page_.previewCaption));
  preview.setFixedSize(300, 300);
  auto* label = new QLabel(&preview);
  label->setAlignment(Qt::AlignCenter);
  label->setGeometry(0, 0, 300, 300);
  QImage image;
  // If the bytes do not decode, the image stays null and the preview is empty. The picture is
  // centred and not scaled.
  image.loadFromData(reinterpret_cast<const uchar*>(current_.bytes.data()),
                     static_cast<int>(current_.bytes.size()));
  label->setPixmap(QPixmap::fromImage(image));
  preview.exec();
}

void RecordPageBox::showEvent(QShowEvent* event) {
  closedByOk_ = false;
  snapshot_ = Value();
  // SetValue drops a picture whose box is unchecked, so the snapshot counts the box as checked
  // whenever a picture is held. Without this, cancelling could lose the picture.
  if (PictureLoaded())
    snapshot_.checked = true;
  if (!fields_.empty())
    fields_.front()->setFocus();
  QDialog::showEvent(event);
}

// Every close ends here: OK, Cancel, Escape and the window's close button. Anything but a passed
// OK restores the values the dialog had when it was shown.
void RecordPageBox::done(int result) {
  if (!closedByOk_)
    SetValue(snapshot_);
  QDialog::done(result);
}

} // namespace quarbel
