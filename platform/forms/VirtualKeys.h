#pragma once

#include <Qt>
#include <QtGlobal>

class QKeyEvent;

namespace forms {

// The old platform's virtual-key codes that the key tables of the programs use.
namespace vk {
constexpr int Back = 0x08, Tab = 0x09, Return = 0x0D, Shift = 0x10, Control = 0x11, Menu = 0x12,
              Escape = 0x1B, Space = 0x20, PageUp = 0x21, PageDown = 0x22, End = 0x23, Home = 0x24,
              Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28, Insert = 0x2D, Delete = 0x2E, F1 = 0x70,
              Numpad0 = 0x60, Multiply = 0x6A, Add = 0x6B, Subtract = 0x6D, Decimal = 0x6E, Divide = 0x6F,
              Oem1 = 0xBA, OemPlus = 0xBB, OemComma = 0xBC, OemMinus = 0xBD, OemPeriod = 0xBE, Oem2 = 0xBF,
              Oem3 = 0xC0, Oem4 = 0xDB, Oem5 = 0xDC, Oem6 = 0xDD, Oem7 = 0xDE, Oem102 = 0xE2;
// Letters and digits are their upper-case ASCII codes ('A' = 0x41, '0' = 0x30).
} // namespace vk

// What a key event says about its key. `keysym` and `scanCode` are the X window system's
// keysym and key code where the platform gives them (xcb, wayland), else 0.
struct KeyFacts {
    int qtKey = 0;
    Qt::KeyboardModifiers modifiers;
    quint32 keysym = 0;
    quint32 scanCode = 0;
};
int virtualKeyOf(const KeyFacts& key);

// The virtual-key code of a key event (letters as the keyboard layout gives them); 0 if none.
int virtualKeyOf(const QKeyEvent& event);
// Shift state as the key handlers expect it: 1 shift, 2 ctrl, 4 alt.
int shiftStateOf(const QKeyEvent& event);

} // namespace forms
