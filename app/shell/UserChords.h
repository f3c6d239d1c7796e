#pragma once

#include <QJsonObject>
#include <QSet>
#include <QString>
#include <optional>

#include "shell/KeyEquivalent.h"

// The chords a person chose for commands, kept in a file of the user's config folder as a JSON object of command
// name (the English menu title) → chord as Qt writes it ("Ctrl+Shift+Up"; "" for no chord). Names this version
// does not know, and chords it cannot read, stay in the file untouched: another version may know them.
class UserChords {
public:
    explicit UserChords(QString path = defaultPath());
    // $XDG_CONFIG_HOME/quillory/shortcuts.json
    static QString defaultPath();
    const QString& path() const { return path_; }

    // Reads the file; no file is no choice. False, with errorString(), when it cannot be read or is not a JSON
    // object: nothing is chosen then, and save() refuses to write over it.
    bool load();
    // Writes the file whole or not at all; false, with errorString(), when it cannot.
    bool save();
    const QString& errorString() const { return error_; }

    // The chord chosen for a command (an empty key: none); none when the default holds.
    std::optional<KeyEquivalent> chosen(const QString& name) const;
    void choose(const QString& name, const KeyEquivalent& key);
    void forget(const QString& name);
    // Forgets the choices of the commands `names`; those of commands this version does not know stay.
    void forget(const QSet<QString>& names);

private:
    QString path_;
    QJsonObject entries_;
    QString error_;
    bool unreadable_ = false;
};
