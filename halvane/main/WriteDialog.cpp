#include "halvane/main/WriteDialog.h"

#include "halvane/ControlHelpers.h"
#include "halvane/Forms.h"
#include "halvane/State.h"
#include "halvane/data/BankLists.h"
#include "halvane/data/DefaultRecords.h"
#include "halvane/data/X3Banks.h"
#include "halvane/data/X3NameField.h"
#include "halvane/files/PatchNameFiles.h"
#include "halvane/midi/X3Gate.h"
#include "halvane/midi/X3Messages.h"
#include "halvane/midi/X3Senders.h"
#include "halvane/models/EditedCurrent.h"
#include "platform/forms/FillingControls.h"
#include "platform/forms/ListChoice.h"
#include "platform/forms/ListEntries.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace halvane {

namespace {

constexpr int kWriteDialogNameBoxLength = 16;
constexpr int kWritableBanks = 2;
const QColor kChosenBankColour(0xFF, 0x00, 0x00);

void writeDialogSetTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::ButtonText, colour);
    widget->setPalette(palette);
}

bool writeDialogIsItemMode(int mode) {
    return mode == X3EditModes::Program || mode == X3EditModes::Combination;
}

const QByteArray& currentItem(int mode) {
    const HalvaneState& s = state();
    return mode == X3EditModes::Program ? s.X3CurrentProgram : s.X3CurrentCombination;
}

} // namespace

writec::writec() {
    setWindowTitle(QStringLiteral("Write"));
    // No close box: the dialog ends by "&Write" or "&Cancel".
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    Label1 = new QLabel(QStringLiteral("Select New Location:"), central);
    layout->addWidget(Label1);

    auto* banks = new QHBoxLayout;
    const char* const captions[kWritableBanks] = {"A", "B"};
    const char* const tips[kWritableBanks] = {"Ram Bank A", "Ram Bank B"};
    for (int bank = 0; bank < kWritableBanks; ++bank) {
        auto* button = new QPushButton(QString::fromLatin1(captions[bank]), central);
        button->setToolTip(QString::fromLatin1(tips[bank]));
        button->setCheckable(true);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, bank] { SSBnk_Click(bank); });
        SSBnk[std::size_t(bank)] = button;
        banks->addWidget(button);
    }
    banks->addStretch(1);
    layout->addLayout(banks);

    Combo1 = new QListWidget(central);
    Combo1->setMinimumHeight(220);
    forms::onEntryChosen(Combo1, [this](int row) { Combo1_Click(row); });
    layout->addWidget(Combo1, 1);

    scnam = new QLineEdit(central);
    scnam->setMaxLength(kWriteDialogNameBoxLength);
    scnam->setToolTip(QStringLiteral("Rename"));
    X3MarkTypingBox(scnam); // typing a name plays no notes
    layout->addWidget(scnam);

    Label2 = new QLabel(central);
    layout->addWidget(Label2);

    UCSChek = new QCheckBox(QStringLiteral("Update Cubase Script"), central);
    UCSChek->setToolTip(QStringLiteral("Automatic Script update - To set path use PatchView"));
    connect(UCSChek, &QCheckBox::stateChanged, this, [this] { UCSChek_Click(); });
    layout->addWidget(UCSChek);

    auto* buttons = new QHBoxLayout;
    Command2 = new QPushButton(QStringLiteral("&Write"), central);
    Command1 = new QPushButton(QStringLiteral("&Cancel"), central);
    Command2->setAutoDefault(false);
    Command1->setAutoDefault(false);
    connect(Command2, &QPushButton::clicked, this, &writec::Command2_Click);
    connect(Command1, &QPushButton::clicked, this, &writec::Command1_Click);
    buttons->addWidget(Command2);
    buttons->addWidget(Command1);
    layout->addLayout(buttons);
    setCentralWidget(central);
    resize(300, 420);

    // Banks the X3 sends while the dialog is up: the user picks places by the names they now hold.
    stateChanges().showDataOn(this, *this, X3StateChange::ProgramBanks | X3StateChange::CombinationBanks);
    // The place chosen is a place among the items of the mode the dialog was opened in: in another
    // mode it would overwrite an item of another kind, so the dialog goes with its mode.
    stateChanges().listen(this, X3StateChange::Mode, [this](forms::StateChanges::Kinds) {
        if (state().X3EditMode != m_mode) unloadForm();
    });
}

