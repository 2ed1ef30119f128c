#pragma once
// A UTF-8 text of a test as the QString a widget holds.
#include <QString>

#include <string_view>

inline QString u(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
