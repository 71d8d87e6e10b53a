/*
 * Moves the program's settings between their stored form and the main window's controls.
 * ApplySettings pushes a ProgramSettings into the parameters window, both record page boxes and
 * their toggles, the styles window, the recent list and the window's size. CollectShownSettings
 * reads the same controls back into the settings passed in, so any field it does not set keeps the
 * caller's value. CollectSettings does that first and then hands programDefaults_, when set, to
 * TakeCourseParts with the result. RecordOf and StoreRecord convert a stored page to a box's value
 * and back.
 */
#include "app/main_window.h"

#include "app/record_page_toggle.h"
#include "records/ui/record_page_box.h"
#include "settings/course_settings.h"
#include "settings/ui/parameters_window.h"
#include "settings/ui/styles_window.h"

#include <QCheckBox>
#include <QComboBox>

// What the main window keeps in the settings file between runs, and how it takes it back.
namespace quarbel {

namespace {

// A picture exists only when bytes were stored, and the check holds only with a picture, so a
// stored check without a picture comes back unchecked.
RecordValue RecordOf(const StoredPage& page) {
  RecordValue value;
  value.texts = page.texts;
  if (!page.pictureBytes.empty())
    value.picture = RecordPicture{page.pictureBytes, page.extension};
  value.checked = page.pictureChecked && value.picture.has_value();
  return value;
}

// With no picture, both the extension and the bytes are stored empty, which RecordOf reads back as
// no picture.
void StoreRecord(const RecordValue& value, StoredPage& page) {
  page.texts = value.texts;
  page.pictureChecked = value.checked;
  page.extension = value.picture ? value.picture->extension : std::string();
  page.pictureBytes = value.picture ? value.picture->bytes : std::string();
}

} // namespace

void MainWindow::ApplySettings(const ProgramSettings& settings) {
  // While applyingCourse_ is set, startSettings_ keeps the value it had before.
  if (!applyingCourse_)
    startSettings_ = settings;
  ParametersWindow* parameters = ParametersBox();
  parameters->MovingPanelCheckBox()->setChecked(settings.movingPanel);
  // The panel's visibility is set here directly, alongside its check box.
  MovingPanel()->setVisible(settings.movingPanel);
  parameters->SaveTitleCheckBox()->setChecked(settings.title.save);
  parameters->SaveAboutCheckBox()->setChecked(settings.author.save);
  parameters->ApplyInterfaceStyle(QString::fromStdString(settings.style));
  parameters->SetEncoding(settings.encoding);
  parameters->SetLayout(settings.layout);
  TPageBox()->SetValue(RecordOf(settings.title));
  APageBox()->SetValue(RecordOf(settings.author));
  // A toggle counts as filled only when its key text is non-empty: the university for the title
  // page, the surname for the author page. The toggle's right click uses this to decide whether it
  // may switch the page back on.
  titleToggle_->filled = !settings.title.texts[University].empty();
  authorToggle_->filled = !settings.author.texts[Surname].empty();
  SetTitlePageOn(settings.title.toggle);
  SetAuthorPageOn(settings.author.toggle);
  if (settings.look)
    stylesBox_->RestoreLook(*settings.look);
  recent_ = settings.recentStructures;
  // This must come after recent_ is assigned, so the menu lists the restored structures.
  FillOpenMenu();
  // The window as it was left, within the screen.
  if (settings.windowWidth >= 200 && settings.windowHeight >= 150)
    resize(settings.windowWidth, settings.windowHeight);
  // Maximising comes after the resize, so the stored normal size is what the window returns to
  // when unmaximised.
  if (settings.windowMaximized)
    setWindowState(windowState() | Qt::WindowMaximized);
}

ProgramSettings MainWindow::CollectSettings(ProgramSettings settings) const {
  settings = CollectShownSettings(std::move(settings));
  if (programDefaults_)
    TakeCourseParts(*programDefaults_, settings);
  return settings;
}

ProgramSettings MainWindow::CollectShownSettings(ProgramSettings settings) const {
  StoreRecord(titleBox_->Value(), settings.title);
  StoreRecord(authorBox_->Value(), settings.author);
  settings.title.toggle = TitlePageOn();
  settings.author.toggle = AuthorPageOn();
  settings.movingPanel = parametersBox_->MovingPanelCheckBox()->isChecked();
  settings.title.save = parametersBox_->SaveTitleCheckBox()->isChecked();
  settings.author.save = parametersBox_->SaveAboutCheckBox()->isChecked();
  settings.style = parametersBox_->StylerComboBox()->currentText().toStdString();
  settings.encoding = parametersBox_->Encoding();
  settings.layout = parametersBox_->Layout();
  settings.look = stylesBox_->KeptLook();
  settings.recentStructures = recent_;
  // The size it has when not maximised.
  const QRect normal = isMaximized() ? normalGeometry() : geometry();
  settings.windowWidth = normal.width();
  settings.windowHeight = normal.height();
  settings.windowMaximized = isMaximized();
  return settings;
}

} // namespace quarbel
