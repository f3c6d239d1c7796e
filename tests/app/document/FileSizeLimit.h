#pragma once

#include <sys/resource.h>

#include <csignal>

#include "document/FileWriter.h"

// A full disk for the scope, as far as this process can tell: no file grows past `bytes` (root ignores permissions,
// not this limit). The signal that would end the process is ignored, as the application ignores it from its start.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        sigaction(SIGXFSZ, nullptr, &handler_);
        FileWriter::ignoreFileSizeSignal();
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit tight = previous_;
        tight.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &tight);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        sigaction(SIGXFSZ, &handler_, nullptr);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    struct sigaction handler_ {};
    rlimit previous_{};
};
