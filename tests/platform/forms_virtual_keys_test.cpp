/*
 * Checks how Qt key facts become numeric key codes and how an event's modifiers become a
 * shift-state number. Most tests are tables of named rows that expectCodes runs through
 * virtualKeyOf; the last one hands real QKeyEvent objects to virtualKeyOf and shiftStateOf. The
 * tables are meant to be read against each other, because the same Qt key gives different codes by
 * modifier and native data: an asterisk is 0x6A on the pad, 0x38 with Shift, and 0xBB with Shift
 * and key code 35. The tests share no state, so their order does not matter.
 */
#include "platform/forms/VirtualKeys.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

using forms::KeyFacts;

namespace {

// The modifier is part of the lookup, not decoration: Qt::Key_Minus is expected as 0xBD with None
// and as 0x6D with Keypad.
constexpr auto None = Qt::NoModifier;
constexpr auto Shift = Qt::ShiftModifier;
constexpr auto Keypad = Qt::KeypadModifier;

// One table row. `key` may be given by its first two values alone, Qt key and modifiers; the
// keysym and key code then keep the defaults of KeyFacts.
struct KeyCase {
    const char* name;
    KeyFacts key;
    int expected;
};

void expectCodes(std::initializer_list<KeyCase> cases) {
    // Every row fails on the same source line, so the name is what tells them apart. EXPECT rather
    // than ASSERT lets the rows after a wrong one run too.
    for (const KeyCase& c : cases)
        EXPECT_EQ(forms::virtualKeyOf(c.key), c.expected) << c.name;
}

// Letters and digits are expected as the ASCII code of the capital or digit, so Shift makes no
// difference to Z. The function keys run on without a gap: F1 is 0x70 and F12 is 0x70 + 11 = 0x7B.
// A key with no code gives 0.
TEST(VirtualKeys, QtKeysMapToTheOldPlatformsCodes) {
    expectCodes({
        {"A", {Qt::Key_A, None}, 0x41},
        {"shifted Z", {Qt::Key_Z, Shift}, 0x5A},
        {"0", {Qt::Key_0, None}, 0x30},
        {"9", {Qt::Key_9, None}, 0x39},
        {"F1", {Qt::Key_F1, None}, 0x70},
        {"F12", {Qt::Key_F12, None}, 0x7B},
        {"space", {Qt::Key_Space, None}, 0x20},
        {"return", {Qt::Key_Return, None}, 0x0D},
        {"escape", {Qt::Key_Escape, None}, 0x1B},
        {"backspace", {Qt::Key_Backspace, None}, 0x08},
        {"tab", {Qt::Key_Tab, None}, 0x09},
        {"left", {Qt::Key_Left, None}, 0x25},
        {"up", {Qt::Key_Up, None}, 0x26},
        {"right", {Qt::Key_Right, None}, 0x27},
        {"down", {Qt::Key_Down, None}, 0x28},
        {"page up", {Qt::Key_PageUp, None}, 0x21},
        {"page down", {Qt::Key_PageDown, None}, 0x22},
        {"home", {Qt::Key_Home, None}, 0x24},
        {"end", {Qt::Key_End, None}, 0x23},
        {"insert", {Qt::Key_Insert, None}, 0x2D},
        {"delete", {Qt::Key_Delete, None}, 0x2E},
        {"shift", {Qt::Key_Shift, Shift}, 0x10},
        {"control", {Qt::Key_Control, Qt::ControlModifier}, 0x11},
        {"alt", {Qt::Key_Alt, Qt::AltModifier}, 0x12},
        {"unknown key", {Qt::Key_unknown, None}, 0},
    });
}

// The Keypad modifier alone separates the pad from the main row: 7 becomes 0x60 + 7 = 0x67 instead
// of 0x37. Enter and Home keep the codes of Return and Home even with that modifier. The last two
// rows leave Keypad out, to show that * and - then fall back to main-row keys.
TEST(VirtualKeys, TheNumericPadHasItsOwnCodes) {
    expectCodes({
        {"pad 0", {Qt::Key_0, Keypad}, 0x60},
        {"pad 7", {Qt::Key_7, Keypad}, 0x67},
        {"pad *", {Qt::Key_Asterisk, Keypad}, 0x6A},
        {"pad +", {Qt::Key_Plus, Keypad}, 0x6B},
        {"pad -", {Qt::Key_Minus, Keypad}, 0x6D},
        {"pad .", {Qt::Key_Period, Keypad}, 0x6E},
        {"pad /", {Qt::Key_Slash, Keypad}, 0x6F},
        {"pad enter", {Qt::Key_Enter, Keypad}, 0x0D},
        {"pad home (num lock off)", {Qt::Key_Home, Keypad}, 0x24},
        {"main-row * is shifted 8", {Qt::Key_Asterisk, Shift}, 0x38},
        {"main-row -", {Qt::Key_Minus, None}, 0xBD},
    });
}

// With no native data the character decides, and characters of different layouts share a code: ;
// and ü are both 0xBA, / and # both 0xBF. A code therefore cannot be turned back into one
// character. Dead keys give the same code as their plain accents.
TEST(VirtualKeys, PunctuationKeysGoByTheCharacterTheyType) {
    expectCodes({
        {";", {Qt::Key_Semicolon, None}, 0xBA},
        {"=", {Qt::Key_Equal, None}, 0xBB},
        {",", {Qt::Key_Comma, None}, 0xBC},
        {"-", {Qt::Key_Minus, None}, 0xBD},
        {".", {Qt::Key_Period, None}, 0xBE},
        {"/", {Qt::Key_Slash, None}, 0xBF},
        {"`", {Qt::Key_QuoteLeft, None}, 0xC0},
        {"[", {Qt::Key_BracketLeft, None}, 0xDB},
        {"\\", {Qt::Key_Backslash, None}, 0xDC},
        {"]", {Qt::Key_BracketRight, None}, 0xDD},
        {"'", {Qt::Key_Apostrophe, None}, 0xDE},
        {"< (102nd key)", {Qt::Key_Less, None}, 0xE2},
        // The German layout of the QWERTZ setting.
        {"ü", {Qt::Key_Udiaeresis, None}, 0xBA},
        {"+", {Qt::Key_Plus, None}, 0xBB},
        {"#", {Qt::Key_NumberSign, None}, 0xBF},
        {"ö", {Qt::Key_Odiaeresis, None}, 0xC0},
        {"ß", {Qt::Key_ssharp, None}, 0xDB},
        {"^", {Qt::Key_AsciiCircum, None}, 0xDC},
        {"dead ^", {Qt::Key_Dead_Circumflex, None}, 0xDC},
        {"´", {Qt::Key_acute, None}, 0xDD},
        {"dead ´", {Qt::Key_Dead_Acute, None}, 0xDD},
        {"ä", {Qt::Key_Adiaeresis, None}, 0xDE},
    });
}

// Shift has to be looked at before the character, since some characters sit on another key when
// shifted: # is 0xBF alone but 0x33 with Shift, < is 0xE2 alone but 0xBC with Shift, and the
// apostrophe goes from 0xDE to 0xBF.
TEST(VirtualKeys, ShiftedCharactersStayOnTheirKey) {
    expectCodes({
        {"! on 1", {Qt::Key_Exclam, Shift}, 0x31},
        {"@ on 2", {Qt::Key_At, Shift}, 0x32},
        {"# on 3", {Qt::Key_NumberSign, Shift}, 0x33},
        {") on 0", {Qt::Key_ParenRight, Shift}, 0x30},
        {"^ on 6", {Qt::Key_AsciiCircum, Shift}, 0x36},
        {"< on ,", {Qt::Key_Less, Shift}, 0xBC},
        {"> on .", {Qt::Key_Greater, Shift}, 0xBE},
        {": on ;", {Qt::Key_Colon, Shift}, 0xBA},
        {"? on /", {Qt::Key_Question, Shift}, 0xBF},
        {"\" on '", {Qt::Key_QuoteDbl, Shift}, 0xDE},
        {"German ° on ^", {Qt::Key_degree, Shift}, 0xDC},
        {"German § on 3", {Qt::Key_section, Shift}, 0x33},
        {"German ; on ,", {Qt::Key_Semicolon, Shift}, 0xBC},
        {"German ' on #", {Qt::Key_Apostrophe, Shift}, 0xBF},
    });
}

// With the window system's keysym and key code (X11, Wayland) the key is known better.
TEST(VirtualKeys, NativeKeysymsAndKeyCodesArePreferred) {
    // The third and fourth values are the keysym and the key code. For shifted characters the key
    // code settles which key was pressed: * is 0xBB from key code 35 but 0x38 from 17, and a
    // shifted double quote is 0x32 from key code 11, where the table without native data expects
    // 0xDE. Letters still go by the keysym: z stays 0x5A on key code 29.
    expectCodes({
        {"keysym q", {Qt::Key_Q, None, 'q', 24}, 0x51},
        {"keysym z on a German Y key", {Qt::Key_Z, None, 'z', 29}, 0x5A},
        {"keysym ü", {Qt::Key_Udiaeresis, None, 0xFC, 34}, 0xBA},
        {"keysym dead circumflex", {Qt::Key_Dead_Circumflex, None, 0xFE52, 49}, 0xDC},
        {"keysym pad 5", {Qt::Key_5, Keypad, 0xFFB5, 84}, 0x65},
        {"keysym pad *", {Qt::Key_Asterisk, Keypad, 0xFFAA, 63}, 0x6A},
        {"German shift+2 types \"", {Qt::Key_QuoteDbl, Shift, '"', 11}, 0x32},
        {"German shift+7 types /", {Qt::Key_Slash, Shift, '/', 16}, 0x37},
        {"German shift+. types :", {Qt::Key_Colon, Shift, ':', 60}, 0xBE},
        {"German shift+< types >", {Qt::Key_Greater, Shift, '>', 94}, 0xE2},
        {"German shift++ types *", {Qt::Key_Asterisk, Shift, '*', 35}, 0xBB},
        {"German shift+ß types ?", {Qt::Key_Question, Shift, '?', 20}, 0xDB},
        {"US shift+8 types *", {Qt::Key_Asterisk, Shift, '*', 17}, 0x38},
    });
}

// The shift state is a sum of Shift 1, Control 2 and Alt 4, so Shift with Alt gives 5. Keypad adds
// nothing to it but still picks the code, 0x6A for the asterisk. A release gives the same code as
// a press.
TEST(VirtualKeys, KeyEventsGiveCodeAndShiftState) {
    const struct {
        QKeyEvent event;
        int code;
        int shift;
    } cases[] = {
        {QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x"), 0x58, 0},
        {QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::ShiftModifier, "X"), 0x58, 1},
        {QKeyEvent(QEvent::KeyRelease, Qt::Key_X, Qt::ControlModifier), 0x58, 2},
        {QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::AltModifier), 0x58, 4},
        {QKeyEvent(QEvent::KeyPress, Qt::Key_Asterisk,
                   Qt::KeypadModifier | Qt::ShiftModifier | Qt::AltModifier, "*"),
         0x6A, 5},
    };
    // Taken by reference, so no QKeyEvent is copied.
    for (const auto& c : cases) {
        EXPECT_EQ(forms::virtualKeyOf(c.event), c.code);
        EXPECT_EQ(forms::shiftStateOf(c.event), c.shift);
    }
}

} // namespace
