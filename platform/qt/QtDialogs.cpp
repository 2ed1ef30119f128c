/*
 * Puts the portable dialogs on Qt widgets. Message boxes map the icon and button set onto
 * QMessageBox, and the clicked button back to an mr code. The open and save choosers share one
 * helper: it builds the start path and the Qt filter, and writes the chosen name back into the
 * request. Modal forms run through QDialog::exec. qtFileFilter turns the pipe-separated filter
 * into Qt's form.
 */
#include "platform/qt/QtDialogs.h"

#include "platform/qt/Application.h"
#include "platform/qt/FileChooser.h"
#include "platform/qt/ModalForm.h"
#include "platform/qt/WidgetText.h"

#include <QMessageBox>
#include <QStringList>

namespace platform {
namespace {

QMessageBox::Icon qtIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::None: break;
    }
    // MessageIcon::None, and any value outside the enum, shows no icon.
    return QMessageBox::NoIcon;
}

QString startPath(const FileDialogRequest& request)
{
    if (request.InitialDir.empty())
        return qtText(request.FileName);
    // Example: InitialDir "/home/a" and FileName "x.txt" give "/home/a/x.txt"; an empty InitialDir
    // leaves the bare file name.
    return qtText(request.InitialDir) + '/' + qtText(request.FileName);
}

bool chooseFile(FileDialogRequest& request, ChooserPurpose purpose)
{
    const QString chosen = runFileChooser(purpose, qtText(request.Title), startPath(request),
                                          qtText(qtFileFilter(request.Filter)));
    // An empty result counts as cancelled, and FileName is then left as the caller set it.
    if (chosen.isEmpty())
        return false;
    request.FileName = utf8Text(chosen);
    return true;
}

}  // namespace

int QtDialogs::showMessageBox(const MessageRequest& request)
{
    // An empty title falls back to the application's title.
    QMessageBox box(qtIcon(request.icon),
                    request.title.empty() ? Application::Title() : qtText(request.title),
                    qtText(request.text));
    switch (request.buttons) {
    case MessageButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        // The escape button decides what Esc or closing the box answers; with Ok alone that is Ok,
        // so the result is mrOk.
        box.setEscapeButton(QMessageBox::Ok);
        break;
    case MessageButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    case MessageButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Ok: return mrOk;
    case QMessageBox::Yes: return mrYes;
    case QMessageBox::No: return mrNo;
    // Cancel, and any other answer, becomes mrCancel.
    default: return mrCancel;
    }
}

bool QtDialogs::runOpenChooser(FileDialogRequest& request)
{
    return chooseFile(request, ChooserPurpose::Open);
}

bool QtDialogs::runSaveChooser(FileDialogRequest& request)
{
    return chooseFile(request, ChooserPurpose::Save);
}

int QtDialogs::runModalForm(ModalForm& form)
{
    // Reset first so that a result left over from an earlier run is not what ModalResult() reads
    // during this one.
    form.SetModalResult(mrNone);
    const int result = form.exec();
    // Rejected, as from Esc or closing the window, becomes mrCancel; a code passed to done() by
    // SetModalResult comes back as it is.
    return result == QDialog::Rejected ? mrCancel : result;
}

std::string qtFileFilter(const std::string& filter)
{
    const QStringList parts = qtText(filter).split('|');
    QStringList entries;
    // Entries are read in pairs, so a trailing description without a pattern is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = QString(parts[i + 1]).replace(';', ' ');
        const QString wrapped = '(' + patterns + ')';
        // Example: "Text|*.txt;*.log" gives "Text (*.txt *.log)"; a description that already ends
        // in "(*.txt *.log)" is kept as it is, so the patterns do not show twice.
        entries << (parts[i].endsWith(wrapped) ? parts[i] : parts[i] + ' ' + wrapped);
    }
    return utf8Text(entries.join(";;"));
}

}  // namespace platform
