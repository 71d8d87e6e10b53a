/*
 * A sort-filter proxy over a QFileSystemModel for the document chooser: it hides owner, lock and
 * hidden files and orders names naturally with folders first. Over any other model it filters
 * nothing and sorts by the default comparison.
 */
#include "widgets/document_files_model.h"

#include "text/hidden_files.h"
#include "text/natural_order.h"

#include <QFileSystemModel>

namespace quarbel {

bool DocumentFilesModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
  const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
  if (!files)
    return true;
  const QModelIndex index = files->index(sourceRow, 0, sourceParent);
  // Folders stay, so that the teacher can go into them; the drives and the root too.
  if (files->isDir(index))
    return true;
  return !IsOwnerLockOrHiddenFile(files->fileName(index).toStdString());
}

bool DocumentFilesModel::lessThan(const QModelIndex& left, const QModelIndex& right) const {
  const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
  if (!files || left.column() != 0)
    return QSortFilterProxyModel::lessThan(left, right);
  const bool leftFolder = files->isDir(left);
  // When only one of the two is a folder, the result is true just when that one is on the left.
  if (leftFolder != files->isDir(right))
    return leftFolder;
  return NaturalLess(files->fileName(left).toStdString(), files->fileName(right).toStdString());
}

} // namespace quarbel
