/*
 * Drives the recording printer through the `printing::Printer` interface, then reads back what it
 * kept: the document name, the fonts, the lines of each page and whether the document was ended.
 */
#include "platform/print/Printer.h"
#include "support/common/QtGtestPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(RecordingPrinter, RecordsLinesPageByPage) {
    auto owned = std::make_unique<printing::RecordingPrinter>();
    // Taken before the move below gives the ownership away: the recorded fields are read through
    // this pointer, while the printing goes through `printing::printer()`.
    printing::RecordingPrinter* recording = owned.get();
    printing::installPrinter(std::move(owned));

    printing::Printer& printer = printing::printer();
    ASSERT_EQ(&printer, recording);
    ASSERT_TRUE(printer.begin("Bank list"));
    printer.setFont(QFont("DejaVu Sans Mono", 10));
    printer.printLine("RAM1");
    printer.printLine("  1 Soft Pad");
    printer.newPage();
    printer.printLine("RAM2");
    printer.endDoc();

    EXPECT_EQ(recording->documentName, "Bank list");
    ASSERT_EQ(recording->fonts.size(), 1u);
    EXPECT_EQ(recording->fonts[0].family(), "DejaVu Sans Mono");
    ASSERT_EQ(recording->pages.size(), 2u);
    EXPECT_EQ(recording->pages[0].lines, (QStringList{"RAM1", "  1 Soft Pad"}));
    EXPECT_EQ(recording->pages[1].lines, QStringList{"RAM2"});
    EXPECT_TRUE(recording->ended);

    // A new document starts on a fresh first page.
    ASSERT_TRUE(printer.begin("Again"));
    EXPECT_EQ(recording->pages.size(), 1u);
    EXPECT_TRUE(recording->pages[0].lines.isEmpty());
    EXPECT_FALSE(recording->ended);
    // The installed printer is shared by the whole process, so the test takes its own out again
    // before it ends.
    printing::installPrinter(nullptr);
}

TEST(RecordingPrinter, ACancelledPrinterChoiceStartsNoDocument) {
    printing::RecordingPrinter printer;
    printer.acceptBegin = false;
    EXPECT_FALSE(printer.begin("Bank list"));
    EXPECT_TRUE(printer.pages.empty());
}

} // namespace
