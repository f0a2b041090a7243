#include "halvane/main/WriteDialog.h"

#include "halvane/Forms.h"
#include "halvane/State.h"
#include "halvane/data/BankLists.h"
#include "halvane/data/DefaultRecords.h"
#include "halvane/data/X3Banks.h"
#include "halvane/data/X3NameField.h"
#include "halvane/files/PatchNameFiles.h"
#include "halvane/midi/X3Messages.h"
#include "halvane/midi/X3Senders.h"
#include "platform/forms/ListChoice.h"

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

constexpr int kNameBoxLength = 16;
constexpr int kWritableBanks = 2;
const QColor kChosenBankColour(0xFF, 0x00, 0x00);

void setTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::ButtonText, colour);
    widget->setPalette(palette);
}

bool isProgramMode() {
    return state().X3EditMode == X3EditModes::Program;
}

bool isItemMode() {
    const int mode = state().X3EditMode;
    return mode == X3EditModes::Program || mode == X3EditModes::Combination;
}

const QByteArray& currentItem() {
    const HalvaneState& s = state();
    return isProgramMode() ? s.X3CurrentProgram : s.X3CurrentCombination;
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
    scnam->setMaxLength(kNameBoxLength);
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
    stateChanges().listen(this, X3StateChange::ProgramBanks | X3StateChange::CombinationBanks,
                          [this](forms::StateChanges::Kinds) { showBank(); });
}

void writec::onLoad() {
    const HalvaneState& s = state();
    if (!isItemMode()) return;
    const int bank = isProgramMode() ? s.CurrentProgramBank : s.CurrentCombinationBank;
    // Only RAM banks A and B can be written: from C, D or the GM bank the dialog starts at A.
    SSBnk_Click(bank == X3ProgramBanks::B ? X3ProgramBanks::B : X3ProgramBanks::A);
}

void writec::SSBnk_Click(int bank) {
    if (bank < 0 || bank >= kWritableBanks) return;
    for (QPushButton* button : SSBnk) {
        setTextColour(button, Qt::black);
        button->setChecked(false);
    }
    setTextColour(SSBnk[std::size_t(bank)], kChosenBankColour);
    SSBnk[std::size_t(bank)]->setChecked(true);
    m_bank = bank;

    // A bank chosen offers the place of the item being edited.
    const HalvaneState& s = state();
    m_place = isProgramMode() ? s.CurrentProgramNumber : s.CurrentCombinationNumber;
    showBank();
    if (m_place > 0) Combo1->scrollToItem(Combo1->item(m_place), QAbstractItemView::PositionAtTop);
}

void writec::showBank() {
    if (isProgramMode())
        FillProgramList(m_bank, *Combo1);
    else if (state().X3EditMode == X3EditModes::Combination)
        FillCombinationList(m_bank, *Combo1);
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
    Label2->setText((m_bank == 0 ? QStringLiteral("  >>> A: ") : QStringLiteral("  >>> B: ")) +
                    entry->text());
}

void writec::Combo1_Click(int row) {
    showPlace(row);
}

void writec::onActivate() {
    const HalvaneState& s = state();
    UCSChek->setChecked(s.UpdateCubaseScriptFlag != 0);
    m_mode = s.X3EditMode;
    m_item = currentItem();
    scnam->setText(QString::fromLatin1(m_item.left(kX3NameLength)));
    setWindowTitle(QStringLiteral("Write ") + scnam->text());
}

void writec::UCSChek_Click() {
    state().UpdateCubaseScriptFlag = UCSChek->isChecked() ? 1 : 0;
}

void writec::Command2_Click() {
    HalvaneState& s = state();
    // While the dialog waited the X3 may have sent another item or reported another mode: the
    // dialog then shows the item it would now write, under its own name, and writes when asked
    // again, never one item under the other's name. The bank and place the user chose stay.
    if (s.X3EditMode != m_mode || currentItem() != m_item) {
        showBank();
        onActivate();
        return;
    }
    const int number = m_place;
    // Nowhere chosen (opened from the GM bank above 99, say): nothing is written.
    if (number < 0 || !isItemMode()) return;
    if (isProgramMode())
        s.X3CurrentProgramName = X3HeldName(scnam->text());
    else
        s.X3CurrentCombinationName = X3HeldName(scnam->text());
    X3SendEditedCurrent();
    X3SendWriteRequest(m_bank, number);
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
    if (!isItemMode()) return;
    forms().writec->showModal();
}

} // namespace halvane
