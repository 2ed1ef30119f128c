#include "platform/qt/FileChooserListModel.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLocale>
#include <QMimeDatabase>

namespace platform {
namespace {

// The toolkit names the unit of a size under 1 KiB through its translation,
// which traditional Chinese lacks ("3 byte"), so that unit is written here in
// the locale's script. Larger sizes take binary units, alike in every
// language.
QString sizeText(const QFileInfo& entry)
{
    if (!entry.isFile())
        return {};
    const QLocale locale;
    if (entry.size() >= 1024 || locale.language() != QLocale::Chinese)
        return locale.formattedDataSize(entry.size());
    const bool traditional = locale.script() == QLocale::TraditionalChineseScript;
    return locale.toString(entry.size()) + ' ' + QString::fromUtf8(traditional ? "位元組" : "字节");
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
