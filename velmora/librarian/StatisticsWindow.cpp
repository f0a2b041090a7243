/*
 * Cross-references the user banks: which patches the performances use, which wave sequences the
 * patches use, and which of them are used nowhere. "Scan Banks" reads the bank files into
 * PartPatchRefs and OscWaveRefs; choosing a row in pfm shows that item's references on the panels,
 * and clicking a panel lists the items sharing the reference. One list serves both modes, so
 * m_mode decides what its rows mean. A row number doubles as the number of a block of references,
 * so the list and the scan must both go through userBanks() in the same order.
 */
#include "velmora/librarian/StatisticsWindow.h"

#include "platform/forms/FillingControls.h"
#include "platform/forms/ListChoice.h"
#include "platform/forms/ListEntries.h"
#include "platform/forms/WaitCursor.h"
#include "velmora/Forms.h"
#include "velmora/ProgramFolder.h"
#include "velmora/State.h"
#include "velmora/data/UsageStatistics.h"
#include "velmora/files/FileAccess.h"
#include "velmora/midi/BankDumps.h"
#include "velmora/midi/RequestChains.h"
#include "velmora/play/ControllerMixerWindow.h"
#include "velmora/Message.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace velmora {

namespace {

const QString MessageTitle = QStringLiteral("Wavestation Statistics");
const QString StatisticsNoData = QStringLiteral(
    "No data! Press -Scan Bank- To retrieve data from bank files. - Use Preload or WS Bank Manager if bank setup "
    "was changed outside Velmora to get accurate readings");
const QString Searching = QStringLiteral("Searching...");
// Sequences are numbered 0 to 31 within a bank.
constexpr int SequencesPerBank = 32;

WsModel currentModel() {
    return modelOfSetting(state().SynthModel);
}

// Entry `n` of a main window's name list; empty where the list holds none, or the main window is
// not open (it is not loaded for this).
QString listEntry(ListKind kind, int bankList, int n) {
    // Bank lists count from 1, so 0 is refused like a number past the end. value() gives an empty
    // string when n lies beyond the list.
    if (bankList < 1 || bankList > BankListCount) return {};
    return (kind == ListKind::Performance ? state().comboperf : state().combopatch)[bankList].value(n);
}

QByteArray readBankFile(ItemKind kind, int bankCode) {
    // A bank without a file name and a file that cannot be read both give empty contents, so
    // neither stops a scan.
    const std::optional<QString> name = bankFileName(kind, bankCode);
    if (!name) return {};
    return readWholeFile(programFile(*name)).value_or(QByteArray());
}

// The sunken panel is the one clicked last; raised is the resting look.
void setRaised(QLabel* panel, bool raised) {
    panel->setFrameStyle(QFrame::Panel | (raised ? QFrame::Raised : QFrame::Sunken));
}

// A caption that stands for no reference: never filled, or blank as a view before a scan leaves it.
bool inertCaption(const QString& caption) {
    return caption.isEmpty() || caption == QLatin1String("00:00") || caption == QLatin1String("  :  ");
}

QString pfmEntry(const QListWidget* pfm, int row) {
    // item() gives null for a row the list does not have, and the name is then empty.
    const QListWidgetItem* item = pfm->item(row);
    return item ? item->text() : QString();
}

} // namespace

