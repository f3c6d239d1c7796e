#include "platform/KeyNameTranslator.h"

#include <cstring>

QString KeyNameTranslator::translate(const char* context, const char* sourceText, const char*, int) const {
    // Qt looks key names up in the context "QShortcut".
    if (context && std::strcmp(context, "QShortcut") == 0) return QString::fromUtf8(sourceText);
    return {};
}
