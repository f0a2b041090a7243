#include "velmora/midi/RequestChains.h"

#include "velmora/State.h"
#include "velmora/data/BankMap.h"
#include "velmora/midi/BankDumps.h"
#include "velmora/midi/ReceivePath.h"
#include "velmora/StatusLine.h"
#include "velmora/midi/SysexMessages.h"

#include <array>

namespace velmora {

namespace {


constexpr int RamBankLists = 3; // lists 1 .. 3 hold the RAM banks

struct BankKindRequest {
    quint8 request;
    const char* text;
};
constexpr std::array<BankKindRequest, 3> KindsInOrder{{{DumpRequest::PerformanceBank, "Performance"},
                                                       {DumpRequest::PatchBank, "Patch"},
                                                       {DumpRequest::WaveSequenceBank, "WavesSq"}}};

} // namespace

std::optional<PreloadRequest> preloadRequest(int step, WsModel model) {
    // Three requests for each RAM bank of the model; the EX (and every model taken for one) has no
    // third RAM bank, so its chain ends after the second.
    int ramBanks = 0;
    while (ramBanks < RamBankLists && bankOfList(ramBanks + 1, model))
        ++ramBanks;
    const int last = ramBanks * int(KindsInOrder.size());
    if (step < 1 || step > last) return std::nullopt;
    const WsBank bank = *bankOfList((step - 1) / 3 + 1, model);
    const BankKindRequest& kind = KindsInOrder[(step - 1) % 3];
    // After the last step the next call finds the chain over.
    const int next = step == last ? PreloadChainOver : step + 1;
    return PreloadRequest{QByteArray(1, char(kind.request)), QByteArray(1, char(bank.bankCode)),
                          QStringLiteral("Requesting Dump - ") + QLatin1String(kind.text) +
                              QStringLiteral(" Bn ") + QString::number(bank.displayNumber),
                          next};
}

void PreloadNextBank() {
    VelmoraState& s = state();
    const std::optional<PreloadRequest> request =
        preloadRequest(s.PreloadStep, static_cast<WsModel>(s.SynthModel));
    if (!request) {
        // Over, cancelled, or a step that asks for nothing: the chain ends here.
        if (s.PreloadStep != PreloadChainOver) s.PreloadStep = 0;
        return;
    }
    ShowStatus(request->statusText);
    // The step after this one is known before the window waits: its bank's handler runs under it.
    s.PreloadStep = request->nextStep;
    Ask({.functionBytes = request->functionBytes,
         .dataBytes = request->dataBytes,
         .answered = PreloadBankArrived,
         .wait = RequestWait::DumpWaitWindow});
}

void PreloadBankArrived(const QByteArray& bank) {
    ShowBankReceived(bank);
    PreloadNextBank();
}

void PreloadAllRam() {
    state().PreloadStep = 1;
    PreloadNextBank();
}

void PreloadCardBank(quint8 request) {
    for (const BankKindRequest& kind : KindsInOrder) {
        if (kind.request != request) continue;
        ShowStatus(QStringLiteral("Requesting Dump - ") + QLatin1String(kind.text) +
                   QStringLiteral(" Bn Card"));
        // Its answer is shown as the synthesizer's own bank would be.
        Ask({.functionBytes = QByteArray(1, char(request)),
             .dataBytes = QByteArray(1, char(*bankCodeOfList(CardBankList))),
             .wait = RequestWait::DumpWaitWindow});
    }
}

void DumpWaitCancelled() {
    // The window's requests ended with it; a write or a save asked for elsewhere waits on.
    state().PreloadStep = 0;
}

} // namespace velmora
