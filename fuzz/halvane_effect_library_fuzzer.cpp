// Files of any content loaded into the effect library and its source list, by the menu and by
// drops, and the labels, descriptions and sends of any entry: a file is taken by its length alone,
// every entry is 109 bytes, no byte of an entry is read outside a table, and a send puts out only
// the dump of the edit mode.

#define FUZZ_WITHOUT_LEAK_CHECK
#include "HalvaneSession.h"
#include "halvane/Forms.h"
#include "halvane/data/EffectLibraryEntries.h"
#include "halvane/library/EffectLibraryWindow.h"

using namespace halvane;

namespace {

constexpr qsizetype kShapes[] = {0, 109, 327, 110, 1000, kX3AllDataImageLength};

void checkEntry(const QByteArray& entry, const X3NameTables& names) {
    fuzz::check(entry.size() == kX3EffectLibraryEntryLength, "an entry of the wrong length");
    const X3EffectLabels labels = X3EffectEntryLabels(entry, names);
    fuzz::check(!labels.effect1.isEmpty() && !labels.effect2.isEmpty() && !labels.placement.isEmpty(),
                "an empty effect label");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startHalvane();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputReader input(fuzz::bytesOf(data, size));
    HalvaneState& s = fuzz::freshHalvaneState();
    const int place = input.choice(4); // 0 load, 1 list, 2 drop on the library, 3 drop on the source
    const int shape = input.choice(int(std::size(kShapes)) + 1);
    const int mode = input.choice(5) - 1; // none, program, combination, multi, drum kit
    const int pick = input.choice(256);
    QByteArray content = input.rest();
    // Pieces of the input as a record of each kind: every byte lands where a name or type is read.
    const QByteArray asProgram = content.left(X3ProgramRecord::Length);
    const QByteArray asCombination = content.left(X3CombinationRecord::Length);
    if (shape < int(std::size(kShapes)))
        content = content.repeated(2).leftJustified(kShapes[shape], '\0', true);
    const QString path = fuzz::scratchFile(QStringLiteral("effects.kfx"), content);

    Lib_FX* window = halvane::forms().Lib_FX.get();
    s.X3EffectLibraryContents.clear();
    window->editing->refillLibrary();
    window->editing->SourceList.clear();
    window->LibraryChanged() = 0;
    s.X3EditMode = mode;

    const X3Result<QList<QByteArray>> library = X3SplitEffectLibraryFile(content);
    const X3Result<X3EffectSourceListing> listing = X3EffectSourceFromFile(content, s.nameTables);
    if (place == 0 || place == 2) {
        if (place == 0)
            window->Load_Lib_Files(path);
        else
            fuzz::dropFileOn(window->GridX->viewport(), path);
        fuzz::check(s.X3EffectLibraryContents == (library.ok() ? *library : QList<QByteArray>()),
                    "the library does not hold exactly the file's entries");
        fuzz::check(window->GridX->rowCount() == s.X3EffectLibraryContents.size() + 1,
                    "a grid row per entry");
    } else {
        if (place == 1)
            window->Load_FX_Files(path);
        else
            fuzz::dropFileOn(window->GridY->viewport(), path);
        fuzz::check(window->SourceList() == (listing.ok() ? listing->entries : QList<QByteArray>()),
                    "the source list does not hold exactly the file's entries");
        // A refused file leaves the source grid as the previous input left it (only the list was
        // emptied above), so the rows are counted after a listing.
        if (listing.ok())
            fuzz::check(window->GridY->rowCount() == window->SourceList().size() + 1, "a grid row per entry");
        if (listing.ok() && listing->allData)
            fuzz::check(window->SourceList().size() == 400, "400 all-data entries");
    }

    const QList<QByteArray> taken =
        place == 0 || place == 2 ? s.X3EffectLibraryContents : window->SourceList();
    for (const QByteArray& entry : taken)
        checkEntry(entry, s.nameTables);
    checkEntry(X3EffectSourceEntry(X3EffectSourceKind::Program, pick, asProgram, s.nameTables), s.nameTables);
    checkEntry(X3EffectSourceEntry(X3EffectSourceKind::Combination, pick, asCombination, s.nameTables),
               s.nameTables);

    // Show and send one entry, as a click in its "Send" column does.
    if (!taken.isEmpty()) {
        const QByteArray entry = taken.at(pick % int(taken.size()));
        fuzz::settleEvents();
        window->ShowEffectLabels(entry);
        window->SendEntry(entry);
        const QByteArray block = entry.mid(kX3EffectEntryBlockOffset);
        fuzz::check(s.X3CurrentEffectBlock == block, "the effects editor does not get the block");
        const QList<QByteArray> sent = fuzz::sentSoFar();
        const qsizetype expected = mode == 0 ? 194 : mode == 1 ? 162 : mode == 2 ? 41 : 0;
        fuzz::check(sent.size() <= 1, "more than one dump sent");
        for (const QByteArray& message : sent) {
            fuzz::check(message.size() == expected, "a dump of another mode was sent");
            fuzz::check(fuzz::sevenBit(message.mid(1, message.size() - 2)), "a data byte above 7F was sent");
        }
        if (mode == 0)
            fuzz::check(s.X3CurrentProgram.mid(X3ProgramRecord::EffectBlockOffset) == block, "program");
        if (mode == 1)
            fuzz::check(s.X3CurrentCombination.mid(X3CombinationRecord::EffectBlockOffset, 29) == block,
                        "combination");
    }
    fuzz::checkHalvaneState(s);
    fuzz::settleEvents();
    return 0;
}
