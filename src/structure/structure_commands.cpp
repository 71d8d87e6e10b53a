/*
 * Runs the structure commands on a CourseTree: saving, opening and creating courses, editing
 * nodes, drag and drop, and search, asking the user through prompts_. Each editing command opens a
 * Step first; when the Step ends, it compares the tree's outline with the one captured at its
 * start and, only when they differ, hands the old state to history_ and gives the tree a new
 * version number. Commands set modified themselves, while Undo and Redo recompute it by comparing
 * version_ with savedVersion_, the version last saved or loaded, so undoing back to the saved tree
 * clears it.
 */
#include "structure/structure_commands.h"

#include "structure/node_text.h"
#include "structure/structure_file.h"
#include "text/cp1251.h"
#include "text/paths.h"
#include "text/text_case.h"

#include <algorithm>
#include <map>

namespace quarbel {
namespace {

// Messages are written here in UTF-8 and handed to the prompts as Cp1251FromUtf8 converts them.
std::string T(const char* utf8) {
  return Cp1251FromUtf8(utf8);
}

const char* const kEmptyStructure = "В структурі немає жодного елемента !";
const char* const kSaveChanges = "Зберегти зміни в структурі ?";
const char* const kFileMissing = "Не вдалося знайти зазначений файл !";

} // namespace

const char* const StructureCommands::kStructureFilter = "Файли структур (*.QCT *.qct)";

// An empty name or one holding "[" or "]" gets a warning text; brackets are kept out because a
// node text ending in " ]" after a " [ " reads as a document.
std::optional<std::string> NameWarning(const std::string& name) {
  if (name.empty())
    return T("Заповніть всі поля !");
  if (name.find_first_of("[]") != std::string::npos)
    return T("Ім'я неповинне містити символів : \"[\", \"]\"");
  return std::nullopt;
}

DropZone DropZoneAt(int y, int rowHeight, bool rowUnderPointer) {
  if (!rowUnderPointer || rowHeight <= 0)
    return DropZone::Nowhere;
  // The pointer's offset within its row picks the zone: the top quarter means Before, the bottom
  // quarter After, the rest Inside. With rowHeight 20, edge is 5, so r 0-4 is Before, 15-19 After
  // and 5-14 Inside; with rowHeight 3, edge is 1, leaving only the middle pixel Inside.
  const int r = y % rowHeight;
  const int edge = std::max(rowHeight / 4, 1);
  if (r < edge)
    return DropZone::Before;
  return r >= rowHeight - edge ? DropZone::After : DropZone::Inside;
}

// ---- The structure file ---------------------------------------------------------------

void StructureCommands::SaveStructureTo(const std::filesystem::path& chosen) {
  // Nothing is written when ChooseFileToSave yields no file.
  const auto file = prompts_->ChooseFileToSave(
      [this] { return prompts_->ChooseSaveFile(T(kStructureFilter), "QCT"); }, chosen,
      structureFileName);
  if (!file)
    return;
  WriteStructureFile(*file, tree_.ToOutline());
  structureFileName = *file;
  modified = false;
  // Recording the saved version lets Undo and Redo tell later whether the tree is back at what the
  // file holds.
  savedVersion_ = version_;
  if (fileUsed)
    fileUsed(*file);
  if (fileSaved)
    fileSaved(*file);
}

void StructureCommands::SaveStructure() {
  if (tree_.Empty()) {
    prompts_->Warning(T(kEmptyStructure));
    return;
  }
  if (!structureFileName.empty())
    SaveStructureTo(structureFileName);
  else
    SaveStructureAs();
}

void StructureCommands::SaveStructureAs() {
  if (tree_.Empty()) {
    prompts_->Warning(T(kEmptyStructure));
    return;
  }
  if (const auto file = prompts_->ChooseSaveFile(T(kStructureFilter), "QCT"))
    SaveStructureTo(*file);
}

bool StructureCommands::SaveBeforeReplacing() {
  if (!modified)
    return true;
  const Answer answer = prompts_->AskYesNoCancel(T(kSaveChanges));
  if (answer == Answer::Cancel)
    return false;
  if (answer == Answer::Yes) {
    SaveStructure(); // a write error ends the command here
    // modified also stays set when the tree is empty: SaveStructure only warns then, and the tree
    // is kept.
    if (modified)
      return false; // the save chooser was cancelled: nothing was saved, the tree stays
  }
  return true;
}

void StructureCommands::OpenStructure() {
  if (!SaveBeforeReplacing())
    return;
  const auto file = prompts_->ChooseOpenFile(T(kStructureFilter));
  if (!file)
    return;
  std::error_code error;
  if (!std::filesystem::is_regular_file(*file, error)) {
    prompts_->Warning(T(kFileMissing));
    return;
  }
  Load(*file);
}

// Returns false only when the file is not there; cancelling at the save question still returns
// true, with nothing loaded.
bool StructureCommands::OpenStructureFile(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) {
    prompts_->Warning(T(kFileMissing) + "\n" + PathForMessage(file));
    return false;
  }
  if (SaveBeforeReplacing())
    Load(file);
  return true;
}

