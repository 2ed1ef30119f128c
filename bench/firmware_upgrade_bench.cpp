// Upgrades a 256 KiB firmware image through the real window into the
// simulated receiver on a pseudo-terminal, once in each block layout (088,
// 098, fast), as a host upgrade, and reports the time per block beside the
// package interval in force, and the GUI thread's CPU per block.
#include "bench/WindowBench.h"
#include "tests/support/EventLoopWait.h"
#include "tests/support/ProcessSelf.h"

#include <QLineEdit>
#include <QProgressBar>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>

namespace {

using Clock = std::chrono::steady_clock;

// 256 KiB divides evenly by every block size below: 2048 blocks of 128 bytes, 1024 of 256, 512 of
// 512, so the per-block figure needs no remainder.
constexpr std::size_t kImageSize = 256 * 1024;
// What the program may add to the receiver's pace, per block.
constexpr double kAllowedPerBlockMs = 1.0;

// family picks both the image file name (fw.0<family>.rfw) and the simulator's family; blockBytes
// is used here only to count blocks.
struct Layout {
    const char* name;
    std::uint8_t family;
    bool fast;
    std::size_t blockBytes;
};

}  // namespace

int main(int argc, char** argv)
{
    WindowBench bench(argc, argv);
    receiver_sim::ReceiverSimulator& sim = bench.sim;
    ScriptedDialogs& dialogs = bench.dialogs;
    TForm1& form = bench.openWindow();
    // The predicate is never true, so this just runs the event loop for 300 ms to let the freshly
    // shown window settle before any timing.
    runEventLoopUntil([] { return false; }, std::chrono::milliseconds(300));

    std::string image;
    for (std::size_t i = 0; i < kImageSize; ++i)
        image += static_cast<char>((i * 37 + i / 509) & 0xFF);

    // Timing starts at the first progress-bar change, not at the click, so work before the first
    // block is left out; the package interval is read at that same moment.
    std::optional<Clock::time_point> firstBlock;
    long intervalInForce = 0;
    QObject::connect(form.ProgressBar1, &QProgressBar::valueChanged, [&](int) {
        if (!firstBlock) {
            firstBlock = Clock::now();
            intervalInForce = form.ZelCommDevice1->fGetPkgInterval();
        }
    });

    const Layout layouts[] = {{"088", 88, false, 128}, {"098", 98, false, 256}, {"fast", 98, true, 512}};
    bool allMet = true;
    for (const Layout& layout : layouts) {
        const std::string path = (bench.folder.path() / (std::string("fw.0") + std::to_string(layout.family) + ".rfw")).string();
        std::ofstream(path, std::ios::binary) << image;
        sim.upgrade().set({.family = layout.family, .fastRequest = layout.fast});
        // The end of an upgrade is detected by the first message box, so messages left from the
        // previous layout must go.
        dialogs.messages.clear();
        firstBlock.reset();
        form.Edit1->setText(QString::fromStdString(path));
        const double cpuBefore = testsupport::threadCpuMs();
        form.Button4Click();
        // Fails if no message box appears within 5 minutes, or if the progress bar never moved and
        // so no start time exists.
        if (!runEventLoopUntil([&] { return !dialogs.messages.empty(); }, std::chrono::minutes(5)) || !firstBlock) {
            std::fprintf(stderr, "%s: the upgrade did not end\n", layout.name);
            return 1;
        }
        const double wallMs = std::chrono::duration<double, std::milli>(Clock::now() - *firstBlock).count();
        const double cpuMs = testsupport::threadCpuMs() - cpuBefore;
        const receiver_sim::UpgradeState received = sim.upgrade().get();
        // Success needs all three: the expected success message, an image identical byte for byte,
        // and no faults recorded by the simulator.
        if (dialogs.messages.front().text != "升级成功！重启接收机后新固件生效。" || received.image != image ||
            !received.faults.empty()) {
            std::fprintf(stderr, "%s: the image did not arrive byte for byte\n", layout.name);
            return 1;
        }
        // For example, fast gives 262144 / 512 = 512 blocks; 30000 ms over them is 58.59 ms per
        // block, which misses a target of 51 ms under a 50 ms interval.
        const std::size_t blocks = kImageSize / layout.blockBytes;
        const double perBlock = wallMs / blocks;
        const double target = intervalInForce + kAllowedPerBlockMs;
        allMet = allMet && perBlock <= target;
        std::printf("%-4s: %zu blocks of %zu bytes; time per block %.2f ms (package interval %ld ms; target <= %.0f ms) "
                    "%s; GUI thread CPU per block %.3f ms\n",
                    layout.name, blocks, layout.blockBytes, perBlock, intervalInForce, target,
                    perBlock <= target ? "met" : "MISSED", cpuMs / blocks);
    }
    // Exit 2 means every image arrived but some layout was too slow; 1 is kept for upgrades that
    // failed.
    return allMet ? 0 : 2;
}
