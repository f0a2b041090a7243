// Drum sound library files of any content loaded into the library window, every entry listed in its
// grid, a dump of any entry into any note of any kit run to its end, with or without the audition
// note, and the file's first bytes dropped as a dragged kit note. Nothing reads outside the file,
// an entry or a name table; the kits keep their 1,680 bytes; the target note takes the entry with
// its own key and no other note changes; a drop adds the entry it names or nothing; every message
// sent is whole, with data bytes 00..7F.

#define FUZZ_WITHOUT_LEAK_CHECK
#include "HalvaneSession.h"
#include "halvane/Forms.h"
#include "halvane/data/DrumKitEntry.h"
#include "halvane/data/DrumLibrary.h"
#include "halvane/editors/DrumKitEditor.h"
#include "halvane/library/DrumLibraryWindow.h"
#include "halvane/midi/X3Gate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTimer>

using namespace halvane;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startHalvaneSendingToDefaultOutput();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputReader input(fuzz::bytesOf(data, size));
    HalvaneState& s = fuzz::freshHalvaneState();
    s.DrumKitOffset = input.choice(X3DrumEntries::kKitCount) * X3DrumEntries::kKitSize;
    s.X3GlobalChannel = input.choice(16);
    s.X3PlayChannel = input.choice(16);
    const int note = input.choice(X3DrumEntries::kKitSize);
    const int pick = input.byte();
    const bool audition = input.flag();
    const QByteArray target = input.take(X3DrumEntry::Length).leftJustified(X3DrumEntry::Length, '\0');
    const QByteArray content = input.rest();
    const QString path = fuzz::scratchFile(QStringLiteral("library.drl"), content);

    const int t = s.DrumKitOffset + note;
    fuzz::check(s.drumEntries.setEntry(t, target), "target note");
    const QByteArray kitsBefore = s.drumEntries.bytes();

    DrLib* window = halvane::forms().DrLib.get();
    const bool loaded = window->LoadDrumLibraryFile(path);
    fuzz::check(loaded == (content.size() >= kX3DrumLibraryLeastFileLength),
                "a file is taken by its length alone");
    const QList<QByteArray>& library = s.DrumLibraryContents;
    if (loaded) fuzz::check(library == X3SplitDrumLibraryFile(content), "the entries are the file's pieces");
    for (const QByteArray& entry : library)
        fuzz::check(entry.size() == X3DrumEntry::Length, "an entry of 7 bytes");
    fuzz::check(window->GridX->rowCount() == library.size() + 1, "one grid row per entry");
    for (int row = 1; row < window->GridX->rowCount(); ++row)
        fuzz::check(window->GridX->cellText(row, 0) == QString::number(row), "rows numbered from 1");

    if (!library.isEmpty()) {
        const int row = 1 + pick % int(library.size());
        const int column = audition ? X3DrumLibraryGrid::kAuditionColumn : X3DrumLibraryGrid::kDumpColumn;
        window->GridX->setCurrentCell(row, column);
        window->Check1->setChecked(true);
        window->Combo1->setCurrentIndex(note);
        window->GridX_Click(row, column);
        X3TransferTimers& timers = x3TransferTimers();
        timers.DumpTm->stop();
        for (int tick = 0; tick <= kX3DrumDumpSteps; ++tick)
            timers.DumpTm_Timer();
        fuzz::check(!s.InFlight.find<X3DrumDumpRun>() && !timers.DumpTm->isActive(), "the dump ends");
        QByteArray expected = library[row - 1];
        expected[kX3DrumKeyOffset] = target[kX3DrumKeyOffset];
        fuzz::check(s.drumEntries.entry(t) == expected, "the note takes the entry and keeps its key");
        QByteArray others = s.drumEntries.bytes();
        others.replace(t * X3DrumEntry::Length, X3DrumEntry::Length,
                       kitsBefore.mid(t * X3DrumEntry::Length, X3DrumEntry::Length));
        fuzz::check(others == kitsBefore, "no other note changes");
    }

    // The file's first bytes dropped as a note dragged from the kit editor: they add the entry they
    // name, and nothing when they name none.
    const QByteArray dropped = content.left(4);
    const qsizetype before = library.size();
    window->GridX_DragDrop(dropped);
    const std::optional<int> named = X3DrumNoteDragEntry(dropped);
    fuzz::check(library.size() == before + (named ? 1 : 0), "a drop adds the one entry it names");
    if (named) fuzz::check(library.back() == s.drumEntries.entry(*named), "the entry the drop names");

    QCoreApplication::processEvents();
    for (const QByteArray& message : fuzz::sentSoFar()) {
        fuzz::check(!message.isEmpty(), "an empty message was sent");
        if (quint8(message[0]) == 0xF0) {
            fuzz::check(message.size() == 11 && quint8(message.back()) == 0xF7,
                        "a parameter change is not whole");
            fuzz::check(fuzz::sevenBit(message.mid(1, message.size() - 2)), "a SysEx data byte above 7F");
        } else {
            fuzz::check(message.size() == 3 && fuzz::sevenBit(message.mid(1)), "a note's data byte above 7F");
        }
    }
    fuzz::checkHalvaneState(s);
    halvane::forms().DrLib.unload();
    fuzz::settleEvents();
    return 0;
}
