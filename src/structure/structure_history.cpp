/*
 * Takes snapshots of the course tree and keeps them on two stacks for undo and redo. CaptureTree
 * flattens the tree into an outline, plus each row's expanded flag and the selection's index in
 * display order. RestoreTree rebuilds the tree from that outline and puts the flags and selection
 * back by the same indexes. Changed records the state before an edit, and Undo and Redo each move
 * the state passed in onto the opposite stack.
 */
#include "structure/structure_history.h"

namespace quarbel {

TreeState CaptureTree(const CourseTree& tree, const CourseTree::Node* selected,
                      unsigned long version) {
  TreeState state;
  state.outline = tree.ToOutline();
  state.version = version;
  const std::vector<CourseTree::Node*> nodes = tree.DisplayOrder();
  for (size_t i = 0; i < nodes.size(); ++i) {
    state.expanded.push_back(nodes[i]->expanded);
    // A selected node that is not in the tree, or null, leaves selected at -1.
    if (nodes[i] == selected)
      state.selected = static_cast<long>(i);
  }
  return state;
}

CourseTree::Node* RestoreTree(CourseTree& tree, const TreeState& state) {
  tree.Assign(state.outline);
  const std::vector<CourseTree::Node*> nodes = tree.DisplayOrder();
  // Stops at the shorter list, so extra rows keep the expanded state Assign gave them.
  for (size_t i = 0; i < nodes.size() && i < state.expanded.size(); ++i)
    nodes[i]->expanded = state.expanded[i];
  if (state.selected < 0 || static_cast<size_t>(state.selected) >= nodes.size())
    return nullptr;
  return nodes[static_cast<size_t>(state.selected)];
}

void StructureHistory::Changed(TreeState before) {
  undo_.push_back(std::move(before));
  // Past 200 entries the oldest is dropped, so the 201st change makes the first one impossible to
  // undo.
  if (undo_.size() > kHistoryDepth)
    undo_.pop_front();
  redo_.clear();
}

std::optional<TreeState> StructureHistory::Undo(TreeState current) {
  if (undo_.empty())
    return std::nullopt;
  TreeState back = std::move(undo_.back());
  undo_.pop_back();
  redo_.push_back(std::move(current));
  return back;
}

std::optional<TreeState> StructureHistory::Redo(TreeState current) {
  if (redo_.empty())
    return std::nullopt;
  TreeState forward = std::move(redo_.back());
  redo_.pop_back();
  undo_.push_back(std::move(current));
  return forward;
}

void StructureHistory::Clear() {
  undo_.clear();
  redo_.clear();
}

} // namespace quarbel
