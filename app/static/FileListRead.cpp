#include "app/static/FileListRead.h"

#include <algorithm>

using StaticFileList::kFullPageLength;
using StaticFileList::kMostListedEntries;
using StaticFileList::ListPage;

bool FileListRead::Begin(std::uint32_t now)
{
    // A request given up is taken as skipped; its page, should it still
    // come, finds nothing owed.
    if (owed_ && overdue(now))
        owed_.reset();
    if (owed_)
        owed_->forCurrentRead = false;
    state_ = State::Reading;
    entryCount_ = 0;
    firstRequestWaiting_ = owed_.has_value();
    return !firstRequestWaiting_;
}

void FileListRead::End(bool listEmptied)
{
    if (owed_)
        owed_->forCurrentRead = false;
    state_ = State::Idle;
    firstRequestWaiting_ = false;
    if (listEmptied)
        entryCount_ = 0;
}

void FileListRead::Asked(std::uint32_t now)
{
    owed_ = Owed{now, true};
}

FileListRead::Step FileListRead::TakePage(const ListPage& page)
{
    if (!owed_)
        return {};
    return settleOwed() ? pageOfCurrentRead(page) : firstRequestIfWaiting();
}

FileListRead::Step FileListRead::Look(std::uint32_t now)
{
    if (!owed_ || !overdue(now))
        return {};
    if (!settleOwed())
        return firstRequestIfWaiting();
    Step step;
    finish(State::TimedOut, step);
    return step;
}

bool FileListRead::settleOwed()
{
    const bool forCurrentRead = owed_->forCurrentRead;
    owed_.reset();
    return forCurrentRead;
}

bool FileListRead::overdue(std::uint32_t now) const
{
    return now - owed_->askedAt > kAnswerDeadlineMs;
}

// The entries below those shown, up to the most a list can ask for; a full
// page asks for the next from the entries that came, so one cut short loses
// none.
FileListRead::Step FileListRead::pageOfCurrentRead(const ListPage& page)
{
    Step step;
    step.firstIndex = entryCount_;
    const std::size_t room = kMostListedEntries - entryCount_;
    step.entries.assign(page.entries.begin(), page.entries.begin() + std::min(room, page.entries.size()));
    entryCount_ += static_cast<unsigned>(step.entries.size());
    if (entryCount_ >= kMostListedEntries)
        finish(State::Capped, step);
    else if (page.length >= kFullPageLength)
        step.askForPage = true;
    else if (!page.Whole())
        finish(State::Incomplete, step);
    else if (page.length == 0 && entryCount_ == 0)
        finish(State::NoFiles, step);
    else
        finish(State::Listed, step);
    return step;
}

FileListRead::Step FileListRead::firstRequestIfWaiting()
{
    Step step;
    step.askForPage = firstRequestWaiting_;
    firstRequestWaiting_ = false;
    return step;
}

void FileListRead::finish(State state, Step& step)
{
    state_ = state;
    step.state = state;
}