void writec::onLoad() {
    const HalvaneState& s = state();
    m_mode = s.X3EditMode;
    if (!writeDialogIsItemMode(m_mode)) return;
    const int bank = m_mode == X3EditModes::Program ? s.CurrentProgramBank : s.CurrentCombinationBank;
    // Only RAM banks A and B can be written: from C, D or the GM bank the dialog starts at A.
    SSBnk_Click(bank == X3ProgramBanks::B ? X3ProgramBanks::B : X3ProgramBanks::A);
}

void writec::SSBnk_Click(int bank) {
    if (bank < 0 || bank >= kWritableBanks) return;
    for (QPushButton* button : SSBnk) {
        writeDialogSetTextColour(button, Qt::black);
        button->setChecked(false);
    }
    writeDialogSetTextColour(SSBnk[std::size_t(bank)], kChosenBankColour);
    SSBnk[std::size_t(bank)]->setChecked(true);
    m_bank = bank;

    // A bank chosen offers the place of the item being edited.
    const HalvaneState& s = state();
    m_place = m_mode == X3EditModes::Program ? s.CurrentProgramNumber : s.CurrentCombinationNumber;
    showData();
    if (m_place > 0) Combo1->scrollToItem(Combo1->item(m_place), QAbstractItemView::PositionAtTop);
}

void writec::showData() {
    const forms::WindowFill filling(this);
    const QStringList lines = m_mode == X3EditModes::Program       ? X3ProgramListLines(state().programBanks, m_bank)
                              : m_mode == X3EditModes::Combination ? X3CombinationListLines(state().combinationBanks, m_bank)
                                                                   : QStringList();
    forms::showEntries(Combo1, lines);
    showPlace(m_place);
}

void writec::showPlace(int row) {
    const QListWidgetItem* entry = row >= 0 ? Combo1->item(row) : nullptr;
    if (!entry) {
        // Nowhere to write (a GM program above 99, say).
        m_place = -1;
        Combo1->setCurrentRow(-1);
        Label2->clear();
        return;
    }
    m_place = row;
    Combo1->setCurrentRow(row);
    const QString destination =
        (m_bank == 0 ? QStringLiteral("  >>> A: ") : QStringLiteral("  >>> B: ")) + entry->text();
    if (Label2->text() != destination) Label2->setText(destination);
}

void writec::Combo1_Click(int row) {
    showPlace(row);
}

void writec::onActivate() {
    const HalvaneState& s = state();
    const forms::WindowFill filling(this, {UCSChek, scnam});
    UCSChek->setChecked(s.UpdateCubaseScriptFlag != 0);
    m_item = currentItem(m_mode);
    scnam->setText(QString::fromLatin1(m_item.left(kX3NameLength)));
    setWindowTitle(QStringLiteral("Write ") + scnam->text());
    showData();
}

void writec::UCSChek_Click() {
    state().UpdateCubaseScriptFlag = UCSChek->isChecked() ? 1 : 0;
}

void writec::Command2_Click() {
    HalvaneState& s = state();
    // Another mode closed the dialog as it came; nothing of this mode's place goes to another kind.
    if (s.X3EditMode != m_mode || !writeDialogIsItemMode(m_mode)) return;
    // While the dialog waited the X3 may have sent another item: the dialog then shows the item it
    // would now write, under its own name, and writes when asked again, never one item under the
    // other's name. The bank and place the user chose stay.
    if (currentItem(m_mode) != m_item) {
        onActivate();
        return;
    }
    const int number = m_place;
    // Nowhere chosen (opened from the GM bank above 99, say): nothing is written.
    if (number < 0) return;
    if (m_mode == X3EditModes::Program)
        s.X3CurrentProgramName = X3HeldName(scnam->text());
    else
        s.X3CurrentCombinationName = X3HeldName(scnam->text());
    {
        // Held behind a transfer, the dump and the write wait as one: the write stores that dump.
        const X3StoredUnit unit;
        X3SendEditedCurrent();
        X3SendWriteRequest(m_bank, number);
    }
    if (s.UpdateCubaseScriptFlag != 0) {
        QString script;
        UpdateCubaseScriptFile(script);
    }
    unloadForm();
}

void writec::Command1_Click() {
    unloadForm();
}

void X3ShowWriteDialog() {
    if (!writeDialogIsItemMode(state().X3EditMode)) return;
    forms().writec->showModal();
}

} // namespace halvane
