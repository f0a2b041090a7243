/*
 * Moves a combination's programs to chosen RAM places and writes them to the X3 together with the
 * combination. All data passes through CombiLoaderSet: fetching the current combination or loading
 * a file fills it, the destination panels and the scroll bar change its destinations, and saving
 * or sending reads it. ShowLoaderCombination() is the step these ways share, and it sets the
 * destinations afresh from the record. The destination texts are copied from the entries of the
 * program list, so that list has to be filled before a combination is shown. A send builds its
 * whole queue first and then runs on while the window is disabled.
 */
#include "halvane/library/CombinationLoaderWindow.h"

#include "halvane/Forms.h"
#include "halvane/State.h"
#include "halvane/data/BankLists.h"
#include "halvane/data/BoundedBytes.h"
#include "halvane/data/DefaultRecords.h"
#include "halvane/data/X3Dumps.h"
#include "halvane/files/FileDialogs.h"
#include "halvane/files/FileWriter.h"
#include "halvane/files/PatchNameFiles.h"
#include "halvane/library/LibraryGrid.h"
#include "halvane/midi/SelectionSequence.h"
#include "halvane/midi/X3Gate.h"
#include "halvane/midi/X3Messages.h"
#include "halvane/midi/X3Senders.h"
#include "halvane/models/CombinationModel.h"
#include "halvane/models/EditorServices.h"
#include "platform/forms/FillingControls.h"
#include "platform/forms/ListChoice.h"
#include "platform/forms/ScreenHeight.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>

namespace halvane {

namespace {

constexpr int kBankSize = 100;
// The places count through banks A and B, 100 each, so place 137 is number 37 of the second bank.
constexpr int kRamPlaces = 200;
// 200 places less 8 timbres: at 192 the eight timbres take the places 192 to 199.
constexpr int kScrollMaximum = 192;
constexpr int kPlacementNames = 6;
// The number the combination's status texts carry: the entry after the eight timbre channels.
const QString kCombinationEntry = QStringLiteral("9");
const QString kCombinationLoaderFilter = QStringLiteral("Combi + Programs  (*.ncp)|*.ncp|");
const QString kDoneText = QStringLiteral(" Done...");

// Each byte becomes one character. A record shorter than the name gives a shorter text, and an
// empty one gives none.
QString combinationLoaderNameOf(const QByteArray& record) {
    return QString::fromLatin1(record.left(kX3NameLength));
}

// Timbres count from 0 in the code and from 1 in the texts.
QString timbreText(const QString& action, int timbre, const QByteArray& record) {
    return action + QString::number(timbre + 1) + QLatin1Char(' ') + combinationLoaderNameOf(record);
}

// The tool bar's pictures, drawn once each.
QIcon toolIcon(int kind) {
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(40, 40, 40), 1));
    switch (kind) {
    case 0: // open: a folder
        painter.setBrush(QColor(230, 190, 80));
        painter.drawRect(QRectF(2, 6, 16, 11));
        painter.drawRect(QRectF(2, 4, 7, 3));
        break;
    case 1: // save: a disk
        painter.setBrush(QColor(60, 80, 160));
        painter.drawRect(QRectF(2, 2, 16, 16));
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(5, 3, 10, 6));
        break;
    default: { // get (into the set) and send (out to the X3): an arrow
        QPainterPath arrow;
        if (kind == 2) {
            arrow.addPolygon(QPolygonF({{7, 2}, {13, 2}, {13, 9}, {17, 9}, {10, 17}, {3, 9}, {7, 9}}));
            painter.setBrush(QColor(0, 128, 0));
        } else {
            arrow.addPolygon(QPolygonF({{2, 7}, {9, 7}, {9, 3}, {18, 10}, {9, 17}, {9, 13}, {2, 13}}));
            painter.setBrush(QColor(160, 0, 0));
        }
        arrow.closeSubpath();
        painter.drawPath(arrow);
        break;
    }
    }
    return QIcon(pixmap);
}

