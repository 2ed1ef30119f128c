#pragma once
// The main window: its life from creation to destruction, the port list,
// the modem page state, the settings file, the link to the receiver (port
// open and close, identification) and the handler of its replies.
#include "app/window/Release.h"
#include "app/link/AnswerAmongReplies.h"
#include "app/link/PolledExchange.h"
#include "app/static/StaticDownload.h"
#include "app/static/FileListRead.h"
#include "app/static/StaticDownloadSession.h"
#include "app/static/StaticFileList.h"
#include "app/upgrade/FirmwareUpgradeSession.h"
#include "app/link/ReplyRecognition.h"
#include "app/radio/RadioAnswerOrder.h"
#include "app/window/TForm1Resource.h"
#include "platform/events/Dialogs.h"
#include "platform/text/AnsiString.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {
class IniFile;
}
class TForm2;

class TForm1 : public TForm1Resource {
    Q_OBJECT
public:
    // What a command on a closed port tells the user.
    static constexpr const char* kPortClosedText = "串口未打开!请先打开串口";

    // Builds the controls, fixes IniPath, then runs FormCreate.
    explicit TForm1(const Release& release, QWidget* parent = nullptr);
    // Writes the settings file while every control still exists.
    ~TForm1() override;

    void FormCreate();
    // Fills ComboBox1 with the machine's ports, sorted as text; true when
    // there was at least one.
    bool ListSerialPorts();
    // Enables and colours the modem page by network and communication mode;
    // the web-address choice has the last word on the two address boxes.
    void ApplyModemPageState();
    // The web address or the server IP, whichever CheckBox2 chooses, takes input.
    void CheckBox2Click();  // "使用服务器网址方式"
    // The user chose another network or communication mode.
    void ComboBox2Change();
    void ComboBox3Change();

    // Both end the program with exit code -1 after telling the user when the
    // file cannot be written or read.
    void WriteConfigFile();
    void ReadConfigFile();

    // Opens or closes the port by Button1's caption; identifies the
    // receiver after opening.
    void Button1Click();  // "打开串口" / "关闭串口"
    // Identifies the receiver again.
    void Button17Click();  // "刷新仪器信息"
    // Restores the receiver's own serial port to its default baud rate.
    void Button2Click();  // "恢复波特率"
    // 1 when an 8-character machine number was read; 0 for a 7-character
    // one or no valid reply (MachineNumberLength tells them apart).
    int ReadInstrumentInfo();
    void ReadProductInfo();
    // The earlier release's own instrument query ("$$SI" with no data), for
    // a receiver that leaves the instrument information unanswered.
    void ReadEarlierInstrumentInfo();

    // A receiver lost while its port is open (unplugged, hung up): the port
    // is closed as by Button1 and the user told so, once.
    void ZelCommDevice1CommNotify(void* Sender, int NotifyType);
    // Handles every reply received so far, in the order they came; while
    // one is being handled, keeps them for after it.
    void ZelCommDevice1Package(void* Sender, int NotifyType);
    // Echoes a package's text into Memo1 and routes the replies it holds.
    void DispatchPackage(std::string_view package);

    // Internal UHF radio page.
    // Puts the receiver into data-link pass-through; the code follows BoardType.
    void Button16Click();  // "连接内置电台"
    // Asks the radio for its channel table; it arrives as a reply.
    void Button13Click();  // "读回频率参数"
    // Writes the grid's channel table after the unlock dialog; a bad cell
    // is named and nothing is sent.
    void Button14Click();  // "设置频率参数"
    // Fills the grid with the default table the band buttons choose.
    void Button15Click();  // "查看频率默认值"
    // Asks the radio for its air baud rate.
    void Button19Click();  // "查询空中波特率"
    // Writes ComboBox4's air baud rate after the unlock dialog, then asks
    // for the rate in use.
    void Button18Click();  // "设置空中波特率"
    // The replies of the radio: table written or read, rate written or read.
    void RadioReply(std::string_view package);
    // Made with the window at start; the two radio writes go on only when it
    // returns OK. Without one they throw std::logic_error.
    TForm2* UnlockDialog = nullptr;

