#pragma once
// A page's state in the simulated receiver: its handlers change it on the
// simulator's thread while tests read and set it on theirs.
#include <mutex>

namespace receiver_sim {

template <typename State>
class PageState {
public:
    State get() const
    {
        std::lock_guard lock(mutex_);
        return state_;
    }
    void set(const State& state)
    {
        std::lock_guard lock(mutex_);
        state_ = state;
    }
    template <typename Change>
    auto change(Change&& change)
    {
        std::lock_guard lock(mutex_);
        return change(state_);
    }

private:
    mutable std::mutex mutex_;
    State state_{};
};

}  // namespace receiver_sim
