#pragma once
// The instructions window. The program makes it at start and offers no way
// to show it.
#include <QWidget>

class QLabel;
class QPlainTextEdit;

class TForm3 : public QWidget {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);

    QLabel* Label1;
    QPlainTextEdit* Memo1;
};
