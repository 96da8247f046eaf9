#pragma once
// A test seam over the program's allocations: every operator new of a test binary that links
// counted_allocations.cpp is counted, and one can be made to fail on purpose, on whichever
// thread it falls, as a machine short of memory would. Only what goes through operator new
// is seen (the C library's own mallocs are not).

#include <cstddef>

namespace counted_allocations {

// From now on, `count` allocations succeed and the one after them throws std::bad_alloc
// (or gives null, for the nothrow forms), once; the failure is then disarmed. On the thread
// that arms it, only allocations inside an ExposedToFailure scope count, so that a test's own
// bookkeeping is left out; on every other thread, all of them count.
void FailAfter(long count);
// Disarms a failure that has not happened yet.
void Disarm();
// Whether the armed failure happened, and whether on a thread other than the one that armed it.
bool FailureHappened();
bool FailureHappenedOnAnotherThread();

// Marks the code under test on the thread that armed a failure.
class ExposedToFailure {
 public:
  ExposedToFailure();
  ~ExposedToFailure();
  ExposedToFailure(const ExposedToFailure&) = delete;
  ExposedToFailure& operator=(const ExposedToFailure&) = delete;
};

// The bytes asked for since the last call to StartCounting, on every thread.
void StartCounting();
std::size_t BytesAskedFor();

}  // namespace counted_allocations
