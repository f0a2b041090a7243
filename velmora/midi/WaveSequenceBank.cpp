#include "velmora/midi/WaveSequenceBank.h"

#include "velmora/Forms.h"
#include "velmora/ProgramFolder.h"
#include "velmora/State.h"
#include "velmora/data/NameCacheFile.h"
#include "velmora/data/NibblePacking.h"
#include "velmora/files/FileAccess.h"
#include "velmora/midi/BankDumps.h"
#include "velmora/midi/ReceivePath.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>

namespace velmora {

namespace {

const QString WaveNameCacheFileName = QStringLiteral("wswaves.dtn");

QString receivedText(const QString& label) {
    if (label == u"RC") return QStringLiteral("WaveSequence Card Bank Received...");
    return QStringLiteral("WaveSequence Bank ") + QString::number(label.toInt()) +
           QStringLiteral(" Received...");
}

// The bank's entries of the wave directory: its old 32 entries at the list base give way to the
// new ones. The directory is read from wswaves.dtn when its window loads, so it is not loaded here.
void replaceDirectoryEntries(const WaveSequenceBankPlace& place, const QStringList& entries) {
    if (!forms().waveselect.isLoaded()) return;
    QListWidget* directory = forms().waveselect->wavenames;
    for (int removed = 0; removed < WaveSequencesPerBank && directory->count() > place.listBase; ++removed)
        delete directory->takeItem(place.listBase);
    directory->addItems(entries);
}

void listReceivedWaveSequenceBank(const WaveSequenceBankPlace& place, const QByteArray& dump, int bankCode) {
    if (forms().f1.isLoaded()) forms().f1->stat[0]->setText(receivedText(place.label));
    const QStringList entries = waveSequenceBankEntries(dump, place.label);
    const UpdatingControlsScope filling;
    replaceDirectoryEntries(place, entries);
    QDir::setCurrent(programFolder());
    if (const auto name = waveSequenceBankFileName(bankCode)) writeWholeFile(programFile(*name), dump);
    QList<QByteArray> records;
    for (const QString& entry : entries)
        records.append(entry.toLatin1());
    writeNameCacheRecords(programFile(WaveNameCacheFileName), place.firstRecord, records);
}

} // namespace

std::optional<WaveSequenceBankPlace> waveSequenceBankPlace(int bankCode, WsModel model) {
    // Only the writable banks the model has are listed (the EX has no RAM 3: its card stands where
    // RAM 3 would). Their records of the cache are the same on every model: the SR's positions.
    const auto bank = bankOfCode(bankCode, model);
    if (!bank || !bank->fileLabel) return std::nullopt;
    const auto srBank = bankOfList(bank->bankList, WsModel::SR);
    return WaveSequenceBankPlace{bank->waveListBase, bankListLabel(bank->bankList), srBank->waveListBase + 1};
}

QStringList waveSequenceBankEntries(const QByteArray& dump, const QString& label) {
    const auto fields = NibbleFields::over(dump, WaveSequenceBankDump::Length);
    if (!fields || dump.size() != WaveSequenceBankDump::Length) return {};
    QStringList entries;
    for (int sequence = 0; sequence < WaveSequencesPerBank; ++sequence) {
        const int dataByte = WaveSequenceNamesDataOffset + WaveSequenceNameLength * sequence;
        const QString name =
            fields->name(BankFirstItemOffset + 2 * qsizetype(dataByte), WaveSequenceNameLength);
        entries.append(QStringLiteral("S:") + label + u':' + itemNumberText(sequence) + u' ' + name);
    }
    return entries;
}

std::optional<QString> waveSequenceBankFileName(int bankCode) {
    const auto label = bankFileLabel(bankCode);
    if (!label) return std::nullopt;
    return QStringLiteral("WaveSequence Bank ") + *label + QStringLiteral(".syx");
}

void HandleWaveSequenceBankDump() {
    VelmoraState& s = state();
    const QByteArray dump = s.WaveSequenceBankData;
    if (dump.size() != WaveSequenceBankDump::Length) return;
    s.ReceivedMessage.clear();
    const int bankCode = quint8(dump[BankCodeOffset]);
    if (const auto place = waveSequenceBankPlace(bankCode, static_cast<WsModel>(s.SynthModel)))
        listReceivedWaveSequenceBank(*place, dump, bankCode);
    ReceiveCallPoints& points = receiveCallPoints();
    if (s.TransferState == tag::Save) {
        runCallPoint(points.SaveWaveSequenceBankFile);
        forms().state.unload();
        s.TransferState = tag::Idle;
        return;
    }
    forms().state.unload();
    if (s.TransferState == tag::Preload)
        runCallPoint(points.PreloadNextBank);
    else if (s.TransferState == tag::WaveSequenceEdit)
        runCallPoint(points.DecodeWaveSequence);
}

} // namespace velmora
