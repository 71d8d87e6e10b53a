/*
 * Creates one QAction per main command from a fixed table of object name, Ukrainian text, shortcut
 * keys and a flag for commands that need a node, and stores them indexed by the command's enum
 * value. The constructor fills the table that operator[], OnTriggered and SetCourseHasNodes read,
 * so none of them may be used before it. OnTriggered attaches a handler to one action.
 * SetCourseHasNodes enables or disables the flagged group together.
 */
#include "app/main_commands.h"

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QWidget>

namespace quarbel {
namespace {

// One table row. needsNodes defaults to false, so a row that leaves out the fifth value is never
// touched by SetCourseHasNodes.
struct CommandInfo {
  MainCommand command;
  const char* objectName;
  const char* text;
  QList<QKeySequence> keys;
  bool needsNodes = false;
};

// Built afresh on each call. The texts are UTF-8 literals, converted with fromUtf8 when the
// actions are made. Every MainCommand except Count has exactly one row, so each slot of actions_
// is filled. Redo answers both Ctrl+Y and Ctrl+Shift+Z, and OpenDocument answers both Return and
// the keypad's Enter.
QList<CommandInfo> Commands() {
  return {
      {MainCommand::Undo, "UndoItem", "Скасувати", {QKeySequence(Qt::CTRL | Qt::Key_Z)}},
      {MainCommand::Redo,
       "RedoItem",
       "Повторити",
       {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}},
      {MainCommand::AddItem,
       "AddItem",
       "Створити пункт . . .",
       {QKeySequence(Qt::ALT | Qt::Key_I)}},
      {MainCommand::AddChildItem,
       "AddChildItem",
       "Створити підпункт . . .",
       {QKeySequence(Qt::ALT | Qt::Key_C)}},
      {MainCommand::OpenStructure,
       "OpenStructureItem",
       "Відкрити структуру . . .",
       {QKeySequence(Qt::CTRL | Qt::Key_O)}},
      {MainCommand::SaveStructure,
       "SaveStructureItem",
       "Зберегти структуру",
       {QKeySequence(Qt::CTRL | Qt::Key_S)}},
      {MainCommand::SaveStructureAs, "SaveStructureAsItem", "Зберегти структуру як . . .", {}},
      {MainCommand::AddDocuments,
       "AddDocumentsItem",
       "Добавити документ . . .",
       {QKeySequence(Qt::CTRL | Qt::Key_D)}},
      {MainCommand::AddFolder,
       "AddFolderItem",
       "Додати папку . . .",
       {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D)}},
      {MainCommand::NewFromFolder, "NewFromFolderItem", "Новий курс з папки . . .", {}},
      {MainCommand::OpenDocument,
       "OpenItem",
       "Відкрити даний документ . . .",
       {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)},
       true},
      {MainCommand::Search,
       "SearchItem",
       "Пошук . . .",
       {QKeySequence(Qt::CTRL | Qt::Key_F)},
       true},
      {MainCommand::Rename, "RenameItem", "Перейменувати . . .", {QKeySequence(Qt::Key_F2)}, true},
      {MainCommand::Delete, "DeleteItem", "Видалити", {QKeySequence(Qt::Key_Delete)}, true},
      {MainCommand::Clear,
       "ClearItem",
       "Очистити структуру",
       {QKeySequence(Qt::CTRL | Qt::Key_Delete)},
       true},
      {MainCommand::Convert, "ConvertItem", "Конвертувати . . .", {QKeySequence(Qt::Key_F3)}},
      {MainCommand::ConvertScorm,
       "ScormItem",
       "Конвертувати і зробити пакет SCORM 1.2 (.zip) . . .",
       {}},
      {MainCommand::ConvertEpub,
       "EpubItem",
       "Конвертувати і зробити книгу EPUB 3 (.epub) . . .",
       {}},
      {MainCommand::ExportQuestions,
       "QuestionsItem",
       "Експортувати питання для Moodle (GIFT) . . .",
       {}},
      {MainCommand::Help, "HelpItem", "Допомога", {QKeySequence(Qt::Key_F1)}},
  };
}

} // namespace

MainCommands::MainCommands(QWidget* window) {
  for (const CommandInfo& info : Commands()) {
    auto* action = new QAction(QString::fromUtf8(info.text), window);
    action->setObjectName(info.objectName);
    action->setShortcuts(info.keys);
    // With WindowShortcut the keys answer only while this window is the active one, so they stay
    // quiet while a separate dialog window is active.
    action->setShortcutContext(Qt::WindowShortcut);
    // The window holds every action, so its keys work whether or not a menu shows it.
    window->addAction(action);
    // The enum value is the array index, which is why Count sizes actions_.
    actions_[static_cast<int>(info.command)] = action;
    if (info.needsNodes)
      needNodes_.push_back(action);
  }
}

void MainCommands::OnTriggered(MainCommand command, std::function<void()> run) {
  // The action is both the sender and the context object, so the connection ends when the action
  // is destroyed. Calling this twice for one command connects both handlers, and both run.
  QObject::connect((*this)[command], &QAction::triggered, (*this)[command],
                   [run = std::move(run)] { run(); });
}

// Only the flagged commands (open document, search, rename, delete, clear) change here. The others
// keep whatever enabled state is set elsewhere.
void MainCommands::SetCourseHasNodes(bool any) {
  for (QAction* action : needNodes_)
    action->setEnabled(any);
}

} // namespace quarbel
