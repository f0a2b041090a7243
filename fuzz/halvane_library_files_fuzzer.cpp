// Files of any content loaded into the program and combination libraries, shown in their source
// grids and dropped on the combination library's background: a file is taken by its length alone,
// and every record taken is sent to the X3 and applied to its editor without a read outside a table.

#define FUZZ_WITHOUT_LEAK_CHECK
#include "HalvaneSession.h"
#include "halvane/Forms.h"
#include "halvane/data/LibraryFiles.h"
#include "halvane/library/RecordLibraryWindows.h"

#include <QTableWidget>

using namespace halvane;

namespace {

constexpr qsizetype kShapes[] = {164, 328, 136, 272, 22304, kX3AllDataImageLength};

X3RecordLibraryWindow* libraryWindow(bool programs) {
    if (programs) return halvane::forms().Lib_PR.get();
    return halvane::forms().Lib_CB.get();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startHalvane();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputReader input(fuzz::bytesOf(data, size));
    HalvaneState& s = fuzz::freshHalvaneState();
    const bool programs = input.flag();
    const int place = input.choice(3); // 0 the library, 1 the source grid, 2 the background
    const int shape = input.choice(int(std::size(kShapes)) + 1);
    const int pick = input.choice(256);
    QByteArray content = input.rest();
    if (shape < int(std::size(kShapes))) content = content.repeated(2).leftJustified(kShapes[shape], '\0', true);
    const QString path = fuzz::scratchFile(QStringLiteral("library.05w"), content);

    s.X3EditMode = programs ? 0 : 1;
    X3RecordLibraryWindow* window = libraryWindow(programs);
    QList<QByteArray>& library = programs ? s.ProgramLibraryContents : s.CombinationLibraryContents;
    library.clear();
    window->editing->refillLibrary();
    window->LibraryChanged() = 0;

    const X3LibraryFileLayout layout = programs ? kX3ProgramLibraryFile : kX3CombinationLibraryFile;
    const X3Result<QList<QByteArray>> expected = X3SplitLibraryFile(content, layout);
    const QList<QByteArray>* taken = nullptr;
    QTableWidget* grid = nullptr;
    if (place == 1) {
        window->ShowRecordsFromFile(path);
        taken = &window->editing->SourceList;
        grid = window->GridY;
    } else {
        if (place == 0) {
            window->Load_Lib_Files(path);
        } else {
            // Dropped from the desktop on the window's background: the combination library takes
            // this ending.
            fuzz::dropFileOn(window, path);
        }
        taken = &library;
        grid = window->GridX;
        const bool takes = place == 0 || !programs;
        fuzz::check(library == (expected.ok() && takes ? *expected : QList<QByteArray>()),
                    "the library does not hold exactly the file's records");
    }
    if (expected.ok() && (place != 2 || !programs)) {
        fuzz::check(*taken == *expected, "the records shown are not the file's");
        fuzz::check(grid->rowCount() == taken->size() + 1, "a grid row per record");
        for (const QByteArray& record : *taken)
            fuzz::check(record.size() == layout.recordLength, "a record of the wrong length");
        // Send one record as a click in the "Send" column does; it becomes the current record.
        if (!taken->isEmpty()) {
            const int row = 1 + pick % int(taken->size());
            window->description().send(taken->at(row - 1));
            fuzz::check((programs ? s.X3CurrentProgram : s.X3CurrentCombination) == taken->at(row - 1),
                        "the sent record is not current");
        }
    }
    fuzz::checkHalvaneState(s);
    fuzz::settleEvents();
    return 0;
}
