#include "window/HeaderButtons.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QIcon>
#include <QToolButton>

#include "platform/KeyNames.h"
#include "shell/Icons.h"
#include "shell/Localization.h"

namespace HeaderButtons {
namespace {
QString toolTip(const char* title, const char* chord) {
    return QStringLiteral("%1 (%2)").arg(Localization::text(title), KeyNames::render(QString::fromUtf8(chord)));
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
        {Button::folder, "sidebar.left", "Toggle Sidebar", "⌥⌘B", CommandId::extra, EditorAction::Kind::sidebar},
        {Button::commands, "command", "Command Palette", "⇧⌘P", CommandId::commandPalette, std::nullopt},
        {Button::shortcuts, "keyboard", "Keyboard Shortcuts", "⌥⌘/", CommandId::keyboardShortcuts, std::nullopt},
        {Button::contents, "list.bullet", "Document Outline", "⇧⌘O", CommandId::documentOutline, std::nullopt},
        {Button::add, "plus.circle", "Insert Block", "⌘/", CommandId::insertBlock, std::nullopt},
    }};
    return buttons;
}

QAbstractButton* make(const Spec& spec) { return imageButton(spec.symbol, toolTip(spec.title, spec.chord)); }

QHBoxLayout* modeControl(QButtonGroup& group) {
    struct Segment {
        const char* symbol;
        const char* title;
        const char* chord;
    };
    static constexpr Segment segments[] = {
        {"pencil", "Source", "⌘1"},
        {"rectangle.split.2x1", "Side by Side", "⌘2"},
        {"book", "Reading", "⌘3"},
    };
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    group.setExclusive(true);
    int index = 0;
    for (const Segment& segment : segments) {
        QToolButton* button = imageButton(segment.symbol, toolTip(segment.title, segment.chord));
        button->setCheckable(true);
        button->setFixedWidth(32);
        group.addButton(button, index++);
        row->addWidget(button);
    }
    return row;
}
}  // namespace HeaderButtons
