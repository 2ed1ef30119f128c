// Random and truncated replies of the static data group, with random bytes
// between them, straight into the reply handler and Timer2 of a window on
// an open port: nothing may crash, read out of bounds, hang, or write
// outside the chosen folder.
#include "tests/support/ReceiverWindowTest.h"
#include "tools/receiver-sim/WireFrames.h"

#include <QLineEdit>

#include <filesystem>
#include <random>

namespace {

namespace fs = std::filesystem;

class StaticBadInputTest : public ReceiverWindowTest {
protected:
    std::string randomBytes(std::size_t count)
    {
        std::string bytes(count, '\0');
        for (char& byte : bytes)
            byte = static_cast<char>(random() & 0xFF);
        return bytes;
    }

    std::size_t upTo(std::size_t most) { return std::uniform_int_distribution<std::size_t>(0, most)(random); }

    // A reply of one of the group's types: a length word that may lie, data
    // that may be short, cut anywhere, with noise before and after.
    std::string randomReply()
    {
        static const char* const types[] = {"FM", "FD", "FE", "FJ", "FK", "Ft"};
        const std::string type = types[upTo(5)];
        std::string data = randomBytes(upTo(3) == 0 ? upTo(4200) : upTo(300));
        if (type == "Ft" && upTo(2) == 0)
            data = std::string(1, static_cast<char>(upTo(5)));
        std::string frame = receiver_sim::dollarFrame(type, data);
        if (upTo(3) == 0) {
            const std::size_t length = upTo(0xFFFF);
            frame[4] = static_cast<char>(length & 0xFF);
            frame[5] = static_cast<char>(length >> 8);
        }
        if (upTo(2) == 0)
            frame.resize(upTo(frame.size()));
        return (upTo(3) == 0 ? randomBytes(upTo(20)) : std::string()) + frame
               + (upTo(3) == 0 ? randomBytes(upTo(20)) : std::string());
    }

    std::mt19937 random{std::random_device{}()};
};

TEST_F(StaticBadInputTest, RandomRepliesAreSurvivedAndWriteOnlyInsideTheChosenFolder)
{
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    random.seed(seed);
    const fs::path target = folder.path() / "target";
    fs::create_directories(target);

    TForm1 form(Release::current());
    open(form);
    sim.setFault("", {.silent = true});
    form.Edit_Load->setText(QString::fromStdString((target / "T.DAT").string()));
    form.DownloadName = "T.DAT";
    form.DownloadSize = "3k";

    for (int round = 0; round < 4000; ++round) {
        const std::string package = randomReply();
        // The dispatcher reads at most 300 bytes a package, 4096 in a download.
        if (round % 2 == 0) {
            form.DispatchPackage(std::string_view(package).substr(0, 300));
            continue;
        }
        if (!form.Download.Running())
            form.Download.Start((target / "T.DAT").string(), 3000);
        if (package.starts_with("$$Ft"))
            form.ReplyRoutes[ReplyRecognition::ReplyKind::DownloadBlock](std::string_view(package).substr(0, 4096), 0);
        for (unsigned tick = upTo(3); tick > 0; --tick)
            form.Timer2Timer();
    }
    form.Download.End();

    for (const auto& entry : fs::recursive_directory_iterator(folder.path())) {
        const fs::path relative = fs::relative(entry.path(), folder.path());
        // The download's own: the whole file or its part.
        const std::string name = relative.filename().string();
        const bool download = relative.parent_path() == "target" && (name == "T.DAT" || name == "T.DAT.part");
        EXPECT_TRUE(relative == "recvcfg.ini" || relative == "target" || download) << relative;
    }
}

}  // namespace
