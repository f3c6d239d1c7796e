#pragma once

#include <QWidget>
#include <functional>

#include "shell/QuickMode.h"

class EditorWindow;

// What an editor window needs of its open quick panel. The panel is built by a layer above the window, which
// installs the factory (as the preview's module does for the preview); without one no panel opens.
class EditorPanel : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

    virtual QuickMode mode() const = 0;
    // Shows another tabbed mode in this open panel; does nothing unless both modes have tabs.
    virtual void switchTo(QuickMode mode) = 0;
    // Shows the panel and takes the keyboard focus; called once, after the window holds the panel.
    virtual void begin() = 0;
    // Closes the panel: the focus goes back where it was, late search answers are dropped, and the window's
    // panel is cleared.
    virtual void dismiss() = 0;

    // Makes a panel for `editor` in `mode`, placed over the editor's content and not begun yet.
    using Factory = std::function<EditorPanel*(EditorWindow& editor, QuickMode mode)>;
    static void setFactory(Factory factory);
    // A new panel; null when no factory is installed.
    static EditorPanel* make(EditorWindow& editor, QuickMode mode);
};
