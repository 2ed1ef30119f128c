#pragma once
// The serial component's window texts and fonts in the user-interface
// language of AppLang.
#include "base/text/InterfaceText.h"

#include <QString>

class QWidget;

// The row's text in AppLang's language, passed through FromGBK and read in
// the code page that gives (Big5 for a converted traditional interface).
QString interfaceCaption(const TKestrumFuncs::TInterfaceText& row);

// The program's face with the Chinese glyphs (the named faces of AppLang are
// not installed here) at AppLang's size, or at the given point size.
void setInterfaceFont(QWidget& widget);
void setInterfaceFont(QWidget& widget, int pointSize);