wsstat::wsstat() {
    setWindowTitle(MessageTitle);
    auto* central = new QWidget(this);
    auto* layout = new QHBoxLayout(central);

    auto* left = new QVBoxLayout;
    compp = new QLabel("Performance", central);
    compp->setFrameStyle(QFrame::Panel | QFrame::Raised);
    compp->setAlignment(Qt::AlignCenter);
    pfm = new QListWidget(central);
    pfm->setStyleSheet("QListWidget { background: black; color: cyan; }");
    pfm->setMinimumWidth(200);
    auto* modes = new QHBoxLayout;
    Cpp[0] = new QPushButton("Patches", central);
    Cpp[1] = new QPushButton("Wave Seq", central);
    for (int k = 0; k < 2; ++k) {
        modes->addWidget(Cpp[k]);
        // The index is captured by value, because the loop variable no longer exists when the
        // button is clicked.
        connect(Cpp[k], &QPushButton::clicked, this, [this, k] { CppClick(k); });
    }
    left->addWidget(compp);
    left->addWidget(pfm, 1);
    left->addLayout(modes);
    layout->addLayout(left);
    // A choice, not the focus: the list's current row also moves when it merely takes the focus.
    // Every click shows the entry's references, also on the entry already selected (after a scan).
    forms::onEntryChosen(pfm, [this](int) { pfmClick(); });

    auto* right = new QVBoxLayout;
    performanceView = new QWidget(central);
    auto* performance = new QVBoxLayout(performanceView);
    performance->setContentsMargins(0, 0, 0, 0);
    pap1 = new QGroupBox("     1         2        3         4         5         6         7        8", performanceView);
    auto* parts = new QHBoxLayout(pap1);
    for (int i = 0; i < 8; ++i) {
        ptc[i] = new MixerPanel(pap1);
        ptc[i]->setText("00:00");
        ptc[i]->setMinimumWidth(48);
        setRaised(ptc[i], true);
        parts->addWidget(ptc[i]);
        connect(ptc[i], &MixerPanel::clicked, this, [this, i] { ptcClick(i); });
    }
    pap2 = new QGroupBox(" is used in", performanceView);
    auto* users = new QVBoxLayout(pap2);
    pcas = new QLabel("00:00 Patch", pap2);
    pcl = new QListWidget(pap2);
    users->addWidget(pcas);
    users->addWidget(pcl);
    pap3 = new QGroupBox(" Patches not used in any performances: ", performanceView);
    auto* freePatches = new QHBoxLayout(pap3);
    stfn = new QPushButton("Find", pap3);
    phnu = new QComboBox(pap3);
    phnu->setMinimumWidth(180);
    freePatches->addWidget(stfn);
    freePatches->addWidget(phnu, 1);
    connect(stfn, &QPushButton::clicked, this, [this] { stfnClick(); });
    performance->addWidget(pap1);
    performance->addWidget(pap2, 1);
    performance->addWidget(pap3);

    patchView = new QWidget(central);
    auto* patch = new QVBoxLayout(patchView);
    patch->setContentsMargins(0, 0, 0, 0);
    Pav1 = new QGroupBox("     A          B          C          D", patchView);
    auto* oscillators = new QGridLayout(Pav1);
    for (int j = 0; j < 4; ++j) {
        vtc[j] = new MixerPanel(Pav1);
        vtc[j]->setText("00:00");
        vtc[j]->setMinimumWidth(56);
        setRaised(vtc[j], true);
        oscillators->addWidget(vtc[j], 0, j);
        connect(vtc[j], &MixerPanel::clicked, this, [this, j] { vtcClick(j); });
    }
    vcas = new QLabel(Pav1);
    oscillators->addWidget(vcas, 1, 0, 1, 4);
    wvl = new QListWidget(patchView);
    Pav2 = new QGroupBox("Wave Seq not used in any Patches:", patchView);
    auto* freeSequences = new QHBoxLayout(Pav2);
    svfn = new QPushButton("Find", Pav2);
    wvnu = new QComboBox(Pav2);
    wvnu->setMinimumWidth(180);
    freeSequences->addWidget(svfn);
    freeSequences->addWidget(wvnu, 1);
    connect(svfn, &QPushButton::clicked, this, [this] { svfnClick(); });
    patch->addWidget(Pav1);
    patch->addWidget(wvl, 1);
    patch->addWidget(Pav2);

    auto* views = new QHBoxLayout;
    views->addWidget(performanceView, 1);
    views->addWidget(patchView, 1);
    right->addLayout(views, 1);
    rec = new QLabel("Status", central);
    rec->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    right->addWidget(rec);
    auto* buttons = new QHBoxLayout;
    gtd = new QPushButton("Scan Banks", central);
    SSCommand1 = new QPushButton("Preload Ram Bn", central);
    Comex = new QPushButton("Exit", central);
    for (QPushButton* button : {gtd, SSCommand1, Comex})
        buttons->addWidget(button);
    right->addLayout(buttons);
    layout->addLayout(right, 1);
    connect(gtd, &QPushButton::clicked, this, [this] { gtdClick(); });
    connect(SSCommand1, &QPushButton::clicked, this, [this] { SSCommand1Click(); });
    // Unloading waits until the button's click has been fully handled.
    connect(Comex, &QPushButton::clicked, this, [] { QTimer::singleShot(0, [] { forms().wsstat.unload(); }); });

    setCentralWidget(central);
    Status = statusBar();
}

