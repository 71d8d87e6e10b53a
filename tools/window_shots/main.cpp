// Draws the program's main windows as a teacher sees them, with a sample course open, and
// writes them as PNG pictures for the manual.
#include "app/main_window.h"
#include "editor/editor_window.h"
#include "records/record_file.h"
#include "records/ui/record_page_box.h"
#include "settings/ui/parameters_window.h"
#include "settings/ui/styles_window.h"
#include "text/cp1251.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTreeView>
#include <QWidget>

#include <cstdio>
#include <filesystem>

namespace {

// Shows the window, lets pending events run so it is laid out and painted, grabs it into a PNG at
// the given path, then hides it again; a failed save is reported on stderr and returns false.
bool Shot(QWidget* window, const std::filesystem::path& file) {
  window->show();
  QApplication::processEvents();
  const bool saved = window->grab().save(QString::fromStdString(file.string()), "PNG");
  window->hide();
  if (!saved)
    std::fprintf(stderr, "cannot write %s\n", file.c_str());
  return saved;
}

} // namespace

int main(int argc, char** argv) {
  // A wrong argument count exits with 2, apart from the 1 used when a picture fails.
  if (argc != 4) {
    std::fprintf(stderr, "usage: quarbel-window-shots PROGRAM_FOLDER COURSE.QCT OUT_FOLDER\n");
    return 2;
  }
  QApplication app(argc, argv);
  const std::filesystem::path out = argv[3];
  quarbel::MainWindow box{std::filesystem::path(argv[1])};
  box.resize(820, 420);
  box.OpenStructureFile(std::filesystem::path(argv[2]));
  // Expands every tree view inside the main window, so the picture shows the whole opened course
  // instead of collapsed nodes.
  for (QTreeView* tree : box.findChildren<QTreeView*>())
    tree->expandAll();
  bool ok = Shot(&box, out / "main-window.png");
  // Shot hid the main window, so it is shown again.
  box.show();
  box.ParametersBox()->SetLayout(quarbel::TextbookLayout::Modern);
  box.ParametersBox()->SetEncoding(quarbel::OutputEncoding::Cp1251);
  // Shot comes before ok, so every later picture is still taken after an earlier failure.
  ok = Shot(box.ParametersBox(), out / "parameters.png") && ok;
  ok = Shot(box.StylesBox(), out / "styles.png") && ok;
  quarbel::RecordValue title;
  const char* texts[] = {"Київський фаховий коледж", "",         "", "Фізика", "Механіка",
                         "Петренко П. П., викладач", "Київ 2026"};
  // The bound 7 matches the seven entries of texts; each is converted from UTF-8 to CP1251 before
  // storing.
  for (size_t i = 0; i < 7; ++i)
    title.texts[i] = quarbel::Cp1251FromUtf8(texts[i]);
  box.TPageBox()->SetValue(title);
  ok = Shot(box.TPageBox(), out / "title-page.png") && ok;
  box.EditorBox()->resize(900, 560);
  ok = Shot(box.EditorBox(), out / "editor.png") && ok;
  // Returns 0 only when every PNG was written.
  return ok ? 0 : 1;
}
