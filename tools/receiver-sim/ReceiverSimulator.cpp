/*
 * Runs the simulated receiver. A thread polls the pseudo-terminal's master and a stop eventfd,
 * records every byte the tool sends, feeds the bytes to the request scanner, and answers each
 * request through its handler. A reply is not written directly: answer turns it, with any fault
 * for its key, into timed writes. schedule keeps those writes in a deque sorted by due time, and
 * moveDueWrites moves the due ones into the outbox, joining held writes, before writeToTool drains
 * it. The mutex guards what tests set and read; the schedule, the outbox and the GGA timer belong
 * to the thread alone.
 */
#include "tools/receiver-sim/ReceiverSimulator.h"

#include "tools/receiver-sim/LineSpeed.h"
#include "tools/receiver-sim/WireFrames.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <poll.h>
#include <sys/eventfd.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace receiver_sim {

namespace {

// GGA output waits while this much is still unsent (nobody reads the port).
constexpr std::size_t kOutboxLimit = 4096;

// A "$$" frame without data: head, length word, checksum, CR LF.
constexpr std::size_t kEmptyFrameSize = 9;

// Wraps a plain handler as one that answers with no delay and default timing, so both kinds share
// one table.
ReceiverSimulator::DelayedHandler answeringAtOnce(ReceiverSimulator::Handler handler)
{
    return [handler = std::move(handler)](const Request& request) { return DelayedReply{{}, handler(request)}; };
}

}  // namespace

ReceiverSimulator::ReceiverSimulator(Identity identity)
    : identity_(std::move(identity))
{
    // Non-blocking; it becomes readable once stop writes to it, which ends run's wait in poll.
    stopEvent_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (stopEvent_ < 0)
        throw std::system_error(errno, std::generic_category(), "eventfd");
    // Installed before any thread runs, so installRadioHandlers can wrap the "$$GQ" handler that
    // output_ installs.
    installReceiverHandlers();
}

ReceiverSimulator::~ReceiverSimulator()
{
    stop();
    close(stopEvent_);
}

void ReceiverSimulator::installReceiverHandlers()
{
    std::map<std::string, Handler> handlers;
    handlers["$$VC"] = [this](const Request&) {
        std::lock_guard lock(mutex_);
        return instrumentInfoReply(identity_);
    };
    handlers["$$SH"] = [this](const Request&) {
        std::lock_guard lock(mutex_);
        return productInfoReply(identity_);
    };
    // With no data "$$SI" is the earlier instrument query; with data it
    // switches the sound, which has no reply.
    handlers["$$SI"] = [this](const Request& request) {
        // Any size other than the 9-byte empty frame counts as data and goes to the sound switch,
        // which sends no reply.
        if (request.bytes.size() != kEmptyFrameSize)
            return output_.switchSound(request);
        std::lock_guard lock(mutex_);
        return earlierInstrumentInfoReply(identity_);
    };
    handlers["$$SRST"] = [](const Request&) { return dollarFrame("SR", ""); };
    // The built-in handlers go in first, so static-store handlers with the same key replace them,
    // and the page handlers installed after replace both.
    for (const auto& [key, handler] : handlers)
        handlers_[key] = answeringAtOnce(handler);
    for (const auto& [key, handler] : staticStore_.handlers())
        handlers_[key] = handler;
    modem_.install(*this);
    output_.install(*this);
    // The host firmware is read under the lock on each request, so a later setIdentity changes the
    // record length the ODM handler answers with.
    odm_.install(*this, [this] {
        std::lock_guard lock(mutex_);
        return identity_.hostFirmware;
    });
    passwords_.install(*this);
    upgrade_.install(*this, [this] { return lineBaud(); });
    installRadioHandlers();
}

