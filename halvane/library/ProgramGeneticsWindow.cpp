/*
 * Breeds a litter of program records from two parents and lets the user audition, rework, rename
 * and keep the results. A parent list shows either a bank, read from the state when needed, or
 * records held by the window; ParentBank tells which, and parentRecords hides the difference.
 * Commands that change the kids write to Mutants and then call listKids, which rebuilds the rows
 * and drops the chosen kid. Rows serve as indexes into the records, so the two must stay in step.
 * The exclusion flags that breeding reads are set up in onLoad, not in the constructor.
 */
#include "halvane/library/ProgramGeneticsWindow.h"

#include "halvane/Forms.h"
#include "halvane/Messages.h"
#include "halvane/State.h"
#include "halvane/data/BankLists.h"
#include "halvane/data/LibraryFiles.h"
#include "halvane/data/X3Dumps.h"
#include "halvane/files/FileDialogs.h"
#include "halvane/files/FileWriter.h"
#include "halvane/library/LibraryGrid.h"
#include "halvane/models/ProgramModel.h"
#include "platform/forms/FillingControls.h"
#include "platform/forms/ListChoice.h"
#include "platform/forms/ListEntries.h"
#include "platform/forms/ScreenHeight.h"
#include "platform/forms/WaitCursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

namespace halvane {

namespace {

// Shown for an empty parent list and also for a chosen parent whose record has the wrong length.
const QString kNoParentsText = QStringLiteral("No Data, Click Right mouse on mommy and daddy to insert");
const QString kSelectParentsText = QStringLiteral("Please select Parent 1 and 2!");

// The layout, in twips: the parents, buttons, genes and exclusion list along the top; the kids
// parameter section under them; the top offspring and the kids below; the progress bar at the foot.
constexpr int kMargin = 120;
constexpr int kLabelTop = 60;
constexpr int kListTop = 300;
constexpr int kListWidth = 2400;
constexpr int kListHeight = 2700;
constexpr int kColumnGap = 120;
// Works out as 2 * (120 + 2400) + 120 - 120 = 5040, the right edge of the second parent list,
// which starts at 2640 and is 2400 wide. The genes then start at 6360 and the exclusion list at
// 8880.
constexpr int kProgramGeneticsButtonsLeft = 2 * (kMargin + kListWidth) + kColumnGap - kMargin;
constexpr int kButtonWidth = 1200;
constexpr int kProgramGeneticsButtonHeight = 375;
constexpr int kButtonStep = 420;
constexpr int kGenesLeft = kProgramGeneticsButtonsLeft + kButtonWidth + kColumnGap;
constexpr int kGeneWidth = 2400;
constexpr int kGeneStep = 300;
constexpr int kListEnLeft = kGenesLeft + kGeneWidth + kColumnGap;
constexpr int kRightMargin = 150;  // Kids and ListEn reach this near the right edge
constexpr int kBottomMargin = 700; // and Kids this near the bottom
// Gives 300 + 2700 + 120 = 3120. ProgramGeneticsSection.cpp places its controls from its own
// constant of the same value, so the two have to change together. Its row ends at 3360 + 315 =
// 3675, inside the 720 reserved below.
constexpr int kProgramGeneticsSectionTop = kListTop + kListHeight + kColumnGap;
constexpr int kSectionHeight = 720; // room for the kids parameter section
constexpr int kKidsLabelTop = kProgramGeneticsSectionTop + kSectionHeight;
constexpr int kProgramGeneticsKidsTop = kKidsLabelTop + 240;
constexpr int kKidsLeft = kMargin + kListWidth + kColumnGap;
constexpr int kRenameLeft = kKidsLeft + 1200;
constexpr int kRenameWidth = 1800;
constexpr int kProgressHeight = 300;
constexpr int kControlHeight = 300;
constexpr int kProgramGeneticsStartWidth = kListEnLeft + kListWidth + kRightMargin;
constexpr int kProgramGeneticsStartHeight = kProgramGeneticsKidsTop + 3000 + kBottomMargin;

// The order has to follow ProgramGene, whose values index both the check boxes and the options
// handed to breeding.
const char* const kGeneCaptions[kProgramGeneCount] = {
    "Chaos Gene", "Daddy is an alcoholic", "Depression Gene???", "Broken Family Home ", "Mad Cow Disease",
    "Dolly",      "Drum to Multisounds"};
// Caption and tooltip for the breeding buttons. The row number is cast to ProgramBreedMode when
// its button is clicked, so reordering the rows would change what the buttons do.
const char* const kModeCaptions[5][2] = {
    {"Mix", "Randomly mix parent parameters"},
    {"Morph", "Morph from mother to father."},
    {"Mutate", "Randomly mix from range between parent parameters"},
    {"Generate", "Generate Random"},
    {"FX Wiz", "Apply FX from random Programs from Mommy Bank"},
};
// The position in this table is the bank number that InsertFromBank receives.
const char* const kInsertCaptions[5] = {"Insert From Bank A", "Insert From Bank B", "Insert From Bank C",
                                        "Insert From Bank D", "Insert From GM Bank"};
// Ticking an entry of the exclusion list toggles its flag, except this one's, which stays set.
constexpr int kAlwaysExcluded = 11;
// Holds 1 for an excluded parameter and 0 otherwise. Breeding reads this value and not the tick,
// which is how entry 11 can be excluded although it starts unticked.
constexpr int kExcludedRole = Qt::UserRole;

// "Auto Edit": the program goes into the program editor.
void editProgram(const QByteArray& record) {
    // The record is stored as the current program first, because the send call at the end takes no
    // record of its own.
    state().X3CurrentProgram = record;
    ApplyProgramRecord(record);
    X3SendProgramEditForCurrentProgram();
}

// Swaps the rows with painting off, so the emptied list is not drawn in between. Clearing also
// drops the current row and the selection, so callers can't rely on either afterwards.
void fillList(QListWidget* list, const QStringList& rows) {
    list->setUpdatesEnabled(false);
    list->clear();
    list->addItems(rows);
    list->setUpdatesEnabled(true);
}

} // namespace

// Hands the shared offspring code what is particular to programs: record length, the state members
// for top offspring, kids and choice, and the functions for row text, dump and editing. In the
// body the order counts: ListEn must exist before buildKidsParameterSection connects to it, and
// buildOffspringLists must run before Kids and TheBest are connected.
SndMut::SndMut()
    : X3Offspring({QStringLiteral("Resultant Offspring - Use Right mouse button for menu."),
                   QStringLiteral("Rename Programs"), X3ProgramRecord::Length,
                   &HalvaneState::ProgramTopOffspring, &HalvaneState::ProgramKids,
                   &HalvaneState::ProgramKidChoice, X3RecordRowText, X3PackProgramDump, editProgram}) {
    setWindowTitle(QStringLiteral("Genetics"));
    auto* central = new QWidget(this);
    setCentralWidget(central);
    const auto label = [&](int index, const char* text) {
        m_labels[std::size_t(index)] = new QLabel(QString::fromLatin1(text), central);
        m_labels[std::size_t(index)]->adjustSize();
        return m_labels[std::size_t(index)];
    };

    const char* const parentLabels[2] = {"Mommy:", "Daddy:"};
    const char* const parentTips[2] = {"Source 1", "Source 2"};
    for (int parent = 0; parent < 2; ++parent) {
        label(parent, parentLabels[parent]);
        X3OffspringList* list = PrList[std::size_t(parent)] = new X3OffspringList(central);
        list->setToolTip(QString::fromLatin1(parentTips[parent]));
        // The records are fetched at the moment of the choice, so a bank that has changed since
        // the list was filled is auditioned with its present contents. The choice also removes the
        // hint that lies over the kids.
        forms::onEntryChosen(list, [this, parent](int) {
            Text2->hide();
            audition(PrList[std::size_t(parent)], parentRecords(parent));
        });
        connect(list, &X3OffspringList::menuRequested, this, [this, parent] { openParentMenu(parent); });
    }

    SSCommand2 = new QPushButton(QStringLiteral(" ====="), central);
    SSCommand2->setToolTip(QStringLiteral("Create Copies of mommy"));
    connect(SSCommand2, &QPushButton::clicked, this, &SndMut::SSCommand2_Click);
    for (int mode = 0; mode < int(SSCommand1.size()); ++mode) {
        QPushButton* button = SSCommand1[std::size_t(mode)] =
            new QPushButton(QString::fromLatin1(kModeCaptions[mode][0]), central);
        button->setToolTip(QString::fromLatin1(kModeCaptions[mode][1]));
        connect(button, &QPushButton::clicked, this, [this, mode] { BreedProgramKids(mode); });
    }

    label(2, "Genes:");
    for (int gene = 0; gene < kProgramGeneCount; ++gene)
        Gene[std::size_t(gene)] = new QCheckBox(QString::fromLatin1(kGeneCaptions[gene]), central);
    Gene[std::size_t(ProgramGene::DaddyIsAnAlcoholic)]->setToolTip(
        QStringLiteral("Include Semi and Pitch Detune"));
    Gene[std::size_t(ProgramGene::DrumToMultisounds)]->setToolTip(
        QStringLiteral("When breeding Kids the DRUM Mode will be converted to OCS SINGLE or DOUBLE"));
    Check1 = new QCheckBox(QStringLiteral("Auto Dump"), central);
    Check1->setChecked(true);
    Check2 = new QCheckBox(QStringLiteral("Auto Edit"), central);
    Check2->setChecked(true);

    label(3, "Exclude parameters:");
    ListEn = new QListWidget(central);
    // Stays hidden until onLoad has filled it.
    ListEn->hide();
    connect(ListEn, &QListWidget::itemChanged, this, &SndMut::listEnChanged);
    buildKidsParameterSection(central);

    label(4, "The Kids:");
    label(5, "Top Offspring:");
    buildOffspringLists(central);
    // The base class notes the choice first, then the record is auditioned, and last the parameter
    // section reads this kid's value onto its scroll bar.
    forms::onEntryChosen(Kids, [this](int row) {
        kidChosen(row);
        audition(Kids, Mutants);
        SelectKidsParameter();
    });
    connect(Kids, &X3OffspringList::menuRequested, this, &SndMut::openKidsMenu);
    forms::onEntryChosen(TheBest, [this](int) { audition(TheBest, state().ProgramTopOffspring); });
    connect(TheBest, &X3OffspringList::menuRequested, this, &SndMut::openBestMenu);

    // Made after Kids and given the same geometry in resizeEvent, so it lies on top of the empty
    // list as a hint. It takes no keyboard focus.
    Text2 = new QPlainTextEdit(central);
    Text2->setReadOnly(true);
    Text2->setFocusPolicy(Qt::NoFocus);
    Text2->setPlainText(
        QStringLiteral("\nIf sound \"hangs\" - press space bar or click on another sound.\n \n"
                       "If you see weird names appear in Kids litter - that's OK! "));

    PBar = new QProgressBar(central);
    PBar->setRange(0, 100);
    PBar->setValue(0);
    PBar->setTextVisible(false);

    buildMenus();
    // The layout constants cover the content alone, so the menu bar's height is added. buildMenus
    // has to run before this for the size hint to count its entries.
    resize(twipsToPixelsRounded(kProgramGeneticsStartWidth),
           twipsToPixelsRounded(kProgramGeneticsStartHeight) + menuBar()->sizeHint().height());
}

void SndMut::buildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    mnuLibrarian = file->addAction(QStringLiteral("&Program Libralian"));
    // The template items are never shown.
    for (QAction* hidden : {file->addAction(QStringLiteral("Save Template")),
                            file->addAction(QStringLiteral("Load Template")), file->addSeparator()})
        hidden->setVisible(false);
    mnuExit = file->addAction(QStringLiteral("E&xit"));
    // A disabled blank entry that works as a spacer between "File" and "LIBRARIAN".
    menuBar()->addAction(QStringLiteral("    "))->setEnabled(false);
    mnuLibrary = menuBar()->addAction(QStringLiteral("&LIBRARIAN"));
    const auto showLibrary = [] {
        Lib_PR* library = forms().Lib_PR.get();
        // Clears just the minimized and maximized bits, so the library comes up at its normal size
        // and its other window states are kept.
        library->setWindowState(library->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
        library->showForm();
    };
    connect(mnuLibrarian, &QAction::triggered, this, showLibrary);
    connect(mnuLibrary, &QAction::triggered, this, showLibrary);
    connect(mnuExit, &QAction::triggered, this, [this] { unloadForm(); });

    mnuParent = new QMenu(this);
    for (int bank = 0; bank < int(mnuInsert.size()); ++bank) {
        mnuInsert[std::size_t(bank)] = mnuParent->addAction(QString::fromLatin1(kInsertCaptions[bank]));
        // One menu serves both parents: m_menuParent is read when the entry is triggered, while
        // the bank is fixed here for each entry.
        connect(mnuInsert[std::size_t(bank)], &QAction::triggered, this,
                [this, bank] { InsertFromBank(m_menuParent, bank); });
    }
    mnuInsertFile = mnuParent->addAction(QStringLiteral("Insert From File"));
    mnuInsertFile->setEnabled(false);
    mnuParent->addSeparator();
    mnuTransfer = mnuParent->addAction(QStringLiteral("Transfer to Kids"));
    connect(mnuTransfer, &QAction::triggered, this, [this] { TransferToKids(m_menuParent); });

    mnuKids = new QMenu(this);
    mnuKidCopy = mnuKids->addAction(QStringLiteral("&Copy"));
    mnuKidRename = mnuKids->addAction(QStringLiteral("&Rename "));
    mnuRenameAll = mnuKids->addAction(QStringLiteral("Rename All"));
    mnuPasteEffect = mnuKids->addAction(QStringLiteral("Paste Effect to All"));
    mnuFxWiz = mnuKids->addAction(QStringLiteral("Apply FX Wiz to Kids"));
    mnuKids->addSeparator();
    mnuMakeMommy = mnuKids->addAction(QStringLiteral("Make Mommy from Kids"));
    mnuMoveToBankA = mnuKids->addAction(QStringLiteral("Move All Kids to Bank A"));
    mnuKids->addSeparator();
    mnuRandomize = mnuKids->addMenu(QStringLiteral("Randomize Multisounds"));
    const char* const oscillators[3] = {"OSC 1", "OSC 2", "BOTH"};
    for (int which = 0; which < 3; ++which) {
        mnuRandomizeOsc[std::size_t(which)] =
            mnuRandomize->addAction(QString::fromLatin1(oscillators[which]));
        // The position in the submenu is cast to ProgramKidOscillators: 0 for "OSC 1", 1 for "OSC
        // 2" and 2 for "BOTH". The kids are changed in place and then listed anew.
        connect(mnuRandomizeOsc[std::size_t(which)], &QAction::triggered, this, [this, which] {
            RandomizeProgramKidMultisounds(Mutants, ProgramKidOscillators(which), geneticsGenerator());
            listKids();
        });
    }
    connect(mnuKidCopy, &QAction::triggered, this, [this] {
        if (hasSelectedKid()) state().ProgramClipboard = Mutants[Kids->currentRow()];
    });
    connect(mnuKidRename, &QAction::triggered, this, [this] { startRename(Renaming::Kid); });
    connect(mnuRenameAll, &QAction::triggered, this, [this] { startRename(Renaming::AllKids); });
    connect(mnuPasteEffect, &QAction::triggered, this, [this] {
        // The menu enables this entry for any clipboard that isn't empty, so the length still has
        // to be checked: with 108 bytes the kids stay as they are.
        if (state().X3EffectClipboard.size() < 109) return;
        PasteEffectToProgramKids(Mutants, state().X3EffectClipboard);
        listKids();
    });
    connect(mnuFxWiz, &QAction::triggered, this, [this] {
        // The effects are drawn from the programs in the first parent list, whether that shows a
        // bank or the window's own records.
        ApplyFxWizToProgramKids(Mutants, parentRecords(0), geneticsGenerator());
        listKids();
        Text2->hide();
    });
    connect(mnuMakeMommy, &QAction::triggered, this, &SndMut::MakeMommyFromKids);
    connect(mnuMoveToBankA, &QAction::triggered, this, &SndMut::MoveKidsToBankA);

    mnuBest = new QMenu(this);
    mnuBestRename = mnuBest->addAction(QStringLiteral("&Rename"));
    mnuBestCopy = mnuBest->addAction(QStringLiteral("&Copy"));
    mnuBest->addSeparator();
    mnuBestClear = mnuBest->addAction(QStringLiteral("C&lear Top Offspring"));
    mnuBest->addSeparator();
    mnuBestSave = mnuBest->addAction(QStringLiteral("Save As Program Library File"));
    connect(mnuBestRename, &QAction::triggered, this, [this] { startRename(Renaming::Top); });
    connect(mnuBestCopy, &QAction::triggered, this, [this] {
        // The row is checked against the records in the state and not just against the list, since
        // it is used to index the records.
        const int row = TheBest->currentRow();
        if (row >= 0 && row < state().ProgramTopOffspring.size())
            state().ProgramClipboard = state().ProgramTopOffspring[row];
    });
    connect(mnuBestClear, &QAction::triggered, this, [this] { clearTopOffspring(); });
    connect(mnuBestSave, &QAction::triggered, this, &SndMut::SaveTopOffspring);
}

void SndMut::onLoad() {
    HalvaneState& s = state();
    s.WindowLoadedFlags[X3WindowEntry::SndMut] = 1;
    const QStringList names = BuildGeneticsParameterNames();
    // Setting flags, check state and data on an entry makes the list emit itemChanged, and
    // listEnChanged would then flip the flags being set up here. The guard has to last for the
    // whole fill.
    const forms::WindowFill quiet(this, {ListEn});
    ListEn->clear();
    for (int k = 0; k < names.size(); ++k) {
        // The row number is also the parameter's number: breeding uses it as the index into the
        // exclusions, and the text starts with it, as in "11 " for the entry that is always
        // excluded.
        auto* entry = new QListWidgetItem(QString::number(k) + QLatin1Char(' ') + names[k], ListEn);
        entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
        entry->setCheckState(Qt::Unchecked);
        entry->setData(kExcludedRole, k == kAlwaysExcluded ? 1 : 0);
    }
    ListEn->show();
    {
        // The combo box copies the entries in the same order, because a click on row k of ListEn
        // chooses index k here. ListEn therefore has to be filled first.
        const forms::WindowFill quietToo(this, {compar});
        compar->clear();
        for (int k = 0; k < ListEn->count(); ++k)
            compar->addItem(ListEn->item(k)->text());
        // Adding to an empty combo box makes the first entry current. With -1 no parameter is
        // chosen, and the parameter section does nothing until one is.
        compar->setCurrentIndex(-1);
    }
    // The top offspring live in the state and are not cleared on unload, so those collected
    // earlier appear again.
    listTopOffspring();
    // A bank the X3 sends, or a file or the library replaces, renames the parent list showing it.
    stateChanges().showDataOn(this, *this, X3StateChange::ProgramBanks);
}

void SndMut::onUnload() {
    HalvaneState& s = state();
    s.WindowLoadedFlags[X3WindowEntry::SndMut] = 0;
    // The kids go with the window that bred them.
    s.ProgramKids.clear();
    // The choice refers to a row of the kids that have just been cleared.
    forgetKidChoice();
}

void SndMut::onActivate() {
    showData();
}

// With kNoParentBank the records are the window's own, as after MakeMommyFromKids; otherwise they
// come from the bank as it is now. The list is returned by value, so a caller can go on using it
// while the bank or the kids change.
QList<QByteArray> SndMut::parentRecords(int parent) const {
    const int bank = ParentBank[std::size_t(parent)];
    return bank == kNoParentBank ? ParentRecords[std::size_t(parent)] : state().programBanks.records(bank);
}

void SndMut::showData() {
    const forms::WindowFill filling(this);
    for (int parent = 0; parent < 2; ++parent) {
        // Makes the same distinction as parentRecords, so that row n on the screen stands for
        // record n of that list.
        const int bank = ParentBank[std::size_t(parent)];
        forms::showEntries(PrList[std::size_t(parent)],
                           bank == kNoParentBank ? X3RecordRowTexts(ParentRecords[std::size_t(parent)])
                                                 : X3ProgramListLines(state().programBanks, bank));
    }
    showOffspring(X3RecordRowTexts(Mutants));
}

// Flips the flag on a change instead of reading the tick: an entry that starts at 0 goes to 1 when
// ticked and back to 0 when unticked. Entry 11 leaves early and keeps the 1 from onLoad. Storing
// the flag emits itemChanged again, which without the guard would flip it straight back.
void SndMut::listEnChanged(QListWidgetItem* entry) {
    if (ListEn->row(entry) == kAlwaysExcluded) return;
    const forms::WindowFill quiet(this, {ListEn});
    entry->setData(kExcludedRole, entry->data(kExcludedRole).toInt() == 0 ? 1 : 0);
}

// A list can have a current row that isn't selected, so both are tested. The range checks come
// first: they make the row valid for Mutants and ensure there is a current item to ask.
bool SndMut::hasSelectedKid() const {
    const int row = Kids->currentRow();
    return row >= 0 && row < Mutants.size() && Kids->currentItem()->isSelected();
}

// Has to follow a change to Mutants, as it brings the rows back in step with the records and tells
// the base class that no kid is chosen any more. The list is hidden while it is refilled.
void SndMut::listKids() {
    PBar->setValue(0);
    Kids->hide();
    fillList(Kids, X3RecordRowTexts(Mutants));
    kidsListed();
    PBar->setValue(0);
    Kids->show();
}

// The checks run before anything is cleared, so a refused attempt leaves the previous litter in
// place. Empty parent lists are reported first, then a missing choice, then a record of the wrong
// length.
void SndMut::BreedProgramKids(int mode) {
    const QList<QByteArray> mothers = parentRecords(0);
    const QList<QByteArray> fathers = parentRecords(1);
    if (mothers.isEmpty() || fathers.isEmpty()) return X3ShowMessage(kNoParentsText);
    const int motherRow = PrList[0]->currentRow();
    const int fatherRow = PrList[1]->currentRow();
    if (motherRow < 0 || fatherRow < 0 || motherRow >= mothers.size() || fatherRow >= fathers.size())
        return X3ShowMessage(kSelectParentsText);
    const QByteArray mother = mothers[motherRow];
    const QByteArray father = fathers[fatherRow];
    // A father of another length is refused as a short mother is: breeding reads all 164 bytes.
    if (mother.size() != X3ProgramRecord::Length || father.size() != X3ProgramRecord::Length)
        return X3ShowMessage(kNoParentsText);

    PBar->setValue(0);
    // Rows and records are emptied together, so no row is left pointing at a kid that is gone.
    Kids->clear();
    Mutants.clear();
    const forms::WaitCursor busy;
    ProgramGeneOptions options;
    for (int gene = 0; gene < kProgramGeneCount; ++gene)
        options.genes[std::size_t(gene)] = Gene[std::size_t(gene)]->isChecked();
    // Stops at the shorter of the bred bytes and the listed parameters; bytes without an entry
    // keep the default of the options.
    for (int k = 0; k < kProgramBredBytes && k < ListEn->count(); ++k)
        options.excluded[std::size_t(k)] = ListEn->item(k)->data(kExcludedRole).toInt() == 1;
    Kids->hide();
    // The qualifier is needed because the member function of the same name would otherwise hide
    // the free one. The whole mother list goes along with the chosen mother, and the callback
    // moves the progress bar with the kid number until listKids sets it back to 0.
    Mutants = halvane::BreedProgramKids(mother, father, mothers, ProgramBreedMode(mode), options,
                                        geneticsGenerator(), [this](int kid) { PBar->setValue(kid); });
    listKids();
    // Comes after listKids, which shows the list again; a hidden list could not take the focus.
    Kids->setFocus();
}

void SndMut::SSCommand2_Click() {
    const int row = PrList[0]->currentRow();
    const QList<QByteArray> mothers = parentRecords(0);
    // Returns without a message when the first parent list holds fewer records than a full litter
    // or has no valid current row; the kids then stay as they were.
    if (mothers.size() < kProgramKidCount || row < 0 || row >= mothers.size()) return;
    const forms::WaitCursor busy;
    Mutants = ProgramKidCopies(mothers[row]);
    listKids();
    Text2->hide();
    Kids->setFocus();
}

void SndMut::InsertFromBank(int parent, int bank) {
    const X3ProgramBanks& banks = state().programBanks;
    // An empty bank leaves the parent list and its source unchanged.
    if (banks.bankSize(bank) == 0) return;
    FillProgramList(state().programBanks, bank, *PrList[std::size_t(parent)]);
    // From here on the list follows the bank, so the window's own records are no longer read and
    // can be dropped.
    ParentBank[std::size_t(parent)] = bank;
    ParentRecords[std::size_t(parent)].clear();
}

void SndMut::TransferToKids(int parent) {
    // Replaces the whole litter with kids made from this parent's records.
    Mutants = ProgramKidsFromList(parentRecords(parent));
    listKids();
    Text2->hide();
}

void SndMut::MakeMommyFromKids() {
    // Works with a full litter only; a smaller one leaves the first parent as it is.
    if (Mutants.size() != kProgramKidCount) return;
    ParentBank[0] = kNoParentBank;
    // This is a copy, so breeding again, which clears Mutants, does not empty the new mommy.
    ParentRecords[0] = Mutants;
    fillList(PrList[0], X3RecordRowTexts(Mutants));
}

void SndMut::MoveKidsToBankA() {
    if (Mutants.size() != kProgramKidCount) return;
    HalvaneState& s = state();
    const forms::WaitCursor busy;
    // Kid n overwrites program n of bank A. Mutants is not cleared, so the kids also stay in their
    // list.
    for (int n = 0; n < kProgramKidCount; ++n)
        s.programBanks.setRecord(X3ProgramBanks::A, n, Mutants[n]);
    stateChanges().changed(X3StateChange::ProgramBanks, this);
    showData(); // a parent list may show bank A
}

void SndMut::renameAllKids(const QString& text) {
    RenameAllProgramKids(Mutants, text);
    listKids();
}

void SndMut::SaveTopOffspring() {
    // The dialog is shared with the other file commands, so the previous name is cleared and the
    // filter and title are set before it opens. Nothing is written when the user cancels or the
    // name is empty.
    X3CommonDialog& dialog = FileX().FileDial;
    dialog.FileName.clear();
    dialog.DefaultExt = QStringLiteral("npl");
    dialog.Filter = QStringLiteral("Program Library (*.npl)|*.npl");
    dialog.DialogTitle = QStringLiteral("Save X3 Program File");
    dialog.Flags = kX3SaveDialogFlags;
    if (!dialog.ShowSave() || dialog.FileName.isEmpty()) return;
    WriteStringToFile(dialog.FileName, X3JoinLibraryRecords(state().ProgramTopOffspring));
}

void SndMut::openParentMenu(int parent) {
    // popup() returns at once and the entry is triggered later, so the parent has to be kept in a
    // member until then.
    m_menuParent = parent;
    mnuParent->popup(QCursor::pos());
}

void SndMut::openKidsMenu() {
    if (!hasSelectedKid()) return;
    // The caption is rebuilt at each opening to name the kid that would be copied.
    mnuKidCopy->setText(QStringLiteral("&Copy ") + Kids->currentItem()->text());
    mnuPasteEffect->setEnabled(!state().X3EffectClipboard.isEmpty());
    mnuKids->popup(QCursor::pos());
}

void SndMut::openBestMenu() {
    // Either a missing or an unselected current row keeps the menu closed, so its text can be read
    // below.
    if (!TheBest->currentItem() || !TheBest->currentItem()->isSelected()) return;
    mnuBestCopy->setText(QStringLiteral("&Copy ") + TheBest->currentItem()->text());
    mnuBest->popup(QCursor::pos());
}

void SndMut::resizeEvent(QResizeEvent* event) {
    X3KeyPlayingForm::resizeEvent(event);
    const QWidget* area = forms::windowContent(this);
    const int width = area->width();
    const int height = area->height();
    // Most controls keep a fixed place; the exclusion list, the kids and the progress bar stretch
    // to this edge.
    const int right = width - twipsToPixelsRounded(kRightMargin);

    m_labels[0]->move(twipsToPixelsRounded(kMargin), twipsToPixelsRounded(kLabelTop));
    m_labels[1]->move(twipsToPixelsRounded(kMargin + kListWidth + kColumnGap),
                      twipsToPixelsRounded(kLabelTop));
    PrList[0]->setGeometry(twipRectRounded(kMargin, kListTop, kListWidth, kListHeight));
    PrList[1]->setGeometry(
        twipRectRounded(kMargin + kListWidth + kColumnGap, kListTop, kListWidth, kListHeight));
    SSCommand2->setGeometry(twipRectRounded(kProgramGeneticsButtonsLeft, kListTop, kButtonWidth, kProgramGeneticsButtonHeight));
    // The first slot belongs to SSCommand2, hence mode + 1: mode 4 lands at 300 + 5 * 420 = 2400.
    for (int mode = 0; mode < int(SSCommand1.size()); ++mode)
        SSCommand1[std::size_t(mode)]->setGeometry(
            twipRectRounded(kProgramGeneticsButtonsLeft, kListTop + (mode + 1) * kButtonStep, kButtonWidth, kProgramGeneticsButtonHeight));
    m_labels[2]->move(twipsToPixelsRounded(kGenesLeft), twipsToPixelsRounded(kLabelTop));
    for (int gene = 0; gene < kProgramGeneCount; ++gene)
        Gene[std::size_t(gene)]->setGeometry(
            twipRectRounded(kGenesLeft, kListTop + gene * kGeneStep, kGeneWidth, kControlHeight));
    // Uses the same spacing as the genes: the seven captions fill rows 0 to 6, row 7 stays blank,
    // and the two boxes take rows 8 and 9, at 2700 and 3000.
    Check1->setGeometry(twipRectRounded(kGenesLeft, kListTop + 8 * kGeneStep, kGeneWidth, kControlHeight));
    Check2->setGeometry(twipRectRounded(kGenesLeft, kListTop + 9 * kGeneStep, kGeneWidth, kControlHeight));
    m_labels[3]->move(twipsToPixelsRounded(kListEnLeft), twipsToPixelsRounded(kLabelTop));
    ListEn->setGeometry(twipsToPixelsRounded(kListEnLeft), twipsToPixelsRounded(kListTop),
                        std::max(right - twipsToPixelsRounded(kListEnLeft), 1),
                        twipsToPixelsRounded(kListHeight));

    // Kids reach to the right and bottom margins; the top offspring take their height.
    const int kidsTop = twipsToPixelsRounded(kProgramGeneticsKidsTop);
    // The lower bound of 1 keeps the height positive when the window is shorter than the fixed
    // rows above.
    const int kidsHeight = std::max(height - twipsToPixelsRounded(kBottomMargin) - kidsTop, 1);
    m_labels[4]->move(twipsToPixelsRounded(kKidsLeft), twipsToPixelsRounded(kKidsLabelTop));
    m_labels[5]->move(twipsToPixelsRounded(kMargin), twipsToPixelsRounded(kKidsLabelTop));
    Kids->setGeometry(twipsToPixelsRounded(kKidsLeft), kidsTop,
                      std::max(right - twipsToPixelsRounded(kKidsLeft), 1), kidsHeight);
    TheBest->setGeometry(twipsToPixelsRounded(kMargin), kidsTop, twipsToPixelsRounded(kListWidth),
                         kidsHeight);
    // The rename box starts 60 above the labels, at 3780, and with its height of 300 ends at 4080,
    // exactly where the lists begin.
    Text1->setGeometry(twipRectRounded(kRenameLeft, kKidsLabelTop - 60, kRenameWidth, kControlHeight));
    // Has to follow the placing of Kids, whose geometry it copies.
    Text2->setGeometry(Kids->geometry());
    // Sits inside the bottom margin: of its 700 twips, 120 are the gap under the kids and 300 the
    // bar, which leaves 280 below.
    PBar->setGeometry(twipsToPixelsRounded(kMargin),
                      height - twipsToPixelsRounded(kBottomMargin) + twipsToPixelsRounded(kColumnGap),
                      std::max(right - twipsToPixelsRounded(kMargin), 1),
                      twipsToPixelsRounded(kProgressHeight));

    placeKidsParameterSection();

    // As many columns as whole parent-list widths fit in the kids' width, plus one.
    const int columns = Kids->width() / std::max(PrList[0]->width(), 1) + 1;
    // If the kids are 800 pixels wide and a parent list 160, there are 800 / 160 + 1 = 6 columns.
    // With 798 pixels inside the frame, 796 / 6 gives cells of 132, and rounding down makes sure
    // the six fit side by side.
    const int kidsInside = Kids->contentsRect().width() - 2;
    Kids->setGridSize(QSize(std::max(kidsInside / columns, 1), Kids->fontMetrics().height() + 2));
}

} // namespace halvane
