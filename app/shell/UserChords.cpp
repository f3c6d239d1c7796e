/*
 * Keeps a person's shortcuts as the raw JSON object read from the file and interprets an entry
 * when chosen() looks it up. Entries that cannot be interpreted therefore go back to the file on
 * save(). Changes stay in memory until save(), which writes the whole object, so load() has to
 * come first or the file's earlier entries are lost.
 */
#include "shell/UserChords.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStandardPaths>

#include "shell/Localization.h"

UserChords::UserChords(QString path) : path_(std::move(path)) {}

QString UserChords::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/quillory/shortcuts.json");
}

bool UserChords::load() {
    entries_ = {};
    error_.clear();
    unreadable_ = false;
    QFile file(path_);
    // A missing file leaves unreadable_ false, so a later save() may create it.
    if (!file.exists()) return true;
    QJsonParseError parsed{};
    const QJsonDocument document =
        file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll(), &parsed) : QJsonDocument();
    if (!document.isObject()) {
        unreadable_ = true;
        error_ = Localization::text("The shortcuts in “%1” could not be read: %2")
                     .arg(QDir::toNativeSeparators(path_),
                          file.error() != QFileDevice::NoError ? file.errorString() : parsed.errorString());
        return false;
    }
    entries_ = document.object();
    return true;
}

bool UserChords::save() {
    if (unreadable_) {
        // A file a person wrote by hand and got wrong is theirs to mend; it is never replaced.
        return false;
    }
    // Cleared after the refusal above, so that errorString() still gives load()'s reason when
    // save() refuses.
    error_.clear();
    QDir().mkpath(QFileInfo(path_).path());
    // QSaveFile writes to a temporary file that replaces the real one on commit(); returning
    // before that leaves the old file as it was.
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(entries_).toJson()) < 0 || !file.commit()) {
        error_ = Localization::text("The shortcuts could not be saved to “%1”: %2")
                     .arg(QDir::toNativeSeparators(path_), file.errorString());
        return false;
    }
    return true;
}

std::optional<KeyEquivalent> UserChords::chosen(const QString& name) const {
    const QJsonValue value = entries_.value(name);
    if (!value.isString()) return std::nullopt;
    const QString text = value.toString();
    // An empty string is a choice of no chord, unlike a missing entry, which returns nullopt and
    // lets the default hold.
    if (text.isEmpty()) return KeyEquivalent{};
    const QKeySequence keys = QKeySequence::fromString(text, QKeySequence::PortableText);
    // A sequence such as "Ctrl+K, Ctrl+C" parses to two chords and is treated as no choice,
    // because a command takes a single one.
    if (keys.count() != 1) return std::nullopt;
    return KeyEquivalent::of(keys[0]);
}

void UserChords::choose(const QString& name, const KeyEquivalent& key) {
    entries_.insert(name, key.keySequence().toString(QKeySequence::PortableText));
}

// Brings the default back; to leave a command without a chord, choose() an empty key instead.
void UserChords::forget(const QString& name) { entries_.remove(name); }

void UserChords::forget(const QSet<QString>& names) {
    for (const QString& name : names) entries_.remove(name);
}
