// Random and cut-short radio frames fed to the main window's reply handling,
// each in a buffer of exactly its size so the address sanitizer sees any
// read past its end.
#include "app/window/Unit1.h"
#include "platform/qt/StringGrid.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/WorkingFolder.h"

#include <gtest/gtest.h>

#include <QLabel>

#include <memory>
#include <random>
#include <string_view>

namespace {

// Hands the window a package that owns exactly `size` heap bytes.
void dispatchExact(TForm1& form, const std::string& package)
{
    const std::unique_ptr<char[]> exact(new char[package.size() ? package.size() : 1]);
    std::copy(package.begin(), package.end(), exact.get());
    form.DispatchPackage(std::string_view(exact.get(), package.size()));
}

std::string randomRadioFrame(std::mt19937& random, char letter, std::size_t size)
{
    std::uniform_int_distribution<int> byte(0, 255);
    std::string frame(size, '\0');
    for (char& c : frame)
        c = static_cast<char>(byte(random));
    const std::string head = {static_cast<char>(0x96), static_cast<char>(1 + byte(random) % 255),
                              static_cast<char>(0x80), letter};
    frame.replace(0, std::min(size, head.size()), head.substr(0, std::min(size, head.size())));
    return frame;
}

TEST(RadioBadReplyTest, RandomAndTruncatedFramesOfEverySizeAreReadOnlyAsFarAsTheyReach)
{
    WorkingFolder folder;
    ScriptedDialogs dialogs;
    for (const Release* release : {&Release::current(), &Release::earlier()}) {
        TForm1 form(*release);
        std::mt19937 random(20240613);
        for (std::size_t size = 0; size <= 300; ++size) {
            for (char letter : {'b', 'd', 'q', 's', 'x'}) {
                SCOPED_TRACE(std::string(1, letter) + " of " + std::to_string(size) + " bytes");
                form.StringGrid2->SetCells(1, 1, "keep");
                form.Label1->setText("keep");
                dispatchExact(form, randomRadioFrame(random, letter, size));
                // A table needs its 16th receive slot (frame offset 77), the
                // rate its byte 10; shorter replies change nothing.
                const bool tableShown = letter == 'd' && size >= 78;
                EXPECT_EQ(form.StringGrid2->Cells(1, 1) == "keep", !tableShown);
                const bool statusShown = size >= 4 && (letter == 'b' || letter == 'q' || tableShown
                                                       || (letter == 's' && size >= 11));
                EXPECT_EQ(form.Label1->text() == "keep", !statusShown);
            }
        }
    }
}

}  // namespace
