/*
 * Checks the wave sequence report from the bank message that fills the editor to the text shown,
 * edited, printed and rebuilt. Every test opens the editor on the same two-step sequence, queues a
 * lambda, then clicks the editor's button that brings up the report. The lambda has to be queued
 * first, since it works on the modal window while that is up, and it ends by clicking the window's
 * SSCommand1. Values copied out of the window are checked after it has unloaded. Printing goes to
 * a recording printer, so pages and fonts can be compared without a device.
 */
#include "velmora/patch/wspatch_sequence_tools_fixture.h"

#include "platform/print/Printer.h"
#include "support/common/CaptionCheck.h"
#include "support/common/HeadlessWindow.h"
#include "support/common/PictureChecks.h"
#include "velmora/patch/WaveSequenceReportWindow.h"

#include <QFile>
#include <QFontMetricsF>
#include <QTextCursor>

#include <QPlainTextEdit>
#include <memory>

using namespace velmora;

namespace {

// The characters of `lines` that advance differently from a blank in `font`, each once: none when
// the text's columns line up, whatever family the machine supplied.
QString unevenCharacters(const QFont& font, const QStringList& lines) {
    const QFontMetricsF metrics(font);
    // The blank is the yardstick because the report pads its columns with blanks: a character of
    // any other width would shift everything to its right.
    const qreal blank = metrics.horizontalAdvance(QChar(u' '));
    QString uneven;
    for (const QString& line : lines)
        for (const QChar character : line)
            if (metrics.horizontalAdvance(character) != blank && !uneven.contains(character)) uneven += character;
    return uneven;
}

class WaveSequenceReportTest : public wspatch::SequenceToolsFixture {
protected:
    // The installed printer is process-wide, so it is taken out here before the fixture's own
    // teardown; otherwise a later test would print into this one's recorder.
    void TearDown() override {
        printing::installPrinter(nullptr);
        SequenceToolsFixture::TearDown();
    }

    printing::RecordingPrinter& recording() {
        auto owned = std::make_unique<printing::RecordingPrinter>();
        // The reference is taken before the move, which empties `owned` but leaves the printer at
        // the same address. It is good only while that printer stays installed, so not past
        // TearDown.
        printing::RecordingPrinter& printer = *owned;
        printing::installPrinter(std::move(owned));
        return printer;
    }

    // Sequence 9 of RAM 2 with two steps: wave 100 (level 95, duration 500, cross fade 998,
    // semitone -24, fine -99) and wave 32 (0, 10, 24, 5, 0); loop 1 .. 2 forward, repeat INF.
    waveseq& twoSteps() {
        // The loop ends are stored from zero, so 0 and 1 are reported as 1 and 2, and the repeat
        // 127 is reported as INF. A step's first value is the number of the next step: 20 leads to
        // 21, whose 0 ends the chain. The semitone is a signed byte: 0xE8 is 232, and 232 - 256 =
        // -24.
        wstest::WaveSequenceBankBuilder bank(1);
        bank.header(9, {20, 0, 1, 127, 0, 0, 0});
        bank.step(20, {21, 100, 0xE8, -99, 998, 500, 95});
        bank.step(21, {0, 32, 5, 0, 24, 10, 0});
        return openEditor(bank.message());
    }
};

TEST_F(WaveSequenceReportTest, TheReportOfATwoStepSequenceByteForByte) {
    waveseq& editor = twoSteps();
    QString shown;
    QString report;
    // The lambda writes to locals of the test by reference, so the test must not return before it
    // has run; the wait for the window to unload sees to that.
    testsupport::runLater([&] {
        printwav& window = *velmora::forms().printwav.get();
        shown = window.Text1->toPlainText();
        report = window.ReportText;
        EXPECT_TRUE(window.isShownModally());
        EXPECT_EQ(window.windowTitle(), "Print Wave Sequence Settings");
        testsupport::expectPicture(
            &window, wspatch::screenshotFolder() + "/printwav.png",
            {"Wave Sequence: S:02:09", "000-R 100                95     500    998    -24    -99"});
        EXPECT_EQ(testsupport::cutOrCoveredTexts(&window), QStringList{});
        QTest::mouseClick(window.SSCommand1, Qt::LeftButton);
    });
    QTest::mouseClick(editor.SSCommand1, Qt::LeftButton);
    EXPECT_TRUE(testsupport::processEventsUntil([] { return !velmora::forms().printwav.isLoaded(); }));

    // The caption names the sequence as its bank, received when the editor opened, names it.
    const QString caption = editor.windowTitle();
    ASSERT_EQ(caption, " Wave Sequence: S:02:09 Seq 09  ");
    // Seven blanks precede a caption that itself begins with a blank. Name entries count from wave
    // 32, so wave 100 is entry 68 and wave 32 is entry 0. A name is padded or cut to 21
    // characters; with the four of "000-" the values start at column 25.
    const QString expected = "       " + caption +
                             "\r\n"
                             "\r\n"
                             " Direction: Forward\r\n"
                             " Loop Start: 1\r\n"
                             " Loop End : 2\r\n"
                             " Start Step: 1\r\n"
                             " Loop Repeat: INF\r\n"
                             "\r\n"
                             "    STEP                 -Lev-  -Dur-  -CFd-  -STn-  -FTN-\r\n"
                             "\r\n"
                             "000-" +
                             state().WaveNames.entry(68).leftJustified(21).left(21) +
                             "95     500    998    -24    -99  \r\n"
                             "001-" +
                             state().WaveNames.entry(0).leftJustified(21).left(21) +
                             "0      10     24     5      0    \r\n";
    EXPECT_EQ(report, expected);
    // The text box separates its lines with a bare "\n", so the carriage returns are dropped
    // before comparing.
    EXPECT_EQ(shown, QString(expected).replace("\r\n", "\n"));
    QFile file(wspatch::outputFolder() + "/report.txt");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(report.toLatin1());
}

TEST_F(WaveSequenceReportTest, PrintingPrintsTheEditedTextAt975Points) {
    waveseq& editor = twoSteps();
    // The recorder has to be in place before the first click on the print button, which otherwise
    // would not reach it.
    printing::RecordingPrinter& printer = recording();
    testsupport::runLater([&] {
        printwav& window = *velmora::forms().printwav.get();
        // Cancel in the print dialog prints nothing and keeps the text.
        printer.acceptBegin = false;
        QTest::mouseClick(window.SSCommand2, Qt::LeftButton);
        EXPECT_TRUE(printer.pages.empty());
        EXPECT_TRUE(printer.fonts.empty());

        EXPECT_TRUE(testsupport::activateAndWait(&window));
        window.Text1->setFocus();
        // With the cursor at the very start, "My " lands ahead of the seven leading blanks, which
        // is the order the later checks expect.
        window.Text1->moveCursor(QTextCursor::Start);
        QTest::keyClicks(window.Text1, "My ");
        printer.acceptBegin = true;
        QTest::mouseClick(window.SSCommand2, Qt::LeftButton);
        EXPECT_EQ(unevenCharacters(window.Text1->font(), window.Text1->toPlainText().split(u'\n')), "");
        EXPECT_TRUE(
            window.Text1->toPlainText().startsWith("My " + QString(7, QChar(u' ')) + " Wave Sequence: "));
        QTest::mouseClick(window.SSCommand1, Qt::LeftButton);
    });
    QTest::mouseClick(editor.SSCommand1, Qt::LeftButton);
    EXPECT_TRUE(testsupport::processEventsUntil([] { return !velmora::forms().printwav.isLoaded(); }));

    EXPECT_EQ(printer.documentName, "Print Wave Sequence Settings");
    // Two print clicks but one font: the cancelled one recorded nothing, so what follows describes
    // the accepted print.
    ASSERT_EQ(printer.fonts.size(), 1u);
    EXPECT_EQ(printer.fonts[0].pointSizeF(), 9.75);
    EXPECT_FALSE(printer.fonts[0].bold());
    ASSERT_EQ(printer.pages.size(), 1u);
    const QStringList lines = printer.pages[0].lines;
    // The printed columns line up: every character, wave names included, advances as a blank does.
    EXPECT_EQ(unevenCharacters(printer.fonts[0], lines), "");
    // Caption, blank, five settings, blank, column heads, blank and two steps make 12; the line
    // break that ends the text adds no thirteenth line.
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(lines[0], "My " + QString(7, QChar(u' ')) + editor.windowTitle());
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], " Direction: Forward");
    // Skips the 4 characters of "000-" and the 21 of the wave name, so the check does not depend
    // on the name.
    EXPECT_EQ(lines[10].mid(25), "95     500    998    -24    -99  ");
    EXPECT_TRUE(printer.ended);
}

