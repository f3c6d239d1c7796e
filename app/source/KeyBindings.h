#pragma once

class QsciScintilla;

// Removes the component's own bindings of chords with Ctrl or Super (the Command and Control roles),
// which would otherwise take those chords before the menus see them, except ordinary navigation and
// editing (word moves, document start and end, word deletion, undo, redo, cut, copy, paste, select all).
void clearShadowingKeyBindings(QsciScintilla& editor);
