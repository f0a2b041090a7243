/*
 * Edits one timbre of the current combination: its bank, program, mode and volume. The timbre is
 * the shared CurrentTimbre, so this window and the combination window speak of the same one.
 * Clicks write the shared flags or go through the combination model's setters, which store and
 * send, and showData then redraws the controls from the state. A program is chosen in two steps: a
 * bank button sets the bank kind and refills the list, and a row of that list sets the program
 * number. programRow and PrList_Click are opposite conversions between program number and row, and
 * have to change together.
 */
#include "halvane/editors/ProgramChooser.h"

#include "halvane/Forms.h"
#include "halvane/State.h"
#include "halvane/data/BankLists.h"
#include "halvane/editors/CombinationEditorWindow.h"
#include "halvane/midi/X3Messages.h"
#include "halvane/models/CombinationModel.h"
#include "platform/forms/FillingControls.h"
#include "platform/forms/ListChoice.h"
#include "platform/forms/ListEntries.h"
#include "platform/forms/TextColour.h"
#include "platform/forms/Twips.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace halvane {

namespace {

constexpr int kExternalBank = X3TimbreBank::External;
constexpr int kProgramChanges = 128;
// Banks A and B share one run of program numbers, and so do C and D. Numbers from 100 up belong to
// B or D: program 137 is row 37 there and has no row in A or C.
constexpr int kSecondBankFrom = 100;
constexpr int kMinimumWidthPixels = forms::twipsToPixels(6000);
const QColor kBlue(0, 0, 0xFF), kRed(0xFF, 0, 0);

bool combinationMode() {
    return state().X3EditMode == X3EditModes::Combination;
}

// The bank group a bank kind keeps in byte 11: A and B RAM, C and D ROM, GM; an external timbre
// keeps the group it had.
int bankGroupBits(int kind, int filters) {
    // The result holds only bits outside ChannelModeMask, because PrList_Click adds it to the
    // masked part of the same byte. For an external timbre the two parts add up to the old byte,
    // which therefore stays unchanged.
    switch (kind) {
    case X3TimbreBank::A:
    case X3TimbreBank::B:
        return 0;
    case X3TimbreBank::C:
    case X3TimbreBank::D:
        return X3TimbreBits::BankGroupUnit;
    case X3TimbreBank::GM:
        return 2 * X3TimbreBits::BankGroupUnit;
    default:
        return filters & ~X3TimbreBits::ChannelModeMask;
    }
}

// Timbres count from 0 in the state and from 1 on screen: timbre 0 reads "Chn 1 - " and its
// program.
QString timbreEntry(int timbre) {
    return QStringLiteral("Chn ") + QString::number(timbre + 1) + QStringLiteral(" - ") +
           X3TimbreProgramCaptionHeld(timbre);
}

} // namespace

PrgSel::PrgSel() {
    setWindowTitle(QStringLiteral("Program Select"));
    setMinimumWidth(kMinimumWidthPixels);
    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(4, 4, 4, 4);
    auto* banks = new QHBoxLayout;
    const char* captions[] = {"A", "B", "C", "D", "G", "E"};
    const char* tips[] = {"RAM A Bank", "RAM B Bank", "ROM C Bank", "ROM D Bank", "GM Bank", "External"};
    // The position k is also the bank kind: the click hands it to BnCom_Click and showData
    // compares it with the timbre's kind. Captions and tips must therefore keep the order of the
    // X3TimbreBank values.
    for (int k = 0; k < int(BnCom.size()); ++k) {
        QPushButton* button = new QPushButton(QString::fromLatin1(captions[k]), central);
        button->setToolTip(QString::fromLatin1(tips[k]));
        button->setCheckable(true);
        button->setFixedWidth(28);
        connect(button, &QPushButton::clicked, this, [this, k] { BnCom_Click(k); });
        BnCom[std::size_t(k)] = button;
        banks->addWidget(button);
    }
    banks->addSpacing(12);
    mods = new X3ClickPanel(QStringLiteral("ON"), central, true);
    mods->setToolTip(QStringLiteral("Mode Switch OFF/ON/EXTERNAL"));
    mods->setFixedWidth(36);
    mods->setAlignment(Qt::AlignCenter);
    banks->addWidget(mods);
    Combo1 = new QComboBox(central);
    Combo1->setMinimumWidth(200);
    banks->addWidget(Combo1, 1);
    outer->addLayout(banks);

    PrList = new QListWidget(central);
    PrList->setFlow(QListView::TopToBottom);
    PrList->setWrapping(true);
    PrList->setResizeMode(QListView::Adjust);
    PrList->setUniformItemSizes(true);
    PrList->setMinimumHeight(200);
    outer->addWidget(PrList, 1);

    auto* bottom = new QHBoxLayout;
    InsVol = new X3ClickPanel(QStringLiteral("0"), central);
    InsVol->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    InsVol->setFixedWidth(32);
    InsVol->setAlignment(Qt::AlignCenter);
    volp = new QScrollBar(Qt::Horizontal, central);
    volp->setRange(0, 127);
    Exitcom = new QPushButton(QStringLiteral("Exit"), central);
    bottom->addWidget(InsVol);
    bottom->addWidget(volp, 1);
    bottom->addSpacing(24);
    bottom->addWidget(Exitcom);
    outer->addLayout(bottom);
    setCentralWidget(central);
    resize(kMinimumWidthPixels + 80, 320);

    // Choosing the timbre shown again selects it again and shows its program.
    forms::onEntryChosen(Combo1, [this](int) { Combo1_Click(); });
    forms::onEntryChosen(PrList, [this](int) { PrList_Click(); });
    connect(mods, &X3ClickPanel::clicked, this, [this] { mods_Click(); });
    connect(InsVol, &X3ClickPanel::clicked, this, [this] { InsVol_Click(); });
    // The one path by which a volume leaves this window. InsVol_Click merely moves the slider and
    // relies on this handler to label, store and send the value.
    connect(volp, &QScrollBar::valueChanged, this, [this](int value) {
        InsVol->setText(QString::number(value));
        if (!combinationMode()) return;
        // The timbre's volume is the combination's: stored, sent and told, so the combination
        // window's slider follows it as every window showing the combination does.
        SetTimbreVolume(state().CurrentTimbre, value, X3Sending::Send, this);
    });
    connect(Exitcom, &QPushButton::clicked, this, [this] { hideForm(); });
}

