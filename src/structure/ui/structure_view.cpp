/*
 * Shows the course tree in a QTreeWidget and keeps it in step with the tree's nodes. Rebuild makes
 * one item per node and stores the node's address under kNodeRole, so NodeOf can map items back.
 * The constructor's connections copy the current item into commands_.selected and each item's
 * expansion into its node's expanded flag; selection changes are not copied while Rebuild runs.
 * During a drag, ZoneAt finds the drop zone per row, commands_ decides whether a node move is
 * allowed, and the zone and row rectangle are recorded for paintEvent to draw. Dropped local files
 * go to filesDropped; a node move goes to commands_.Drop, after which the view is rebuilt and
 * changed is emitted.
 */
#include "structure/ui/structure_view.h"

#include "book/page_kind.h"
#include "structure/node_text.h"
#include "text/cp1251.h"
#include "text/paths.h"
#include "widgets/qt_text.h"

#include <filesystem>

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QUrl>

namespace quarbel {
namespace {

constexpr int kNodeRole = Qt::UserRole + 1;

// A title as typed: a letter Windows-1251 lacks, kept as "&#916;", shown as itself.
QString Shown(const std::string& title1251) {
  // Decodes the stored Windows-1251 text, turning "&#N;" references for characters outside the
  // code page into the characters themselves.
  return QString::fromStdString(Utf8FromCp1251WithReferences(title1251));
}

// A theme's icon for the kind, else one every style has.
QIcon KindIcon(const QStyle* style, PageKind kind) {
  // Pdf and DjVu share one icon, and kinds not listed get the text icon; the style's icon stands
  // in when the theme has none.
  switch (kind) {
  case PageKind::Word:
    return QIcon::fromTheme("x-office-document", style->standardIcon(QStyle::SP_FileIcon));
  case PageKind::Pdf:
  case PageKind::DjVu:
    return QIcon::fromTheme("application-pdf",
                            style->standardIcon(QStyle::SP_FileDialogDetailedView));
  case PageKind::Image:
    return QIcon::fromTheme("image-x-generic", style->standardIcon(QStyle::SP_DesktopIcon));
  case PageKind::Video:
    return QIcon::fromTheme("video-x-generic", style->standardIcon(QStyle::SP_MediaPlay));
  default: return QIcon::fromTheme("text-x-generic", style->standardIcon(QStyle::SP_FileLinkIcon));
  }
}

} // namespace

StructureView::StructureView(QWidget* parent, CourseTree& tree, StructureCommands& commands)
    : QTreeWidget(parent), tree_(tree), commands_(commands) {
  setObjectName("TreeView1");
  setHeaderHidden(true);
  setIndentation(19);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setDragEnabled(true);
  setAcceptDrops(true);
  setDropIndicatorShown(false); // the view draws its own line
  setDragDropMode(QAbstractItemView::InternalMove);
  setExpandsOnDoubleClick(false);

  // clear() and setCurrentItem inside Rebuild emit currentItemChanged; without the rebuilding_
  // guard, clear() would reset commands_.selected before Rebuild looks for the selected node.
  connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
    if (!rebuilding_)
      commands_.selected = NodeOf(current);
  });
  // Keeps each node's expanded flag so the next Rebuild reopens the same branches.
  connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
    if (auto* node = NodeOf(item))
      node->expanded = true;
  });
  connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
    if (auto* node = NodeOf(item))
      node->expanded = false;
  });
}

CourseTree::Node* StructureView::NodeOf(const QTreeWidgetItem* item) const {
  // A null item, or one with no node stored, gives null.
  return item ? static_cast<CourseTree::Node*>(item->data(0, kNodeRole).value<void*>()) : nullptr;
}

void StructureView::Rebuild() {
  rebuilding_ = true;
  // Saved before clear() and restored after refilling, so a rebuild keeps the scroll position.
  const int scroll = verticalScrollBar()->value();
  clear();
  const QIcon heading = QIcon::fromTheme("folder", style()->standardIcon(QStyle::SP_DirIcon));
  std::vector<std::pair<const CourseTree::Node*, QTreeWidgetItem*>> expand;
  QTreeWidgetItem* current = nullptr;
  const std::function<void(const CourseTree::Node&, QTreeWidgetItem*)> add =
      [&](const CourseTree::Node& node, QTreeWidgetItem* parent) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
        // A document shows its title; its path is the tip, and a missing one is marked.
        if (IsDocumentText(node.text)) {
          const std::string path = PathFromNodeText(node.text);
          std::error_code error;
          // This overload does not throw; a path that cannot be checked counts as missing.
          const bool present = std::filesystem::exists(FsPath(path), error);
          item->setText(0, Shown(TitleFromNodeText(node.text)));
          item->setIcon(0, KindIcon(style(), PageKindOf(path)));
          const QString shownPath = QString::fromStdString(FsPath(path).string());
          const QString tip =
              present ? shownPath : QStringLiteral("Документа немає на диску: ") + shownPath;
          item->setToolTip(0, tip);
          item->setStatusTip(0, tip);
          if (!present)
            item->setForeground(0, QColor(0xb0, 0x00, 0x20));
        } else {
          item->setText(0, Shown(node.text));
          item->setIcon(0, heading);
        }
        item->setData(0, kNodeRole,
                      QVariant::fromValue<void*>(const_cast<CourseTree::Node*>(&node)));
        if (&node == commands_.selected)
          current = item;
        if (node.expanded)
          expand.push_back({&node, item});
        for (const auto& child : node.children)
          add(*child, item);
      };
  for (const auto& root : tree_.roots())
    add(*root, nullptr);
  for (auto& [node, item] : expand)
    item->setExpanded(true);
  // rebuilding_ is still set, so commands_.selected is not rewritten; when no node is selected,
  // the selection is cleared.
  setCurrentItem(current);
  if (!current)
    clearSelection();
  verticalScrollBar()->setValue(scroll);
  rebuilding_ = false;
  if (current)
    scrollToItem(current);
}

