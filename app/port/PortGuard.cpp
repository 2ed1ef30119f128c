// The one check every command makes before it reaches the receiver.
#include "app/window/TForm1.h"

#include "platform/events/Dialogs.h"
#include "platform/qt/WidgetText.h"

#include <QLabel>

bool TForm1::portOpenOrSay(std::string_view message, const char* status)
{
    if (ZelCommDevice1->fGetActive())
        return true;
    if (status)
        Label1->setText(platform::qtText(status));
    platform::dialogs().ShowMessage(std::string(message));
    return false;
}
