// The settings replies of the modem and ODM pages share one form: no data
// confirms a write, data is shown by the page that asked for it.
#include "app/window/TForm1.h"

#include "app/link/ReceiverFrames.h"
#include "platform/qt/WidgetText.h"

#include <QLabel>

TForm1::ReplyRoute TForm1::settingsReplyRoute(bool (TForm1::*show)(std::string_view data))
{
    return [this, show](std::string_view package, std::size_t) {
        const std::optional<std::string_view> data = ReceiverFrames::HeldData(package);
        if (!data)
            return;
        if (data->empty())
            Label1->setText(platform::qtText("参数设置成功！"));
        else if ((this->*show)(*data))
            Label1->setText(platform::qtText("参数读取完毕！"));
    };
}