void StructureCommands::NewStructure(const std::function<std::optional<Outline>()>& make) {
  if (!SaveBeforeReplacing())
    return;
  const std::optional<Outline> outline = make();
  // A cancelled or empty outline leaves the current course as it is, although the save question
  // has already been answered.
  if (!outline || outline->empty())
    return;
  tree_.Assign(*outline);
  selected = tree_.roots().empty() ? nullptr : tree_.roots().front().get();
  structureFileName.clear();
  // Another course, never saved: nothing of the last one to undo, and unsaved from the start.
  history_.Clear();
  // Two different numbers keep version_ unequal to savedVersion_, so the course counts as
  // modified: with nextVersion_ at 7, version_ becomes 7, savedVersion_ 8 and nextVersion_ 9.
  version_ = nextVersion_++;
  savedVersion_ = nextVersion_++;
  modified = true;
}

void StructureCommands::Load(const std::filesystem::path& file) {
  const Outline outline = ReadStructureFile(file); // nothing changes when this fails
  tree_.Assign(outline);
  selected = nullptr;
  structureFileName = file;
  modified = false;
  // Another course: nothing of the last one to undo.
  history_.Clear();
  // One number for both marks the loaded tree as saved.
  version_ = savedVersion_ = nextVersion_++;
  if (fileUsed)
    fileUsed(file);
  if (fileOpened)
    fileOpened(file);
  // Runs after history_ was cleared, so any paths it puts right form the new course's one undo
  // step.
  OfferToFindMissingDocuments();
}

