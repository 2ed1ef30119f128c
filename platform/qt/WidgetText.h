#pragma once
// Texts at the widgets: the program's own texts are UTF-8 in the source, the
// texts it stores or sends are GBK bytes; widgets hold QString.
#include "platform/text/AnsiString.h"
#include "platform/text/Exception.h"

#include <QString>
#include <string>
#include <string_view>

namespace platform {

inline QString qtText(std::string_view utf8) { return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())); }
inline std::string utf8Text(const QString& text) { return text.toStdString(); }

QString fromGbk(const AnsiString& bytes);
AnsiString toGbk(const QString& text);

// An exception's message, read in the code page it was written in.
QString exceptionText(const Exception& error);

}  // namespace platform
