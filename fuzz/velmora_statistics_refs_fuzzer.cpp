// Any bytes as a performance bank file and as a patch bank file: the reference strings always have
// their block's full length and hold only the characters a reference may hold, and every reference
// parses back to a bank the panels can name.

#include "FuzzSupport.h"
#include "velmora/data/UsageStatistics.h"

using namespace velmora;

namespace {

bool referenceCharacters(const QByteArray& refs) {
    for (const char c : refs)
        if (!(c == ' ' || c == '-' || c == 'C' || c == 'R' || (c >= '0' && c <= '9'))) return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputReader input(fuzz::bytesOf(data, size));
    const WsModel model = static_cast<WsModel>(input.choice(4));
    const QByteArray bank = input.rest();

    const QByteArray parts = partPatchReferences(bank);
    fuzz::check(parts.size() == PartReferencesPerBank, "part references of another length");
    fuzz::check(referenceCharacters(parts), "a stray character in a part reference");
    const QByteArray oscillators = oscillatorWaveReferences(bank);
    fuzz::check(oscillators.size() == OscillatorReferencesPerBank, "oscillator references of another length");
    fuzz::check(referenceCharacters(oscillators), "a stray character in an oscillator reference");

    for (int index = 0; index < PartReferencesPerBank / PartReferenceWidth; ++index) {
        const QByteArray caption = referencePanelText(referenceAt(parts, index, PartReferenceWidth));
        fuzz::check(referenceOfPanelText(caption) == referenceAt(parts, index, PartReferenceWidth), "part key");
        const int bankList = bankListOfPanelText(caption);
        fuzz::check(bankList >= 0 && bankList <= CardBankList, "part bank");
        fuzz::check(itemsReferring(parts, referenceOfPanelText(caption), PartsPerPerformance).contains(index / 8),
                    "a part not found by its own key");
    }
    for (int index = 0; index < OscillatorReferencesPerBank / OscillatorReferenceWidth; ++index) {
        const QByteArray reference = referenceAt(oscillators, index, OscillatorReferenceWidth);
        const QByteArray caption = referencePanelText(reference);
        const int bankList = bankListOfPanelText(caption);
        fuzz::check(bankList >= 0 && bankList <= CardBankList, "oscillator bank");
        if (bankList > 0) (void)sequenceWaveListIndex(bankList, reference.mid(2).trimmed().toInt(), model);
    }
    return 0;
}
