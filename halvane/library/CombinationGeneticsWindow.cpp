/*
 * Builds the genetics window in code and joins its buttons and menus to the breeding functions.
 * The check boxes and the channel list are read when kids are bred, while the limits are held in
 * the program's state, where the panels show them and one movable scroll bar changes them. An
 * action that makes or alters kids replaces Mutants as a whole and then lists it again, because a
 * list row and its record are matched by index alone. The parents are asked for through
 * parentRecords() at each use, so a bank replaced meanwhile is bred from as it stands then.
 */
#include "halvane/library/CombinationGeneticsWindow.h"

#include "halvane/ControlHelpers.h"
#include "halvane/Forms.h"
#include "halvane/State.h"
#include "halvane/data/BankLists.h"
#include "halvane/data/DefaultRecords.h"
#include "halvane/data/X3Dumps.h"
#include "halvane/files/FileDialogs.h"
#include "halvane/files/FileWriter.h"
#include "halvane/models/CombinationModel.h"
#include "platform/forms/FillingControls.h"
#include "platform/forms/ListChoice.h"
#include "platform/forms/ListEntries.h"
#include "platform/forms/ScreenHeight.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>

namespace halvane {

namespace {

// Places of the controls, in pixels (15 twips each).
constexpr int kCombinationGeneticsMargin = 8;
constexpr int kCombinationGeneticsListWidth = 150;
constexpr int kCombinationGeneticsListTop = 22;
constexpr int kParentListHeight = 250;
// The columns follow from one another: margin 8 + list 150 + gap 8 = 166 for the buttons, then 166
// + 90 + 10 = 266 for the channel boxes, then 266 + 96 + 4 = 366 for the parameters.
constexpr int kButtonsLeft = 166;
constexpr int kCombinationGeneticsButtonWidth = 90;
constexpr int kButtonHeight = 24;
constexpr int kCombinationGeneticsGenesLeft = 266;
constexpr int kParametersLeft = 366;
constexpr int kPanelsLeft = 492;
constexpr int kCombinationGeneticsPanelWidth = 46;
constexpr int kPanelGap = 4;
constexpr int kRowHeight = 20;
constexpr int kLimitBarWidth = 140;
// The two check boxes under the parent list end at 22 + 250 + 6 + 2 * 20 = 318. The captions above
// the lower lists stand at 340 - 18 = 322, so moving this up makes them collide.
constexpr int kKidsTop = 340;
// The kids reach to 150 twips from the window's right edge and to 700 twips from its bottom; the
// progress bar is 60 twips narrower than they are.
constexpr int kKidsRightMargin = 10;
// 700 / 15 is 46.7, rounded up.
constexpr int kKidsBottomMargin = 47;
constexpr int kProgressNarrower = 4;

const QString kCombinationGeneticsCaption = QStringLiteral("Genetics");

// The index picks the check box in GPaR and, where hasLimits is set, the two panels in LLp and LHp
// as well. An entry with limits must therefore have an index below kCombinationLimitRows, as the
// arrays are not checked.
struct ParameterGene {
    int index;
    const char* caption;
    bool hasLimits;
};
// The visible parameter genes in the order they are shown; the limit row of each is its index.
constexpr ParameterGene kParameterGenes[] = {
    {CombinationGene::Programs, "Programs", true},      {CombinationGene::Level, "Level", true},
    {CombinationGene::Pan, "Pan", true},                {CombinationGene::Transpose, "Transpose", true},
    {CombinationGene::Detune, "Detune", true},          {CombinationGene::KeyWindow, "Key Window", true},
    {CombinationGene::VelWindow, "Vel. Window", true},  {CombinationGene::SetToChannel, "Set to Channel", false},
    {CombinationGene::TurnOn, "Turn ON", false},        {CombinationGene::TurnOff, "Turn OFF", false},
};
constexpr int kHiddenGene = 5;


// "Auto Edit": the combination goes into the combination editor.
void editCombination(const QByteArray& record) {
    // The editor is told last, when the record is already the current one and has been applied.
    state().X3CurrentCombination = record;
    ApplyCombinationRecord(record);
    X3CombinationEditorTookCurrent();
}

// The save dialog with these settings and an empty name; the chosen file gets `bytes`.
void saveRecords(const QString& extension, const QString& filter, const QString& title, const QByteArray& bytes) {
    // The dialog object is shared with the combination loader, so the settings left there by its
    // last use are all overwritten before it is shown.
    X3CommonDialog& dialog = FileX().FileDial;
    dialog.DefaultExt = extension;
    dialog.FileName.clear();
    dialog.Filter = filter;
    dialog.DialogTitle = title;
    dialog.Flags = kX3SaveDialogFlags;
    // A cancelled dialog or an empty name writes nothing.
    if (!dialog.ShowSave() || dialog.FileName.isEmpty()) return;
    WriteStringToFile(dialog.FileName, bytes);
}

} // namespace

// Tells the offspring base what is particular to combinations: the captions, the record length,
// which lists of the state hold the top offspring, the kids and the kid choice, and the functions
// that word a row, pack a dump and pass a record to the editor.
CmbMut::CmbMut()
    : X3Offspring({QStringLiteral("Resultant Offspring"), QStringLiteral("Rename Combis"),
                   X3CombinationRecord::Length, &HalvaneState::CombinationTopOffspring,
                   &HalvaneState::CombinationKids, &HalvaneState::CombinationKidChoice, combinationRowText,
                   X3PackCombinationDump, editCombination}) {
    setWindowTitle(kCombinationGeneticsCaption);
    buildControls();
    buildMenus();
    // Sized when the controls exist, because resizeEvent() places Kids, PBar and TheBest through
    // their members.
    resize(780, 560);
}

void CmbMut::buildControls() {
    auto* central = new QWidget(this);
    setCentralWidget(central);

    auto* mommy = new QLabel(QStringLiteral("Mommy:"), central);
    mommy->move(kCombinationGeneticsMargin, 4);
    PrList = new X3OffspringList(central);
    PrList->setToolTip(QStringLiteral("Source 1"));
    PrList->setGeometry(kCombinationGeneticsMargin, kCombinationGeneticsListTop, kCombinationGeneticsListWidth, kParentListHeight);
    forms::onEntryChosen(PrList, [this](int) { audition(PrList, parentRecords()); });
    connect(PrList, &X3OffspringList::menuRequested, this, [this] { mnuParent->popup(QCursor::pos()); });
    const char* bankCaptions[] = {"A", "B"};
    const char* bankTips[] = {"RAM A Bank", "RAM B Bank"};
    // Two buttons, 22 wide and 24 apart, flush with the right edge of the list: they start at 8 +
    // 150 - 46 = 112 and at 136, and the second ends at 158, where the list ends too.
    for (int bank = 0; bank < 2; ++bank) {
        BnCom[std::size_t(bank)] = makeButton(QString::fromLatin1(bankCaptions[bank]),
                                              QString::fromLatin1(bankTips[bank]), central);
        BnCom[std::size_t(bank)]->setGeometry(kCombinationGeneticsMargin + kCombinationGeneticsListWidth - 46 + 24 * bank, 1, 22, 19);
        connect(BnCom[std::size_t(bank)], &QPushButton::clicked, this, [this, bank] { BnCom_Click(bank); });
    }

    SSCommand2 = makeButton(QStringLiteral(" ======="), QStringLiteral("Create Copies of mommy"), central);
    SSCommand3 = makeButton(QStringLiteral("Generate"), QStringLiteral("Generate Random"), central);
    SSCommand1[0] = makeButton(QStringLiteral("FX Wiz"),
                               QStringLiteral("Apply FX from random Combis from Mommy Bank."), central);
    SSCommand1[1] = makeButton(QStringLiteral("Kid FX Wiz"),
                               QStringLiteral("Apply FX from random Combis from Mommy Bank to Kids"), central);
    SSCoGK = makeButton(QStringLiteral("Regenerate"), QStringLiteral("Randomize Kids parameters."), central);
    // The order from top to bottom, 24 + 4 = 28 pixels apart: 22, 50, 78, 106 and 134.
    const QPushButton* order[] = {SSCommand2, SSCommand3, SSCommand1[0], SSCommand1[1], SSCoGK};
    for (int i = 0; i < 5; ++i)
        const_cast<QPushButton*>(order[i])->setGeometry(kButtonsLeft, kCombinationGeneticsListTop + (kButtonHeight + 4) * i,
                                                        kCombinationGeneticsButtonWidth, kButtonHeight);
    connect(SSCommand2, &QPushButton::clicked, this, &CmbMut::SSCommand2_Click);
    connect(SSCommand3, &QPushButton::clicked, this, &CmbMut::SSCommand3_Click);
    connect(SSCommand1[0], &QPushButton::clicked, this, [this] { SSCommand1_Click(0); });
    connect(SSCommand1[1], &QPushButton::clicked, this, [this] { SSCommand1_Click(1); });
    connect(SSCoGK, &QPushButton::clicked, this, &CmbMut::SSCoGK_Click);

    for (int timbre = 0; timbre < 8; ++timbre) {
        Gene[std::size_t(timbre)] = new QCheckBox(QStringLiteral("Channel %1").arg(timbre + 1), central);
        Gene[std::size_t(timbre)]->setGeometry(kCombinationGeneticsGenesLeft, kCombinationGeneticsListTop + kRowHeight * timbre, 96, kRowHeight);
    }

    auto* include = new QLabel(QStringLiteral("Include parameters:"), central);
    include->move(kParametersLeft, 4);
    auto* limitsLabel = new QLabel(QStringLiteral("Limits:"), central);
    limitsLabel->move(kPanelsLeft, 4);
    for (int row = 0; row < kCombinationLimitRows; ++row) {
        // Each row gets a minimum and a maximum panel, both hidden at first; the loop over the
        // parameter genes places and shows those that are used. The click handler captures the row
        // and the side, which is all LimitPanel_Click() needs to find the limit.
        for (const bool maximum : {false, true}) {
            auto* panel = new X3ClickPanel(QString(), central, true);
            panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            panel->setAlignment(Qt::AlignCenter);
            panel->hide();
            connect(panel, &X3ClickPanel::clicked, this, [this, row, maximum] { LimitPanel_Click(row, maximum); });
            (maximum ? LHp : LLp)[std::size_t(row)] = panel;
        }
    }
    // A box is made for each index, shown or not, because geneChoice() reads the whole array.
    for (int index = 0; index < kCombinationParameterGenes; ++index) {
        GPaR[std::size_t(index)] = new QCheckBox(central);
        GPaR[std::size_t(index)]->hide();
    }
    // The line counts the rows on the screen while the gene's index picks the controls, so the
    // table can be reordered without touching the indices. The third entry, for instance, stands
    // at 22 + 20 * 2 = 62 whatever its index.
    int line = 0;
    for (const ParameterGene& gene : kParameterGenes) {
        const int top = kCombinationGeneticsListTop + kRowHeight * line++;
        QCheckBox* box = GPaR[std::size_t(gene.index)];
        box->setText(QString::fromLatin1(gene.caption));
        box->setGeometry(kParametersLeft, top, kPanelsLeft - kParametersLeft - 4, kRowHeight);
        box->show();
        if (!gene.hasLimits) continue;
        LLp[std::size_t(gene.index)]->setGeometry(kPanelsLeft, top + 1, kCombinationGeneticsPanelWidth, kRowHeight - 2);
        LHp[std::size_t(gene.index)]->setGeometry(kPanelsLeft + kCombinationGeneticsPanelWidth + kPanelGap, top + 1, kCombinationGeneticsPanelWidth,
                                                  kRowHeight - 2);
        LLp[std::size_t(gene.index)]->show();
        LHp[std::size_t(gene.index)]->show();
    }
    GPaR[kHiddenGene]->setText(QStringLiteral("PRG"));
    // Each of "Turn ON" and "Turn OFF" clears the other; that change is not handled again.
    const auto exclusive = [this](int ticked, int cleared) {
        connect(GPaR[std::size_t(ticked)], &QCheckBox::toggled, this, [this, cleared](bool on) {
            // Unticking leaves the other box alone, so both may be off together.
            if (!on) return;
            const forms::WindowFill quiet(this, {GPaR[std::size_t(cleared)]});
            GPaR[std::size_t(cleared)]->setChecked(false);
        });
    };
    exclusive(CombinationGene::TurnOn, CombinationGene::TurnOff);
    exclusive(CombinationGene::TurnOff, CombinationGene::TurnOn);

    Combo1 = new QComboBox(central);
    for (int channel = 1; channel <= 16; ++channel)
        Combo1->addItem(QString::number(channel));
    // The channel list takes the place of the two limit panels in the row of "Set to Channel",
    // which has no limits: 2 * 46 + 4 = 96 pixels wide.
    const QRect channelRow = GPaR[CombinationGene::SetToChannel]->geometry();
    Combo1->setGeometry(kPanelsLeft, channelRow.top(), 2 * kCombinationGeneticsPanelWidth + kPanelGap, kRowHeight);

    // One scroll bar serves all the limit panels and is moved to the one clicked. eventFilter()
    // knows it by its object name, so the two must agree. It has to accept the focus, since losing
    // the focus is what closes it.
    LimitV = new QScrollBar(Qt::Horizontal, central);
    LimitV->setObjectName(QStringLiteral("LimitV"));
    LimitV->setFocusPolicy(Qt::StrongFocus);
    LimitV->hide();
    LimitV->installEventFilter(this);
    connect(LimitV, &QScrollBar::valueChanged, this, &CmbMut::limitMoved);

    Check1 = new QCheckBox(QStringLiteral("Auto Dump"), central);
    Check1->setChecked(true);
    Check1->setGeometry(kCombinationGeneticsMargin, kCombinationGeneticsListTop + kParentListHeight + 6, kCombinationGeneticsListWidth, kRowHeight);
    Check2 = new QCheckBox(QStringLiteral("Auto Edit"), central);
    Check2->setChecked(true);
    Check2->setGeometry(kCombinationGeneticsMargin, kCombinationGeneticsListTop + kParentListHeight + 6 + kRowHeight, kCombinationGeneticsListWidth, kRowHeight);

    auto* best = new QLabel(QStringLiteral("Top Offspring:"), central);
    best->move(kCombinationGeneticsMargin, kKidsTop - 18);
    auto* kidsLabel = new QLabel(QStringLiteral("The Kids:"), central);
    kidsLabel->move(kButtonsLeft, kKidsTop - 18);
    // TheBest, Kids and Text1 are used from here on, so what places or connects them has to come
    // after this call.
    buildOffspringLists(central);
    TheBest->setGeometry(kCombinationGeneticsMargin, kKidsTop, kCombinationGeneticsListWidth, 150);
    forms::onEntryChosen(TheBest, [this](int) { audition(TheBest, state().CombinationTopOffspring); });
    connect(TheBest, &X3OffspringList::menuRequested, this, [this] {
        if (selectedRow(TheBest) >= 0) mnuTop->popup(QCursor::pos());
    });

    Kids->setGeometry(kButtonsLeft, kKidsTop, 400, 150);
    forms::onEntryChosen(Kids, [this](int row) {
        kidChosen(row);
        audition(Kids, Mutants);
    });
    connect(Kids, &X3OffspringList::menuRequested, this, [this] {
        if (selectedRow(Kids) >= 0) mnuKids->popup(QCursor::pos());
    });

    Text1->setGeometry(kButtonsLeft + 70, kKidsTop - 21, 110, 20);

    PBar = new QProgressBar(central);
    // The bar counts kids: the breeding functions report each one as they go, and relistKids()
    // sets the bar back to 0.
    PBar->setRange(0, kCombinationKidCount);
    PBar->setValue(0);
    PBar->setTextVisible(false);
}

// The popup menus are made once and belong to the window. What depends on the selection is settled
// late: the actions look up the selected row when they run, and the aboutToShow handlers word and
// enable the entries just before a menu opens.
void CmbMut::buildMenus() {
    mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuCombiLibrarian = mnuFile->addAction(QStringLiteral("&Combi Libralian"));
    mnuExit = mnuFile->addAction(QStringLiteral("E&xit"));
    // A disabled blank entry that keeps a distance between the File menu and LIBRARIAN.
    menuBar()->addAction(QStringLiteral("    "))->setEnabled(false);
    mnuLibrarian = menuBar()->addAction(QStringLiteral("&LIBRARIAN"));
    const auto showLibrary = [] {
        Lib_CB* library = forms().Lib_CB.get();
        library->showForm();
        // showNormal() also brings the library back from a minimised or maximised state.
        library->showNormal();
    };
    connect(mnuCombiLibrarian, &QAction::triggered, this, showLibrary);
    connect(mnuLibrarian, &QAction::triggered, this, showLibrary);
    connect(mnuExit, &QAction::triggered, this, [this] { hideForm(); });

    mnuParent = new QMenu(this);
    // The bank number becomes the letter of the caption: bank 2 reads "C".
    for (int bank = 0; bank < 4; ++bank)
        mnuInsert[std::size_t(bank)] =
            mnuParent->addAction(QStringLiteral("Insert From Bank %1").arg(QChar(u'A' + bank)), this,
                                 [this, bank] { InsertFromBank(bank); });
    mnuInsertFile = mnuParent->addAction(QStringLiteral("Insert From File"));
    mnuInsertFile->setEnabled(false);
    mnuParent->addSeparator();
    mnuTransfer = mnuParent->addAction(QStringLiteral("Transfer to Kids"), this, &CmbMut::transferToKids);

    mnuKids = new QMenu(this);
    mnuCopy = mnuKids->addAction(QStringLiteral("&Copy"), this, [this] {
        const int row = selectedRow(Kids);
        // The row is checked against the records too, as the list and Mutants are separate and a
        // row without a record must not be read.
        if (row >= 0 && row < Mutants.size()) state().CombinationClipboard = Mutants[row];
    });
    mnuRename = mnuKids->addAction(QStringLiteral("&Rename "), this, [this] { startRename(Renaming::Kid); });
    mnuRenameAll = mnuKids->addAction(QStringLiteral("Rename All"), this, [this] { startRename(Renaming::AllKids); });
    mnuPasteEffect = mnuKids->addAction(QStringLiteral("Paste Effect to All"), this, [this] {
        Mutants = CombinationKidsWithClipboardEffect(Mutants, state().X3EffectClipboard);
        relistKids();
    });
    mnuKids->addSeparator();
    mnuSaveBank = mnuKids->addAction(QStringLiteral("Save As Bank"), this, &CmbMut::saveKidsAsBank);
    mnuMakeMommy = mnuKids->addAction(QStringLiteral("Make Mommy from Kids"), this, &CmbMut::makeMommyFromKids);
    mnuMoveToBankA = mnuKids->addAction(QStringLiteral("Move All Kids to Bank A"), this, &CmbMut::moveKidsToBankA);
    connect(mnuKids, &QMenu::aboutToShow, this, [this] {
        const int row = selectedRow(Kids);
        mnuCopy->setText(row >= 0 ? QStringLiteral("&Copy ") + Kids->item(row)->text() : QStringLiteral("&Copy"));
        // The paste entry relies on this test: it can be chosen when an effect has been copied,
        // and not before.
        mnuPasteEffect->setEnabled(!state().X3EffectClipboard.isEmpty());
    });

    mnuTop = new QMenu(this);
    mnuTopRename = mnuTop->addAction(QStringLiteral("&Rename"), this, [this] { startRename(Renaming::Top); });
    mnuTopCopy = mnuTop->addAction(QStringLiteral("&Copy"), this, [this] {
        const int row = selectedRow(TheBest);
        const QList<QByteArray>& best = state().CombinationTopOffspring;
        if (row >= 0 && row < best.size()) state().CombinationClipboard = best[row];
    });
    mnuTop->addSeparator();
    mnuClearTop = mnuTop->addAction(QStringLiteral("C&lear Top Offspring"), this, [this] { clearTopOffspring(); });
    mnuTop->addSeparator();
    mnuSaveLibrary = mnuTop->addAction(QStringLiteral("Save As Combi Library File"), this, &CmbMut::saveTopOffspring);
    connect(mnuTop, &QMenu::aboutToShow, this, [this] {
        const int row = selectedRow(TheBest);
        mnuTopCopy->setText(row >= 0 ? QStringLiteral("&Copy ") + TheBest->item(row)->text() : QStringLiteral("&Copy"));
    });
}

// The order matters: ParentBank is set before the list is filled, as parentRecords() goes by it,
// and the limits are reset before showLimits() words them. Limits changed in an earlier session of
// the window are thus back at their designed values each time it loads.
void CmbMut::onLoad() {
    HalvaneState& s = state();
    s.WindowLoadedFlags[X3WindowEntry::CmbMut] = 1;
    ParentBank = X3CombinationBanks::A;
    ListCombinationRecords(PrList, parentRecords());
    s.CombinationGeneLimits = designedCombinationGeneLimits();
    for (int row = 0; row < kCombinationLimitRows; ++row)
        showLimits(row);
    Combo1->setCurrentIndex(0);
    listTopOffspring();
    // A bank the X3 sends, or a file or the library replaces, renames the parent list showing it.
    stateChanges().showDataOn(this, *this, X3StateChange::CombinationBanks);
}

void CmbMut::onActivate() {
    showData();
}

// ParentBank decides. With a bank number the records are read from the state at each call and
// ParentRecords plays no part; with kNoParentBank it is the other way round.
QList<QByteArray> CmbMut::parentRecords() const {
    return ParentBank == kNoParentBank ? ParentRecords : state().combinationBanks.records(ParentBank);
}

// Runs on activation and after a bank change. The fill guard stands over the whole refresh, so
// that setting the rows is not taken for a choice, which would audition a record on the X3.
void CmbMut::showData() {
    const forms::WindowFill filling(this);
    forms::showEntries(PrList, combinationRowTexts(parentRecords(), kCombinationKidCount));
    showOffspring(combinationRowTexts(Mutants, kCombinationKidCount));
}

void CmbMut::onUnload() {
    HalvaneState& s = state();
    s.WindowLoadedFlags[X3WindowEntry::CmbMut] = 0;
    // The kids go with the window that bred them.
    s.CombinationKids.clear();
    // A choice kept any longer would point into the list just emptied.
    forgetKidChoice();
}

// Because empty records leave the list as it was, a caller that wants an empty bank or an empty
// set of kids to show as such clears the list itself first.
void CmbMut::ListCombinationRecords(QListWidget* list, const QList<QByteArray>& records) {
    if (records.isEmpty()) return;
    list->clear();
    // Hidden while it is refilled, so that no half-filled list is painted. Hiding also takes the
    // keyboard focus from the list if it had it.
    list->hide();
    list->addItems(combinationRowTexts(records, kCombinationKidCount));
    list->show();
}

// To be called after each replacement of Mutants. The list is cleared here because
// ListCombinationRecords() would keep the old rows when there are no kids. kidsListed() follows
// when the new rows are in place.
void CmbMut::relistKids() {
    Kids->clear();
    ListCombinationRecords(Kids, Mutants);
    kidsListed();
    PBar->setValue(0);
}

// Ends the actions that make a whole new set; the focus moves from the pressed button to the list
// of kids.
void CmbMut::kidsMade() {
    relistKids();
    Kids->setFocus();
}

void CmbMut::BnCom_Click(int bank) {
    PrList->clear();
    InsertFromBank(bank);
}

// Turns the parent list over to a bank, which it follows from then on. Records made mommy earlier
// are dropped, since parentRecords() no longer looks at them once ParentBank holds a bank number.
void CmbMut::InsertFromBank(int bank) {
    ParentBank = bank;
    ParentRecords.clear();
    // An empty bank leaves the list empty, as the display routine draws it.
    PrList->clear();
    ListCombinationRecords(PrList, parentRecords());
}

// Answers an empty record when nothing is selected or the row lies past the records; canBreed()
// tests for exactly that.
QByteArray CmbMut::selectedParent() const {
    const int row = selectedRow(PrList);
    const QList<QByteArray> parents = parentRecords();
    return row >= 0 && row < parents.size() ? parents[row] : QByteArray();
}

// Asks for a full parent list as well as a selected parent, as the effect actions draw from the
// whole list and share this test. With 99 records nothing is bred, even when one of them is
// selected.
bool CmbMut::canBreed() const {
    return parentRecords().size() >= kCombinationKidCount && !selectedParent().isEmpty();
}

// Read at the moment of breeding, so ticks changed later count from the next breeding on and leave
// the present kids alone.
CombinationGeneChoice CmbMut::geneChoice() const {
    CombinationGeneChoice choice;
    for (std::size_t t = 0; t < Gene.size(); ++t)
        choice.timbres[t] = Gene[t]->isChecked();
    for (std::size_t g = 0; g < GPaR.size(); ++g)
        choice.parameters[g] = GPaR[g]->isChecked();
    // The index is the channel less one: "1" gives 0 and "16" gives 15. No selection is -1 and
    // counts as 0.
    choice.channel = std::max(Combo1->currentIndex(), 0);
    return choice;
}

// The copies give "Kid FX Wiz" and "Regenerate", which start from the kids at hand, something to
// work on.
void CmbMut::SSCommand2_Click() {
    if (!canBreed()) return;
    Mutants = CopiesOfCombination(selectedParent());
    kidsMade();
}

void CmbMut::SSCommand3_Click() {
    if (!canBreed()) return;
    Mutants.clear();
    // The callback moves the progress bar while the kids are being made.
    Mutants = BreedCombinationKids(selectedParent(), geneChoice(), state().CombinationGeneLimits,
                                   [this](int kid) { PBar->setValue(kid); });
    kidsMade();
}

// Index 0 makes new kids from the selected parent, while index 1 keeps the kids at hand and
// changes their effects. Both take the effects from the parent records, so both need canBreed().
// The focus stays where it is, as relistKids() is called and not kidsMade().
void CmbMut::SSCommand1_Click(int index) {
    if (!canBreed()) return;
    if (index == 0)
        Mutants = CombinationKidsWithParentEffects(selectedParent(), parentRecords());
    else
        Mutants = CombinationKidsWithDrawnEffects(Mutants, parentRecords());
    PBar->setValue(int(Mutants.size()));
    relistKids();
}

// Starts from the kids and not from a parent, so it asks for some kids instead of canBreed() and
// works with any parent list, even an empty one.
void CmbMut::SSCoGK_Click() {
    if (Mutants.isEmpty()) return;
    Mutants = RegenerateCombinationKids(Mutants, geneChoice(), state().CombinationGeneLimits,
                                        [this](int kid) { PBar->setValue(kid); });
    kidsMade();
}

// Words both panels of a row from the stored table. The row number tells the text function how to
// read the value; the pan and note names are passed along for it.
void CmbMut::showLimits(int row) {
    const HalvaneState& s = state();
    const auto i = std::size_t(row);
    const QStringList& pans = s.nameTables.PanNames;
    const QStringList& notes = s.nameTables.NoteNamesFromCm2;
    LLp[i]->setText(combinationGeneLimitText(row, s.CombinationGeneLimits.minimum[i], pans, notes));
    LHp[i]->setText(combinationGeneLimitText(row, s.CombinationGeneLimits.maximum[i], pans, notes));
}

// Opens the scroll bar on one limit. Its range comes from the designed table and its value from
// the current one, so a limit narrowed before can be widened again up to the designed bounds.
void CmbMut::LimitPanel_Click(int row, bool maximum) {
    if (row < 0 || row >= kCombinationLimitRows) return;
    const CombinationGeneLimitTable designed = designedCombinationGeneLimits();
    const CombinationGeneLimitTable& limits = state().CombinationGeneLimits;
    const auto i = std::size_t(row);
    m_limitRow = -1; // the range and value set below move nothing
    LimitV->setRange(designed.minimum[i], designed.maximum[i]);
    LimitV->setValue(maximum ? limits.maximum[i] : limits.minimum[i]);
    const QRect panel = (maximum ? LHp : LLp)[i]->geometry();
    // Centred over the panel. A minimum panel reaches from 492 to 537, its centre is 514, and the
    // bar starts at 514 - 70 = 444.
    LimitV->setGeometry(panel.center().x() - kLimitBarWidth / 2, panel.top(), kLimitBarWidth, panel.height());
    // Set when the range and the value stand, so that from here on a movement of the bar changes
    // this limit.
    m_limitRow = row;
    m_limitIsMaximum = maximum;
    LimitV->show();
    LimitV->raise();
    // The bar stays open as long as it has the focus; eventFilter() puts it away afterwards.
    LimitV->setFocus();
}

void CmbMut::limitMoved(int value) {
    // A negative row means that the bar is closed or just being set up, so the new value is no
    // choice of the user's.
    if (m_limitRow < 0) return;
    CombinationGeneLimitTable& limits = state().CombinationGeneLimits;
    if (m_limitIsMaximum)
        setCombinationGeneMaximum(limits, m_limitRow, value);
    else
        setCombinationGeneMinimum(limits, m_limitRow, value);
    // Worded from the table after the setter has run, so the panels show what was stored and not
    // the raw position of the bar.
    showLimits(m_limitRow);
}

void CmbMut::renameAllKids(const QString& text) {
    Mutants = combinationKidsRenamed(Mutants, text);
    relistKids();
}

// The file gets the same bytes that moveKidsToBankA() puts into the bank.
void CmbMut::saveKidsAsBank() {
    saveRecords(QStringLiteral("1cb"), QStringLiteral("Combi Single Bank (*.1cb)|*.1cb|"),
                QStringLiteral("Save Combi Bank"), combinationSingleBankBytes(Mutants));
}

// The library file is the records end to end, without a header or a count: three kept combinations
// give three record lengths.
void CmbMut::saveTopOffspring() {
    QByteArray library;
    for (const QByteArray& record : state().CombinationTopOffspring)
        library.append(record);
    saveRecords(QStringLiteral("ncl"), QStringLiteral("Combi Library (*.ncl)|*.ncl"),
                QStringLiteral("Save X3 Combi Library File"), library);
}

// Takes a full set, as canBreed() would refuse a shorter parent list. ParentRecords is a list of
// its own, so breeding the next kids does not alter the parents they come from.
void CmbMut::makeMommyFromKids() {
    if (Mutants.size() != kCombinationKidCount) return;
    ParentBank = kNoParentBank;
    ParentRecords = Mutants;
    ListCombinationRecords(PrList, ParentRecords);
}

// The bank is replaced as a whole, so anything but a full set is refused. The change is announced
// with this window as its source, and the window then refreshes itself.
void CmbMut::moveKidsToBankA() {
    if (Mutants.size() != kCombinationKidCount) return;
    HalvaneState& s = state();
    s.combinationBanks.setBankBytes(X3CombinationBanks::A, combinationSingleBankBytes(Mutants));
    stateChanges().changed(X3StateChange::CombinationBanks, this);
    showData(); // the parent list may show bank A
}

// A parent list with fewer records gives as many kids as it has. They can be listed and
// auditioned, but not made mommy or moved to bank A, which both ask for the full count.
void CmbMut::transferToKids() {
    Mutants = parentRecords().mid(0, kCombinationKidCount);
    relistKids();
}

// Every window's key preview sees the program's events, also while this window builds its
// controls: the controls are known here by their names, never through members not yet set.
bool CmbMut::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = watched->isWidgetType() ? static_cast<QWidget*>(watched) : nullptr;
    if (widget && widget->window() == this && widget->objectName() == QLatin1String("LimitV") &&
        event->type() == QEvent::FocusOut) {
        // A widget carries the name only after LimitV has been set, so the member can be used
        // here. Resetting the row keeps later value changes from writing a limit. The event itself
        // is passed on either way.
        LimitV->hide();
        m_limitRow = -1;
    }
    return X3KeyPlayingForm::eventFilter(watched, event);
}

