#pragma once

class QKeyEvent;
class QsciScintilla;

// Removes the component's own bindings of chords with Ctrl or Super (the Command and Control roles),
// which would otherwise take those chords before the menus see them, except ordinary navigation and
// editing (word moves, document start and end, word deletion, undo, redo, cut, copy, paste, select all).
void clearShadowingKeyBindings(QsciScintilla& editor);

// Whether `event` is a chord with Ctrl, Super or Alt that types a character although none of the component's
// commands takes it: the menus have let it pass, and typing it would replace the selection with ";" or ">".
// AltGr types characters and is not one of them.
bool isUnboundTypingChord(const QsciScintilla& editor, const QKeyEvent& event);
