// The bank pull, item by item, over any stream the X3 sends meanwhile: it takes only whole dumps of
// the kind it pulls, and a finished pull leaves its bank and the card cache whole.

#define FUZZ_WITHOUT_LEAK_CHECK
#include "HalvaneSession.h"
#include "halvane/Forms.h"
#include "halvane/data/CardCaches.h"
#include "halvane/main/BankPull.h"
#include "halvane/midi/ReceivePath.h"
#include "halvane/midi/X3Gate.h"
#include "halvane/midi/X3Messages.h"
#include "platform/midi/PacedSender.h"

#include <QFileInfo>

using namespace halvane;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startHalvane();
    return 0;
}

// One input is one pull: its first bytes choose programs or combinations and the bank, and the
// remainder is cut into chunks that arrive while the pull runs.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputReader input(fuzz::bytesOf(data, size));
    HalvaneState& s = fuzz::freshHalvaneState();
    const bool programs = input.flag();
    s.X3EditMode = programs ? X3EditModes::Program : X3EditModes::Combination;
    (programs ? s.CurrentProgramBank : s.CurrentCombinationBank) = input.choice(programs ? 5 : 4);
    const QString cache =
        QDir(fuzz::scratchFolder())
            .filePath(QString::fromLatin1(programs ? kX3ProgramCardCacheFile : kX3CombinationCardCacheFile));
    // A cache left by an earlier input would otherwise be measured at the end as if this pull had
    // written it.
    QFile::remove(cache);

    PullB& pull = *halvane::forms().PullB.get();
    pull.SSPanel1_Click();
    fuzz::check(pull.isPulling() && X3TransferRuns(X3TransferKind::BankPull), "the pull did not start");
    // A length byte of 0 hands over all the remaining input as one chunk, so chunks longer than
    // 255 bytes occur too. Input left over when the pull ends is ignored.
    while (!input.empty() && pull.isPulling()) {
        const int length = input.byte();
        X3HandleIncomingSysex(length == 0 ? input.rest() : input.take(length), MidiioLib::steadyMicros());
        fuzz::checkHalvaneState(s);
    }
    // A pull that ended early may have written no cache, so only an existing file is measured.
    if (QFile::exists(cache))
        fuzz::check(QFileInfo(cache).size() ==
                        (programs ? kX3ProgramCardCacheLength : kX3CombinationCardCacheLength),
                    "a card cache of a wrong length");
    // Closing the window must also end a pull that is still running.
    halvane::forms().PullB.unload();
    fuzz::check(!X3TransferRuns(X3TransferKind::BankPull), "the pull is still active after its window closed");
    fuzz::settleEvents();
    return 0;
}