// "$$GQ" carries the radio's pass-through codes as well as the signal test's.
void ReceiverSimulator::installRadioHandlers()
{
    // Copies the "$$GQ" handler that output_ has just installed. operator[] inserts an empty one
    // when there is none, hence the check below.
    const DelayedHandler signalTest = handlers_["$$GQ"];
    handlers_["$$GQ"] = [this, signalTest](const Request& request) {
        // The radio sees every "$$GQ" first and records a pass-through code. Its empty result is
        // dropped, and the signal-test reply is what goes out.
        radio_.passThrough(request);
        return signalTest ? signalTest(request) : DelayedReply{};
    };
    // Each radio letter gets its own key, the start byte followed by the letter.
    for (char letter : {'c', 'a', 'r', 'p'})
        handlers_[radioKey(letter)] = answeringAtOnce([this](const Request& request) { return radio_.answer(request); });
}

void ReceiverSimulator::setNmeaOutput(bool on)
{
    // Turning on while already on keeps the pending due time, so repeated on commands do not put
    // off the next sentence.
    if (!on)
        nextNmea_.reset();
    else if (!nextNmea_)
        nextNmea_ = Clock::now() + nmeaInterval();
}

void ReceiverSimulator::start()
{
    // A start while the thread runs does nothing.
    if (!thread_.joinable())
        thread_ = std::thread([this] { run(); });
}

void ReceiverSimulator::stop()
{
    if (!thread_.joinable())
        return;
    // Writing 1 makes the eventfd readable; run's poll sees that and returns, and join then waits
    // for the thread to end.
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(stopEvent_, &one, sizeof one);
    thread_.join();
}

void ReceiverSimulator::unplug()
{
    // The thread stops first, so run never polls descriptors that hangUp closes.
    stop();
    pty_.hangUp();
}

std::string ReceiverSimulator::publish(const std::filesystem::path& directory)
{
    link_ = std::make_unique<ComLink>(directory, slavePath());
    return link_->name();
}

unsigned ReceiverSimulator::lineBaud() const
{
    return receiver_sim::lineBaud(pty_.masterFd());
}

void ReceiverSimulator::setIdentity(const Identity& identity)
{
    std::lock_guard lock(mutex_);
    identity_ = identity;
}

void ReceiverSimulator::setHandler(const std::string& key, Handler handler)
{
    setDelayedHandler(key, answeringAtOnce(std::move(handler)));
}

void ReceiverSimulator::setDelayedHandler(const std::string& key, DelayedHandler handler)
{
    // Handlers may be replaced while the thread runs. answer copies the handler under this lock,
    // so a reply already under way uses the one it found.
    std::lock_guard lock(mutex_);
    handlers_[key] = std::move(handler);
}

void ReceiverSimulator::setFrameSize(const std::string& head, RequestScanner::FrameSize size)
{
    std::lock_guard lock(mutex_);
    scanner_.setFrameSize(head, std::move(size));
}

void ReceiverSimulator::setFault(const std::string& key, const Fault& fault)
{
    std::lock_guard lock(mutex_);
    faults_[key] = fault;
}

void ReceiverSimulator::clearFaults()
{
    std::lock_guard lock(mutex_);
    faults_.clear();
}

void ReceiverSimulator::setNmeaInterval(std::chrono::milliseconds interval)
{
    std::lock_guard lock(mutex_);
    nmeaInterval_ = interval;
}

std::string ReceiverSimulator::received() const
{
    std::lock_guard lock(mutex_);
    return received_;
}

void ReceiverSimulator::clearReceived()
{
    std::lock_guard lock(mutex_);
    received_.clear();
}

bool ReceiverSimulator::waitForReceived(const std::function<bool(const std::string&)>& done,
                                        std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex_);
    // readFromTool notifies after each chunk it appends, so done is checked again under the lock
    // on every arrival as well as on spurious wake-ups.
    return receivedChanged_.wait_for(lock, timeout, [&] { return done(received_); });
}

