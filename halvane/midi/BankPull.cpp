#include "halvane/midi/BankPull.h"

#include "halvane/Forms.h"
#include "halvane/State.h"
#include "halvane/data/CardCaches.h"
#include "halvane/data/DefaultRecords.h"
#include "halvane/data/X3Dumps.h"
#include "halvane/main/BankChoice.h"
#include "halvane/main/MessageWindow.h"
#include "halvane/midi/MidiSetupWindow.h"
#include "halvane/midi/ReceivePath.h"
#include "halvane/midi/SelectionSequence.h"
#include "halvane/midi/TransferWindow.h"
#include "halvane/midi/X3Messages.h"
#include "halvane/midi/X3Ports.h"
#include "halvane/midi/X3Senders.h"
#include "halvane/midi/X3Transfers.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <iterator>

namespace halvane {

namespace {

constexpr int kTickMs = 10;
constexpr uint8_t kBankPullControlChange = 0xB0;
constexpr uint8_t kBankPullProgramChange = 0xC0;
constexpr uint8_t kBankSelectLow = 32;

const QString StartText = QStringLiteral("Start");
const QString CancelText = QStringLiteral("Cancel");

uint8_t channelStatus(uint8_t status) {
    return uint8_t(status | (state().X3GlobalChannel & 0x0F));
}

QByteArray joined(const QList<QByteArray>& records) {
    QByteArray all;
    for (const QByteArray& record : records)
        all.append(record);
    return all;
}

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
    Progress->setRange(0, kBarMaximum);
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

