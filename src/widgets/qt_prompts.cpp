/*
 * Shows the program's messages, questions and choosers as Qt dialogs over the window Owner picks.
 * Messages and yes/no questions go through Box, which runs a modal QMessageBox and returns the
 * button pressed. The open choosers and both save choosers use QFileDialog, and the two save
 * choosers share SaveDialog. When the user cancels, each chooser returns an empty optional or an
 * empty vector, and chosen paths are built from the dialog's text.
 */
#include "widgets/qt_prompts.h"

#include "widgets/document_files_model.h"

#include "widgets/folder_chooser.h"
#include "widgets/font_choice_dialog.h"
#include "widgets/qt_text.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace quarbel {

// Messages and choosers come up over the window the user is working in (the editor, the
// styles window), or over the main window when none of the program's windows is active.
QWidget* QtPrompts::Owner() const {
  // activeWindow is null when none of the application's windows has focus, for instance while
  // another program is in front; owner_ is then used instead.
  if (QWidget* active = QApplication::activeWindow())
    return active;
  return owner_;
}

namespace {

const char* const kCaption = "Quarbel Vorizareda";

// With standard buttons only, exec returns the value of the button pressed, so the cast gives that
// button back. The caption defaults to kCaption; ReportError passes its own.
QMessageBox::StandardButton Box(QWidget* owner, QMessageBox::Icon icon, const std::string& text,
                                QMessageBox::StandardButtons buttons,
                                const char* caption = kCaption) {
  QMessageBox box(icon, caption, Q(text), buttons, owner);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

// toStdString gives the name's UTF-8 bytes, and the path is built from them.
std::filesystem::path PathOf(const QString& file) {
  return std::filesystem::path(file.toStdString());
}

} // namespace

void QtPrompts::Warning(const std::string& text) {
  Box(Owner(), QMessageBox::Warning, text, QMessageBox::Ok);
}

void QtPrompts::Information(const std::string& text) {
  Box(Owner(), QMessageBox::Information, text, QMessageBox::Ok);
}

bool QtPrompts::InformationWithOffer(const std::string& text, const std::string& offer) {
  QMessageBox box(QMessageBox::Information, kCaption, Q(text), QMessageBox::Ok, Owner());
  // The offer gets AcceptRole, but Ok stays the default so Enter does not take it. The result is
  // true only when the offer itself was clicked; Ok and Escape give false.
  QPushButton* take = box.addButton(Q(offer), QMessageBox::AcceptRole);
  box.setDefaultButton(QMessageBox::Ok);
  box.exec();
  return box.clickedButton() == take;
}

bool QtPrompts::AskYesNo(const std::string& text) {
  return Box(Owner(), QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No) ==
         QMessageBox::Yes;
}

Answer QtPrompts::AskYesNoCancel(const std::string& text) {
  // Any other result, such as the box closed by Escape, counts as Cancel.
  switch (Box(Owner(), QMessageBox::Question, text,
              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
  case QMessageBox::Yes: return Answer::Yes;
  case QMessageBox::No: return Answer::No;
  default: return Answer::Cancel;
  }
}

std::optional<std::filesystem::path> QtPrompts::ChooseFolder(const std::string& title) {
  FolderChooser chooser(Owner(), Q(title), [this](const std::string& text) { Warning(text); });
  return chooser.Choose();
}

std::optional<std::filesystem::path> QtPrompts::ChooseOpenFile(const std::string& filters) {
  // selected goes in as the filter shown first and comes back as the one the user picked, which
  // nothing here reads. An empty file name means the dialog was cancelled.
  QString selected = Q(PreferredOpenFilter(filters));
  const QString file =
      QFileDialog::getOpenFileName(Owner(), QString(), QString(), Q(filters), &selected);
  if (file.isEmpty())
    return std::nullopt;
  return PathOf(file);
}

std::vector<std::filesystem::path> QtPrompts::ChooseOpenFiles(const std::string& filters) {
  // Qt's own dialog, which lists through a model of ours: no owner or lock files, natural
  // order.
  QFileDialog dialog(Owner(), QString(), QString(), Q(filters));
  // A native dialog ignores setProxyModel, so this must come before the model is set for the
  // filtering to take effect.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::ExistingFiles);
  // The model is the dialog's child and is destroyed with it when this function returns; sort(0)
  // orders by the first column.
  auto* files = new DocumentFilesModel(&dialog);
  dialog.setProxyModel(files);
  files->sort(0);
  dialog.selectNameFilter(Q(PreferredOpenFilter(filters)));
  std::vector<std::filesystem::path> out;
  if (dialog.exec() != QDialog::Accepted)
    return out;
  for (const QString& file : dialog.selectedFiles())
    out.push_back(PathOf(file));
  return out;
}

std::optional<ChosenFile> QtPrompts::SaveDialog(const std::string& filters,
                                                const std::string& defaultSuffix) {
  QFileDialog dialog(Owner(), QString(), QString(), Q(filters));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QString::fromStdString(defaultSuffix));
  // The dialog does not ask before a chosen file that already exists is replaced.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return std::nullopt;
  // indexOf gives -1 when the selected filter is not in the list, and max turns that into 0, the
  // first filter. Example: with "A (*.a);;B (*.b)" and B chosen, filter is 1.
  const int filter = static_cast<int>(dialog.nameFilters().indexOf(dialog.selectedNameFilter()));
  return ChosenFile{PathOf(dialog.selectedFiles().first()), std::max(0, filter)};
}

std::optional<std::filesystem::path> QtPrompts::ChooseSaveFile(const std::string& filters,
                                                               const std::string& defaultSuffix) {
  if (const auto chosen = SaveDialog(filters, defaultSuffix))
    return chosen->path;
  return std::nullopt;
}

std::optional<RgbColor> QtPrompts::ChooseColour(RgbColor initial) {
  // getColor returns an invalid colour when cancelled. Valid channels lie in 0–255, so the casts
  // lose nothing.
  const QColor colour = QColorDialog::getColor(QColor(initial.r, initial.g, initial.b), Owner());
  if (!colour.isValid())
    return std::nullopt;
  return RgbColor{static_cast<std::uint8_t>(colour.red()),
                  static_cast<std::uint8_t>(colour.green()),
                  static_cast<std::uint8_t>(colour.blue())};
}

std::optional<ChosenFile> QtPrompts::ChooseSaveFileWithFilter(const std::string& filters) {
  // With an empty default suffix, a name typed without an extension comes back as typed.
  return SaveDialog(filters, std::string());
}

std::optional<FontChoice> QtPrompts::ChooseFont(const FontChoice& initial) {
  FontChoiceDialog dialog(Owner());
  dialog.SetChoice(initial);
  if (dialog.exec() != QDialog::Accepted)
    return std::nullopt;
  // On cancel the initial choice is not echoed back; the caller gets an empty optional.
  return dialog.Choice();
}

void QtPrompts::ReportError(const std::string& text) {
  std::string shown = text;
  // A period is added when the last byte is above '.' in value. "Disk full" becomes "Disk full.",
  // while "Done." and "(see log)" keep their endings. Empty text stays empty.
  if (!shown.empty() && static_cast<unsigned char>(shown.back()) > '.')
    shown += '.';
  Box(Owner(), QMessageBox::Critical, shown, QMessageBox::Ok, "[ Quarbel ]");
}

} // namespace quarbel
