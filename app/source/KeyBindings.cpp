/*
 * Decides which chords the component may act on: one function strips its command table of Ctrl and
 * Super bindings outside a kept list, the other asks that table whether a typing chord has a
 * command.
 */
#include "source/KeyBindings.h"

#include <QKeyEvent>
#include <algorithm>
#include <array>

#include "source/Qsci.h"

namespace {

constexpr int ctrl = Qt::CTRL;
constexpr int shift = Qt::SHIFT;

constexpr std::array kept{
    ctrl | Qt::Key_Left,      ctrl | shift | Qt::Key_Left,
    ctrl | Qt::Key_Right,     ctrl | shift | Qt::Key_Right,
    ctrl | Qt::Key_Home,      ctrl | shift | Qt::Key_Home,
    ctrl | Qt::Key_End,       ctrl | shift | Qt::Key_End,
    ctrl | Qt::Key_Backspace, ctrl | Qt::Key_Delete,
    ctrl | Qt::Key_Z,         ctrl | shift | Qt::Key_Z,
    ctrl | Qt::Key_Y,         ctrl | Qt::Key_X,
    ctrl | Qt::Key_C,         ctrl | Qt::Key_V,
    ctrl | Qt::Key_A,         ctrl | Qt::Key_Insert,
};

bool shadowsMenus(int key) {
    // Key 0 means no binding, and chords with just Alt or Shift stay bound.
    if (key == 0 || !(key & (Qt::CTRL | Qt::META))) return false;
    return std::find(kept.begin(), kept.end(), key) == kept.end();
}

}  // namespace

void clearShadowingKeyBindings(QsciScintilla& editor) {
    for (QsciCommand* command : editor.standardCommands()->commands()) {
        if (shadowsMenus(command->key())) command->setKey(0);
        if (shadowsMenus(command->alternateKey())) command->setAlternateKey(0);
    }
}

bool isUnboundTypingChord(const QsciScintilla& editor, const QKeyEvent& event) {
    // The keypad flag is not part of the chords compared here, so a keypad key counts like its
    // ordinary twin.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (!(modifiers & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier)) ||
        modifiers.testFlag(Qt::GroupSwitchModifier))
        return false;
    const QString text = event.text();
    if (text.isEmpty() || !text.at(0).isPrint()) return false;
    // Key and modifiers join into one number, the form the kept list uses too.
    return !editor.standardCommands()->boundTo(event.key() | static_cast<int>(modifiers.toInt()));
}
