/*
 * Turns interface rows into Qt strings and applies the form font at a pixel size derived from
 * AppLang's size or a given point size.
 */
#include "comm/ui/InterfaceCaption.h"

#include "base/text/TAppLang.h"
#include "platform/text/TextCodec.h"
#include "platform/qt/FormFont.h"
#include "platform/qt/WidgetText.h"

#include <QFont>
#include <QWidget>

using TKestrumFuncs::AppLang;

QString interfaceCaption(const TKestrumFuncs::TInterfaceText& row)
{
    const AnsiString bytes = AppLang.FromGBK(InterfaceText(row));
    return platform::qtText(platform::codePageToUtf8(bytes, AppLang.TextCodePage()));
}

void setInterfaceFont(QWidget& widget)
{
    setInterfaceFont(widget, AppLang.FontSize);
}

void setInterfaceFont(QWidget& widget, int pointSize)
{
    // The form face is set first so that the size below applies to it.
    platform::setFormFont(widget);
    QFont font = widget.font();
    // Points at the 96 dots per inch the layouts are made for.
    font.setPixelSize((pointSize * 4 + 2) / 3);
    widget.setFont(font);
}
