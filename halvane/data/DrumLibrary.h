#pragma once

#include "halvane/data/X3DumpsResult.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>

// The drum sound library: single drum kit notes (7-byte X3DrumEntry strings) kept apart from the
// kits, their file "*.drl", and the timed dump that puts an entry into a note of a kit.
namespace halvane {

// "*.drl": the tag "KorgX3", then the entries in library order, 7 bytes each, with no count and no
// end mark. The tag is written but never read: every file of 7 bytes or more is a library.
inline const QByteArray kX3DrumLibraryTag = QByteArrayLiteral("KorgX3");
constexpr qsizetype kX3DrumLibraryLeastFileLength = 7;
inline const QString kX3DrumLibraryExtension = QStringLiteral("drl");
inline const QString kX3DrumLibraryFilter = QStringLiteral("Drum Library  (*.drl)|*.drl|");

// The entries of a library file's bytes, in file order: the 7-byte pieces after the tag. A last
// piece shorter than 7 bytes is left out.
QList<QByteArray> X3SplitDrumLibraryFile(const QByteArray& bytes);
// Reads and splits a library file: FileUnreadable when it cannot be read, WrongLength when it is
// shorter than 7 bytes (or too large to be one).
X3Result<QList<QByteArray>> X3ReadDrumLibraryFile(const QString& path);
// The bytes of a library file: the tag, then every entry held to 7 bytes.
QByteArray X3JoinDrumLibrary(const QList<QByteArray>& entries);

// The recent-file list `drlib.ini` keeps at most this many paths.
constexpr int kX3DrumRecentFilesKept = 9;

// One step of the dump: the entry byte copied into the kit note, and the drum kit editor's
// parameter that carries it to the X3.
struct X3DrumDumpStep {
    qsizetype offset;
    int parameter;
};
constexpr int kX3DrumDumpSteps = 8;
// Sound, level, tune, decay, pan, group, send C, send D, in the order the dump sends them.
const std::array<X3DrumDumpStep, kX3DrumDumpSteps>& X3DrumLibraryDumpSteps();

// The kit note `kitEntry` after step `step` of a dump of `libraryEntry`: the step's byte of the
// library entry replaces the same byte of the note; the note's key never changes. Both are read
// as 7 bytes.
QByteArray X3DrumDumpStepResult(const QByteArray& kitEntry, const QByteArray& libraryEntry, int step);
// The value step `step` sends, as the drum kit editor sends the field: the sound index of the
// stored code, signed levels, the group and pan, the sends.
int X3DrumDumpStepValue(const QByteArray& libraryEntry, int step);

} // namespace halvane
