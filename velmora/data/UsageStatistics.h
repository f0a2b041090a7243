#pragma once

// Which items of the synthesizer's writable banks refer to which: the patch each performance part
// plays and the wave each patch oscillator plays, read from whole bank dumps into fixed-width
// reference strings that the statistics window searches. No widgets.
//
// A part reference is 4 characters: the bank as 2 ("1 " .. "11", "C " for the card, "0 " for a part
// without a patch) and the patch number 0 .. 34 as 2, each left-aligned and padded with blanks. An
// oscillator reference is 5 characters: the bank as 2 and the wave-sequence number as 3, or "R " and
// the ROM wave number as 3, or 5 blanks for an oscillator the patch does not play.

#include "velmora/data/BankMap.h"

#include <QByteArray>
#include <QList>

#include <optional>

namespace velmora {

inline constexpr int PartsPerPerformance = 8;
inline constexpr int OscillatorsPerPatch = 4;
inline constexpr int PerformancesPerBank = 50;
inline constexpr int PatchesPerBank = 35;
inline constexpr int PartReferenceWidth = 4;
inline constexpr int OscillatorReferenceWidth = 5;
inline constexpr int PartReferencesPerBank = PerformancesPerBank * PartsPerPerformance * PartReferenceWidth; // 1600
inline constexpr int OscillatorReferencesPerBank =
    PatchesPerBank * OscillatorsPerPatch * OscillatorReferenceWidth; // 700

// The banks the statistics and the printout cover, in their order: RAM 1, 2, 3 (not on the EX) and
// the card.
QList<WsBank> userBanks(WsModel model);

// The bank list a part's or oscillator's bank code names: `group` 1 .. 3 and sub-code `v` 0 .. 3.
// None outside those ranges.
std::optional<int> bankListOfGroup(int group, int v);

// The group a part's play-mode nibble carries: its upper two bits + 1, at most 3.
int partGroupOfNibble(int playModeNibble);

// The 2-character bank of a reference: "1 " .. "11", "C " for the card, "0 " for none.
QByteArray bankReferenceText(int bankList);

// Text of `number` left-aligned in `width` characters, padded with blanks; a longer number is cut to
// the width, so that every reference keeps its place.
QByteArray referenceField(int number, int width);

// The 1600 part references of a performance bank (performances 0 .. 49, parts 0 .. 7), or blanks
// when `bank` is shorter than a whole performance bank dump.
QByteArray partPatchReferences(const QByteArray& bank);

// The 700 oscillator references of a patch bank (patches 0 .. 34, oscillators A .. D), or blanks
// when `bank` is shorter than a whole patch bank dump.
QByteArray oscillatorWaveReferences(const QByteArray& bank);

// The wave-list position of sequence `number` of bank list `bankList` on the model; none for a bank
// the model lacks or a number outside 0 .. 31.
std::optional<int> sequenceWaveListIndex(int bankList, int number, WsModel model);

// Reference `index` (from 0) of `refs` with `width` characters; blanks past the end.
QByteArray referenceAt(const QByteArray& refs, int index, int width);

// A panel's caption for a reference: the bank (2 characters), ":" and the rest.
QByteArray referencePanelText(const QByteArray& reference);

// The reference a panel caption stands for: its first 2 and its characters after the colon.
QByteArray referenceOfPanelText(const QByteArray& caption);

// The bank list a panel caption names: 12 for "C", else the number in its first 2 characters (0 when
// there is none).
int bankListOfPanelText(const QByteArray& caption);

// The items (reference index div `perItem`) of every reference equal to `key`, in order, once per
// matching reference.
QList<int> itemsReferring(const QByteArray& refs, const QByteArray& key, int perItem);

// Whether any reference of key's width in `refs` equals `key`.
bool isReferenced(const QByteArray& refs, const QByteArray& key);

} // namespace velmora
