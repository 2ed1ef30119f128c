#pragma once
// The file chooser's detail list in the default locale's language. The
// toolkit's own list writes sizes and dates by the system locale (English
// under the C locale) and names folders in English whatever its translation;
// this proxy writes sizes (the unit of small ones too) and dates by the
// default locale, and the type of a folder (or of anything else that is not
// a file) from the shared MIME database's texts in that language. Files keep
// the toolkit's type text, which already follows the default locale.
#include <QIdentityProxyModel>

namespace platform {

// The columns of the toolkit's file list.
enum FileListColumn { NameColumn, SizeColumn, TypeColumn, DateColumn };

class FileChooserListModel : public QIdentityProxyModel {
    Q_OBJECT
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override;
};

}  // namespace platform
