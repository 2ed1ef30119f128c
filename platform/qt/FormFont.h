#pragma once
// The font of the program's forms: a face with the Chinese glyphs, at the
// pixel size the layouts are made for.
class QWidget;

namespace platform {

void setFormFont(QWidget& form);

}  // namespace platform
