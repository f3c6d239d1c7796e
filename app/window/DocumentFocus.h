#pragma once

class EditorWindow;
class QKeyEvent;

// Keeps the keyboard focus on an editor window's document. When the focus has fallen onto a container view, the
// next key moves it back to the source (or to the page in reading mode) before the key is delivered; a printable
// key typed while the page has the focus opens the source beside it, with the caret where the reader was.
class DocumentFocus {
public:
    explicit DocumentFocus(EditorWindow& editor) : editor_(editor) {}

    // Runs in front of the dispatch of every key-down the window receives.
    void prepareForKeyDown(const QKeyEvent& event);
    // The document area has lost the focus to nothing useful.
    bool needsDocumentFocus() const;
    // Gives the document the focus when it lacks it; `opening` also takes it from a folder sidebar to the text.
    void restoreDocumentFocus(bool opening);

    // A key that types a character: not a repeat, no Ctrl or Super, and text that starts with a printable,
    // non-space character.
    static bool typesCharacter(const QKeyEvent& event);

private:
    EditorWindow& editor_;
};
