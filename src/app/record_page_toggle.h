#pragma once

#include "records/record_commands.h"

#include <QObject>

#include <functional>

class QToolButton;

namespace quarbel {

class RecordPageBox;

// A page the teacher switches on and off, the title page or the author page: its tool button,
// latched while the page is on, its window, and the commands for its record file.
// A left click opens the window and OK latches the page on; a right click switches it off, or
// on again once its record was ever filled.
class RecordPageToggle : public QObject {
public:
  using Runner = std::function<void(const std::function<void()>&)>;
  RecordPageToggle(QToolButton* button, RecordPageBox* box, RecordKind kind,
                   RecordCommands& records, Runner run);

  bool On() const;
  void SetOn(bool on);
  // Set by OK, by an opened record file and by a restored record; never cleared.
  bool filled = false;

  void OpenWindow();
  void SaveRecord();
  void OpenRecord();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QToolButton* button_;
  RecordPageBox* box_;
  RecordKind kind_;
  RecordCommands& records_;
  Runner run_;
};

} // namespace quarbel
