#pragma once

#include "shell/StandardEdit.h"

class QWidget;

// What the Edit menu asks of the text that has the focus: `focus` is the widget the command started from (the
// focus of the window, even while a menu holds the keyboard).
class TextMenuTarget {
public:
    virtual ~TextMenuTarget() = default;

    virtual bool canPerform(StandardEdit edit, QWidget* focus) const = 0;
    virtual void perform(StandardEdit edit, QWidget* focus) = 0;
};
