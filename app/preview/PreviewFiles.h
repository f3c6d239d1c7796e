#pragma once

#include <QString>
#include <optional>

// The files a document may reach from its preview: paths relative to its folder, and pictures
// turned into data URLs.
namespace PreviewFiles {

// Pictures larger than this are not sent to the page.
constexpr qint64 imageLimit = 12'000'000;

// Resolves a document-relative, percent-encoded path. None when the document is untitled, the path
// does not decode, is absolute, holds ":", does not exist, or leaves the document's folder through
// ".." or a symbolic link.
std::optional<QString> local(const std::optional<QString>& documentPath, const QString& path);

// "jpeg", "png", "webp" or "gif" for the picture extensions the page may show; none otherwise.
std::optional<QString> imageType(const QString& path);

// Reads a picture into "data:image/<type>;base64,…"; none when it is not a regular file of at most
// imageLimit bytes or cannot be read. Blocking: run it off the main thread.
std::optional<QString> imageData(const QString& path);

}  // namespace PreviewFiles