void StructureCommands::OfferToFindMissingDocuments() {
  std::vector<CourseTree::Node*> missing;
  for (CourseTree::Node* node : tree_.DisplayOrder()) {
    std::error_code error;
    if (IsDocumentText(node->text) &&
        !std::filesystem::exists(FsPath(PathFromNodeText(node->text)), error))
      missing.push_back(node);
  }
  // The user is asked only when some document's path does not exist; a check that fails counts as
  // missing.
  if (missing.empty() ||
      !prompts_->InformationWithOffer(
          T("Документів структури немає на диску: ") + std::to_string(missing.size()) +
              T(". Можливо, курс перенесено з іншої папки чи іншого комп'ютера."),
          T("Знайти відсутні документи в іншій папці . . .")))
    return;
  const auto folder = prompts_->ChooseFolder(T("Папка, де шукати відсутні документи"));
  if (!folder)
    return;
  // Every file under the folder by its name, the first met in name order.
  std::map<std::string, std::filesystem::path> files;
  std::error_code error;
  std::vector<std::filesystem::path> found;
  // The walk skips folders it may not read and stops quietly at the first other error, keeping
  // what it found so far.
  for (auto it = std::filesystem::recursive_directory_iterator(
           *folder, std::filesystem::directory_options::skip_permission_denied, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
    if (it->is_regular_file(error))
      found.push_back(it->path());
  // Sorting the paths first, with emplace keeping the first entry for each file name, makes the
  // choice among files of the same name repeatable.
  std::sort(found.begin(), found.end());
  for (const std::filesystem::path& file : found)
    files.emplace(file.filename().string(), file);
  // One Step for the whole search, so every path put right is undone together.
  Step step(*this);
  size_t put = 0;
  for (CourseTree::Node* node : missing) {
    const std::filesystem::path old = FsPath(PathFromNodeText(node->text));
    const auto match = files.find(old.filename().string());
    if (match == files.end())
      continue;
    // A found file whose path TryPathText cannot give is left missing.
    const std::optional<std::string> path = TryPathText(match->second);
    if (!path)
      continue;
    // The node keeps its title; only the path between the brackets changes.
    node->text = ComposeDocumentText(TitleFromNodeText(node->text), *path);
    ++put;
  }
  if (put > 0)
    modified = true;
  prompts_->Information(T("Знайдено документів: ") + std::to_string(put) + T(" з ") +
                        std::to_string(missing.size()) + ".");
}

StructureCommands::Step::Step(StructureCommands& commands)
    : commands_(commands),
      before_(CaptureTree(commands.tree_, commands.selected, commands.version_)) {}

StructureCommands::Step::~Step() {
  // Only the outline is compared, so expanding, collapsing or a new selection alone makes no undo
  // step.
  if (commands_.tree_.ToOutline() == before_.outline)
    return; // nothing changed: nothing to undo
  commands_.history_.Changed(std::move(before_));
  // Each change takes a fresh number from nextVersion_, never reused, so savedVersion_ is matched
  // again only by undoing or redoing back to it.
  commands_.version_ = commands_.nextVersion_++;
}

bool StructureCommands::Undo() {
  std::optional<TreeState> back = history_.Undo(CaptureTree(tree_, selected, version_));
  if (!back)
    return false;
  // The selection becomes whatever RestoreTree returns for the restored state.
  selected = RestoreTree(tree_, *back);
  version_ = back->version;
  modified = version_ != savedVersion_;
  return true;
}

bool StructureCommands::Redo() {
  std::optional<TreeState> forward = history_.Redo(CaptureTree(tree_, selected, version_));
  if (!forward)
    return false;
  selected = RestoreTree(tree_, *forward);
  version_ = forward->version;
  modified = version_ != savedVersion_;
  return true;
}

void StructureCommands::ClearStructure() {
  // The Step comes before the checks; when the tree is empty or the user says no, the outline is
  // unchanged and no undo step is made.
  Step step(*this);
  if (tree_.Empty())
    return;
  if (!prompts_->AskYesNo(T("Ви дійсно бажаєте очистити структуру ?")))
    return;
  tree_.Clear();
  selected = nullptr;
  modified = true;
}

bool StructureCommands::CloseQuery() {
  if (!modified)
    return true;
  switch (prompts_->AskYesNoCancel(T(kSaveChanges))) {
  case Answer::Cancel: return false;
  case Answer::No: return true;
  case Answer::Yes: break;
  }
  if (!tree_.Empty()) {
    SaveStructure();  // a write error throws and keeps the window open
    return !modified; // a cancelled save chooser saved nothing: the window stays
  }
  // An empty modified tree cannot be saved, so the user decides whether to close without it.
  return prompts_->AskYesNo(T("В структурі немає жодного елемента !\r\n"
                              "Збереження структури не буде виконане.\r\n"
                              "Ви бажаєте продовжити вихід із програми ?"));
}

// ---- Editing --------------------------------------------------------------------------

void StructureCommands::CreateItem(const std::string& name, bool subItem) {
  Step step(*this);
  CourseTree::Node* made = nullptr;
  // With subItem the new heading becomes the selection's last child, document or not; with nothing
  // selected it ends the top level.
  if (subItem && selected) {
    made = tree_.AddLast(selected, name);
  } else if (!selected) {
    made = tree_.AddLast(nullptr, name);
  } else {
    // A heading goes right after the selected heading; with a document selected, right after
    // the heading the document is in (a new chapter after this one, not inside it).
    CourseTree::Node* beside =
        IsDocumentText(selected->text) && selected->parent ? selected->parent : selected;
    made = tree_.AddAfter(beside, name);
  }
  // Expanding the ancestors keeps the new node visible in the view.
  tree_.ExpandAncestors(made);
  selected = made;
  modified = true;
}

std::optional<std::string> StructureCommands::RenameTitle() const {
  if (tree_.Empty() || !selected)
    return std::nullopt;
  return TitleFromNodeText(selected->text);
}

void StructureCommands::Rename(const std::string& name) {
  Step step(*this);
  const std::optional<std::string> old = RenameTitle();
  if (!old)
    return;
  const size_t path = PathPartOfNodeText(selected->text);
  // Everything from the path part on is kept: renaming "Old [ /a.png ]" to "New" gives "New [
  // /a.png ]", while an item's path part is empty and its whole text is replaced.
  selected->text = name + selected->text.substr(path);
  if (name != *old)
    modified = true;
}

void StructureCommands::DeleteSelected() {
  Step step(*this);
  if (tree_.Empty() || !selected)
    return;
  // A heading takes its documents with it: the question says how many.
  size_t documents = 0;
  // A std::function lets the lambda call itself; only the selection's descendants are counted, so
  // a childless document gets the plain question.
  const std::function<void(const CourseTree::Node&)> count = [&](const CourseTree::Node& node) {
    for (const auto& child : node.children) {
      documents += IsDocumentText(child->text) ? 1 : 0;
      count(*child);
    }
  };
  count(*selected);
  const std::string question = documents == 0
                                   ? T("Ви дійсно бажаєте видалити даний елемент зі структури ?")
                                   : T("Ви дійсно бажаєте видалити розділ \"") + selected->text +
                                         T("\" разом з усім, що в ньому (документів: ") +
                                         std::to_string(documents) + ") ?";
  if (!prompts_->AskYesNo(question))
    return;
  tree_.Remove(selected);
  selected = nullptr;
  modified = true;
}

void StructureCommands::MoveUp() {
  Step step(*this);
  // A first or last child cannot move further that way; the swap returns false and nothing is
  // marked.
  if (selected && tree_.SwapWithPrevious(selected))
    modified = true;
}

void StructureCommands::MoveDown() {
  Step step(*this);
  if (selected && tree_.SwapWithNext(selected))
    modified = true;
}

void StructureCommands::AddSubtree(const Outline& subtree) {
  // Without a selection the subtree goes to the end of the top level; a top-level document also
  // sends it there.
  if (!selected)
    return AddSubtreeAt(subtree, nullptr, DropZone::Nowhere);
  // Inside the selected heading; beside the selected document, at the end of its heading.
  if (!IsDocumentText(selected->text))
    return AddSubtreeAt(subtree, selected, DropZone::Inside);
  if (selected->parent)
    return AddSubtreeAt(subtree, selected->parent, DropZone::Inside);
  AddSubtreeAt(subtree, nullptr, DropZone::Nowhere);
}

void StructureCommands::AddSubtreeAt(const Outline& subtree, CourseTree::Node* row, DropZone zone) {
  Step step(*this);
  if (subtree.empty())
    return;
  CourseTree::Node* parent = nullptr;
  // Inside adds the subtree's top nodes to the row's children; Before and After first add them at
  // the end of the row's parent's list and move them further down; Nowhere adds them to the top
  // level.
  if (row && zone == DropZone::Inside)
    parent = row;
  else if (row && zone != DropZone::Nowhere)
    parent = row->parent;
  // The last node made at each depth, for its children.
  std::vector<CourseTree::Node*> at;
  std::vector<CourseTree::Node*> tops;
  CourseTree::Node* first = nullptr;
  for (const OutlineNode& node : subtree) {
    const size_t depth = static_cast<size_t>(std::max(node.depth, 0));
    CourseTree::Node* under = parent;
    // A depth deeper than the nodes made so far is clamped: depths 0 then 2 put the second node
    // under the first, as if its depth were 1.
    if (depth > 0 && !at.empty())
      under = at[std::min(depth, at.size()) - 1];
    CourseTree::Node* made = tree_.AddLast(under, node.text);
    at.resize(std::min(depth, at.size()));
    at.push_back(made);
    if (!first)
      first = made;
    if (depth == 0)
      tops.push_back(made);
  }
  // Before or after the row: the top nodes in their order there.
  if (row && (zone == DropZone::Before || zone == DropZone::After)) {
    CourseTree::Node* anchor = row;
    bool after = zone == DropZone::After;
    // Each top node goes after the one moved before it, so they keep their outline order beside
    // the row.
    for (CourseTree::Node* top : tops) {
      tree_.MoveBeside(top, anchor, after);
      anchor = top;
      after = true;
    }
  }
  // The first node made is a top node, and it becomes the selection.
  tree_.ExpandAncestors(first);
  selected = first;
  modified = true;
}

void StructureCommands::AddDocuments(const std::vector<std::filesystem::path>& files,
                                     const std::function<PlacementAnswer(PlacementQuestion)>& ask) {
  Step step(*this);
  // Paths the program cannot hold are refused before anything is added.
  std::vector<std::string> paths;
  for (const auto& file : files)
    paths.push_back(PathText(file));

  bool askedInBatch = false;
  bool applyToAll = false;
  Placement lastChoice = Placement::Cancel;
  for (size_t i = 0; i < files.size(); ++i) {
    std::error_code error;
    // A missing file ends the batch after the warning; the documents already added stay.
    if (!std::filesystem::exists(files[i], error)) {
      prompts_->Warning(T(kFileMissing));
      break;
    }
    const std::string text = ComposeDocumentText(TitleFromPath(paths[i]), paths[i]);
    // The first document of an empty tree becomes a top node and the selection, so the files after
    // it reach the question below.
    if (tree_.Empty()) {
      selected = tree_.AddLast(nullptr, text);
      continue;
    }
    if (!selected) {
      // Nothing selected in a structure that has nodes: the end of the top level, as the
      // create commands do.
      tree_.AddLast(nullptr, text);
      continue;
    }
    // A selection below the top level takes each document as its last child without asking.
    if (selected->parent) {
      tree_.ExpandAncestors(tree_.AddLast(selected, text));
      continue;
    }
    // The question is asked for each file until an answer applies to all; askedInBatch tells the
    // asker whether it already asked during this batch.
    if (!applyToAll) {
      const PlacementAnswer answer = ask(PlacementQuestion{askedInBatch});
      applyToAll = answer.applyToAll;
      lastChoice = answer.placement;
    }
    // Cancel stops the batch; documents added before it stay, within the same undo step.
    if (lastChoice == Placement::Cancel)
      break;
    if (lastChoice == Placement::AsItem)
      tree_.AddLast(nullptr, text);
    else
      tree_.ExpandAncestors(tree_.AddLast(selected, text));
    askedInBatch = true;
  }
  if (!tree_.Empty())
    modified = true;
}

std::optional<std::string> StructureCommands::SelectedDocumentPath() const {
  if (!selected || !IsDocumentText(selected->text))
    return std::nullopt;
  return PathFromNodeText(selected->text);
}

bool StructureCommands::DropForbidden(const CourseTree::Node* dragged, const CourseTree::Node* row,
                                      DropZone zone) const {
  // No row or no zone means a drop at the end of the top level, which is always allowed.
  if (zone == DropZone::Nowhere || !row)
    return false;
  // Never into its own subtree, nor beside itself.
  if (row == dragged)
    return zone == DropZone::Inside;
  // Dropping onto a node beneath the dragged one would make the dragged node its own ancestor.
  return CourseTree::InSubtree(row, dragged);
}

bool StructureCommands::Drop(CourseTree::Node* dragged, CourseTree::Node* row, DropZone zone) {
  Step step(*this);
  if (!dragged || DropForbidden(dragged, row, zone))
    return false;
  // Before or after itself passes DropForbidden but changes nothing.
  if (row == dragged)
    return false; // before or after itself: where it is
  if (!row || zone == DropZone::Nowhere)
    tree_.MoveToEnd(dragged, nullptr);
  else if (zone == DropZone::Inside)
    tree_.MoveToEnd(dragged, row);
  else
    tree_.MoveBeside(dragged, row, zone == DropZone::After);
  tree_.ExpandAncestors(dragged);
  modified = true;
  return true;
}

CourseTree::Node* StructureCommands::SearchTree(const std::string& text, bool forward) {
  const std::vector<CourseTree::Node*> order = tree_.DisplayOrder();
  const long count = static_cast<long>(order.size());
  if (text.empty() || count == 0)
    return nullptr;
  // From the node after the selection (before it, backwards), round the whole tree once,
  // the selection itself last; a part of the title in any letter case matches.
  long start = forward ? 0 : count - 1;
  if (selected) {
    for (long i = 0; i < count; ++i) {
      if (order[static_cast<size_t>(i)] == selected)
        start = i + (forward ? 1 : -1);
    }
  }
  const std::string wanted = FoldCaseText(text);
  for (long step = 0; step < count; ++step) {
    // The modulo wraps both ways: with 5 nodes and the first selected, a backward search starts at
    // -1, and ((-1 % 5) + 5) % 5 gives 4, the last node; the selection itself comes at the last
    // step.
    const long i = ((start + (forward ? step : -step)) % count + count) % count;
    CourseTree::Node* node = order[static_cast<size_t>(i)];
    // Only the title is searched, never a document's path, with both sides passed through
    // FoldCaseText.
    if (FoldCaseText(TitleFromNodeText(node->text)).find(wanted) != std::string::npos) {
      selected = node;
      // Only the found node's ancestors are expanded, so just the path down to it opens.
      for (CourseTree::Node* p = selected->parent; p; p = p->parent)
        p->expanded = true;
      return selected;
    }
  }
  // Nothing found after a full round leaves the selection as it was.
  prompts_->Information(T("Нічого не знайдено"));
  return nullptr;
}

} // namespace quarbel
