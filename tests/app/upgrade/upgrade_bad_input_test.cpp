// Random answers during a firmware upgrade, straight into the window's
// reply handler: absurd lengths, cut frames, stray "$$V" packages, good and
// bad acknowledgements. Nothing may crash or hang, and what reaches the
// receiver is only start frames and well-formed blocks, never more blocks
// than answers that could ask for one.
#include "app/upgrade/FirmwareUpgrade.h"
#include "tests/app/support/PageWindowTest.h"

#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <random>

using namespace pagetest;
using namespace FirmwareUpgrade;

namespace {

// Writes the low `width` bytes of value, most significant first, as the shift drops by 8 from 8 *
// (width - 1) to 0: 0xFFFF with width 4 gives 00 00 FF FF.
std::string bigEndian(std::uint32_t value, int width)
{
    std::string out;
    for (int shift = 8 * (width - 1); shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
    return out;
}

class UpgradeBadInputTest : public PageWindowTest {
protected:
    std::string randomBytes(std::size_t size)
    {
        std::string bytes(size, '\0');
        for (char& c : bytes)
            c = static_cast<char>(rng() & 0xFF);
        return bytes;
    }

    // Picks a value in [0, n) by modulo; n must be positive, and every call here passes a positive
    // constant or array size.
    std::size_t below(std::size_t n) { return rng() % n; }

    // Builds a 12-byte acknowledgement: "$$VX", a flag byte that is 1 in three draws of four, a
    // status from the table, a big-endian address that half the time lies on one of six 256-byte
    // steps from the fixed base and otherwise is any value, then CR LF.
    std::string acknowledgement()
    {
        const std::uint8_t statuses[] = {0, 0, 0, 1, 2, 3, 0xFF};
        const std::uint32_t address = below(2) ? 0x40008000 + 256 * static_cast<std::uint32_t>(below(6))
                                               : static_cast<std::uint32_t>(rng());
        return "$$VX" + std::string(1, below(4) ? '\x01' : '\x00') +
               std::string(1, static_cast<char>(statuses[below(std::size(statuses))])) + bigEndian(address, 4) +
               "\r\n";
    }

    // Builds an 11-byte start answer; the explicit length 5 keeps the three zero bytes before CR
    // LF, which a plain literal would end at.
    std::string startAnswer()
    {
        const std::uint8_t families[] = {98, 98, 88, 0};
        std::string answer = "$$VS";
        answer += static_cast<char>(below(4) ? 1 : 0);
        answer += static_cast<char>(families[below(std::size(families))]);
        return answer + std::string("\0\0\0\r\n", 5);
    }

    // Seven equally likely shapes; cases 2 and 3 always cut the answer short, since below(12) and
    // below(11) stay under its 12 and 11 bytes, and case 4 claims length 0xFFFF with at most 289
    // bytes behind it.
    std::string randomPackage()
    {
        switch (below(7)) {
        case 0:
            return randomBytes(below(300));
        case 1:
            return "$$V" + randomBytes(below(12));
        case 2:
            return acknowledgement().substr(0, below(12));
        case 3:
            return startAnswer().substr(0, below(11));
        case 4:
            return "$$VX" + bigEndian(0xFFFF, 2) + randomBytes(below(290));
        case 5:
            return startAnswer();
        default:
            return acknowledgement();
        }
    }

    // The receiver's bytes as start frames and 098 blocks; false at the
    // first byte that is neither.
    static ::testing::AssertionResult onlyStartFramesAndBlocks(std::string_view wire, std::size_t& blocks)
    {
        blocks = 0;
        while (!wire.empty()) {
            // A start frame passes only if all 10 bytes equal what StartFrame builds for the byte
            // at offset 5 and Target::Host.
            if (wire.starts_with("$$VS") && wire.size() >= 10 &&
                wire.substr(0, 10) == StartFrame(static_cast<std::uint8_t>(wire[5]), Target::Host)) {
                wire.remove_prefix(10);
                continue;
            }
            // Anything else must be a whole 267-byte block: 10 header bytes, 256 payload bytes,
            // and at offset 266 the XOR of the payload.
            if (!wire.starts_with("$$VX") || wire.size() < 267)
                return ::testing::AssertionFailure() << "stray bytes at " << wire.size() << " from the end";
            std::uint8_t sum = 0;
            for (char c : wire.substr(10, 256))
                sum ^= static_cast<std::uint8_t>(c);
            // The big-endian count in bytes 4 and 5 must be 1 to 256; bytes 01 00 give 256.
            const std::size_t n = (static_cast<std::uint8_t>(wire[4]) << 8) | static_cast<std::uint8_t>(wire[5]);
            if (sum != static_cast<std::uint8_t>(wire[266]) || n == 0 || n > 256)
                return ::testing::AssertionFailure() << "a malformed block";
            ++blocks;
            wire.remove_prefix(267);
        }
        return ::testing::AssertionSuccess();
    }

    // A fixed seed makes every run draw the same packages, so a failure repeats.
    std::mt19937 rng{20240611};
};

TEST_F(UpgradeBadInputTest, RandomAnswersNeverCrashHangOrDrawAnUnaskedBlock)
{
    const std::filesystem::path path = folder.path() / "fw.098.rfw";
    std::ofstream(path, std::ios::binary) << std::string(1500, 'f');
    sim.upgrade().change([](receiver_sim::UpgradeState& s) { s.answersStart = false; });
    for (const Release* release : {&Release::current(), &Release::earlier()}) {
        SCOPED_TRACE(release->version);
        auto form = openedWindow(*release);
        form->Edit1->setText(u(path.string()));
        // Counts the packages either decoder accepts; these bound how many blocks may reach the
        // wire.
        std::size_t asking = 0;
        for (int round = 0; round < 40; ++round) {
            // A package may end the upgrade; restarting it keeps each of the 40 rounds of 60
            // packages aimed at a running transfer.
            if (!form->Upgrade.Running())
                form->Button4Click();
            ASSERT_TRUE(form->Upgrade.Running());
            for (int i = 0; i < 60; ++i) {
                const std::string package = randomPackage();
                if (DecodeStartAnswer(package) || DecodeAcknowledgement(package))
                    ++asking;
                form->DispatchPackage(package);
                EXPECT_EQ(form->Upgrade.Running(), !form->Button4->isEnabled());
            }
        }
        runEventLoopUntil([] { return false; }, 300ms);
        std::size_t blocks = 0;
        EXPECT_TRUE(onlyStartFramesAndBlocks(sim.received(), blocks));
        EXPECT_LE(blocks, asking);
        EXPECT_GT(blocks, 0u) << "the random answers reached the transfer";
        // Afterwards the port is either closed or back at 19200 baud.
        EXPECT_FALSE(form->ZelCommDevice1->fGetActive() && form->ZelCommDevice1->fGetBaud() != br19200);
    }
}

}  // namespace
