#include "platform/qt/FileChooserListModel.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLocale>
#include <QMimeDatabase>

namespace platform {
namespace {

QString sizeText(const QFileInfo& entry)
{
    return entry.isFile() ? QLocale().formattedDataSize(entry.size()) : QString();
}

QString nonFileTypeText(const QFileInfo& entry)
{
    return QMimeDatabase().mimeTypeForFile(entry).comment();
}

// The locale's short date with the time as hours and minutes: the short time
// of traditional Chinese has a day-period pattern the toolkit cannot write.
QString dateText(const QFileInfo& entry)
{
    const QDateTime modified = entry.lastModified();
    return QLocale().toString(modified.date(), QLocale::ShortFormat) + ' ' + modified.time().toString("HH:mm");
}

}  // namespace

QVariant FileChooserListModel::data(const QModelIndex& index, int role) const
{
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files || !index.isValid())
        return QIdentityProxyModel::data(index, role);
    const QFileInfo entry = files->fileInfo(mapToSource(index));
    switch (index.column()) {
    case SizeColumn: return sizeText(entry);
    case TypeColumn: return entry.isFile() ? QIdentityProxyModel::data(index, role) : nonFileTypeText(entry);
    case DateColumn: return dateText(entry);
    default: return QIdentityProxyModel::data(index, role);
    }
}

}  // namespace platform
