/*
 * Checks how a menu command finds its handler. The chain starts at a widget, climbs through its
 * parents, follows each responder's nextResponder and ends at the application; the first one able
 * to play the command's role gets it. The fakes record what they were asked to do, so tests can
 * see who handled a command as well as whether it ran. validate tells whether a command is
 * enabled, and perform refuses one that is not.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include "ShellTestSupport.h"
#include "shell/Application.h"
#include "shell/CommandRegistry.h"
#include "shell/DocumentMenuTarget.h"
#include "shell/Responder.h"
#include "shell/ResponderChain.h"
#include "shell/TextMenuTarget.h"

namespace {

// A document of the chain: records saves; reverting is allowed when `revertible`.
class FakeDocument : public Responder, public DocumentMenuTarget {
public:
    bool save() override {
        performed.append("save");
        return true;
    }
    // Recorded as "save" too, so performed does not tell the two apart.
    bool saveAs() override { return save(); }
    bool canRevert() const override { return revertible; }
    void confirmRevert() override { performed.append("revert"); }
    Responder* nextResponder() const override { return next; }

    bool revertible = false;
    Responder* next = nullptr;
    QStringList performed;
};

// A widget that is also a link of the chain. It holds next without owning it, so the responder it
// points to must outlive it.
class ResponderWidget : public QWidget, public Responder {
public:
    ResponderWidget(QWidget* parent, Responder* next = nullptr) : QWidget(parent), next(next) {}
    Responder* nextResponder() const override { return next; }
    Responder* next;
};

// A text view that takes the Edit menu's commands.
class TextWidget : public ResponderWidget, public TextMenuTarget {
public:
    using ResponderWidget::ResponderWidget;
    // Undo is the one edit refused, which lets a test see a command disabled by its own handler.
    bool canPerform(StandardEdit edit, QWidget*) const override { return edit != StandardEdit::undo; }
    void perform(StandardEdit edit, QWidget*) override { edits.append(static_cast<int>(edit)); }
    QList<int> edits;
};

// Makes a bare action tied to a command. When used as item(id).get() in a call, the action lives
// until that statement ends, so the pointer must not be kept.
std::unique_ptr<QAction> item(CommandId id) {
    auto made = std::make_unique<QAction>();
    CommandRegistry::attach(made.get(), id);
    return made;
}

// window (its document next) ⊃ plain container ⊃ view (takes text commands)
struct Chain : ::testing::Test {
    Application application;
    FakeDocument document;
    // Member order matters. The document comes before the window that points to it, and each child
    // widget after its parent: destruction runs backwards, so children leave their parent before
    // it could delete them, which would be fatal for objects not made with new.
    ResponderWidget window{nullptr, &document};
    QWidget container{&window};
    TextWidget view{&container};
    ResponderChain& chain = application.chain();
};

TEST_F(Chain, RunsFromTheFocusedWidgetThroughAncestorsAndTheirNextRespondersToTheApplication) {
    // The container is missing because it is a plain widget and no Responder; the search passes
    // through it to the window, whose next responder is the document.
    const QList<Responder*> expected{&view, &window, &document, &application};
    EXPECT_EQ(chain.chain(&view), expected);
}

TEST_F(Chain, TheNearestResponderPlayingTheCommandsRoleHandlesIt) {
    struct Case {
        CommandId command;
        Responder* handler;
    };
    const Case cases[] = {{CommandId::copy, &view}, {CommandId::save, &document}, {CommandId::about, &application}};
    for (const Case& c : cases) EXPECT_EQ(chain.handler(item(c.command).get(), &view), c.handler);

    EXPECT_TRUE(chain.perform(item(CommandId::copy).get(), &view));
    EXPECT_TRUE(chain.perform(item(CommandId::save).get(), &view));
    EXPECT_EQ(view.edits, QList<int>{static_cast<int>(StandardEdit::copy)});
    EXPECT_EQ(document.performed, QStringList{"save"});
    // From the window itself the view is not on the chain: nothing else plays the text role.
    EXPECT_EQ(chain.handler(item(CommandId::copy).get(), &window), nullptr);
}

TEST_F(Chain, ATextFieldTakesTheEditMenuItself) {
    // A plain QLineEdit is no Responder, yet it gets the Edit commands when the chain starts at
    // it. The view is its sibling, not its parent, and so records nothing.
    QLineEdit field(&container);
    field.setText("find me");
    field.selectAll();
    EXPECT_TRUE(chain.perform(item(CommandId::copy).get(), &field));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "find me");
    EXPECT_TRUE(view.edits.isEmpty());
    field.setReadOnly(true);
    EXPECT_FALSE(chain.validate(item(CommandId::cut).get(), &field).enabled);
}

TEST_F(Chain, ADisabledCommandDoesNothing) {
    EXPECT_FALSE(chain.validate(item(CommandId::revertToSaved).get(), &view).enabled);
    // perform returns false and leaves the document untouched, so performed holds a single revert
    // after the allowed call below.
    EXPECT_FALSE(chain.perform(item(CommandId::revertToSaved).get(), &view));
    document.revertible = true;
    EXPECT_TRUE(chain.perform(item(CommandId::revertToSaved).get(), &view));
    EXPECT_EQ(document.performed, QStringList{"revert"});

    EXPECT_FALSE(chain.validate(item(CommandId::undo).get(), &view).enabled) << "the view says it cannot";
}

TEST_F(Chain, ANextResponderCycleEndsAndNobodyIsAskedTwice) {
    FakeDocument first;
    FakeDocument second;
    second.next = &first;
    first.next = &second;
    ResponderWidget looped{nullptr, &first};
    // The chain's last responder is first, which is already part of the loop. From looped the path
    // is first, second, then first again, where it stops, so each of the three is listed once.
    ResponderChain cyclic(&first);
    EXPECT_EQ(cyclic.chain(&looped), (QList<Responder*>{&looped, &first, &second}));
}

TEST_F(Chain, AMenuIsValidatedAsItOpensAndReenabledWhenItCloses) {
    QMenu menu;
    // Watching ties validation to the menu's show and hide signals, which the test emits itself
    // instead of opening the menu.
    chain.watch(&menu);
    const std::unique_ptr<QAction> revert = item(CommandId::revertToSaved);
    menu.addAction(revert.get());
    QAction* plain = menu.addAction("Window title");  // no command: left alone
    plain->setEnabled(false);
    // Offscreen nothing has the focus, so only the application is asked: reverting has no document.
    Q_EMIT menu.aboutToShow();
    EXPECT_FALSE(revert->isEnabled());
    // A disabled QAction ignores its shortcut, so a state left over from the open menu would block
    // the key even after the command became possible.
    Q_EMIT menu.aboutToHide();
    EXPECT_TRUE(revert->isEnabled()) << "its shortcut must reach the chain again";
    EXPECT_FALSE(plain->isEnabled());
}

// While a person browses the menus the keyboard focus is in the menu bar; commands still start where the focus
// was in the window.
TEST_F(Chain, CommandsStartFromTheWindowsFocusNotFromTheMenuBar) {
    QMainWindow main;
    // Made with new because setCentralWidget hands it to the main window, which deletes it.
    auto* central = new TextWidget(nullptr);
    central->setFocusPolicy(Qt::StrongFocus);
    main.setCentralWidget(central);
    QMenuBar* bar = main.menuBar();
    bar->setFocusPolicy(Qt::StrongFocus);
    main.show();
    QApplication::setActiveWindow(&main);
    central->setFocus();
    // Lets pending activation and focus events arrive before the origin is read.
    QApplication::processEvents();
    ASSERT_EQ(chain.origin(), central);
    bar->setFocus();
    QApplication::processEvents();
    // Makes sure the focus really moved; otherwise the next check would pass without testing
    // anything.
    ASSERT_EQ(QApplication::focusWidget(), bar);
    EXPECT_EQ(chain.origin(), central);
    // Without a widget argument perform starts from origin(), so the copy reaches the central view
    // although the menu bar has the focus.
    EXPECT_TRUE(chain.perform(item(CommandId::copy).get()));
    EXPECT_EQ(central->edits, QList<int>{static_cast<int>(StandardEdit::copy)});
}

}  // namespace
