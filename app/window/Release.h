#pragma once
// What sets one release of the program apart from the other. Both programs
// build the same windows; the release value handed to the main window
// decides these differences.
#include <cstdint>
#include <string>

struct Release {
    std::string captionTitle;  // the main window's caption without the version
    std::string version;       // "V1.4.2"
    bool keepsSettingsFile;    // recvcfg.ini read at start and written at shutdown
    bool showsSoundControls;   // Button30, Button31, RadioButton3
    // Identification ends once the instrument query is answered; only
    // without an answer do the earlier instrument query and the product
    // information follow.
    bool earlierIdentification;
    bool knowsOnlyEarlyModules;        // GPRS module types 1 to 5, band list left alone
    bool scansOnlyPackageStart;        // file-list and delete replies only at a package's start
    // Modem, output and ODM pages.
    bool modemLongLogin;               // logins over 29 characters continue at block offset 160 (length 190)
    std::uint8_t soundOffState;        // third data byte of the sound-off frame
    bool odmExtendedRecord;            // the ODM record with a model code, for host firmware 47 and above
    // Static data group
    bool offersOnlyLoggedIntervals;    // setting admits the intervals 1, 5, 10, 15 and 30 only
    bool stopsOutputBeforeFileCommands;  // "Unlogall", the output-off frame and a wait before a refresh or delete
    bool refusesDeleteInStaticMode;    // a delete or format reply with status 2 is a refusal, not done
    bool hasStoreButtons;              // Button35, Button36: SD card or internal memory
    // Firmware upgrade page
    bool offersFastUpgrade;            // the receiver may ask for 512-byte blocks at 115200 baud
    bool quickensHostUpgrade;          // a 5 ms package interval while the host is upgraded
    bool upgradeAckNeedsMarker;        // an acknowledgement counts only with 1 in byte 4
    unsigned upgradeFaultsToFail;      // faults of one kind in a row that end an upgrade

    std::string caption() const { return captionTitle + version; }

    static const Release& current();  // 1.4.2
    static const Release& earlier();  // 1.3.6
};

// The application object's title, the same in both releases.
inline constexpr const char* ApplicationTitle = "OrvaneGNSS接收机管理软件";
