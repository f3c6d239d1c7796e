#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <utility>

#include "shell/CommandId.h"
#include "shell/KeyEquivalent.h"
#include "shell/Responder.h"

class QAction;
class QWidget;

// Whether a menu command can run now, why not (when its handler says), and the check mark of a toggle.
struct Availability {
    bool enabled = true;
    QString reason;
    std::optional<bool> checked;
};

// What a command's handler is given: the item chosen and the widget that had the focus of the window it acts on.
struct CommandContext {
    QAction& item;
    QWidget* focus;
};

// How a command reaches the code that runs it: the first responder of the focus chain that plays the role
// `Role` (an interface such as EditorMenuTarget) handles it.
class CommandHandler {
public:
    CommandHandler() = default;

    template <class Role>
    using Perform = std::function<void(Role&, const CommandContext&)>;
    template <class Role>
    using Validate = std::function<Availability(const Role&, const CommandContext&)>;

    template <class Role>
    static CommandHandler of(Perform<Role> perform, Validate<Role> validate = {}) {
        CommandHandler handler;
        handler.validate_ = [validate](Responder& responder,
                                       const CommandContext& context) -> std::optional<Availability> {
            const auto* target = dynamic_cast<const Role*>(&responder);
            if (!target) return std::nullopt;
            return validate ? validate(*target, context) : Availability{};
        };
        handler.perform_ = [perform](Responder& responder, const CommandContext& context) {
            if (auto* target = dynamic_cast<Role*>(&responder)) perform(*target, context);
        };
        return handler;
    }

    // None when `responder` does not play the role.
    std::optional<Availability> validate(Responder& responder, const CommandContext& context) const {
        return validate_ ? validate_(responder, context) : std::nullopt;
    }
    void perform(Responder& responder, const CommandContext& context) const {
        if (perform_) perform_(responder, context);
    }

private:
    std::function<std::optional<Availability>(Responder&, const CommandContext&)> validate_;
    std::function<void(Responder&, const CommandContext&)> perform_;
};

// One menu command: its id, its English title, its key, and its handler. The menus, the header buttons, the palette
// and the tests all read these rows.
struct CommandRow {
    CommandId id;
    QString title;
    KeyEquivalent key;
    CommandHandler handler;
};