int wsstat::chosenRow() const {
    // Asks for the selection and not the current row, since a list can have a current row with
    // nothing selected. The result is -1 when nothing is chosen, which the callers test for.
    const QList<QListWidgetItem*> chosen = pfm->selectedItems();
    return chosen.isEmpty() ? -1 : pfm->row(chosen.first());
}

void wsstat::onLoad() {
    pfm->clear();
    // Starts in performance mode and fills the list; from then on a change of the banks refreshes
    // it through showData().
    CppClick(0);
    stateChanges().showDataOn(this, *this, StateChange::Banks);
}

void wsstat::CppClick(int index) {
    // Any index other than 1 means performance mode. The mode is set first because the captions
    // and showData() below depend on it.
    m_mode = index == 1 ? 1 : 0;
    Status->showMessage(m_mode == 0 ? QStringLiteral("Patch Statictics") : QStringLiteral("Wave Sequence Statictics"));
    // Emptying the list drops its selection, so a row chosen among the performances does not stand
    // for a patch after the switch.
    pfm->clear();
    for (int k = 0; k < 2; ++k)
        Cpp[k]->setStyleSheet(k == m_mode ? QStringLiteral("color: blue") : QStringLiteral("color: black"));
    compp->setText(m_mode == 0 ? QStringLiteral("Performance") : QStringLiteral("Patches"));
    // Only the view that matches the list can be clicked. ptcClick() and vtcClick() take the names
    // of their results from pfm, which would be the wrong kind of item in the other mode.
    performanceView->setEnabled(m_mode == 0);
    patchView->setEnabled(m_mode == 1);
    showData();
}

void wsstat::onActivate() {
    showData();
}

void wsstat::showData() {
    const forms::WindowFill filling(this);
    const ListKind kind = m_mode == 0 ? ListKind::Performance : ListKind::Patch;
    // In bank and item order, so that position n is reference block n whatever the entries hold.
    QStringList entries;
    // Each bank adds this fixed number of rows, even where names are empty. If a bank held 50
    // items, item 3 of the second bank would be row 53.
    const int items = m_mode == 0 ? PerformancesPerBank : PatchesPerBank;
    for (const WsBank& bank : userBanks(currentModel()))
        for (int n = 0; n < items; ++n)
            entries.append(QString::fromLatin1(bankReferenceText(bank.bankList)) + listEntry(kind, bank.bankList, n));
    forms::showEntries(pfm, entries);
}

// Works from the bank files in the program folder, not from the synthesizer. The panels keep their
// old captions until an entry is chosen again.
void wsstat::gtdClick() {
    const forms::WaitCursor busy;
    const QList<WsBank> banks = userBanks(currentModel());
    rec->setText("Scaning Performance Banks...");
    // The stores are emptied first because each bank's references are appended. The order of
    // appending fixes the block numbers that pfmClick() computes.
    PartPatchRefs.clear();
    for (const WsBank& bank : banks)
        PartPatchRefs += partPatchReferences(readBankFile(ItemKind::Performance, bank.bankCode));
    rec->setText("Done...");
    rec->setText("Scaning Patch Banks...");
    OscWaveRefs.clear();
    for (const WsBank& bank : banks)
        OscWaveRefs += oscillatorWaveReferences(readBankFile(ItemKind::Patch, bank.bankCode));
    rec->setText("Done...");
}

