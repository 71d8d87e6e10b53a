#pragma once

#include <QDialog>

#include <functional>
#include <optional>
#include <string>

class QLineEdit;

namespace quarbel {

// NameInputWindow: one name, checked on OK; a refused name keeps the dialog open with its text.
class NameInputWindow : public QDialog {
  Q_OBJECT
public:
  // `check` gives the refusal of a name (nothing when it may be used); `warn` shows it.
  using NameCheck = std::function<std::optional<std::string>(const std::string&)>;
  NameInputWindow(QWidget* parent, NameCheck check, std::function<void(const std::string&)> warn);

  // Shows the dialog with `caption` and `text` (all of it selected); the accepted name, or
  // nothing on Cancel and Esc. A title takes any letter: one Windows-1251 lacks is kept as a
  // character reference ("&#916;"), and shown as the letter; any other name must fit the code
  // page.
  enum class Letters { CodePage, Any };
  bool Ask(const QString& caption, const std::string& text, std::string& name,
           Letters letters = Letters::CodePage);

  QLineEdit* NameEdit() const { return nameEdit_; }

private:
  void OKButtonClick();
  QLineEdit* nameEdit_;
  NameCheck check_;
  std::function<void(const std::string&)> warn_;
  std::string accepted_;
  Letters letters_ = Letters::CodePage;
};

} // namespace quarbel
