#pragma once

#include <QKeyCombination>
#include <QObject>
#include <QPointer>
#include <memory>

#include "shell/ShortcutResolver.h"

class QAction;
class QWidget;

// Gives a command the next chord pressed, from the keyboard shortcuts list. The chord is caught before any command
// runs; one the desktop or an input method takes is warned about, one another command has is offered as a swap.
class ChordEditor final : public QObject {
    Q_OBJECT

public:
    // `window` is the top-level window whose keys are caught.
    explicit ChordEditor(QWidget* window, QObject* parent = nullptr);
    ~ChordEditor() override;

    void capture(QAction* item);
    void cancel();
    bool isCapturing() const { return resolver_ != nullptr; }

    // Gives `item` the chord `keys` after the checks above, asked of the person through Alerts; true when the
    // command's chord changed.
    static bool change(QWidget* parent, QAction* item, QKeyCombination keys);
    // Gives `item` its chord of the command table back (swapping with the command that has it now).
    static bool reset(QWidget* parent, QAction* item);
    // Gives every command its chord of the command table back, once the person confirms.
    static bool resetAll(QWidget* parent);

Q_SIGNALS:
    // Capturing ended; `changed` when the command's chord changed.
    void finished(bool changed);

private:
    void answered(const ShortcutResolver::Answer& answer);

    QPointer<QWidget> window_;
    QPointer<QAction> item_;
    std::unique_ptr<ShortcutResolver, void (*)(ShortcutResolver*)> resolver_{nullptr, nullptr};
};
