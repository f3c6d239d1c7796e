#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <memory>
#include <ostream>

#include "source/SourceView.h"

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace EditorCore {
inline void PrintTo(const TextRange& range, std::ostream* out) {
    *out << '(' << range.location << ", " << range.length << ')';
}
}  // namespace EditorCore

// A shown source view with text written in the marked notation: "|" is a caret, "«" and "»" enclose a
// selection; the first mark is the primary selection.
class SourceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        view = std::make_unique<SourceView>();
        view->resize(700, 500);
        view->show();
    }

    void setMarked(const QString& marked) {
        QString text;
        std::vector<EditorCore::TextRange> ranges;
        qint64 open = -1;
        for (const QChar c : marked) {
            if (c == u'|') {
                ranges.push_back({text.size(), 0});
            } else if (c == u'«') {
                open = text.size();
            } else if (c == u'»') {
                ranges.push_back({open, text.size() - open});
            } else {
                text.append(c);
            }
        }
        view->setText(text);
        view->selectRanges(ranges);
    }

    QString marked() const {
        const QString text = view->text();
        QString result;
        const std::vector<EditorCore::TextRange> ranges = view->editingRanges();
        for (qsizetype i = 0; i <= text.size(); ++i) {
            for (auto it = ranges.rbegin(); it != ranges.rend(); ++it) {
                if (it->length > 0 && it->end() == i) result.append(u'»');
            }
            for (const auto& range : ranges) {
                if (range.location != i) continue;
                result.append(range.length == 0 ? u'|' : u'«');
            }
            if (i < text.size()) result.append(text.at(i));
        }
        return result;
    }

    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
        QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(view.get(), &down);
        QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(view.get(), &up);
    }

    void type(const QString& text) {
        for (const QChar c : text) press(c.unicode() < 0x80 ? QChar(c).toUpper().unicode() : 0, {}, QString(c));
    }

    std::unique_ptr<SourceView> view;
};

// One key pressed on a marked text, and the marked text it leaves; the test is in SourceViewTests.cpp, and other
// files add their own tables of cases to it.
struct KeyCase {
    const char* name;
    const char* before;
    int key;
    Qt::KeyboardModifiers modifiers;
    const char* after;
};

inline void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

class SourceKeyTest : public SourceFixture, public ::testing::WithParamInterface<KeyCase> {};
