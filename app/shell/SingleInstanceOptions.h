#pragma once

#include <unistd.h>

#include <chrono>

// The single-instance hand-over's limits and the user it trusts; tests shorten the waits and fake the user.
struct SingleInstanceOptions {
    uid_t user = ::getuid();                        // the only user whose folder, instance and launches are trusted
    std::chrono::milliseconds answerTimeout{2000};  // a launch waits this long for the running instance's answer
    std::chrono::milliseconds idleTimeout{2000};    // the running instance drops a launch that has not sent it all
    int connectionLimit = 32;                       // launches served at once; later ones wait in the queue
};
