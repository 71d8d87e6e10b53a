/*
 * Keeps the course as owned nodes: top-level nodes in roots_, the others in their parent's
 * children, with ListOf choosing the list for a parent or nullptr. A move detaches a node's
 * unique_ptr and inserts it elsewhere, so a Node* stays valid while the node changes place, and
 * every move resets the node's parent pointer. DisplayOrder walks the tree depth first, and
 * ToOutline and Assign turn the tree into and back from a flat list of depths and texts.
 */
#include "structure/course_tree.h"

#include <algorithm>

namespace quarbel {

// Counts the ancestors by walking parent pointers: 0 for a top-level node, 2 for a grandchild.
int CourseTree::Node::Depth() const {
  int depth = 0;
  for (const Node* p = parent; p; p = p->parent)
    ++depth;
  return depth;
}

CourseTree::Node* CourseTree::AddLast(Node* parent, std::string text) {
  auto node = std::make_unique<Node>();
  node->text = std::move(text);
  node->parent = parent;
  Node* raw = node.get();
  ListOf(parent).push_back(std::move(node));
  return raw;
}

CourseTree::Node* CourseTree::AddAfter(Node* sibling, std::string text) {
  auto node = std::make_unique<Node>();
  node->text = std::move(text);
  node->parent = sibling->parent;
  Node* raw = node.get();
  auto& list = ListOf(sibling->parent);
  auto at =
      std::find_if(list.begin(), list.end(), [&](const auto& n) { return n.get() == sibling; });
  // When `sibling` is not found in its parent's list, the new node goes at the end of that list.
  list.insert(at == list.end() ? at : at + 1, std::move(node));
  return raw;
}

void CourseTree::MoveBeside(Node* node, Node* sibling, bool after) {
  // Detaching first means the sibling's place is found in the list as it is after the removal: for
  // [A, B, C], moving A after C leaves [B, C], finds C at 1 and inserts at 2, giving [B, C, A].
  std::unique_ptr<Node> moved = Detach(node);
  moved->parent = sibling->parent;
  auto& list = ListOf(sibling->parent);
  auto at =
      std::find_if(list.begin(), list.end(), [&](const auto& n) { return n.get() == sibling; });
  if (after && at != list.end())
    ++at;
  list.insert(at, std::move(moved));
}

std::unique_ptr<CourseTree::Node> CourseTree::Detach(Node* node) {
  auto& list = ListOf(node->parent);
  const auto it =
      std::find_if(list.begin(), list.end(), [&](const auto& n) { return n.get() == node; });
  std::unique_ptr<Node> owned = std::move(*it);
  list.erase(it);
  return owned;
}

void CourseTree::Remove(Node* node) {
  Detach(node);
}

void CourseTree::MoveToEnd(Node* node, Node* parent) {
  std::unique_ptr<Node> owned = Detach(node);
  owned->parent = parent;
  ListOf(parent).push_back(std::move(owned));
}

bool CourseTree::SwapWithPrevious(Node* node) {
  auto& list = ListOf(node->parent);
  const auto it =
      std::find_if(list.begin(), list.end(), [&](const auto& n) { return n.get() == node; });
  if (it == list.begin())
    return false;
  // Swapping the owning pointers exchanges places only; both nodes keep their addresses.
  std::iter_swap(it, it - 1);
  return true;
}

bool CourseTree::SwapWithNext(Node* node) {
  auto& list = ListOf(node->parent);
  const auto it =
      std::find_if(list.begin(), list.end(), [&](const auto& n) { return n.get() == node; });
  if (it + 1 == list.end())
    return false;
  std::iter_swap(it, it + 1);
  return true;
}

bool CourseTree::InSubtree(const Node* node, const Node* root) {
  for (const Node* p = node; p; p = p->parent) {
    if (p == root)
      return true;
  }
  return false;
}

void CourseTree::ExpandAll(Node* node) {
  node->expanded = true;
  for (auto& child : node->children)
    ExpandAll(child.get());
}

void CourseTree::ExpandAncestors(Node* node) {
  // ExpandAll on each ancestor also expands every other branch under it, so the top ancestor's
  // whole subtree ends up expanded.
  for (Node* p = node->parent; p; p = p->parent)
    ExpandAll(p);
}

std::vector<CourseTree::Node*> CourseTree::DisplayOrder() const {
  std::vector<Node*> order;
  std::vector<Node*> stack;
  // Roots and children are pushed in reverse so that the first of them is popped, and listed,
  // first.
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it)
    stack.push_back(it->get());
  while (!stack.empty()) {
    Node* node = stack.back();
    stack.pop_back();
    order.push_back(node);
    for (auto it = node->children.rbegin(); it != node->children.rend(); ++it)
      stack.push_back(it->get());
  }
  return order;
}

Outline CourseTree::ToOutline() const {
  Outline outline;
  for (const Node* node : DisplayOrder())
    outline.push_back({node->Depth(), node->text});
  return outline;
}

void CourseTree::Assign(const Outline& outline) {
  roots_.clear();
  std::vector<Node*> path; // the last node placed at each depth
  for (const OutlineNode& entry : outline) {
    // Depth is clamped to 0..path.size(), so an entry sits at most one level under the one before
    // it: depths 0, 3, 1 give A at the top, B as A's child (3 clamped to 1), then C as A's second
    // child once the path is cut back to [A].
    const size_t depth =
        std::min<size_t>(static_cast<size_t>(std::max(entry.depth, 0)), path.size());
    Node* parent = depth == 0 ? nullptr : path[depth - 1];
    path.resize(depth);
    path.push_back(AddLast(parent, entry.text));
  }
}

} // namespace quarbel
