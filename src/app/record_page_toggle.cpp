#include "app/record_page_toggle.h"

#include "records/ui/record_page_box.h"
#include "text/text_case.h"
#include "widgets/picture_fitting.h"

#include <QImage>
#include <QMouseEvent>
#include <QToolButton>

namespace quarbel {

RecordPageToggle::RecordPageToggle(QToolButton* button, RecordPageBox* box, RecordKind kind,
                                   RecordCommands& records, Runner run)
    : QObject(button), button_(button), box_(box), kind_(kind), records_(records),
      run_(std::move(run)) {
  button_->installEventFilter(this);
  connect(button_, &QToolButton::clicked, this, [this] { OpenWindow(); });
}

bool RecordPageToggle::On() const {
  return button_->isCheckable() && button_->isChecked();
}

void RecordPageToggle::SetOn(bool on) {
  button_->setCheckable(on);
  button_->setChecked(on);
}

void RecordPageToggle::OpenWindow() {
  // The click itself has flipped a latched button; the close puts it back.
  const bool reopenPressed = button_->isCheckable();
  box_->exec();
  if (box_->ClosedByOk()) {
    filled = true;
    SetOn(true);
  }
  if (reopenPressed)
    SetOn(true);
}

void RecordPageToggle::SaveRecord() {
  if (!filled)
    return;
  run_([this] {
    RecordValue value = box_->Value();
    // Record files hold BMP, GIF and JPEG pictures, for every program that reads them; a PNG
    // goes in as a BMP on white, while the window and the textbook keep the PNG.
    if (value.picture && LowerCaseText(value.picture->extension) == ".png")
      value.picture = RecordPicture{BmpOnWhite(value.picture->bytes), ".bmp"};
    records_.Save(kind_, value);
  });
}

void RecordPageToggle::OpenRecord() {
  run_([this] {
    const auto value = records_.Open(kind_, [](const RecordPicture& picture) {
      QImage image;
      return image.loadFromData(reinterpret_cast<const uchar*>(picture.bytes.data()),
                                static_cast<int>(picture.bytes.size()));
    });
    if (!value)
      return;
    box_->SetValue(*value);
    SetOn(true);
    filled = true;
  });
}

bool RecordPageToggle::eventFilter(QObject* watched, QEvent* event) {
  if (watched == button_ && event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
    if (On())
      SetOn(false);
    else if (filled)
      SetOn(true);
    return true;
  }
  return QObject::eventFilter(watched, event);
}

} // namespace quarbel
