#pragma once

#include <QObject>

#include <functional>
#include <vector>

class QAction;
class QMenu;
class QWidget;

namespace quarbel {

// The main window's commands. Each is one QAction: the tool bar's menus, the pop-up menu and
// the window's keys all hold the same action, so a command has one text, one set of keys and
// one enabled state wherever it shows.
enum class MainCommand {
  Undo,
  Redo,
  AddItem,
  AddChildItem,
  OpenStructure,
  SaveStructure,
  SaveStructureAs,
  AddDocuments,
  AddFolder,
  NewFromFolder,
  OpenDocument,
  Search,
  Rename,
  Delete,
  Clear,
  Convert,
  ConvertScorm,
  ConvertEpub,
  ExportQuestions,
  Help,
  Count
};

class MainCommands {
public:
  // The actions belong to `window`, whose keys they answer while it is the active window.
  explicit MainCommands(QWidget* window);

  QAction* operator[](MainCommand command) const { return actions_[static_cast<int>(command)]; }
  void OnTriggered(MainCommand command, std::function<void()> run);
  // The commands that act on a node are offered only while the course has one.
  void SetCourseHasNodes(bool any);

private:
  QAction* actions_[static_cast<int>(MainCommand::Count)] = {};
  std::vector<QAction*> needNodes_; // the commands that act on a node
};

} // namespace quarbel
