/*
 * Prints real documents to a PDF in a temporary folder and reads them back with the external
 * pdftotext program, comparing the text page by page. `begin` answers the print dialog from inside
 * its event loop; the tests then print through `printing::printer()`. `endDoc` has to come before
 * `pages()`, which reads the finished file.
 */
#include "platform/print/Printer.h"
#include "support/common/HeadlessWindow.h"
#include "support/common/QtGtestPrinters.h"

#include <QApplication>
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testsupport::processEventsUntil;
using testsupport::runLater;

namespace {

// The system printer, with its print dialog answered by choosing a PDF file; the file's text,
// page by page, is what a paper printer would have put on its pages.
class SystemPrinter : public ::testing::Test {
protected:
    void SetUp() override {
        pdfToText = QStandardPaths::findExecutable("pdftotext");
        // Skipping in SetUp keeps the test body from running at all, so a machine without the tool
        // reports a skip and not a failure.
        if (pdfToText.isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
        ASSERT_TRUE(folder.isValid());
        printing::installPrinter(nullptr);
    }

    // Begins a document, choosing a PDF file in the print dialog (or cancelling it).
    bool begin(bool accept) {
        // Queued before the call to `begin` below, which does not return while the dialog is up:
        // the answer has to run from the dialog's own event loop.
        runLater([this, accept] {
            ASSERT_TRUE(processEventsUntil(
                [] { return qobject_cast<QPrintDialog*>(QApplication::activeModalWidget()); }));
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (!accept) {
                dialog->reject();
                return;
            }
            // Format and file name are set before the dialog is accepted, so that the printer
            // already points at the PDF when `begin` goes on.
            dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
            dialog->printer()->setOutputFileName(pdfPath());
            dialog->done(QDialog::Accepted);
        });
        return printing::printer().begin("Bank list");
    }

    QString pdfPath() const { return folder.filePath("out.pdf"); }

    // The lines of each page.
    std::vector<QStringList> pages() const {
        QProcess process;
        process.start(pdfToText, {"-layout", pdfPath(), "-"});
        EXPECT_TRUE(process.waitForFinished(10000));
        const QString text = QString::fromUtf8(process.readAllStandardOutput());
        std::vector<QStringList> result;
        QStringList formFeedSplit = text.split(QLatin1Char('\f'));
        // pdftotext ends each page with a form feed, so two pages "A\fB\f" split into "A", "B" and
        // an empty rest, which is dropped. An empty page before the last still counts.
        if (!formFeedSplit.isEmpty() && formFeedSplit.last().trimmed().isEmpty()) formFeedSplit.removeLast();
        for (const QString& page : formFeedSplit) {
            QStringList lines;
            for (const QString& line : page.split(QLatin1Char('\n')))
                if (!line.trimmed().isEmpty()) lines << line.trimmed();
            result.push_back(lines);
        }
        return result;
    }

    QString pdfToText;
    QTemporaryDir folder;
};

TEST_F(SystemPrinter, LinesGoDownThePageAndNewPageStartsTheNext) {
    ASSERT_TRUE(begin(true));
    printing::printer().setFont(QFont("DejaVu Sans Mono", 10));
    printing::printer().printLine("RAM1 Performances");
    printing::printer().printLine("1 Soft Pad");
    printing::printer().newPage();
    printing::printer().printLine("RAM2 Performances");
    printing::printer().endDoc();

    const auto printed = pages();
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(printed[0], (QStringList{"RAM1 Performances", "1 Soft Pad"}));
    EXPECT_EQ(printed[1], QStringList{"RAM2 Performances"});
}

TEST_F(SystemPrinter, AFullPageContinuesOnTheNextWithoutLosingALine) {
    ASSERT_TRUE(begin(true));
    printing::printer().setFont(QFont("DejaVu Sans Mono", 24));
    QStringList all;
    // At 24 points a line takes about a third of an inch, so 120 lines need some 40 inches, more
    // than one ordinary page holds.
    for (int i = 1; i <= 120; ++i) {
        all << QStringLiteral("Line %1").arg(i);
        printing::printer().printLine(all.last());
    }
    printing::printer().endDoc();

    const auto printed = pages();
    ASSERT_GE(printed.size(), 2u);
    QStringList joined;
    for (const QStringList& page : printed)
        joined << page;
    // Comparing the pages joined in order catches a line lost, repeated or moved at a page break.
    EXPECT_EQ(joined, all);
}

TEST_F(SystemPrinter, ThePdfFormPrintsIntoItsFileWithoutAsking) {
    printing::installPrinter(printing::pdfPrinter(pdfPath()));
    ASSERT_TRUE(printing::printer().begin("Bank list")); // no dialog to answer
    printing::printer().printLine("RAM1 Patches");
    printing::printer().newPage();
    printing::printer().printLine("RC Patches");
    printing::printer().endDoc();
    printing::installPrinter(nullptr);

    const auto printed = pages();
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(printed[0], QStringList{"RAM1 Patches"});
    EXPECT_EQ(printed[1], QStringList{"RC Patches"});
}

TEST_F(SystemPrinter, CancellingTheDialogPrintsNothing) {
    EXPECT_FALSE(begin(false));
    // Printing on after a refused `begin` must leave no file behind.
    printing::printer().printLine("lost");
    printing::printer().endDoc();
    EXPECT_FALSE(QFile::exists(pdfPath()));
}

} // namespace
