#include "tests/comm/PackageLinkFixture.h"

#include <cstdio>
#include <cstring>
#include <thread>

using namespace std::chrono_literals;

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
    std::vector<std::uint8_t> bytes(layer.fGetPkgSz() + 4, 0);
    auto length = static_cast<std::uint32_t>(data.size());
    std::memcpy(bytes.data(), &length, 4);
    std::memcpy(bytes.data() + 4, data.data(), data.size());
    return bytes;
}

std::optional<std::string> PackageLinkFixture::takeRecord()
{
    std::vector<std::uint8_t> bytes(layer.fGetPkgSz() + 4);
    if (layer.ReadPackage(bytes.data(), 0) != 1)
        return std::nullopt;
    std::uint32_t length;
    std::memcpy(&length, bytes.data(), 4);
    return std::string(bytes.begin() + 4, bytes.begin() + 4 + length);
}

bool PackageLinkFixture::waitForPackage()
{
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (layer.ReadPackage(nullptr, 0) == 0) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

bool PackageLinkFixture::waitForRawBytes(long count)
{
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (engine.fGetInQueue()->fGetUsed() < count) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

std::optional<std::string> PackageLinkFixture::takePackage(std::chrono::milliseconds wait)
{
    auto deadline = std::chrono::steady_clock::now() + wait;
    std::string data(layer.fGetPkgSz(), '\0');
    do {
        if (std::uint32_t n = layer.ReadPackage(data.data(), static_cast<std::uint32_t>(data.size()))) {
            data.resize(n);
            return data;
        }
        std::this_thread::sleep_for(2ms);
    } while (std::chrono::steady_clock::now() < deadline);
    return std::nullopt;
}

std::vector<std::string> PackageLinkFixture::recordsUntil(const std::string& sentinel)
{
    std::vector<std::string> records;
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < deadline) {
        std::optional<std::string> next = takeRecord();
        if (!next) {
            std::this_thread::sleep_for(2ms);
            continue;
        }
        if (*next == sentinel)
            return records;
        records.push_back(*next);
    }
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
