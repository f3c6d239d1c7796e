#pragma once

#include <QtGlobal>
#include <cstdint>

// A hook for benchmarks that time a key until the preview shows it: with QUILLORY_PREVIEW_PROBE naming a file,
// each rendering the page completed is appended to it as "MILLISECONDS REVISION LENGTH" (the monotonic clock, the
// text's revision and its length in UTF-16 units). Without it, nothing is written.
namespace PreviewProbe {

void rendered(int64_t revision, qsizetype length);

}  // namespace PreviewProbe
