// A chord with Ctrl, Super or Alt that nothing takes changes no text: neither the selection in the source view (at
// one selection or several) nor the find bar's fields. AltGr and plain keys still type.

#include <QLineEdit>

#include "SourceFixture.h"
#include "source/FindBar.h"

namespace {

struct Chord {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    const char* text;  // what the keyboard reports the key types
    // Whether the character is expected to go in, replacing what is selected.
    bool types;
};

void PrintTo(const Chord& chord, std::ostream* out) { *out << chord.name; }

constexpr Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers alt = Qt::AltModifier;
constexpr Qt::KeyboardModifiers super = Qt::MetaModifier;

// Every chord carries a character, also those that must not type, so a test cannot pass merely
// because there was nothing to insert. With Shift held the key is the shifted one, so Shift and
// the full stop arrive as Key_Greater. AltGr arrives as a modifier of its own, which sets it apart
// from Ctrl with Alt.
const Chord chords[] = {
    {"CtrlSemicolon", Qt::Key_Semicolon, ctrl, ";", false},
    {"CtrlShiftPeriod", Qt::Key_Greater, ctrl | shift, ">", false},
    {"CtrlSpace", Qt::Key_Space, ctrl, " ", false},
    {"AltQ", Qt::Key_Q, alt, "q", false},
    {"AltShiftSemicolon", Qt::Key_Colon, alt | shift, ":", false},
    {"SuperX", Qt::Key_X, super, "x", false},
    {"CtrlAltSemicolon", Qt::Key_Semicolon, ctrl | alt, ";", false},
    {"SuperAltQ", Qt::Key_Q, super | alt, "q", false},
    {"AltGrTypesItsCharacter", Qt::Key_At, Qt::GroupSwitchModifier, "@", true},
    {"APlainKeyTypes", Qt::Key_Semicolon, Qt::NoModifier, ";", true},
    {"ShiftTypes", Qt::Key_Greater, shift, ">", true},
};

class UnboundChordTest : public SourceFixture, public ::testing::WithParamInterface<Chord> {
protected:
    void pressChord() {
        const Chord& chord = GetParam();
        press(chord.key, chord.modifiers, QString::fromLatin1(chord.text));
    }
};

TEST_P(UnboundChordTest, OverOneSelection) {
    setMarked("one «two» three");
    pressChord();
    // A typing key replaces the selection and leaves a caret behind it: ";" gives "one ;| three".
    // Otherwise the selection must survive as well as the text.
    EXPECT_EQ(marked(), GetParam().types ? QStringLiteral("one %1| three").arg(GetParam().text)
                                         : QStringLiteral("one «two» three"));
}

TEST_P(UnboundChordTest, OverSeveralSelections) {
    setMarked("«a»\n«b»");
    pressChord();
    const QString typed = QString::fromLatin1(GetParam().text);
    // The character replaces each selection, so ";" turns the two lines into ";\n;".
    EXPECT_EQ(view->text(), GetParam().types ? typed + "\n" + typed : QStringLiteral("a\nb"));
}

TEST_P(UnboundChordTest, InTheFindField) {
    view->findText(FindAction::showFind);
    auto* field = view->findBar().findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    field->setText("needle");
    // With the whole text selected, one typed character would wipe out "needle", so a chord let
    // through by mistake cannot go unnoticed.
    field->selectAll();
    const Chord& chord = GetParam();
    QKeyEvent down(QEvent::KeyPress, chord.key, chord.modifiers, QString::fromLatin1(chord.text));
    // Sent straight to the field, because press() delivers its events to the source view.
    QApplication::sendEvent(field, &down);
    EXPECT_EQ(field->text(), chord.types ? QString::fromLatin1(chord.text) : QStringLiteral("needle"));
}

INSTANTIATE_TEST_SUITE_P(Chords, UnboundChordTest, ::testing::ValuesIn(chords),
                         [](const ::testing::TestParamInfo<Chord>& info) { return info.param.name; });

}  // namespace