// The report up, the user types in it while the synthesizer sends its banks: a bank that leaves
// the report as it was keeps the typing; one that renames the open sequence rebuilds the report
// under the new name at once.
TEST_F(WaveSequenceReportTest, ABankRenamingTheOpenSequenceRebuildsTheReportShown) {
    waveseq& editor = twoSteps();
    QString keptTyping;
    QString afterRename;
    QString reportAfterRename;
    testsupport::runLater([&] {
        printwav& window = *velmora::forms().printwav.get();
        EXPECT_TRUE(testsupport::activateAndWait(&window));
        window.Text1->setFocus();
        window.Text1->moveCursor(QTextCursor::Start);
        QTest::keyClicks(window.Text1, "My ");
        // Bank 0 is RAM 1, while the open sequence lies in RAM 2, so this message changes nothing
        // the report shows.
        velmora::DispatchSysex(wstest::WaveSequenceBankBuilder(0, {"Other 0"}).message());
        keptTyping = window.Text1->toPlainText();
        // A name's place in the list is its sequence number: nine names fill 0 to 8, which puts
        // "Pad 9" at 9, the open sequence.
        QList<QByteArray> names;
        for (int n = 0; n < 9; ++n) names << "Seq 0" + QByteArray::number(n);
        names << "Pad 9";
        velmora::DispatchSysex(wstest::WaveSequenceBankBuilder(1, names).message());
        afterRename = window.Text1->toPlainText();
        reportAfterRename = window.ReportText;
        QTest::mouseClick(window.SSCommand1, Qt::LeftButton);
    });
    QTest::mouseClick(editor.SSCommand1, Qt::LeftButton);
    EXPECT_TRUE(testsupport::processEventsUntil([] { return !velmora::forms().printwav.isLoaded(); }));

    EXPECT_TRUE(keptTyping.startsWith("My " + QString(7, QChar(u' ')) + " Wave Sequence: S:02:09 Seq 09"))
        << keptTyping.toStdString();
    const QString caption = editor.windowTitle();
    ASSERT_TRUE(caption.startsWith(" Wave Sequence: S:02:09 Pad 9")) << caption.toStdString();
    // The expected text is built afresh from the present state, so the check holds whatever steps
    // the second bank brought.
    EXPECT_EQ(reportAfterRename, BuildWaveSequenceReport());
    EXPECT_TRUE(reportAfterRename.startsWith("       " + caption + "\r\n\r\n Direction: Forward\r\n"));
    // Equality with the rebuilt report also shows that the typed "My " is gone.
    EXPECT_EQ(afterRename, QString(reportAfterRename).replace("\r\n", "\n"));
}

} // namespace