void wsstat::pfmClick() {
    const int n = chosenRow();
    // The status text doubles as a busy flag: a choice is ignored while it begins with
    // "Searching...". Each search must therefore end by writing another text there.
    if (n < 0 || rec->text().startsWith(Searching)) return;
    if (m_mode == 0) {
        // Fewer references than three banks hold counts as not scanned, and the user is told to
        // scan.
        if (PartPatchRefs.size() < 3 * PartReferencesPerBank) {
            ShowMessage(StatisticsNoData, MessageTitle);
            return;
        }
        // A performance's references lie next to each other, one for each part. With eight parts,
        // row 3 shows references 24 to 31. Raising the panels removes the mark left by an earlier
        // click.
        for (int i = 0; i < PartsPerPerformance; ++i) {
            setRaised(ptc[i], true);
            ptc[i]->setText(QString::fromLatin1(
                referencePanelText(referenceAt(PartPatchRefs, PartsPerPerformance * n + i, PartReferenceWidth))));
        }
        return;
    }
    if (OscWaveRefs.size() < OscillatorReferencesPerBank) {
        ShowMessage(StatisticsNoData, MessageTitle);
        return;
    }
    // The same arithmetic with one reference for each oscillator: with four of them, row 5 shows
    // references 20 to 23.
    for (int j = 0; j < OscillatorsPerPatch; ++j) {
        setRaised(vtc[j], true);
        vtc[j]->setText(QString::fromLatin1(
            referencePanelText(referenceAt(OscWaveRefs, OscillatorsPerPatch * n + j, OscillatorReferenceWidth))));
    }
}

// Finds the performances that use the patch shown on the clicked panel. The panel's caption is the
// only input: bank and patch number are read back out of its text.
void wsstat::ptcClick(int index) {
    if (chosenRow() < 0) {
        ShowMessage("No performance selected!", MessageTitle);
        return;
    }
    const QString caption = ptc[index]->text();
    if (inertCaption(caption)) return;
    const forms::WaitCursor busy;
    for (MixerPanel* panel : ptc)
        setRaised(panel, true);
    setRaised(ptc[index], false);
    const QByteArray text = caption.toLatin1();
    const int bankList = bankListOfPanelText(text);
    // Must come before the status text is set to "Searching...", or leaving here would keep
    // pfmClick() blocked.
    if (bankList == 0) return;
    rec->setText(Searching);
    // The last two characters hold the patch number, padded or not: both "07" and " 7" give 7.
    const int patch = caption.right(2).trimmed().toInt();
    // The caption already names the bank and number, so the first two characters of the list entry
    // are left out.
    pcas->setText(caption + listEntry(ListKind::Patch, bankList, patch).mid(2));
    pcl->clear();
    // Searches the references of all scanned banks. Each result is a block number, which is also
    // the row of that performance in pfm.
    for (int item : itemsReferring(PartPatchRefs, referenceOfPanelText(text), PartsPerPerformance))
        pcl->addItem(pfmEntry(pfm, item));
    rec->setText(QStringLiteral("WS Statistics found ") + QString::number(pcl->count()) +
                 QStringLiteral(" performances using ") + pcas->text() + QStringLiteral(" patch!"));
}

