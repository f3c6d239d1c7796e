#pragma once

#include <EditorCore/Text.h>

#include <QCoreApplication>
#include <QHash>
#include <QString>
#include <memory>
#include <optional>

class MultiCursorView;
class QMenu;
class SpellDictionary;

// Continuous spell checking of a view: off until enabled; then misspelled words of the visible lines
// are underlined (display only) and the context menu offers suggestions.
class SpellChecking {
    Q_DECLARE_TR_FUNCTIONS(SpellChecking)

public:
    explicit SpellChecking(MultiCursorView& view);
    ~SpellChecking();

    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    // Underlines the misspelled words of the visible lines.
    void check();
    // The misspelled word at a UTF-16 offset, if spell checking is on and there is one.
    std::optional<EditorCore::TextRange> misspelledWord(qint64 offset);
    // Puts the suggestions for the misspelled word at `offset` at the top of `menu`.
    void addSuggestions(QMenu& menu, qint64 offset);

private:
    bool isCorrect(const QString& word);
    // Whether a component position lies in code, which is not checked.
    bool isCode(qint64 position) const;
    void clear();

    MultiCursorView& view_;
    bool enabled_ = false;
    std::unique_ptr<SpellDictionary> dictionary_;
    QHash<QString, bool> known_;
};
