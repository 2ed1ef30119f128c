// receiver-sim: a simulated receiver on a pseudo-terminal. It publishes the
// terminal as the first free COMn in the link directory, prints that name,
// and answers the tool until it gets SIGINT, SIGTERM or SIGHUP.
#include "tools/receiver-sim/ReceiverSimulator.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <exception>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

using namespace receiver_sim;

// Help text only, and nothing here is parsed. A new option therefore needs both a line here and an
// entry in one of the maps in parse.
const char* const kUsage =
    "usage: receiver-sim [--dir DIR] [identity options] [fault options]\n"
    "  -h, --help              print this and exit\n"
    "  --dir DIR               directory of COMn links (default: $ROVANTA_COM_DIR)\n"
    "identity:\n"
    "  --machine-number TEXT   7 or 8 characters (1234567)\n"
    "  --host-firmware N       host firmware version byte (13)\n"
    "  --module-firmware N     module firmware version byte (21)\n"
    "  --hardware N            hardware version byte (11)\n"
    "  --board-type N          board type byte (2)\n"
    "  --module-type N         GPRS module type, 1-6 (3)\n"
    "  --suffix N              1: C, 0: E, other: none (1)\n"
    "  --extra-suffix          add the S suffix\n"
    "  --instrument-length N   data length of the instrument information (40)\n"
    "  --earlier-length N      data length of the earlier instrument information (30)\n"
    "static data (logging parameters, acknowledged when set, and three sample files to\n"
    "  list and download):\n"
    "  --file-count N          hold N one-byte files F0000000.DAT... in place of the samples\n"
    "  --block-size N          bytes of file data per transfer reply (1024)\n"
    "  --static-mode           refuse deletes as a receiver logging static data\n"
    "  --format-time MS        time formatting takes before it is answered (500)\n"
    "  --transfer-fault K@N    at request N of a transfer (0: the name request) answer with\n"
    "                          K: status1, status2, accepted-again, checksum, early-end,\n"
    "                          silent, oversized, cut (its first 3 bytes, the rest\n"
    "                          200 ms later), radio-in-front or radio-behind (the radio's\n"
    "                          unasked \"table written\" answer in the same write)\n"
    "  --list-fault K@N[:MS][,once]\n"
    "                          answer the list page from entry N (0, 8, 16, ...) with\n"
    "                          K: silent (nothing), first-entry (its first entry only)\n"
    "                          or late (all of it MS milliseconds later, letting answers\n"
    "                          to later requests pass it); with ,once only the first time\n"
    "                          the page is asked for\n"
    "firmware upgrade:\n"
    "  --upgrade-family N      family code of the receiver's hardware, 88 or 98 (98)\n"
    "  --upgrade-fast          ask for fast mode (512-byte blocks at 115200 baud)\n"
    "  --upgrade-repeats N     start frames let pass before the answer (0)\n"
    "  --upgrade-acks K,K,...  answers to the first blocks, then acceptance: accept,\n"
    "                          wrong-address, status1, status2, other or silent\n"
    "faults, on every answer:\n"
    "  --silent                never answer\n"
    "  --wrong-checksum        spoil the checksum of \"$$\" answers\n"
    "  --garbage TEXT          send TEXT before each answer\n"
    "  --split N               send each answer in two writes, the first N bytes long\n"
    "  --delay MS              wait MS milliseconds before answering\n";

// Everything parse gathers; main copies it into the simulator and its static store. fileCount
// stays empty unless --file-count is given, and only then does main replace the store's files.
struct Options {
    bool help = false;
    std::string directory;
    Identity identity;
    Fault fault;
    std::size_t blockSize = 1024;
    std::optional<std::size_t> fileCount;
    bool staticMode = false;
    std::chrono::milliseconds formatTime{500};
    std::optional<TransferFault> transferFault;
    std::optional<ListFault> listFault;
    UpgradeState upgrade;
};

// A number for a field of the given width; one that does not fit, or is
// followed by anything, is a bad argument, not a value cut to fit.
unsigned long numberUpTo(const std::string& text, unsigned long most)
{
    std::size_t used = 0;
    // Base 0 lets stoul read 0x-prefixed hex and 0-prefixed octal as well as decimal, so
    // --hardware 0x0B means 11. Text with no digits throws invalid_argument, and a value beyond
    // unsigned long throws out_of_range.
    const unsigned long value = std::stoul(text, &used, 0);
    // used counts the characters consumed. For "12abc" it stops after 2 of 5, so the trailing text
    // is refused rather than silently ignored.
    if (used != text.size())
        throw std::invalid_argument(text);
    // A leading minus makes stoul return a wrapped, very large value, and this range check then
    // rejects it.
    if (value > most)
        throw std::out_of_range(text);
    return value;
}

std::chrono::milliseconds millisecondsValue(const std::string& text)
{
    // Caps every millisecond option at one hour.
    constexpr unsigned long kHourMs = 3'600'000;
    return std::chrono::milliseconds(numberUpTo(text, kHourMs));
}

