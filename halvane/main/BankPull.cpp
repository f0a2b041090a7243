#include "halvane/main/BankPull.h"

#include "halvane/Forms.h"
#include "halvane/State.h"
#include "halvane/main/MidiSetupWindow.h"
#include "halvane/main/TransferWindow.h"
#include "halvane/midi/ReceivePath.h"
#include "halvane/midi/X3Gate.h"
#include "halvane/midi/X3Messages.h"
#include "halvane/midi/X3Senders.h"
#include "halvane/procedures/BankChoice.h"
#include "platform/forms/FillingControls.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <iterator>
#include <utility>

namespace halvane {

namespace {

constexpr int kTickMs = 10;

const QString StartText = QStringLiteral("Start");
const QString CancelText = QStringLiteral("Cancel");

// The bank of the edit mode, the one the main window shows.
int currentBank() {
    const HalvaneState& s = state();
    return s.X3EditMode == X3EditModes::Combination ? s.CurrentCombinationBank : s.CurrentProgramBank;
}

} // namespace

QString X3BankButtonCaption(int bank) {
    static const char* const captions[] = {"Bank A", "Bank B", "Bank C", "Bank D", "GM Bank"};
    if (bank < 0 || bank >= int(std::size(captions))) return {};
    return QString::fromLatin1(captions[bank]);
}

PullB::PullB() {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    auto* central = new QWidget(this);
    auto* grid = new QGridLayout(central);

    Progress = new QProgressBar(central);
    Progress->setTextVisible(false);
    Progress->setRange(0, kX3PullBarMaximum);
    Progress->setValue(0);
    grid->addWidget(Progress, 0, 0, 1, 3);

    Label1 = new QLabel(QStringLiteral("Received:"), central);
    SSRec = new QLabel(central);
    SSRec->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    grid->addWidget(Label1, 1, 0);
    grid->addWidget(SSRec, 1, 1, 1, 2);

    TimeInV = new QScrollBar(Qt::Horizontal, central);
    TimeInV->setRange(1, kSlowestDelayFactor);
    TimeInV->setValue(1);
    TimeInP = new QLabel(central);
    TimeInP->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    TimeInP->setToolTip(QStringLiteral("Time interval"));
    grid->addWidget(TimeInV, 2, 0, 1, 2);
    grid->addWidget(TimeInP, 2, 2);

    SSPanel1 = new QPushButton(StartText, central);
    SSPanel1->setAutoDefault(false);
    SSExit = new QPushButton(QStringLiteral("Exit"), central);
    SSExit->setAutoDefault(false);
    grid->addWidget(SSPanel1, 3, 0);
    grid->addWidget(SSExit, 3, 2);
    setCentralWidget(central);

    connect(TimeInV, &QScrollBar::valueChanged, this, &PullB::TimeInV_Change);
    connect(SSPanel1, &QPushButton::clicked, this, &PullB::SSPanel1_Click);
    connect(SSExit, &QPushButton::clicked, this, &PullB::SSExit_Click);
}

void PullB::onLoad() {
    m_mode = state().X3EditMode;
    TimeInV_Change();
    installBankPullCallPoints();
    stateChanges().showDataOn(this, *this, X3StateChange::Transfers);
    // A window loaded again starts from a pull that has not begun, on the bank the main window shows.
    state().BankPullProgress = X3BankPullProgress();
    state().BankPullProgress.bank = currentBank();
    stateChanges().changed(X3StateChange::Transfers);
    // The window works on a bank of the mode it was opened in: when the X3 leaves that mode (its
    // PROG or COMBI button), Start would pull a bank of another mode, so the window goes, as the
    // editors of that mode do.
    stateChanges().listen(this, X3StateChange::Mode, [this](forms::StateChanges::Kinds) {
        if (state().X3EditMode != m_mode) unloadForm();
    });
}

void installBankPullCallPoints() {
    x3ReceiveHooks().bankPull = [] { X3BankPullMessageArrived(); };
}

void PullB::showData() {
    const forms::WindowFill filling(this);
    const X3BankPullProgress& progress = state().BankPullProgress;
    setWindowTitle(QStringLiteral("Pull Program ") + X3BankButtonCaption(progress.bank));
    Progress->setRange(0, progress.barMaximum);
    Progress->setValue(progress.barValue);
    SSRec->setText(progress.received);
    SSPanel1->setText(progress.pulling ? CancelText : StartText);
}

void PullB::onActivate() {
    TimeInV_Change();
    showData();
}

bool PullB::isPulling() const {
    return X3TransferRuns(X3TransferKind::BankPull);
}

void PullB::onUnload() {
    X3StopBankPull();
    // The main window lists the bank again; after the X3 left the bank's mode it lists the new
    // mode's bank already, and selecting an item there would override the X3's own choice. A
    // choice the user made during the pull was made as the pull ended: the X3 plays it already.
    const bool chosen = std::exchange(m_endedInTheUsersChoice, false);
    if (state().X3EditMode == m_mode)
        X3ChooseBank(currentBank(), chosen ? X3BankChoice::ListedOnly : X3BankChoice::Chosen);
}

void PullB::TimeInV_Change() {
    const int delay = TimeInV->value() * kTickMs;
    X3SetBankPullDelay(delay);
    TimeInP->setText(QString::number(delay) + QStringLiteral(" mS"));
}

void PullB::SSPanel1_Click() {
    if (isPulling())
        X3StopBankPull();
    else
        X3StartBankPull(this, [this](X3BankPullEnd how, bool usersChoiceMade) {
            m_endedInTheUsersChoice = usersChoiceMade;
            // A pull that took its bank closes its window; one stopped leaves it up.
            if (how == X3BankPullEnd::Taken) unloadForm();
        });
}

void PullB::SSExit_Click() {
    unloadForm();
}

void X3ShowBankPull() {
    forms().PullB->showModal();
}

} // namespace halvane
