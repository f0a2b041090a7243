#pragma once

// The effect library: named settings of both effects, their routing and the mix 3 and mix 4
// channels, kept in "*.fx_" files. No widgets: the library window and the effects editor's capture
// and replay apply these.

#include <QByteArray>
#include <QList>

#include <array>

namespace velmora {

// The hand-over between the effects editor and the library: per effect 21 values (the scroll values
// of slots 0 .. 8, the amounts of 9 .. 11, the bus bars 15 and 16, the lists of slots 9, 10, 11, 13
// and 14, the footswitch, the type), then 7 of the mix (routing, the two levels, the two amounts,
// the two sources). 999 stands for a slot its type does not show.
struct EffectEntryValueLists {
    std::array<int, 21> effect1{};
    std::array<int, 21> effect2{};
    std::array<int, 7> mix{};
    friend bool operator==(const EffectEntryValueLists&, const EffectEntryValueLists&) = default;
};

// Positions in each effect's list.
namespace EffectEntryField {
inline constexpr int FirstAmount = 9;  // 9 .. 11: the amounts of slots 9 .. 11
inline constexpr int BusBar15 = 12;    // 12, 13: the bus bars of slots 15, 16
inline constexpr int FirstSource = 14; // 14 .. 17: the lists of slots 9, 10, 11, 13
inline constexpr int BusList = 18;     // the list of slot 14
inline constexpr int Footswitch = 19;  // 1 on, 0 off
inline constexpr int Type = 20;        // 0 .. 55
inline constexpr int HiddenSlot = 999; // a slot its type does not show
} // namespace EffectEntryField

// Positions in the mix list.
namespace EffectEntryMix {
inline constexpr int Routing = 0; // 1 parallel, 0 serial
inline constexpr int Mix3Level = 1;
inline constexpr int Mix4Level = 2;
inline constexpr int Mix3Amount = 3;
inline constexpr int Mix4Amount = 4;
inline constexpr int Mix3Source = 5; // -1: no source chosen
inline constexpr int Mix4Source = 6;
} // namespace EffectEntryMix

// One entry: an 80-character description and 147 characters of data, 49 fields of 3 characters in
// the order effect 1, effect 2, mix.
struct EffectLibraryEntry {
    static constexpr int DescriptionLength = 80;
    static constexpr int DataLength = 147;
    static constexpr int Length = DescriptionLength + DataLength;
    static constexpr int FieldLength = 3;
    static constexpr int FieldCount = 49;
    QByteArray description;
    QByteArray data;
    friend bool operator==(const EffectLibraryEntry&, const EffectLibraryEntry&) = default;
};

// `text` padded with blanks or cut to `length` characters.
QByteArray fittedField(const QByteArray& text, int length);

// The data of an entry: each value as its decimal text, left-aligned in 3 characters. A value that
// 3 characters cannot hold is first brought to -99 .. 999, so -100 is stored as "-99" and 1000 as
// "999", never cut to another number.
QByteArray effectEntryData(const EffectEntryValueLists& values);

// A field's number: leading blanks are skipped, a minus makes it negative, the digits that follow
// are the number and what comes after them is ignored; a field without digits reads 0, and so does
// a field past the end of `data`.
int effectEntryField(const QByteArray& data, int field);
EffectEntryValueLists effectEntryValuesOf(const QByteArray& data);

// "*.fx_": the entries one after another, no header and no count. Bytes after the last whole entry
// are dropped.
QList<EffectLibraryEntry> readEffectLibrary(const QByteArray& file);
QByteArray effectLibraryFile(const QList<EffectLibraryEntry>& entries);

} // namespace velmora
