// Wave-sequence banks of any content through the dispatcher while a sequence is being opened ("wdat"),
// on each model, and decoded at any sequence: only a whole bank is held, every decoded list keeps to
// its bounds (at most 500 steps, each from a slot 1..500 met once), and the bank's step count is
// 0..500. The editor shows one list entry per step column field, and only the bank asked for.

#define FUZZ_WITHOUT_LEAK_CHECK
#include "VelmoraSession.h"
#include "platform/forms/FillingControls.h"
#include "velmora/Forms.h"
#include "velmora/data/DumpTypes.h"
#include "velmora/data/WaveSequenceDump.h"
#include "velmora/midi/BankDumps.h"
#include "velmora/midi/ReceivePath.h"
#include "velmora/midi/WaveSequenceBank.h"
#include "velmora/patch/WaveSequenceWindow.h"

#include <QListWidget>

#include <algorithm>

using namespace velmora;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startVelmora();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputReader input(fuzz::bytesOf(data, size));
    VelmoraState& s = fuzz::freshVelmoraState();
    // The editor of the previous input would still list that input's steps against this fresh state.
    velmora::forms().waveseq.unload();
    s.SynthModel = input.choice(3);
    const int sequence = input.choice(34) - 1;
    const int shape = input.choice(3);
    const int askedBank = input.choice(12);
    QByteArray bytes = input.rest();
    // Mostly a bank's length with its frame, so the walk along the links gets exercised.
    if (shape != 0) {
        const quint8 bankCode = bytes.isEmpty() ? 0 : quint8(bytes[0]) % 13;
        bytes = bytes.leftJustified(WaveSequenceBankDump::Length, '\0', true);
        bytes[0] = char(0xF0), bytes[1] = char(0x42), bytes[2] = char(0x30), bytes[3] = char(0x28);
        bytes[4] = char(WaveSequenceBankDump::Function);
        bytes[5] = char(bankCode);
        if (shape == 2) bytes[WaveSequenceBankDump::Length - 1] = char(0xF7);
    }
    const int asked = s.TransferState.awaitAnyAnswer(DecodeWaveSequence);
    s.OpenWaveSequenceNumber = std::clamp(sequence, 0, 31);
    s.OpenWaveSequenceBank = askedBank;
    // The dispatcher knows a wave-sequence bank by its model and function bytes, not by its length: an
    // unframed input of a bank's length is no bank, and the open sequence keeps waiting for its own.
    // Another message of the synthesizer (a single dump, a write error) goes its own way and may end
    // the wait for its own reasons.
    const bool wavestation = bytes.size() > FunctionByteOffset && quint8(bytes[ModelByteOffset]) == WavestationModel;
    const bool bank = wavestation && quint8(bytes[FunctionByteOffset]) == WaveSequenceBankDump::Function;
    const bool wholeBank = bank && bytes.size() == WaveSequenceBankDump::Length;
    DispatchSysex(bytes);
    // A whole bank is the answer and ends the wait, whichever bank it is (only the one asked for
    // fills the editor); anything less leaves it waiting.
    if (bank || !wavestation)
        fuzz::check(s.TransferState.pending().empty() == wholeBank &&
                        (!wholeBank || s.TransferState.ended().back().request.id == asked),
                    "transfer state after the decode");
    if (velmora::forms().waveseq.isLoaded()) {
        const waveseq& window = *velmora::forms().waveseq.get();
        fuzz::check(window.sq->count() == s.WaveSequenceSteps.size(), "list and columns out of step");
        fuzz::check(!forms::isBeingFilled(&window), "the editor left marked as being filled");
    }
    fuzz::check(s.WaveSequenceBankData.isEmpty() || s.WaveSequenceBankData == bytes, "a held bank changed");
    fuzz::check(s.WaveSequenceBankData.isEmpty() || s.WaveSequenceBankData.size() == WaveSequenceBankDump::Length,
                "a held bank of another length");

    const auto decoded = decodeWaveSequenceOfBank(bytes, sequence);
    fuzz::check(decoded.has_value() ==
                    (bytes.size() == WaveSequenceBankDump::Length && sequence >= 0 && sequence < 32),
                "a decode of something other than a whole bank");
    if (decoded) {
        fuzz::check(decoded->steps.size() <= WaveSequenceStepSlots, "more than 500 steps");
        for (const WaveSequenceStep& step : decoded->steps) {
            fuzz::check(step.waveNumber >= 0 && step.waveNumber <= 0xFFF + 365, "wave number");
            fuzz::check(step.semitone >= -128 && step.semitone <= 127, "semitone");
            fuzz::check(step.level >= 0 && step.level <= 255, "level");
            const int row = sequenceWaveRow(step.waveNumber);
            fuzz::check(row >= 0 && row < 484, "a wave row outside the list");
        }
        fuzz::check(decoded->header.loopRepeat >= 0 && decoded->header.loopRepeat <= 127, "repeat");
        fuzz::check(decoded->header.modulationSource >= 0 && decoded->header.modulationSource <= 15, "source");
    }
    const auto count = countWaveSequenceSteps(bytes);
    fuzz::check(count.has_value() == (bytes.size() == WaveSequenceBankDump::Length), "a count of a part bank");
    if (count) fuzz::check(*count >= 0 && *count <= WaveSequenceStepSlots, "step count");
    fuzz::settleEvents();
    return 0;
}