    // Data-link modem page: the GC block, the APN block, the band.
    void Button11Click();  // "读回参数"
    void Button12Click();  // "设置参数"
    // Warn while the user types; the text stays as typed.
    void Edit5Change();
    void Edit6Change();
    void Edit7Change();
    void Edit8Change();
    void Edit9Change();
    void Button20Click();  // "设置APN参数"
    void Button21Click();  // "读回APN参数"
    void Button28Click();  // "设置频段"
    void Button29Click();  // "读取频段"

    // Output page: GGA output, closing it, the signal test, the display and
    // the sound switch.
    void Button22Click();  // "COM1输出GGA"
    void Button23Click();  // "COM2输出GGA"
    void Button27Click();  // "关闭GPS输出"
    void Button24Click();  // "测试GPRS信号强度" / "停止测试GPRS信号强度"
    void Button25Click();  // "清除显示"
    void Button26Click();  // "暂停显示" / "继续显示"
    void Button30Click();  // "打开声音"
    void Button31Click();  // "关闭声音"
    void Label1Click();

    // ODM information: read, write, and fill from a preset.
    void Button32Click();  // "Get ODM Information"
    void Button33Click();  // "Set ODM Information"
    void ComboBox6Change();

    // Passwords: the remote-connection password and the WiFi password.
    void Button34Click();  // "设置"
    void Button37Click();  // "设置"

    // --- Static data group: logging parameters, file list and store, download ---
    // Read and set the logging interval, elevation mask, file prefix and serial.
    void Button5Click();  // "读回参数"
    void Button6Click();  // "设置参数"
    // Checks of the interval and mask boxes, on every change of their text.
    void Edit2Change();
    void Edit3Change();
    void ClearFileGrid();
    // Asks for the page of the file list from the read's entry count on.
    void RequestFileList();
    // Shows the entries from list index firstIndex on, growing the grid.
    void AddFileEntries(const std::vector<StaticFileList::DirectoryEntry>& entries, unsigned firstIndex);
    // Refresh, delete the selected files, format, store on SD card / in memory.
    void Button7Click();  // "刷新目录"
    void StringGrid1Click();
    void Button8Click();  // "删除选中"
    void Button9Click();  // "格式化/全部删除"
    void Button35Click();  // "存储到SD卡"
    void Button36Click();  // "存储到内存"
    // Writes an "Ft" request with up to 8 bytes of data.
    void SendFtCmmd(std::size_t len, std::string_view data);
    // Rows under the pointer (negative outside the cells) when a button went
    // down and up in the grid; the release rebuilds the selection.
    void GrdSheetMouseDown(int row);
    void GrdSheetMouseUp(int row);
    void GetFileName();
    void Button_LoadClick();  // "保存路径"
    // Starts or stops a download, by the button's caption.
    void Button_StartloadClick();  // "开始下载" / "停止下载"
    // Every 300 ms while Timer2 runs: the tick goes to the page whose job
    // runs (the download's time-out and replies, the upgrade's start frames
    // and deadlines).
    void Timer2Timer();
    // The busy lock: the command buttons are off while a download or an
    // upgrade runs.
    void DisableButtons();
    void EnableButtons();

    // The file list being read into the grid, and the request it is owed.
    FileListRead FileList;
    // Top and bottom row of the grid's selection (0 before the first).
    int SelectedTopRow = 0;
    int SelectedBottomRow = 0;
    int MouseDownRow = 0;
    int MouseUpRow = 0;
    StaticDownload::Selection FileSelection;
    // Name and size cells of the file chosen for download.
    QString DownloadName;
    QString DownloadSize;
    // The chosen file's exact size in bytes, from the receiver's directory.
    std::uint64_t DownloadBytes = 0;
    // The download between the reply handler and Timer2.
    StaticDownloadSession Download;

    // --- Firmware upgrade page ---
    // Chooses the firmware file.
    void Button3Click();  // "选择文件"
    // The target: host or module.
    void Kt7Change();
    // Starts an upgrade: start frames every 300 ms until the receiver answers,
    // for two minutes at most.
    void Button4Click();  // "开始升级"
    // Sends the next block (the last one again after a fault) or ends the
    // upgrade at the end of the file.
    void SendUpgradeBlock();
    // The receiver's answers while an upgrade runs: to the start frame and
    // the acknowledgements of blocks.
    void UpgradeReply(std::string_view package);

