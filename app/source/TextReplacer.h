#pragma once

#include <EditorCore/Text.h>

#include <QString>

// The only way a command changes the source text: one replacement that forms exactly one undo step,
// never merged with typing before or after it. The editor window implements it (it decides, for
// example, whether the selection is scrolled into view); a view without a window uses its own.
class TextReplacer {
public:
    virtual ~TextReplacer() = default;

    // Replaces `range` (UTF-16) with `text` and selects `selection`; false when the view refused it.
    virtual bool replace(EditorCore::TextRange range, const QString& text, EditorCore::TextRange selection) = 0;
};
