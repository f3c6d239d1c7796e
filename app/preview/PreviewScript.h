#pragma once

#include <QString>

// Text that goes into scripts run in the preview page.
namespace PreviewScript {

// A JavaScript string literal (double-quoted) that reads back as exactly `text`, lone surrogates
// included.
QString literal(const QString& text);

// The shortest decimal text that reads back as the same double.
QString number(double value);

}  // namespace PreviewScript
