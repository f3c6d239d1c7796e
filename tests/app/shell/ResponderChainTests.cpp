#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QWidget>

#include "ShellTestSupport.h"
#include "shell/Responder.h"
#include "shell/ResponderChain.h"

namespace {

// A responder that handles a fixed set of actions and records what it performed.
class FakeResponder : public Responder {
public:
    explicit FakeResponder(QStringList actions, Responder* next = nullptr) : actions(std::move(actions)), next(next) {}

    bool respondsTo(const QString& action) const override { return actions.contains(action); }
    bool validate(QAction* item, QString* reason) override {
        if (disabledReason.isEmpty()) return true;
        if (reason) *reason = disabledReason;
        (void)item;
        return false;
    }
    void perform(QAction* item) override { performed.append(item->property("action").toString()); }
    Responder* nextResponder() const override { return next; }

    QStringList actions;
    Responder* next;
    QString disabledReason;
    QStringList performed;
};

class ResponderWidget : public QWidget, public FakeResponder {
public:
    ResponderWidget(QStringList actions, QWidget* parent, Responder* next = nullptr)
        : QWidget(parent), FakeResponder(std::move(actions), next) {}
};

QAction* item(const QString& action, QObject* target = nullptr) {
    auto* result = new QAction(action);
    result->setProperty("action", action);
    if (target) result->setProperty("target", QVariant::fromValue(target));
    return result;
}

// window (handles "performClose:", then its document) ⊃ plain container ⊃ view (handles "copy:")
struct Chain : ::testing::Test {
    FakeResponder application{{"newFile:", "performClose:", "terminate:"}};
    FakeResponder document{{"saveDocument:", "copy:"}};
    ResponderWidget window{{"performClose:", "switchMode:"}, nullptr, &document};
    QWidget container{&window};
    ResponderWidget view{{"copy:"}, &container};
    ResponderChain chain{&application};
};

TEST_F(Chain, RunsFromTheFocusedWidgetThroughAncestorsAndTheirNextRespondersToTheApplication) {
    const QList<Responder*> expected{&view, &window, &document, &application};
    EXPECT_EQ(chain.chain(&view), expected);
}

TEST_F(Chain, TheNearestResponderHandlesTheItem) {
    struct Case {
        const char* action;
        FakeResponder* handler;
    };
    const Case cases[] = {
        {"copy:", &view}, {"performClose:", &window}, {"saveDocument:", &document}, {"newFile:", &application}};
    for (const Case& c : cases) {
        std::unique_ptr<QAction> menuItem(item(c.action));
        EXPECT_EQ(chain.responder(menuItem.get(), &view), c.handler) << c.action;
        EXPECT_TRUE(chain.perform(menuItem.get(), &view));
        EXPECT_EQ(c.handler->performed.last(), c.action);
    }
    // From the window itself the view is not on the chain.
    std::unique_ptr<QAction> copy(item("copy:"));
    EXPECT_EQ(chain.responder(copy.get(), &window), &document);
}

TEST_F(Chain, AnExplicitTargetIsAskedAlone) {
    struct Target : QObject, FakeResponder {
        Target() : FakeResponder({"newFile:"}) {}
    } target;
    std::unique_ptr<QAction> handled(item("newFile:", &target));
    EXPECT_EQ(chain.responder(handled.get(), &view), &target);
    std::unique_ptr<QAction> other(item("copy:", &target));
    EXPECT_EQ(chain.responder(other.get(), &view), nullptr) << "the target does not handle it; the chain is not asked";
}

TEST_F(Chain, ValidationAsksTheHandlerAndKeepsItsReason) {
    std::unique_ptr<QAction> save(item("saveDocument:"));
    document.disabledReason = "Save the document first";
    QString reason;
    EXPECT_FALSE(chain.validate(save.get(), &reason, &view));
    EXPECT_EQ(reason, "Save the document first");
    EXPECT_FALSE(chain.perform(save.get(), &view)) << "a disabled item does nothing";
    EXPECT_TRUE(document.performed.isEmpty());

    std::unique_ptr<QAction> unknown(item("outline:"));
    EXPECT_FALSE(chain.validate(unknown.get(), nullptr, &view)) << "nobody handles it";
    EXPECT_FALSE(chain.perform(unknown.get(), &view));
}

TEST_F(Chain, ANextResponderCycleEndsAndNobodyIsAskedTwice) {
    FakeResponder first{{"a:"}};
    FakeResponder second{{"b:"}, &first};
    first.next = &second;
    ResponderWidget looped{{"c:"}, nullptr, &first};
    ResponderChain cyclic(&first);
    EXPECT_EQ(cyclic.chain(&looped), (QList<Responder*>{&looped, &first, &second}));
}

TEST_F(Chain, AMenuIsValidatedAsItOpensAndReenabledWhenItCloses) {
    QMenu menu;
    chain.watch(&menu);
    QAction* save = menu.addAction("Save");
    save->setProperty("action", "saveDocument:");
    QAction* plain = menu.addAction("Window title");  // not dispatched: left alone
    plain->setEnabled(false);
    document.disabledReason = "Save the document first";
    // Offscreen there is no focused widget, so only the application is asked: saving is unhandled.
    Q_EMIT menu.aboutToShow();
    EXPECT_FALSE(save->isEnabled());
    Q_EMIT menu.aboutToHide();
    EXPECT_TRUE(save->isEnabled()) << "its shortcut must reach the chain again";
    EXPECT_FALSE(plain->isEnabled());
}

TEST_F(Chain, ATriggeredItemTravelsTheChain) {
    std::unique_ptr<QAction> quit(item("terminate:"));
    chain.dispatch(quit.get());
    quit->trigger();
    EXPECT_EQ(application.performed, QStringList{"terminate:"});
}

}  // namespace
