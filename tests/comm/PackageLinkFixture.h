#pragma once
// A serial engine on a pseudo-terminal reached as COM7, with a packet layer
// on it; the test plays the receiver on the pty's master.
#include "comm/TComm32.h"
#include "comm/TCommPackage.h"
#include "tests/support/PtyPair.h"
#include "tests/support/TemporaryComDir.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class PackageLinkFixture : public ::testing::Test {
protected:
    static constexpr int PortNo = 7;

    void SetUp() override;
    // The layer's hook is removed from the engine only while it is closed.
    void TearDown() override { engine.Close(); }

    // Switches the layer on with the given type and package size.
    void activate(KestrumComm32::TCommPackageType type, std::uint32_t packageSize = 4096);

    // A whole record for cptCompatiblePkg: length word, data, padding.
    std::vector<std::uint8_t> record(const std::string& data) const;
    // The next record's data in cptCompatiblePkg, if one waits.
    std::optional<std::string> takeRecord();
    // Waits until a package waits in the receive ring; false when none comes.
    bool waitForPackage();
    // Waits until the engine's receive ring holds count raw bytes; false when they never do.
    bool waitForRawBytes(long count);
    // The next package's data in the other types, waiting up to `wait`.
    std::optional<std::string> takePackage(std::chrono::milliseconds wait = testsupport::GenerousWait);
    // Records taken until `sentinel` arrives (not included).
    std::vector<std::string> recordsUntil(const std::string& sentinel);
    // Bytes that reach the other end within `wait` beyond those expected.
    std::string strayBytes(std::chrono::milliseconds wait = std::chrono::milliseconds(150));

    testsupport::PtyPair pty;
    testsupport::TemporaryComDir comDir;
    KestrumComm32::TComm32 engine;
    KestrumComm32::TCommPackage layer{&engine};
};

std::string hex(const std::string& bytes);
