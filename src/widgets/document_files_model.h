#pragma once

// What the document chooser lists: a folder's files without Word's and LibreOffice's owner
// and lock files and hidden files, in natural order ("Лекція 2" before "Лекція 10"), folders
// first.

#include <QSortFilterProxyModel>

namespace quarbel {

class DocumentFilesModel : public QSortFilterProxyModel {
public:
  using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
  bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
};

} // namespace quarbel
