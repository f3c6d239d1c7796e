#include "shell/ResponderChain.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QWidget>

#include "shell/Responder.h"

ResponderChain::ResponderChain(Responder* last, QObject* parent) : QObject(parent), last_(last) {}

QList<Responder*> ResponderChain::chain(QWidget* from) const {
    if (!from) from = QApplication::focusWidget();
    if (!from) from = QApplication::activeWindow();
    QList<Responder*> result;
    auto append = [&result](Responder* responder) {
        // A responder reachable twice (a document named by two views) is asked once; this also ends cycles.
        for (; responder && !result.contains(responder); responder = responder->nextResponder()) {
            result.append(responder);
        }
    };
    for (QWidget* widget = from; widget; widget = widget->parentWidget()) append(dynamic_cast<Responder*>(widget));
    append(last_);
    return result;
}

Responder* ResponderChain::responder(QAction* item, QWidget* from) const {
    const QString action = item->property("action").toString();
    if (action.isEmpty()) return nullptr;
    if (auto* target = dynamic_cast<Responder*>(item->property("target").value<QObject*>())) {
        return target->respondsTo(action) ? target : nullptr;
    }
    for (Responder* responder : chain(from)) {
        if (responder->respondsTo(action)) return responder;
    }
    return nullptr;
}

bool ResponderChain::validate(QAction* item, QString* reason, QWidget* from) const {
    Responder* handler = responder(item, from);
    return handler && handler->validate(item, reason);
}

bool ResponderChain::perform(QAction* item, QWidget* from) const {
    Responder* handler = responder(item, from);
    if (!handler || !handler->validate(item, nullptr)) {
        QApplication::beep();
        return false;
    }
    handler->perform(item);
    return true;
}

void ResponderChain::watch(QMenu* menu) {
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        for (QAction* item : menu->actions()) {
            if (!item->property("action").toString().isEmpty()) item->setEnabled(validate(item));
        }
    });
    connect(menu, &QMenu::aboutToHide, this, [menu] {
        for (QAction* item : menu->actions()) {
            if (!item->property("action").toString().isEmpty()) item->setEnabled(true);
        }
    });
}

void ResponderChain::dispatch(QAction* item) {
    connect(item, &QAction::triggered, this, [this, item] { perform(item); });
}
