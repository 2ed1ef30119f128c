/*
 * Builds the two release profiles the main window can be given. Each is a function-local static,
 * built on the first call and returned by reference, so a reference held by TForm1 stays valid for
 * the whole run. The current release keeps the settings file, offers fast upgrades and ends an
 * upgrade after three faults of one kind in a row. The earlier release does none of the first two
 * and ends an upgrade at the first fault.
 */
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
        .modemLongLogin = true,
        .soundOffState = 0x55,
        .odmExtendedRecord = true,
        .offersOnlyLoggedIntervals = true,
        .stopsOutputBeforeFileCommands = true,
        .refusesDeleteInStaticMode = true,
        .hasStoreButtons = true,
        .offersFastUpgrade = true,
        .quickensHostUpgrade = true,
        .upgradeAckNeedsMarker = false,
        .upgradeFaultsToFail = 3,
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
        .modemLongLogin = false,
        .soundOffState = 0x00,
        .odmExtendedRecord = false,
        .offersOnlyLoggedIntervals = false,
        .stopsOutputBeforeFileCommands = false,
        .refusesDeleteInStaticMode = false,
        .hasStoreButtons = false,
        .offersFastUpgrade = false,
        .quickensHostUpgrade = false,
        .upgradeAckNeedsMarker = true,
        .upgradeFaultsToFail = 1,
    };
    return release;
}
