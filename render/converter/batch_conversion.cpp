#include "render/converter/batch_conversion.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>

#include "compat/standard_library.h"

#include "render/text/ascii_text.h"

namespace fs = std::filesystem;

namespace {

// A path as the file system would resolve it, folded, for comparing names that may meet
// on a file system that ignores case.
std::string ComparablePath(const fs::path& path) {
  std::error_code ignored;
  fs::path resolved = fs::weakly_canonical(fs::absolute(path, ignored), ignored);
  if (resolved.empty()) resolved = path;
  return FoldedAsciiCase(resolved.lexically_normal().string());
}

std::string StemOf(const std::string& picture) {
  const std::string stem = fs::path(picture).stem().string();
  return stem.empty() ? "picture" : stem;
}

}  // namespace

std::vector<std::string> BatchWorkbookNames(std::span<const std::string> pictures, const std::string& folder,
                                            SaveFormat format) {
  const std::string extension = WorkbookExtension(format);
  std::set<std::string> taken;
  for (const std::string& picture : pictures) taken.insert(ComparablePath(picture));
  std::vector<std::string> names;
  names.reserve(pictures.size());
  for (const std::string& picture : pictures) {
    const std::string stem = StemOf(picture);
    fs::path candidate = fs::path(folder) / (stem + extension);
    for (int suffix = 2; taken.contains(ComparablePath(candidate)); ++suffix) {
      candidate = fs::path(folder) / (stem + "-" + std::to_string(suffix) + extension);
    }
    taken.insert(ComparablePath(candidate));
    names.push_back(candidate.string());
  }
  return names;
}

std::vector<PictureConversionOutcome> RunBatch(std::span<const BatchItem> items, const ConverterOptions& options,
                                               int workers, const BatchListener& listener,
                                               const AutomationRegistry& registry) {
  std::vector<PictureConversionOutcome> outcomes(items.size());
  std::atomic<std::size_t> next{0};
  std::mutex telling;  // the listener hears one thing at a time

  // One worker: its own application and workbook links, the next item until none is left.
  const auto work = [&] {
    ApplicationLink application(registry);
    WorkbookLink workbook;
    for (std::size_t item = next++; item < items.size(); item = next++) {
      const auto rowFilled = [&](int row, int rows) {
        if (!listener.rowFilled) return;
        const std::lock_guard lock(telling);
        listener.rowFilled(item, row, rows);
      };
      outcomes[item] = ConvertPictureFile(items[item].picture, items[item].workbook, options, application,
                                          workbook, rowFilled);
      if (listener.finished) {
        const std::lock_guard lock(telling);
        listener.finished(item, outcomes[item]);
      }
    }
  };

  // A build without threads converts the items one after another on this one.
  const std::size_t threads =
      compat::kThreads ? std::clamp<std::size_t>(static_cast<std::size_t>(std::max(workers, 1)), 1,
                                                 std::max<std::size_t>(items.size(), 1))
                       : 1;
  std::vector<compat::JoiningThread> helpers;
  try {
    for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(work);
  } catch (const std::system_error&) {
    // The system gives no more threads: the ones running share the work.
  }
  work();  // the calling thread is the first worker
  for (compat::JoiningThread& helper : helpers) helper.join();
  return outcomes;
}
