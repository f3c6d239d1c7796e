#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// A path to open, perhaps at a 1-based line: what `quillory PATH[:LINE]` asks for.
struct OpenRequest {
    QString path;  // absolute
    std::optional<int> line;

    // "notes.md:12" → notes.md at line 12. The suffix counts as a line only when it is all digits and fits an
    // int, and the whole argument is not itself an existing file; otherwise the argument is the path. Relative
    // paths are resolved against `directory`.
    static OpenRequest parse(const QString& argument, const QString& directory);
    static QList<OpenRequest> parse(const QStringList& arguments, const QString& directory);

    // The hand-over between two instances.
    static QByteArray encode(const QList<OpenRequest>& requests);
    static std::optional<QList<OpenRequest>> decode(const QByteArray& data);

    friend bool operator==(const OpenRequest&, const OpenRequest&) = default;
};