void StructureView::mousePressEvent(QMouseEvent* event) {
  QTreeWidgetItem* item = itemAt(event->position().toPoint());
  if (!item) {
    // A press where there is no node clears the selection.
    setCurrentItem(nullptr);
    clearSelection();
    commands_.selected = nullptr;
  } else if (event->button() == Qt::RightButton) {
    // Making the row current before the base handler runs lets commands_.selected follow a right
    // press through the currentItemChanged connection.
    setCurrentItem(item);
  }
  QTreeWidget::mousePressEvent(event);
}

DropZone StructureView::ZoneAt(const QPoint& pos, CourseTree::Node*& row) const {
  QTreeWidgetItem* item = itemAt(pos);
  row = NodeOf(item);
  if (!item)
    return DropZone::Nowhere;
  const QRect rect = visualItemRect(item);
  // The offset inside the row picks the zone: at y 105 on a row with top 100 and height 20,
  // DropZoneAt gets 5 and 20.
  return DropZoneAt(pos.y() - rect.top(), rect.height(), true);
}

namespace {

// The local files and folders a drop from a file manager brings.
std::vector<std::filesystem::path> LocalFiles(const QMimeData* data) {
  std::vector<std::filesystem::path> files;
  // No URLs, or only non-local ones, give an empty list, which the drag handlers treat as an
  // internal node move.
  if (!data || !data->hasUrls())
    return files;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile())
      files.push_back(std::filesystem::path(url.toLocalFile().toStdString()));
  return files;
}

} // namespace

void StructureView::ShowDropAt(DropZone zone, const QRect& row) {
  // Drag moves arrive with every mouse move; the viewport repaints only when the zone or the row
  // changed.
  if (zone == dropZone_ && row == dropRect_)
    return;
  dropZone_ = zone;
  dropRect_ = row;
  viewport()->update();
}

void StructureView::dragEnterEvent(QDragEnterEvent* event) {
  if (!LocalFiles(event->mimeData()).empty()) {
    event->acceptProposedAction();
    return;
  }
  QTreeWidget::dragEnterEvent(event);
}

void StructureView::dragMoveEvent(QDragMoveEvent* event) {
  const QPoint pos = event->position().toPoint();
  // Near the top or the bottom edge the tree scrolls a line at each move.
  if (pos.y() < 15)
    verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
  else if (viewport()->height() - pos.y() < 15)
    verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  // The zone is found after the scroll step, so it matches the row now under the pointer.
  CourseTree::Node* row = nullptr;
  const DropZone zone = ZoneAt(pos, row);
  QTreeWidgetItem* item = itemAt(pos);
  // Outside files skip DropForbidden, which judges moving the selected node, the one an internal
  // drag carries.
  const bool outside = !LocalFiles(event->mimeData()).empty();
  if (!outside && commands_.DropForbidden(commands_.selected, row, zone)) {
    ShowDropAt(DropZone::Nowhere, QRect());
    event->ignore();
    return;
  }
  ShowDropAt(zone, item ? visualItemRect(item) : QRect());
  if (outside)
    event->setDropAction(Qt::CopyAction);
  event->accept();
}

void StructureView::dragLeaveEvent(QDragLeaveEvent* event) {
  ShowDropAt(DropZone::Nowhere, QRect());
  QTreeWidget::dragLeaveEvent(event);
}

void StructureView::dropEvent(QDropEvent* event) {
  ShowDropAt(DropZone::Nowhere, QRect());
  CourseTree::Node* row = nullptr;
  const DropZone zone = ZoneAt(event->position().toPoint(), row);
  const std::vector<std::filesystem::path> files = LocalFiles(event->mimeData());
  if (!files.empty()) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // With no handler set, the files are accepted and nothing is added.
    if (filesDropped)
      filesDropped(files, row, zone);
    return;
  }
  // The view drags its single selected node, so commands_.selected is the node being moved.
  CourseTree::Node* dragged = commands_.selected;
  // IgnoreAction keeps QTreeWidget's InternalMove from moving or removing items itself; the tree
  // changes through commands_.Drop and the view is rebuilt from it.
  event->setDropAction(Qt::IgnoreAction);
  event->accept();
  if (commands_.Drop(dragged, row, zone)) {
    commands_.selected = dragged; // the moved node stays selected where it went
    Rebuild();
    emit changed();
  }
}

void StructureView::paintEvent(QPaintEvent* event) {
  QTreeWidget::paintEvent(event);
  if (dropZone_ == DropZone::Nowhere || dropRect_.isNull())
    return;
  QPainter painter(viewport());
  painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
  switch (dropZone_) {
  case DropZone::Before: painter.drawLine(dropRect_.topLeft(), dropRect_.topRight()); break;
  case DropZone::After: painter.drawLine(dropRect_.bottomLeft(), dropRect_.bottomRight()); break;
  // Other zones frame the row, inset by a pixel so the 2-pixel pen sits within it.
  default: painter.drawRect(dropRect_.adjusted(1, 1, -1, -1)); break;
  }
}

} // namespace quarbel
