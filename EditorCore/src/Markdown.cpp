#include <EditorCore/Markdown.h>

#include "TextLines.h"

namespace EditorCore::Markdown {

Text newline(TextView in) {
    const int64_t end = TextLines::contentsEnd(in, 0);
    const int64_t length = TextLines::terminatorLength(in, end);
    return length > 0 ? Text(in.substr(static_cast<size_t>(end), static_cast<size_t>(length))) : Text(u"\n");
}

}  // namespace EditorCore::Markdown
