#pragma once
// A receiver on a pseudo-terminal, for trying and testing the tool without
// hardware. It runs on a thread of its own, records every byte the tool
// sends, and answers requests through a table of handlers keyed by the
// request's key (see Request). Faults can be laid on the answers per key,
// and an answer can be held back to join the next write (see JoinNext).
#include "tools/receiver-sim/ComLink.h"
#include "tools/receiver-sim/Fault.h"
#include "tools/receiver-sim/Identity.h"
#include "tools/receiver-sim/ModemHandlers.h"
#include "tools/receiver-sim/OdmHandlers.h"
#include "tools/receiver-sim/OutputHandlers.h"
#include "tools/receiver-sim/PasswordHandlers.h"
#include "tools/receiver-sim/PseudoTerminal.h"
#include "tools/receiver-sim/Radio.h"
#include "tools/receiver-sim/Request.h"
#include "tools/receiver-sim/RequestScanner.h"
#include "tools/receiver-sim/StaticStore.h"
#include "tools/receiver-sim/UpgradeHandlers.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace receiver_sim {

class ReceiverSimulator {
public:
    // The reply bytes to a request; empty for none. Called on the
    // simulator's thread.
    using Handler = std::function<std::string(const Request&)>;
    // A handler that also says how long the receiver takes to answer.
    using DelayedHandler = std::function<DelayedReply(const Request&)>;

    explicit ReceiverSimulator(Identity identity = {});
    ~ReceiverSimulator();
    ReceiverSimulator(const ReceiverSimulator&) = delete;
    ReceiverSimulator& operator=(const ReceiverSimulator&) = delete;

    void start();
    // Ends the thread and waits for it; the pseudo-terminal stays until the
    // object goes.
    void stop();
    // As a cable pulled out: the thread ends and the line hangs up.
    void unplug();

    const std::string& slavePath() const { return pty_.slavePath(); }
    // Links the slave as the first free COMn in directory and returns that
    // name; the link goes with the object.
    std::string publish(const std::filesystem::path& directory);

    void setIdentity(const Identity& identity);
    void setHandler(const std::string& key, Handler handler);
    void setDelayedHandler(const std::string& key, DelayedHandler handler);
    // The static data the receiver holds; its handlers are installed.
    StaticStore& staticStore() { return staticStore_; }
    void setFrameSize(const std::string& head, RequestScanner::FrameSize size);
    // Key "" lays the fault on every answer without a fault of its own.
    void setFault(const std::string& key, const Fault& fault);
    void clearFaults();
    // GGA sentences go out at this interval once asked for (one second).
    void setNmeaInterval(std::chrono::milliseconds interval);

    // The internal radio: its table and air baud, set and read by tests.
    Radio& radio() { return radio_; }

    // Starts or stops GGA output on the link; for handlers, on the
    // simulator's thread.
    void setNmeaOutput(bool on);

    // What the receiver keeps of each page, for tests to read and preset.
    PageState<ModemState>& modem() { return modem_.state; }
    PageState<OutputState>& outputs() { return output_.state; }
    PageState<OdmState>& odm() { return odm_.state; }
    PageState<PasswordState>& passwords() { return passwords_.state; }
    PageState<UpgradeState>& upgrade() { return upgrade_.state; }

    // The baud rate the tool's end of the line is set to (0 when unknown).
    unsigned lineBaud() const;

    std::string received() const;
    void clearReceived();
    // Waits until done(received bytes) holds or the timeout passes; returns
    // whether it holds.
    bool waitForReceived(const std::function<bool(const std::string&)>& done,
                         std::chrono::milliseconds timeout) const;

private:
    using Clock = std::chrono::steady_clock;
    struct ScheduledWrite {
        Clock::time_point due;
        std::string bytes;
        std::optional<JoinNext> joinsNext{};
    };

    void installReceiverHandlers();
    void installRadioHandlers();
    void run();
    void readFromTool();
    void answer(const Request& request);
    void schedule(const std::vector<TimedWrite>& writes, bool outOfOrder, std::optional<JoinNext> joinsNext);
    void insertByDue(ScheduledWrite write);
    std::chrono::milliseconds nmeaInterval() const;
    void sendNmeaWhenDue(Clock::time_point now);
    void moveDueWrites(Clock::time_point now);
    std::string joinedWithHeld(const std::string& bytes, Clock::time_point now);
    void writeToTool();
    int pollTimeoutMs(Clock::time_point now) const;

    PseudoTerminal pty_;
    std::unique_ptr<ComLink> link_;
    int stopEvent_ = -1;
    std::thread thread_;

    mutable std::mutex mutex_;
    mutable std::condition_variable receivedChanged_;
    Identity identity_;
    std::map<std::string, DelayedHandler> handlers_;
    StaticStore staticStore_;
    std::map<std::string, Fault> faults_;
    RequestScanner scanner_;
    std::chrono::milliseconds nmeaInterval_{1000};
    std::string received_;
    Radio radio_;
    ModemHandlers modem_;
    OutputHandlers output_;
    OdmHandlers odm_;
    PasswordHandlers passwords_;
    UpgradeHandlers upgrade_;

    // Owned by the simulator's thread; its handlers run there too.
    // Sorted by due time.
    std::deque<ScheduledWrite> scheduled_;
    // When the last write that keeps its order is due; the next one starts
    // no earlier.
    Clock::time_point inOrderDue_;
    // Due writes held back to join the next one, in the order they came due.
    std::vector<ScheduledWrite> held_;
    std::string outbox_;
    std::optional<Clock::time_point> nextNmea_;
    unsigned ggaSent_ = 0;
};

}  // namespace receiver_sim