void PrgSel::onLoad() {
    state().WindowLoadedFlags[X3WindowEntry::PrgSel] = 1;
    stateChanges().showDataOn(this, *this, X3StateChange::Combination | X3StateChange::ProgramBanks);
}

void PrgSel::onUnload() {
    state().WindowLoadedFlags[X3WindowEntry::PrgSel] = 0;
}

void PrgSel::onActivate() {
    showData();
    scrollToProgram();
}

void PrgSel::showData() {
    const forms::WindowFill filling(this);
    // Outside combination mode there is no timbre to show, so the controls keep what they last
    // held.
    if (!combinationMode()) return;
    const HalvaneState& s = state();
    const int t = s.CurrentTimbre;
    const std::size_t i = std::size_t(t);
    {
        // Clearing a combo box moves its index to -1 and the first entry added moves it to 0.
        // Neither may reach Combo1_Click, which would make timbre 0 the current one.
        const forms::WindowFill quiet(this, {Combo1});
        Combo1->clear();
        for (int timbre = 0; timbre < Combi::kTimbres; ++timbre)
            Combo1->addItem(timbreEntry(timbre));
        Combo1->setCurrentIndex(t);
    }
    setWindowTitle(QStringLiteral("Program Select Chn: ") + QString::number(t + 1));
    const int bank = s.TimbreBankKinds[i];
    for (int k = 0; k < int(BnCom.size()); ++k) {
        forms::setTextColour(BnCom[std::size_t(k)], k == bank ? kRed : kBlue, forms::TextColourRoles::LabelAndButton);
        // A click toggles a checkable button by itself, so clicking the current bank's button
        // would leave it unchecked. Writing the checked state on each redraw puts that right.
        BnCom[std::size_t(k)]->setChecked(k == bank);
    }
    // Refilling the list and picking the timbre's program in it are no choice of the user.
    const forms::WindowFill quietList(this, {PrList});
    QStringList lines;
    // External programs have no names here, so the list offers the bare program change numbers 0
    // to 127, and the row equals the number.
    if (bank == kExternalBank)
        for (int number = 0; number < kProgramChanges; ++number)
            lines.append(QStringLiteral("P: ") + QString::number(number));
    else
        lines = X3ProgramListLines(state().programBanks, bank);
    const bool refilled = forms::showEntries(PrList, lines);
    // The list of the bank the timbre's program is in shows that program chosen; a list filled
    // anew brings it into view.
    const int row = programRow(t, bank);
    if (QListWidgetItem* item = row >= 0 ? PrList->item(row) : nullptr) {
        PrList->setCurrentItem(item);
        // Scrolling only after a refill leaves the list where the user scrolled it when a click on
        // a row leads to a redraw.
        if (refilled) scrollToProgram();
    } else {
        // Another bank's list: the timbre's program is not among its entries.
        PrList->setCurrentRow(-1);
        // The current row and the selection are separate things in Qt, so both are cleared. With
        // row -1, PrList_Click returns without editing.
        PrList->clearSelection();
    }
    mods->setText(X3TimbreModeCaption(s.TimbreOffFlags[i], s.TimbreExternalFlags[i]));
    const forms::WindowFill quietVolume(this, {volp});
    volp->setValue(s.X3TimbreBytes[TimbreVolume][i]);
    // Written directly because setValue emits nothing when the slider already stands at that
    // value.
    InsVol->setText(QString::number(volp->value()));
}

