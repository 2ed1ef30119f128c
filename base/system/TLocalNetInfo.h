#pragma once
// The local host's name and the IPv4 addresses that name resolves to, read
// when the object is made and again by _GetLocalHostInfo.
#include "base/text/TKestrumString.h"
#include "base/text/TKestrumStringList.h"

#include <memory>

namespace TKestrumFuncs {

class TLocalNetInfo {
public:
    TLocalNetInfo();
    virtual ~TLocalNetInfo();
    TLocalNetInfo(const TLocalNetInfo&) = delete;
    TLocalNetInfo& operator=(const TLocalNetInfo&) = delete;

    // Host name and list empty when the name cannot be read; the name with
    // an empty list when it does not resolve.
    virtual void _GetLocalHostInfo();

    // The socket library is ready; sockets need no start-up on this system.
    bool WsaStarted = false;
    TKestrumString HostName;
    std::unique_ptr<TKestrumStringList> IpList;
};

}  // namespace TKestrumFuncs
