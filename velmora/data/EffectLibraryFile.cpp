/*
 * Converts effect library files between raw bytes and lists of entries, and entry data between
 * fixed-width text and integer lists. Both data directions walk the same pointer list from
 * fieldsOf, so the order of the fields is set in that one place. Writing passes each piece through
 * fittedField, which keeps records at a constant length, and reading relies on that length because
 * nothing in the file marks where a record begins.
 */
#include "velmora/data/EffectLibraryFile.h"

#include <algorithm>

namespace velmora {

namespace {

constexpr int LowestStorable = -99;
constexpr int HighestStorable = 999;

// The 49 values in file order.
std::array<int*, EffectLibraryEntry::FieldCount> fieldsOf(EffectEntryValueLists& v) {
    // The pointers refer into `v` and are valid while it lives. The three loops fill 21 + 21 + 7 =
    // 49 places, so FieldCount must change together with the list sizes.
    std::array<int*, EffectLibraryEntry::FieldCount> all{};
    std::size_t k = 0;
    for (int& value : v.effect1)
        all[k++] = &value;
    for (int& value : v.effect2)
        all[k++] = &value;
    for (int& value : v.mix)
        all[k++] = &value;
    return all;
}

} // namespace

QByteArray fittedField(const QByteArray& text, int length) {
    return text.left(length).leftJustified(length, ' ');
}

QByteArray effectEntryData(const EffectEntryValueLists& values) {
    // fieldsOf hands out writable pointers and cannot take the const argument, hence the copy.
    EffectEntryValueLists copy = values;
    QByteArray data;
    data.reserve(EffectLibraryEntry::DataLength);
    for (const int* value : fieldsOf(copy))
        data += fittedField(QByteArray::number(std::clamp(*value, LowestStorable, HighestStorable)),
                            EffectLibraryEntry::FieldLength);
    return data;
}

int effectEntryField(const QByteArray& data, int field) {
    if (field < 0 || field >= EffectLibraryEntry::FieldCount) return 0;
    const QByteArray text =
        data.mid(qsizetype(field) * EffectLibraryEntry::FieldLength, EffectLibraryEntry::FieldLength);
    // For "-7 " the minus is taken first, then 7, and the blank ends the number, giving -7.
    qsizetype at = 0;
    while (at < text.size() && text[at] == ' ')
        ++at;
    const bool negative = at < text.size() && text[at] == '-';
    if (negative) ++at;
    int number = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        number = number * 10 + (text[at] - '0');
    return negative ? -number : number;
}

EffectEntryValueLists effectEntryValuesOf(const QByteArray& data) {
    EffectEntryValueLists values;
    int field = 0;
    for (int* value : fieldsOf(values))
        *value = effectEntryField(data, field++);
    return values;
}

QList<EffectLibraryEntry> readEffectLibrary(const QByteArray& file) {
    QList<EffectLibraryEntry> entries;
    for (qsizetype at = 0; at + EffectLibraryEntry::Length <= file.size(); at += EffectLibraryEntry::Length)
        entries.append(
            {file.mid(at, EffectLibraryEntry::DescriptionLength),
             file.mid(at + EffectLibraryEntry::DescriptionLength, EffectLibraryEntry::DataLength)});
    return entries;
}

QByteArray effectLibraryFile(const QList<EffectLibraryEntry>& entries) {
    QByteArray file;
    file.reserve(entries.size() * EffectLibraryEntry::Length);
    for (const EffectLibraryEntry& entry : entries)
        file += fittedField(entry.description, EffectLibraryEntry::DescriptionLength) +
                fittedField(entry.data, EffectLibraryEntry::DataLength);
    return file;
}

} // namespace velmora
