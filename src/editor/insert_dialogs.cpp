/*
 * Builds the editor's non-modal insert windows on one shared base, InsertBox. Each subclass adds
 * its fields and buttons in its constructor through AddField and AddButtons. The Enter key and the
 * insert button both lead to one click handler, which hands a call on the shared PageEditor to
 * InsertFrom. InsertFrom checks the fields, turns an engine Error into a warning and clears the
 * fields. Closing a window through done gives the focus back to the page once any page still
 * loading has finished.
 */
#include "editor/insert_dialogs.h"

#include "editor/page_editor.h"
#include "text/cp1251.h"
#include "text/error.h"
#include "text/paths.h"
#include "widgets/dialog_parts.h"
#include "widgets/picture_chooser.h"
#include "widgets/qt_text.h"
#include "widgets/text_edit_menu.h"
#include "writers/inserted_picture.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>

namespace quarbel {
namespace {

// The prompts take Windows-1251 text, as filters_ does, so each UTF-8 literal shown in a warning
// is converted here first.
std::string T(const char* utf8) {
  return Cp1251FromUtf8(utf8);
}

const char* const kAllFiles = "Всі файли (*)";

} // namespace

// With no fileFilters, the chooser offers kAllFiles. A window without a file button never uses its
// filters.
InsertBox::InsertBox(QWidget* parent, const char* name, const QString& caption, QSize client,
                     PageEditor& engine, Prompts*& prompts, const char* fileFilters)
    : QDialog(parent), engine_(engine), prompts_(prompts),
      filters_(Cp1251FromUtf8(fileFilters ? fileFilters : kAllFiles)) {
  setObjectName(name);
  setWindowTitle(caption);
  // Not modal, so the user can keep editing the page and selecting text while the window stays
  // open.
  setModal(false);
  setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint |
                 Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setMinimumSize(client);
  auto* layout = new QVBoxLayout(this);
  grid_ = new QGridLayout;
  layout->addLayout(grid_);
  // AddButtons appends its row after this stretch, so extra height goes between the fields and the
  // buttons and the buttons stay at the bottom.
  layout->addStretch();
}

void InsertBox::ShowOnTop() {
  show();
  raise();
}

QLineEdit* InsertBox::AddField(const QString& label, const char* name,
                               const std::function<void()>& insert, bool withOpenButton) {
  const int row = grid_->rowCount();
  grid_->addWidget(new QLabel(label, this), row, 0);
  auto* field = new QLineEdit(this);
  field->setObjectName(name);
  UseTextEditingMenu(field);
  // Enter runs the same insert as the button. Because every button here has autoDefault off, the
  // dialog does not also press a button on Enter, so the insert runs once.
  EnterActsAsOk(field, insert);
  grid_->addWidget(field, row, 1);
  if (withOpenButton) {
    auto* open = new QPushButton(QStringLiteral(". . ."), this);
    open->setObjectName("OpenButton");
    open->setToolTip(QStringLiteral("Відкрити файл"));
    open->setAutoDefault(false);
    open->setFixedWidth(32);
    // The lambda captures this row's field, so the chosen path lands in the field beside the
    // button that was clicked.
    connect(open, &QPushButton::clicked, this, [this, field] { OpenButtonClick(field); });
    grid_->addWidget(open, row, 2);
  }
  return field;
}

QPushButton* InsertBox::AddButtons(const QString& caption, const char* name,
                                   const std::function<void()>& insert) {
  auto* insertButton = new QPushButton(caption, this);
  insertButton->setObjectName(name);
  auto* cancel = new QPushButton(QStringLiteral("Відмінити"), this);
  cancel->setObjectName("CancelButton");
  for (QPushButton* button : {insertButton, cancel})
    button->setAutoDefault(false);
  connect(insertButton, &QPushButton::clicked, this, insert);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(insertButton);
  row->addWidget(cancel);
  // The layout set in the constructor is a QVBoxLayout, which makes this cast hold.
  static_cast<QVBoxLayout*>(layout())->addLayout(row);
  return insertButton;
}

void InsertBox::InsertFrom(std::initializer_list<QLineEdit*> fields,
                           const std::function<void()>& insert) {
  for (QLineEdit* field : fields) {
    // A single empty field stops the insert and leaves every field as typed, so the user can fill
    // in the rest.
    if (field->text().isEmpty()) {
      prompts_->Warning(T("Заповніть всі поля !"));
      return;
    }
  }
  // Only an Error from the engine becomes a warning; any other exception passes on to the caller.
  try {
    insert();
  } catch (const Error&) {
    prompts_->Warning(T("Дана команда не підтримується !"));
  }
  // The fields are cleared after both a success and a refused insert, but not after the
  // empty-field return above.
  for (QLineEdit* field : fields)
    field->clear();
}

void InsertBox::OpenButtonClick(QLineEdit* field) {
  // The window stays on top of the others, so it is minimised while the chooser is open and
  // restored whichever way the chooser ends.
  showMinimized();
  const auto file = prompts_->ChooseOpenFile(filters_);
  showNormal();
  if (!file)
    return;
  std::error_code error;
  // With an error_code this call does not throw; a path whose existence cannot be checked is
  // treated as missing.
  if (!std::filesystem::exists(*file, error)) {
    prompts_->Warning(T("Не вдалося знайти зазначений файл !"));
    return;
  }
  field->setText(QString::fromStdString(file->string()));
}

void InsertBox::done(int result) {
  QDialog::done(result);
  // The cancel button reaches here through reject. Waiting for a page that is still loading keeps
  // the focus from going to a page that is about to be replaced.
  engine_.WaitAndFocus();
}

InsertLinkWindow::InsertLinkWindow(QWidget* parent, PageEditor& engine, Prompts*& prompts)
    : InsertBox(parent, "TIURLBox", QStringLiteral("Вставити URL"), QSize(338, 118), engine,
                prompts) {
  name_ = AddField(
      QStringLiteral("Назва :"), "NameEdit", [this] { IURLButtonClick(); }, false);
  url_ = AddField(
      QStringLiteral("Посилання :"), "URLEdit", [this] { IURLButtonClick(); }, true);
  AddButtons(QStringLiteral("Вставити"), "IURLButton", [this] { IURLButtonClick(); });
}

void InsertLinkWindow::Open() {
  // Clearing before showing keeps an earlier window's text from coming back.
  name_->clear();
  url_->clear();
  ShowOnTop();
  name_->setFocus();
}

void InsertLinkWindow::IURLButtonClick() {
  InsertFrom({name_, url_}, [this] { engine_.InsertLink(url_->text(), name_->text()); });
}

InsertImageWindow::InsertImageWindow(QWidget* parent, PageEditor& engine, Prompts*& prompts,
                                     std::function<std::filesystem::path()> pageFile)
    : InsertBox(parent, "TIImageBox", QStringLiteral("Вставити зображення"), QSize(338, 88), engine,
                prompts, kPictureFileFilters),
      pageFile_(std::move(pageFile)) {
  image_ = AddField(
      QStringLiteral("Посилання :"), "ImageEdit", [this] { IImageButtonClick(); }, true);
  AddButtons(QStringLiteral("Вставити"), "IImageButton", [this] { IImageButtonClick(); });
}

void InsertImageWindow::Open() {
  image_->clear();
  ShowOnTop();
  image_->setFocus();
}

void InsertImageWindow::IImageButtonClick() {
  QString source = image_->text();
  // The picture is copied only for an absolute path to an existing regular file while a page file
  // is known. For example, an absolute path to a .png file on disk becomes the link that
  // PutPictureInTextbook returns. A web address or a relative path is not an absolute file path,
  // so it goes in exactly as typed. If PutPictureInTextbook returns nothing, the typed text is
  // kept.
  const std::filesystem::path file = source.toStdString();
  std::error_code error;
  // An empty pageFile_ function counts as no page, so nothing is copied.
  const std::filesystem::path page = pageFile_ ? pageFile_() : std::filesystem::path();
  if (!source.isEmpty() && !page.empty() && file.is_absolute() &&
      std::filesystem::is_regular_file(file, error)) {
    try {
      if (const auto link = PutPictureInTextbook(page, file))
        source = QString::fromStdString(*link);
    } catch (const Error& failure) {
      prompts_->ReportError(failure.text());
      return; // the address stays for another try
    }
  }
  // source is captured by value because it may differ from the field's text, which InsertFrom
  // checks and clears.
  InsertFrom({image_}, [this, source] { engine_.InsertImage(source); });
}

InsertIndexWindow::InsertIndexWindow(QWidget* parent, PageEditor& engine, Prompts*& prompts)
    : InsertBox(parent, "TIIndexBox", QString(), QSize(297, 88), engine, prompts) {
  index_ = AddField(
      QStringLiteral("Значення :"), "IndexEdit", [this] { IIndexButtonClick(); }, false);
  AddButtons(QStringLiteral("Вставити"), "IIndexButton", [this] { IIndexButtonClick(); });
}

// The caption is the only record of which index is wanted; IIndexButtonClick reads it back.
void InsertIndexWindow::Open(bool subscript) {
  setWindowTitle(subscript ? QStringLiteral("Вставити нижній індекс")
                           : QStringLiteral("Вставити верхній індекс"));
  index_->clear();
  ShowOnTop();
  index_->setFocus();
}

void InsertIndexWindow::IIndexButtonClick() {
  InsertFrom({index_}, [this] {
    const QString text = index_->text();
    // This must match the caption set in Open exactly. The constructor's empty caption, or any
    // other caption, gives a superscript.
    if (windowTitle() == QStringLiteral("Вставити нижній індекс"))
      engine_.InsertSubscript(text);
    else
      engine_.InsertSuperscript(text);
  });
}

InsertSymbolWindow::InsertSymbolWindow(QWidget* parent, PageEditor& engine, Prompts*& prompts)
    : InsertBox(parent, "TISymbolBox", QStringLiteral("Вставити спеціальні символи"),
                QSize(297, 67), engine, prompts) {
  auto* row = new QHBoxLayout;
  const struct {
    const char* name;
    QString caption;
    void (PageEditor::*insert)();
  } buttons[] = {
      {"CButton", QStringLiteral("©"), &PageEditor::InsertCSymbol},
      {"RButton", QStringLiteral("®"), &PageEditor::InsertRSymbol},
      {"TMButton", QStringLiteral("™"), &PageEditor::InsertTMSymbol},
      {"HLButton", QStringLiteral("Горизонтальна лінія"), &PageEditor::InsertHorizontalLine}};
  for (const auto& b : buttons) {
    auto* button = new QPushButton(b.caption, this);
    button->setObjectName(b.name);
    button->setAutoDefault(false);
    // Only the one-character symbol captions get the larger font and fixed width. The line button
    // keeps the width of its text.
    if (b.caption.size() == 1) {
      QFont font = button->font();
      font.setPixelSize(16);
      button->setFont(font);
      button->setFixedWidth(40);
    }
    const auto insert = b.insert;
    // These buttons have no fields, so the insert runs directly and skips InsertFrom's field check
    // and clearing.
    connect(button, &QPushButton::clicked, this, [this, insert] {
      try {
        (engine_.*insert)();
      } catch (const Error&) {
        prompts_->Warning(T("Дана команда не підтримується !"));
      }
    });
    row->addWidget(button);
  }
  // Index 0 places the symbol row above the grid, which holds no fields in this window.
  static_cast<QVBoxLayout*>(layout())->insertLayout(0, row);
}

QPushButton* InsertSymbolWindow::Button(const char* name) const {
  // Looks the button up by the object name given in the table; returns nullptr for an unknown
  // name.
  return findChild<QPushButton*>(name);
}

CreateLinkWindow::CreateLinkWindow(QWidget* parent, PageEditor& engine, Prompts*& prompts)
    : InsertBox(parent, "TCreateURLBox", QStringLiteral("Вказати посилання"), QSize(338, 88),
                engine, prompts) {
  url_ = AddField(
      QStringLiteral("Посилання :"), "URLEdit", [this] { IIndexButtonClick(); }, true);
  AddButtons(QStringLiteral("Вказати"), "IIndexButton", [this] { IIndexButtonClick(); });
}

void CreateLinkWindow::Open() {
  url_->clear();
  ShowOnTop();
  url_->setFocus();
}

void CreateLinkWindow::IIndexButtonClick() {
  // The engine links the current selection; when nothing is selected, the address itself becomes
  // the link's text.
  InsertFrom({url_}, [this] { engine_.LinkSelection(url_->text()); });
}

} // namespace quarbel