void ReceiverSimulator::run()
{
    for (;;) {
        // Each pass queues a due GGA sentence and moves due writes to the outbox first, so poll's
        // timeout covers only what is still pending.
        const Clock::time_point now = Clock::now();
        sendNmeaWhenDue(now);
        moveDueWrites(now);
        // POLLOUT is asked for only while the outbox holds bytes; otherwise a writable terminal
        // would wake poll at once on every pass.
        pollfd fds[2] = {
            {pty_.masterFd(), static_cast<short>(POLLIN | (outbox_.empty() ? 0 : POLLOUT)), 0},
            {stopEvent_, POLLIN, 0},
        };
        // An interrupted poll goes round again; any other poll error ends the thread.
        if (poll(fds, 2, pollTimeoutMs(now)) < 0 && errno != EINTR)
            return;
        if (fds[1].revents & POLLIN)
            return;
        if (fds[0].revents & POLLIN)
            readFromTool();
        if (fds[0].revents & POLLOUT)
            writeToTool();
    }
}

void ReceiverSimulator::readFromTool()
{
    char buffer[4096];
    for (;;) {
        // The master is non-blocking, so the loop drains all waiting input and stops on 0 or -1,
        // as with EAGAIN or a hang-up.
        const ssize_t count = read(pty_.masterFd(), buffer, sizeof buffer);
        if (count <= 0)
            return;
        const std::string_view bytes(buffer, static_cast<std::size_t>(count));
        std::vector<Request> requests;
        {
            std::lock_guard lock(mutex_);
            received_.append(bytes);
            // Recording and scanning happen in one locked step. Handlers then run outside the
            // lock, because some of them take it.
            requests = scanner_.feed(bytes);
        }
        receivedChanged_.notify_all();
        for (const Request& request : requests)
            answer(request);
    }
}

void ReceiverSimulator::answer(const Request& request)
{
    DelayedHandler handler;
    Fault fault;
    {
        // Only the handler and the fault are copied under the lock. An unknown key is dropped with
        // no reply, and a fault for the key wins over the "" fault.
        std::lock_guard lock(mutex_);
        const auto found = handlers_.find(request.key);
        if (found == handlers_.end())
            return;
        handler = found->second;
        auto faulty = faults_.find(request.key);
        if (faulty == faults_.end())
            faulty = faults_.find("");
        if (faulty != faults_.end())
            fault = faulty->second;
    }
    const DelayedReply reply = handler(request);
    // When the fault sets no split point (0), the handler's own split and pause apply.
    if (fault.splitAt == 0) {
        fault.splitAt = reply.splitAt;
        fault.splitPause = reply.splitPause;
    }
    std::vector<TimedWrite> writes = faultedWrites(reply.bytes, fault);
    // The handler's delay goes on the first write only; the later writes keep their own gaps after
    // it.
    if (!writes.empty())
        writes.front().after += reply.after;
    // A joinsNext set by the fault overrides the reply's.
    schedule(writes, reply.outOfOrder, fault.joinsNext ? fault.joinsNext : reply.joinsNext);
}

void ReceiverSimulator::schedule(const std::vector<TimedWrite>& writes, bool outOfOrder,
                                 std::optional<JoinNext> joinsNext)
{
    // Answers keep their order: each starts after the one scheduled before,
    // except one out of order, which neither waits nor holds the others back.
    const Clock::time_point now = Clock::now();
    // Example: if the last in-order write is due 200 ms from now, an in-order reply with gaps of 0
    // and 50 ms lands at 200 and 250 ms, and the next in-order reply starts no earlier than 250
    // ms.
    Clock::time_point due = outOfOrder ? now : std::max(now, inOrderDue_);
    for (const TimedWrite& write : writes) {
        due += write.after;
        insertByDue({due, write.bytes, joinsNext});
    }
    if (!outOfOrder)
        inOrderDue_ = due;
}

