/*
 * A modal dialog that asks whether an added document becomes an item or a sub-item, with a box to
 * apply that answer to the rest of the batch. Ask preselects a radio button from the last accepted
 * answer only for a batch's first question, so later questions keep the user's latest choice.
 * EndBatch checks the "for all" box again for the next batch.
 */
#include "structure/ui/open_options_window.h"

#include "widgets/dialog_parts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quarbel {

OpenOptionsWindow::OpenOptionsWindow(QWidget* parent) : QDialog(parent) {
  setObjectName("TOpenOptionsBox");
  setWindowTitle(QStringLiteral("Параметри відкриття"));
  setModal(true);
  item_ = new QRadioButton(QStringLiteral("Добавити документ як пункт"), this);
  item_->setObjectName("RadioButton1");
  subItem_ = new QRadioButton(QStringLiteral("Добавити документ як підпункт"), this);
  subItem_->setObjectName("RadioButton2");
  forAll_ = new QCheckBox(QStringLiteral("Застосувати для всіх документів"), this);
  forAll_->setObjectName("ForAllCheckBox");
  // Checked by default, so one answer covers the whole batch unless the user unchecks it.
  forAll_->setChecked(true);
  QPushButton* ok;
  QPushButton* cancel;
  QHBoxLayout* buttons = OkCancelRow(this, ok, cancel);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(item_);
  layout->addWidget(subItem_);
  layout->addWidget(forAll_);
  layout->addLayout(buttons);
}

PlacementAnswer OpenOptionsWindow::Ask(PlacementQuestion question) {
  // Later questions in the same batch leave both radio buttons as the user last set them.
  if (!question.askedInBatch)
    (lastAnswer_ == Placement::AsSubItem ? subItem_ : item_)->setChecked(true);
  const bool ok = exec() == QDialog::Accepted;
  const Placement placement = !ok                  ? Placement::Cancel
                              : item_->isChecked() ? Placement::AsItem
                                                   : Placement::AsSubItem;
  // A cancelled dialog leaves lastAnswer_ unchanged, so the next batch starts from the last
  // accepted choice.
  if (ok)
    lastAnswer_ = placement;
  // The checkbox state is returned even on Cancel.
  return {placement, forAll_->isChecked()};
}

void OpenOptionsWindow::EndBatch() {
  forAll_->setChecked(true);
}

} // namespace quarbel
