/*
 * Drives the accessible interface that Qt returns for a shown source view and compares it with the
 * view in both directions: what the view holds or selects is read through the interface, and what
 * is selected through the interface is read from the view.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleTextInterface>

#include "source/SourceView.h"

namespace {

// Assistive technology reads the source in the offsets the rest of the program uses, without walking the
// document to find the caret.
TEST(SourceAccessible, AnswersInUtf16OffsetsThroughTheLineIndex) {
    SourceView view;
    view.setText(QString::fromUtf8("a😀b\nc é"));
    view.show();
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(accessible, nullptr);
    QAccessibleTextInterface* text = accessible->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::EditableText);
    // The emoji counts as two UTF-16 units, so it fills offsets 1 and 2, and the second line, "c
    // é", runs from 5 to 8.
    EXPECT_EQ(text->characterCount(), 8);
    EXPECT_EQ(text->text(1, 3), QString::fromUtf8("😀"));
    EXPECT_EQ(accessible->text(QAccessible::Value), QString::fromUtf8("a😀b\nc é"));

    view.selectRanges({{3, 0}});
    EXPECT_EQ(text->cursorPosition(), 3);
    text->setSelection(0, 5, 8);
    EXPECT_EQ(view.primarySelection(), (EditorCore::TextRange{5, 3}));
    int start = -1;
    int end = -1;
    text->selection(0, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(5, 8));
    EXPECT_EQ(text->selectionCount(), 1);
    text->setCursorPosition(1);
    EXPECT_EQ(view.primarySelection(), (EditorCore::TextRange{1, 0}));
    EXPECT_EQ(text->selectionCount(), 0);
}

}  // namespace
