#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

#include "shell/MenuCommand.h"

class KeyCap;

// A picture of the keyboard under the list of keyboard shortcuts. For the chord of the selected row it lights the
// chord's keys and labels every key with the command that the same modifiers and that key run; keys that run
// nothing there are dimmed. Clicking a key looks its chord up; clicking a modifier moves to another layer of
// modifiers. Built once from the command catalog.
class ShortcutMap final : public QWidget {
    Q_OBJECT

public:
    ShortcutMap(const QList<MenuCommand>& commands, QWidget* parent);

    // Labels the keys with the chords of `commands` (when a chord changed) and shows the selected chord again.
    void bind(const QList<MenuCommand>& commands);
    // Shows the layer of `chord` with its keys lit; the empty chord shows the Ctrl (⌘) layer with nothing lit.
    void show(const QString& chord);
    // The chord `key` stands for in `layer` (the modifiers of a chord, in symbol form).
    QString target(const QString& key, const QString& layer) const;
    // Called with the chord of an enabled key when it is clicked.
    std::function<void(const QString& chord)> select;

    const QString& selected() const { return selected_; }
    const std::vector<KeyCap*>& caps() const { return caps_; }
    // The first key whose label is `label`.
    KeyCap* cap(const QString& label) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void collect(const QList<MenuCommand>& commands);
    void pick(const KeyCap& cap);

    QHash<QString, QString> bindings_;  // chord → title of the command it runs (the later one when two share it)
    QStringList ordered_;               // every chord of the catalog, in catalog order
    QString selected_;
    std::vector<KeyCap*> caps_;
};