std::uint8_t byteValue(const std::string& text)
{
    // The cast cannot truncate, because numberUpTo has already refused anything above 255.
    return static_cast<std::uint8_t>(numberUpTo(text, 0xFF));
}

std::uint16_t wordValue(const std::string& text)
{
    // Likewise bounded to 65535 before the cast.
    return static_cast<std::uint16_t>(numberUpTo(text, 0xFFFF));
}

TransferFault transferFaultOf(const std::string& text)
{
    static const std::map<std::string, TransferFault::Kind> kinds = {
        {"status1", TransferFault::Kind::ErrorStatus1}, {"status2", TransferFault::Kind::ErrorStatus2},
        {"accepted-again", TransferFault::Kind::AcceptedAgain},
        {"checksum", TransferFault::Kind::BadChecksum}, {"early-end", TransferFault::Kind::EarlyEnd},
        {"silent", TransferFault::Kind::Silent},        {"oversized", TransferFault::Kind::OversizedLength},
        {"cut", TransferFault::Kind::CutByPause},
    };
    // The kind is the text before the first '@' and the request number is the text after it. With
    // no '@', the whole text is looked up and then refused by the check below. "status1@3" gives
    // ErrorStatus1 at request 3.
    const std::size_t at = text.find('@');
    const auto kind = kinds.find(text.substr(0, at));
    if (at == std::string::npos || kind == kinds.end())
        throw std::invalid_argument("--transfer-fault " + text);
    return {kind->second, std::stoul(text.substr(at + 1))};
}

// K@N, or K@N:MS for a late page, either with ",once" behind it.
ListFault listFaultOf(const std::string& text)
{
    static const std::map<std::string, ListFault::Kind> kinds = {
        {"silent", ListFault::Kind::Silent},
        {"first-entry", ListFault::Kind::FirstEntryOnly},
        {"late", ListFault::Kind::Late},
    };
    static const std::string onceSuffix = ",once";
    // The ",once" suffix is stripped first, so the colon and number parsing below see only K@N or
    // K@N:MS.
    const bool once = text.ends_with(onceSuffix);
    const std::string fault = once ? text.substr(0, text.size() - onceSuffix.size()) : text;
    const std::size_t at = fault.find('@');
    const std::size_t colon = fault.find(':');
    const auto kind = kinds.find(fault.substr(0, at));
    // A colon is required exactly when the kind is late, so "late@8" and "silent@8:100" are both
    // refused.
    if (at == std::string::npos || kind == kinds.end()
        || (colon != std::string::npos) != (kind->second == ListFault::Kind::Late))
        throw std::invalid_argument("--list-fault " + text);
    // With no colon, colon - at - 1 wraps to a huge count and substr runs to the end of the text.
    // "late@8:250,once" yields entry 8, a 250 ms delay and once set. Entries above 255 are
    // refused.
    ListFault listFault{kind->second, numberUpTo(fault.substr(at + 1, colon - at - 1), 0xFF), {}, once};
    if (colon != std::string::npos)
        listFault.delay = millisecondsValue(fault.substr(colon + 1));
    return listFault;
}

std::deque<UpgradeAck> upgradeAcksOf(const std::string& text)
{
    static const std::map<std::string, UpgradeAck> kinds = {
        {"accept", UpgradeAck::Accept},         {"wrong-address", UpgradeAck::WrongAddress},
        {"status1", UpgradeAck::TransmissionError}, {"status2", UpgradeAck::WriteError},
        {"other", UpgradeAck::OtherStatus},      {"silent", UpgradeAck::Silent},
    };
    std::deque<UpgradeAck> acks;
    std::size_t from = 0;
    // Using <= lets the loop visit the piece after the last comma, even an empty one. An empty
    // argument or a trailing comma yields an empty name, which is not in the map and throws.
    // "status1,accept" yields two acks and ends with from at 15, past the 14 characters.
    while (from <= text.size()) {
        // The last piece has no comma after it, and clamping npos to the size makes it run to the
        // end of the text.
        const std::size_t comma = std::min(text.find(',', from), text.size());
        const auto kind = kinds.find(text.substr(from, comma - from));
        if (kind == kinds.end())
            throw std::invalid_argument("--upgrade-acks " + text);
        acks.push_back(kind->second);
        from = comma + 1;
    }
    return acks;
}

