#pragma once

// "Preload All Ram": the performance, patch and wave-sequence banks of every RAM bank, requested one
// after another. The synthesizer answers one request at a time, so the replies drive the chain: each
// step's answer, once the dispatcher has listed its bank, runs PreloadBankArrived, which says the
// bank came and shows the dump-wait window with the next request (the window sends it and watches
// for the reply).

#include "velmora/data/StoredBankCode.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace velmora {

// The step after the last one: the chain is over.
inline constexpr int PreloadChainOver = 12;

// One step of the chain: the request the dump-wait window sends, the text on the main window's
// status panel and the step that comes next.
struct PreloadRequest {
    QByteArray functionBytes;
    QByteArray dataBytes;
    QString statusText;
    int nextStep = 0;
    friend bool operator==(const PreloadRequest&, const PreloadRequest&) = default;
};

// Steps 1 .. 9: performance, patch and wave-sequence bank of RAM 1, 2 and 3; the EX has no RAM 3 and
// is done after step 6. Any other step has no request.
std::optional<PreloadRequest> preloadRequest(int step, WsModel model);

// Performs the step in PreloadStep. A step without a request sends nothing and ends the chain, so
// a bank that arrives after "Cancel" never starts it again.
void PreloadNextBank();
// A step's own answer: the message area says a bank came (ShowBankReceived), and the next step goes.
void PreloadBankArrived(const QByteArray& bank);

// The "Preload All Ram" commands: the chain from its first step.
void PreloadAllRam();

// Midi / "Preload Card": the card's bank of one kind (DumpRequest PerformanceBank, PatchBank or
// WaveSequenceBank), asked for with its status text in the dump-wait window. The card bank ends the
// wait when it arrives, also while an older request (a write not yet confirmed) waits on: that
// request keeps what it waits for.
void PreloadCardBank(quint8 request);

// The dump-wait window's "Cancel": the chain ends (the window ended its requests).
void DumpWaitCancelled();

} // namespace velmora
