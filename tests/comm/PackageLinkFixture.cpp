/*
 * Implements the fixture's helpers: SetUp links COM7 to the pty slave before opening the engine.
 * The other helpers poll the packet layer's receive ring through ReadPackage, reading either
 * length-prefixed records or plain package data.
 */
#include "tests/comm/PackageLinkFixture.h"

#include "tests/support/WaitUntil.h"

#include <cstdio>
#include <cstring>

void PackageLinkFixture::SetUp()
{
    comDir.link(PortNo, pty.slavePath());
    engine.fSetPortNo(PortNo);
    engine.Open();
}

void PackageLinkFixture::activate(KestrumComm32::TCommPackageType type, std::uint32_t packageSize)
{
    layer.fSetPkgType(type);
    layer.fSetPkgSz(packageSize);
    layer.fSetActive(true);
}

std::vector<std::uint8_t> PackageLinkFixture::record(const std::string& data) const
{
    // A record is the package size plus a four-byte length word in host byte order, zero-padded:
    // "ab" with size 4096 gives 4100 bytes that start with length 2.
    std::vector<std::uint8_t> bytes(layer.fGetPkgSz() + 4, 0);
    auto length = static_cast<std::uint32_t>(data.size());
    std::memcpy(bytes.data(), &length, 4);
    std::memcpy(bytes.data() + 4, data.data(), data.size());
    return bytes;
}

std::optional<std::string> PackageLinkFixture::takeRecord()
{
    std::vector<std::uint8_t> bytes(layer.fGetPkgSz() + 4);
    // A result of 1 counts as a whole record taken; its first four bytes give the data length.
    if (layer.ReadPackage(bytes.data(), 0) != 1)
        return std::nullopt;
    std::uint32_t length;
    std::memcpy(&length, bytes.data(), 4);
    return std::string(bytes.begin() + 4, bytes.begin() + 4 + length);
}

bool PackageLinkFixture::waitForPackage()
{
    return testsupport::waitUntil([&] { return layer.ReadPackage(nullptr, 0) != 0; });
}

bool PackageLinkFixture::waitForRawBytes(long count)
{
    return testsupport::waitUntil([&] { return engine.fGetInQueue()->fGetUsed() >= count; });
}

std::optional<std::string> PackageLinkFixture::takePackage(std::chrono::milliseconds wait)
{
    std::string data(layer.fGetPkgSz(), '\0');
    std::uint32_t n = 0;
    // ReadPackage returns the number of bytes it copied, or 0 while no package waits; the string
    // is cut to that count.
    if (!testsupport::waitUntil([&] { return (n = layer.ReadPackage(data.data(), static_cast<std::uint32_t>(data.size()))) != 0; }, wait))
        return std::nullopt;
    data.resize(n);
    return data;
}

std::vector<std::string> PackageLinkFixture::recordsUntil(const std::string& sentinel)
{
    std::vector<std::string> records;
    // Each poll drains every waiting record; any record queued after the sentinel stays in the
    // layer.
    const bool sentinelCame = testsupport::waitUntil([&] {
        while (std::optional<std::string> next = takeRecord()) {
            if (*next == sentinel)
                return true;
            records.push_back(*next);
        }
        return false;
    });
    if (!sentinelCame)
        ADD_FAILURE() << "the sentinel package never arrived";
    return records;
}

std::string PackageLinkFixture::strayBytes(std::chrono::milliseconds wait)
{
    return pty.readExactly(1, wait);
}

std::string hex(const std::string& bytes)
{
    std::string text;
    char part[4];
    for (unsigned char b : bytes) {
        std::snprintf(part, sizeof part, "%02X ", b);
        text += part;
    }
    return text;
}