    FirmwareUpgradeSession Upgrade;

    const Release& release() const { return release_; }
    // Replies received and not yet handled, oldest first.
    const std::deque<std::string>& RepliesWaiting() const { return RepliesToHandle; }

    // Full path of recvcfg.ini; empty in a release without a settings file.
    std::string IniPath;

    // Identification state, read by later commands.
    AnsiString MachineNumber;
    int MachineNumberLength = 0;  // 0 (not read), 7 or 8
    std::uint8_t HostFirmwareVersion = 13;
    std::uint8_t BoardType = 51;
    std::uint8_t ModuleType = 0xFF;

    // Start and latest tick of the running polled exchange.
    std::uint32_t PollStartTick = 0;
    std::uint32_t PollNowTick = 0;

    // States of the reply handler, set by the features that run them.
    bool DisplayOn = true;

    // Where recognised replies go: each page's set-up binds its kinds.
    // A reply of a kind with no route has no further effect. The offset is
    // where the reply starts in the package (0 but for file-list frames).
    using ReplyRoute = std::function<void(std::string_view package, std::size_t offset)>;
    std::map<ReplyRecognition::ReplyKind, ReplyRoute> ReplyRoutes;
    // Where Timer2's ticks go: each page with a long job binds one route,
    // which ticks its job while it runs.
    using TickRoute = std::function<void()>;
    std::vector<TickRoute> Timer2Routes;

private:
    // The one check before a command reaches the receiver: true when the
    // port is open; else the status line shows status (when one is given)
    // and the user is told message.
    bool portOpenOrSay(std::string_view message = kPortClosedText, const char* status = nullptr);

    void readOdmSection(const platform::IniFile& ini);

    // Each page wires its own controls and binds its own reply routes.
    void connectButtons(std::initializer_list<std::pair<QPushButton*, void (TForm1::*)()>> buttons);
    void setUpTimer2();
    void setUpPortGroup();
    void setUpStaticGroup();
    void setUpRadioPage();
    void setUpModemPage();
    void setUpOutputPage();
    void setUpOdmPage();
    void setUpPasswordsPage();
    void setUpUpgradePage();

    // One write, one package while packaging is on; a write the device does
    // not take whole throws Exception.
    void writeToReceiver(std::string_view bytes);
    // When the port is open: each write followed by its pause in ms, then
    // the status text (UTF-8) when one is given, and true; else the
    // port-closed message, and false.
    bool sendCommands(std::initializer_list<std::pair<std::string_view, std::uint32_t>> writesAndPauses,
                      const char* status = nullptr);
    // Writes the request and polls for the reply with the given head: the
    // reply from its head on, or nothing when the deadline passed first.
    std::optional<AnsiString> askReceiver(std::string_view request, std::string_view replyHead,
                                          PolledExchange::CompletionTest complete, std::uint32_t deadlineMs);
    // Writes the request and polls, under the hourglass, for the head of its
    // reply and bytesAfterHead bytes behind it: the reply from its head on, or
    // nothing when they had not all come by the deadline.
    std::optional<AnsiString> awaitReplyUnderHourglass(std::string_view request, std::string_view replyHead,
                                                       std::size_t bytesAfterHead, std::uint32_t deadlineMs);
    // The route of a settings reply (GC, GA, GF, WV): length 0 confirms a
    // write; other data is shown by show, which tells whether it knew the
    // length. A reply cut short is ignored.
    ReplyRoute settingsReplyRoute(bool (TForm1::*show)(std::string_view data));
    bool showModemBlock(std::string_view data);
    bool showApn(std::string_view data);
    bool showBand(std::string_view data);
    bool showOdmRecord(std::string_view data);
    void warnWhileTyping(const QLineEdit* edit, std::size_t rule);
    void readOdmPreset(const AnsiString& modelKey);
    void showOdmPreset(const AnsiString& value);
    // The password exchanges: writes the request and waits for its answer
    // among the replies that come meanwhile, which are handled after it.
    // The answer, or nothing when the deadline passed first.
    std::optional<std::string> askReceiverAmongReplies(std::string_view request,
                                                       AnswerAmongReplies::AnswerTest answerIn,
                                                       std::uint32_t deadlineMs);

