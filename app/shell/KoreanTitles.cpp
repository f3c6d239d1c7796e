#include "shell/KoreanTitles.h"

#include <QFile>
#include <QtEndian>
#include <array>

#include "shell/Localization.h"

namespace {

// The layout of a compiled translation as Qt's lrelease writes it: a magic number, then blocks of a tag byte and
// a big-endian length; the messages block is a run of records, each a list of tagged fields ending with `end`.
constexpr std::array<unsigned char, 16> magic{0x3c, 0xb8, 0x64, 0x18, 0xca, 0xef, 0x9c, 0x95,
                                              0xcd, 0x21, 0x1c, 0xbf, 0x60, 0xa1, 0xbd, 0xdd};
constexpr unsigned char messagesBlock = 0x69;

enum Field : unsigned char {
    end = 1,
    sourceText16 = 2,
    translation = 3,
    context16 = 4,
    obsolete1 = 5,
    sourceText = 6,
    context = 7,
    comment = 8,
};

class Reader {
public:
    explicit Reader(QByteArrayView data) : data_(data) {}

    bool atEnd() const { return at_ >= data_.size(); }
    std::optional<unsigned char> byte() {
        if (atEnd()) return std::nullopt;
        return static_cast<unsigned char>(data_[at_++]);
    }
    std::optional<quint32> length() {
        if (data_.size() - at_ < 4) return std::nullopt;
        const quint32 value = qFromBigEndian<quint32>(data_.data() + at_);
        at_ += 4;
        return value;
    }
    // The next `count` bytes; none when fewer are left.
    std::optional<QByteArrayView> bytes(quint32 count) {
        if (quint64(data_.size() - at_) < count) return std::nullopt;
        const QByteArrayView taken = data_.sliced(at_, count);
        at_ += count;
        return taken;
    }

private:
    QByteArrayView data_;
    qsizetype at_ = 0;
};

QString fromUtf16BigEndian(QByteArrayView bytes) {
    QString text(bytes.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) text[i] = QChar(qFromBigEndian<quint16>(bytes.data() + 2 * i));
    return text;
}

// The records of a messages block; none at the first field that does not fit.
std::optional<QList<KoreanTitles::Message>> readMessages(QByteArrayView block) {
    QList<KoreanTitles::Message> messages;
    Reader reader(block);
    while (!reader.atEnd()) {
        KoreanTitles::Message message;
        bool translated = false;
        for (;;) {
            const std::optional<unsigned char> tag = reader.byte();
            if (!tag) return std::nullopt;
            if (*tag == end) break;
            if (*tag == obsolete1) {
                if (!reader.length()) return std::nullopt;
                continue;
            }
            const std::optional<quint32> size = reader.length();
            if (!size) return std::nullopt;
            // A null translation is written as the length 0xFFFFFFFF with no bytes.
            if (*tag == translation && *size == 0xFFFFFFFF) continue;
            const std::optional<QByteArrayView> bytes = reader.bytes(*size);
            if (!bytes) return std::nullopt;
            switch (*tag) {
                case translation:
                    // Plural forms follow the first translation; the title is the first.
                    if (!translated) message.translation = fromUtf16BigEndian(*bytes);
                    translated = true;
                    break;
                case sourceText:
                    message.source = QString::fromUtf8(*bytes);
                    break;
                case context:
                    message.context = QString::fromUtf8(*bytes);
                    break;
                case sourceText16:
                case context16:
                case comment:
                    break;
                default:
                    return std::nullopt;
            }
        }
        messages.append(message);
    }
    return messages;
}

struct Tables {
    QHash<QString, QString> translations;
    QHash<QString, QString> englishTitles;
};

const Tables& tables() {
    static const Tables made = [] {
        Tables result;
        QFile file(QStringLiteral(":/translations/quillory_ko.qm"));
        if (!file.open(QIODevice::ReadOnly)) return result;
        const QByteArray compiled = file.readAll();
        const std::optional<QList<KoreanTitles::Message>> messages = KoreanTitles::read(compiled);
        if (!messages) return result;
        for (const KoreanTitles::Message& message : *messages) {
            const bool ours = message.context.isEmpty() || message.context == QLatin1String(Localization::context);
            if (!ours || message.source.isEmpty() || message.translation.isEmpty()) continue;
            result.translations.insert(message.source, message.translation);
            const auto known = result.englishTitles.constFind(message.translation);
            if (known == result.englishTitles.cend() || message.source < *known)
                result.englishTitles.insert(message.translation, message.source);
        }
        return result;
    }();
    return made;
}

}  // namespace

const QHash<QString, QString>& KoreanTitles::translations() { return tables().translations; }

const QHash<QString, QString>& KoreanTitles::englishTitles() { return tables().englishTitles; }

std::optional<QList<KoreanTitles::Message>> KoreanTitles::read(QByteArrayView compiled) {
    if (compiled.size() < qsizetype(magic.size()) ||
        !std::equal(magic.begin(), magic.end(), reinterpret_cast<const unsigned char*>(compiled.data())))
        return std::nullopt;
    Reader reader(compiled.sliced(magic.size()));
    QList<Message> messages;
    while (!reader.atEnd()) {
        const std::optional<unsigned char> tag = reader.byte();
        const std::optional<quint32> size = reader.length();
        if (!tag || !size) return std::nullopt;
        const std::optional<QByteArrayView> block = reader.bytes(*size);
        if (!block) return std::nullopt;
        if (*tag != messagesBlock) continue;
        std::optional<QList<Message>> read = readMessages(*block);
        if (!read) return std::nullopt;
        messages.append(*read);
    }
    return messages;
}