    Timer1.setInterval(kTickMs);
    ReplyTm.setSingleShot(true);
    ReplyTm.setInterval(kX3PullReplyLimitMs);
    connect(&Timer1, &QTimer::timeout, this, &PullB::Timer1_Timer);
    connect(&ReplyTm, &QTimer::timeout, this, &PullB::ReplyTm_Timer);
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
    changeProgress([](X3BankPullProgress& progress) {
        progress = X3BankPullProgress();
        progress.bank = currentBank();
    });
    // The window works on a bank of the mode it was opened in: when the X3 leaves that mode (its
    // PROG or COMBI button), Start would pull a bank of another mode, so the window goes, as the
    // editors of that mode do.
    stateChanges().listen(this, X3StateChange::Mode, [this](forms::StateChanges::Kinds) {
        if (state().X3EditMode != m_mode) unloadForm();
    });
}

void installBankPullCallPoints() {
    x3ReceiveHooks().bankPull = [] {
        if (forms().PullB.isLoaded()) forms().PullB->Puling01w();
    };
    x3SenderHooks().currentRequested = [] {
        if (forms().PullB.isLoaded()) forms().PullB->requestWentOut();
    };
}

void PullB::showData() {
    const X3FillingControls filling(this);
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

void PullB::changeProgress(const std::function<void(X3BankPullProgress&)>& change) {
    change(state().BankPullProgress);
    stateChanges().changed(X3StateChange::Transfers);
}

void PullB::onUnload() {
    Timer1.stop();
    ReplyTm.stop();
    m_kind = Kind::None;
    state().BankPullAwaitingAnswer = false;
    X3TransferEnds(X3TransferKind::BankPull);
    // The main window lists the bank again; after the X3 left the bank's mode it lists the new
    // mode's bank already, and selecting an item there would override the X3's own choice.
    if (state().X3EditMode == m_mode) X3ChooseBank(currentBank(), X3BankChoice::Chosen);
}

void PullB::TimeInV_Change() {
    Timer1.setInterval(TimeInV->value() * kTickMs);
    TimeInP->setText(QString::number(Timer1.interval()) + QStringLiteral(" mS"));
}

void PullB::SSPanel1_Click() {
    if (isPulling())
        stop();
    else
        start();
}

void PullB::SSExit_Click() {
    unloadForm();
}

void PullB::start() {
    HalvaneState& s = state();
    if (X3TransferStartWaits([this](const QString& text) {
            changeProgress([&text](X3BankPullProgress& progress) { progress.received = text; });
        }))
        return;
    // Only a program or a combination bank can be pulled: in any other mode there is nothing to
    // ask for, and a pull that asks for nothing would hold the receive path for ever.
    if (s.X3EditMode == X3EditModes::Program) {
        m_kind = Kind::Programs;
        m_bank = s.CurrentProgramBank;
        m_itemCount = s.programBanks.bankSize(m_bank);
    } else if (s.X3EditMode == X3EditModes::Combination) {
        m_kind = Kind::Combinations;
        m_bank = s.CurrentCombinationBank;
        m_itemCount = s.combinationBanks.bankSize(m_bank);
    } else {
        return;
    }
    if (m_itemCount <= 0) {
        m_kind = Kind::None;
        return;
    }
    Pull_T = 0;
    state().BankPullAwaitingAnswer = false;
    X3TransferBegins(X3TransferKind::BankPull);
    state().PulledItems.clear();
    changeProgress([](X3BankPullProgress& progress) {
        progress.barMaximum = kBarMaximum;
        progress.barValue = 0;
    });
    requestNext();
    changeProgress([](X3BankPullProgress& progress) { progress.pulling = true; });
}

void PullB::stop() {
    m_kind = Kind::None;
    state().BankPullAwaitingAnswer = false;
    Timer1.stop();
    ReplyTm.stop();
    state().PulledItems.clear();
    X3TransferEnds(X3TransferKind::BankPull);
    changeProgress([](X3BankPullProgress& progress) {
        progress.barValue = 0;
        progress.pulling = false;
    });
}

void PullB::requestNext() {
    ReplyTm.start();
    if (m_kind == Kind::Programs)
        PullRequestNextProgram();
    else
        PullRequestNextCombination();
}

void PullB::PullRequestNextProgram() {
    // The program asked for becomes the current one, played on the X3 and asked for as a click on
    // its entry in the main window's list would.
    state().CurrentProgramNumber = Pull_T;
    stateChanges().changed(X3StateChange::Place, this);
    const X3TransferOwnSends own;
    X3SelectCurrentProgram();
}

void PullB::PullRequestNextCombination() {
    MidiioLib::MIDIOutput& output = X3Output();
    output.sendShort(channelStatus(kBankPullControlChange), kBankSelectLow, uint8_t(m_bank));
    output.sendShort(channelStatus(kBankPullProgramChange), uint8_t(Pull_T), 0);
    Timer1.start();
}

void PullB::Timer1_Timer() {
    Timer1.stop();
    if (!isPulling()) return;
    ReplyTm.start();
    X3RequestCurrent();
}

void PullB::ReplyTm_Timer() {
    ReplyTm.stop();
    if (!isPulling()) return;
    stop();
    X3ShowMessage(X3PullNoReplyText);
}

void PullB::requestWentOut() {
    if (isPulling()) state().BankPullAwaitingAnswer = true;
}

bool PullB::pullsIn(int mode) const {
    if (m_kind == Kind::Programs) return mode == X3ModeByte::ProgramPlay || mode == X3ModeByte::ProgramEdit;
    return mode == X3ModeByte::CombinationPlay || mode == X3ModeByte::CombinationEdit;
}

void PullB::Puling01w() {
    const QByteArray& message = state().X3ReceivedMessage;
    const std::optional<int> mode = X3ReportedMode(message);
    // The user changed the X3's mode (its PROG or COMBI button): what it answers from now on is no
    // item of this bank. The pull stops with the bank and the card caches as they were, and the
    // program follows the X3 into its mode as it does without a pull (and this window goes).
    if (mode && !pullsIn(*mode)) {
        // A program is asked for by the main list's selection sequence: in the new mode it would
        // put the X3 into that mode's edit and ask for its item.
        if (m_kind == Kind::Programs) selectionSequence().stop();
        stop();
    }
    if (!mode && takeAsItem(message)) return;
    // Any other message (a status reply, the other kind's dump, an item the X3 sends by itself
    // before the request went out) is no item of the pull: it is handled as outside a pull.
    X3DispatchAndEcho();
}

bool PullB::takeAsItem(const QByteArray& message) {
    // Only the answer to the request that went out is taken, and only the kind being pulled.
    if (!state().BankPullAwaitingAnswer) return false;
    if (m_kind == Kind::Programs) {
        const auto record = X3UnpackProgramDump(message);
        if (!record) return false;
        X3ApplyProgramRecord(*record);
        take(*record);
        return true;
    }
    if (m_kind == Kind::Combinations) {
        const auto record = X3UnpackCombinationDump(message);
        if (!record) return false;
        X3ApplyCombinationRecord(*record);
        take(*record);
        return true;
    }
    return false;
}

void PullB::take(const QByteArray& record) {
    state().BankPullAwaitingAnswer = false;
    ReplyTm.stop();
    const QString received = QString::number(Pull_T) + QStringLiteral(" ") +
                             QString::fromLatin1(record.left(kX3NameLength));
    ++Pull_T;
    changeProgress([&](X3BankPullProgress& progress) {
        progress.received = received;
        if (Pull_T > progress.barMaximum) progress.barMaximum = kRaisedBarMaximum;
        progress.barValue = Pull_T;
    });
    state().PulledItems.append(record);
    if (Pull_T >= m_itemCount)
        finish();
    else
        requestNext();
}

void PullB::finish() {
    const Kind kind = m_kind;
    m_kind = Kind::None;
    state().BankPullAwaitingAnswer = false;
    HalvaneState& s = state();
    Timer1.stop();
    ReplyTm.stop();
    changeProgress([](X3BankPullProgress& progress) {
        progress.pulling = false;
        progress.received = QStringLiteral("Done...");
    });
    if (kind == Kind::Programs) {
        s.programBanks.setBankBytes(m_bank, joined(state().PulledItems));
        WriteProgramCardCache(state().programBanks);
    } else {
        s.combinationBanks.setBankBytes(m_bank, joined(state().PulledItems));
        WriteCombinationCardCache(state().combinationBanks);
    }
    stateChanges().changed(kind == Kind::Programs ? X3StateChange::ProgramBanks : X3StateChange::CombinationBanks);
    X3TransferEnds(X3TransferKind::BankPull);
    unloadForm();
}

void X3ShowBankPull() {
    forms().PullB->showModal();
}

} // namespace halvane
