/*
 * Stores the result and, unless it is mrNone, ends exec() with that result as its return code.
 */
#include "platform/qt/ModalForm.h"

namespace platform {

void ModalForm::SetModalResult(int result)
{
    modalResult_ = result;
    if (result != mrNone)
        done(result);
}

}  // namespace platform
