// Multiset banks of any content, as a received message through the dispatcher or as a ".mlt" file
// through the loader, then decoded at any set, listed, clicked, sent back and saved: the held bank is
// only ever a whole bank of its kind, every decoded field stays within what its nibbles can hold,
// what goes out is one whole message, and a saved file is the held bank byte for byte.

#define FUZZ_WITHOUT_LEAK_CHECK
#include "VelmoraSession.h"
#include "velmora/midi/MidiPorts.h"
#include "velmora/Forms.h"
#include "velmora/data/MultisetBank.h"
#include "velmora/librarian/MultisetBankProcedures.h"
#include "velmora/midi/ReceivePath.h"

#include <QFile>
#include <QListWidget>

using namespace velmora;

namespace {

bool within(int value, int low, int high) {
    return value >= low && value <= high;
}

void checkTables(const MultisetTables& t) {
    fuzz::check(within(t.MultisetFxChannel, 0, 255), "FX channel");
    for (int k = 0; k < MultisetPartCount; ++k) {
        fuzz::check(within(t.MultisetPartPlay[k], 0, 15), "play");
        fuzz::check(within(t.MultisetPartBank[k], 0, 15), "bank position");
        fuzz::check(within(t.MultisetPartPerformance[k], 0, 255), "performance");
        fuzz::check(within(t.MultisetPartLevel[k], 0, 255), "level");
        fuzz::check(within(t.MultisetPartRouting[k], 0, 255), "routing");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startVelmora();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputReader input(fuzz::bytesOf(data, size));
    VelmoraState& s = fuzz::freshVelmoraState();
    s.SynthModel = input.choice(3);
    const WsModel model = modelOfSetting(s.SynthModel);
    const bool asFile = input.flag();
    const int shape = input.choice(3);
    s.CurrentMultisetNumber = input.choice(MultisetCountSR + 4) - 2;
    const int clicked = input.choice(MultisetCountSR + 2) - 1;
    QByteArray bytes = input.rest();
    // Now and then a bank's length, or a bank's frame around data bytes of any value.
    if (shape != 0) {
        const bool sr = bytes.isEmpty() ? model == WsModel::SR : (quint8(bytes[0]) & 1);
        const qsizetype length = sr ? MultisetBankLengthSR : MultisetBankLength;
        bytes = bytes.leftJustified(length, '\0', true);
        if (shape == 2) {
            bytes[0] = char(0xF0), bytes[1] = char(0x42), bytes[2] = char(0x30), bytes[3] = char(0x28);
            bytes[4] = char(sr ? 0x62 : 0x55);
            bytes[length - 1] = char(0xF7);
        }
    }

    if (asFile) {
        fuzz::fileChoices() = {fuzz::scratchFile(QStringLiteral("bank.mlt"), bytes)};
        LoadMultisetFile(model);
        fuzz::check(s.MultisetBankData.isEmpty() || s.MultisetBankData == multisetBankOfFile(bytes, model),
                    "a loaded bank that is not the file's first bank");
    } else {
        DispatchSysex(bytes);
        fuzz::check(s.MultisetBankData.isEmpty() || s.MultisetBankData == bytes, "a received bank changed");
        fuzz::check(s.MultisetBankData.isEmpty() || isReceivedMultisetBank(s.MultisetBankData),
                    "a received bank of a wrong length was kept");
    }
    checkTables(s);
    if (velmora::forms().mulsel.isLoaded()) {
        mulsel& chooser = *velmora::forms().mulsel.get();
        fuzz::check(chooser.mtsl->count() <= MultisetCountSR, "list entries");
        if (clicked >= 0 && clicked < chooser.mtsl->count()) {
            chooser.ListClicksOpen = true;
            chooser.mtslClick(clicked);
            checkTables(s);
        }
    }

    const QByteArray held = s.MultisetBankData;
    const QString saved = fuzz::scratchFile(QStringLiteral("saved.mlt"), QByteArray());
    fuzz::fileChoices() = {saved};
    SaveMultisetFile(model);
    QFile file(saved);
    fuzz::check(file.open(QIODevice::ReadOnly), "saved file");
    const QByteArray written = file.readAll();
    fuzz::check(held.size() == multisetBankLength(model) ? written == held : written.isEmpty(),
                "a saved file that is not the held bank");

    SendMultisetBank();
    const QByteArray after = s.MultisetBankData;
    if (after != held) {
        fuzz::check(after == multisetBankAfterSend(held), "the held bank after a dump");
        const QByteArray sent = velmora::ports().moutc.lastSysex();
        fuzz::check(sent.size() == held.size() + 1 && quint8(sent.back()) == 0x7F &&
                        quint8(sent[sent.size() - 2]) == 0xF7 && fuzz::sevenBit(sent.mid(1, sent.size() - 3)),
                    "a dump that is not one whole message");
    }
    fuzz::fileChoices().clear();
    fuzz::settleEvents();
    return 0;
}
