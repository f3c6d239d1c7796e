#pragma once

#include <QByteArray>
#include <QString>

#include "shell/Mode.h"

class QWidget;

// What a document asks of the window that shows it. The window's source view holds the live text, so that a
// document of megabytes is in memory once; everything the document reads or changes of its text goes through here.
// What happened to the document reaches the window the other way, through the document's signals.
class DocumentView {
public:
    virtual ~DocumentView() = default;

    // A new text with nothing to undo: the caret at the start, scrolled to the top.
    virtual void load(QString text) = 0;
    // A new version of the whole text as one undo step that replaces only what differs: carets and scroll stay.
    virtual void replaceAll(const QString& text) = 0;
    virtual QString string() const = 0;
    // The text as UTF-8, copied into `into`, whose storage is reused when it is not shared.
    virtual void copyUtf8(QByteArray& into) const = 0;
    virtual bool isEdited() const = 0;
    virtual void markSaved() = 0;
    // Nothing to undo, and the text counts as unedited.
    virtual void forgetUndo() = 0;
    // Where the caret is and how the text shows: what a recovery brings back.
    virtual qint64 caret() const = 0;
    virtual Mode mode() const = 0;

    // Brings the window to the front with the document's focus.
    virtual void present() = 0;
    // The window dialogs about the document belong to.
    virtual QWidget* dialogParent() const = 0;
    // The folder the window shows beside the document (empty without one): where its first save starts.
    virtual QString workspaceRoot() const = 0;
    // The document closes: the window goes out of sight; the document deletes it next.
    virtual void windowWillClose() = 0;
};
