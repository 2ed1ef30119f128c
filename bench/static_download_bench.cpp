// Downloads a static file of 64 blocks from the simulated receiver on a
// pseudo-terminal through the real window and reports the time per block
// beside Timer2's tick, and the GUI thread's CPU per block.
#include "bench/WindowBench.h"
#include "tests/support/EventLoopWait.h"
#include "tests/support/ProcessSelf.h"

#include <QEventLoop>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace {

constexpr int kBlocks = 64;
constexpr std::size_t kBlockSize = 1024;

}  // namespace

int main(int argc, char** argv)
{
    WindowBench bench(argc, argv);
    std::string content;
    for (std::size_t i = 0; i < kBlocks * kBlockSize; ++i)
        content += static_cast<char>(i * 31 & 0xFF);
    bench.sim.staticStore().setFiles({{"BENCH001", "DAT", content}});
    bench.sim.staticStore().setBlockSize(kBlockSize);
    TForm1& form = bench.openWindow();
    form.Button7Click();
    if (!runEventLoopUntil([&] { return form.FileList.EntryCount() == 1; })) {
        std::fprintf(stderr, "the file list did not arrive\n");
        return 1;
    }
    form.GrdSheetMouseDown(1);
    form.GrdSheetMouseUp(1);
    const std::string target = (bench.folder.path() / "BENCH001.DAT").string();
    form.Edit_Load->setText(QString::fromStdString(target));

    const auto begun = std::chrono::steady_clock::now();
    const double cpuBefore = testsupport::threadCpuMs();
    form.Button_StartloadClick();
    // Looked at every 100 ms, so the benchmark's own polling costs next to nothing.
    QEventLoop loop;
    QTimer look;
    const auto finished = [&] { return form.Label1->text().endsWith(QString::fromUtf8(" 下载完毕!")) || !form.Download.Running(); };
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (finished())
            loop.quit();
    });
    look.start(100);
    loop.exec();
    const bool done = form.Label1->text().endsWith(QString::fromUtf8(" 下载完毕!"));
    const double cpuMs = testsupport::threadCpuMs() - cpuBefore;
    const double wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begun).count();

    std::ifstream in(target, std::ios::binary);
    const std::string written{std::istreambuf_iterator<char>(in), {}};
    if (!done || written != content) {
        std::fprintf(stderr, "the download did not complete byte for byte\n");
        return 1;
    }
    // The acceptance and the end take a round each, like a block.
    const int rounds = kBlocks + 2;
    const double perRound = wallMs / rounds;
    const double target_ = 300.0 + form.ZelCommDevice1->fGetPkgInterval() + 10.0;
    std::printf("blocks: %d of %zu bytes, %d request rounds\n", kBlocks, kBlockSize, rounds);
    std::printf("time per round: %.1f ms (Timer2 tick 300 ms; target <= %.0f ms) %s\n", perRound, target_,
                perRound <= target_ ? "met" : "MISSED");
    std::printf("GUI thread CPU per round: %.3f ms (%.1f ms in all)\n", cpuMs / rounds, cpuMs);
    return 0;
}