Options parse(int argc, char** argv)
{
    Options options;
    // The environment only supplies a default; a --dir anywhere in the arguments replaces it,
    // because the arguments are applied afterwards.
    if (const char* directory = std::getenv("ROVANTA_COM_DIR"))
        options.directory = directory;
    Identity& id = options.identity;
    Fault& fault = options.fault;
    // Each handler writes straight into options through references, so a repeated option keeps its
    // last value.
    const std::map<std::string, std::function<void(const std::string&)>> withValue = {
        {"--dir", [&](const std::string& v) { options.directory = v; }},
        {"--machine-number", [&](const std::string& v) { id.machineNumber = v; }},
        {"--host-firmware", [&](const std::string& v) { id.hostFirmware = byteValue(v); }},
        {"--module-firmware", [&](const std::string& v) { id.moduleFirmware = byteValue(v); }},
        {"--hardware", [&](const std::string& v) { id.hardware = byteValue(v); }},
        {"--board-type", [&](const std::string& v) { id.boardType = byteValue(v); }},
        {"--module-type", [&](const std::string& v) { id.moduleType = byteValue(v); }},
        {"--suffix", [&](const std::string& v) { id.suffixFlag = byteValue(v); }},
        {"--instrument-length", [&](const std::string& v) { id.instrumentDataLength = wordValue(v); }},
        {"--earlier-length", [&](const std::string& v) { id.earlierInstrumentDataLength = wordValue(v); }},
        {"--garbage", [&](const std::string& v) { fault.leadingGarbage = v; }},
        {"--split", [&](const std::string& v) { fault.splitAt = std::stoul(v); }},
        {"--delay", [&](const std::string& v) { fault.delay = millisecondsValue(v); }},
        {"--block-size", [&](const std::string& v) { options.blockSize = wordValue(v); }},
        {"--file-count", [&](const std::string& v) { options.fileCount = wordValue(v); }},
        {"--format-time", [&](const std::string& v) { options.formatTime = millisecondsValue(v); }},
        {"--transfer-fault", [&](const std::string& v) { options.transferFault = transferFaultOf(v); }},
        {"--list-fault", [&](const std::string& v) { options.listFault = listFaultOf(v); }},
        {"--upgrade-family", [&](const std::string& v) { options.upgrade.family = byteValue(v); }},
        {"--upgrade-repeats", [&](const std::string& v) { options.upgrade.startFramesUnanswered = wordValue(v); }},
        {"--upgrade-acks", [&](const std::string& v) { options.upgrade.acks = upgradeAcksOf(v); }},
    };
    const std::map<std::string, std::function<void()>> flags = {
        {"-h", [&] { options.help = true; }},
        {"--help", [&] { options.help = true; }},
        {"--extra-suffix", [&] { id.extraSuffix = true; }},
        {"--silent", [&] { fault.silent = true; }},
        {"--wrong-checksum", [&] { fault.wrongChecksum = true; }},
        {"--static-mode", [&] { options.staticMode = true; }},
        {"--upgrade-fast", [&] { options.upgrade.fastRequest = true; }},
    };
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        // Flags are tried first. A value option takes the next argument only if one exists, so
        // --delay as the last argument, or any unknown word, throws with that word as the message.
        if (const auto flag = flags.find(name); flag != flags.end()) {
            flag->second();
        } else if (const auto option = withValue.find(name); option != withValue.end() && i + 1 < argc) {
            option->second(argv[++i]);
        } else {
            throw std::invalid_argument(name);
        }
    }
    // --help returns before the checks below, so it works with no link directory and with any
    // machine number.
    if (options.help)
        return options;
    // Checked after all arguments, so it applies to the Identity default as well as to a given
    // --machine-number.
    if (id.machineNumber.size() != 7 && id.machineNumber.size() != 8)
        throw std::invalid_argument("--machine-number needs 7 or 8 characters");
    if (options.directory.empty())
        throw std::invalid_argument("no link directory: give --dir or set ROVANTA_COM_DIR");
    return options;
}

sigset_t endSignals()
{
    // The three signals that end the program; main both blocks this set and passes it to sigwait.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    return signals;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    try {
        options = parse(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "receiver-sim: bad argument: " << e.what() << "\n" << kUsage;
        // Exit status 2 marks argument errors, kept apart from the 1 returned for failures while
        // setting up or running the simulator.
        return 2;
    }
    if (options.help) {
        std::cout << kUsage;
        return 0;
    }
    // Block the end signals before any thread starts, so only sigwait sees them.
    const sigset_t signals = endSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    try {
        // Every setting goes into the simulator and its static store before the link is published
        // and the simulator started.
        ReceiverSimulator simulator(options.identity);
        simulator.setFault("", options.fault);
        StaticStore& store = simulator.staticStore();
        // Without --file-count, the store's files are left as they are.
        if (options.fileCount)
            store.setFiles(StaticStore::numberedFiles(*options.fileCount));
        store.setBlockSize(options.blockSize);
        store.setStaticMode(options.staticMode);
        store.setFormatTime(options.formatTime);
        store.setTransferFault(options.transferFault);
        store.setListFault(options.listFault);
        simulator.upgrade().set(options.upgrade);
        const std::string name = simulator.publish(options.directory);
        simulator.start();
        // Only the link name goes to stdout, flushed by endl so a reading process gets it at once.
        // The pseudo-terminal path goes to stderr.
        std::cout << name << std::endl;
        std::cerr << "receiver-sim: " << name << " -> " << simulator.slavePath() << "\n";
        int received = 0;
        // Returns when one of the three signals arrives, and received is not examined. Leaving the
        // try block then destroys the simulator before main returns 0.
        sigwait(&signals, &received);
    } catch (const std::exception& e) {
        std::cerr << "receiver-sim: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
