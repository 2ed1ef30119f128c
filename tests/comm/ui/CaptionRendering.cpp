/*
 * Turns a label, group box or push button into the text it shows, its font and the width that text
 * may take. It then checks that the text fits that width and draws with glyphs the font really
 * has. Each glyph check renders one character alone, centred in a 48 by 48 white image. That image
 * is compared with a blank one and with the image of a character the font lacks.
 */
#include "tests/comm/ui/CaptionRendering.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// The Fusion style's room around a push button's text and before a group
// box's title.
constexpr int ButtonMargin = 6;
constexpr int GroupTitleIndent = 8;

// Removes single & marks and keeps && as one literal &, by parking it on \x01 while the others are
// removed. For example, "&OK" becomes "OK" and "A && B" becomes "A & B".
QString withoutMnemonics(QString text)
{
    return text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove('&').replace('\x01', '&');
}

QImage drawn(const QString& text, const QFont& font)
{
    QImage image(48, 48, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignCenter, text);
    return image;
}

bool blank(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return false;
    return true;
}

}  // namespace

CaptionedWidget captionOf(const QLabel& label)
{
    return {label.text(), label.font(), label.contentsRect().width()};
}

CaptionedWidget captionOf(const QGroupBox& box)
{
    // The title indent is taken off both sides of the box.
    return {box.title(), box.font(), box.width() - 2 * GroupTitleIndent};
}

CaptionedWidget captionOf(const QPushButton& button)
{
    return {withoutMnemonics(button.text()), button.font(), button.width() - 2 * ButtonMargin};
}

void expectDrawnAsGlyphs(const CaptionedWidget& caption)
{
    const QFontMetrics metrics(caption.font);
    // A private-use character no font here has: it draws as the missing-glyph box.
    const QImage missing = drawn(QString(QChar(0xE83A)), caption.font);
    for (const QChar character : caption.text) {
        // Only characters from U+0080 up are checked.
        if (character.unicode() < 0x80)
            continue;
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << unsigned(character.unicode()));
        EXPECT_TRUE(metrics.inFont(character));
        const QImage glyph = drawn(QString(character), caption.font);
        EXPECT_FALSE(blank(glyph));
        // Besides passing inFont, the character must leave ink and must not match the box drawn
        // for the absent character.
        EXPECT_NE(glyph, missing);
    }
}

void expectNotClipped(const CaptionedWidget& caption)
{
    EXPECT_LE(QFontMetrics(caption.font).horizontalAdvance(caption.text), caption.available);
}

void saveScreenshot(QWidget& widget, const char* fileName)
{
    EXPECT_TRUE(widget.grab().save(QString::fromUtf8(fileName)));
}
