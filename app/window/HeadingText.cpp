#include "window/HeadingText.h"

#include <QRegularExpression>

namespace HeadingText {
namespace {

// Escaped punctuation stands in the private use area while markers are removed, so that `\*` is never one.
constexpr char16_t escapedBase = 0xE000;

QString hideEscapes(const QString& text) {
    static const QRegularExpression escape(QStringLiteral(R"(\\([!-/:-@\[-`{-~]))"));
    QString out;
    qsizetype at = 0;
    for (auto it = escape.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        out += QStringView(text).mid(at, match.capturedStart() - at);
        out += QChar(char16_t(escapedBase + match.captured(1).at(0).unicode()));
        at = match.capturedEnd();
    }
    out += QStringView(text).mid(at);
    return out;
}

// The escaped characters as they were written (`withBackslash`, inside code) or as they read.
QString showEscapes(const QString& text, bool withBackslash) {
    QString out;
    for (const QChar c : text) {
        if (c.unicode() >= escapedBase && c.unicode() < escapedBase + 0x80) {
            if (withBackslash) out += u'\\';
            out += QChar(char16_t(c.unicode() - escapedBase));
        } else {
            out += c;
        }
    }
    return out;
}

// Text outside code spans: links by their text, then emphasis markers until none is left (they nest).
QString withoutMarkers(QString text) {
    static const QRegularExpression link(QStringLiteral(R"(!?\[([^\]]*)\](?:\([^)]*\)|\[[^\]]*\]))"));
    static const QRegularExpression autolink(QStringLiteral(R"(<((?:https?|mailto):[^>\s]+)>)"));
    // `_` emphasis never starts or ends inside a word (snake_case stays); `*` and `~~` may.
    static const QRegularExpression stars(QStringLiteral(R"((\*\*|\*|~~)(?=\S)(.*?\S)\1)"));
    static const QRegularExpression underscores(
        QStringLiteral(R"((?<![\p{L}\p{N}])(__|_)(?=\S)(.*?\S)\1(?![\p{L}\p{N}]))"));
    text.replace(link, QStringLiteral("\\1")).replace(autolink, QStringLiteral("\\1"));
    for (QString before; before != text;) {
        before = text;
        text.replace(stars, QStringLiteral("\\2")).replace(underscores, QStringLiteral("\\2"));
    }
    return text;
}

}  // namespace

QString readable(const QString& markdown) {
    static const QRegularExpression code(QStringLiteral(R"((`+)(.+?)(?<!`)\1(?!`))"));
    const QString text = hideEscapes(markdown);
    QString out;
    qsizetype at = 0;
    for (auto it = code.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        out += showEscapes(withoutMarkers(text.mid(at, match.capturedStart() - at)), false);
        out += showEscapes(match.captured(2), true);  // a backslash in code is only a backslash
        at = match.capturedEnd();
    }
    return out + showEscapes(withoutMarkers(text.mid(at)), false);
}

}  // namespace HeadingText
