#pragma once

// The wave directory: every wave an oscillator can play, by WaveListIndex. Positions 0 .. 483 are the
// ROM waves 32 .. 515; then come 32 wave sequences for each wave-sequence bank the model has, in the
// order "01" .. "11", "RC". The directory is kept as slots, not as a sort of whatever the file holds:
// each position always holds an entry of its own slot, so a damaged file can never shift the waves
// the patches point at.
//
// Its file, wswaves.dtn, holds 18-byte records without header: 484 ROM records, then twelve blocks of
// 32 sequence records, one per bank list 1 .. 12 in SR numbering, whichever model is chosen. Only this
// unit knows that layout.

#include "velmora/data/StoredBankCode.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace velmora {

inline constexpr int WaveNameRecordLength = NameCacheRecordLength;
inline constexpr int RomWaveCount = 484;      // ROM waves 32 .. 515
inline constexpr int FirstRomWaveNumber = 32; // the wave number of position 0
inline constexpr int WaveSequencesPerBank = 32;
inline constexpr int WaveSequenceBankLists = 12; // blocks of the file, bank lists 1 .. 12
inline constexpr int WaveDirectoryRecords = RomWaveCount + WaveSequencesPerBank * WaveSequenceBankLists;
inline constexpr qsizetype WaveDirectoryFileLength = qsizetype(WaveDirectoryRecords) * WaveNameRecordLength;

// One wave-sequence bank as the directory of a model holds it.
struct WaveSequenceBankSlot {
    int bankList = 0; // 1 .. 12, also the bank's block of the file
    int bankCode = 0; // the bank byte on the wire
    QString tag;      // "01" .. "11", "RC"
    int listBase = 0; // the position of its sequence 00
    int firstRecord() const { return RomWaveCount + WaveSequencesPerBank * (bankList - 1) + 1; }
    friend bool operator==(const WaveSequenceBankSlot&, const WaveSequenceBankSlot&) = default;
};

// The banks of the model in directory order (SR: all twelve; A/D: 01, 02, 03, 11, RC; EX and any
// other model value: 01, 02, 11, RC).
QList<WaveSequenceBankSlot> waveSequenceBanks(WsModel model);
std::optional<WaveSequenceBankSlot> waveSequenceBankOfCode(int bankCode, WsModel model);
std::optional<WaveSequenceBankSlot> waveSequenceBankAt(int position, WsModel model);

// 868 on the SR, 644 on the A/D, 612 on the EX.
int waveDirectoryEntries(WsModel model);

// The record (from 1) of the entry at `position`, and the position of a record; none where the model
// has no such entry or the file no such record.
std::optional<int> waveRecordOfPosition(int position, WsModel model);
std::optional<int> wavePositionOfRecord(int record, WsModel model);

// What a slot holds when the file gives nothing of its own for it: "R 032" + 13 blanks for a ROM wave
// (no ROM names ship with the program), "S:01:00" + 11 blanks for a sequence. Empty outside the model.
QByteArray waveSlotPlaceholder(int position, WsModel model);
// Whether a text may stand at `position`: it begins with the slot's own prefix ("R" and the wave
// number at characters 3 to 5; "S:bb:nn" of the slot).
bool fitsWaveSlot(const QByteArray& record, int position, WsModel model);

// A whole file of placeholders, 15,624 bytes, the same for every model.
QByteArray placeholderWaveDirectoryFile();
// `existing` (empty for a missing file) with the records from `firstRecord` replaced. A short file is
// completed with placeholders first (a cut last record gives way to its placeholder); bytes past the
// last record are kept. `records` are cut or filled with blanks to 18 bytes. Empty for a record number
// below 1 or records past the file's last.
QByteArray waveDirectoryFileWith(const QByteArray& existing, int firstRecord, const QList<QByteArray>& records);

// The wave choice the wave selection sends for an entry: the wave value text and, for a wave sequence,
// the bank value text. A ROM entry ("R...") sends "+" and position + 32; a sequence entry of a known
// bank tag ("S:01" .. "S:11", "S:RC") sends "+" and its two number digits, then "+" and the bank's
// BankCode. None for any other text.
struct WaveChoice {
    QByteArray wave;
    std::optional<QByteArray> bank;
    friend bool operator==(const WaveChoice&, const WaveChoice&) = default;
};
std::optional<WaveChoice> waveChoiceOfEntry(const QString& entry, int position);

// The directory of one model: exactly waveDirectoryEntries(model) entries, each fitting its slot.
class WaveDirectory {
public:
    // Every entry from the file's bytes (as read; empty when there is no file); a slot whose record is
    // missing, cut or not its own gets its placeholder.
    void load(const QByteArray& fileBytes, WsModel model);

    WsModel model() const { return m_model; }
    int count() const { return int(m_entries.size()); }
    // The entry at `position`; empty outside the directory.
    QString entry(int position) const;
    const QStringList& entries() const { return m_entries; }

    // Replaces the 32 entries of the bank (`texts` in sequence order; a missing text or one that does
    // not fit its slot gives the placeholder). The bank, or none where the model lists no such bank.
    std::optional<WaveSequenceBankSlot> replaceBank(int bankCode, const QStringList& texts);

private:
    WsModel m_model = WsModel::SR;
    QStringList m_entries;
};

} // namespace velmora
