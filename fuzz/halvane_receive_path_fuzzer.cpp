// The X3 receive path's decisions over any stream of input chunks: chunks are joined into whole
// messages ending with F7, the device-inquiry reply is parsed within the reply, and the dispatcher's
// decision for each message holds only whole records and messages that can go on the wire. Chunks of
// three bytes are channel messages as well, which the zones window (loaded for key or velocity
// zones) learns from: its zones stay within their ranges and never turn over.

#define FUZZ_WITHOUT_LEAK_CHECK
#include "HalvaneSession.h"
#include "halvane/Forms.h"
#include "halvane/data/DefaultRecords.h"
#include "halvane/midi/ReceivePath.h"
#include "halvane/models/CombinationModel.h"

using namespace halvane;

namespace {

bool isWireMessage(const QByteArray& m) {
    return m.size() >= 2 && quint8(m.front()) == 0xF0 && quint8(m.back()) == 0xF7 &&
           fuzz::sevenBit(m.mid(1, m.size() - 2));
}

void checkOutcome(const X3DispatchOutcome& o, const QByteArray& message, const X3DispatchContext& context) {
    fuzz::check(o.function == (message.size() < 5 ? -1 : quint8(message[4])), "function byte");
    if (o.program) fuzz::check(o.program->size() == X3ProgramRecord::Length, "program record length");
    if (o.combination) fuzz::check(o.combination->size() == X3CombinationRecord::Length, "combination length");
    const auto checkPair = [](const X3BankPair& pair, qsizetype recordLength) {
        for (const QByteArray& bank : pair)
            fuzz::check(bank.size() == 100 * recordLength, "bank length");
    };
    if (o.programBanks) checkPair(*o.programBanks, X3ProgramRecord::Length);
    if (o.combinationBanks) checkPair(*o.combinationBanks, X3CombinationRecord::Length);
    if (o.global) fuzz::check(o.global->bytes().size() == kX3GlobalRecordLength, "global length");
    if (o.cardNames)
        for (const QByteArray& name : o.cardNames->names)
            fuzz::check(name.size() == kX3NameLength, "card name length");
    if (o.send) fuzz::check(isWireMessage(*o.send), "a message to send that cannot go on the wire");
    if (o.editMode) fuzz::check(*o.editMode == 0 || *o.editMode == 1, "edit mode");
    if (o.saveRawKind) fuzz::check(o.saveRawData.has_value() && context.receiveRunActive, "raw save");
    if (o.accumulator && !o.saveRawKind)
        fuzz::check(o.accumulator->endsWith(message) || o.accumulator->isEmpty(), "accumulator");
}

// The zones window after a learned note: every timbre's key zone within 0..127 and its velocity
// zone within 1..127, the lower end never above the upper one for the row learned.
void checkZones(const HalvaneState& s, int row) {
    const auto& bytes = s.X3TimbreBytes;
    const int keyBottom = bytes[TimbreKeyBottom][std::size_t(row)], keyTop = bytes[TimbreKeyTop][std::size_t(row)];
    const int velocityBottom = bytes[TimbreVelocityBottom][std::size_t(row)];
    const int velocityTop = bytes[TimbreVelocityTop][std::size_t(row)];
    fuzz::check(keyBottom >= 0 && keyTop <= 127 && keyBottom <= keyTop, "key zone");
    fuzz::check(velocityBottom >= 1 && velocityTop <= 127 && velocityBottom <= velocityTop, "velocity zone");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startHalvane();
    HalvaneState& s = state();
    s.X3EditMode = 1;
    ApplyCombinationRecord(MakeInitCombination(X3MakeDefaultEffectBlock()));
    halvane::forms().Combi.get();
    installZonesCallPoints();
    halvane::forms().Zones.get();
    fuzz::startedHalvaneState() = state();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputReader input(fuzz::bytesOf(data, size));
    HalvaneState& s = fuzz::freshHalvaneState();
    Zones& zones = *halvane::forms().Zones.get();
    zones.showKind(input.flag() ? QStringLiteral("KEY") : QStringLiteral("VEL"));
    zones.selectRow(input.choice(8), input.flag());
    X3DispatchContext context;
    context.receiveRunActive = input.flag();
    context.receiveChainAll = input.flag();
    context.globalChannel = input.choice(16);

    const int maximum = input.byte() << 8 | input.byte();
    const int barValue = input.choice(maximum + 1);

    QByteArray pending;
    while (!input.empty()) {
        // Chunks of up to 255 bytes; a length byte of 0 stands for the rest of the input, so one
        // long dump can arrive whole.
        const int length = input.byte();
        const QByteArray chunk = length == 0 ? input.rest() : input.take(length);
        if (chunk.size() == 3) {
            X3TeachZones(quint8(chunk[0]), quint8(chunk[1]), quint8(chunk[2]));
            checkZones(s, zones.selectedRow());
        }
        const qsizetype pendingBefore = pending.size();
        const X3ChunkResult result = X3CollectChunk(pending, chunk);

        const int bar = X3AdvanceReceiveBar(barValue, maximum, chunk.size());
        fuzz::check(bar >= 0 && bar <= maximum, "receive bar outside its range");

        if (result.kind != X3ChunkResult::Kind::Complete) {
            fuzz::check(result.message.isEmpty(), "message without completion");
            if (result.kind == X3ChunkResult::Kind::Collected)
                fuzz::check(pending.endsWith(chunk) && !chunk.endsWith(char(0xF7)), "collected chunk");
            else
                fuzz::check(pending.size() == pendingBefore || pending.isEmpty(), "passed-over chunk");
            continue;
        }
        const QByteArray& message = result.message;
        fuzz::check(pending.isEmpty() && message.endsWith(chunk) && quint8(message.back()) == 0xF7,
                    "complete message");

        if (const auto info = X3ParseDeviceInquiryReply(message)) {
            fuzz::check(!info->modelText.isEmpty(), "inquiry model text");
            if (info->globalChannel)
                fuzz::check(*info->globalChannel >= 0 && *info->globalChannel <= 15, "channel");
            const X3PortNames names = X3PortNamesForModel(info->modelText);
            fuzz::check(!names.labelIn.isEmpty() && !names.tagOut.isEmpty(), "port names");
        }
        const X3DispatchOutcome outcome = X3DecideDispatch(message, context);
        checkOutcome(outcome, message, context);
        if (outcome.accumulator) context.accumulator = *outcome.accumulator;
    }
    fuzz::settleEvents();
    return 0;
}
