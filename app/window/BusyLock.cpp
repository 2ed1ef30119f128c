// The busy lock: while a static file downloads or firmware is upgraded, the
// window's command buttons are off, so no other command reaches the
// receiver in between. Edit boxes, combo boxes and grids stay as they are.
#include "app/window/TForm1.h"

#include <QPushButton>

#include <initializer_list>

namespace {

void setButtonsEnabled(TForm1& form, bool enabled)
{
    for (QPushButton* button :
         {form.Button_Startload, form.Button_Load, form.Button1, form.Button2, form.Button3, form.Button4,
          form.Button5, form.Button6, form.Button7, form.Button8, form.Button9, form.Button11, form.Button12,
          form.Button13, form.Button14, form.Button15, form.Button16, form.Button17, form.Button18, form.Button19,
          form.Button20, form.Button21, form.Button22, form.Button23, form.Button24, form.Button25, form.Button26,
          form.Button27, form.Button30, form.Button31, form.Button28})
        button->setEnabled(enabled);
}

}  // namespace

void TForm1::DisableButtons()
{
    setButtonsEnabled(*this, false);
}

void TForm1::EnableButtons()
{
    setButtonsEnabled(*this, true);
}
