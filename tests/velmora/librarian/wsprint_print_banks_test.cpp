/*
 * Drives the bank printing window through its own controls and checks what reaches the printer.
 * The tests open the window from the main window's menu on a chosen model, install a printer, tick
 * kinds of bank and click the print button. Three of them install a recording printer and compare
 * its pages line by line; the last prints to a PDF and reads the text back with pdftotext. The
 * installed printer is shared state, so it has to be in place before the print click and is taken
 * out again in teardown.
 */
#include "velmora/librarian/wsstat_fixture.h"

#include "platform/print/Printer.h"
#include "support/common/CaptionCheck.h"
#include "support/common/PictureChecks.h"
#include "velmora/librarian/PrintBanksWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

using namespace velmora;

namespace {

class PrintBanks : public wsstat_test::BankListsFixture {
protected:
    void TearDown() override {
        // Uninstalled before the base teardown, so that no test starts with the printer of the one
        // before it.
        printing::installPrinter(nullptr);
        BankListsFixture::TearDown();
    }
    // The window opened from the main window's File / "Print", as a user does.
    printers& openPrinters(WsModel model) {
        f1& main = openMain(model);
        for (QAction* action : main.findChildren<QAction*>())
            if (action->text() == "Print") action->trigger();
        testsupport::processPendingEvents();
        return *velmora::forms().printers.get();
    }
    // Installing hands the printer over, so the reference is taken while `owned` still points at
    // it. Use it only while this printer stays installed.
    printing::RecordingPrinter& recording() {
        auto owned = std::make_unique<printing::RecordingPrinter>();
        printing::RecordingPrinter& printer = *owned;
        printing::installPrinter(std::move(owned));
        return printer;
    }
    // Entries first to first + count - 1 of the wave name table: waveEntries(612, 32) gives 612 to
    // 643.
    static QStringList waveEntries(int first, int count) {
        QStringList out;
        for (int n = first; n < first + count; ++n)
            out << state().WaveNames.entry(n);
        return out;
    }
};

} // namespace

TEST_F(PrintBanks, APerformancePageIsTheTitleAnEmptyLineAnd50EntriesInArialBold) {
    printers& window = openPrinters(WsModel::SR);
    EXPECT_EQ(window.windowTitle(), "Print Banks");
    EXPECT_FALSE(window.Check1->isChecked() || window.Check2->isChecked() || window.Check3->isChecked());
    printing::RecordingPrinter& printer = recording();
    QTest::mouseClick(window.Check1, Qt::LeftButton);
    QTest::mouseClick(window.SSCommand1, Qt::LeftButton);

    ASSERT_EQ(printer.pages.size(), 4u);
    EXPECT_TRUE(printer.ended);
    QStringList expected{"             Performance Bank 1", ""};
    // One arg call fills both %1 places with the number padded to two digits, so n = 7 gives "07
    // Perf 1-07".
    for (int n = 0; n < 50; ++n)
        expected << QStringLiteral("%1 Perf 1-%1").arg(n, 2, 10, QChar('0'));
    EXPECT_EQ(printer.pages[0].lines, expected);
    EXPECT_EQ(printer.pages[2].lines.first(), "             Performance Bank 3");
    EXPECT_EQ(printer.pages[3].lines.first(), "             Performance Bank RC");
    // The card's page takes its names from list 12, not list 4, hence "12-49" as its last entry.
    EXPECT_EQ(printer.pages[3].lines.last(), "49 Perf 12-49");
    ASSERT_FALSE(printer.fonts.empty());
    EXPECT_EQ(printer.fonts.front().family(), "Arial");
    EXPECT_TRUE(printer.fonts.front().bold());

    const QString folder = QCoreApplication::applicationDirPath() + "/wsstat-screenshots";
    ASSERT_TRUE(QDir().mkpath(folder));
    testsupport::expectPicture(&window, folder + "/printers.png",
                               {"Performance Banks", "Patch Banks", "WaveSeqence Banks"});
    EXPECT_EQ(testsupport::cutOrCoveredTexts(&window), QStringList{});
}

