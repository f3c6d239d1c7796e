#pragma once

#include <functional>
#include <utility>

// Lets go of a value on a background thread. The last reference to a scanned tree frees every node of it, which
// takes a tenth of a second and more for a large folder: the UI thread hands its references here instead.
namespace BackgroundRelease {

// Runs `work` on the one release thread; whatever it holds is freed there.
void run(std::function<void()> work);

template <typename... Values>
void release(Values&&... values) {
    run([... held = std::forward<Values>(values)]() mutable { ((void)(held = {}), ...); });
}

// Returns once everything handed over so far is released (tests and benchmarks measure with it).
void wait();

}  // namespace BackgroundRelease
