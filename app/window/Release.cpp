#include "app/window/Release.h"

const Release& Release::current()
{
    static const Release release{
        .captionTitle = ApplicationTitle,
        .version = "V1.4.2",
        .keepsSettingsFile = true,
        .showsSoundControls = true,
        .earlierIdentification = false,
        .knowsOnlyEarlyModules = false,
        .scansOnlyPackageStart = false,
    };
    return release;
}

const Release& Release::earlier()
{
    static const Release release{
        .captionTitle = "GPS接收机管理软件",
        .version = "V1.3.6",
        .keepsSettingsFile = false,
        .showsSoundControls = false,
        .earlierIdentification = true,
        .knowsOnlyEarlyModules = true,
        .scansOnlyPackageStart = true,
    };
    return release;
}