    void openPort();
    void closePort();
    // Identifies the receiver after opening or on refresh, in the release's order.
    void identifyReceiver(bool afterOpen);
    void showIdleReceiverInfo();
    void showGprsModule(std::uint8_t moduleType);
    // Takes every package received so far, then handles each reply that is
    // waiting, oldest first.
    void handleRepliesReceived();
    // What the device hands on and what runs before any modal window opens:
    // handles what has come, or, while a reply is being handled, takes it
    // to be handled after that reply.
    void receiveReplies();
    // Takes the replies of every package waiting in the device.
    void takeWaitingPackages();
    // Echoes an NMEA line at once; queues any other reply for its turn.
    void takeReply(std::string_view reply);
    // A whole transfer block to a download that runs, and nowhere else; any
    // other whole reply, and outside a download any piece at all, to
    // DispatchPackage.
    void handleReply(std::string_view reply);
    void route(ReplyRecognition::ReplyKind kind, std::string_view package, std::size_t offset = 0);

    // Internal UHF radio page.
    bool radioUnlocked();
    void showChannelTable(std::string_view tableReply);
    // An answer's text, unless the answer to a later request stands there.
    void showRadioStatus(char answerLetter, const char* text);
    void checkChannelTableAgainstDefaults();

    // Static data group
    void showIntervalAndMask(std::string_view package);
    void showPrefixAndSerial(std::string_view package);
    // A delete or format answer that this release takes as the static-mode refusal.
    bool refusedInStaticMode(const StaticFileList::DeleteReply& reply) const;
    void handleFileListFrame(std::string_view package, std::size_t offset);
    void showFileListStep(const FileListRead::Step& step);
    void sayFileListState(FileListRead::State state);
    void lookAtFileListClock();
    void sayFileListBeingRead();
    // A paging cycle from the first entry, into the emptied grid.
    void listFilesAfresh();
    void stopOutputBeforeFileCommand(std::uint32_t waitMs);
    void storeStaticFilesIn(StaticFileList::Store store, const char* doneText);
    void tickDownload();
    void startDownload();
    std::optional<std::string> checkedDownloadTarget();
    void processDownloadReply();
    void showDownloadProgress();
    void requestNextBlock();
    void finishDownload();
    void endShort();
    void endRefused();
    void failDownload(const char* what);
    void keepWholeFileAside();
    // What became of the file of a download that did not complete: for the
    // status line, by its name, and for a message, by its path. Both empty
    // when no file was begun.
    struct DownloadNote {
        QString status;
        QString message;
    };
    // Every end of a download: the window idle again, and the note on the
    // file kept.
    DownloadNote endDownload();
    void dropFileDataWaiting();
    AnsiString fileNameBytes(int row) const;
    std::uint64_t fileSizeBytes(int row) const;

    // Firmware upgrade page
    void superviseUpgrade();
    void startTransfer(const FirmwareUpgrade::StartAnswer& answer);
    void writeUpgradeBytes(std::string_view bytes);
    void advanceUpgradeProgress(std::size_t length);
    void finishUpgrade();
    // Ends the upgrade, then tells the user.
    void failUpgrade(const FirmwareUpgradeSession::Failure& failure);
    // Back to idle: no start frames, the file closed, the window and the
    // line as before the upgrade.
    void endUpgrade();

    RadioAnswerOrder RadioAnswers;

    // Runs while a list page is owed, so one never answered is given up.
    QTimer* FileListClock = nullptr;

    // Replies read from the device and not yet handled, oldest first.
    std::deque<std::string> RepliesToHandle;
    // A reply's handling is under way (a box of its own may be open): what
    // comes meanwhile waits for it, and deadlines wait too, since what came
    // in time may still be in the queue.
    bool HandlingReply = false;
    // Before any modal window opens, what has come is handled, or, while a
    // reply's own box opens, taken to wait for that reply.
    std::optional<platform::BeforeEveryModal> RepliesBeforeModal;

    const Release& release_;
};
