#pragma once
// Parts of the C++20 standard library that not every toolchain we build with has: the
// libc++ of Emscripten 3.1.6 (the web edition) lacks std::make_unique_for_overwrite,
// std::bit_cast, std::to_chars and std::from_chars for double, and std::jthread. Each is
// named here under compat::, and is the standard's own wherever the library has it (the
// native build), or a small equivalent of ours where it has not. Nothing is added to
// namespace std. The equivalents for doubles are always compiled, so that the native tests
// hold them to the standard library's answers.

#include <charconv>
#include <cstddef>
#include <memory>
#include <thread>
#include <type_traits>
#include <utility>
#include <version>

#if defined(__cpp_lib_bit_cast)
#include <bit>
#endif

namespace compat {

// ---------------------------------------------------------------- memory

// An array of `size` elements left uninitialised, as std::make_unique_for_overwrite<T[]>.
template <class T>
  requires std::is_unbounded_array_v<T>
std::unique_ptr<T> MakeUniqueForOverwrite(std::size_t size) {
#if defined(__cpp_lib_smart_ptr_for_overwrite)
  return std::make_unique_for_overwrite<T>(size);
#else
  return std::unique_ptr<T>(new std::remove_extent_t<T>[size]);
#endif
}

// ---------------------------------------------------------------- bits

// The bits of `from` read as a `To`, as std::bit_cast.
template <class To, class From>
  requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
           std::is_trivially_copyable_v<From>)
constexpr To BitCast(const From& from) noexcept {
#if defined(__cpp_lib_bit_cast)
  return std::bit_cast<To>(from);
#else
  return __builtin_bit_cast(To, from);
#endif
}

// ---------------------------------------------------------------- numbers as text

// The shortest text that reads back as `value`, as std::to_chars(first, last, value): fixed
// or scientific notation, whichever is shorter (fixed on a tie), "inf", "-inf", "nan".
// Fails with std::errc::value_too_large when it does not fit.
std::to_chars_result ShortestDecimal(char* first, char* last, double value);

// A double read as std::from_chars(first, last, value, std::chars_format::general) reads it:
// an optional '-', digits with an optional point and exponent, or inf, infinity, nan;
// no blanks, no '+', no hexadecimal. The value is left alone unless something was read;
// std::errc::result_out_of_range when the number lies beyond a double.
std::from_chars_result ReadDecimal(const char* first, const char* last, double& value);

inline std::to_chars_result ToChars(char* first, char* last, double value) {
#if defined(__cpp_lib_to_chars)
  return std::to_chars(first, last, value);
#else
  return ShortestDecimal(first, last, value);
#endif
}

inline std::from_chars_result FromChars(const char* first, const char* last, double& value) {
#if defined(__cpp_lib_to_chars)
  return std::from_chars(first, last, value, std::chars_format::general);
#else
  return ReadDecimal(first, last, value);
#endif
}

// ---------------------------------------------------------------- threads

// Whether this build starts threads. The web edition is built without them, so that a page
// needs no special hosting headers, and takes the sequential path wherever the native build
// uses another thread: chosen here, when it is compiled, never by catching a thread that
// failed to start.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kThreads = false;
#else
inline constexpr bool kThreads = true;
#endif

#if defined(__cpp_lib_jthread)
using JoiningThread = std::jthread;
#else
// A thread joined when it is destroyed, as std::jthread (without its stop token).
class JoiningThread {
 public:
  JoiningThread() noexcept = default;
  template <class Function, class... Arguments>
  explicit JoiningThread(Function&& function, Arguments&&... arguments)
      : thread_(std::forward<Function>(function), std::forward<Arguments>(arguments)...) {}
  JoiningThread(JoiningThread&&) noexcept = default;
  JoiningThread& operator=(JoiningThread&& other) noexcept {
    if (joinable()) join();
    thread_ = std::move(other.thread_);
    return *this;
  }
  ~JoiningThread() {
    if (joinable()) join();
  }

  bool joinable() const noexcept { return thread_.joinable(); }
  void join() { thread_.join(); }

 private:
  std::thread thread_;
};
#endif

}  // namespace compat
