#include "window/HeaderButtons.h"

#include "platform/KeyNames.h"
#include "shell/Icons.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QToolButton>

namespace HeaderButtons {
namespace {
QString toolTip(const char* title, const char* chord) {
    return QStringLiteral("%1 (%2)").arg(QCoreApplication::translate("EditorWindow", title),
                                         KeyNames::render(QString::fromUtf8(chord)));
}

QToolButton* imageButton(const char* symbol, const QString& tip) {
    auto* button = new QToolButton;
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(tip);
    button->setAccessibleDescription(tip);
    button->setIcon(Icons::named(QString::fromLatin1(symbol)));
    button->setIconSize(QSize(16, 16));
    return button;
}
}  // namespace

QAbstractButton* button(const char* symbol, const char* title, const char* chord) {
    return imageButton(symbol, toolTip(title, chord));
}

QHBoxLayout* modeControl(QButtonGroup& group) {
    struct Segment {
        const char* symbol;
        const char* title;
        const char* chord;
    };
    static constexpr Segment segments[] = {
        {"pencil", QT_TRANSLATE_NOOP("EditorWindow", "Source"), "⌘1"},
        {"rectangle.split.2x1", QT_TRANSLATE_NOOP("EditorWindow", "Side by Side"), "⌘2"},
        {"book", QT_TRANSLATE_NOOP("EditorWindow", "Reading"), "⌘3"},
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
