// The one-line status label shows the first line of a text that ends in a
// line break whole: rendered, it looks as the text without the break does.
#include "tests/support/ReceiverWindowTest.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>

namespace {

class StatusLineRenderingTest : public ReceiverWindowTest {
protected:
    // The label as drawn now, and as drawn with the text's line breaks taken away.
    static std::pair<QImage, QImage> drawnWithAndWithoutBreak(QLabel& label)
    {
        const QString text = label.text();
        const QImage shown = label.grab().toImage();
        label.setText(QString(text).remove('\r').remove('\n'));
        const QImage oneLine = label.grab().toImage();
        label.setText(text);
        return {shown, oneLine};
    }
};

}  // namespace

TEST_F(StatusLineRenderingTest, ATextEndingInALineBreakShowsItsLineWhole)
{
    for (const Release* release : {&Release::current(), &Release::earlier()}) {
        SCOPED_TRACE(release->version);
        TForm1 form(*release);
        form.show();
        openQuietly(form);
        for (const char* status : {"已发GPRS查信号强度命令！\r\n", "已停止GPRS查信号强度！\r\n"}) {
            form.Button24->click();
            ASSERT_EQ(form.Label1->text(), QString::fromUtf8(status));
            const auto [shown, oneLine] = drawnWithAndWithoutBreak(*form.Label1);
            EXPECT_EQ(shown, oneLine) << status;
        }
    }
}
