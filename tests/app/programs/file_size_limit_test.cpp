// The program started as a user starts it from a shell that limits the size
// of files (ulimit -f): the signal such a limit raises at its default action,
// the program's own start (WinMain, with the toolkit's real dialogs), and the
// user's clicks against the simulated receiver on a real pseudo-terminal. A
// write past the limit must fail as a write, not end the program.
//
// Each run is a child forked off this suite, which holds no application
// object of its own, so the child makes the program's. The simulated receiver
// answers from a process of its own, so that this one has no other thread
// when it forks.
#include "app/window/Unit1.h"
#include "app/window/WinMain.h"
#include "platform/qt/StringGrid.h"
#include "tests/support/EventLoopWait.h"
#include "tests/support/Forking.h"
#include "tests/support/GridClicks.h"
#include "tests/support/PeerProcess.h"
#include "tests/support/TemporaryComDir.h"
#include "tests/support/WorkingFolder.h"
#include "tools/receiver-sim/StaticStore.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

TForm1& mainWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<TForm1*>(window))
            return *form;
    std::abort();
}

// The texts of the messages the program showed in the child, passed to the
// test over a pipe, which the child's file-size limit does not cut short.
class ShownMessages {
public:
    ShownMessages()
    {
        if (::pipe2(ends_, O_CLOEXEC) != 0 || ::fcntl(ends_[0], F_SETFL, O_NONBLOCK) != 0)
            std::abort();
    }
    ~ShownMessages()
    {
        ::close(ends_[0]);
        ::close(ends_[1]);
    }
    ShownMessages(const ShownMessages&) = delete;
    ShownMessages& operator=(const ShownMessages&) = delete;

    // In the child.
    void note(const QString& text) const
    {
        const QByteArray bytes = text.toUtf8() + '\0';
        if (::write(ends_[1], bytes.constData(), std::size_t(bytes.size())) != bytes.size())
            std::abort();
    }

    // In the test, once the child has ended: what it noted since the last take.
    std::vector<std::string> take() const
    {
        std::string noted;
        char buffer[4096];
        for (ssize_t got; (got = ::read(ends_[0], buffer, sizeof buffer)) > 0;)
            noted.append(buffer, std::size_t(got));
        std::vector<std::string> texts;
        for (std::size_t at = 0, end; (end = noted.find('\0', at)) != std::string::npos; at = end + 1)
            texts.push_back(noted.substr(at, end - at));
        return texts;
    }

private:
    int ends_[2] = {-1, -1};
};

// Answers the program's modal dialogs as the user would: yes to a question,
// OK to a message, and the given path in a file chooser.
void answerDialogs(const ShownMessages& messages, const QString& chosenPath = {})
{
    auto* look = new QTimer(qApp);
    QObject::connect(look, &QTimer::timeout, [&messages, chosenPath] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            messages.note(box->text());
            QAbstractButton* yes = box->button(QMessageBox::Yes);
            (yes ? yes : box->button(QMessageBox::Ok))->click();
        } else if (auto* chooser = qobject_cast<QFileDialog*>(modal)) {
            chooser->selectFile(chosenPath);
            static_cast<QDialog*>(chooser)->accept();  // the chooser's own accept, as its button calls it
        }
    });
    look->start(10);
}

// Runs the program, as its main does, in a process whose files may grow to
// `limit` bytes, with the signal of that limit as a shell leaves it; `user`
// acts once the window is up. Never returns.
[[noreturn]] void runProgramLimitedTo(rlim_t limit, const Release& release, const std::function<void()>& user)
{
    std::signal(SIGXFSZ, SIG_DFL);
    rlimit limited{};
    ::getrlimit(RLIMIT_FSIZE, &limited);
    limited.rlim_cur = limit;
    ::setrlimit(RLIMIT_FSIZE, &limited);
    char name[] = "rovanta";
    char* argv[] = {name, nullptr};
    int argc = 1;
    std::exit(WinMain(argc, argv, release, user));
}

