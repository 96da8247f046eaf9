#pragma once

#include <span>
#include <string>
#include <string_view>

#include "render/workbook/deflated_part.h"
#include "render/workbook/replacing_file.h"

// Stores the already deflated `parts`, in order, as the entries of a zip container written to
// `file` (minizip in raw mode, so nothing is compressed twice); a part marked stored goes in
// uncompressed, with no extra field. False when writing failed; `file` then says why.
bool WriteZipContainer(ReplacingFile& file, std::span<const DeflatedPart> parts);

// `content` as a part to be stored uncompressed.
DeflatedPart StoredPart(std::string name, std::string_view content);
