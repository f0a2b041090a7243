#include "platform/forms/VirtualKeys.h"

#include <QChar>
#include <QGuiApplication>
#include <QKeyEvent>

namespace forms {

namespace {

struct Pair {
    int from;
    int to;
};

template <std::size_t N> int lookUp(const Pair (&table)[N], int from) {
    for (const Pair& pair : table)
        if (pair.from == from) return pair.to;
    return 0;
}

// Keys that are no characters.
constexpr Pair NamedKeys[] = {
    {Qt::Key_Backspace, vk::Back},
    {Qt::Key_Tab, vk::Tab},
    {Qt::Key_Backtab, vk::Tab},
    {Qt::Key_Return, vk::Return},
    {Qt::Key_Enter, vk::Return},
    {Qt::Key_Shift, vk::Shift},
    {Qt::Key_Control, vk::Control},
    {Qt::Key_Alt, vk::Menu},
    {Qt::Key_AltGr, vk::Menu},
    {Qt::Key_Escape, vk::Escape},
    {Qt::Key_Space, vk::Space},
    {Qt::Key_PageUp, vk::PageUp},
    {Qt::Key_PageDown, vk::PageDown},
    {Qt::Key_End, vk::End},
    {Qt::Key_Home, vk::Home},
    {Qt::Key_Left, vk::Left},
    {Qt::Key_Up, vk::Up},
    {Qt::Key_Right, vk::Right},
    {Qt::Key_Down, vk::Down},
    {Qt::Key_Insert, vk::Insert},
    {Qt::Key_Delete, vk::Delete},
    {Qt::Key_Clear, 0x0C},
    {Qt::Key_Pause, 0x13},
    {Qt::Key_CapsLock, 0x14},
    {Qt::Key_Print, 0x2C},
    {Qt::Key_Meta, 0x5B},
    {Qt::Key_Super_L, 0x5B},
    {Qt::Key_Super_R, 0x5C},
    {Qt::Key_Menu, 0x5D},
    {Qt::Key_NumLock, 0x90},
    {Qt::Key_ScrollLock, 0x91},
};

// The numeric pad's own keys (navigation keys of the pad map like the others).
constexpr Pair KeypadKeys[] = {
    {Qt::Key_Asterisk, vk::Multiply}, {Qt::Key_Plus, vk::Add},      {Qt::Key_Minus, vk::Subtract},
    {Qt::Key_Period, vk::Decimal},    {Qt::Key_Comma, vk::Decimal}, {Qt::Key_Slash, vk::Divide},
    {Qt::Key_Enter, vk::Return},
};

// Punctuation keys by the character they type unshifted: a US layout, and the German layout
// that the QWERTZ setting of the programs assumes.
constexpr Pair PunctuationKeys[] = {
    {';', vk::Oem1},          {'=', vk::OemPlus}, {',', vk::OemComma},      {'-', vk::OemMinus},
    {'.', vk::OemPeriod},     {'/', vk::Oem2},    {'`', vk::Oem3},          {'[', vk::Oem4},
    {'\\', vk::Oem5},         {']', vk::Oem6},    {'\'', vk::Oem7},         {'<', vk::Oem102},
    {0xDC /* Ü */, vk::Oem1}, {'+', vk::OemPlus}, {'#', vk::Oem2},          {0xD6 /* Ö */, vk::Oem3},
    {0xDF /* ß */, vk::Oem4}, {'^', vk::Oem5},    {0xB4 /* ´ */, vk::Oem6}, {0xC4 /* Ä */, vk::Oem7},
};

// What a key types with shift held, where that differs from its unshifted character: the
// digit row and punctuation of a US layout, then the German layout's where they do not clash.
constexpr Pair ShiftedKeys[] = {
    {')', '0'},      {'!', '1'},          {'@', '2'},          {'#', '3'},          {'$', '4'},
    {'%', '5'},      {'^', '6'},          {'&', '7'},          {'*', '8'},          {'(', '9'},
    {':', vk::Oem1}, {'+', vk::OemPlus},  {'<', vk::OemComma}, {'_', vk::OemMinus}, {'>', vk::OemPeriod},
    {'?', vk::Oem2}, {'~', vk::Oem3},     {'{', vk::Oem4},     {'|', vk::Oem5},     {'}', vk::Oem6},
    {'"', vk::Oem7}, {0xA7 /* § */, '3'}, {'=', '0'},          {'/', '7'},          {0xB0 /* ° */, vk::Oem5},
    {'`', vk::Oem6}, {'\'', vk::Oem2},    {';', vk::OemComma},
};

// X key codes (evdev + 8) of keys whose virtual-key code is the same whatever the layout
// types on them; they settle what a shifted character leaves open.
constexpr Pair LayoutFreeScanCodes[] = {
    {10, '1'}, {11, '2'}, {12, '3'}, {13, '4'},          {14, '5'},           {15, '6'},        {16, '7'},
    {17, '8'}, {18, '9'}, {19, '0'}, {59, vk::OemComma}, {60, vk::OemPeriod}, {94, vk::Oem102},
};

// Shifted characters of the German layout that a US layout types on other keys.
struct ShiftedOnKey {
    quint32 scanCode;
    int typed;
    int code;
};
constexpr ShiftedOnKey GermanShiftedKeys[] = {
    {35, '*', vk::OemPlus},
    {20, '?', vk::Oem4},
};

// Dead keys type their accent on the following key; the key itself is the accent's key.
constexpr Pair DeadKeys[] = {
    {Qt::Key_Dead_Circumflex, '^'},
    {Qt::Key_Dead_Acute, 0xB4},
    {Qt::Key_Dead_Grave, '`'},
};

// X keysyms of the numeric pad.
constexpr quint32 KeysymKeypad0 = 0xFFB0, KeysymKeypad9 = 0xFFB9;
constexpr Pair KeypadKeysyms[] = {
    {0xFFAA, vk::Multiply}, {0xFFAB, vk::Add},     {0xFFAD, vk::Subtract},
    {0xFFAE, vk::Decimal},  {0xFFAC, vk::Decimal}, {0xFFAF, vk::Divide},
};
constexpr Pair DeadKeysyms[] = {{0xFE52, '^'}, {0xFE51, 0xB4}, {0xFE50, '`'}};
// Latin-1 keysyms are the character's own code.
constexpr quint32 LastLatin1Keysym = 0xFF;

// The character a key types (upper case for letters), or 0: from the keysym when there is
// one, else from Qt's key.
int typedCharacter(const KeyFacts& key) {
    if (key.keysym != 0) {
        if (key.keysym >= 0x20 && key.keysym <= LastLatin1Keysym)
            return QChar(char16_t(key.keysym)).toUpper().unicode();
        if (const int dead = lookUp(DeadKeysyms, int(key.keysym))) return dead;
    }
    if (key.qtKey >= 0x20 && key.qtKey <= 0xFF) return QChar(char16_t(key.qtKey)).toUpper().unicode();
    return lookUp(DeadKeys, key.qtKey);
}

int keypadKey(const KeyFacts& key) {
    if (key.keysym >= KeysymKeypad0 && key.keysym <= KeysymKeypad9)
        return vk::Numpad0 + int(key.keysym - KeysymKeypad0);
    if (const int code = lookUp(KeypadKeysyms, int(key.keysym))) return code;
    if (!(key.modifiers & Qt::KeypadModifier)) return 0;
    if (key.qtKey >= Qt::Key_0 && key.qtKey <= Qt::Key_9) return vk::Numpad0 + (key.qtKey - Qt::Key_0);
    return lookUp(KeypadKeys, key.qtKey);
}

} // namespace

int virtualKeyOf(const KeyFacts& key) {
    if (const int code = keypadKey(key)) return code;
    if (key.qtKey >= Qt::Key_F1 && key.qtKey <= Qt::Key_F24) return vk::F1 + (key.qtKey - Qt::Key_F1);
    if (const int code = lookUp(NamedKeys, key.qtKey)) return code;

    const int typed = typedCharacter(key);
    if (typed == 0) return 0;
    if ((typed >= 'A' && typed <= 'Z') || (typed >= '0' && typed <= '9')) return typed;
    if (key.modifiers & Qt::ShiftModifier) {
        if (const int code = lookUp(LayoutFreeScanCodes, int(key.scanCode))) return code;
        for (const ShiftedOnKey& german : GermanShiftedKeys)
            if (german.scanCode == key.scanCode && german.typed == typed) return german.code;
        if (const int code = lookUp(ShiftedKeys, typed)) return code;
    }
    return lookUp(PunctuationKeys, typed);
}

int virtualKeyOf(const QKeyEvent& event) {
    KeyFacts key;
    key.qtKey = event.key();
    key.modifiers = event.modifiers();
    // Only there are the native codes X keysyms and X key codes.
    static const bool nativeIsX = QGuiApplication::platformName() == QLatin1String("xcb") ||
                                  QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    if (nativeIsX) {
        key.keysym = event.nativeVirtualKey();
        key.scanCode = event.nativeScanCode();
    }
    return virtualKeyOf(key);
}

int shiftStateOf(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

} // namespace forms