class FileSizeLimitTest : public ::testing::Test {
protected:
    FileSizeLimitTest()
    {
        GTEST_FLAG_SET(death_test_style, "fast");
        fs::create_directories(target);
    }

    // Opens the simulated receiver's port, lists its files, selects the
    // first, chooses the target folder and starts the download.
    void startDownload(TForm1& form, const QString& comName) const
    {
        form.ComboBox1->setCurrentIndex(form.ComboBox1->findText(comName));
        form.Button1->click();
        form.Button7->click();
        runEventLoopUntil([&] { return form.FileList.EntryCount() == samples.size(); });
        clickCell(*form.StringGrid1, 1, 1);
        form.Button_Load->click();
        form.Button_Startload->click();
    }

    WorkingFolder folder;
    ShownMessages messages;
    testsupport::TemporaryComDir comDir;
    const std::vector<receiver_sim::StoredFile> samples = receiver_sim::StaticStore::sampleFiles();
    const fs::path target = folder.path() / "download";
};

TEST_F(FileSizeLimitTest, ADownloadThatMeetsTheLimitFailsAsAWriteAndKeepsWhatArrivedInBothReleases)
{
    // The limit falls inside the second block of the first sample file.
    const std::string blockSize = "2000";
    const rlim_t limit = 3000;
    const receiver_sim::StoredFile& file = samples.front();
    const fs::path downloaded = target / (file.name + "." + file.extension);
    testsupport::PeerProcess receiver({RECEIVER_SIM_PROGRAM, "--dir", comDir.path(), "--block-size", blockSize});
    const std::string comName = receiver.readLine();
    ASSERT_EQ(comName, "COM1");
    for (const Release* release : {&Release::current(), &Release::earlier()}) {
        SCOPED_TRACE(release->version);
        ASSERT_TRUE(testsupport::aloneInProcess());
        EXPECT_EXIT(runProgramLimitedTo(limit, *release,
                                        [this, &comName] {
                                            answerDialogs(messages,
                                                          QString::fromStdString((target / "x.dat").string()));
                                            TForm1& form = mainWindow();
                                            startDownload(form, QString::fromStdString(comName));
                                            runEventLoopUntil(
                                                [&] { return form.Label1->text().startsWith("写入文件出错"); });
                                            form.close();
                                        }),
                    ::testing::ExitedWithCode(0), "");
        const std::vector<std::string> shown = messages.take();
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back().substr(0, shown.back().find("\r\n")), "写入文件出错：" + downloaded.string());
        const std::string kept = fileContent(downloaded.string() + ".part");
        EXPECT_EQ(kept.size(), limit);
        EXPECT_TRUE(kept == file.content.substr(0, limit)) << "what arrived, as it arrived";
        EXPECT_FALSE(fs::exists(downloaded));
        fs::remove(downloaded.string() + ".part");
    }
    receiver.kill();
}

// The settings file is written when the window closes; one that cannot be
// written ends the program with its message, and the file there stays as it
// was.
TEST_F(FileSizeLimitTest, SettingsThatMeetTheLimitAtTheCloseFailAsAWriteAndLeaveTheFileAsItWas)
{
    const std::string settings = "[Static Management]\r\n";
    folder.write("recvcfg.ini", settings);
    ASSERT_TRUE(testsupport::aloneInProcess());
    EXPECT_EXIT(runProgramLimitedTo(settings.size() + 16, Release::current(),
                                    [this] {
                                        answerDialogs(messages);
                                        mainWindow().close();
                                    }),
                ::testing::ExitedWithCode(255), "");
    EXPECT_EQ(messages.take(), std::vector<std::string>{"写入配置文件失败!"});
    EXPECT_EQ(folder.read("recvcfg.ini"), settings);
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"download", "recvcfg.ini"}));
}

}  // namespace
