#include "platform/qt/FileChooser.h"

#include "platform/qt/FileChooserListModel.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>

namespace platform {
namespace {

// Sizes, types and dates take the width of their longest text and the name
// the rest, so the three are never cut and none runs past the list's edge.
// A chooser of the desktop's own has no such list and is left as it is.
void fitListColumns(QFileDialog& chooser)
{
    auto* list = chooser.findChild<QTreeView*>();
    if (!list)
        return;
    QHeaderView* header = list->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    for (const int column : {SizeColumn, TypeColumn, DateColumn})
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
}

}  // namespace

QString runFileChooser(ChooserPurpose purpose, const QString& title, const QString& startPath, const QString& filter)
{
    QFileDialog chooser(nullptr, title, startPath, filter);
    const bool saving = purpose == ChooserPurpose::Save;
    chooser.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    chooser.setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    chooser.setProxyModel(new FileChooserListModel(&chooser));
    fitListColumns(chooser);
    if (chooser.exec() != QDialog::Accepted)
        return {};
    return chooser.selectedFiles().value(0);
}

}  // namespace platform
