#pragma once

#include <QString>
#include <cstdint>

#include "PreviewHost.h"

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

// Scrolls the page to show `place` of the source at its top.
QString follow(const SourcePlace& place);

// What a render asks of the page once the text is in: nothing more; to wait until everything is drawn
// (printing); or that, and the rendered document as HTML (Copy Rendered HTML).
enum class Completion { rendered, ready, html };

// The scripts of one render, which answer through preview.reply with `token`: the whole text at `revision`,
// or the text of rendering `base` with its units [from, to) replaced by `text` (answered with {stale: true}
// when the page does not show `base`).
QString renderWhole(const QString& text, int64_t revision, Completion completion, const QString& token);
QString renderChange(int64_t base, int64_t from, int64_t to, const QString& text, int64_t revision,
                     Completion completion, const QString& token);

}  // namespace PreviewScript
