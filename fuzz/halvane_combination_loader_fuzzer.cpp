// Files of any content opened in the combination loader as ".ncp" files, and any combination
// described timbre by timbre: only a 1,448-byte file is taken, whatever it holds; every timbre gets
// one of the source texts; and a send of what was opened queues whole messages of data bytes only,
// with no read outside a table.

#define FUZZ_WITHOUT_LEAK_CHECK
#include "HalvaneSession.h"
#include "halvane/Forms.h"
#include "halvane/State.h"
#include "halvane/data/CombinationLoaderSet.h"
#include "halvane/library/CombinationLoaderWindow.h"
#include "halvane/midi/X3Gate.h"

#include <QAction>

using namespace halvane;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startHalvane();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputReader input(fuzz::bytesOf(data, size));
    HalvaneState& s = fuzz::freshHalvaneState();
    const int shape = input.choice(3); // 0 exactly 1,448 bytes, 1 as given, 2 one byte off
    QByteArray content = input.rest();
    if (shape == 0) content = content.repeated(2).leftJustified(kX3CombinationWithProgramsLength, '\0', true);
    if (shape == 2) content = content.leftJustified(kX3CombinationWithProgramsLength + (content.size() % 2 ? 1 : -1), '\0', true);

    // Any combination, of any length, described timbre by timbre.
    X3CombinationLoaderSet described;
    described.Combination = content.left(X3CombinationRecord::Length);
    for (int t = 0; t < kX3TimbreCount; ++t) {
        DescribeTimbreSource(described, t);
        static const QStringList texts = {"RAM A", "RAM B", " ROM C", " ROM D", " ROM G", " EXT", " OFF", ""};
        fuzz::check(texts.contains(described.SourceText[std::size_t(t)]), "an unknown source text");
        if (X3IsLoaderRamTimbre(described, t)) {
            const int place = X3LoaderDestinationPosition(described, t);
            fuzz::check(place >= 0 && place < 200, "a RAM timbre outside banks A and B");
        }
    }

    s.X3EditMode = 1;
    CombiLoad* loader = halvane::forms().CombiLoad.get();
    const QByteArray before = X3CombinationWithProgramsBytes(loader->CombiLoaderSet);
    fuzz::fileChoices().push_back(fuzz::scratchFile(QStringLiteral("any.ncp"), content));
    loader->tbOpen->trigger();
    const QByteArray after = X3CombinationWithProgramsBytes(loader->CombiLoaderSet);
    fuzz::check(after == (content.size() == kX3CombinationWithProgramsLength ? content : before),
                "the set is not exactly the file, or a refused file changed it");

    loader->tbSend->trigger();
    const X3LoaderSendRun* send = state().InFlight.find<X3LoaderSendRun>();
    for (const QByteArray& message : send ? send->queue : QList<QByteArray>{}) {
        if (message.isEmpty()) continue;
        fuzz::check(quint8(message.front()) == 0xF0 && quint8(message.back()) == 0xF7, "message ends");
        fuzz::check(fuzz::sevenBit(message.mid(1, message.size() - 2)), "a data byte above 7F was queued");
    }
    for (int tick = 0; tick < 30 && !loader->isEnabled(); ++tick)
        halvane::x3TransferTimers().TimSyx_Timer();
    fuzz::check(loader->isEnabled(), "the send did not end after its queue");
    fuzz::checkHalvaneState(s);
    fuzz::settleEvents();
    return 0;
}
