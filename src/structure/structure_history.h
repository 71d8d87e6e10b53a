#pragma once

// The course tree's history for undo and redo: the state before each change (its nodes, which
// of them are open and which one is selected), at most kHistoryDepth changes back.

#include "structure/course_tree.h"

#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

namespace quarbel {

inline constexpr size_t kHistoryDepth = 200;

struct TreeState {
  Outline outline;
  std::vector<bool> expanded; // in display order
  long selected = -1;         // its place in display order; -1 for none
  unsigned long version = 0;  // which state of the course it is, for the modified flag
};

TreeState CaptureTree(const CourseTree& tree, const CourseTree::Node* selected,
                      unsigned long version);
// Puts the state back into the tree; gives the node it had selected.
CourseTree::Node* RestoreTree(CourseTree& tree, const TreeState& state);

class StructureHistory {
public:
  // A change was made from `before`: it can be undone, and nothing can be redone.
  void Changed(TreeState before);
  // The state to go back to (or forward to), keeping `current` for the other way.
  std::optional<TreeState> Undo(TreeState current);
  std::optional<TreeState> Redo(TreeState current);
  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  void Clear();

private:
  std::deque<TreeState> undo_;
  std::deque<TreeState> redo_;
};

} // namespace quarbel