TEST_F(PrintBanks, TheAdCardsWaveSequencePageListsEntries612To643) {
    printers& window = openPrinters(WsModel::AD);
    printing::RecordingPrinter& printer = recording();
    QTest::mouseClick(window.Check2, Qt::LeftButton);
    QTest::mouseClick(window.Check3, Qt::LeftButton);
    QTest::mouseClick(window.SSCommand1, Qt::LeftButton);

    ASSERT_EQ(printer.pages.size(), 8u); // patch banks 1, 2, 3, RC; wave-sequence banks 1, 2, 3, RC
    EXPECT_EQ(printer.pages[3].lines.first(), "             Patch Bank RC");
    // The title, the empty line and 35 patches: 2 + 35 = 37.
    EXPECT_EQ(printer.pages[3].lines.size(), 37);
    EXPECT_EQ(printer.pages[4].lines, QStringList({"             WaveSequence Bank 1", ""}) + waveEntries(484, 32));
    // Bank 1 starts at entry 484 and, on this model, the card at 612. On the EX the card's page
    // starts at 580 instead, as the PDF test expects.
    EXPECT_EQ(printer.pages[7].lines, QStringList({"             WaveSequence Bank RC", ""}) + waveEntries(612, 32));
}

TEST_F(PrintBanks, NothingTickedPrintsNothingAndAsksForNoPrinter) {
    printers& window = openPrinters(WsModel::EX);
    // Installed although nothing should print: an untouched recording is the evidence that the
    // click never started a document.
    printing::RecordingPrinter& printer = recording();
    QTest::mouseClick(window.SSCommand1, Qt::LeftButton);
    EXPECT_TRUE(printer.documentName.isEmpty());
    EXPECT_TRUE(printer.pages.empty());
    EXPECT_FALSE(printer.ended);

    QTest::mouseClick(window.SSCommand2, Qt::LeftButton);
    EXPECT_TRUE(testsupport::processEventsUntil([] { return !velmora::forms().printers.isLoaded(); }));
}

TEST_F(PrintBanks, OnTheExEverythingTickedFillsNinePagesOfAPdf) {
    const QString pdfToText = QStandardPaths::findExecutable("pdftotext");
    if (pdfToText.isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    const QString folder = QCoreApplication::applicationDirPath() + "/wsprint-output";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString pdf = folder + "/ex-all.pdf";
    // A PDF left by an earlier run would otherwise be read back as if this run had printed it.
    QFile::remove(pdf);
    printers& window = openPrinters(WsModel::EX);
    printing::installPrinter(printing::pdfPrinter(pdf));
    for (QCheckBox* box : {window.Check1, window.Check2, window.Check3})
        QTest::mouseClick(box, Qt::LeftButton);
    QTest::mouseClick(window.SSCommand1, Qt::LeftButton);

    QProcess process;
    process.start(pdfToText, {"-layout", pdf, "-"});
    ASSERT_TRUE(process.waitForFinished(10000));
    // pdftotext ends each page with a form feed, so nine pages split into ten pieces. The empty
    // last piece is dropped before the count.
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    // Three kinds of bank with three pages each: 1, 2 and RC.
    ASSERT_EQ(pages.size(), 9);
    QStringList last;
    // The -layout option keeps spacing and blank lines, so both sides are trimmed and empty lines
    // left out before comparing.
    for (const QString& line : pages[8].split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty()) last << line.trimmed();
    QStringList expected{"WaveSequence Bank RC"};
    for (const QString& entry : waveEntries(580, 32))
        expected << entry.trimmed();
    EXPECT_EQ(last, expected);
    EXPECT_TRUE(pages[0].trimmed().startsWith("Performance Bank 1"));
}
