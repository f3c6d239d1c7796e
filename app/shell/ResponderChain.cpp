/*
 * Turns a menu item into a call on one responder. Focus changes feed a memory with one widget per
 * window, origin() picks the starting widget from it, chain() lists the responders from there
 * upwards, and resolve() stops at the first that answers for the command. handler(), validate()
 * and perform() share resolve(), so a menu's enabled state and a shortcut's effect follow the same
 * rule.
 */
#include "shell/ResponderChain.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>
#include <algorithm>

#include "shell/Alerts.h"
#include "shell/CommandRegistry.h"
#include "shell/TextFieldTarget.h"

namespace {
// The menu bar and open menus take the keyboard while a person browses the menus; they are not a place commands
// act on.
bool isMenu(const QWidget* widget) {
    for (const QWidget* each = widget; each; each = each->parentWidget())
        if (qobject_cast<const QMenuBar*>(each) || qobject_cast<const QMenu*>(each)) return true;
    return false;
}
}  // namespace

ResponderChain::ResponderChain(Responder* last, QObject* parent)
    : QObject(parent), last_(last), field_(std::make_unique<TextFieldTarget>()) {
    if (qApp) connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { noteFocus(now); });
}

// Defined here, where TextFieldTarget is complete: the unique_ptr in the header cannot delete a
// type that is only declared.
ResponderChain::~ResponderChain() = default;

void ResponderChain::noteFocus(QWidget* now) {
    // The new focus is null when the application loses it; ignoring that keeps the last widget on
    // record for origin().
    if (!now || isMenu(now)) return;
    QWidget* window = now->window();
    // Leaves at most one entry per window and drops windows that were destroyed. With A, B
    // recorded, focus in B gives B, A.
    std::erase_if(focus_, [window](const auto& entry) { return !entry.first || entry.first == window; });
    focus_.insert(focus_.begin(), {window, now});
}

QWidget* ResponderChain::origin() const {
    QWidget* window = QApplication::activeWindow();
    if (!window) {
        const auto shown = std::find_if(focus_.begin(), focus_.end(),
                                        [](const auto& entry) { return entry.first && entry.first->isVisible(); });
        if (shown == focus_.end()) return nullptr;
        window = shown->first;
    }
    for (const auto& [top, focused] : focus_) {
        // The remembered widget may since have been deleted, hidden or moved to another window;
        // then the window's own focus widget is tried.
        if (top == window && focused && focused->isVisible() && window->isAncestorOf(focused)) return focused;
    }
    QWidget* focused = window->focusWidget();
    return focused && !isMenu(focused) ? focused : window;
}

QList<Responder*> ResponderChain::chain(QWidget* from) const {
    if (!from) from = origin();
    QList<Responder*> result;
    auto append = [&result](Responder* responder) {
        // A responder reachable twice (a document named by two views) is asked once; this also ends cycles.
        for (; responder && !result.contains(responder); responder = responder->nextResponder()) {
            result.append(responder);
        }
    };
    // One field object serves every call and is set anew here, so use a returned list before
    // chain() runs again.
    field_->setField(TextFieldTarget::field(from));
    if (TextFieldTarget::field(from)) append(field_.get());
    for (QWidget* widget = from; widget; widget = widget->parentWidget()) append(dynamic_cast<Responder*>(widget));
    append(last_);
    return result;
}

std::optional<std::pair<Responder*, Availability>> ResponderChain::resolve(QAction* item, QWidget* from) const {
    const CommandRow* row = CommandRegistry::of(item);
    if (!row) return std::nullopt;
    const CommandContext context{*item, from};
    for (Responder* responder : chain(from)) {
        // An answer of "disabled" also ends the walk: a nearer responder that plays the role is
        // not bypassed for an enabled one further on.
        if (const std::optional<Availability> availability = row->handler.validate(*responder, context))
            return std::pair(responder, *availability);
    }
    return std::nullopt;
}

Responder* ResponderChain::handler(QAction* item, QWidget* from) const {
    const auto found = resolve(item, from ? from : origin());
    return found ? found->first : nullptr;
}

Availability ResponderChain::validate(QAction* item, QWidget* from) const {
    const auto found = resolve(item, from ? from : origin());
    return found ? found->second : Availability{false, {}, {}};
}

bool ResponderChain::perform(QAction* item, QWidget* from) const {
    // Settled before resolve(), because the context takes `from` as given; validation and
    // execution then see the same widget.
    if (!from) from = origin();
    const auto found = resolve(item, from);
    if (!found || !found->second.enabled) {
        Alerts::beep();
        return false;
    }
    CommandRegistry::of(item)->handler.perform(*found->first, CommandContext{*item, from});
    return true;
}

void ResponderChain::watch(QMenu* menu) {
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        for (QAction* item : menu->actions()) {
            if (!CommandRegistry::of(item)) continue;
            const Availability availability = validate(item);
            item->setEnabled(availability.enabled);
            if (availability.checked && item->isCheckable()) item->setChecked(*availability.checked);
        }
    });
    connect(menu, &QMenu::aboutToHide, this, [menu] {
        for (QAction* item : menu->actions())
            if (CommandRegistry::of(item)) item->setEnabled(true);
    });
}

void ResponderChain::dispatch(QAction* item) {
    // Call this once per item: a second call adds a second connection, and one trigger would
    // perform the command twice.
    connect(item, &QAction::triggered, this, [this, item] { perform(item); });
}
