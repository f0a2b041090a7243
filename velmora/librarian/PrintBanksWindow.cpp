/*
 * Prints the names held in the program's bank lists, as chosen with three tick boxes.
 * SSCommand1Click() turns the ticks into a choice, has bankPrintoutPages() lay out the text with
 * listEntries() as its source of names, and sends the result to the printer line by line. The
 * names come from the shared state, so this code requests nothing from the synthesizer.
 */
#include "velmora/librarian/PrintBanksWindow.h"

#include "platform/forms/WaitCursor.h"
#include "platform/print/Printer.h"
#include "velmora/Forms.h"
#include "velmora/State.h"
#include "velmora/data/BankPrintout.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace velmora {

namespace {

// Small enough for a bank's 52 lines to fill one page.
constexpr int PrintPointSize = 10;

QStringList listEntries(ListKind kind, int bankList) {
    // Bank lists count from 1. Zero, or a number past BankListCount, gives an empty list instead
    // of an index outside the array.
    if (bankList < 1 || bankList > BankListCount) return {};
    return (kind == ListKind::Performance ? state().comboperf : state().combopatch)[bankList];
}

} // namespace

printers::printers() {
    setWindowTitle("Print Banks");
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    Check1 = new QCheckBox("Performance Banks", central);
    Check2 = new QCheckBox("Patch Banks", central);
    Check3 = new QCheckBox("WaveSeqence Banks", central);
    for (QCheckBox* box : {Check1, Check2, Check3})
        layout->addWidget(box);
    auto* buttons = new QHBoxLayout;
    SSCommand1 = new QPushButton("Print", central);
    SSCommand2 = new QPushButton("Exit", central);
    buttons->addWidget(SSCommand1);
    buttons->addWidget(SSCommand2);
    layout->addLayout(buttons);
    connect(SSCommand1, &QPushButton::clicked, this, [this] { SSCommand1Click(); });
    // Unloading waits for the event loop, so the button's click has been fully handled before the
    // window goes.
    connect(SSCommand2, &QPushButton::clicked, this, [] { QTimer::singleShot(0, [] { forms().printers.unload(); }); });
    setCentralWidget(central);
}

void printers::SSCommand1Click() {
    const BankPrintoutChoice choice{Check1->isChecked(), Check2->isChecked(), Check3->isChecked()};
    const QStringList pages =
        bankPrintoutPages(modelOfSetting(state().SynthModel), choice, listEntries, state().WaveNames.entries());
    // Leaving here, before begin(), means that an empty choice starts no print job.
    if (pages.isEmpty()) return;
    const forms::WaitCursor busy;
    printing::Printer& printer = printing::printer();
    if (!printer.begin(windowTitle())) return;
    QFont font(QStringLiteral("Arial"), PrintPointSize);
    font.setBold(true);
    for (qsizetype page = 0; page < pages.size(); ++page) {
        // The first page needs no call: three pages make two page breaks.
        if (page > 0) printer.newPage();
        printer.setFont(font);
        for (const QString& line : printedLines(pages[page]))
            printer.printLine(line);
    }
    printer.endDoc();
}

} // namespace velmora
