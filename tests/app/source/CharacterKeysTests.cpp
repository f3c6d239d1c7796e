// Keys and input methods at one caret and at several: a caret never stands inside a character, and nothing an
// input method composes is lost or typed twice.

#include <QClipboard>
#include <QInputMethodEvent>

#include "SourceFixture.h"

namespace {

constexpr Qt::KeyboardModifiers none = Qt::NoModifier;
constexpr Qt::KeyboardModifiers shift = Qt::ShiftModifier;

// A family (man, woman, girl joined by ZWJ), a flag (two regional indicators), an accent on its letter.
#define FAMILY "\U0001F468\u200D\U0001F469\u200D\U0001F467"
// These are macros because neighbouring string literals join at compile time, which lets the
// tables build texts from them. The flag is two code points and four UTF-16 units.
#define FRANCE "\U0001F1EB\U0001F1F7"
// The letter and its combining mark are two UTF-16 units but a single stop for the caret.
#define ACCENTED "e\u0301"

// In the texts a bar is a caret and the angle quotes enclose a selection. Distances are whole
// characters: RightOverAFamily passes eight UTF-16 units in one press (2+1+2+1+2), and
// LeftOverCrLf passes two.
INSTANTIATE_TEST_SUITE_P(
    OneCaret, SourceKeyTest,
    ::testing::Values(KeyCase{"BackspaceAfterAFamily", "x" FAMILY "|", Qt::Key_Backspace, none, "x|"},
                      KeyCase{"BackspaceAfterAFlag", FRANCE "|", Qt::Key_Backspace, none, "|"},
                      KeyCase{"BackspaceAfterAnAccent", "a" ACCENTED "|b", Qt::Key_Backspace, none, "a|b"},
                      KeyCase{"DeleteBeforeAFlag", "|" FRANCE "x", Qt::Key_Delete, none, "|x"},
                      KeyCase{"RightOverAFamily", "|" FAMILY FRANCE, Qt::Key_Right, none, FAMILY "|" FRANCE},
                      KeyCase{"RightOverAFlagAfterAFamily", FAMILY "|" FRANCE, Qt::Key_Right, none, FAMILY FRANCE "|"},
                      KeyCase{"LeftOverAFlag", FAMILY FRANCE "|", Qt::Key_Left, none, FAMILY "|" FRANCE},
                      KeyCase{"LeftOverCrLf", "a\r\n|b", Qt::Key_Left, none, "a|\r\nb"},
                      KeyCase{"ShiftRightSelectsAnAccentedLetter", "|" ACCENTED "x", Qt::Key_Right, shift,
                              "«" ACCENTED "»x"},
                      KeyCase{"ShiftLeftShrinksBySkinTone", "«ab\U0001F44D\U0001F3FD»", Qt::Key_Left, shift,
                              "«ab»\U0001F44D\U0001F3FD"},
                      KeyCase{"RightCollapsesASelection", "«a" FRANCE "»b", Qt::Key_Right, none, "a" FRANCE "|b"},
                      KeyCase{"BackspaceRemovesASelection", "a«" FRANCE "»b", Qt::Key_Backspace, none, "a|b"},
                      KeyCase{"LeftAtTheStartStays", "|" FRANCE, Qt::Key_Left, none, "|" FRANCE}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

// Carets that meet become one. In BackspaceAtEach both end at offset 0, so a single bar is left.
// In the second case the carets stand at 0 and 4; the first moves over the flag to 4, and the
// other must not go on over the family to 12.
INSTANTIATE_TEST_SUITE_P(SeveralCarets, SourceKeyTest,
                         ::testing::Values(KeyCase{"BackspaceAtEach", FAMILY "|" FRANCE "|", Qt::Key_Backspace, none,
                                                   "|"},
                                           KeyCase{"RightLeavesThePrimaryCaretAndSkipsItsCharacter",
                                                   "|" FRANCE "|" FAMILY, Qt::Key_Right, none, FRANCE "|" FAMILY}),
                         [](const ::testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

class CharacterTypingTest : public SourceFixture {};

TEST_F(CharacterTypingTest, TypingAfterRightNeverSplitsAFlag) {
    // Two flags in a row are four regional indicators with nothing between them. Right has to stop
    // after the second one; after the first, the typed x would tear the pair apart and the
    // remaining three would pair up differently.
    setMarked("|" FRANCE "\U0001F1E9\U0001F1EA");
    press(Qt::Key_Right);
    type("x");
    EXPECT_EQ(marked(), QStringLiteral(u"" FRANCE "x|\U0001F1E9\U0001F1EA"));
}

TEST_F(CharacterTypingTest, ShiftDeleteStillCuts) {
    // Cleared first, so that the text found below can only come from this cut.
    QApplication::clipboard()->clear();
    setMarked("a«" FRANCE "»b");
    press(Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(marked(), "a|b");
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral(u"" FRANCE));
}

TEST_F(CharacterTypingTest, UpAndDownAfterRightComeBackToItsColumn) {
    // After two presses of Right the caret is two characters, but five UTF-16 units, into its
    // line. The line above is only two units long, so Down has to return by the remembered place
    // and not by where Up landed.
    setMarked("ab\n|" FRANCE "xyz");
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    press(Qt::Key_Up);
    press(Qt::Key_Down);
    EXPECT_EQ(marked(), QStringLiteral(u"ab\n" FRANCE "x|yz"));
}

// One step of what an input method sends: a composition (preedit), a commit, both at once, or a key it passes on.
struct Step {
    QString preedit;
    QString commit;
    // Zero with a keyText is a key event that carries only text, as in the emoji cases. Zero with
    // an empty keyText makes the step an input method event.
    int key = 0;
    QString keyText;
};

Step composing(const QString& preedit) { return {preedit, {}, 0, {}}; }
// The commit enters the document first, and the preedit is what is being composed after it.
Step committing(const QString& commit, const QString& preedit = {}) { return {preedit, commit, 0, {}}; }
Step key(int key, const QString& text = {}) { return {{}, {}, key, text}; }

struct ImeCase {
    // Becomes part of the test's name, so it has to be unique in its suite and made of letters and
    // digits.
    const char* name;
    const char* before;
    std::vector<Step> steps;
    const char* after;
};

void PrintTo(const ImeCase& c, std::ostream* out) { *out << c.name; }

// SourceFixture already brings the GoogleTest base class, so only the parameter interface is
// added; TestWithParam would bring that base a second time.
class InputMethodTest : public SourceFixture, public ::testing::WithParamInterface<ImeCase> {};

TEST_P(InputMethodTest, KeepsEveryComposedCharacterOnce) {
    setMarked(QString::fromUtf8(GetParam().before));
    for (const Step& step : GetParam().steps) {
        if (step.key != 0 || !step.keyText.isEmpty()) {
            press(step.key, Qt::NoModifier, step.keyText);
            continue;
        }
        QList<QInputMethodEvent::Attribute> attributes;
        // The composition's cursor goes behind its last UTF-16 unit, and the length of 1 makes it
        // visible.
        attributes.append({QInputMethodEvent::Cursor, static_cast<int>(step.preedit.size()), 1, {}});
        QInputMethodEvent event(step.preedit, attributes);
        // A step with neither commit nor preedit still sends its event, and that empty event is
        // what cancels a composition.
        if (!step.commit.isEmpty()) event.setCommitString(step.commit);
        // sendEvent returns only after the view has handled the event, so the steps stay in order
        // and the event may live on the stack.
        QApplication::sendEvent(view.get(), &event);
    }
    // Each sequence has to end with no composition open, even TextKeyWhileComposing, where no
    // commit is sent and the key itself must settle the syllable before its x goes in.
    EXPECT_FALSE(view->hasMarkedText());
    EXPECT_EQ(marked(), QString::fromUtf8(GetParam().after));
}

// Korean 2-set: each key rebuilds the syllable; the next consonant commits it and starts the next in one event.
const std::vector<Step> hangeul{
    composing(u"ㅎ"_qs), composing(u"하"_qs), composing(u"한"_qs), committing(u"한"_qs, u"ㄱ"_qs),
    composing(u"그"_qs), composing(u"글"_qs), committing(u"글"_qs)};
// Japanese: kana as typed, converted, then committed; a long phrase commits its first part and composes on.
const std::vector<Step> kanji{composing(u"か"_qs), composing(u"かん"_qs), composing(u"かんじ"_qs),
                              composing(u"漢字"_qs), committing(u"漢字"_qs)};
// The first commit leaves は in composition, and the second commits that same は. It must replace
// the composed text: the result is 今日は, not 今日はは.
const std::vector<Step> kyouha{composing(u"きょうは"_qs), committing(u"今日"_qs, u"は"_qs), committing(u"は"_qs)};
// Return reaches the view before the syllable is committed; the method commits it after.
const std::vector<Step> returnWhileComposing{composing(u"ㅎ"_qs), composing(u"한"_qs), key(Qt::Key_Return),
                                             committing(u"한"_qs)};

// With Return during composition the late commit must land before the line break and only once,
// giving "- item한" and then a new item. At two carets Return adds a plain line break without a new
// list marker. The family arrives as five key texts that join into one character, so a single
// Backspace removes them all and leaves the a.
INSTANTIATE_TEST_SUITE_P(
    Sequences, InputMethodTest,
    ::testing::Values(
        ImeCase{"HangeulAtOneCaret", "|", hangeul, "한글|"},
        ImeCase{"HangeulAtTwoCarets", "|x |", hangeul, "한글|x 한글|"}, ImeCase{"KanjiAtOneCaret", "|", kanji, "漢字|"},
        ImeCase{"KanjiAtTwoCarets", "|, |", kanji, "漢字|, 漢字|"},
        ImeCase{"PartialCommitAtTwoCarets", "|, |", kyouha, "今日は|, 今日は|"},
        ImeCase{"ReturnWhileComposingCommitsThenContinuesTheList", "- item|", returnWhileComposing, "- item한\n- |"},
        ImeCase{"ReturnWhileComposingAtTwoCarets", "- a|\n- b|", returnWhileComposing, "- a한\n|\n- b한\n|"},
        ImeCase{"ReturnAfterTheCommit",
                "- item|",
                {composing(u"한"_qs), committing(u"한"_qs), key(Qt::Key_Return)},
                "- item한\n- |"},
        ImeCase{"TextKeyWhileComposing", "|", {composing(u"한"_qs), key(Qt::Key_X, "x")}, "한x|"},
        ImeCase{"CancelledCompositionLeavesTheCarets", "|x |", {composing(u"ㅎ"_qs), composing({})}, "|x |"},
        ImeCase{"EmojiPickerAtOneCaret", "a|", {committing(u"😀"_qs)}, "a😀|"},
        ImeCase{"EmojiPickerAtTwoCarets", "|x|", {committing(u"😀"_qs)}, "😀|x😀|"},
        ImeCase{"EmojiAsKeyTextAtOneCaret", "a|", {key(0, u"😀"_qs)}, "a😀|"},
        ImeCase{"EmojiAsKeyTextAtTwoCarets", "|x|", {key(0, u"😀"_qs)}, "😀|x😀|"},
        ImeCase{"FamilyTypedOneKeyAtATimeIsOneCharacter",
                "a|",
                {key(0, u"👨"_qs), key(0, u"\u200D"_qs), key(0, u"👩"_qs), key(0, u"\u200D"_qs), key(0, u"👧"_qs),
                 key(Qt::Key_Backspace)},
                "a|"},
        ImeCase{"ZeroWidthNonJoinerKey", "می|", {key(0, u"\u200C"_qs)}, "می\u200C|"}),
    [](const ::testing::TestParamInfo<ImeCase>& info) { return info.param.name; });

}  // namespace
