#pragma once

// The X3's data files: each holds one dump exactly as it travels on the wire (or the all-data
// image), with no header of its own, and is accepted only at its exact length. The dialogs offer
// each kind by its extension and filter.

#include "halvane/data/DefaultRecords.h"
#include "halvane/data/X3Banks.h"
#include "halvane/data/X3Dumps.h"

#include <QString>

namespace halvane {

// "*.x_p": one program dump.
struct X3ProgramFile {
    static constexpr qsizetype Length = X3ProgramDump::Length;
    static inline const QString Extension = QStringLiteral("x_p");
    static inline const QString Filter =
        QStringLiteral("X3 Program (*.x_p)|*.x_p|Sysex (*.syx)|*.syx|All files (*.*)|*.*|");
};

// "*.x_c": one combination dump.
struct X3CombinationFile {
    static constexpr qsizetype Length = X3CombinationDump::Length;
    static inline const QString Extension = QStringLiteral("x_c");
    static inline const QString Filter =
        QStringLiteral("X3 Combination (*.x_c)|*.x_c|Sysex (*.syx)|*.syx|All files (*.*)|*.*|");
};

// "*.x_b": a program bank dump (banks A and B).
struct X3ProgramBankFile {
    static constexpr qsizetype Length = X3ProgramBanksDump::Length;
    static inline const QString Extension = QStringLiteral("x_b");
    static inline const QString Filter =
        QStringLiteral("Program Bank  (*.x_b)|*.x_b|Sysex Prg Bank (*.syx)|*.syx|All files (*.*)|*.*|");
};

// "*.x_a": a combination bank dump (banks A and B).
struct X3CombinationBankFile {
    static constexpr qsizetype Length = X3CombinationBanksDump::Length;
    static inline const QString Extension = QStringLiteral("x_a");
    static inline const QString Filter =
        QStringLiteral("Combi Bank  (*.x_a)|*.x_a|Sysex Prg Bank (*.syx)|*.syx|All files (*.*)|*.*|");
};

// "*.drk": one drum kit, its 60 entries in note order; "*.x_d": the drum kits dump.
struct X3DrumKitsFile {
    static constexpr qsizetype SingleKitLength = X3DrumEntries::kKitSize * X3DrumEntry::Length;
    static constexpr qsizetype Length = X3DrumKitsDump::Length;
    static inline const QString Extension = QStringLiteral("drk");
    static inline const QString Filter =
        QStringLiteral("Single Drum Kit (*.drk)|*.drk|All Drum Kits (*.x_d)|*.x_d|Sysex (*.syx)|*.syx|");
};

// "*._x3" and `_x3.dat`: the all-data image of banks A and B, drum kits and global setup.
struct X3AllDataFile {
    static constexpr qsizetype Length = kX3AllDataImageLength;
    static inline const QString Extension = QStringLiteral("_x3");
    static inline const QString Filter = QStringLiteral("X3 All Data File  (*._x3)|*._x3|");
};

// "*.01g": the global dump.
struct X3GlobalFile {
    static constexpr qsizetype Length = X3GlobalDump::Length;
};

} // namespace halvane
