/*
 * Builds the header row's widgets from two fixed tables, one of command buttons and one of mode
 * segments, both by way of imageButton(). No click is connected and no key is bound here: the
 * shortcuts serve the tool tips alone. The widgets are returned without a parent, so the caller
 * has to place and wire them.
 */
#include "window/HeaderButtons.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QIcon>
#include <QToolButton>

#include "shell/Icons.h"
#include "shell/Localization.h"

namespace HeaderButtons {
namespace {
QString toolTip(const char* title, const QKeySequence& keys) {
    // Command Palette reads "Command Palette (Ctrl+Shift+P)" in English on Linux. One arg() call
    // fills both places, so a percent sign in a title is never taken for a marker.
    return QStringLiteral("%1 (%2)").arg(Localization::text(title), keys.toString(QKeySequence::NativeText));
}

QToolButton* imageButton(const char* symbol, const QString& tip) {
    auto* button = new QToolButton;
    button->setAutoRaise(true);
    // A click leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(tip);
    // The button has an icon and no text, so a screen reader needs the name.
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

QAbstractButton* make(const Spec& spec) { return imageButton(spec.symbol, toolTip(spec.title, spec.keys)); }

QHBoxLayout* modeControl(QButtonGroup& group) {
    struct Segment {
        const char* symbol;
        const char* title;
        QKeyCombination keys;
    };
    // The position is the button's id in the group: Source gets 0, Side by Side 1, Reading 2.
    // Reordering the rows changes what each id means.
    static constexpr Segment segments[] = {
        {"pencil", "Source", Qt::CTRL | Qt::Key_1},
        {"rectangle.split.2x1", "Side by Side", Qt::CTRL | Qt::Key_2},
        {"book", "Reading", Qt::CTRL | Qt::Key_3},
    };
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    group.setExclusive(true);
    int index = 0;
    for (const Segment& segment : segments) {
        QToolButton* button = imageButton(segment.symbol, toolTip(segment.title, segment.keys));
        button->setCheckable(true);
        button->setFixedWidth(32);
        group.addButton(button, index++);
        row->addWidget(button);
    }
    return row;
}
}  // namespace HeaderButtons
