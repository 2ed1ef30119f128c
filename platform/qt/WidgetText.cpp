/*
 * Converts between widget QStrings and stored GBK bytes by way of UTF-8, and reads an exception's
 * message in its own code page.
 */
#include "platform/qt/WidgetText.h"

#include "platform/text/TextCodec.h"

namespace platform {

QString fromGbk(const AnsiString& bytes)
{
    return qtText(gbkToUtf8(bytes));
}

AnsiString toGbk(const QString& text)
{
    return gbk(utf8Text(text));
}

QString exceptionText(const Exception& error)
{
    return qtText(codePageToUtf8(error.Message(), error.MessageCodePage()));
}

}  // namespace platform
