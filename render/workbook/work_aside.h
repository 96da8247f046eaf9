#pragma once
// Work started on a second core beside the save's own, its result or exception taken with
// get(). Where no thread can be made, or the build has none (the web edition), the work runs
// on this thread when get() asks for it: std::async with launch::async would then wait for
// ever under libc++, which makes no thread and throws nothing.

#include <future>
#include <system_error>

#include "compat/standard_library.h"

template <class Work>
auto StartAside(const Work& work) {
  if constexpr (compat::kThreads) {
    try {
      return std::async(std::launch::async, work);
    } catch (const std::system_error&) {
      return std::async(std::launch::deferred, work);
    }
  } else {
    return std::async(std::launch::deferred, work);
  }
}
