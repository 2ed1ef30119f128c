/*
 * Fills fixed text fields and numbers about the operating system from a platform source, which is
 * the running system by default. Every getter calls readOnce, so the first read asks the source
 * and later reads return the stored values; fGetOsInfo can be called directly to read again. Texts
 * are converted to GBK and cut at character boundaries. When the source gives no name,
 * WindowsOsName makes one from the family and version numbers.
 */
#include "base/system/TSysInfo.h"

#include "platform/text/TextCodec.h"

#include <string>

namespace TKestrumFuncs {

namespace {

// The UTF-8 text as GBK in the 256-byte field, never splitting a
// double-byte character.
template <std::size_t N>
void setField(char (&field)[N], const std::string& utf8)
{
    const std::string bytes = platform::gbk(utf8);
    std::size_t length = 0;
    while (length < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[length]);
        // A byte in 0x81–0xFE counts as the lead of a two-byte character unless it is the last
        // byte. With 255 bytes of room, a two-byte character starting at offset 254 is left out,
        // giving 254 bytes.
        const std::size_t width = lead >= 0x81 && lead <= 0xFE && length + 1 < bytes.size() ? 2 : 1;
        if (length + width > N - 1)
            break;
        length += width;
    }
    // copy writes no terminator, so it is set after the kept length.
    bytes.copy(field, length);
    field[length] = '\0';
}

const char* ntSuffix(std::uint32_t major, std::uint32_t minor)
{
    // Only NT versions 5.0, 5.1 and 5.2 get their own names; every other version is called plain
    // NT.
    if (major == 5 && minor == 0)
        return " 2000";
    if (major == 5 && minor == 1)
        return " XP";
    if (major == 5 && minor == 2)
        return " 2003";
    return " NT";
}

std::string win9xSuffix(std::uint32_t major, std::uint32_t minor, std::uint32_t build)
{
    // Only major version 4 has 9x names; the build number tells the first and later releases of 95
    // and 98 apart.
    if (major != 4)
        return "";
    switch (minor) {
    case 0:
        return build >= 1111 ? " 95 OSR2" : " 95";
    case 10:
        return build >= 2222 ? " 98 SE" : " 98";
    case 90:
        return " ME";
    default:
        return "";
    }
}

}  // namespace

TKestrumString WindowsOsName(std::uint32_t platformId, std::uint32_t major, std::uint32_t minor, std::uint32_t build)
{
    const std::string suffix =
        platformId == platform::OsPlatformNT ? ntSuffix(major, minor) : win9xSuffix(major, minor, build);
    return TKestrumString(("Windows" + suffix).c_str());
}

TSysInfo::TSysInfo() : TSysInfo(platform::systemOsInfo()) {}

TSysInfo::TSysInfo(const platform::OsInfoSource& source) : source_(&source) {}

void TSysInfo::fGetOsInfo()
{
    if (const std::optional<platform::OsVersionAnswer> answer = source_->Version()) {
        PlatformId = answer->platformId;
        MajorVersion = answer->major;
        MinorVersion = answer->minor;
        // The build keeps only its low 16 bits, so 0x04000950 gives 0x0950.
        BuildNumber = answer->build & 0xFFFF;
        // A system without a name of its own is named by the Windows rule,
        // whatever its platform id.
        const std::string name = answer->name.empty()
                                     ? std::string(AnsiString(WindowsOsName(PlatformId, MajorVersion, MinorVersion,
                                                                            BuildNumber)))
                                     : answer->name;
        setField(OsName, name);
        // Service-pack texts belong to the NT family only.
        if (PlatformId == platform::OsPlatformNT)
            setField(CsdVersion, answer->servicePack);
    }
    // Owner and organisation are read even when the version is not, and Valid is set either way,
    // so readOnce does not retry a failed version read.
    const platform::OsRegistration registration = source_->Registration();
    setField(RegisteredOwner, registration.owner);
    setField(RegisteredOrganization, registration.organization);
    Valid = true;
}

void TSysInfo::readOnce()
{
    if (!Valid)
        fGetOsInfo();
}

std::uint32_t TSysInfo::fGetPlatformId()
{
    readOnce();
    return PlatformId;
}

TKestrumString TSysInfo::fGetOsName()
{
    readOnce();
    return TKestrumString(OsName);
}

std::uint32_t TSysInfo::fGetMajorVersion()
{
    readOnce();
    return MajorVersion;
}

std::uint32_t TSysInfo::fGetMinorVersion()
{
    readOnce();
    return MinorVersion;
}

std::uint32_t TSysInfo::fGetBuildNumber()
{
    readOnce();
    return BuildNumber;
}

TKestrumString TSysInfo::fGetCsdVersion()
{
    readOnce();
    return TKestrumString(CsdVersion);
}

TKestrumString TSysInfo::fGetRegisteredOwner()
{
    readOnce();
    return TKestrumString(RegisteredOwner);
}

TKestrumString TSysInfo::fGetRegisteredOrganization()
{
    readOnce();
    return TKestrumString(RegisteredOrganization);
}

}  // namespace TKestrumFuncs
