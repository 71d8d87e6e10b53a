/*
 * A modal dialog asking for one name: Ask fills the edit and runs the dialog; OK or Enter converts
 * the text to Windows-1251 as letters_ requires and runs the caller's check. Only a name that
 * passes is kept in accepted_ and closes the dialog; a refusal goes to warn_ and leaves the text
 * as typed.
 */
#include "widgets/name_input_window.h"

#include "text/cp1251.h"
#include "widgets/dialog_parts.h"
#include "widgets/qt_text.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quarbel {

NameInputWindow::NameInputWindow(QWidget* parent, NameCheck check,
                                 std::function<void(const std::string&)> warn)
    : QDialog(parent), check_(std::move(check)), warn_(std::move(warn)) {
  setObjectName("TInPutBox");
  auto* group = new QGroupBox(this);
  auto* row = new QHBoxLayout(group);
  row->addWidget(new QLabel(QStringLiteral("Ім'я :"), group));
  nameEdit_ = new QLineEdit(group);
  nameEdit_->setObjectName("NameEdit");
  nameEdit_->setMinimumWidth(260);
  row->addWidget(nameEdit_);
  QPushButton* ok;
  QPushButton* cancel;
  QHBoxLayout* buttons = OkCancelRow(this, ok, cancel);
  connect(ok, &QPushButton::clicked, this, &NameInputWindow::OKButtonClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Enter in the edit acts as OK, and the key goes no further.
  EnterActsAsOk(nameEdit_, [this] { OKButtonClick(); });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addLayout(buttons);
  setModal(true);
}

void NameInputWindow::OKButtonClick() {
  std::string name;
  // With Letters::Any the conversion cannot fail, since characters the code page lacks become
  // "&#N;"; otherwise one unfitting character refuses the whole name.
  if (letters_ == Letters::Any) {
    name = Cp1251FromUtf8WithReferences(nameEdit_->text().toStdString());
  } else if (!TryFromQ(nameEdit_->text(), name)) {
    warn_(Cp1251FromUtf8("Ім'я містить символи, яких немає в кирилиці Windows-1251."));
    return;
  }
  if (const auto warning = check_ ? check_(name) : std::nullopt) {
    warn_(*warning);
    return;
  }
  accepted_ = name;
  accept();
}

bool NameInputWindow::Ask(const QString& caption, const std::string& text, std::string& name,
                          Letters letters) {
  // Set before exec so that OKButtonClick, which runs inside it, converts in the same mode.
  letters_ = letters;
  setWindowTitle(caption);
  nameEdit_->setText(letters == Letters::Any
                         ? QString::fromStdString(Utf8FromCp1251WithReferences(text))
                         : Q(text));
  nameEdit_->selectAll();
  nameEdit_->setFocus();
  if (exec() != QDialog::Accepted)
    return false;
  // `name` is written only on acceptance; on Cancel or Esc it keeps what the caller passed.
  name = accepted_;
  return true;
}

} // namespace quarbel
