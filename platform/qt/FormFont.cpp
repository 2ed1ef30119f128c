/*
 * Sets one named face at 12 pixels on the form, which its child widgets take on unless they set
 * their own.
 */
#include "platform/qt/FormFont.h"

#include <QFont>
#include <QWidget>

namespace platform {

void setFormFont(QWidget& form)
{
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPixelSize(12);
    form.setFont(font);
}

}  // namespace platform
