#pragma once

#include <functional>
#include <memory>

// A panel's background queue: one search runs at a time, a new one waits for the running one to end, and
// cancelling drops what waits and asks what runs to stop early. Nothing here ever waits for a search: a panel
// that closes lets its running search finish on its own, and the answer is dropped; nor does quitting (the
// searches run on a BackgroundPool, and quitting cancels them).
class SearchQueue {
public:
    // A search; `cancelled` answers true once it has been cancelled (it tests it between files).
    using Search = std::function<void(const std::function<bool()>& cancelled)>;

    SearchQueue();
    ~SearchQueue();
    SearchQueue(const SearchQueue&) = delete;
    SearchQueue& operator=(const SearchQueue&) = delete;

    void add(Search search);
    void cancelAll();

private:
    struct State;
    std::shared_ptr<State> state_;
};
