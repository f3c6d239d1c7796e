#pragma once

#include <QString>

#include <cstdint>

// Text that goes into scripts run in the preview page.
namespace PreviewScript {

// A JavaScript string literal (double-quoted) that reads back as exactly `text`, lone surrogates
// included.
QString literal(const QString& text);

// The shortest decimal text that reads back as the same double.
QString number(double value);

// Scrolls the page to the block rendered from the 0-based source `line`, when there is one (once it is
// rendered, when it waits).
QString lineScroll(int64_t line);

}  // namespace PreviewScript
