/*
 * Turns the page's JSON messages into calls on the editor window and the preview. post() drops a
 * message unless it carries the secret of the current page load and the host's current revision,
 * then hands it to the branch its action names. Because the revisions match, line numbers and
 * offsets in a message refer to the text that owner.text() returns at that moment. Source edits
 * still check their arguments against that text and go through a single owner.replace(). Answers
 * to scripts take a separate path: reply() passes them to Preview::finished().
 */
#include "PreviewBridge.h"

#include <EditorCore/Graphemes.h>
#include <EditorCore/Markdown.h>
#include <EditorCore/TextLines.h>

#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUrl>
#include <algorithm>
#include <cmath>

#include "Preview.h"
#include "PreviewFiles.h"
#include "PreviewHost.h"
#include "PreviewInput.h"
#include "source/QtText.h"

using EditorCore::TextRange;

namespace {

// A JSON number that is an integer JavaScript represents exactly.
std::optional<int64_t> integer(const QJsonValue& value) {
    if (!value.isDouble()) return std::nullopt;
    const double number = value.toDouble();
    // The cast below is undefined for NaN, infinity and values beyond int64_t, so these are
    // refused first. 3.0 passes and gives 3; 3.5 and 1e300 give none.
    if (!std::isfinite(number) || std::trunc(number) != number || std::fabs(number) > 9007199254740992.0)
        return std::nullopt;
    return int64_t(number);
}

// A patch replaces the contents of one line: no terminator, and none of the vertical and page breaks that other
// programs take for one either.
bool breaksTheLine(char16_t c) { return EditorCore::TextLines::isTerminator(c) || c == u'\v' || c == u'\f'; }

}  // namespace

PreviewBridge::PreviewBridge(Preview& preview, PreviewHost& owner)
    : QObject(&preview), preview(preview), owner(owner) {}

void PreviewBridge::post(const QJsonValue& body) {
    if (preview.closed || !body.isObject()) return;
    const QJsonObject message = body.toObject();
    const QJsonValue secret = message.value(u"secret");
    // With no page loaded preview.secret is empty and would equal an empty string sent by the
    // page, so an empty secret refuses every message.
    if (preview.secret.isEmpty() || !secret.isString() || secret.toString() != preview.secret) return;
    const std::optional<int64_t> revision = integer(message.value(u"revision"));
    if (!revision || *revision != owner.revision()) return;
    const QString action = message.value(u"action").toString();
    // These actions need input in the preview within the time recent() allows. The others, such as
    // "scroll" and "image", are accepted without it, since the page sends them of its own accord
    // too.
    static const QStringList personal{"toggle", "edit", "patch", "copy", "link"};
    if (personal.contains(action) && !preview.input->recent()) return;
    // Under an input method composition the page may not touch the source or its caret.
    const bool composing = owner.hasMarkedText();
    if (action == u"focus") {
        const QJsonValue interactive = message.value(u"interactive");
        // Anything but a literal true, including a missing value, ends the interactive state.
        preview.interactive = interactive.isBool() && interactive.toBool() ? std::optional(*revision) : std::nullopt;
    } else if (action == u"cursor") {
        if (!composing) cursor(message, *revision);
    } else if (action == u"toggle") {
        if (!composing) toggle(message);
    } else if (action == u"edit") {
        const std::optional<int64_t> line = integer(message.value(u"line"));
        if (!composing && line && *line >= 0) owner.editLine(*line);
    } else if (action == u"patch") {
        if (!composing) patch(message);
    } else if (action == u"copy") {
        const QJsonValue text = message.value(u"text");
        if (text.isString()) QGuiApplication::clipboard()->setText(text.toString());
    } else if (action == u"link") {
        link(message);
    } else if (action == u"image") {
        image(message, *revision);
    } else if (action == u"scroll") {
        scrolled(message);
    }
}

void PreviewBridge::reply(const QJsonValue& request, const QJsonValue& ok, const QJsonValue& value) {
    // A reply carries neither secret nor revision: the token in `request` is what ties it to its
    // script. `value` is passed on unchecked, whatever its JSON type.
    if (!request.isString() || !ok.isBool()) return;
    preview.finished(request.toString(), ok.toBool(), value);
}

void PreviewBridge::cursor(const QJsonObject& message, int64_t revision) {
    // Cleared before anything is checked, so a message without a usable line leaves no caret
    // instead of the previous one.
    preview.cursor.reset();
    const QJsonValue end = message.value(u"end");
    if (end.isBool() && end.toBool()) {
        preview.cursor = Preview::Cursor{revision, int64_t(owner.textLength())};
        return;
    }
    const std::optional<int64_t> line = integer(message.value(u"line"));
    if (!line) return;
    const QString text = owner.text();
    const std::optional<TextRange> range = EditorCore::Markdown::lineRange(*line, QtText::view(text));
    if (!range) return;
    const int64_t start = range->location;
    const int64_t last = EditorCore::TextLines::contentsEnd(QtText::view(text), *range);
    // The end of the line's contents is the fallback when the column is missing, negative, past
    // the end or inside a character. With contents from 10 to 13, column 2 gives 12, while column
    // 9 gives 13.
    int64_t location = last;
    const std::optional<int64_t> column = integer(message.value(u"column"));
    if (column && *column >= 0 && start + *column <= last) {
        // Only where a composed character sequence begins: never inside a surrogate pair or
        // before a combining mark.
        if (EditorCore::Graphemes::isBoundary(QtText::view(text), start + *column)) location = start + *column;
    }
    preview.cursor = Preview::Cursor{revision, location};
}

