// A limit on the size of any file this process writes, for as long as the guard lives: writes
// past it fail with EFBIG, as they would on a full disk, instead of ending the process with
// SIGXFSZ. The earlier limit and signal handling come back when the guard goes.
#pragma once

#include <signal.h>
#include <sys/resource.h>

class LimitedFileSize {
 public:
  explicit LimitedFileSize(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = signal(SIGXFSZ, SIG_IGN);
    const rlimit limited{bytes, saved_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~LimitedFileSize() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, previous_);
  }
  LimitedFileSize(const LimitedFileSize&) = delete;
  LimitedFileSize& operator=(const LimitedFileSize&) = delete;

 private:
  rlimit saved_{};
  sighandler_t previous_ = SIG_DFL;
};
