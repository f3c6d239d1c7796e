#include "window/HeaderButtons.h"

#include <QAction>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QIcon>
#include <QPointer>
#include <QToolButton>

#include "shell/Application.h"
#include "shell/CommandChords.h"
#include "shell/Icons.h"
#include "shell/Localization.h"

namespace HeaderButtons {
namespace {
QString toolTip(const char* title, const QKeySequence& keys) {
    if (keys.isEmpty()) return Localization::text(title);
    return QStringLiteral("%1 (%2)").arg(Localization::text(title), keys.toString(QKeySequence::NativeText));
}

// The tool tip names the chord the command's menu item has now, which a person may change; `keys` without menus.
void followChord(QAbstractButton* button, const char* title, const QKeySequence& keys, CommandId command,
                 std::optional<EditorAction::Kind> extra) {
    Application* application = Application::instance();
    QAction* item = application ? application->item(command, extra) : nullptr;
    const auto show = [button, title](const QKeySequence& shown) {
        button->setToolTip(toolTip(title, shown));
        button->setAccessibleName(button->toolTip());
    };
    // A button named after another command's chord keeps it.
    if (!item || application->chords().defaultKey(item).keySequence() != keys) {
        show(keys);
        return;
    }
    show(item->shortcut());
    QObject::connect(&application->chords(), &CommandChords::changed, button,
                     [show, item = QPointer<QAction>(item)] { show(item ? item->shortcut() : QKeySequence()); });
}

QToolButton* imageButton(const char* symbol, const QString& tip) {
    auto* button = new QToolButton;
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setIcon(Icons::named(QString::fromLatin1(symbol)));
    button->setIconSize(QSize(16, 16));
    return button;
}
}  // namespace

const std::array<Spec, 5>& all() {
    static const std::array<Spec, 5> buttons{{
        {Button::folder, "sidebar.left", "Toggle Sidebar", Qt::CTRL | Qt::ALT | Qt::Key_B, CommandId::extra,
         EditorAction::Kind::sidebar},
        {Button::commands, "command", "Command Palette", Qt::CTRL | Qt::SHIFT | Qt::Key_P, CommandId::commandPalette,
         std::nullopt},
        {Button::shortcuts, "keyboard", "Keyboard Shortcuts", Qt::CTRL | Qt::ALT | Qt::Key_Slash,
         CommandId::keyboardShortcuts, std::nullopt},
        {Button::contents, "list.bullet", "Document Outline", Qt::CTRL | Qt::SHIFT | Qt::Key_O,
         CommandId::documentOutline, std::nullopt},
        {Button::add, "plus.circle", "Insert Block", Qt::CTRL | Qt::Key_Slash, CommandId::insertBlock, std::nullopt},
    }};
    return buttons;
}

QAbstractButton* make(const Spec& spec) {
    QToolButton* button = imageButton(spec.symbol, {});
    followChord(button, spec.title, spec.keys, spec.command, spec.extra);
    return button;
}

QHBoxLayout* modeControl(QButtonGroup& group) {
    struct Segment {
        const char* symbol;
        const char* title;
        QKeyCombination keys;
        CommandId command;
    };
    static constexpr Segment segments[] = {
        {"pencil", "Source", Qt::CTRL | Qt::Key_1, CommandId::sourceMode},
        {"rectangle.split.2x1", "Side by Side", Qt::CTRL | Qt::Key_2, CommandId::splitMode},
        {"book", "Reading", Qt::CTRL | Qt::Key_3, CommandId::readingMode},
    };
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    group.setExclusive(true);
    int index = 0;
    for (const Segment& segment : segments) {
        QToolButton* button = imageButton(segment.symbol, {});
        followChord(button, segment.title, segment.keys, segment.command, std::nullopt);
        button->setCheckable(true);
        button->setFixedWidth(32);
        group.addButton(button, index++);
        row->addWidget(button);
    }
    return row;
}
}  // namespace HeaderButtons
