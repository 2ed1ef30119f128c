/*
 * Reads the host name and the IPv4 addresses it resolves to from the platform into HostName and
 * IpList.
 */
#include "base/system/TLocalNetInfo.h"

#include "platform/system/HostAddresses.h"

namespace TKestrumFuncs {

TLocalNetInfo::TLocalNetInfo() : WsaStarted(true), IpList(std::make_unique<TKestrumStringList>())
{
    _GetLocalHostInfo();
}

TLocalNetInfo::~TLocalNetInfo()
{
    WsaStarted = false;
}

void TLocalNetInfo::_GetLocalHostInfo()
{
    // Cleared before any early return, so a failed read leaves no stale values.
    HostName.Clear();
    IpList->Clear();
    if (!WsaStarted)
        return;
    const std::optional<std::string> name = platform::localHostName();
    if (!name)
        return;
    HostName = TKestrumString(name->c_str());
    for (const std::string& address : platform::ipv4Addresses(*name))
        IpList->Add(TKestrumString(address.c_str()));
}

}  // namespace TKestrumFuncs
