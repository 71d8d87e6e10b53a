/*
 * Builds the modeless search window, kept above other windows, with a back button, a text field
 * and a forward button in one row. Each button passes the field's text to the search function,
 * with false for back and true for forward, and does nothing while no function is set. Serve moves
 * the window to a new owner and swaps the function; Open clears the field and focuses it.
 */
#include "widgets/search_window.h"

#include "widgets/qt_text.h"

#include "widgets/dialog_parts.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace quarbel {

SearchWindow::SearchWindow(QWidget* parent) : QDialog(parent) {
  setObjectName("TSearchBox");
  setWindowTitle(QStringLiteral("Пошук"));
  setModal(false);
  setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);
  back_ =
      new QPushButton(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("Назад"), this);
  back_->setObjectName("BButton");
  edit_ = new QLineEdit(this);
  edit_->setObjectName("SearchEdit");
  edit_->setFixedWidth(150);
  next_ = new QPushButton(QStringLiteral("Вперед"), this);
  next_->setObjectName("NButton");
  next_->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
  // Right-to-left places the forward arrow after the button's text.
  next_->setLayoutDirection(Qt::RightToLeft);
  // In a QDialog, an auto-default button would take Enter typed in the field; turning it off keeps
  // Enter from clicking either button.
  for (QPushButton* button : {back_, next_})
    button->setAutoDefault(false);
  auto* row = new QHBoxLayout(this);
  row->addWidget(back_);
  row->addWidget(edit_);
  row->addWidget(next_);
  setTabOrder(back_, edit_);
  setTabOrder(edit_, next_);
  connect(back_, &QPushButton::clicked, this, [this] {
    if (search)
      search(FromQ(edit_->text()), false);
  });
  connect(next_, &QPushButton::clicked, this, [this] {
    if (search)
      search(FromQ(edit_->text()), true);
  });
  FixWindowSize(this, QSize(378, 37));
}

void SearchWindow::Serve(QWidget* owner,
                         std::function<void(const std::string&, bool forward)> searchOfTarget) {
  if (parentWidget() != owner) {
    hide();
    // Passing the current flags keeps the stay-on-top and fixed-size hints across the move.
    // Reparenting leaves the widget hidden, so Open must show it again.
    setParent(owner, windowFlags());
  }
  // The previous target's search is dropped, so the buttons act only on the target last served.
  search = std::move(searchOfTarget);
}

void SearchWindow::Open() {
  edit_->clear();
  show();
  raise();
  edit_->setFocus();
}

} // namespace quarbel
