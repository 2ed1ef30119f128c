#pragma once
// One read of the receiver's file list, page by page, and the one list
// request whose answer is owed.
//
// A list page carries no request number: the receiver answers in order, so a
// page belongs to the request that is owed. Only one request is on the line
// at a time: a read that replaces another (a second refresh, the re-read
// after a delete) sends its first request once the page owed to the old read
// has come, and drops it, or is overdue. A read that a format replaced takes
// no page at all. A page that comes with nothing owed is not shown.
//
// What cannot be told: a page that comes after its request was given up,
// while a later read's request is owed, is taken as that read's answer.
#include "app/static/StaticFileList.h"

#include <cstdint>
#include <optional>
#include <vector>

class FileListRead {
public:
    // A receiver takes up to 2 s to answer a page; twice that without an
    // answer, the request counts as skipped.
    static constexpr std::uint32_t kAnswerDeadlineMs = 4000;

    // Where the read stands, for the status line.
    enum class State {
        Reading,     // pages are still to come
        Listed,      // the last page came with every entry it announced
        Capped,      // kMostListedEntries are listed, and no more can be asked for
        NoFiles,     // the first page was empty
        Incomplete,  // the last page came without all the entries it announced
        TimedOut,    // a page was not answered in time
        Idle,        // no read: none was begun, or a format ended it
    };

    // What the window does after a page or a look at the clock.
    struct Step {
        // Entries to show, the first of them at list index firstIndex.
        std::vector<StaticFileList::DirectoryEntry> entries;
        unsigned firstIndex = 0;
        // Ask for the page from EntryCount() on, then call Asked.
        bool askForPage = false;
        // The read's new state, when it changed.
        std::optional<State> state;
    };

    // Begins a new read from the first entry; an earlier one is replaced.
    // True when its first request may go out now; otherwise a later step
    // asks for it.
    bool Begin(std::uint32_t now);
    // Ends the read without a new one: its pages still owed are not shown.
    // With listEmptied (a format emptied the store) no entry counts as listed.
    void End(bool listEmptied);
    // The list request for the current read went out at now.
    void Asked(std::uint32_t now);
    // A list page arrived: the answer to the request owed, if any.
    Step TakePage(const StaticFileList::ListPage& page);
    // Gives up an answer owed for longer than the deadline.
    Step Look(std::uint32_t now);

    unsigned EntryCount() const { return entryCount_; }
    State Where() const { return state_; }
    // An answer is owed, so the clock needs looking at.
    bool AnswerOwed() const { return owed_.has_value(); }

private:
    struct Owed {
        std::uint32_t askedAt;
        bool forCurrentRead;
    };

    bool overdue(std::uint32_t now) const;
    // The answer owed is no longer awaited: true when it was the current read's.
    bool settleOwed();
    Step pageOfCurrentRead(const StaticFileList::ListPage& page);
    Step firstRequestIfWaiting();
    void finish(State state, Step& step);

    std::optional<Owed> owed_;
    State state_ = State::Idle;
    bool firstRequestWaiting_ = false;
    unsigned entryCount_ = 0;
};
