#pragma once
// Many pictures into workbooks of their own in one folder, on several threads at once: each
// worker thread has its own links and starts its own instance of the spreadsheet
// application, so nothing of the conversion is shared between threads. A picture that fails
// fails alone; the others are still written.

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "render/automation/automation_registry.h"
#include "render/converter/picture_conversion.h"

// The workbook each picture is written to in `folder`: the picture's file name without its
// extension, and the format's extension ("photos/beach.jpg" → "FOLDER/beach.xlsx", or
// "FOLDER/beach.ods"). Two pictures of the same name (from different folders, or differing
// only in their extension) would replace each other's workbook, so a name already given in
// the batch gets "-2", "-3" … before its extension, in the order the pictures are given:
// beach.xlsx, beach-2.xlsx. Names are
// compared without regard to ASCII case, as some file systems compare them. A name that
// would be one of the batch's own pictures is passed over the same way. The names depend
// only on the pictures' paths and their order, so running the same batch again writes the
// same workbooks again (replacing those of the earlier run).
std::vector<std::string> BatchWorkbookNames(std::span<const std::string> pictures, const std::string& folder,
                                            SaveFormat format = SaveFormat::kDefault);

struct BatchItem {
  std::string picture;
  std::string workbook;
};

// Told as the batch goes. The runner calls them one at a time (never two at once), from
// its worker threads.
struct BatchListener {
  // A row of item `item`'s picture was filled: `row` of `rows`.
  std::function<void(std::size_t item, int row, int rows)> rowFilled;
  // Item `item` is done, whatever came of it.
  std::function<void(std::size_t item, const PictureConversionOutcome& outcome)> finished;
};

// Converts every item, each on one of `workers` threads (at least 1, and no more than there
// are items), the items taken in order as threads come free. Returns the outcome of each
// item, in the items' order. The spreadsheet application is started through `registry`,
// which every thread shares: its servers must be registered before.
std::vector<PictureConversionOutcome> RunBatch(std::span<const BatchItem> items, const ConverterOptions& options,
                                               int workers, const BatchListener& listener = {},
                                               const AutomationRegistry& registry = DefaultAutomationRegistry());
