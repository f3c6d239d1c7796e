#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QWidget;
class Responder;

// Dispatches menu items along the focus chain. An item whose "target" property holds a QObject that is a
// Responder goes there; any other item goes to the first of: the focused widget and its ancestors (each a
// Responder when it implements the interface, followed by its nextResponder() links), then `last` (the
// application).
class ResponderChain final : public QObject {
    Q_OBJECT

public:
    explicit ResponderChain(Responder* last, QObject* parent = nullptr);

    // The chain from `from` (default: the focused widget, else the active window).
    QList<Responder*> chain(QWidget* from = nullptr) const;
    // Who would handle the item now; nullptr when nobody does.
    Responder* responder(QAction* item, QWidget* from = nullptr) const;
    // Enabled state, and why not in `reason` when the handler says so. No handler: disabled.
    bool validate(QAction* item, QString* reason = nullptr, QWidget* from = nullptr) const;
    // Validates and performs; a disabled or unhandled item sounds the alert and returns false.
    bool perform(QAction* item, QWidget* from = nullptr) const;

    // Items of `menu` are validated each time it opens; after it closes they are enabled again so that their
    // shortcuts reach perform(), which validates at that moment.
    void watch(QMenu* menu);
    // Makes a triggered item (from its menu or its shortcut) travel the chain.
    void dispatch(QAction* item);

private:
    Responder* last_;
};
