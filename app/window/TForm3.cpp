/*
 * Builds the instructions window: a caption above a read-only memo holding a fixed text. The
 * memo's scroll bar is always shown, and the text is drawn in blue 16-pixel type on a light blue
 * background. The Qt::Window flag makes it a top-level window even though it takes a parent.
 */
#include "app/window/TForm3.h"

#include "platform/qt/FormFont.h"
#include "platform/qt/WidgetText.h"

#include <QLabel>
#include <QPlainTextEdit>

namespace {

constexpr const char* InstructionsText =
    "       接收机管理软件使用说明\n"
    "\n"
    "**********************************************\n"
    "**\n"
    "**  Orvane GNSS 接收机管理软件\n"
    "**\n"
    "**  制造商：Orvane\n"
    "**  网址：www.orvane.example\n"
    "**\n"
    "**********************************************\n"
    "** 新增功能\n"
    "** 其它设置：\n"
    "** 设置输出GGA。确保仪器在GSM模式下,\n"
    "** 测试GPRS信号强度\n"
    "** VPN参数设置：\n"
    "** 设置专网用户名称和密码，注意设置时\n"
    "** 确保在GSM的WCDMA模式之下\n"
    "** GPRS设置：\n"
    "** 增加显示当前仪器内部的GPRS模块类型";

}  // namespace

TForm3::TForm3(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("Form3");
    setWindowTitle("Form3");
    // Uses resize rather than setFixedSize, so the user can change the window size. The children
    // keep their absolute geometry and do not follow the new size.
    resize(520, 460);
    platform::setFormFont(*this);

    Label1 = new QLabel(platform::qtText("接收机管理软件使用说明"), this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(12, 8, 496, 20);

    Memo1 = new QPlainTextEdit(platform::qtText(InstructionsText), this);
    Memo1->setObjectName("Memo1");
    Memo1->setGeometry(12, 32, 496, 416);
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont memoFont = Memo1->font();
    memoFont.setPixelSize(16);
    Memo1->setFont(memoFont);
    // The palette is copied and edited so that its other roles are kept; only the text and base
    // colours change.
    QPalette palette = Memo1->palette();
    palette.setColor(QPalette::Text, Qt::blue);
    palette.setColor(QPalette::Base, QColor(215, 228, 242));  // the inactive caption's gradient colour
    Memo1->setPalette(palette);
}