void PrgSel::Combo1_Click() {
    const int t = Combo1->currentIndex();
    if (t < 0) return;
    if (combinationMode()) {
        // Set before the change is announced, since the windows told of it redraw from the state.
        state().CurrentTimbre = t;
        state().ChooserMarkedTimbre = t;
        // The combination window and the main window mark the timbre chosen.
        stateChanges().changed(X3StateChange::Combination, this);
    }
    showData();
    scrollToProgram();
}

// Switches the timbre on and into the chosen bank but leaves its program number alone until a row
// is clicked. Going from B to A with program 105 thus shows A's list with no row marked, because
// 105 belongs to B or D.
void PrgSel::BnCom_Click(int bank) {
    HalvaneState& s = state();
    const int t = s.CurrentTimbre;
    s.TimbreBankKinds[std::size_t(t)] = bank;
    s.TimbreOffFlags[std::size_t(t)] = 0;
    s.TimbreExternalFlags[std::size_t(t)] = bank == kExternalBank ? 1 : 0;
    SetTimbreChannelMode(t, X3TimbreChannelModeByte(t, s.X3TimbreBytes[TimbreChannelMode][std::size_t(t)]),
                         X3Sending::Send, this);
    showData();
    scrollToProgram();
}

void PrgSel::scrollToProgram() {
    const HalvaneState& s = state();
    const int t = s.CurrentTimbre;
    const int row = programRow(t, s.TimbreBankKinds[std::size_t(t)]);
    if (QListWidgetItem* item = row > 0 ? PrList->item(row) : nullptr)
        PrList->scrollToItem(item, QAbstractItemView::PositionAtTop);
}

// Program 142 gives row 42 for B or D and -1 for A or C; program 42 gives 42 for A or C and -1 for
// B or D. GM takes the number as it stands.
int PrgSel::programRow(int timbre, int bank) const {
    const int program = state().X3TimbreBytes[TimbreProgram][std::size_t(timbre)];
    const bool second = program >= kSecondBankFrom;
    switch (bank) {
    case X3TimbreBank::A:
    case X3TimbreBank::C:
        return second ? -1 : program;
    case X3TimbreBank::B:
    case X3TimbreBank::D:
        return second ? program - kSecondBankFrom : -1;
    case X3TimbreBank::GM:
        return program;
    default:
        return -1;
    }
}

void PrgSel::PrList_Click() {
    HalvaneState& s = state();
    const int row = PrList->currentRow();
    if (row < 0) return;
    const int t = s.CurrentTimbre;
    const std::size_t i = std::size_t(t);
    const int kind = s.TimbreBankKinds[i];
    // The external flag follows the bank chosen before the mode and the program go out: set after
    // them, a timbre switched on or off since its bank button would be sent as it was (an internal
    // program, mode on or off) while the program holds an external one.
    s.TimbreExternalFlags[i] = kind == kExternalBank ? 1 : 0;
    SetTimbreChannelMode(t, X3TimbreChannelModeByte(t, s.X3TimbreBytes[TimbreChannelMode][i]),
                         X3Sending::Send, this);
    // A reference into the state: the assignment below changes the timbre's stored byte in place,
    // before the program goes out. The bits under ChannelModeMask survive and the bank group is
    // replaced.
    int& filters = s.X3TimbreBytes[TimbreFilters][i];
    filters = (filters & X3TimbreBits::ChannelModeMask) + bankGroupBits(kind, filters);
    const bool second = kind == X3TimbreBank::B || kind == X3TimbreBank::D;
    // Reverse of programRow: row 7 becomes program 107 in B or D and stays 7 in the other banks.
    SetTimbreProgram(t, second ? row + kSecondBankFrom : row, X3Sending::Send, this);
    showData();
}

// The combination window does the switching; the redraw then picks up the flags it left in the
// state.
void PrgSel::mods_Click() {
    forms().Combi->mods_Click(state().CurrentTimbre);
    showData();
}

// Mutes or opens fully, without remembering the old volume: 64 goes to 0, and the next click gives
// 127.
void PrgSel::InsVol_Click() {
    volp->setValue(volp->value() == 0 ? 127 : 0);
}

} // namespace halvane