// Lays out the lower half, as the upper controls keep their places. At the initial width of 780
// the kids get 780 - 10 - 166 = 604 pixels. The content's own offset is taken off the height,
// because the kids are placed within the content while height() covers the menu bar too. The lower
// bounds of 150 and 60 pixels keep the list usable in a small window.
void CmbMut::resizeEvent(QResizeEvent* event) {
    X3KeyPlayingForm::resizeEvent(event);
    const QWidget* central = forms::windowContent(this);
    const int kidsWidth = std::max(kCombinationGeneticsListWidth, width() - kKidsRightMargin - kButtonsLeft);
    const int kidsHeight = std::max(3 * kRowHeight, height() - kKidsBottomMargin - central->y() - kKidsTop);
    Kids->setGeometry(kButtonsLeft, kKidsTop, kidsWidth, kidsHeight);
    PBar->setGeometry(kButtonsLeft, kKidsTop + kidsHeight + 8, kidsWidth - kProgressNarrower, 14);
    TheBest->resize(TheBest->width(), kidsHeight);
    // As many columns as whole parent-list widths fit, plus one.
    const int columns = kidsWidth / std::max(PrList->width(), 1) + 1;
    // The cells share the width inside the frame. With 604 pixels and a parent list 150 wide there
    // are 604 / 150 + 1 = 5 columns; a frame of 1 pixel leaves 600, so each cell is 120 wide.
    const int inner = kidsWidth - 2 * Kids->frameWidth() - 2;
    Kids->setGridSize(QSize(std::max(1, inner / columns), Kids->fontMetrics().height() + 2));
}

} // namespace halvane