void PreviewBridge::scrolled(const QJsonObject& message) {
    const QString edge = message.value(u"edge").toString();
    if (edge == u"top" || edge == u"bottom") {
        owner.previewScrolled({0, 0, edge == u"top" ? SourcePlace::Edge::top : SourcePlace::Edge::bottom});
        return;
    }
    const std::optional<int64_t> line = integer(message.value(u"line"));
    const QJsonValue within = message.value(u"within");
    // NaN would pass through the clamp below unchanged, so it is refused here; a finite 1.2 is
    // accepted and becomes 1.0.
    if (!line || *line < 0 || !within.isDouble() || !std::isfinite(within.toDouble())) return;
    owner.previewScrolled({*line, std::clamp(within.toDouble(), 0.0, 1.0), SourcePlace::Edge::none});
}

void PreviewBridge::toggle(const QJsonObject& message) {
    const std::optional<int64_t> line = integer(message.value(u"line"));
    if (!line || *line < 0) return;
    const QString text = owner.text();
    const std::optional<EditorCore::Toggle> toggled = EditorCore::Markdown::toggle(*line, QtText::view(text));
    if (!toggled) return;
    // The current selection is handed back as it stands, so a toggle in the page does not move the
    // caret to the changed place.
    owner.replace(toggled->range, QtText::string(toggled->replacement), owner.selectedRange());
}

void PreviewBridge::patch(const QJsonObject& message) {
    const std::optional<int64_t> line = integer(message.value(u"line"));
    const std::optional<int64_t> offset = integer(message.value(u"offset"));
    const QJsonValue beforeValue = message.value(u"before");
    const QJsonValue afterValue = message.value(u"after");
    if (!line || !offset || !beforeValue.isString() || !afterValue.isString()) return;
    const QString before = beforeValue.toString();
    const QString after = afterValue.toString();
    // One such character drops the whole patch; it is not stripped from the text.
    for (const QChar c : after) {
        if (breaksTheLine(c.unicode())) return;
    }
    const QString text = owner.text();
    const std::optional<TextRange> range = EditorCore::Markdown::lineRange(*line, QtText::view(text));
    if (!range || *offset < 0 || *offset > range->length) return;
    // Keeps `before` within the line's range: at offset 7 of a range of 10 units, 3 remain, so a
    // `before` of 4 units is refused.
    if (range->length - *offset < before.size()) return;
    const int64_t at = range->location + *offset;
    // A patch edits only what the page saw; after a change it no longer matches and is dropped.
    if (QStringView(text).mid(qsizetype(at), before.size()) != before) return;
    // The caret ends up behind the new text: 4 units put in at 20 leave an empty selection at 24.
    owner.replace(TextRange{at, before.size()}, after, TextRange{at + after.size(), 0});
}

void PreviewBridge::link(const QJsonObject& message) {
    const QJsonValue href = message.value(u"href");
    if (!href.isString()) return;
    const QUrl url(href.toString());
    // The order matters: takeOpen() uses up the one link an action allows, so an invalid URL is
    // turned away before it. A link refused further down has already used it up.
    if (!url.isValid() || !preview.input->takeOpen()) return;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"https" || scheme == u"http" || scheme == u"mailto") {
        QDesktopServices::openUrl(url);
        return;
    }
    // Anything else must be a path relative to the document; the fragment or query of a link to
    // another document is not part of its file name.
    if (!scheme.isEmpty() || !url.authority().isEmpty() || href.toString().contains(u':')) return;
    // The path stays percent-encoded because local() decodes it. "50%25.md" becomes "50%.md"
    // there; decoded here already, its bare "%" would fail the strict decoding.
    const std::optional<QString> path = PreviewFiles::local(owner.documentPath(), url.path(QUrl::FullyEncoded));
    if (!path) return;
    static const QStringList markdown{"md", "markdown", "mdown", "mkd", "mkdn"};
    if (markdown.contains(QFileInfo(*path).suffix().toLower())) owner.openFile(*path);
}

void PreviewBridge::image(const QJsonObject& message, int64_t revision) {
    const QJsonValue path = message.value(u"path");
    const QJsonValue id = message.value(u"id");
    if (!path.isString() || !id.isString()) return;
    const std::optional<QString> file = PreviewFiles::local(owner.documentPath(), path.toString());
    // The extension is checked before the load starts, so other files in the document's folder are
    // never read for the page.
    if (file && PreviewFiles::imageType(*file)) preview.loadImage(*file, id.toString(), revision);
}
