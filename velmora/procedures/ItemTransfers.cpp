#include "velmora/procedures/ItemTransfers.h"

#include "platform/forms/FileDialogSeam.h"
#include "velmora/Message.h"
#include "velmora/State.h"
#include "velmora/files/CommonDialog.h"
#include "velmora/files/ItemFiles.h"
#include "velmora/midi/DumpHandlers.h"
#include "velmora/midi/ReceivePath.h"
#include "velmora/midi/SysexSender.h"
#include "velmora/midi/WavestationLink.h"

#include <QFileInfo>

namespace velmora {

namespace {

void requestItemForSave(quint8 request, const std::optional<ItemPlace>& place, ItemKind kind) {
    if (!place || place->number < 0 || place->number >= itemsPerBank(kind)) return;
    // The answer is shown where it came from and offered to the save dialog.
    const AnswerCall save = kind == ItemKind::Patch ? AnswerCall([](const QByteArray& dump) {
        if (ShowPatchDumpToSave(dump)) SavePatchFileOf(dump);
    })
                                                    : AnswerCall([](const QByteArray& dump) {
                                                          if (ShowPerformanceDumpToSave(dump)) SavePerformanceFileOf(dump);
                                                      });
    Ask({.functionBytes = QByteArray(1, char(request)) + char(place->bankCode),
         .dataBytes = QByteArray(1, char(place->number)),
         .answered = save,
         .saves = true});
}

struct ItemFileKind {
    const char* extension;
    const QString& filter;
    const char* title;
    qsizetype length;
    quint8 function;
    QByteArray& buffer;
};

ItemFileKind patchFile() {
    return {"wph",           PatchFile::Filter,   "Single Patch File",
            PatchFile::Length, PatchDump::Function, state().PatchDumpData};
}

ItemFileKind performanceFile() {
    return {"wpr",
            PerformanceFile::Filter,
            "Single Performance File",
            PerformanceFile::Length,
            PerformanceDump::Function,
            state().PerformanceDumpData};
}

// The file chosen in the open dialog, when it has the item's exact length and can be sent; the user
// is told about a file of another length or one that cannot be read. A file of the right length that
// holds no dump of the item's kind is refused without a word.
std::optional<QByteArray> chooseItemFile(const ItemFileKind& kind) {
    startInFolderOfLastFile();
    CommonDialog& dialog = programFileDialog();
    dialog.DefaultExt = kind.extension;
    dialog.FileName = QStringLiteral("*.") + kind.extension;
    dialog.Filter = kind.filter;
    dialog.DialogTitle = kind.title;
    dialog.Flags = forms::FileMustExist;
    if (!dialog.ShowOpen()) return std::nullopt;
    const QString path = dialog.FileName;
    const qint64 length = QFileInfo(path).size();
    if (length != kind.length) {
        // The kind's own title: a save dialog answered under this one (its dump arrived meanwhile)
        // has set the dialog's.
        ShowWrongFileSize(QString::fromLatin1(kind.title), path, length);
        return std::nullopt;
    }
    const std::optional<QByteArray> file = dialog.readChosenFile(kind.length);
    if (!file || file->size() != kind.length) {
        ShowMessage(path + "\n" + FileNotReadText, "Velmora");
        return std::nullopt;
    }
    if (!isLoadableDump(*file, kind.function)) return std::nullopt;
    return file;
}

// Sends the file to the synthesizer with the current channel and keeps the dump as sent.
bool loadItemFile(const ItemFileKind& kind) {
    const std::optional<QByteArray> file = chooseItemFile(kind);
    if (!file) return false;
    SendWholeDump(*file);
    QByteArray sent = *file;
    sent[ChannelByteOffset] = char(link().channelByte());
    kind.buffer = sent;
    return true;
}

} // namespace

void RequestPatchForSave() {
    requestItemForSave(DumpRequest::Patch, state().PatchPlace, ItemKind::Patch);
}

void RequestPerformanceForSave() {
    requestItemForSave(DumpRequest::Performance, state().PerformancePlace, ItemKind::Performance);
}

void LoadPatchFile() {
    if (!loadItemFile(patchFile())) return;
    const forms::StateChanges::Batch oneChange(stateChanges());
    DecodePatchName();
    DecodePatchDump();
}

void LoadPerformanceFile() {
    if (!loadItemFile(performanceFile())) return;
    const forms::StateChanges::Batch oneChange(stateChanges());
    DecodePerformanceName();
    DecodePerformanceDump();
    // The grid shows the parts just loaded, all of them sounding.
    state().partmute = {};
    stateChanges().changed(StateChange::Performance);
}

} // namespace velmora
