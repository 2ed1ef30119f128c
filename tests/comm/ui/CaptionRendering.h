#pragma once
// Checks that captions are drawn with real glyphs (not the boxes of a
// missing character) and fit the widgets that show them.
#include <QFont>
#include <QString>

class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;

struct CaptionedWidget {
    QString text;   // as drawn: without the mnemonic marks
    QFont font;
    int available;  // the width the text may take without being cut
};

CaptionedWidget captionOf(const QLabel& label);
CaptionedWidget captionOf(const QGroupBox& box);
CaptionedWidget captionOf(const QPushButton& button);

// Every character outside ASCII is in the font and draws differently from a
// character the font lacks.
void expectDrawnAsGlyphs(const CaptionedWidget& caption);
void expectNotClipped(const CaptionedWidget& caption);

// Saves the widget as drawn on the offscreen platform beside the test, to be
// looked at.
void saveScreenshot(QWidget& widget, const char* fileName);
