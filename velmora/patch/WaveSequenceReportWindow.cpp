/*
 * Builds a text report of the open wave sequence from the shared state, shows it in an editable
 * box and prints what the box then holds. The text is filled on load, and each activation or
 * announced change of the sequence or banks builds the report again. It replaces the box's text
 * only when it differs from the one kept in ReportText, so typed edits last as long as the report
 * itself stays the same. Printing reads the box and not the state, so those edits reach the paper.
 */
#include "velmora/patch/WaveSequenceReportWindow.h"

#include "platform/forms/FillingControls.h"
#include "platform/forms/WaitCursor.h"
#include "platform/print/FixedPitchFont.h"
#include "platform/print/Printer.h"
#include "velmora/Forms.h"
#include "velmora/State.h"
#include "velmora/data/WaveSequenceDump.h"
#include "velmora/data/WaveSequenceReport.h"
#include "velmora/patch/PatchWindowPlaces.h"
#include "velmora/patch/WaveSequenceWindow.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

QFont reportFont() {
    QFont font = printing::fixedPitchFont();
    font.setBold(false);
    font.setPointSizeF(ReportPointSize);
    return font;
}

// How much wider than it is `box` must be to show a whole report line in its font beside its
// vertical scroll bar: the columns are the report's point, so none may hide behind a horizontal one.
int missingLineWidth(QPlainTextEdit* box) {
    // Polishing applies the style first, so the font and frame measured below are the ones the box
    // will be shown with.
    box->ensurePolished();
    const qreal line =
        QFontMetricsF(box->font()).horizontalAdvance(QString(WaveSequenceReportLineLength, u'0'));
    constexpr int CursorWidth = 1;
    const qreal needed = line + 2 * box->document()->documentMargin() + CursorWidth + 2 * box->frameWidth() +
                         box->verticalScrollBar()->sizeHint().width();
    // Rounded up, since a fraction of a pixel short would already hide the line's end; a box wide
    // enough gives 0 and never shrinks.
    return std::max(0, int(std::ceil(needed)) - box->width());
}

} // namespace

printwav::printwav() {
    setWindowTitle("Print Wave Sequence Settings");
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* central = new QWidget(this);
    setCentralWidget(central);
    Text1 = new QPlainTextEdit(central);
    Text1->setGeometry(twipRect(90, 90, 6135, 4005));
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1->setFont(reportFont());
    SSCommand2 = new QPushButton("Print", central);
    SSCommand2->setGeometry(twipRect(6330, 2790, 1245, 375));
    SSCommand1 = new QPushButton("Exit", central);
    SSCommand1->setGeometry(twipRect(6330, 3300, 1245, 375));
    connect(SSCommand2, &QPushButton::clicked, this, [this] { SSCommand2Click(); });
    // The unload waits for the event loop, so the window does not go while its own button's click
    // is still being handled.
    connect(SSCommand1, &QPushButton::clicked, this,
            [] { QTimer::singleShot(0, [] { forms().printwav.unload(); }); });
    // Measured only after the font and frame of the box are settled. The buttons and the window
    // grow by the same amount, which keeps the gaps between them.
    const int widen = missingLineWidth(Text1);
    Text1->resize(Text1->width() + widen, Text1->height());
    for (QPushButton* button : {SSCommand2, SSCommand1})
        button->move(button->x() + widen, button->y());
    setFixedSize(twipsToPixels(7665) + widen, twipsToPixels(4140));
}

void printwav::showData() {
    const forms::WindowFill filling(this);
    const QString report = BuildWaveSequenceReport();
    if (report == ReportText) return; // the text shown is this report, with what the user typed in it
    ReportText = report;
    // Replacing works in place, so it is done on a copy: ReportText must keep its CR LF ends, or
    // the comparison above would fail each time and wipe the edits.
    QString shown = report;
    Text1->setPlainText(shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void printwav::onLoad() {
    stateChanges().showDataOn(this, *this, StateChange::WaveSequence | StateChange::Banks);
    showData();
}

void printwav::onActivate() {
    showData();
}

void printwav::SSCommand2Click() {
    printing::Printer& printer = printing::printer();
    // Cancel in the print dialog prints nothing; the text stays as it is.
    if (!printer.begin(windowTitle())) return;
    // Set only after the dialog has closed, so the user never answers it under a wait pointer.
    const forms::WaitCursor busy;
    printer.setFont(reportFont());
    // A text ending in a line break splits into one empty last entry: "A\nB\n" gives "A", "B" and
    // "". Only that one is dropped, so blank lines typed before it still print.
    QStringList lines = Text1->toPlainText().split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    for (const QString& line : lines)
        printer.printLine(line);
    printer.endDoc();
}

QString BuildWaveSequenceReport() {
    const VelmoraState& s = state();
    WaveSequenceReportSource source;
    source.caption = OpenWaveSequenceCaption();
    source.direction = loopDirectionCaption(s.LoopDirection);
    source.loopStart = QString::number(s.WaveLoopStart);
    source.loopEnd = QString::number(s.WaveLoopEnd);
    source.startStep = QString::number(s.WaveStartStep);
    source.loopRepeat = loopRepeatText(s.WaveLoopRepeat);
    // The wave list decides how many steps are reported; names and numbers grow together, so entry
    // n of both is step n. Numbers count from zero in three digits: step 7 reads "007".
    for (int step = 0; step < s.WaveSequenceWaves.size(); ++step) {
        source.steps << s.WaveNames.entry(sequenceWaveRow(s.WaveSequenceWaves[step]));
        source.numbers << QString::number(step).rightJustified(3, u'0');
    }
    source.columns = s.WaveSequenceSteps;
    return waveSequenceReportText(source);
}

void ShowWaveSequenceReport() {
    // Unloading first makes each showing start with a load, where onLoad fills in the current
    // report.
    forms().printwav.unload();
    forms().printwav->showModal();
}

} // namespace velmora
