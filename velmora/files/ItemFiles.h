#pragma once

// Single patches ("*.wph") and performances ("*.wpr") on disk, kept as the synthesizer's own dump
// messages byte for byte: the save dialogs, the open dialog's check of a file, the texts they say
// (the requests and loads that use them: procedures/ItemTransfers).

#include "velmora/data/StoredBankCode.h"

#include "velmora/data/DumpTypes.h"

#include "platform/files/WholeFile.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace velmora {

// "*.wph": one patch dump as it arrived, accepted only at its exact length.
struct PatchFile {
    static constexpr qsizetype Length = PatchDump::Length;
    static inline const QString Filter =
        QStringLiteral("Patch (*.wph)|*.wph|Sysex (*.syx)|*.syx|All files (*.*)|*.*|");
};

// "*.wpr": one performance dump as it arrived.
struct PerformanceFile {
    static constexpr qsizetype Length = PerformanceDump::Length;
    static inline const QString Filter =
        QStringLiteral("Performance (*.wpr)|*.wpr|Sysex (*.syx)|*.syx|All files (*.*)|*.*|");
};

inline const QString FileNotWrittenText = QStringLiteral("File could not be written!");
inline const QString FileNotReadText = QStringLiteral("File could not be read!");

// Whether a file can go to the synthesizer as the dump with function `function`: a whole Korg
// Wavestation message (F0 42 3n 28 function .. F7) whose bytes between F0 and F7 are all data bytes,
// so that it reaches the synthesizer as one message.
bool isLoadableDump(const QByteArray& file, quint8 function);


// Run by the answer of a request to save: the save dialog for PatchDumpData / PerformanceDumpData.
void SavePatchFile();
void SavePerformanceFile();
// The same save dialogs for a single dump other than the one last sent or received (an item of a bank file).
void SavePatchFileOf(const QByteArray& dump);
void SavePerformanceFileOf(const QByteArray& dump);

// What the save dialogs of the item and bank files are given. An empty file name keeps the one the
// dialog holds.
struct SaveDialogSetup {
    QString defaultExt;
    QString fileName;
    QString filter;
    QString title;
};
// The folder of the last file read or written becomes the current one, where the shared dialog
// opens next: an open dialog, and a save dialog (which opens in the current folder) alike.
void startInFolderOfLastFile();
// Shows the save dialog and writes `data` whole to the file chosen (the previous file stays when the
// write fails, and the user is told). The request for an item or bank to save has been answered.
// `data` and `setup` are taken as copies when it is called: asked while the MIDI input's handler
// runs, the dialog opens once that has returned, after what earlier messages asked, and a dump
// arriving meanwhile replaces the receive buffer the caller may have passed, not the file's content.
void saveThroughDialog(const SaveDialogSetup& setup, QByteArray data);
// A file chosen in an open dialog: its path and, when it could be read, its whole content.
struct OpenedFile {
    QString path;
    std::optional<QByteArray> content;
};
// Shows the open dialog set up as given (the file must exist) and reads the file chosen; nothing on
// Cancel.
std::optional<OpenedFile> openThroughDialog(const SaveDialogSetup& setup, qint64 maxBytes = files::WholeFileReadLimit);

} // namespace velmora