// The counterpart of ptcClick() for oscillators: lists the patches that use the wave sequence on
// the clicked panel.
void wsstat::vtcClick(int index) {
    if (chosenRow() < 0) {
        ShowMessage("No patch selected!", MessageTitle);
        return;
    }
    const QString caption = vtc[index]->text();
    if (inertCaption(caption)) return;
    // Only wave sequences can be looked up. A caption starting with R gets a hint in the status
    // bar, and the panels stay as they are.
    if (caption.startsWith(QLatin1Char('R'))) {
        Status->showMessage("PCM Wave - Select Wave Sequence");
        return;
    }
    const forms::WaitCursor busy;
    for (MixerPanel* panel : vtc)
        setRaised(panel, true);
    setRaised(vtc[index], false);
    // Such a panel still sinks to show the click, but no search follows and the earlier results
    // stay listed.
    if (caption.startsWith(QLatin1Char(' '))) return; // an oscillator the patch does not play
    const QByteArray text = caption.toLatin1();
    const int bankList = bankListOfPanelText(text);
    if (bankList == 0) return;
    rec->setText(Searching);
    // Sequence numbers take three characters here, against two for patches.
    const int number = caption.right(3).trimmed().toInt();
    // The bank and number are converted to a position in the wave name list, which depends on the
    // synthesizer model.
    vcas->setText(state().WaveNames.entry(sequenceWaveListIndex(bankList, number, currentModel()).value_or(-1)));
    wvl->clear();
    for (int item : itemsReferring(OscWaveRefs, referenceOfPanelText(text), OscillatorsPerPatch))
        wvl->addItem(pfmEntry(pfm, item));
    rec->setText(QStringLiteral("Velmora found ") + QString::number(wvl->count()) +
                 QStringLiteral(" performances using ") + vcas->text() + QStringLiteral(" Wave Sequence!"));
}

// Goes through every patch of the user banks and offers those that no scanned performance refers
// to.
void wsstat::stfnClick() {
    const forms::WaitCursor busy;
    phnu->clear();
    for (const WsBank& bank : userBanks(currentModel()))
        for (int patch = 0; patch < PatchesPerBank; ++patch) {
            // The key is built as bank text plus a two-character number, the form in which it is
            // compared with the scanned references. A different width would make used patches look
            // free.
            const QByteArray key = bankReferenceText(bank.bankList) + referenceField(patch, 2);
            rec->setText(Searching + QString::fromLatin1(referencePanelText(key)));
            if (!isReferenced(PartPatchRefs, key)) phnu->addItem(listEntry(ListKind::Patch, bank.bankList, patch));
        }
    if (phnu->count() > 0) phnu->setCurrentIndex(0);
    // Also ends the busy state that the "Searching..." texts in the loop set up.
    rec->setText(QStringLiteral("WS Stat found ") + QString::number(phnu->count()) + QStringLiteral(" free patches"));
}

// The same search for wave sequences, against the oscillator references of the scanned patches.
void wsstat::svfnClick() {
    const forms::WaitCursor busy;
    wvnu->clear();
    const WsModel model = currentModel();
    for (const WsBank& bank : userBanks(model))
        for (int sequence = 0; sequence < SequencesPerBank; ++sequence) {
            // The number field is three characters wide here, unlike the two of a patch key.
            const QByteArray key = bankReferenceText(bank.bankList) + referenceField(sequence, 3);
            rec->setText(Searching + QString::fromLatin1(referencePanelText(key)));
            if (!isReferenced(OscWaveRefs, key))
                wvnu->addItem(state().WaveNames.entry(sequenceWaveListIndex(bank.bankList, sequence, model).value_or(-1)));
        }
    if (wvnu->count() > 0) wvnu->setCurrentIndex(0);
    rec->setText(QStringLiteral("WS Stat found ") + QString::number(wvnu->count()) +
                 QStringLiteral(" unused wave sequences"));
}

void wsstat::SSCommand1Click() {
    // PreloadNextBank() takes no argument, so the starting step has to be in the shared state
    // before the call.
    state().PreloadStep = 1;
    PreloadNextBank();
}

} // namespace velmora
