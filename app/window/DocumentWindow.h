#pragma once

#include <QPointer>
#include <QWidget>

#include "shell/Responder.h"

class EditorWindow;
class TabGroupWindow;

// The window of one editor: a tab page of a TabGroupWindow. In front of key-down dispatch it lets its
// controller move the focus back to the document; in the focus chain it hands on to its controller.
class DocumentWindow : public QWidget, public Responder {
    Q_OBJECT

public:
    explicit DocumentWindow(EditorWindow* controller);
    ~DocumentWindow() override;

    EditorWindow* controller() const { return controller_; }
    QWidget* header() const;
    void setContent(QWidget* content);

    // Windows with the same identifier share one top-level window as tabs.
    QString tabbingIdentifier() const { return tabbingIdentifier_; }
    void setTabbingIdentifier(const QString& identifier) { tabbingIdentifier_ = identifier; }
    // Shown after the document's name in the title of the window (the folder of a workspace); may be empty.
    QString subtitle() const { return subtitle_; }
    void setSubtitle(const QString& subtitle);
    TabGroupWindow* tabGroup() const;
    // Puts `other` into this window's tab group, directly after this window.
    void addTabbedWindow(DocumentWindow* other);

    // The widget that has the keyboard focus in this window's top-level window, if any.
    QWidget* firstResponder() const;
    // Focuses `widget` (none: the window itself); true when it then has the focus.
    bool makeFirstResponder(QWidget* widget);

    Responder* nextResponder() const override;

private:
    EditorWindow* controller_;
    QString tabbingIdentifier_ = QStringLiteral("Markdown");
    QString subtitle_;
};
