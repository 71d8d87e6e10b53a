#pragma once

#include "structure/course_tree.h"
#include "structure/structure_commands.h"

#include <QTreeWidget>

#include <filesystem>
#include <functional>
#include <vector>

namespace quarbel {

// TreeView1: shows the course tree, keeps the commands' selection and the nodes' expansion
// in step with the view, and moves nodes by drag and drop under the structure's rules, with a
// line where a node would go (a frame round the row it would go into). Files and folders
// dropped from a file manager go where the line shows, through filesDropped.
class StructureView : public QTreeWidget {
  Q_OBJECT
public:
  StructureView(QWidget* parent, CourseTree& tree, StructureCommands& commands);

  // Shows the tree as it now is, with the commands' selection.
  void Rebuild();
  CourseTree::Node* NodeOf(const QTreeWidgetItem* item) const;

  // Files and folders dropped from outside, and where they go.
  std::function<void(const std::vector<std::filesystem::path>&, CourseTree::Node* row,
                     DropZone zone)>
      filesDropped;

signals:
  void changed(); // a drop changed the structure

protected:
  void mousePressEvent(QMouseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

private:
  // The zone and row of a drop at `pos` (viewport coordinates).
  DropZone ZoneAt(const QPoint& pos, CourseTree::Node*& row) const;

  CourseTree& tree_;
  StructureCommands& commands_;
  bool rebuilding_ = false;
  // Where a drag now points: the zone and the row's rectangle, for the insertion line.
  DropZone dropZone_ = DropZone::Nowhere;
  QRect dropRect_;
  void ShowDropAt(DropZone zone, const QRect& row);
};

} // namespace quarbel