// The shared dialog with everything set but the file name. That is left to the caller, since
// saving proposes a name and loading starts with none.
X3CommonDialog& dialog(const QString& title, int flags) {
    X3CommonDialog& d = FileX().FileDial;
    d.DialogTitle = title;
    d.Filter = kCombinationLoaderFilter;
    d.DefaultExt = QStringLiteral("ncp");
    d.InitDir = state().settings.textLine(X3SettingsLine::CombinationLoaderFolder);
    d.Flags = flags;
    return d;
}

} // namespace

// The controls are null until made: the window's filter may see events while it is built.
CombiLoad::CombiLoad() : Combo1(nullptr) {
    setWindowTitle(QStringLiteral("Combination Loader"));
    auto* central = new QWidget(this);
    setCentralWidget(central);

    Toolbar1 = addToolBar(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    tbOpen = Toolbar1->addAction(toolIcon(0), QStringLiteral("open"), this,
                                 &CombiLoad::LoadCombinationWithPrograms);
    tbOpen->setToolTip(QStringLiteral("Load Combination and Programs from file"));
    tbSave = Toolbar1->addAction(toolIcon(1), QStringLiteral("save"), this,
                                 &CombiLoad::SaveCombinationWithPrograms);
    tbSave->setToolTip(QStringLiteral("Save Combination and Programs"));
    Toolbar1->addSeparator();
    tbGet = Toolbar1->addAction(toolIcon(2), QStringLiteral("get"), this,
                                &CombiLoad::GetCurrentCombinationWithPrograms);
    tbGet->setToolTip(QStringLiteral("Get Combination and Programs"));
    tbSend = Toolbar1->addAction(toolIcon(3), QStringLiteral("send"), this,
                                 &CombiLoad::SendCombinationWithPrograms);
    tbSend->setToolTip(QStringLiteral("Send/Write Combi + Program "));

    scnam = new QLineEdit(central);
    scnam->setMaxLength(kX3NameLength);
    scnam->setToolTip(QStringLiteral("Combination Name/reneme"));
    scnam->setGeometry(twipRectRounded(120, 120, 1800, 330));
    X3MarkTypingBox(scnam);
    Combo2 = new QComboBox(central);
    Combo2->setToolTip(QStringLiteral("Destination Location of Combination"));
    Combo2->setGeometry(twipRectRounded(3000, 120, 2700, 330));

    const int rowTop = 900, rowHeight = 390, sourceLeft = 120, destLeft = 3000, panelWidth = 2700;
    auto* source = new X3ClickPanel(QStringLiteral("Source"), central);
    source->setGeometry(twipRectRounded(sourceLeft, rowTop - 330, panelWidth, 300));
    auto* destination = new X3ClickPanel(QStringLiteral("Destination"), central);
    destination->setGeometry(twipRectRounded(destLeft, rowTop - 330, panelWidth, 300));
    // One row for each timbre, source on the left and destination on the right. The rows are 390
    // twips apart and 330 high, so the first starts at 900 and the last at 900 + 7 * 390 = 3630.
    for (int t = 0; t < kX3TimbreCount; ++t) {
        const auto i = std::size_t(t);
        const int top = rowTop + rowHeight * t;
        InsNam[i] = new X3ClickPanel(QString(), central);
        InsNam[i]->setFrameShape(QFrame::Panel);
        InsNam[i]->setFrameShadow(QFrame::Sunken);
        InsNam[i]->setToolTip(QStringLiteral("Original Program on Chn. %1").arg(t + 1));
        InsNam[i]->setGeometry(twipRectRounded(sourceLeft, top, panelWidth, 330));
        Dest[i] = new X3ClickPanel(QString(), central);
        Dest[i]->setFrameShape(QFrame::Panel);
        Dest[i]->setFrameShadow(QFrame::Raised);
        Dest[i]->setIndent(twipsToPixelsRounded(330));
        Dest[i]->setGeometry(twipRectRounded(destLeft, top, panelWidth, 330));
        // The box is a child of its destination panel, so its place counts from the panel's
        // corner. It ends at 45 + 270 = 315 twips, and the panel's indent of 330 keeps the text
        // clear of it.
        CheckX[i] = new QCheckBox(Dest[i]);
        CheckX[i]->setGeometry(twipRectRounded(45, 30, 270, 270));
        connect(Dest[i], &X3ClickPanel::clicked, this, [this, t] { Dest_Click(t); });
        connect(InsNam[i], &X3ClickPanel::clicked, this, [this] { Combo1->hide(); });
    }
    // eventFilter() puts the list away for presses on the content itself, so the captions and
    // panels lying on it do so through their own signal.
    for (X3ClickPanel* caption : {source, destination})
        connect(caption, &X3ClickPanel::clicked, this, [this] { Combo1->hide(); });

    // One program list serves all the destinations: Dest_Click() lays it over the clicked panel,
    // and Combo1Tag remembers whose choice it is.
    Combo1 = new QComboBox(central);
    Combo1->hide();
    forms::onEntryChosen(Combo1, [this](int position) { Combo1_Click(position); });

    VScroll1 = new QScrollBar(Qt::Vertical, central);
    VScroll1->setRange(0, kScrollMaximum);
    // As high as the eight rows together: 8 * 390 - 60 = 3060 twips, from the top of the first
    // panel to the bottom of the last at 3960.
    VScroll1->setGeometry(twipRectRounded(destLeft + panelWidth + 60, rowTop, 255, rowHeight * 8 - 60));
    connect(VScroll1, &QScrollBar::valueChanged, this, &CombiLoad::VScroll1_Change);
    SSrestor = new QPushButton(QStringLiteral("Restore"), central);
    SSrestor->setToolTip(QStringLiteral("Restore to Original Destinations"));
    SSrestor->setGeometry(twipRectRounded(destLeft + panelWidth + 420, rowTop, 1200, 360));
    connect(SSrestor, &QPushButton::clicked, this, &CombiLoad::SSrestor_Click);

    const int effectTop = rowTop + rowHeight * 8 + 120;
    auto* effect = new X3ClickPanel(QStringLiteral(" Effect"), central);
    effect->setGeometry(twipRectRounded(sourceLeft, effectTop, 1200, 300));
    connect(effect, &X3ClickPanel::clicked, this, [this] { Combo1->hide(); });
    const int effectLefts[] = {sourceLeft, sourceLeft + 2400, sourceLeft + 4800};
    for (std::size_t i = 0; i < FXLab.size(); ++i) {
        FXLab[i] = new QLabel(central);
        FXLab[i]->setFrameShape(QFrame::Panel);
        FXLab[i]->setFrameShadow(QFrame::Sunken);
        FXLab[i]->setGeometry(twipRectRounded(effectLefts[i], effectTop + 330, i == 2 ? 1500 : 2300, 300));
    }
    FXLab[2]->setText(QStringLiteral("SERIAL"));

    // Made without a parent, as the status bar takes it over when it is added.
    Stat = new QLabel;
    statusBar()->addWidget(Stat, 1);
    // The content needs 4140 + 660 = 4800 twips, which is 320 pixels; the tool bar and the status
    // bar lie outside it and are added on top.
    resize(twipsToPixelsRounded(7800), twipsToPixelsRounded(effectTop + 660) + Toolbar1->sizeHint().height() +
                                           statusBar()->sizeHint().height());
    // Only now that every control exists may their events reach the window's filter.
    central->installEventFilter(this);
    Combo1->installEventFilter(this);
}

// The lists come first: showing the combination copies its destination texts from the entries of
// Combo1. Later changes of the banks arrive through showData().
void CombiLoad::onLoad() {
    state().WindowLoadedFlags[X3WindowEntry::CombiLoad] = 1;
    Combo_Patches(Combo1);
    Combo_Combis(Combo2);
    Combo1->hide();
    Combo2->setCurrentIndex(0);
    GetCurrentCombinationWithPrograms();
    stateChanges().showDataOn(this, *this, X3StateChange::ProgramBanks | X3StateChange::CombinationBanks);
}

void CombiLoad::showData() {
    const forms::WindowFill filling(this);
    // Filling hides a list and replaces its entries, so what was open and what was selected are
    // noted before and put back afterwards. A program list open over a panel thus survives a bank
    // arriving.
    const bool choosing = Combo1->isVisible();
    const int chosenCombination = Combo2->currentIndex();
    const int chosenProgram = Combo1->currentIndex();
    Combo_Patches(Combo1);
    Combo_Combis(Combo2);
    Combo1->setCurrentIndex(chosenProgram);
    Combo2->setCurrentIndex(chosenCombination);
    Combo1->setVisible(choosing);
    // The RAM timbres' panels name a program of the banks; the window is disabled while it sends,
    // and a bank arriving then shows all the same.
    for (int t = 0; t < kX3TimbreCount; ++t)
        if (X3IsLoaderRamTimbre(CombiLoaderSet, t)) showDestination(t, X3LoaderDestinationPosition(CombiLoaderSet, t));
}

void CombiLoad::onUnload() {
    // A running send reports its progress to this window, so it is stopped before the window goes.
    // Its end then comes as Stopped, which the send's display ignores.
    X3StopLoaderSend();
    state().WindowLoadedFlags[X3WindowEntry::CombiLoad] = 0;
}

void CombiLoad::onActivate() {
    // closeEvent() reads this to choose between hiding and unloading.
    WindowActive = 1;
}

void CombiLoad::onDeactivate() {
    WindowActive = 0;
}

// The close box only hides the window while it is the active one; otherwise it unloads.
void CombiLoad::closeEvent(QCloseEvent* event) {
    // A send goes on to its last write: the X3 would keep half of the set the banks hold whole.
    if (WindowActive == 1 || X3TransferRuns(X3TransferKind::LoaderSend)) {
        // Ignoring the event keeps the window alive, and hiding it is then done by hand.
        event->ignore();
        hideForm();
        // With no send running, the next close unloads the window unless it has been active again
        // in between.
        WindowActive = 0;
        return;
    }
    X3KeyPlayingForm::closeEvent(event);
}

void CombiLoad::Combo_Patches(QComboBox* list) {
    // Filling is no choice of the user's.
    const forms::WindowFill quiet(this, {list});
    list->hide();
    QStringList lines;
    // The entries stand in the order of the places, so an index in the list is a place and needs
    // no lookup: entry 100 is the first program of the second bank.
    for (int position = 0; position < kRamPlaces; ++position)
        lines.append(X3LoaderProgramLine(position, state().programBanks.record(position / kBankSize,
                                                                                 position % kBankSize)));
    fillBankList(*list, lines);
}

void CombiLoad::Combo_Combis(QComboBox* list) {
    const forms::WindowFill quiet(this, {list});
    list->hide();
    QStringList lines;
    for (int position = 0; position < kRamPlaces; ++position)
        lines.append(X3LoaderCombinationLine(
            position, state().combinationBanks.record(position / kBankSize, position % kBankSize)));
    fillBankList(*list, lines);
}

// When there is no request, the message stays as the caller passed it. Callers pass a new empty
// one each time, so that the request of the previous timbre is never queued twice; an empty
// message acts as a spacer.
void CombiLoad::noWrite_To_Synth(int bank, int number, QByteArray& message) {
    if (const std::optional<QByteArray> request = X3StoreForWriteRequest(bank, number)) message = *request;
}

// The effect types are in bytes 0 and 1 of the block and the placement in the upper half of byte
// 8. For a byte of 117 the fallback is 117 / 16 = 7, then 7 % 6 = 1.
void CombiLoad::ShowLoaderEffectNames() {
    const QByteArray& block = CombiLoaderSet.EffectBlock;
    const X3EffectSummary summary = X3SummarizeEffects(block, state().nameTables);
    // A type byte without a name (damaged data) shows as its number.
    FXLab[0]->setText(summary.effect1Type.value_or(QString::number(X3ByteOrZero(block, 0))));
    FXLab[1]->setText(summary.effect2Type.value_or(QString::number(X3ByteOrZero(block, 1))));
    FXLab[2]->setText(summary.placement.value_or(QString::number(X3ByteOrZero(block, 8) / 16 % kPlacementNames)));
}

// The text is copied and not linked, so after the program list is refilled the panels have to be
// shown again.
void CombiLoad::showDestination(int timbre, int position) {
    Dest[std::size_t(timbre)]->setText(Combo1->itemText(position));
}

// Shared by fetching, loading, restoring and the end of a send's preparation. The record is kept
// twice: Combination is the copy a send alters, ShownCombination is what "Restore" goes back to.
// Restoring passes the set's own copy in, which the assignments bear.
void CombiLoad::ShowLoaderCombination(const QByteArray& record) {
    X3CombinationLoaderSet& set = CombiLoaderSet;
    set.Combination = record;
    set.ShownCombination = record;
    scnam->setText(combinationLoaderNameOf(record));
    set.EffectBlock = record.mid(X3CombinationRecord::EffectBlockOffset, X3EffectBlock::Length);
    ShowLoaderEffectNames();
    for (int t = 0; t < kX3TimbreCount; ++t) {
        const auto i = std::size_t(t);
        // Comes first in the loop, as the lines below read what it finds out about the timbre.
        DescribeTimbreSource(set, t);
        const bool ram = X3IsLoaderRamTimbre(set, t);
        if (ram)
            showDestination(t, X3LoaderDestinationPosition(set, t));
        else
            Dest[i]->setText(set.SourceText[i]);
        // A timbre without a RAM program cannot be given a place, so its panel is disabled and its
        // box is unticked, which also leaves it out of a send.
        Dest[i]->setEnabled(ram);
        CheckX[i]->setEnabled(ram);
        CheckX[i]->setChecked(ram);
        InsNam[i]->setEnabled(ram);
        // Taken when the destination has just been set, so both columns agree at first. Later
        // choices change the right column alone, and the left one keeps telling where the program
        // came from.
        InsNam[i]->setText(Dest[i]->text());
    }
}

// Fills the set from the editor and the banks. The combination is shown first, because that works
// out the places the programs are then read from. A timbre without a RAM program gets a record of
// spaces, so each of the eight has its full length, as a file of one exact length needs.
void CombiLoad::GetCurrentCombinationWithPrograms() {
    HalvaneState& s = state();
    // The current combination is a snapshot of the editor's model: edits since it was taken count.
    s.X3CurrentCombination = X3AssembleCombinationRecord(s.X3CurrentCombinationName);
    ShowLoaderCombination(s.X3CurrentCombination);
    X3CombinationLoaderSet& set = CombiLoaderSet;
    for (int t = 0; t < kX3TimbreCount; ++t) {
        const auto i = std::size_t(t);
        set.TimbrePrograms[i] = X3IsLoaderRamTimbre(set, t)
                                    ? s.programBanks.record(set.DestinationBank[i], set.DestinationNumber[i])
                                    : QByteArray(X3ProgramRecord::Length, ' ');
    }
    SSrestor->setEnabled(true);
    Stat->clear();
}

void CombiLoad::Dest_Click(int timbre) {
    if (timbre < 0 || timbre >= kX3TimbreCount || !Dest[std::size_t(timbre)]->isEnabled()) return;
    // Noted before the selection changes: if the list is still showing over another panel,
    // Combo1_Click() runs on that change and writes to the timbre named here.
    Combo1Tag = timbre;
    // While the list still shows over another panel, this selection is a choice of the timbre's
    // own destination.
    Combo1->setCurrentIndex(X3LoaderDestinationPosition(CombiLoaderSet, timbre));
    Combo1->setGeometry(Dest[std::size_t(timbre)]->geometry());
    Combo1->show();
    Combo1->raise();
    Combo1->setFocus();
}

// A choice made while the list is hidden comes from the code, such as Dest_Click() preparing it,
// and is ignored. A real one also ticks the timbre's box, as picking a place means wanting the
// program sent. Place 142 is stored as bank 1, number 42.
void CombiLoad::Combo1_Click(int position) {
    if (Combo1->isHidden() || position < 0 || position >= kRamPlaces) return;
    const int t = Combo1Tag;
    const auto i = std::size_t(t);
    CheckX[i]->setChecked(true);
    CombiLoaderSet.DestinationBank[i] = position / kBankSize;
    CombiLoaderSet.DestinationNumber[i] = position % kBankSize;
    showDestination(t, position);
    Combo1->hide();
}

// Gives the RAM timbres consecutive places from the bar's value on, replacing the places chosen
// singly. Only RAM timbres are counted, so the others leave no gap: at 98, with timbres 0, 2 and 3
// in RAM, they get 98, 99 and 100, the last being number 0 of the second bank.
void CombiLoad::VScroll1_Change(int value) {
    int k = 0;
    for (int t = 0; t < kX3TimbreCount; ++t) {
        if (!X3IsLoaderRamTimbre(CombiLoaderSet, t)) continue;
        const auto i = std::size_t(t);
        // Keeps the place within the two banks, whatever the value.
        const int position = std::min(value + k, kRamPlaces - 1);
        CheckX[i]->setChecked(true);
        CombiLoaderSet.DestinationBank[i] = position / kBankSize;
        CombiLoaderSet.DestinationNumber[i] = position % kBankSize;
        showDestination(t, position);
        ++k;
    }
}

// Goes back to the combination last shown. After a send that is the one sent, with its new places.
void CombiLoad::SSrestor_Click() {
    ShowLoaderCombination(CombiLoaderSet.ShownCombination);
}

// Queues a mode change and a spacer, a dump and a write request for each ticked RAM timbre, a
// second mode change and spacer, and the combination's dump and write request. Three ticked
// timbres give 2 + 6 + 2 + 2 = 12 messages. The whole queue stands before the first message goes
// out, so nothing done in the window later can alter it.
void CombiLoad::SendCombinationWithPrograms() {
    HalvaneState& s = state();
    X3CombinationLoaderSet& set = CombiLoaderSet;
    const int channel = s.X3GlobalChannel;
    const int programBank = s.CurrentProgramBank;
    const int programNumber = s.CurrentProgramNumber;
    const QByteArray program = s.X3CurrentProgram;
    s.X3EditMode = X3EditModes::Program;
    QList<QByteArray> messages;
    QStringList statuses;
    // Both lists grow together, so a status belongs to the message with the same index.
    const auto queue = [&](const QByteArray& message, const QString& status) {
        messages.append(message);
        statuses.append(status);
    };
    // A spacer reaches no port; it gives the X3 a second tick after a mode change.
    queue(X3ModeChangeMessage(channel, X3ModeByte::ProgramPlay), QStringLiteral(" Change To Program Mode"));
    queue({}, {});
    for (int t = 0; t < kX3TimbreCount; ++t) {
        const auto i = std::size_t(t);
        const qsizetype programByte = X3CombinationRecord::timbreOffset(t) + TimbreProgram;
        // An unticked timbre keeps the program number it has in the combination. A record too
        // short to hold the byte is passed over as well.
        if (!CheckX[i]->isChecked() || !X3IsLoaderRamTimbre(set, t) || programByte >= set.Combination.size())
            continue;
        // The combination has to name the program's new place, and this must be done before its
        // dump is packed below. Places run to 199 and so fit in one byte.
        set.Combination[programByte] = char(X3LoaderDestinationPosition(set, t));
        // Made current before the write request, which is given a place but no record.
        s.X3CurrentProgram = set.TimbrePrograms[i];
        queue(X3PackProgramDump(set.TimbrePrograms[i], channel),
              timbreText(QStringLiteral(" Sending Program Chn: "), t, set.TimbrePrograms[i]));
        QByteArray request;
        noWrite_To_Synth(set.DestinationBank[i], set.DestinationNumber[i], request);
        queue(request, timbreText(QStringLiteral(" Writing Program Chn: "), t, set.TimbrePrograms[i]));
    }
    s.X3EditMode = X3EditModes::Combination;
    queue(X3ModeChangeMessage(channel, X3ModeByte::CombinationPlay), QStringLiteral(" Change To Combination Mode"));
    queue({}, {});
    s.X3CurrentCombination = set.Combination;
    const QByteArray dump = X3PackCombinationDump(s.X3CurrentCombination, channel);
    ApplyCombinationRecord(s.X3CurrentCombination);
    const QString name = combinationLoaderNameOf(set.Combination);
    queue(dump, QStringLiteral(" Sending Combination ") + kCombinationEntry + QLatin1Char(' ') + name);
    // No selection is -1 and counts as the first place.
    const int position = std::max(0, Combo2->currentIndex());
    QByteArray request;
    noWrite_To_Synth(position / kBankSize, position % kBankSize, request);
    queue(request, QStringLiteral(" Writing Combination ") + kCombinationEntry + QLatin1Char(' ') + name);
    // The writes above made each timbre's destination the current program in turn: the program
    // current before comes back, and the windows that show it follow.
    s.CurrentProgramBank = programBank;
    s.CurrentProgramNumber = programNumber;
    s.X3CurrentProgram = program;
    stateChanges().changed(X3StateChange::Place | X3StateChange::Program, this);

    // The banks may now hold other names, so both lists are filled anew, and before the
    // combination is shown, since its texts come from them. The selected place of the combination
    // is then put back.
    Combo_Patches(Combo1);
    Combo_Combis(Combo2);
    Combo2->setCurrentIndex(position);
    Combo1->hide();
    ShowLoaderCombination(s.X3CurrentCombination);
    if (s.UpdateCubaseScriptFlag) {
        Stat->setText(QStringLiteral(" Updating Cubase Patch Script File"));
        QString script;
        UpdateCubaseScriptFile(script);
    }
    setCursor(Qt::WaitCursor);
    // A send stopped as the window goes leaves the window as it is.
    const X3LoaderSendDisplay display{[this](const QString& status) { Stat->setText(status); },
                                      [this](X3LoaderSendEnd how) {
                                          if (how != X3LoaderSendEnd::Stopped) showSendEnded();
                                      }};
    if (!X3StartLoaderSend(messages, statuses, this, display)) return;
    // Keeps the user from changing or sending again while the queue goes out; showSendEnded()
    // enables the window again.
    setEnabled(false);
}

void CombiLoad::showSendEnded() {
    Stat->setText(kDoneText);
    if (Stat->text() == kDoneText) Stat->clear();
    // Takes back the wait cursor and the disabling that came with the start of the send.
    unsetCursor();
    setEnabled(true);
}

void CombiLoad::SaveCombinationWithPrograms() {
    X3CommonDialog& d = dialog(QStringLiteral("Save Combination with Programs"), kX3SaveDialogFlags);
    // Proposes the text of the name box as the file name.
    d.FileName = scnam->text();
    if (!d.ShowSave()) return;
    // A failed write keeps the old file and has been told; only a written file is reported saved.
    if (WriteStringToFile(d.FileName, X3CombinationWithProgramsBytes(CombiLoaderSet)))
        Stat->setText(QStringLiteral(" Saved ") + d.FileName);
}

// A cancelled dialog, a file of another length or contents that cannot be read leave the set and
// the window as they were, as nothing is touched before all three have been passed.
void CombiLoad::LoadCombinationWithPrograms() {
    X3CommonDialog& d = dialog(QStringLiteral("Load Combination with Programs"), kX3OpenDialogFlags);
    d.FileName.clear();
    if (!d.ShowOpen()) return;
    const X3Result<QByteArray> bytes = readFileOfExactLength(d.FileName, kX3CombinationWithProgramsLength);
    if (!bytes) return;
    const std::optional<X3CombinationWithPrograms> read = X3ReadCombinationWithPrograms(*bytes);
    if (!read) return;
    ShowLoaderCombination(read->combination);
    // The programs come from the file and not from the banks, so a send writes them even where the
    // banks hold something else at those places.
    CombiLoaderSet.TimbrePrograms = read->programs;
    Stat->setText(QStringLiteral(" Loaded ") + d.FileName);
}

bool CombiLoad::eventFilter(QObject* watched, QEvent* event) {
    // The key preview passes every event of the program through here, from the base window's
    // constructor on, before Combo1 is made: until then there is nothing of ours to watch.
    if (!Combo1) return X3KeyPlayingForm::eventFilter(watched, event);
    // Opening the drop-down takes the focus from the box with the popup reason. Hiding it then
    // would close the list the moment the user opens it, so that one loss of focus is let through.
    if (watched == Combo1 && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        Combo1->hide();
    else if (watched == forms::windowContent(this) && event->type() == QEvent::MouseButtonPress)
        Combo1->hide();
    return X3KeyPlayingForm::eventFilter(watched, event);
}

// A press that no child takes arrives here and puts the program list away too.
void CombiLoad::mousePressEvent(QMouseEvent* event) {
    Combo1->hide();
    X3KeyPlayingForm::mousePressEvent(event);
}

} // namespace halvane
