#include "FakeHost.h"

#include "preview/Preview.h"

void FakeHost::setText(const QString& text) {
    source = text;
    ++revisionCount;
    if (preview) preview->requestRefresh();
}

void FakeHost::replace(EditorCore::TextRange range, const QString& with, EditorCore::TextRange select) {
    ++replacements;
    selection = select;
    setText(QString(source).replace(qsizetype(range.location), qsizetype(range.length), with));
}
