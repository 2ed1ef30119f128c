#pragma once
// A form that runs modally through the dialogs' ShowModal. As in the class
// library, setting a modal result other than mrNone ends the modal run.
#include "platform/events/Dialogs.h"

#include <QDialog>

namespace platform {

class ModalForm : public QDialog {
    Q_OBJECT
public:
    explicit ModalForm(QWidget* parent = nullptr) : QDialog(parent) {}

    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result);

private:
    int modalResult_ = mrNone;
};

}  // namespace platform
