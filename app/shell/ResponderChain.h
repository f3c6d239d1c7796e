#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "shell/CommandRow.h"

class QAction;
class QMenu;
class QWidget;
class TextFieldTarget;

// Dispatches menu commands along the focus chain: the focused widget (a text field plays the text role itself),
// the widget's ancestors that are Responders, each followed by its nextResponder() links, then `last` (the
// application). A command goes to the first link that plays its role (CommandRow).
//
// Commands start from the focus of the active window as the person left it: while a menu is open the keyboard
// focus sits in the menu bar or the menu, which must not decide what the menu shows.
class ResponderChain final : public QObject {
    Q_OBJECT

public:
    explicit ResponderChain(Responder* last, QObject* parent = nullptr);
    ~ResponderChain() override;

    // The widget commands start from: the last widget focused in the active window (the window that was
    // active last when none is), never a menu or the menu bar; the window itself when it had no focus.
    QWidget* origin() const;
    // The chain from `from` (default: origin()).
    QList<Responder*> chain(QWidget* from = nullptr) const;
    // The responder that plays the role of the item's command, or null when none on the chain does.
    Responder* handler(QAction* item, QWidget* from = nullptr) const;
    // Enabled state, reason and check mark of the item's command now. No handler: disabled.
    Availability validate(QAction* item, QWidget* from = nullptr) const;
    // Validates and performs; a disabled or unhandled command sounds the alert and returns false.
    bool perform(QAction* item, QWidget* from = nullptr) const;

    // Items of `menu` are validated each time it opens; after it closes they are enabled again so that their
    // shortcuts reach perform(), which validates at that moment.
    void watch(QMenu* menu);
    // Makes a triggered item (from its menu or its shortcut) travel the chain.
    void dispatch(QAction* item);

private:
    // The responder that plays the role of the item's command and what it says of it.
    std::optional<std::pair<Responder*, Availability>> resolve(QAction* item, QWidget* from) const;
    void noteFocus(QWidget* now);

    Responder* last_;
    std::unique_ptr<TextFieldTarget> field_;
    // Top-level window → the widget last focused in it, most recently focused window first.
    std::vector<std::pair<QPointer<QWidget>, QPointer<QWidget>>> focus_;
};
