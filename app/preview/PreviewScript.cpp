/*
 * Builds the JavaScript source that drives the preview page, without running it. Text and tokens
 * pass through literal(), so that quotes or line breaks in them cannot end the string early.
 * lineScroll() and follow() are bare calls, while renderWhole() and renderChange() supply a body
 * that rendering() wraps in an async function reporting through preview.reply.
 */
#include "PreviewScript.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace PreviewScript {

QString literal(const QString& text) {
    static constexpr char hex[] = "0123456789abcdef";
    QString out;
    out.reserve(text.size() + text.size() / 8 + 2);
    out.append(u'"');
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
            case u'"':
                out.append(u"\\\"");
                continue;
            case u'\\':
                out.append(u"\\\\");
                continue;
            case u'\n':
                out.append(u"\\n");
                continue;
            case u'\r':
                out.append(u"\\r");
                continue;
            case u'\t':
                out.append(u"\\t");
                continue;
            default:
                break;
        }
        // Control characters, the two characters that end a line inside a literal in older engines,
        // and surrogates (a lone one would not survive the trip as text) are escaped.
        if (u < 0x20 || u == 0x2028 || u == 0x2029 || (u >= 0xd800 && u <= 0xdfff)) {
            // Four hex digits, highest first: 0x2028 gives 2, 0, 2, 8. A surrogate pair becomes
            // two such escapes, which JavaScript reads back as one character.
            const std::array<char16_t, 6> escaped{u'\\',
                                                  u'u',
                                                  char16_t(hex[u >> 12]),
                                                  char16_t(hex[(u >> 8) & 15]),
                                                  char16_t(hex[(u >> 4) & 15]),
                                                  char16_t(hex[u & 15])};
            out.append(QStringView(escaped.data(), escaped.size()));
        } else {
            out.append(c);
        }
    }
    out.append(u'"');
    return out;
}

QString number(double value) {
    // Large enough, as the shortest form of a double takes at most 24 characters.
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
}

QString lineScroll(int64_t line) { return QStringLiteral("preview.scrollToLine(%1)").arg(line); }

QString follow(const SourcePlace& place) {
    const int edge = place.edge == SourcePlace::Edge::top ? -1 : place.edge == SourcePlace::Edge::bottom ? 1 : 0;
    return QStringLiteral("preview.follow(%1,").arg(place.line) + number(std::clamp(place.within, 0.0, 1.0)) +
           QStringLiteral(",%1)").arg(edge);
}

namespace {

// runJavaScript does not await promises: the page answers through the channel with the request's token. The
// script's own value says whether the page has its entry points.
QString rendering(const QString& body, Completion completion, const QString& token) {
    QString script = QStringLiteral("(async()=>{") + body;
    if (completion != Completion::rendered) script += QStringLiteral("await preview.ready();");
    if (completion == Completion::html) script += QStringLiteral("return preview.copyHTML()");
    const QString request = literal(token);
    // A body without a return resolves to undefined, sent as null. A throw in the body becomes a
    // rejection, answered with false and the error text. If preview itself is missing, the handler
    // fails too and no answer comes; only the closing typeof test, evaluated without waiting for
    // the promise, tells the caller so.
    return script + QStringLiteral("})().then(r=>preview.reply(") + request +
           QStringLiteral(",true,r===undefined?null:r),e=>preview.reply(") + request +
           QStringLiteral(",false,String(e)));typeof preview==='object'&&typeof preview.reply==='function'");
}

}  // namespace

QString renderWhole(const QString& text, int64_t revision, Completion completion, const QString& token) {
    return rendering(
        QStringLiteral("preview.render(") + literal(text) + u',' + QString::number(revision) + QStringLiteral(");"),
        completion, token);
}

QString renderChange(int64_t base, int64_t from, int64_t to, const QString& text, int64_t revision,
                     Completion completion, const QString& token) {
    // The text is joined on after the last arg(), so a %1 in the document is not taken for a
    // placeholder. A refused change returns before any wait for ready and is still answered with
    // true, so the caller must look for stale in the value.
    return rendering(QStringLiteral("if(!preview.change(%1,%2,%3,").arg(base).arg(from).arg(to) + literal(text) + u',' +
                         QString::number(revision) + QStringLiteral("))return{stale:true};"),
                     completion, token);
}

}  // namespace PreviewScript