// Writes due at the same time go out in the order they were scheduled.
void ReceiverSimulator::insertByDue(ScheduledWrite write)
{
    // Inserting after the last write with an equal due time keeps the deque sorted using a binary
    // search.
    const auto later = std::upper_bound(scheduled_.begin(), scheduled_.end(), write.due,
                                        [](Clock::time_point due, const ScheduledWrite& scheduled) {
                                            return due < scheduled.due;
                                        });
    scheduled_.insert(later, std::move(write));
}

std::chrono::milliseconds ReceiverSimulator::nmeaInterval() const
{
    std::lock_guard lock(mutex_);
    return nmeaInterval_;
}

void ReceiverSimulator::sendNmeaWhenDue(Clock::time_point now)
{
    // Nothing happens unless GGA is on and due. The next time is counted from now, not from the
    // missed due time, so a late pass does not send a burst.
    if (!nextNmea_ || *nextNmea_ > now)
        return;
    nextNmea_ = now + nmeaInterval();
    // While the outbox holds 4096 bytes or more the sentence is skipped, not queued, and the
    // sentence counter does not advance.
    if (outbox_.size() < kOutboxLimit)
        schedule({TimedWrite{{}, ggaSentence(std::time(nullptr), ggaSent_++)}}, false, std::nullopt);
}

void ReceiverSimulator::moveDueWrites(Clock::time_point now)
{
    // A write with joinsNext waits in held_ and goes out only with the next due write that has
    // none.
    while (!scheduled_.empty() && scheduled_.front().due <= now) {
        ScheduledWrite write = std::move(scheduled_.front());
        scheduled_.pop_front();
        if (write.joinsNext)
            held_.push_back(std::move(write));
        else
            outbox_ += joinedWithHeld(write.bytes, now);
    }
    // Writing at once saves a round through poll; whatever the terminal does not take waits for
    // POLLOUT.
    if (!outbox_.empty())
        writeToTool();
}

// The write's bytes with the held ones in their places; those behind after
// a gap are scheduled as writes of their own.
std::string ReceiverSimulator::joinedWithHeld(const std::string& bytes, Clock::time_point now)
{
    std::string inFront;
    std::string behind;
    // Exchanging empties held_, and the writes behind a gap are queued again without joinsNext, so
    // each is sent alone when due. Example: held A in front, B behind with no gap and C behind
    // with a 20 ms gap, with write W, give A+W+B now and C 20 ms later.
    for (ScheduledWrite& held : std::exchange(held_, {})) {
        if (held.joinsNext->place == JoinNext::Place::InFront)
            inFront += held.bytes;
        else if (held.joinsNext->gap.count() == 0)
            behind += held.bytes;
        else
            insertByDue({now + held.joinsNext->gap, std::move(held.bytes)});
    }
    return inFront + bytes + behind;
}

void ReceiverSimulator::writeToTool()
{
    while (!outbox_.empty()) {
        // A partial write drops only the bytes taken and tries again. A result of 0 or -1, as with
        // EAGAIN on a full terminal, leaves the rest in the outbox for the next POLLOUT.
        const ssize_t count = write(pty_.masterFd(), outbox_.data(), outbox_.size());
        if (count <= 0)
            return;
        outbox_.erase(0, static_cast<std::size_t>(count));
    }
}

// Returns -1 when nothing is scheduled and GGA is off, so only input or the stop event can wake
// poll. With the next write due in 2.3 ms it returns 3.
int ReceiverSimulator::pollTimeoutMs(Clock::time_point now) const
{
    std::optional<Clock::time_point> wake;
    if (!scheduled_.empty())
        wake = scheduled_.front().due;
    if (nextNmea_ && (!wake || *nextNmea_ < *wake))
        wake = nextNmea_;
    if (!wake)
        return -1;
    if (*wake <= now)
        return 0;
    // Round up so the wake-up is never early and the loop never spins.
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(*wake - now).count());
}

}  // namespace receiver_sim
