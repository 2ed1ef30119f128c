/*
 * Hands out the current and earlier release descriptions as function-local statics, each built
 * once on first call and then shared by reference.
 */
#include "app/Release.h"

const Release& Release::current()
{
    static const Release release{ApplicationTitle, "V1.4.2", true, true, false, false, false};
    return release;
}

const Release& Release::earlier()
{
    static const Release release{"GPS接收机管理软件", "V1.3.6", false, false, true, true, true};
    return release;
}
