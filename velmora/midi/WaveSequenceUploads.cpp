/*
 * Turns a bank code and sequence number into a directory position, which also lets the refusal
 * message name the sequence being uploaded.
 */
#include "velmora/midi/WaveSequenceUploads.h"

#include "velmora/State.h"
#include "velmora/data/WaveDirectory.h"
#include "velmora/Message.h"

namespace velmora {

int WaveSequencePosition(int bankCode, int number) {
    if (bankCode < 0) return -1;
    const auto bank = waveSequenceBankOfCode(bankCode, state().WaveNames.model());
    // With a listBase of 64, for instance, number 5 gives position 69.
    return bank ? bank->listBase + number : -1;
}

bool RefusedWhileWaveSequenceUploads() {
    const VelmoraState& s = state();
    if (!s.WaveSequenceUploadTarget) return false;
    const int position =
        WaveSequencePosition(s.WaveSequenceUploadTarget->bank, s.WaveSequenceUploadTarget->number);
    ShowMessage(QStringLiteral("Loading Wave Sequence: ") + s.WaveNames.entry(position) +
                    QStringLiteral("\nPlease wait until it is Loaded..."),
                WaveSequenceLoadTitle);
    return true;
}

} // namespace velmora
