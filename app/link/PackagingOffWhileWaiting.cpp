/*
 * Switches the device's packaging off at construction and back on at destruction, however the
 * scope ends.
 */
#include "app/link/PackagingOffWhileWaiting.h"

#include "comm/TZelCustomCommDevice.h"

PackagingOffWhileWaiting::PackagingOffWhileWaiting(TZelCustomCommDevice& device) : device_(device)
{
    device_.fSetUsePackage(false);
}

PackagingOffWhileWaiting::~PackagingOffWhileWaiting()
{
    device_.fSetUsePackage(true);
}
