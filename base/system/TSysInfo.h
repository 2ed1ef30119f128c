#pragma once
// The operating system the program runs on: family, readable name, version
// numbers, service-pack text, and the installation's registered owner and
// organisation. Read from the system once, on the first read of a field.
// Texts are GBK, cut to 255 bytes at a character boundary.
#include "base/text/TKestrumString.h"
#include "platform/system/OsInfo.h"

#include <cstdint>

namespace TKestrumFuncs {

class TSysInfo {
public:
    TSysInfo();
    // Asks the given source instead of this machine.
    explicit TSysInfo(const platform::OsInfoSource& source);

    // Reads every field and sets Valid.
    void fGetOsInfo();

    std::uint32_t fGetPlatformId();
    TKestrumString fGetOsName();
    std::uint32_t fGetMajorVersion();
    std::uint32_t fGetMinorVersion();
    std::uint32_t fGetBuildNumber();
    TKestrumString fGetCsdVersion();
    TKestrumString fGetRegisteredOwner();
    TKestrumString fGetRegisteredOrganization();
    bool fGetValid() const { return Valid; }

private:
    void readOnce();

    const platform::OsInfoSource* source_;
    std::uint32_t PlatformId = 0;
    char OsName[256] = {};
    std::uint32_t MajorVersion = 0;
    std::uint32_t MinorVersion = 0;
    std::uint32_t BuildNumber = 0;
    char CsdVersion[256] = {};
    char RegisteredOwner[256] = {};
    char RegisteredOrganization[256] = {};
    bool Valid = false;
};

// "Windows" and the suffix of the version on the two Windows families
// (" XP", " 95 OSR2", ...); 9x versions without a known name get none.
TKestrumString WindowsOsName(std::uint32_t platformId, std::uint32_t major, std::uint32_t minor, std::uint32_t build);

}  // namespace TKestrumFuncs
