#pragma once

// The slot model of the effects editor: each of the two effects has 17 generic parameter slots
// (0 .. 16) whose controls the layout of the chosen effect type places, ranges and addresses. This
// header holds what the slots keep (their values and the parameter address of each control), the
// parameter numbers of the editor's own controls, and the entries of its lists. No widgets: the
// editor window applies them.

#include <QByteArray>
#include <QStringList>

#include <array>

namespace velmora {

// The 20 controls of one effect's slots, in the order their addresses are kept: the scroll bars of
// slots 0 .. 8, the source lists of slots 9 .. 11, the footswitch 12, the source list 13, the bus
// list 14, the bus scroll bars 15 and 16, then the amount scroll bars of slots 9 .. 11.
enum class EffectControl {
    Slot0,
    Slot1,
    Slot2,
    Slot3,
    Slot4,
    Slot5,
    Slot6,
    Slot7,
    Slot8,
    Slot9Source,
    Slot10Source,
    Slot11Source,
    Slot12Switch,
    Slot13Source,
    Slot14Bus,
    Slot15,
    Slot16,
    Slot9Amount,
    Slot10Amount,
    Slot11Amount,
};
inline constexpr int EffectControlCount = 20;
inline constexpr int EffectSlotCount = 17;

// The control of a scroll bar slot 0 .. 8 or a bus slot 15, 16.
constexpr EffectControl sliderControl(int slot) {
    return slot <= 8    ? static_cast<EffectControl>(slot)
           : slot == 15 ? EffectControl::Slot15
                        : EffectControl::Slot16;
}
// The source list and the amount scroll bar of a modulation slot 9 .. 11.
constexpr EffectControl sourceControl(int slot) {
    return static_cast<EffectControl>(static_cast<int>(EffectControl::Slot9Source) + slot - 9);
}
constexpr EffectControl amountControl(int slot) {
    return static_cast<EffectControl>(static_cast<int>(EffectControl::Slot9Amount) + slot - 9);
}
// The slot a control belongs to: the amount bars of 9 .. 11 to their slot, the others by position.
constexpr int slotOfControl(EffectControl control) {
    const int position = static_cast<int>(control);
    return position >= static_cast<int>(EffectControl::Slot9Amount)
               ? position - static_cast<int>(EffectControl::Slot9Amount) + 9
               : position;
}

// One field per control, named after it. Values and addresses share the field names.
template <class T> struct EffectSlotFields {
    T Slot0{}, Slot1{}, Slot2{}, Slot3{}, Slot4{}, Slot5{}, Slot6{}, Slot7{}, Slot8{};
    T Slot9Source{}, Slot10Source{}, Slot11Source{};
    T Slot12Switch{}, Slot13Source{}, Slot14Bus{};
    T Slot15{}, Slot16{};
    T Slot9Amount{}, Slot10Amount{}, Slot11Amount{};

    T& operator[](EffectControl control) { return this->*members()[static_cast<std::size_t>(control)]; }
    const T& operator[](EffectControl control) const {
        return this->*members()[static_cast<std::size_t>(control)];
    }
    friend bool operator==(const EffectSlotFields&, const EffectSlotFields&) = default;

private:
    using Member = T EffectSlotFields::*;
    static const std::array<Member, EffectControlCount>& members() {
        static const std::array<Member, EffectControlCount> all{
            &EffectSlotFields::Slot0,        &EffectSlotFields::Slot1,        &EffectSlotFields::Slot2,
            &EffectSlotFields::Slot3,        &EffectSlotFields::Slot4,        &EffectSlotFields::Slot5,
            &EffectSlotFields::Slot6,        &EffectSlotFields::Slot7,        &EffectSlotFields::Slot8,
            &EffectSlotFields::Slot9Source,  &EffectSlotFields::Slot10Source, &EffectSlotFields::Slot11Source,
            &EffectSlotFields::Slot12Switch, &EffectSlotFields::Slot13Source, &EffectSlotFields::Slot14Bus,
            &EffectSlotFields::Slot15,       &EffectSlotFields::Slot16,       &EffectSlotFields::Slot9Amount,
            &EffectSlotFields::Slot10Amount, &EffectSlotFields::Slot11Amount};
        return all;
    }
};

// The last value each control of one effect stored (or a dump decode gave it): scroll values, list
// positions (0-based; -1 clears a list), the footswitch flag (1 on, 0 off). All 0 at start.
using EffectSlotValues = EffectSlotFields<int>;
// The three address bytes each control sends to; empty until a layout has addressed the control.
using EffectSlotAddresses = EffectSlotFields<QByteArray>;

// The three bytes that stand before a parameter's value text: 41h, the low 7 bits, 02h for the
// parameters 256 .. 383; 43h, the low 7 bits, 03h from 384 on.
QByteArray EffectParameterAddress(int parameter);

// The parameters of the editor's own controls (function 41h, high part 2).
namespace EffectParameter {
inline constexpr int Routing = 257;     // "+1" serial, "+0" parallel
inline constexpr int Effect1Type = 258; // "+" and the type
inline constexpr int Effect2Type = 259;
inline constexpr int Mix3Level = 260; // "+" and 0 .. 11
inline constexpr int Mix4Level = 261;
inline constexpr int Mix3ModSource = 262; // "+" and the source
inline constexpr int Mix4ModSource = 263;
inline constexpr int Mix3ModAmount = 264; // plain decimal text
inline constexpr int Mix4ModAmount = 265;
inline constexpr int EditedEffect = 266; // "+1" or "+2", before every parameter of one effect
} // namespace EffectParameter

// The entries of the editor's lists; an entry's position is the value stored and sent.
const QStringList& EffectTypeNames();      // 56 types, "0 No Effect" .. "55 Stereo Vocoder 2"
const QStringList& EffectModSourceNames(); // 15 sources, "NONE" .. "JOYBD"
const QStringList& EffectBusNames();       // 7 choices of slot 14, "NORMAL" .. "BUS D"

// The bus scroll bars of slots 15 and 16 choose one of four buses; their labels.
inline constexpr int EffectBusSliderMaximum = 3;
const QStringList& EffectBusSliderTexts(); // "Bus - A" .. "Bus - D"

} // namespace velmora
