#pragma once

#include <QString>

class QAction;

// One link of the focus chain that menu items without an explicit target travel: the focused widget and
// its ancestors, each followed by its own next responders (an editor window's document), then the
// application. A menu item names its action with the "action" property (e.g. "saveDocument:"), and may
// carry an integer "tag" property and a represented object in QAction::data().
class Responder {
public:
    virtual ~Responder() = default;

    virtual bool respondsTo(const QString& action) const = 0;

    // Enabled state of an item this responder handles; a disabled item may say why in `reason`.
    virtual bool validate(QAction* item, QString* reason) {
        (void)item;
        (void)reason;
        return true;
    }

    virtual void perform(QAction* item) = 0;

    // The responder that follows this one before the chain climbs to the parent widget.
    virtual Responder* nextResponder() const { return nullptr; }
};
