#include "halvane/CallPoints.h"
#include "halvane/Forms.h"
#include "halvane/State.h"
#include "halvane/data/CombinationRecord.h"
#include "halvane/data/DefaultRecords.h"
#include "halvane/data/DrumKitEntry.h"
#include "halvane/data/EffectBlock.h"
#include "halvane/data/ProgramParameterChange.h"
#include "halvane/editors/DrumKitEditor.h"
#include "halvane/editors/EffectsEditorWindow.h"
#include "halvane/editors/ProgramChooser.h"
#include "halvane/editors/ProgramEditorWindow.h"
#include "halvane/library/CombinationLoaderWindow.h"
#include "halvane/library/ConfirmWindow.h"
#include "halvane/library/LibraryWindow.h"
#include "halvane/main/BankPull.h"
#include "halvane/main/MainWindow.h"
#include "halvane/main/MessageWindow.h"
#include "halvane/main/MidiSetupWindow.h"
#include "halvane/main/ReceiveWindow.h"
#include "halvane/main/StartUp.h"
#include "halvane/main/TransmitWindow.h"
#include "halvane/main/WriteDialog.h"
#include "halvane/midi/X3BankPullRun.h"
#include "halvane/midi/X3Gate.h"
#include "halvane/midi/X3Handshake.h"
#include "halvane/midi/X3Ports.h"
#include "halvane/midi/X3Senders.h"
#include "halvane/midi/X3Transfers.h"
#include "halvane/models/CombinationModel.h"
#include "halvane/models/ProgramModel.h"
#include "platform/forms/MessageSeam.h"
#include "platform/forms/OutputWaitWindow.h"
#include "platform/midi/CableTimer.h"
#include "platform/midi/ProceduresUnderWay.h"
#include "support/common/HeadlessWindow.h"
#include "support/common/MenuClicks.h"
#include "support/common/RandomUser.h"
#include "support/common/Walkthrough.h"
#include "support/halvane/HalvaneWindows.h"
#include "support/halvane/SimulatedX3.h"
#include "support/halvane/X3DumpBuilder.h"
#include "support/halvane/X3ProcedureCutCheck.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSlider>
#include <QTableWidgetItem>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <deque>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <tuple>

// A random user in every window Halvane's walk opens: the program started as the walk starts it,
// against the simulated X3, the window opened as the walk opens it, then thousands of random
// actions in it with the program's own message and confirm windows and the toolkit's file dialogs
// answered at random, while the X3 now and then sends what it sends by itself. RANDOM_USER_SEED
// replays a seed, RANDOM_USER_ACTIONS sets how many actions a window gets, RANDOM_USER_TRACE=1
// names each action; scripts/random-user runs it long.
namespace {

using halvane::forms;
using halvane::state;
using halvanetest::shown;
using testsupport::processEventsUntil;

int below(std::mt19937_64& random, int bound) {
    return int(random() % uint64_t(bound));
}

QByteArray halvaneRandomUserShortMessage(int status, int data1, int data2) {
    QByteArray message(3, '\0');
    message[0] = char(status);
    message[1] = char(data1);
    message[2] = char(data2);
    return message;
}

// The X3 family members the rounds play in turn, as the identity reply numbers them: X3, X3R, X2,
// N364, N264.
constexpr int Members = 5;

// What a damaged cable or a wrong device brings the program: no decoder may take it.
QString sendDamaged(x3test::SimulatedX3& x3, std::mt19937_64& random) {
    QByteArray header = QByteArray::fromHex("F0423035");
    header[2] = char(0x30 + (x3.globalChannel & 0x0F));
    QByteArray wavestation = QByteArray::fromHex("F042302849");
    wavestation[2] = header[2];
    const testsupport::DamagedDumps kinds{header,
                                          {0x40, 0x49, 0x4C, 0x4D, 0x51, 0x52, 0x50, 0x56, 0x48},
                                          39, // the global dump
                                          {x3.programBanksDump(), x3.drumKitsDump()},
                                          wavestation,
                                          371,
                                          QStringLiteral("a Wavestation performance dump")};
    const auto [message, what] = testsupport::damagedDump(kinds, random);
    x3.send(message);
    return what;
}

// The user asks for the X3's current item from the main window's Midi menu, whose item names it as
// the menu opens ("Get Current Program from X3", "Get <name> Combi from X3"): the way Halvane offers to
// learn again an edit buffer the X3's panel, a program change or a port control left unknown to it.
QString askForTheX3sCurrentItem(std::mt19937_64&) {
    if (!forms().AMAIN.isLoaded()) return QStringLiteral("not asked, the main window is closed");
    QMenu* midi = forms().AMAIN->mnuMidi;
    midi->popup(QPoint(0, 0));
    midi->hide();
    const QString caption = forms().AMAIN->mnuGetCurrent->text();
    return testsupport::chooseMenuPath(forms().AMAIN->menuBar(), {midi->title(), caption})
               ? QString()
               : QStringLiteral("not chosen (%1)").arg(caption);
}

// The user of a transfer window starts its run as the window is up: the transmit and receive windows
// with an option chosen (drawn from `option`) and Start clicked, the bank pull's Start.
void startTheRunOf(const std::string& window, int option) {
    std::mt19937_64 random{uint64_t(option)};
    if (window == "MidiTran" && shown("MidiTran")) {
        testsupport::clickIfShown(forms().MidiTran->CheckMidi[below(random, 3)]);
        testsupport::clickIfShown(forms().MidiTran->SStart);
    } else if (window == "MidiRec" && shown("MidiRec")) {
        testsupport::clickIfShown(forms().MidiRec->CheckMidi[1 + below(random, halvane::MidiRec::kOptionCount - 1)]);
        testsupport::clickIfShown(forms().MidiRec->SStart);
    } else if (window == "PullB" && shown("PullB")) {
        testsupport::clickIfShown(forms().PullB->SSPanel1);
    }
}

// The same once the window has come up: it is modal, so whatever opens it returns when it closes.
void startTheRunOnceUp(const std::string& window, int option) {
    QTimer::singleShot(50, [window, option] { startTheRunOf(window, option); });
}

// The long transfers the user starts from the main window's menus: the transmit and receive windows
// with an option chosen and Start clicked as soon as they are up, and the bank pull's Start. The
// windows are modal: the user goes on acting in them.
testsupport::SynthesizerActions x3Transfers() {
    const auto menu = [](QStringList path, std::string window) {
        return [path, window](std::mt19937_64& random) {
            if (!forms().AMAIN.isLoaded()) return QStringLiteral("not started, the main window is closed");
            startTheRunOnceUp(window, int(random() % 1000));
            return testsupport::chooseMenuPath(forms().AMAIN->menuBar(), path) ? QString()
                                                                               : QStringLiteral("not chosen");
        };
    };
    return {
        {"a transmission (TRANSMIT)", menu({"&TRANSMIT"}, "MidiTran")},
        {"a receive run (RECEIVE)", menu({"&RECEIVE"}, "MidiRec")},
        {"a bank pull (Card, Pull Current Bank)", menu({"&Card", "Pull Current Bank"}, "PullB")},
        {"the X3's current item asked for (Midi, Get Current from X3)", askForTheX3sCurrentItem},
    };
}

// Halvane's windows shown modally for a transfer or a write (the receive and transmit windows, the
// bank pull's, the write dialog): each is shown by an action that did all else before and waits
// for it, so the round looks under it at what runs as it does between actions.
bool isATransfersOwnWindow(QWidget* window) {
    for (const char* name : {"MidiRec", "MidiTran", "PullB", "writec"})
        if (window == testsupport::windowIn(halvanetest::everyWindow(), QString::fromLatin1(name))) return true;
    return false;
}

// A message of the X3's Halvane has not handled yet: on the cable, waiting to be handed to its
// input (at once, a message reaches the input a turn of the event loop after the X3 sent it), or in
// its input. An answer the X3 counts as told is not Halvane's until then.
bool halvaneHasNotTakenAll(const MidiioLib::VirtualMidiDevice& device) {
    return !device.everythingDelivered() || (halvane::X3PortsSetUp() && halvane::X3SysexInput().queuedCount() > 0);
}

// A transfer or paced procedure the program started still runs (Halvane says what runs), a message
// is still on a cable, or one of the X3's is not yet taken.
bool halvaneTransferRunning(const MidiioLib::VirtualMidiDevice& device) {
    return !halvane::X3WhatRuns().idle() || halvaneHasNotTakenAll(device) || !device.cableFromProgramIdle();
}

// What keeps the round's end waiting, for its failure: what Halvane says runs, and the cables.
QStringList halvaneStillRunning(const MidiioLib::VirtualMidiDevice& device) {
    QStringList runs = halvane::X3WhatRuns().names();
    if (halvaneHasNotTakenAll(device)) runs.append(QStringLiteral("a message on its way to Halvane"));
    if (!device.cableFromProgramIdle()) runs.append(QStringLiteral("a message on its way to the X3"));
    return runs;
}

bool loaderSends() {
    return halvane::X3TransferRuns(halvane::X3TransferKind::LoaderSend);
}

QString recordText(const QByteArray& record) {
    return QStringLiteral("\"%1\" %2")
        .arg(QString::fromLatin1(record.left(10)), QString::fromLatin1(record.toHex()));
}

// An answer of the X3's to a request for its current program or combination: whose request it
// was, as the X3 read the messages before it (the bank select and program change it last heard
// chose the item), and the record it carried.
struct X3ItemAnswer {
    bool program = true;
    int bank = 0;
    int number = -1;
    QByteArray record;
};

// The items of a pulled bank (`held`, records of `length` bytes; program or combination bank
// `bank`) that no answer to a request for that very item carried: the pull took another asker's
// answer (a request made for another item, or none: a dump from the X3's panel). Each as its
// number, with the request whose answer carried what the pull holds there, or "none".
std::vector<std::pair<int, QString>> pulledItemsAnsweredByAnother(const std::vector<X3ItemAnswer>& answers,
                                                                    bool program, int bank, const QByteArray& held,
                                                                    int length) {
    std::vector<std::pair<int, QString>> wrong;
    for (int n = 0; qsizetype(n) * length < held.size(); ++n) {
        const QByteArray record = held.mid(qsizetype(n) * length, length);
        QString carriedBy = QStringLiteral("none");
        bool own = false;
        for (const X3ItemAnswer& answer : answers) {
            if (answer.program != program || answer.record != record) continue;
            own = own || (answer.bank == bank && answer.number == n);
            carriedBy = QStringLiteral("the answer to bank %1 number %2").arg(answer.bank).arg(answer.number);
        }
        if (!own) wrong.emplace_back(n, carriedBy);
    }
    return wrong;
}

// What Halvane holds of what the X3 stored, compared the moment the X3 stored it: the record a
// write stored, and the banks A and B and the drum kits a transmission stored. A write the X3
// refuses is a disagreement of its own: Halvane sends none outside banks A and B. A write stored
// with another perhaps still on its way, where the two differ, is reported once none is, unless a
// later write to the same place replaced it: Halvane stores a write in its memory as it sends it,
// so at the wire's pace it may already hold the later item there while the X3 stores the earlier.
//
// Banks of a write's kind that Halvane took between storing the write in its memory and the X3
// storing it replace the write there with what the X3 held before: the round's moments order
// what happened. Halvane may have stored a write at any moment after the last one at which no
// write could be on its way (none held back, no holding transfer, nothing on the cable to the X3);
// a bank may have entered its memory at any moment from its arrival at Halvane's input until the
// input is seen empty (it handles its input through the event loop, and not while a file dialog
// is up).
class X3Agreement {
public:
    static constexpr int ProgramLength = 164, CombinationLength = 136;
    // The X3's banks as they change Halvane's memory, by the kind of write whose record they carry.
    enum BankKind { ProgramBanks, CombinationBanks, BankKinds };

    // `otherOutput`: the output device Halvane's output moves to when the user picks another one
    // (none: the case does not arise).
    X3Agreement(x3test::SimulatedX3& x3, std::shared_ptr<MidiioLib::VirtualMidiDevice> device,
                std::shared_ptr<MidiioLib::VirtualMidiDevice> otherOutput = {})
        : m_x3(x3), m_device(std::move(device)), m_otherOutput(std::move(otherOutput)) {
        x3.onStored = [this](int function, int bank, int number) { stored(function, bank, number); };
        x3.onRefused = [this](int function, int bank, int number) { refused(function, bank, number); };
        x3.onItemAnswered = [this](int function, int bank, int number, const QByteArray& record) {
            m_itemAnswers.push_back({function == 0x10, bank, number, record});
            const DumpKind kind = function == 0x10 ? ProgramBuffer : CombinationBuffer;
            m_bufferAnswersOnTheirWay[kind].push_back(kind == ProgramBuffer ? m_x3.programDump(record)
                                                                            : m_x3.combinationDump(record));
        };
        x3.onRequest = [this](int code, bool answered) { requestTaken(code, answered); };
        // The X3's own behaviour (X3FollowsTheProgram) may follow its arrivals too: both hear each.
        m_arrivalBefore = std::move(x3.onArrival);
        x3.onArrival = [this](const QByteArray& message) {
            if (m_arrivalBefore) m_arrivalBefore(message);
            theX3Takes(message);
        };
        // The messages Halvane shows, as the user sees them come up.
        m_messagesBefore = forms::setMessagePresenter([this](const forms::MessageRequest& request) {
            m_messagesShown.append(request.text);
            return m_messagesBefore(request);
        });
        x3.onDrumParameter = [this](int note, int parameter, const QByteArray& before) {
            // Compared when both held the same there before the change. A change that crossed a
            // dump of the kits the X3 sent is compared like any other (Halvane applies it again to
            // what the dump brought), but where the simulated cable dated the dump after it left.
            const qsizetype offset = note * halvane::X3DrumEntry::Length;
            if (m_drumNotesChanged.empty()) m_drumsBeforeTheChanges = m_drumsAtTheLastLook;
            // Halvane's note before it sent the change: at the cable's pace a look may come between.
            const auto sent = m_drumNotesBeforeTheirSend.find(note);
            bool& inStep = m_drumNotesChanged
                               .try_emplace(note, before == (sent != m_drumNotesBeforeTheirSend.end()
                                                                 ? sent->second
                                                                 : m_drumsAtTheLastLook.mid(offset, halvane::X3DrumEntry::Length)))
                               .first->second;
            // Halvane changed the note again without sending while this change was on its way.
            if (m_drumNotesChangedWhileOnTheirWay.erase(note) > 0) inStep = false;
            if (sent != m_drumNotesBeforeTheirSend.end()) m_drumNotesBeforeTheirSend.erase(sent);
            const bool undated = m_x3.anUndatedDumpOnItsWay(0x52);
            if (m_x3.drumKitsDumpsOnTheirWay > 0) {
                m_drumParametersCrossed[note].insert(parameter);
                if (undated)
                    m_drumParametersCrossedAtOnce[note].insert(parameter);
                else
                    m_drumParametersCrossedAtOnce[note].erase(parameter);
            }
            if (kitsDumpsOnTheirWay())
                m_drumChangesCrossingTheDumps.push_back(
                    {note, parameter, m_x3.drumEntries.mid(offset, halvane::X3DrumEntry::Length), undated, m_drumKitsTold});
            m_drumNotesTakenSinceTheLastLook.insert(note);
        };
        m_device->setOnDelivered(
            [this](const MidiioLib::MidiMessage& message, const QString& port) { arrived(message, port); });
        m_device->setOnInputClosing([this](const QString& port) { inputClosing(port); });
        if (m_otherOutput) m_otherOutput->setOnReceive([this](const QByteArray& message) { sentElsewhere(message); });
        halvane::stateChanges().listen(&m_listener,
                                       halvane::X3StateChange::ProgramBanks | halvane::X3StateChange::CombinationBanks |
                                           halvane::X3StateChange::DrumKits,
                                       [this](forms::StateChanges::Kinds kinds) { banksChanged(kinds); });
        halvane::stateChanges().listen(&m_listener, halvane::X3StateChange::Transfers,
                                       [this](forms::StateChanges::Kinds) {
                                           pullBeganOrEnded();
                                           followTheLoadersWrites();
                                       });
        halvane::stateChanges().listen(&m_listener, ~forms::StateChanges::Kinds(0),
                                       [this](forms::StateChanges::Kinds kinds) { placeChanged(kinds); });
        followTheOutput();
    }
    ~X3Agreement() {
        m_x3.onStored = {};
        m_x3.onRefused = {};
        m_x3.onDrumParameter = {};
        m_x3.onItemAnswered = {};
        m_x3.onRequest = {};
        m_x3.onArrival = std::move(m_arrivalBefore);
        forms::setMessagePresenter(m_messagesBefore);
        m_device->setOnDelivered({});
        m_device->setOnInputClosing({});
        if (m_otherOutput) m_otherOutput->setOnReceive({});
    }

    // Asked for at every look, while a transfer runs as well. What was compared at its moment (a
    // write or transmission the X3 stored, banks Halvane took, a pull's bank) is given at once. A
    // write stored with another perhaps on its way, and the writes made that never reached the X3,
    // are judged once nothing runs. The edit buffers are compared at every look but for what is
    // still on its way (compareTheEditBuffers).
    std::vector<testsupport::HeldValue> compare() {
        if (!aTransferRuns()) {
            for (const auto& [place, value] : m_writesFollowed)
                m_values.push_back(value);
            m_writesFollowed.clear();
            judgeTheWritesMade();
        }
        compareTheEditBuffers();
        lookAtThePullsItems();
        std::vector<testsupport::HeldValue> values(m_values.begin(), m_values.end());
        m_values.clear();
        const std::vector<testsupport::HeldValue>& cuts = m_procedureCuts.differences();
        values.insert(values.end(), cuts.begin(), cuts.end());
        return values;
    }

    // The check compared a write, a transmission or a bank at its moment since the last look, or the
    // running bank pull took an item since: a look is due.
    bool comparedSinceTheLastLook() const {
        const halvane::X3BankPullRun* pull = state().InFlight.find<halvane::X3BankPullRun>();
        return !m_values.empty() || (pull && pull->mode >= 0 && pull->pulledItems.size() > m_pullItemsLookedAt);
    }

    const halvanetest::X3ProcedureCutCheck& procedureCuts() const { return m_procedureCuts; }
    // A port control is about to be pressed: the output and the procedures as it finds them.
    void aPortControlComes() { m_procedureCuts.look(); }

    // How much later than its limit a run may end on a loaded machine.
    static constexpr int LimitLeewayMs = 5000;

    // A run of Halvane's waits for a request the X3 left unanswered: its limit is due (until the
    // check has given up on it).
    bool limitDue() const {
        return std::any_of(m_silences.begin(), m_silences.end(), [](const Silence& silence) {
            return !silence.ended && silence.quiet.elapsed() <= silence.limitMs + LimitLeewayMs;
        });
    }

    // At every turn of the round: whether a write or a dump may be on its way, what Halvane held
    // meanwhile, and which banks may still enter Halvane's memory.
    bool follow() {
        ++m_moment;
        look();
        followTheHeldWrites();
        return aTransferRuns();
    }

    // Halvane's output is open on the X3's port, and its SysEx input on the X3's.
    bool halvaneAndTheX3HearEachOther() const {
        if (!halvane::X3PortsSetUp()) return false;
        MidiioLib::MIDIOutput& output = halvane::X3Output();
        MidiioLib::MIDIInput& input = halvane::X3SysexInput();
        return output.state() != 0 && input.state() != 0 && output.deviceName(output.deviceId()) == m_x3Ports.first &&
               input.deviceName(input.deviceId()) == m_x3Ports.second;
    }

    // A transfer or paced procedure runs, a message is on a cable, or a write is still in the output.
    bool aTransferRuns() const { return halvaneTransferRunning(*m_device) || writesStillOnTheOutput(); }

    // A port control was pressed (START, STOP, another port, an "Activate", the buffer bar), with
    // whether a message of the X3's was on its way to Halvane at the press: a dump Halvane had not
    // taken by then went with the input that closed, and with the message on its way (an answer, a
    // dump from the panel) the edit buffers are the X3's alone; they are as well while the two do
    // not hear each other.
    // `closedThePorts`: the press closed Halvane's ports (a START or STOP whose button was enabled,
    // another output, an "Activate", a new buffer size while started); a START while started and a
    // STOP while stopped do nothing.
    void portControlPressed(bool x3MessageOnItsWay, bool closedThePorts) {
        if (!closedThePorts) {
            look();
            return;
        }
        for (int kind = 0; kind < TakenKinds; ++kind) {
            std::deque<QByteArray>& waiting = m_dumpsOnTheirWay[std::size_t(kind)];
            m_bankDumpsNotTaken += int(waiting.size());
            waiting.clear();
            m_heldWhenTold[std::size_t(kind)].reset();
        }
        // Halvane forgets what it sent before the ports closed: none of it crosses a later dump.
        m_drumsSentElsewhere.reset();
        forgetTheKitsRequestsSentElsewhere();
        m_kitsTakenBeforeTheSends = false;
        m_drumNotesBeforeTheirSend.clear();
        m_drumNotesChangedWhileOnTheirWay.clear();
        if (x3MessageOnItsWay) anX3MessageWentWithTheInput();
        look();
    }

    // A message of the X3's was on its way to Halvane as its input closed: the edit buffers are the
    // X3's alone.
    void anX3MessageWentWithTheInput() {
        leaveTheBuffersOut();
        // The rest of a message the closed input cut still crosses the X3's cable: Halvane's input
        // takes it as no message, and the answers queued behind it come late.
        m_cutMessageOnTheCable = !m_device->cableToProgramIdle();
    }

    // Halvane's SysEx input closes: a port control acts, at its press or once its wait for the output
    // is over (a dump may reach the input meanwhile), or the program ends. What the input still holds
    // queued goes with it untaken: those bank dumps are left out by their rule, and with them the edit
    // buffers, as a message of the X3's still on its way.
    void inputClosing(const QString& port) {
        if (!port.startsWith(halvane::X3MidiInTag) || !halvane::X3PortsSetUp()) return;
        const auto queued = std::min(std::size_t(halvane::X3SysexInput().queuedCount()), m_inputMayHold.size());
        std::array<std::size_t, TakenKinds> dropped{};
        for (auto held = m_inputMayHold.end() - std::ptrdiff_t(queued); held != m_inputMayHold.end(); ++held)
            if (*held < TakenKinds) ++dropped[std::size_t(*held)];
        m_inputMayHold.clear();
        // The newest dumps of each kind are those still queued.
        for (int kind = 0; kind < TakenKinds; ++kind) {
            std::deque<QByteArray>& waiting = m_dumpsOnTheirWay[std::size_t(kind)];
            const std::size_t untaken = std::min(dropped[std::size_t(kind)], waiting.size());
            m_bankDumpsNotTaken += int(untaken);
            waiting.erase(waiting.end() - std::ptrdiff_t(untaken), waiting.end());
            if (!waiting.empty()) continue;
            m_heldWhenTold[std::size_t(kind)].reset();
            if (kind == TakenDrums) m_kitsTakenBeforeTheSends = false;
        }
        if (queued > 0 || !m_device->cableToProgramIdle() || !m_device->everythingDelivered())
            anX3MessageWentWithTheInput();
    }

    // Each rule of the check: why it leaves a case out (the program is meant to differ from the X3
    // there, no program could tell, or the simulated X3 cannot model it yet), and how often it did.
    struct Rule {
        QString why;
        int X3Agreement::*count;
    };
    static const std::vector<Rule>& rules() {
        static const std::vector<Rule> all = {
            {"a write after the X3's panel changed its edit buffer between the item the program sent and the "
             "write (two senders crossing: at the wire's pace both are on the cable for a while): the X3 stores "
             "what its panel chose",
             &X3Agreement::m_leftOutAfterThePanel},
            {"a write Halvane took banks of its kind in after it stored the write in its memory, before the X3 "
             "stored it (two senders crossing): they replaced the write there with what the X3 held when it "
             "sent them",
             &X3Agreement::m_leftOutForBanks},
            {"a write a later write to the same place followed on the cable (by design: Halvane "
             "stores the later item in its memory as it sends it); the later write is compared",
             &X3Agreement::m_leftOutForALaterWrite},
            {"a write whose place Halvane's memory changed after it held the write's item there, while the write "
             "was on its way (by design: its memory is its own library, a bank made new or a file "
             "loaded changes it without sending)",
             &X3Agreement::m_leftOutChangedSince},
            {"a bank dump of the X3's that reached an input of Halvane's closed before Halvane took it (the "
             "program ended, or a port control closed or moved its ports meanwhile: STOP, START, another port, "
             "the keyboard input's Activate, the buffer bar): nothing took it",
             &X3Agreement::m_bankDumpsNotTaken},
            {"the X3's program or combination edit buffer after a program change (by design: Halvane asks for "
             "the item after its own; one from the X3's panel tells it nothing), a mode change or an item chosen on "
             "its panel, or a parameter change it could not place (by design: effect types 15, 40 and 41 number both "
             "their balance slots 175, and a timbre's program values 300..327 are both GM 100..127 and ROM C 00..27; "
             "the X3 cannot tell which one a change sets), until a dump of it crossed",
             &X3Agreement::m_bufferUnknownLeftOut},
            {"the values of the X3's edit buffer or drum kits a parameter change of the program's set while it crossed "
             "a dump of that buffer or of the kits the X3 sent by itself (from its panel, not as an answer) without a "
             "cable (a round not at the wire's pace) before the dump reached Halvane's input (a limit of the simulated "
             "synthesizer: the virtual device dates such a message as Halvane's input takes it, after the change left; "
             "on a cable a dump's first byte arrives as the X3 begins it). Every other value a change crossing a dump "
             "set is compared: Halvane applies such a change again to what the dump brought",
             &X3Agreement::m_crossedAtOnceLeftOut},
            {"the X3's program edit buffer after the combination loader sent, until a dump of it crossed (by "
             "design: the loader's programs pass through that buffer on their way to their places, while "
             "Halvane's program editor keeps its own program)",
             &X3Agreement::m_programBufferAfterTheLoader},
            {"the X3's edit buffers after the program ended (its main window closed), until a dump of them "
             "crossed (by design: its next run starts afresh; an editor of the ended run may stay up)",
             &X3Agreement::m_buffersAfterTheEnd},
            {"a drum kit note after its parameter change (53) where Halvane and the X3 held the note differently "
             "just before it, or Halvane changed the note again without sending or its other notes changed since "
             "(by design: Halvane's kits are its own library, a drum sound pasted, a file loaded or kits made new "
             "change them without sending)",
             &X3Agreement::m_drumNotesLeftOut},
            {"a bank pull that began while a message of the X3's own was still on its way to Halvane (two senders "
             "crossing: a dump from its panel, or an answer its cable held back behind a long message, reaches "
             "Halvane after the pull's request left and is taken as the item asked for)",
             &X3Agreement::m_pullsCrossedLeftOut},
            {"the X3's edit buffers while Halvane's ports were closed or on another device (STOP, another port, "
             "the buffer bar), or after a port control closed its input while a message of the X3's was on its way, "
             "while the rest of that message still crosses the X3's cable (Halvane's input takes it as no message, "
             "and the answers behind it come past their limit) and then until a dump of them crossed (by design: the user cut the two apart, Halvane's edits went nowhere "
             "and the X3's answers reached no input; the output still sends all it held before it closes)",
             &X3Agreement::m_buffersWhilePortsApart},
            {"a drum kits dump of the X3's that a kits send of Halvane's crossed on the cable (Transmit Drum Kits, a "
             "transmission's kits; the X3 took it after it sent the dump), left out whole (two senders crossing: "
             "Halvane applies the send to what the dump brought, as the X3 applied it to its kits; the send is "
             "compared where the X3 stores it)",
             &X3Agreement::m_kitsDumpsASendCrossed},
            {"the values of a drum kits dump of the X3's that drum kit changes Halvane sent while its output was on "
             "another device set, or the whole dump after a kits send there, until Halvane took a kits dump or a "
             "port control closed its ports (by design: Halvane cannot tell which device its output reaches, and "
             "applies a change that left after a dump began to what the dump brought; the X3 never heard it)",
             &X3Agreement::m_kitsDumpsWithChangesSentElsewhere},
            {"a write Halvane made while its output was stopped or on another device (by design: the user cut the "
             "two apart with STOP or another port; the X3 never heard it, and Halvane keeps the item in its memory; "
             "the combination loader's send, which stores its writes as it starts, ends at the first message its "
             "output drops and says so)",
             &X3Agreement::m_writesCutApart},
            {"a write Halvane made after the program ended (by design: once its main window closed, its ports stay "
             "let go for the rest of the run, while its windows, opened again, still store items in its memory)",
             &X3Agreement::m_writesAfterTheEnd},
            {"a request of Halvane's the X3 left unanswered that no limit of Halvane's waits for (by design: an "
             "item, the drum kits, the global setup or the card's names asked for outside a bank pull or a receive "
             "run; Halvane shows such an answer whenever it comes and waits for none)",
             &X3Agreement::m_requestsNoLimitWaitsFor},
            {"a request of a bank pull or a receive run the X3 left unanswered whose run ended otherwise within its "
             "limit (by design: the user's Cancel, Exit or Start, a mode the X3 reported, a port control or the "
             "program's end stopped it first)",
             &X3Agreement::m_runsEndedWithinTheirLimit},
            {"the values of the X3's edit buffers a parameter change of Halvane's still on its way to the X3 sets "
             "(held at the gate, in Halvane's output, on the cable; the whole effect block for an effect parameter) "
             "or reads differently once the X3 took it (a timbre's program, once its mode makes it external), "
             "and the drum kit notes a drum kit change on its way sets; both edit buffers and the changed drum kit "
             "notes whole only while another message of Halvane's is on its way whose effect the check cannot place "
             "(a program, bank or mode change, a whole dump, a write, a request, what a transfer that holds the X3 "
             "sends, a message being taken or not readable): the X3 has not taken it yet; compared at a later look. "
             "Never left out for a parameter change on its way: the other values of its buffer, the other buffer "
             "and the other drum kit notes",
             &X3Agreement::m_buffersWhileHalvanesMessageOnItsWay},
            {"the X3's program or combination edit buffer, or the drum kit notes changed, at a look while a dump of "
             "that buffer or of the kits the X3 sent (an answer, or one from its panel) was still on its way to "
             "Halvane (on the cable, or in Halvane's input not yet taken): it replaces what Halvane holds there once "
             "Halvane takes it, and an edit crossing it is applied again to it then; compared at a later look",
             &X3Agreement::m_buffersWhileTheX3sDumpOnItsWay},
            {"a parameter change the X3 took in a mode whose edit buffer is not that of the mode Halvane last had "
             "from it or sent it (the X3's panel changed its mode while its report reached no open input of "
             "Halvane's, or one that closed before Halvane took it; or Halvane's mode change went to a stopped "
             "output or another device), and then the X3's edit buffers until a dump of them crossed (by design: "
             "Halvane cannot know a mode it was not told; the X3 places the change in the buffer of its own mode, "
             "Halvane in the item it edits)",
             &X3Agreement::m_editsInAModeNotTold},
            {"a dump of the X3's program or combination edit buffer that reached Halvane while a request of "
             "Halvane's for that buffer the X3 left unanswered could still wait for its answer (within Halvane's "
             "answer limit), and then that buffer until a dump of it crossed (by design: Halvane cannot tell such a "
             "dump from the answer, and applies to it again the edits it sent after the request, which the X3 took "
             "before it sent the dump)",
             &X3Agreement::m_dumpsTakenForAnUnansweredRequest},
            {"the values of a later drum kits dump of the X3's that Halvane took as the answer to a request for its "
             "kits it sent while its output was on another device, that drum kit changes it sent there after that "
             "request set, or the whole dump after a kits send there (by design: Halvane cannot tell which device its "
             "output reaches; it takes the X3's kits dumps as the answers to its requests still waiting, within its "
             "answer limit, oldest first, and applies to each the changes that left after its request; the X3 never "
             "heard them)",
             &X3Agreement::m_kitsDumpsAnsweringARequestSentElsewhere},
        };
        return all;
    }
    // The place in rules() of the rule whose reason opens with `opening` (a failure when none does),
    // so that a self-test names its rule by its words, not by a place later rules move.
    // The text of the rule that opens with `opening` (the self-tests find a rule by its words, not
    // by its place in the list, which grows).
    static const QString& ruleText(const QString& opening) { return rules()[ruleOpeningWith(opening)].why; }
    static std::size_t ruleOpeningWith(const QString& opening) {
        const auto& all = rules();
        for (std::size_t rule = 0; rule < all.size(); ++rule)
            if (all[rule].why.startsWith(opening)) return rule;
        ADD_FAILURE() << "no rule opens with " << qPrintable(opening);
        return 0;
    }
    static QStringList leftOut() {
        QStringList lines = {
            "Halvane's banks between transfers: its memory is its own library, changed without sending; "
            "compared when the X3 stores a write or a transmission and when Halvane took the X3's banks",
        };
        for (const Rule& rule : rules())
            lines.append(rule.why);
        return lines;
    }

    // What the round compared and left out, for its closing lines: the comparisons, then each rule
    // with its count.
    QString summary() const {
        QString text = QStringLiteral("%1 writes compared, %2 transmissions compared, %3 bank dumps and %4 bank "
                                      "pulls taken from the X3 compared, %5 program and %6 combination edit-buffer "
                                      "looks (%9 with the effect block), %7 drum kit notes compared, %12 values a change crossing "
                                      "a dump set compared (%14 of them in the drum kits); %8 requests "
                                      "left unanswered (%13 ended by their limit as Halvane showed), %10 pulled items taken from their own request's answer, %11 writes Halvane made stored "
                                      "by the X3")
                           .arg(m_writesCompared - m_leftOutForALaterWrite)
                           .arg(m_transmissionsCompared)
                           .arg(m_bankDumpsCompared)
                           .arg(m_pullsCompared)
                           .arg(m_programBufferCompared)
                           .arg(m_combinationBufferCompared)
                           .arg(m_drumNotesCompared)
                           .arg(m_requestsUnanswered)
                           .arg(m_effectBlocksCompared)
                           .arg(m_pulledItemsAnswered)
                           .arg(m_writesStored)
                           .arg(m_crossedValuesCompared)
                           .arg(m_limitsMet)
                           .arg(m_drumCrossedValuesCompared);
        for (const Rule& rule : rules())
            text += QStringLiteral("\n  left out %1: %2").arg(this->*rule.count).arg(rule.why);
        return text;
    }

private:
    // The banks A and B and the drum kits, as Halvane holds them (shared with its memory until
    // either changes).
    struct Banks {
        std::array<QByteArray, 2> programs, combinations;
        QByteArray drumEntries;
        bool operator==(const Banks&) const = default;
        // What a dump of `function` (4C, 4D or 52) carries of them.
        QByteArray carried(int function) const {
            if (function == 0x52) return drumEntries;
            return function == 0x4C ? programs[0] + programs[1] : combinations[0] + combinations[1];
        }
    };
    static Banks banksNow() {
        const halvane::HalvaneState& s = state();
        Banks banks;
        for (int b = 0; b < 2; ++b) {
            banks.programs[b] = s.programBanks.bankBytes(b);
            banks.combinations[b] = s.combinationBanks.bankBytes(b);
        }
        banks.drumEntries = s.drumEntries.bytes();
        return banks;
    }

    // A write Halvane stored in its memory may still be on its way to the X3: held back behind a
    // transfer, the loader's (which stores them all as it starts), or on the cable.
    bool writesMayComeBehind() const {
        return halvane::X3TransferHoldsTheX3() || state().InFlight.count<halvane::X3HeldUnit>() > 0 || !m_device->cableFromProgramIdle();
    }
    // Those, or one in the X3's hands.
    bool writesMayBeOnTheirWay() const { return writesMayComeBehind() || m_x3.takingAMessage(); }

    // What this moment tells: no write on its way, or banks taken in by now. `arriving`: the
    // function of the X3's message reaching Halvane's input at this moment, not yet in its queue
    // (-1 for none): the input is not empty then.
    void look(int arriving = -1) {
        followTheOutput();
        judgeTheDrops();
        judgeTheSilences();
        if (!writesMayBeOnTheirWay()) {
            m_noWriteOnItsWayAt = m_moment;
            m_heldSinceNoneOnItsWay.clear();
        } else if (Banks now = banksNow(); m_heldSinceNoneOnItsWay.empty() || m_heldSinceNoneOnItsWay.back() != now) {
            m_heldSinceNoneOnItsWay.push_back(std::move(now));
        }
        const bool inputEmpty = arriving < 0 &&
                                (!halvane::X3PortsSetUp() || halvane::X3SysexInput().queuedCount() == 0);
        // Halvane took what its input no longer holds.
        const std::size_t inputHolds = halvane::X3PortsSetUp() ? std::size_t(halvane::X3SysexInput().queuedCount()) : 0;
        while (m_inputMayHold.size() > inputHolds) m_inputMayHold.pop_front();
        followTheModeReport(inputEmpty);
        for (int kind = 0; kind < BankKinds; ++kind)
            if (m_bankWaiting[kind]) {
                m_bankTakenBy[kind] = m_moment;
                m_bankWaiting[kind] = !inputEmpty;
            }
        lookAtTheBankDumpsTaken();
        // Halvane's kits as they were before a drum kit parameter change the X3 takes next. A
        // changed note Halvane changed again without the X3 taking a change of it (a drum sound
        // pasted onto it) is its own library's.
        const QByteArray drumsNow = state().drumEntries.bytes();
        // Halvane taking a kits dump a change crossed moves that change's value alone.
        for (auto& [note, inStep] : m_drumNotesChanged) {
            const qsizetype offset = note * halvane::X3DrumEntry::Length;
            QByteArray now = drumsNow.mid(offset, halvane::X3DrumEntry::Length);
            QByteArray last = m_drumsAtTheLastLook.mid(offset, halvane::X3DrumEntry::Length);
            blankTheParameters(m_drumParametersCrossed, note, now, last);
            if (!m_drumNotesTakenSinceTheLastLook.count(note) && !m_drumNotesSentSinceTheLastLook.count(note) && now != last)
                inStep = false;
        }
        // A note whose change is still on its way to the X3 that Halvane changed again without
        // sending (a kit pasted, a file loaded) is its own library's too.
        for (const auto& [note, beforeTheSend] : m_drumNotesBeforeTheirSend) {
            const qsizetype offset = note * halvane::X3DrumEntry::Length;
            if (!m_drumNotesSentSinceTheLastLook.count(note) &&
                drumsNow.mid(offset, halvane::X3DrumEntry::Length) !=
                    m_drumsAtTheLastLook.mid(offset, halvane::X3DrumEntry::Length))
                m_drumNotesChangedWhileOnTheirWay.insert(note);
        }
        m_drumNotesTakenSinceTheLastLook.clear();
        m_drumNotesSentSinceTheLastLook.clear();
        m_drumsAtTheLastLook = drumsNow;
        // The edit-buffer and drum kit dumps that reached Halvane's input are taken once it is
        // empty; a change Halvane sent before it took one, still on the cable to the X3 or held
        // behind a transfer, crosses it there: it stays on its way for the X3 until nothing Halvane
        // sent can still be on its way. Once Halvane has taken everything the X3 sent, and the X3
        // everything Halvane sent, none is. A dump still arriving is not taken: the input queues it
        // now and Halvane takes it a turn of its event loop later, and a change reaching the X3
        // meanwhile crosses it.
        const bool noneFollows = !writesMayBeOnTheirWay();
        const bool noneBehind = m_device->everythingDelivered() && inputEmpty && noneFollows;
        for (int kind = 0; kind < DumpKinds; ++kind) {
            int& onTheirWay = m_x3.*dumpsOnTheirWay(DumpKind(kind));
            if (inputEmpty) m_dumpsTaken[kind] += std::exchange(m_dumpsInTheInput[kind], 0);
            if (noneFollows) onTheirWay = std::max(0, onTheirWay - std::exchange(m_dumpsTaken[kind], 0));
            if (noneBehind) onTheirWay = std::min(onTheirWay, arriving == dumpFunction(DumpKind(kind)) ? 1 : 0);
        }
        if (!kitsDumpsOnTheirWay()) {
            m_drumChangesCrossingTheDumps.clear();
            m_kitsSendCrossingTheDumps = false;
        }
        // The user cut the two apart: neither hears the other.
        if (forms().AMAIN.isLoaded() && !halvaneAndTheX3HearEachOther()) leaveTheBuffersOut();
        if (m_cutMessageOnTheCable && m_device->cableToProgramIdle()) m_cutMessageOnTheCable = false;
        if (m_cutMessageOnTheCable) leaveTheBuffersOut();
        // Closing the main window ends the program; its next run starts afresh from the X3, while
        // an editor of the ended run may stay up with what it held.
        if (!forms().AMAIN.isLoaded()) {
            if (m_x3.editProgramKnownToTheProgram || m_x3.editCombinationKnownToTheProgram) ++m_buffersAfterTheEnd;
            m_x3.editProgramKnownToTheProgram = m_x3.editCombinationKnownToTheProgram = false;
        }
        // The combination loader sends each program it moves into the X3's program edit buffer and
        // writes it from there, while Halvane's program editor keeps the program it held: that
        // buffer is compared again once a dump of it crossed. (The pull applies every item it takes
        // and leaves what it chose but did not take unknown, as any program change does; a receive
        // run and a transmission change no edit buffer.)
        const bool loaderSending = loaderSends();
        if (loaderSending) {
            m_programBufferAfterTheLoader += int(!m_loaderWasSending);
            m_x3.editProgramKnownToTheProgram = false;
        }
        m_loaderWasSending = loaderSending;
    }

    void leaveTheBuffersOut() {
        if (m_x3.editProgramKnownToTheProgram || m_x3.editCombinationKnownToTheProgram) ++m_buffersWhilePortsApart;
        m_x3.editProgramKnownToTheProgram = m_x3.editCombinationKnownToTheProgram = false;
    }

    // Whether `message` is the X3's message of `function` on its channel, `size` bytes long (either way).
    bool isX3Message(const QByteArray& message, int function, qsizetype size) const {
        return message.size() == size && quint8(message[0]) == 0xF0 && quint8(message[1]) == 0x42 &&
               quint8(message[2]) == 0x30 + m_x3.globalChannel && quint8(message[3]) == 0x35 &&
               quint8(message[4]) == function;
    }
    // The mode byte of a mode change (4E) either way.
    std::optional<int> modeChangeIn(const QByteArray& message) const {
        if (!isX3Message(message, 0x4E, 8)) return std::nullopt;
        return quint8(message[5]);
    }
    // The X3 places a parameter change in the edit buffer of its mode: the combination's in
    // combination play and edit, the program's in program play and edit, none in the others.
    enum class BufferOfMode { Combination, Program, None };
    static BufferOfMode bufferOfMode(int mode) {
        return mode < 2 ? BufferOfMode::Combination : mode < 4 ? BufferOfMode::Program : BufferOfMode::None;
    }
    // A message of Halvane's reaches the X3, which takes it next: its mode change is the mode Halvane
    // has from now on; a parameter change the X3 takes in a mode whose buffer is not that of the mode
    // Halvane has lands elsewhere than in the item Halvane edits.
    void theX3Takes(const QByteArray& message) {
        if (const std::optional<int> mode = modeChangeIn(message)) m_modeHalvaneHas = *mode;
        if (!isX3Message(message, 0x41, 10) || bufferOfMode(m_x3.mode) == bufferOfMode(m_modeHalvaneHas)) return;
        if (m_x3.editProgramKnownToTheProgram || m_x3.editCombinationKnownToTheProgram) ++m_editsInAModeNotTold;
        m_x3.editProgramKnownToTheProgram = m_x3.editCombinationKnownToTheProgram = false;
    }
    // Halvane's mode change went to an output that reaches no X3: Halvane has that mode, the X3 its own.
    void modeChangeHandedOver(const MidiioLib::MIDIOutput& output) {
        if (reachesTheX3(output)) return;
        if (const std::optional<int> mode = modeChangeIn(output.lastSysex())) m_modeHalvaneHas = *mode;
    }
    // A mode report of the X3's reached Halvane's SysEx input.
    void modeReportArrived(const QByteArray& message) {
        if (const std::optional<int> mode = modeChangeIn(message))
            m_modeReportInTheInput = ModeReport{*mode, m_device->inputsClosed()};
    }
    // Halvane has the mode reported once it has handled its input (after its start-up); an input
    // closed meanwhile dropped the report untaken.
    void followTheModeReport(bool inputEmpty) {
        if (m_modeReportInTheInput && m_device->inputsClosed() != m_modeReportInTheInput->inputsClosed)
            m_modeReportInTheInput.reset();
        if (m_modeReportInTheInput && inputEmpty && !state().X3StartUpRunning)
            m_modeHalvaneHas = std::exchange(m_modeReportInTheInput, std::nullopt)->mode;
    }

    // A bank dump of the X3's reached Halvane's input: once Halvane has handled everything that came,
    // it took it. Compared the moment Halvane told its banks changed (banksChanged); one never
    // seen there Halvane stored otherwise, or not at all.
    void lookAtTheBankDumpsTaken() {
        const bool inputOpen = halvane::X3PortsSetUp() && halvane::X3SysexInput().state() != 0;
        const bool allHandled = inputOpen && halvane::X3SysexInput().queuedCount() == 0 && !state().X3StartUpRunning;
        for (int kind = 0; kind < TakenKinds; ++kind) {
            std::deque<QByteArray>& waiting = m_dumpsOnTheirWay[std::size_t(kind)];
            if (waiting.empty() || !(allHandled || !inputOpen)) continue;
            if (!inputOpen) {
                m_bankDumpsNotTaken += int(waiting.size());
                waiting.clear();
                if (kind == TakenDrums) m_kitsTakenBeforeTheSends = false;
                continue;
            }
            const QByteArray held = m_heldWhenTold[std::size_t(kind)].value_or(takenNow(TakenKind(kind)));
            const int heldAtTell = m_heldWhenTold[std::size_t(kind)] ? m_drumsHeldAtTell : m_drumKitsTold + 1;
            // A kits send or drum kit change Halvane sent before it took the kits is perhaps still on
            // its way to the X3, which sent its kits before it takes it: it crosses the dump there.
            // Halvane's kits as it took them are compared once the X3 has taken all it was sent.
            if (kind == TakenDrums && writesMayBeOnTheirWay()) {
                m_heldWhenTold[std::size_t(kind)] = held;
                m_drumsHeldAtTell = heldAtTell;
                m_kitsTakenBeforeTheSends = true;
                continue;
            }
            const DumpCompared compared = asCompared(TakenKind(kind), held, waiting.front(), heldAtTell);
            m_values.push_back(firstDifference(TakenKind(kind), compared.held, compared.carried, "taken from the X3's dump"));
            if (kind == TakenDrums) kitsDumpCompared(compared);
            waiting.pop_front();
            m_heldWhenTold[std::size_t(kind)].reset();
        }
    }

    // The kinds of the X3's dumps Halvane takes whole into its memory.
    enum TakenKind { TakenPrograms, TakenCombinations, TakenDrums, TakenKinds };
    // The kinds of the X3's dumps a parameter change crosses: its edit buffers and its drum kits.
    enum DumpKind { ProgramBuffer, CombinationBuffer, DrumKits, DumpKinds };
    static int dumpFunction(DumpKind kind) {
        return kind == ProgramBuffer ? 0x40 : kind == CombinationBuffer ? 0x49 : 0x52;
    }
    // A whole dump's length: one cut short ends none on its way (the X3 counts whole ones alone).
    static qsizetype wholeDumpLength(DumpKind kind) {
        return kind == ProgramBuffer ? 194 : kind == CombinationBuffer ? 162 : 1927;
    }
    static int x3test::SimulatedX3::*dumpsOnTheirWay(DumpKind kind) {
        return kind == ProgramBuffer       ? &x3test::SimulatedX3::editProgramDumpsOnTheirWay
               : kind == CombinationBuffer ? &x3test::SimulatedX3::editCombinationDumpsOnTheirWay
                                           : &x3test::SimulatedX3::drumKitsDumpsOnTheirWay;
    }
    static int dumpFunction(TakenKind kind) {
        return kind == TakenPrograms ? 0x4C : kind == TakenCombinations ? 0x4D : 0x52;
    }
    static QByteArray takenNow(TakenKind kind) { return banksNow().carried(dumpFunction(kind)); }

    // The first record (or, for the drum kits, the first byte) where what Halvane holds differs
    // from what the X3 sent, as the value the check reports; the whole when none differs.
    static testsupport::HeldValue firstDifference(TakenKind kind, const QByteArray& held, const QByteArray& sent,
                                                  const char* how) {
        if (kind == TakenDrums)
            return {"the drum kits", QStringLiteral("the drum kits %1").arg(QLatin1String(how)),
                    QString::fromLatin1(held.toHex()), QString::fromLatin1(sent.toHex())};
        const bool programs = kind == TakenPrograms;
        const int length = programs ? ProgramLength : CombinationLength;
        for (int r = 0; r < 200; ++r)
            if (held.mid(r * length, length) != sent.mid(r * length, length) || r == 199)
                return {programs ? "the program banks" : "the combination banks",
                        QStringLiteral("bank %1 number %2 %3").arg(r / 100).arg(r % 100).arg(QLatin1String(how)),
                        recordText(held.mid(r * length, length)), recordText(sent.mid(r * length, length))};
        return {};
    }

    // Halvane told a change of its banks or drum kits: the moment it stores a dump it took, or the
    // bank a pull read. (A change of its own library meanwhile is told as well: only one that holds
    // what the dump carried counts as its taking.)
    void banksChanged(forms::StateChanges::Kinds kinds) {
        namespace Told = halvane::X3StateChange;
        const forms::StateChanges::Kinds told[TakenKinds] = {Told::ProgramBanks, Told::CombinationBanks,
                                                             Told::DrumKits};
        m_drumKitsTold += int(bool(kinds & Told::DrumKits));
        for (int kind = 0; kind < TakenKinds; ++kind) {
            std::deque<QByteArray>& waiting = m_dumpsOnTheirWay[std::size_t(kind)];
            if (!(kinds & told[kind]) || waiting.empty() || (kind == TakenDrums && m_kitsTakenBeforeTheSends)) continue;
            const QByteArray now = takenNow(TakenKind(kind));
            const DumpCompared compared = asCompared(TakenKind(kind), now, waiting.front(), m_drumKitsTold);
            if (compared.held == compared.carried) {
                ++m_bankDumpsCompared;
                m_values.push_back(firstDifference(TakenKind(kind), compared.held, compared.carried, "taken from the X3's dump"));
                if (kind == TakenDrums) kitsDumpCompared(compared);
                waiting.pop_front();
                m_heldWhenTold[std::size_t(kind)].reset();
            } else {
                m_heldWhenTold[std::size_t(kind)] = now;
                if (kind == TakenDrums) m_drumsHeldAtTell = m_drumKitsTold;
            }
        }
        // The pull stores its bank as it finishes, before it ends as a transfer; it may start and
        // finish between two looks (at once, a bank takes a moment), so it is known by that alone.
        const halvane::X3BankPullRun* pull = state().InFlight.find<halvane::X3BankPullRun>();
        if (pull && pull->mode < 0 && (kinds & (Told::ProgramBanks | Told::CombinationBanks))) {
            const bool programs = kinds & Told::ProgramBanks;
            const int bank = pull->bank;
            QByteArray x3Bank;
            for (const QByteArray& record : programs ? m_x3.programs[std::size_t(bank)]
                                                     : m_x3.combinations[std::size_t(bank)])
                x3Bank += record;
            const QByteArray held =
                programs ? state().programBanks.bankBytes(bank) : state().combinationBanks.bankBytes(bank);
            if (std::exchange(m_pullCrossed, false)) {
                ++m_pullsCrossedLeftOut;
                return;
            }
            ++m_pullsCompared;
            const int length = programs ? ProgramLength : CombinationLength;
            const auto wrong = pulledItemsAnsweredByAnother(m_itemAnswers, programs, bank, held, length);
            m_pulledItemsAnswered += int(held.size() / length) - int(wrong.size());
            for (const auto& [n, carriedBy] : wrong)
                m_values.push_back({"the bank pull", QStringLiteral("bank %1 number %2 pulled").arg(bank).arg(n),
                                    carriedBy == u"none" ? QStringLiteral("what no answer to a request carried")
                                                         : QStringLiteral("taken from ") + carriedBy,
                                    QStringLiteral("the answer to its own request")});
            // The first record that differs, or the bank's last when none does.
            const qsizetype records = (std::max(held.size(), x3Bank.size()) + length - 1) / length;
            qsizetype n = 0;
            while (n + 1 < records && held.mid(n * length, length) == x3Bank.mid(n * length, length))
                ++n;
            m_values.push_back({programs ? "the program banks" : "the combination banks",
                                QStringLiteral("bank %1 number %2 pulled").arg(bank).arg(n),
                                recordText(held.mid(n * length, length)), recordText(x3Bank.mid(n * length, length))});
        }
    }

    // A look while a bank pull runs: each item it took so far is what the X3's answer to the pull's
    // own request for that item carried (the bank is compared with the X3's as the pull ends). A pull
    // that began while a message of the X3's own was on its way is left out by its rule then.
    void lookAtThePullsItems() {
        const halvane::X3BankPullRun* pull = state().InFlight.find<halvane::X3BankPullRun>();
        if (!pull || pull->mode < 0 || pull->pulledItems.isEmpty()) return;
        m_pullItemsLookedAt = pull->pulledItems.size();
        if (m_pullCrossed) return;
        const bool programs = pull->mode == halvane::X3EditModes::Program;
        const int length = programs ? ProgramLength : CombinationLength;
        QByteArray held;
        for (const QByteArray& item : pull->pulledItems)
            held += item;
        const auto wrong = pulledItemsAnsweredByAnother(m_itemAnswers, programs, pull->bank, held, length);
        const QString items = QStringLiteral("the bank pull's items 0 to %1 of bank %2 taken so far")
                                  .arg(pull->pulledItems.size() - 1)
                                  .arg(pull->bank);
        const QString own = QStringLiteral("the answers to their own requests");
        if (wrong.empty()) {
            m_values.push_back({"the bank pull", items, own, own});
            return;
        }
        const auto& [n, carriedBy] = wrong.front();
        m_values.push_back({"the bank pull", items,
                            QStringLiteral("item %1 ").arg(n) +
                                (carriedBy == u"none" ? QStringLiteral("what no answer to a request carried")
                                                      : QStringLiteral("taken from ") + carriedBy),
                            own});
    }

    // A pull that begins while something the X3 sent is still on its way: that message, or one the
    // X3's cable holds behind it, may reach Halvane after the pull's request left.
    void pullBeganOrEnded() {
        const bool runs = halvane::X3TransferRuns(halvane::X3TransferKind::BankPull);
        if (runs && !m_pullRuns) {
            m_pullItemsLookedAt = 0;
            m_pullCrossed = !m_device->everythingDelivered();
            // Only what the X3 answers from now on can be the pull's.
            m_itemAnswers.clear();
        }
        if (!runs) m_pullCrossed = false;
        m_pullRuns = runs;
    }

    // Halvane's current program or combination as its editor holds it (what it sent the X3 of it):
    // the record of the editor's model, with the effect block an open edit in the effects editor
    // sent.
    static QByteArray currentAsPlayed(bool program) {
        const halvane::HalvaneState& s = state();
        const QString name = QString::fromLatin1((program ? s.X3CurrentProgram : s.X3CurrentCombination).left(10));
        QByteArray record =
            program ? halvane::X3AssembleProgramRecord(name) : halvane::X3AssembleCombinationRecord(name);
        const qsizetype effects = program ? halvane::X3ProgramRecord::EffectBlockOffset
                                          : halvane::X3CombinationRecord::EffectBlockOffset;
        if (s.X3EffectEditOpen &&
            s.X3EffectEditItemMode == (program ? halvane::X3EditModes::Program : halvane::X3EditModes::Combination))
            record.replace(effects, halvane::X3EffectBlock::Length,
                           halvane::X3EncodeEffectBlock(s.X3EffectEditSlots, s.X3EffectEditState));
        return record;
    }

    // The X3's edit buffers against Halvane's current program and combination, while the X3's
    // flags say the program was told what they hold and no change of its panel is pending; the drum
    // kit notes a parameter change (53) changed, where both held the same before it.
    void compareTheEditBuffers() {
        if (state().X3StartUpRunning || !forms().AMAIN.isLoaded()) return;
        // What Halvane sent the X3 has not yet taken: the values it sets are Halvane's alone.
        const HalvanesOnItsWay onItsWay = halvanesMessagesOnTheirWay();
        if (onItsWay.unplaced) {
            ++m_buffersWhileHalvanesMessageOnItsWay;
            return;
        }
        bool leftOutOnItsWay = false;
        const halvane::HalvaneState& s = state();
        for (const bool program : {true, false}) {
            const bool known = program ? m_x3.editProgramKnownToTheProgram : m_x3.editCombinationKnownToTheProgram;
            std::set<int> changed = program ? m_x3.programParametersChanged : m_x3.combinationParametersChanged;
            if (!known) {
                ++m_bufferUnknownLeftOut;
                continue;
            }
            if (aDumpOnItsWayToHalvane(program ? ProgramBuffer : CombinationBuffer)) {
                ++m_buffersWhileTheX3sDumpOnItsWay;
                continue;
            }
            for (const int crossed :
                 program ? m_x3.programParametersCrossedAtOnce : m_x3.combinationParametersCrossedAtOnce)
                m_crossedAtOnceLeftOut += int(changed.erase(crossed));
            leftOutOnItsWay |= leaveOutTheValuesOnTheirWay(program, onItsWay,
                                                           program ? m_x3.editProgram : m_x3.editCombination, changed);
            if (changed.empty()) continue;
            // Any other value whose change crossed a dump of the buffer is compared like the rest:
            // Halvane applies such a change again to what the dump brought.
            for (const int crossed : program ? m_x3.programParametersCrossed : m_x3.combinationParametersCrossed)
                m_crossedValuesCompared += int(changed.count(crossed));
            if (!x3test::effectParameters(program, changed).empty()) ++m_effectBlocksCompared;
            ++(program ? m_programBufferCompared : m_combinationBufferCompared);
            // The values alone: the editor's name box renames the item without sending (the name
            // goes to the X3 with the item, when it is written).
            const QString held = x3test::editedValuesText(program, currentAsPlayed(program), changed);
            const QString x3Holds =
                x3test::editedValuesText(program, program ? m_x3.editProgram : m_x3.editCombination, changed);
            const testsupport::HeldValue value{
                program ? "the current program" : "the current combination",
                QStringLiteral("the values the program changed in the X3's %1 edit buffer (\"%2\" there, \"%3\" in "
                               "the program)")
                    .arg(program ? "program" : "combination", x3Holds.left(10), held.left(10)),
                held.mid(11), x3Holds.mid(11)};
            if (value.program != value.synthesizer)
                fprintf(stderr, "the X3 took last:\n  %s\n", qPrintable(m_x3.lastTaken.join(QStringLiteral("\n  "))));
            m_values.push_back(value);
        }
        // Halvane's kits changed elsewhere since (a file loaded, kits made new, a dump taken):
        // its own library, changed without sending.
        // (A note whose change is still on its way changed by sending: its own look comes later.)
        QByteArray othersNow = s.drumEntries.bytes(), othersBefore = m_drumsBeforeTheChanges;
        std::set<int> sentNotes = onItsWay.drumNotes;
        for (const auto& [note, inStep] : m_drumNotesChanged)
            sentNotes.insert(note);
        for (const int note : sentNotes) {
            const qsizetype offset = note * halvane::X3DrumEntry::Length;
            for (QByteArray* kits : {&othersNow, &othersBefore})
                if (offset + halvane::X3DrumEntry::Length <= kits->size())
                    kits->replace(offset, halvane::X3DrumEntry::Length, QByteArray(halvane::X3DrumEntry::Length, '\0'));
        }
        const bool keptElsewhere = othersNow == othersBefore;
        if (!m_drumNotesChanged.empty() && aDumpOnItsWayToHalvane(DrumKits)) {
            ++m_buffersWhileTheX3sDumpOnItsWay;
            return;
        }
        // The notes a drum kit change on its way sets wait for a later look; the others are done with.
        std::map<int, bool> stillOnItsWay;
        for (const auto& [note, inStep] : m_drumNotesChanged) {
            if (onItsWay.drumNotes.count(note)) {
                stillOnItsWay.emplace(note, inStep);
                leftOutOnItsWay = true;
                continue;
            }
            if (!inStep || !keptElsewhere) {
                ++m_drumNotesLeftOut;
                continue;
            }
            const qsizetype offset = note * halvane::X3DrumEntry::Length;
            QByteArray held = s.drumEntries.bytes().mid(offset, halvane::X3DrumEntry::Length);
            QByteArray x3Entry = m_x3.drumEntries.mid(offset, halvane::X3DrumEntry::Length);
            // The values of changes that crossed a dump of the kits are compared, but where the
            // simulated cable dated the dump after the change left.
            const int undated = blankTheParameters(m_drumParametersCrossedAtOnce, note, held, x3Entry);
            m_crossedAtOnceLeftOut += undated;
            const auto crossed = m_drumParametersCrossed.find(note);
            const int crossedValues = crossed == m_drumParametersCrossed.end() ? 0 : int(crossed->second.size()) - undated;
            m_crossedValuesCompared += crossedValues;
            m_drumCrossedValuesCompared += crossedValues;
            ++m_drumNotesCompared;
            m_values.push_back({"the drum kits", QStringLiteral("the entry of note %1 after its parameter change").arg(note),
                                QString::fromLatin1(held.toHex()), QString::fromLatin1(x3Entry.toHex())});
        }
        m_drumNotesChanged = std::move(stillOnItsWay);
        for (auto* crossed : {&m_drumParametersCrossed, &m_drumParametersCrossedAtOnce})
            std::erase_if(*crossed, [this](const auto& note) { return !m_drumNotesChanged.count(note.first); });
        m_buffersWhileHalvanesMessageOnItsWay += int(leftOutOnItsWay);
    }

    // What of Halvane's is on its way to the X3 (aMessageOfHalvanesOnItsWay), by what it sets there:
    // the parameters its parameter changes (41) set in an edit buffer, the notes its drum kit changes
    // (53) set, and whether anything else of the X3's is among it whose effect the check cannot place
    // (a program or mode change, a whole dump, a write, a request, what a transfer that holds the X3
    // sends, a message it cannot read). A message for another device or channel sets nothing there.
    // The parameter changes themselves too, in the order the X3 will take them.
    struct HalvanesOnItsWay {
        std::set<int> parameters, drumNotes;
        std::vector<QByteArray> parameterChanges;
        bool unplaced = false;
    };
    HalvanesOnItsWay halvanesMessagesOnTheirWay() const {
        HalvanesOnItsWay onItsWay;
        // What a holding transfer sends, the X3's hands and an ended run's output are not readable.
        if (halvane::X3TransferHoldsTheX3() || state().InFlight.has<halvane::X3UnitBeingStored>() ||
            m_x3.takingAMessage() || MidiioLib::outputsStillSending()) {
            onItsWay.unplaced = true;
            return onItsWay;
        }
        // The output holds the messages after the last it settled; those handed for the X3 are read,
        // any other (a channel message) is not. They go before those held at the gate.
        bool outputHolds = false;
        std::vector<QByteArray> held;
        if (m_output)
            for (auto number = m_output->lastMessageNumber(); number > 0 && !m_output->isSettled(number); --number) {
                outputHolds = true;
                const auto handed = std::find_if(m_handedToTheX3.begin(), m_handedToTheX3.end(), [&](const HandedToTheX3& h) {
                    return h.output == m_output && h.number == number;
                });
                if (handed == m_handedToTheX3.end()) {
                    onItsWay.unplaced = true;
                    break;
                }
                held.insert(held.begin(), handed->message);
            }
        for (const halvane::X3HeldUnit* unit : state().InFlight.all<halvane::X3HeldUnit>()) {
            onItsWay.unplaced |= unit->choice.has_value();
            for (const halvane::X3HeldMessage& message : unit->messages)
                held.push_back(message.bytes);
        }
        for (const QByteArray& message : held)
            placeOnItsWay(message, onItsWay);
        // A message on the cable the output no longer counts as held is not readable either.
        onItsWay.unplaced |= !outputHolds && !m_device->cableFromProgramIdle();
        return onItsWay;
    }
    void placeOnItsWay(const QByteArray& message, HalvanesOnItsWay& onItsWay) const {
        if (message.size() == 3) {
            // A note played sets nothing; a program change, a bank select or another control may.
            onItsWay.unplaced |= (quint8(message[0]) & 0xE0) != 0x80;
            return;
        }
        const bool x3s = message.size() >= 6 && quint8(message[0]) == 0xF0 && quint8(message[1]) == 0x42 &&
                         quint8(message[2]) == 0x30 + m_x3.globalChannel && quint8(message[3]) == 0x35;
        if (!x3s) return;
        if (isX3Message(message, 0x41, 10)) {
            onItsWay.parameters.insert(parameterOf(message));
            onItsWay.parameterChanges.push_back(message);
        } else if (isX3Message(message, 0x53, 11))
            onItsWay.drumNotes.insert(quint8(message[6]));
        else
            onItsWay.unplaced = true;
    }
    // The parameter a parameter change (41) sets: its two bytes as one 14-bit two's complement number.
    static int parameterOf(const QByteArray& message) {
        const int number = (quint8(message[5]) & 0x7F) | ((quint8(message[6]) & 0x7F) << 7);
        return number >= 0x2000 ? number - 0x4000 : number;
    }
    // Leaves out of `changed` (the parameters compared in the program or combination edit buffer
    // `buffer` of the X3's) those a parameter change on its way sets, the whole effect block when
    // one of them is an effect parameter (the block is compared as one), and those whose value as
    // the X3 reads it moves once it takes the changes on their way though none sets it (a timbre's
    // program reads as a program change number once its mode makes it external). Whether any was
    // left out.
    static bool leaveOutTheValuesOnTheirWay(bool program, const HalvanesOnItsWay& onItsWay, const QByteArray& buffer,
                                            std::set<int>& changed) {
        const std::size_t before = changed.size();
        for (const int parameter : onItsWay.parameters)
            changed.erase(parameter);
        if (!x3test::effectParameters(program, onItsWay.parameters).empty())
            for (const int effect : x3test::effectParameters(program, changed))
                changed.erase(effect);
        if (!onItsWay.parameterChanges.empty()) {
            QByteArray taken = buffer;
            for (const QByteArray& change : onItsWay.parameterChanges) {
                if (program)
                    halvane::X3ApplyProgramEdit(taken, change);
                else
                    halvane::X3ApplyCombinationEdit(taken, change);
            }
            std::erase_if(changed, [&](int parameter) {
                return x3test::editedValuesText(program, buffer, {parameter}) !=
                       x3test::editedValuesText(program, taken, {parameter});
            });
        }
        return changed.size() != before;
    }

    // A message of Halvane's the X3 has not taken yet: held at the gate or behind a holding
    // transfer, in Halvane's output, on the cable, or in the X3's hands. Its edit buffers are the
    // X3's without it.
    bool aMessageOfHalvanesOnItsWay() const {
        return writesMayBeOnTheirWay() || (m_output && m_output->holdsMessages()) || MidiioLib::outputsStillSending();
    }
    // A dump of the X3's edit buffer or drum kits of `kind` (an answer, or one from its panel)
    // Halvane has not taken yet: on the cable, or in Halvane's input. It replaces what Halvane holds
    // there once Halvane takes it.
    bool aDumpOnItsWayToHalvane(DumpKind kind) const {
        return m_x3.*dumpsOnTheirWay(kind) > 0 || (kind == DrumKits && kitsDumpsOnTheirWay());
    }

    // What Halvane held of a dump's kind as it took the dump and what the dump carried, as the two
    // compare, with the crossed values compared and those left out.
    struct DumpCompared {
        QByteArray held, carried;
        int crossedValues = 0, undated = 0;
    };
    // For the drum kits: each change the X3 took while a kits dump was on its way, before Halvane's
    // tell `heldAtTell` of its kits showed what `held` holds, applied in turn to what the dump
    // carried (Halvane applies a change that crossed a dump again to what the dump brought). Left out
    // of both: a change the X3 took after that tell (its note is compared once nothing is on its
    // way), one the simulated cable dated the dump after (anUndatedDumpOnItsWay), the changes Halvane
    // sent to another device since it took a kits dump, or since a request for its kits it sent there
    // that this dump answers, and the whole kits after a kits send crossed the dump or went there.
    // Other kinds as they are.
    DumpCompared asCompared(TakenKind kind, QByteArray held, QByteArray carried, int heldAtTell) const {
        if (kind != TakenDrums) return {std::move(held), std::move(carried)};
        if (m_kitsSendCrossingTheDumps || m_drumsSentElsewhere.wholeKits || m_drumsSentForTheNextAnswer.wholeKits)
            return {QByteArray(held.size(), '\0'), QByteArray(carried.size(), '\0')};
        DumpCompared compared{std::move(held), std::move(carried)};
        const auto each = [&](int note, int parameter, const QByteArray& entry, auto&& at) {
            const qsizetype offset = note * halvane::X3DrumEntry::Length;
            for (const qsizetype byte : drumParameterBytes(entry, parameter))
                if (offset + byte < compared.held.size() && offset + byte < compared.carried.size()) at(offset + byte, byte);
        };
        const auto applied = [heldAtTell](const DrumChangeCrossing& change) {
            return !change.undated && change.told < heldAtTell;
        };
        for (const DrumChangeCrossing& change : m_drumChangesCrossingTheDumps) {
            if (!applied(change)) continue;
            each(change.note, change.parameter, change.entryAfter,
                 [&](qsizetype at, qsizetype byte) { compared.carried[at] = change.entryAfter[byte]; });
            ++compared.crossedValues;
        }
        const auto blank = [&](qsizetype at, qsizetype) { compared.held[at] = compared.carried[at] = '\0'; };
        for (const DrumChangeCrossing& change : m_drumChangesCrossingTheDumps) {
            if (applied(change)) continue;
            each(change.note, change.parameter, change.entryAfter, blank);
            compared.undated += int(change.undated);
        }
        for (const DrumsSent* sent : {&m_drumsSentElsewhere, &m_drumsSentForTheNextAnswer})
            for (const auto& [note, parameters] : sent->parameters)
                for (const int parameter : parameters)
                    each(note, parameter,
                         compared.carried.mid(note * halvane::X3DrumEntry::Length, halvane::X3DrumEntry::Length), blank);
        return compared;
    }

    // A kits dump of the X3's reached Halvane's input and was not yet taken, or is on its way.
    bool kitsDumpsOnTheirWay() const {
        return m_x3.drumKitsDumpsOnTheirWay > 0 || !m_dumpsOnTheirWay[TakenDrums].empty();
    }

    // A drum kits dump Halvane took has been compared: what the comparison left out, counted. Halvane
    // forgets what it sent before it: none of that crosses a later dump.
    void kitsDumpCompared(const DumpCompared& compared) {
        m_crossedValuesCompared += compared.crossedValues;
        m_drumCrossedValuesCompared += compared.crossedValues;
        m_crossedAtOnceLeftOut += compared.undated;
        m_kitsTakenBeforeTheSends = false;
        m_kitsDumpsASendCrossed += int(m_kitsSendCrossingTheDumps);
        m_kitsDumpsWithChangesSentElsewhere += int(!m_drumsSentElsewhere.empty());
        m_drumsSentElsewhere.reset();
        kitsDumpTakenAsAnAnswer();
    }

    // A request for the kits Halvane sent to the other device, outside a receive run (which waits
    // for its answer by its run alone): Halvane waits for its answer as for one of the X3's.
    static bool isKitsRequest(const QByteArray& message) {
        return message.size() == 7 && quint8(message[4]) == 0x0D && quint8(message[5]) == 0 && quint8(message[6]) == 0xF7;
    }
    // A whole kits dump reached Halvane's input: the waits for the kits requests sent elsewhere
    // that ran past Halvane's answer limit (from the last such request or kits dump) are over, and
    // the others run again from now.
    void kitsDumpReachedHalvane() {
        if (m_kitsWaitsRenewed.isValid() && m_kitsWaitsRenewed.elapsed() > halvane::kX3PullReplyLimitMs + LimitLeewayMs)
            forgetTheKitsRequestsSentElsewhere();
        m_kitsWaitsRenewed.start();
    }
    // Halvane took a kits dump as the answer to the oldest kits request still waiting: what it sent
    // elsewhere after the next one still waiting it applies to the next dump it takes as well.
    void kitsDumpTakenAsAnAnswer() {
        m_kitsDumpsAnsweringARequestSentElsewhere += int(!m_drumsSentForTheNextAnswer.empty());
        m_drumsSentForTheNextAnswer.reset();
        if (m_kitsRequestsElsewhere.empty()) return;
        m_kitsRequestsElsewhere.pop_front();
        if (!m_kitsRequestsElsewhere.empty()) m_drumsSentForTheNextAnswer = m_kitsRequestsElsewhere.front();
    }
    void forgetTheKitsRequestsSentElsewhere() {
        m_kitsRequestsElsewhere.clear();
        m_drumsSentForTheNextAnswer.reset();
    }

    // Halvane's output sent a message to the other device (its output is there): a drum kit change
    // or kits send Halvane may apply to a kits dump of the X3's it takes.
    void sentElsewhere(const QByteArray& message) {
        const bool x3s = message.size() >= 5 && message.startsWith(QByteArray::fromHex("F042")) && quint8(message[3]) == 0x35;
        if (!x3s) return;
        if (isKitsRequest(message) && !halvane::X3TransferRuns(halvane::X3TransferKind::ReceiveRun)) {
            m_kitsRequestsElsewhere.emplace_back();
            m_kitsWaitsRenewed.start();
        }
        // What was sent since the last kits dump Halvane took, and since each request still waiting.
        std::vector<DrumsSent*> since = {&m_drumsSentElsewhere};
        for (DrumsSent& afterTheRequest : m_kitsRequestsElsewhere)
            since.push_back(&afterTheRequest);
        for (DrumsSent* sent : since) {
            if (quint8(message[4]) == 0x53 && message.size() == 11)
                sent->parameters[quint8(message[6])].insert(quint8(message[7]));
            if (quint8(message[4]) == 0x52 && message.size() == 1927) sent->wholeKits = true;
        }
    }

    // Blanks in both entries of `note` the bytes of each of its `parameters`. How many there were.
    static int blankTheParameters(const std::map<int, std::set<int>>& parameters, int note, QByteArray& one,
                                  QByteArray& other) {
        const auto ofTheNote = parameters.find(note);
        if (ofTheNote == parameters.end()) return 0;
        for (const int parameter : ofTheNote->second)
            for (const qsizetype at : drumParameterBytes(other, parameter))
                one[at] = other[at] = '\0';
        return int(ofTheNote->second.size());
    }

    // The bytes of a drum kit entry that `parameter` sets: those a value of it changes there.
    static std::set<qsizetype> drumParameterBytes(const QByteArray& entry, int parameter) {
        std::set<qsizetype> bytes;
        for (int value = 0; value < 256; ++value) {
            const QByteArray set = halvane::X3SetDrumParameter(entry, parameter, value);
            for (qsizetype at = 0; at < std::min(set.size(), entry.size()); ++at)
                if (set[at] != entry[at]) bytes.insert(at);
        }
        return bytes;
    }

    // Halvane waits for an answer to each request for an edit buffer, and takes each dump of that
    // buffer as the answer to the oldest request still waiting, until it waited its answer limit
    // since the last such request or dump. A request the X3 leaves unanswered leaves a wait over,
    // which the next dump of that buffer from its panel ends: taken as an answer.
    void bufferRequested(DumpKind kind, bool answered) {
        m_bufferWaitRenewed[kind].start();
        m_bufferWaitsOver[kind] += !answered;
    }
    void bufferDumpArrived(DumpKind kind, const QByteArray& dump) {
        const bool waitRunning = m_bufferWaitRenewed[kind].isValid() &&
                                 m_bufferWaitRenewed[kind].elapsed() <= halvane::kX3PullReplyLimitMs + LimitLeewayMs;
        m_bufferWaitRenewed[kind].start();
        if (!waitRunning) m_bufferWaitsOver[kind] = 0;
        // An answer (those dropped on the way before it skipped), or a dump from the X3's panel.
        std::deque<QByteArray>& answers = m_bufferAnswersOnTheirWay[kind];
        const auto answer = std::find(answers.begin(), answers.end(), dump);
        if (answer != answers.end()) {
            answers.erase(answers.begin(), answer + 1);
            return;
        }
        if (m_bufferWaitsOver[kind] == 0) return;
        --m_bufferWaitsOver[kind];
        bool& known = kind == ProgramBuffer ? m_x3.editProgramKnownToTheProgram : m_x3.editCombinationKnownToTheProgram;
        if (known) ++m_dumpsTakenForAnUnansweredRequest;
        known = false;
    }

    // A message of the X3 reaches Halvane's input (before the input queues it).
    void arrived(const MidiioLib::MidiMessage& message, const QString& port) {
        ++m_moment;
        const QByteArray& bytes = message.sysex;
        const bool x3s = bytes.size() >= 5 && bytes.startsWith(QByteArray::fromHex("F042")) && quint8(bytes[3]) == 0x35;
        look(x3s ? quint8(bytes[4]) : -1);
        // Real-time messages the input drops on arrival (the X3 sends none) are never queued.
        if (halvane::X3PortsSetUp() && port.startsWith(halvane::X3MidiInTag) && message.status < 0xF8)
            m_inputMayHold.push_back(TakenKinds);
        if (!x3s) return;
        if (halvane::X3PortsSetUp() && port.startsWith(halvane::X3MidiInTag)) modeReportArrived(bytes);
        const quint8 function = quint8(bytes[4]);
        if (halvane::X3PortsSetUp() && port.startsWith(halvane::X3MidiInTag))
            for (int kind = 0; kind < DumpKinds; ++kind) {
                const bool whole =
                    function == dumpFunction(DumpKind(kind)) && bytes.size() == wholeDumpLength(DumpKind(kind));
                m_dumpsInTheInput[kind] += whole;
                if (whole && kind != DrumKits) bufferDumpArrived(DumpKind(kind), bytes);
            }
        // What a whole dump of banks or drum kits carries, for the moment Halvane takes it. The
        // input's port keeps the name it was opened under; its tag takes the model's name later.
        if (halvane::X3PortsSetUp() && port.startsWith(halvane::X3MidiInTag))
            for (int kind = 0; kind < TakenKinds; ++kind) {
                const int length = kind == TakenPrograms ? 37493 : kind == TakenCombinations ? 31093 : 1927;
                const int carried =
                    kind == TakenDrums ? 1680 : 200 * (kind == TakenPrograms ? ProgramLength : CombinationLength);
                if (function == dumpFunction(TakenKind(kind)) && bytes.size() == length) {
                    m_dumpsOnTheirWay[std::size_t(kind)].push_back(
                        x3test::referenceUnpack(bytes.mid(6, bytes.size() - 7)).left(carried));
                    m_inputMayHold.back() = kind;
                }
            }
        if (halvane::X3PortsSetUp() && port.startsWith(halvane::X3MidiInTag) && function == 0x52 &&
            bytes.size() == wholeDumpLength(DrumKits))
            kitsDumpReachedHalvane();
        if (function != 0x4C && function != 0x4D) return;
        const BankKind kind = function == 0x4C ? ProgramBanks : CombinationBanks;
        m_bankWaiting[kind] = true;
        m_bankTakenBy[kind] = m_moment;
    }

    void stored(int function, int bank, int number) {
        ++m_moment;
        look();
        const halvane::HalvaneState& s = state();
        if (function == 0x11 || function == 0x1A) {
            writeReachedTheX3(function, bank, number);
            const bool program = function == 0x11;
            // This write replaced the one stored here before: what Halvane held for that one may
            // have been this one's item.
            m_leftOutForALaterWrite += int(m_writesFollowed.erase({function, bank, number}));
            if (m_x3.panelUsedSinceTheProgramsItem) {
                ++m_leftOutAfterThePanel;
                return;
            }
            if (m_bankTakenBy[program ? ProgramBanks : CombinationBanks] > m_noWriteOnItsWayAt) {
                ++m_leftOutForBanks;
                return;
            }
            const QByteArray held =
                program ? s.programBanks.record(bank, number) : s.combinationBanks.record(bank, number);
            const QByteArray x3Record =
                program ? m_x3.programs[bank][number] : m_x3.combinations[bank][number];
            // Halvane held the record there after it stored the write, and its own library changed
            // the place since (a bank made new, a file loaded while the write was on its way).
            const qsizetype length = program ? ProgramLength : CombinationLength;
            if (held != x3Record &&
                std::any_of(m_heldSinceNoneOnItsWay.begin(), m_heldSinceNoneOnItsWay.end(), [&](const Banks& then) {
                    return (program ? then.programs : then.combinations)[bank].mid(number * length, length) == x3Record;
                })) {
                ++m_leftOutChangedSince;
                return;
            }
            ++m_writesCompared;
            const testsupport::HeldValue value{program ? "the program banks" : "the combination banks",
                                               QStringLiteral("the write to bank %1 number %2").arg(bank).arg(number),
                                               recordText(held), recordText(x3Record)};
            if (held != x3Record && writesMayComeBehind())
                m_writesFollowed[{function, bank, number}] = value;
            else
                m_values.push_back(value);
            return;
        }
        // A kits send the X3 took after it sent a kits dump still on its way: Halvane applies the
        // send to what that dump brought.
        if (function == 0x52 && kitsDumpsOnTheirWay()) m_kitsSendCrossingTheDumps = true;
        // The user may edit the banks while the dumps are on the cable (at the wire's pace) or held
        // back behind a transfer: the X3 stores them as Halvane held them when it built them, at a
        // moment since none could be on its way. That one, or the last (what it holds now).
        const auto built = std::find_if(m_heldSinceNoneOnItsWay.begin(), m_heldSinceNoneOnItsWay.end(),
                                        [this, function](const Banks& held) {
                                            return held.carried(function) == x3Holds(function);
                                        });
        const Banks banks = built != m_heldSinceNoneOnItsWay.end() ? *built : banksNow();
        ++m_transmissionsCompared;
        if (function == 0x52) {
            m_values.push_back({"the drum kits", "the drum kits transmitted",
                                QString::fromLatin1(banks.drumEntries.toHex()),
                                QString::fromLatin1(m_x3.drumEntries.toHex())});
            return;
        }
        const bool programs = function == 0x4C;
        for (int b = 0; b < 2; ++b)
            for (int n = 0; n < 100; ++n)
                m_values.push_back({programs ? "the program banks" : "the combination banks",
                                    QStringLiteral("bank %1 number %2 transmitted").arg(b).arg(n),
                                    recordText((programs ? banks.programs : banks.combinations)[b].mid(
                                        n * (programs ? ProgramLength : CombinationLength),
                                        programs ? ProgramLength : CombinationLength)),
                                    recordText(programs ? m_x3.programs[b][n] : m_x3.combinations[b][n])});
    }

    // What the X3 holds of what a dump of `function` (4C, 4D or 52) carries.
    QByteArray x3Holds(int function) const {
        if (function == 0x52) return m_x3.drumEntries;
        QByteArray records;
        for (int b = 0; b < 2; ++b)
            for (const QByteArray& record : function == 0x4C ? m_x3.programs[b] : m_x3.combinations[b])
                records += record;
        return records;
    }

    void refused(int function, int bank, int number) {
        writeReachedTheX3(function, bank, number);
        m_values.push_back({function == 0x11 ? "the program banks" : "the combination banks",
                            QStringLiteral("the write to bank %1 number %2").arg(bank).arg(number),
                            QStringLiteral("a write the X3 stores"), QStringLiteral("refused")});
    }

    // Every write Halvane makes is noted, with its place and the record its memory holds there, as
    // it stores the write in its memory (it tells the place and the banks changed at once), or, for
    // the loader's writes, as its output is handed them; then as the gate holds it or its output is
    // handed it. The X3 storing it (or refusing its place) ends the note. Once nothing is on its way,
    // a note left is a write that never reached the X3: a difference, unless the user had cut the two
    // apart or the program had ended. (The program's end forgets what the gate holds, but it is
    // refused while a transfer holds the X3, and only then does a write wait.)
    enum class WriteWent { Made, HeldAtTheGate, ToTheX3, ToNoX3, DroppedAtTheGate };
    // A write's function (11 or 1A), bank and number.
    using WritePlace = std::tuple<int, int, int>;
    struct WriteMade {
        WritePlace place;
        QByteArray record;
        WriteWent went;
        bool afterTheEnd; // made once the program had ended: its ports are let go
        bool whileApart;  // made while Halvane's output was closed or on another device
    };
    // The place of a write request (F0 42 3g 35 11|1A bank number F7), if `message` is one.
    static std::optional<WritePlace> writePlace(const QByteArray& message) {
        if (message.size() != 8 || !message.startsWith(QByteArray::fromHex("F042")) || quint8(message[3]) != 0x35 ||
            (quint8(message[4]) != 0x11 && quint8(message[4]) != 0x1A) || quint8(message[7]) != 0xF7)
            return std::nullopt;
        return WritePlace{quint8(message[4]), quint8(message[5]), quint8(message[6])};
    }
    void noteAWrite(const WritePlace& place, WriteWent went) {
        const auto [function, bank, number] = place;
        m_writesMade.push_back({place,
                                function == 0x11 ? state().programBanks.record(bank, number)
                                                 : state().combinationBanks.record(bank, number),
                                went, state().PortsReleased, !(m_output && reachesTheX3(*m_output))});
    }
    // The oldest write to `place` noted as gone `went`.
    WriteMade* writeNoted(const WritePlace& place, WriteWent went) {
        const auto write = std::find_if(m_writesMade.begin(), m_writesMade.end(), [&](const WriteMade& made) {
            return made.went == went && made.place == place;
        });
        return write == m_writesMade.end() ? nullptr : &*write;
    }

    // Halvane stored a write in its memory: it tells the place and the banks of the write's kind
    // changed, those two alone. (Changes told together as one, as the start-up tells its own, name
    // more; a bank pull tells the place of each item it chose and then the bank it read, and the
    // user makes no write while its window is up: what it holds back is noted at the gate.)
    void placeChanged(forms::StateChanges::Kinds kinds) {
        namespace Told = halvane::X3StateChange;
        const bool programs = kinds == (Told::Place | Told::ProgramBanks);
        if ((!programs && kinds != (Told::Place | Told::CombinationBanks)) ||
            halvane::X3TransferRuns(halvane::X3TransferKind::BankPull))
            return;
        const halvane::HalvaneState& s = state();
        noteAWrite(programs ? WritePlace{0x11, s.CurrentProgramBank, s.CurrentProgramNumber}
                            : WritePlace{0x1A, s.CurrentCombinationBank, s.CurrentCombinationNumber},
                   WriteWent::Made);
    }

    // Halvane's output, once its ports are set up (again after a restart).
    void followTheOutput() {
        if (!halvane::X3PortsSetUp() || m_output == &halvane::X3Output()) return;
        m_output = &halvane::X3Output();
        QObject::connect(m_output, &MidiioLib::MIDIOutput::lastSysexKept, &m_listener,
                         [this, output = m_output.data()] { handedOver(*output); });
    }

    // A write reaches the X3 only through an output open on the X3's port.
    bool reachesTheX3(const MidiioLib::MIDIOutput& output) const {
        return output.state() != 0 && output.deviceName(output.deviceId()) == m_x3Ports.first;
    }

    // Halvane's output was handed a message (before it goes on the cable). One the gate held is the
    // held one let go.
    void handedOver(MidiioLib::MIDIOutput& output) {
        modeChangeHandedOver(output);
        const QByteArray& message = output.lastSysex();
        if (reachesTheX3(output)) followToTheCable(output, message);
        if (message.size() == 11 && message.startsWith(QByteArray::fromHex("F042")) && quint8(message[3]) == 0x35 &&
            quint8(message[4]) == 0x53 && reachesTheX3(output)) {
            const int note = quint8(message[6]);
            m_drumNotesSentSinceTheLastLook.insert(note);
            m_drumNotesBeforeTheirSend.try_emplace(
                note, m_drumsAtTheLastLook.mid(note * halvane::X3DrumEntry::Length, halvane::X3DrumEntry::Length));
        }
        const std::optional<WritePlace> place = writePlace(message);
        if (!place) return;
        if (!m_loaderWritesToGo.empty() && m_loaderWritesToGo.front() == *place) m_loaderWritesToGo.pop_front();
        const WriteWent went = reachesTheX3(output) ? WriteWent::ToTheX3 : WriteWent::ToNoX3;
        WriteMade* write = writeNoted(*place, WriteWent::HeldAtTheGate);
        if (!write) write = writeNoted(*place, WriteWent::Made);
        if (write)
            write->went = went;
        else
            noteAWrite(*place, went);
    }

    // Each message of `messages` (a string of them, as the output was handed it) that the output,
    // open on the X3's port, drops instead of sending is a difference: a port control waits until
    // the output holds nothing, and the program's end lets it send the rest.
    void followToTheCable(MidiioLib::MIDIOutput& output, const QByteArray& messages) {
        // The output numbers the messages of the string once this has heard of them.
        MidiioLib::MIDIOutput::MessageNumber number = output.lastMessageNumber();
        for (qsizetype start = 0; start < messages.size();) {
            const qsizetype end = messages.indexOf(char(0xF7), start);
            m_handedToTheX3.push_back(
                {&output, ++number, messages.mid(start, end < 0 ? -1 : end + 1 - start)});
            start = end < 0 ? messages.size() : end + 1;
        }
    }
    // At each look: the messages handed for the X3 that have left are done with; one dropped is a
    // difference.
    void judgeTheDrops() {
        std::erase_if(m_handedToTheX3, [this](const HandedToTheX3& handed) {
            if (!handed.output) return true;
            if (handed.output->wasDropped(handed.number)) {
                m_values.push_back({"Halvane's output",
                                    QStringLiteral("the message %1 handed to it for the X3")
                                        .arg(QString::fromLatin1(handed.message.left(12).toHex(' '))),
                                    QStringLiteral("dropped by the program's output while the program ran"),
                                    QStringLiteral("sent to the X3")});
                return true;
            }
            return handed.output->isSettled(handed.number);
        });
    }

    // The writes the gate holds now against those noted as held: one noted beyond them went without
    // being handed to the output; one beyond the notes is a write made, or a new one.
    void followTheHeldWrites() {
        std::map<WritePlace, int> heldNow, noted;
        for (const halvane::X3HeldUnit* unit : state().InFlight.all<halvane::X3HeldUnit>())
            for (const halvane::X3HeldMessage& message : unit->messages)
                if (const std::optional<WritePlace> place = writePlace(message.bytes)) ++heldNow[*place];
        for (WriteMade& write : m_writesMade)
            if (write.went == WriteWent::HeldAtTheGate && ++noted[write.place] > heldNow[write.place])
                write.went = WriteWent::DroppedAtTheGate;
        for (const auto& [place, count] : heldNow)
            for (int n = noted[place]; n < count; ++n)
                if (WriteMade* made = writeNoted(place, WriteWent::Made))
                    made->went = WriteWent::HeldAtTheGate;
                else
                    noteAWrite(place, WriteWent::HeldAtTheGate);
    }

    // The X3 took a write: the oldest write to that place handed to the output on its port ends.
    void writeReachedTheX3(int function, int bank, int number) {
        const WriteMade* write = writeNoted({function, bank, number}, WriteWent::ToTheX3);
        if (!write) return;
        m_writesMade.erase(m_writesMade.begin() + (write - m_writesMade.data()));
        ++m_writesStored;
    }

    // A write handed to the output on the X3's port may still be in the output or on a cable.
    bool writesStillOnTheOutput() const {
        const bool noted = std::any_of(m_writesMade.begin(), m_writesMade.end(),
                                       [](const WriteMade& write) { return write.went == WriteWent::ToTheX3; });
        return noted && ((m_output && m_output->holdsMessages()) || MidiioLib::outputsStillSending() ||
                         !m_device->cableFromProgramIdle() || m_x3.takingAMessage());
    }

    // A write noted that will not reach the X3 and that a rule leaves out, counted by that rule: made
    // after the program ended, or while the user had cut the two apart.
    bool leftOutAsNeverSent(const WriteMade& write) {
        if (write.afterTheEnd) {
            ++m_writesAfterTheEnd;
            return true;
        }
        if (write.went == WriteWent::ToNoX3 || (write.went == WriteWent::Made && write.whileApart)) {
            ++m_writesCutApart;
            return true;
        }
        return false;
    }

    // The transfers changed. While the combination loader sends: the writes it stored in Halvane's
    // memory as it began that its output has not yet been handed, in their order. Once it ended (at
    // a message its output dropped, which Halvane names to the user: "Combination Loader: ... did
    // not reach the X3!"; or stopped as its window went), those it never handed over never go: each
    // is the newest write noted to its place, and is judged now. One a rule leaves out is done with,
    // so that a later write to that place handed to the output (the loader's next send, once START
    // opened the ports again) is taken for its own note, not for this one; one no rule leaves out
    // stays, a difference.
    void followTheLoadersWrites() {
        if (const halvane::X3LoaderSendRun* send = state().InFlight.find<halvane::X3LoaderSendRun>()) {
            m_loaderWritesToGo.clear();
            for (qsizetype entry = send->position; entry < send->queue.size(); ++entry)
                if (const std::optional<WritePlace> place = writePlace(send->queue[entry]))
                    m_loaderWritesToGo.push_back(*place);
            return;
        }
        for (const WritePlace& place : std::exchange(m_loaderWritesToGo, {})) {
            const auto write = std::find_if(m_writesMade.rbegin(), m_writesMade.rend(), [&](const WriteMade& made) {
                return made.went == WriteWent::Made && made.place == place;
            });
            if (write != m_writesMade.rend() && leftOutAsNeverSent(*write)) m_writesMade.erase(std::next(write).base());
        }
    }

    // Nothing is on its way: every write noted has been stored, or a rule leaves it out.
    void judgeTheWritesMade() {
        if (writesStillOnTheOutput()) return;
        std::erase_if(m_writesMade, [this](const WriteMade& write) {
            if (write.went == WriteWent::HeldAtTheGate) return false;
            if (leftOutAsNeverSent(write)) return true;
            const char* how = nullptr;
            switch (write.went) {
            case WriteWent::HeldAtTheGate:
            case WriteWent::ToNoX3: return false;
            case WriteWent::Made: how = "stored in its memory and never sent"; break;
            case WriteWent::ToTheX3: how = "sent"; break;
            case WriteWent::DroppedAtTheGate: how = "held behind a transfer and dropped unsent"; break;
            }
            const auto [function, bank, number] = write.place;
            m_values.push_back({function == 0x11 ? "the program banks" : "the combination banks",
                                QStringLiteral("the write to bank %1 number %2 Halvane %3")
                                    .arg(bank)
                                    .arg(number)
                                    .arg(QLatin1String(how)),
                                recordText(write.record), QStringLiteral("no write stored")});
            return true;
        });
    }

    // A bank pull that runs takes an item, or gives up by its limit, whatever became of its request
    // (unanswered, or sent nowhere while its ports were stopped or elsewhere): it may wait no longer
    // than its limit with nothing on the cables and nothing in Halvane's input or output.
    void judgeThePullsWait(bool x3Sends) {
        const halvane::X3BankPullRun* pull = state().InFlight.find<halvane::X3BankPullRun>();
        const bool pulls = pull && pull->mode >= 0;
        const bool moving = x3Sends || !m_device->cableFromProgramIdle() || MidiioLib::outputsStillSending() ||
                            (m_output && m_output->holdsMessages());
        if (!pulls || moving || pull->Pull_T != m_pullItemWaitedFor || !m_pullWaits.isValid()) {
            m_pullItemWaitedFor = pulls ? pull->Pull_T : -1;
            m_pullWaits.start();
            return;
        }
        if (m_pullWaits.elapsed() <= halvane::kX3PullReplyLimitMs + LimitLeewayMs) return;
        m_values.push_back({"the bank pull", QStringLiteral("the bank pull's item %1").arg(m_pullItemWaitedFor),
                            QStringLiteral("still waited for %1 ms with nothing on its way").arg(m_pullWaits.elapsed()),
                            QStringLiteral("taken, or the pull ended by its limit of %1 ms").arg(halvane::kX3PullReplyLimitMs)});
        m_pullWaits.invalidate();
        m_pullItemWaitedFor = -1;
    }

    // A request the X3 left unanswered that a run of Halvane's waits for with a limit: the bank
    // pull's item, or the receive run's data. The run must end by its limit and show it ("NO REPLY
    // FROM X3!", " Data not received!"), or end otherwise within it.
    struct Silence {
        bool pull;
        int code;
        int item;           // the pull's item asked for, -1 for a receive run
        int limitMs;
        qsizetype messagesBefore;
        QElapsedTimer quiet; // since the last message of the X3's on its way to Halvane
        bool ended = false;  // seen ended at a look: judged at the next, once what it shows is up
    };

    void requestTaken(int code, bool answered) {
        if (code == 0x10 || code == 0x19) bufferRequested(code == 0x10 ? ProgramBuffer : CombinationBuffer, answered);
        if (answered) return;
        ++m_requestsUnanswered;
        const bool item = code == 0x10 || code == 0x19;
        const bool pull = item && halvane::X3TransferRuns(halvane::X3TransferKind::BankPull);
        const bool receive = !item && halvane::X3TransferRuns(halvane::X3TransferKind::ReceiveRun);
        if (!pull && !receive) {
            ++m_requestsNoLimitWaitsFor;
            return;
        }
        Silence silence{pull, code, pull ? state().InFlight.find<halvane::X3BankPullRun>()->Pull_T : -1,
                        pull ? halvane::kX3PullReplyLimitMs : halvane::X3ReceiveReplyLimitMs(state().ReceiveAwaitedKind),
                        m_messagesShown.size(), {}};
        silence.quiet.start();
        m_silences.push_back(silence);
    }

    static QString runAsked(const Silence& silence) {
        return silence.pull ? QStringLiteral("the bank pull's request for item %1").arg(silence.item)
                            : QStringLiteral("the receive run's request %1").arg(silence.code, 2, 16, QLatin1Char('0'));
    }

    // Each request the X3 left unanswered that a run waits for: while the run runs with nothing of
    // the X3's on its way, its limit counts (a receive run still waiting past it is a difference);
    // once it ended, it shows that its limit ended it, or it ended otherwise within that limit.
    void judgeTheSilences() {
        const bool x3Sends = !m_device->cableToProgramIdle() ||
                             (halvane::X3PortsSetUp() && halvane::X3SysexInput().queuedCount() > 0);
        judgeThePullsWait(x3Sends);
        std::erase_if(m_silences, [&](Silence& silence) {
            const bool runs = halvane::X3TransferRuns(silence.pull ? halvane::X3TransferKind::BankPull
                                                                   : halvane::X3TransferKind::ReceiveRun);
            const bool past = silence.quiet.elapsed() > silence.limitMs + LimitLeewayMs;
            if (runs && !silence.ended) {
                if (x3Sends) silence.quiet.restart();
                // A pull that waits too long is judged by judgeThePullsWait, whatever its request met.
                if (!past || silence.pull) return false;
                m_values.push_back({silence.pull ? "the bank pull" : "the receive run", runAsked(silence),
                                    QStringLiteral("still waiting %1 ms after it with nothing of the X3's on its way")
                                        .arg(silence.quiet.elapsed()),
                                    QStringLiteral("no answer, the limit of %1 ms ending the run").arg(silence.limitMs)});
                return true;
            }
            if (!std::exchange(silence.ended, true)) return false;
            const bool shown = silence.pull
                                   ? m_messagesShown.mid(silence.messagesBefore).contains(halvane::X3PullNoReplyText)
                                   : state().ReceiveProgress.status == halvane::X3DataNotReceivedText;
            if (shown) {
                ++m_limitsMet;
            } else if (!past) {
                ++m_runsEndedWithinTheirLimit;
            } else {
                m_values.push_back({silence.pull ? "the bank pull" : "the receive run", runAsked(silence),
                                    QStringLiteral("ended past its limit of %1 ms without showing it").arg(silence.limitMs),
                                    silence.pull ? QStringLiteral("no answer, and \"%1\" shown").arg(halvane::X3PullNoReplyText)
                                                 : QStringLiteral("no answer, and \"%1\" shown").arg(halvane::X3DataNotReceivedText)});
            }
            return true;
        });
    }

    x3test::SimulatedX3& m_x3;
    std::shared_ptr<MidiioLib::VirtualMidiDevice> m_device;
    // The names the X3's ports have in Halvane's lists, output and input: those its ports were on
    // when the check began.
    const std::pair<QString, QString> m_x3Ports =
        halvane::X3PortsSetUp()
            ? std::pair{halvane::X3Output().deviceName(halvane::X3Output().deviceId()),
                        halvane::X3SysexInput().deviceName(halvane::X3SysexInput().deviceId())}
            : std::pair<QString, QString>{};
    std::deque<testsupport::HeldValue> m_values;
    // The writes stored different from what Halvane held while another write may have been on its
    // way, by function, bank and number.
    std::map<std::tuple<int, int, int>, testsupport::HeldValue> m_writesFollowed;
    // The round's moments: its turns, the X3's messages reaching Halvane, the X3's stores.
    int m_moment = 0;
    int m_noWriteOnItsWayAt = 0;
    // By kind: banks that reached Halvane's input, not yet seen taken; the last moment such banks
    // may have entered Halvane's memory.
    std::array<bool, BankKinds> m_bankWaiting{};
    // By kind: the X3's dumps a parameter change crosses that reached Halvane's input since it was
    // last seen empty; those Halvane took since nothing it sent could last be on its way.
    std::array<int, DumpKinds> m_dumpsInTheInput{}, m_dumpsTaken{};
    std::array<int, BankKinds> m_bankTakenBy{-1, -1};
    // What Halvane held since the last moment nothing of its could be on its way to the X3, each
    // change once, oldest first.
    std::vector<Banks> m_heldSinceNoneOnItsWay;
    QObject m_listener;
    // A port control that cut a procedure under way (without a cable the only thing it can cut).
    halvanetest::X3ProcedureCutCheck m_procedureCuts;
    // The X3's dumps of banks and drum kits that reached Halvane's input, by kind, oldest first: what
    // they carry; and what Halvane held when it last told a change of that kind meanwhile.
    std::array<std::deque<QByteArray>, TakenKinds> m_dumpsOnTheirWay;
    std::array<std::optional<QByteArray>, TakenKinds> m_heldWhenTold;
    // The messages of the X3's Halvane's SysEx input may still hold queued, oldest first: the kind of
    // banks each carries whole (TakenKinds for none). Halvane takes them in the order they came.
    std::deque<int> m_inputMayHold;
    // The drum kit notes a parameter change changed since the last comparison, each with whether
    // Halvane held there what the X3 held before the change; Halvane's kits at the last look.
    std::map<int, bool> m_drumNotesChanged;
    QByteArray m_drumsAtTheLastLook = state().drumEntries.bytes();
    // The notes whose change the X3 took since the last look, and those whose change Halvane's output
    // was handed for the X3 since then.
    std::set<int> m_drumNotesTakenSinceTheLastLook, m_drumNotesSentSinceTheLastLook;
    // Of the notes whose change Halvane's output was handed for the X3, not yet taken there: the note
    // as Halvane held it at the last look before the first of them.
    std::map<int, QByteArray> m_drumNotesBeforeTheirSend;
    // Of those notes, the ones Halvane changed again without sending before the X3 took the change.
    std::set<int> m_drumNotesChangedWhileOnTheirWay;
    // Halvane's kits at the last look before the first of those changes.
    QByteArray m_drumsBeforeTheChanges;
    int m_bankDumpsCompared = 0;
    int m_bankDumpsNotTaken = 0;
    int m_pullsCompared = 0;
    int m_pullsCrossedLeftOut = 0;
    bool m_pullRuns = false, m_pullCrossed = false;
    // How many items of the running pull the last look compared.
    qsizetype m_pullItemsLookedAt = 0;
    int m_programBufferCompared = 0;
    int m_bufferUnknownLeftOut = 0;
    int m_combinationBufferCompared = 0;
    int m_drumNotesCompared = 0;
    // The loader's sends whose program edit buffer was left out, and whether it sent at the last look.
    int m_programBufferAfterTheLoader = 0;
    bool m_loaderWasSending = false;
    // The values compared that a parameter change set while it crossed a dump of the buffer or the
    // kits (those of the kits apart too), and those left out as the simulated cable dated the dump
    // after the change left.
    int m_crossedValuesCompared = 0, m_drumCrossedValuesCompared = 0;
    int m_crossedAtOnceLeftOut = 0;
    int m_buffersAfterTheEnd = 0;
    // The looks that left out what a message of Halvane's still on its way sets (a value, a drum kit
    // note, or the buffers whole), and the buffers (or the drum kit notes) left out while a dump of
    // theirs from the X3 was on its way.
    int m_buffersWhileHalvanesMessageOnItsWay = 0;
    int m_buffersWhileTheX3sDumpOnItsWay = 0;
    int m_effectBlocksCompared = 0;
    int m_drumNotesLeftOut = 0;
    // The parameters of each changed note whose change crossed a dump of the X3's kits, and those
    // of them whose dump the simulated cable dated after the change left.
    std::map<int, std::set<int>> m_drumParametersCrossed, m_drumParametersCrossedAtOnce;
    // The changes the X3 took while a kits dump was on its way or not yet taken, oldest first: the
    // note's entry as the X3 held it after the change, whether the simulated cable dated the dump
    // after it, and how many tells of Halvane's kits came before the X3 took it.
    struct DrumChangeCrossing {
        int note, parameter;
        QByteArray entryAfter;
        bool undated;
        int told;
    };
    std::vector<DrumChangeCrossing> m_drumChangesCrossingTheDumps;
    // Halvane's tells of a change of its kits, and the tell that showed the kits m_heldWhenTold holds.
    int m_drumKitsTold = 0, m_drumsHeldAtTell = 0;
    int m_writesCompared = 0;
    int m_leftOutAfterThePanel = 0;
    int m_leftOutForBanks = 0;
    int m_leftOutForALaterWrite = 0;
    int m_leftOutChangedSince = 0;
    int m_transmissionsCompared = 0;
    // The X3's answers to requests for its current item since the pull that runs began, and the
    // pulled items that were their own request's answer.
    std::vector<X3ItemAnswer> m_itemAnswers;
    int m_pulledItemsAnswered = 0;
    int m_buffersWhilePortsApart = 0;
    // A port control closed Halvane's input while a message of the X3's was on its way, and the
    // rest of it may still cross the X3's cable.
    bool m_cutMessageOnTheCable = false;
    // The mode byte of the X3's mode as Halvane last had it: of its own last mode change (as the X3
    // takes it, or as it went to no X3), or of the last report of the X3's it took. And a report in
    // Halvane's SysEx input not yet handled, with how many of the program's inputs on the X3's device
    // had closed as it arrived (one closing since dropped it untaken).
    int m_modeHalvaneHas = m_x3.mode;
    struct ModeReport {
        int mode;
        int inputsClosed;
    };
    std::optional<ModeReport> m_modeReportInTheInput;
    int m_editsInAModeNotTold = 0;
    // Of the program and combination edit buffers (DumpKind): the answers to Halvane's requests the
    // X3 sent that have not reached Halvane's input, oldest first; the waits of Halvane's for an
    // answer more than the answers still to come (one a request the X3 left unanswered leaves), and
    // since when Halvane's waits run (the last request or dump).
    std::array<std::deque<QByteArray>, 2> m_bufferAnswersOnTheirWay;
    std::array<int, 2> m_bufferWaitsOver{};
    std::array<QElapsedTimer, 2> m_bufferWaitRenewed;
    int m_dumpsTakenForAnUnansweredRequest = 0;
    // The other output device, and the drum kit changes (note, parameters) and kits sends Halvane sent
    // there since it last took a kits dump or a port control closed its ports.
    std::shared_ptr<MidiioLib::VirtualMidiDevice> m_otherOutput;
    struct DrumsSent {
        std::map<int, std::set<int>> parameters;
        bool wholeKits = false;
        bool empty() const { return parameters.empty() && !wholeKits; }
        void reset() { *this = {}; }
    } m_drumsSentElsewhere;
    // A kits send the X3 took while a kits dump of its was on its way.
    bool m_kitsSendCrossingTheDumps = false;
    // Halvane took the X3's first kits dump waiting (as m_heldWhenTold holds) while what it sent
    // before was perhaps still on its way to the X3: compared once that has arrived.
    bool m_kitsTakenBeforeTheSends = false;
    int m_kitsDumpsASendCrossed = 0;
    int m_kitsDumpsWithChangesSentElsewhere = 0;
    // The requests for the kits Halvane sent to the other device that it may still wait for, oldest
    // first, each with the drum kit changes and kits sends it sent there after it, and since when its
    // waits run (the last such request, or a kits dump reaching its input). Halvane takes each kits
    // dump as the answer to the oldest, and keeps what left after one still waiting for the dump it
    // takes as that one's answer: those, as the last dump taken left them.
    std::deque<DrumsSent> m_kitsRequestsElsewhere;
    QElapsedTimer m_kitsWaitsRenewed;
    DrumsSent m_drumsSentForTheNextAnswer;
    int m_kitsDumpsAnsweringARequestSentElsewhere = 0;
    // The writes Halvane made, oldest first, until the X3 stored them or a rule left them out.
    std::vector<WriteMade> m_writesMade;
    // The places of the writes the combination loader's send that runs has not yet handed to its
    // output, in its order.
    std::deque<WritePlace> m_loaderWritesToGo;
    QPointer<MidiioLib::MIDIOutput> m_output;
    int m_writesStored = 0;
    int m_writesCutApart = 0;
    int m_writesAfterTheEnd = 0;
    // The messages Halvane showed, and the presenter that answers them.
    QStringList m_messagesShown;
    forms::MessagePresenter m_messagesBefore;
    std::function<void(const QByteArray& message)> m_arrivalBefore;
    std::vector<Silence> m_silences;
    int m_requestsUnanswered = 0, m_limitsMet = 0;
    // The pull's item waited for, and since when with nothing on its way.
    int m_pullItemWaitedFor = -1;
    QElapsedTimer m_pullWaits;
    int m_requestsNoLimitWaitsFor = 0;
    int m_runsEndedWithinTheirLimit = 0;
    // The messages Halvane's output was handed for the X3 that have not yet left.
    struct HandedToTheX3 {
        QPointer<MidiioLib::MIDIOutput> output;
        MidiioLib::MIDIOutput::MessageNumber number;
        QByteArray message;
    };
    std::vector<HandedToTheX3> m_handedToTheX3;
};

// The X3's panel puts it into `mode` (its mode byte) and it reports the mode; for the last actions.
QString x3ChangesItsMode(x3test::SimulatedX3& x3, int mode) {
    x3.mode = mode;
    QByteArray message = QByteArray::fromHex("F04230354E0000F7");
    message[2] = char(0x30 + x3.globalChannel);
    message[5] = char(x3.mode);
    // The program's parameter changes on their way now land in another edit buffer.
    x3.editProgramKnownToTheProgram = x3.editCombinationKnownToTheProgram = false;
    x3.send(message);
    return QStringLiteral("mode %1").arg(x3.mode);
}

// What the X3 does that follows Halvane's own moves, so that the rounds meet Halvane's limits and
// its gate's rules: the request for one of the first items of a bank pull goes unanswered (its
// cable out for a moment), of the round's first pull always, of each later one with a fixed
// chance; now and then it withholds the confirmation of a write it stored; and while a write of
// Halvane's waits at the gate behind a transfer, its panel now and then leaves its mode (looked at
// each turn of the round); and at the cable's pace, now and then just after it took an edit of the
// program's, its panel dumps the buffer or kits the edit changed, so that the edits the user makes
// next cross that dump on the cable. It draws from a random source of its own: the user's actions
// stay the seed's.
class X3FollowsTheProgram {
public:
    static constexpr int PullPercent = 50, ItemsDrawnFrom = 8, WithheldPercent = 25, ModeLeftPercent = 50;
    // Of the program's edits of an edit buffer, and of its drum kits (a dump of the kits takes ten
    // times as long on the cable).
    static constexpr int BufferDumpedPercent = 60, KitsDumpedPercent = 10;

    X3FollowsTheProgram(x3test::SimulatedX3& x3, uint64_t seed) : m_x3(x3), m_random(seed ^ 0x9E3779B97F4A7C15ull) {
        x3.leavesUnanswered = [this](int code) { return leavesUnanswered(code); };
        x3.withholdsConfirmation = [this](int, int, int) { return below(m_random, 100) < WithheldPercent; };
        m_arrivalBefore = std::move(x3.onArrival);
        x3.onArrival = [this](const QByteArray& message) {
            if (m_arrivalBefore) m_arrivalBefore(message);
            dumpAfterAnEdit(message);
        };
    }
    ~X3FollowsTheProgram() {
        m_x3.leavesUnanswered = {};
        m_x3.withholdsConfirmation = {};
        m_x3.onArrival = std::move(m_arrivalBefore);
    }
    X3FollowsTheProgram(const X3FollowsTheProgram&) = delete;
    X3FollowsTheProgram& operator=(const X3FollowsTheProgram&) = delete;

    // A turn of the round: a write newly held at the gate may see the X3 leave its mode, once its
    // cable to Halvane is free.
    void look() {
        int writesHeld = 0;
        for (const halvane::X3HeldUnit* unit : state().InFlight.all<halvane::X3HeldUnit>())
            for (const halvane::X3HeldMessage& message : unit->messages)
                writesHeld += message.bytes.size() == 8 &&
                              (quint8(message.bytes[4]) == 0x11 || quint8(message.bytes[4]) == 0x1A);
        // Not while a bank pull runs: a mode the X3 reports ends it, as the user's Cancel would.
        if (writesHeld > m_writesHeld && m_x3.device()->cableToProgramIdle() &&
            !halvane::X3TransferRuns(halvane::X3TransferKind::BankPull) && below(m_random, 100) < ModeLeftPercent) {
            // Any mode but the one it is in.
            x3ChangesItsMode(m_x3, (m_x3.mode + 1 + below(m_random, 4)) % 5);
            ++m_modesLeft;
        }
        if (m_x3.device()->cableToProgramIdle()) m_writesHeld = writesHeld;
    }
    // How often its panel left its mode with a write of Halvane's held at the gate.
    int modesLeftWithAWriteHeld() const { return m_modesLeft; }
    // How often its panel dumped what an edit of the program's had just changed.
    int dumpsAfterAnEdit() const { return m_dumpsAfterAnEdit; }

private:
    // An edit of the program's arrives (a parameter change, 41, or a drum kit change, 53): at the
    // cable's pace, now and then, once the X3 took it its panel dumps the buffer of its mode (or its
    // kits), the buffer as it is: the dump tells the program what it holds, as an answer would.
    // Not while a bank pull or the combination loader's send runs (their items pass through the
    // buffer), only on a free cable to Halvane, as its other messages, and only once it has taken
    // everything Halvane sent: a message whose last byte is in by the cable's schedule reached it
    // before the dump began, though the event loop may hand it over later.
    void dumpAfterAnEdit(const QByteArray& message) {
        if (!m_x3.device()->wirePaced() || message.size() < 5 || quint8(message[0]) != 0xF0 ||
            quint8(message[3]) != 0x35 || (quint8(message[4]) != 0x41 && quint8(message[4]) != 0x53))
            return;
        const bool kits = quint8(message[4]) == 0x53;
        if (below(m_random, 100) >= (kits ? KitsDumpedPercent : BufferDumpedPercent)) return;
        QTimer::singleShot(0, &m_context, [this, kits] {
            if (!m_x3.device()->cableToProgramIdle() || !m_x3.device()->cableFromProgramIdle() || loaderSends() ||
                halvane::X3TransferRuns(halvane::X3TransferKind::BankPull) || (!kits && m_x3.mode > 3))
                return;
            ++m_dumpsAfterAnEdit;
            if (kits) {
                m_x3.send(m_x3.drumKitsDump());
                return;
            }
            const bool program = m_x3.mode >= 2;
            (program ? m_x3.editProgramKnownToTheProgram : m_x3.editCombinationKnownToTheProgram) = true;
            (program ? m_x3.programParametersChanged : m_x3.combinationParametersChanged).clear();
            (program ? m_x3.programParametersCrossed : m_x3.combinationParametersCrossed).clear();
            (program ? m_x3.programParametersCrossedAtOnce : m_x3.combinationParametersCrossedAtOnce).clear();
            m_x3.send(program ? m_x3.programDump(m_x3.editProgram) : m_x3.combinationDump(m_x3.editCombination));
        });
    }

    // A pull asks for its items one at a time, its first (item 0) as it begins.
    bool leavesUnanswered(int code) {
        if ((code != 0x10 && code != 0x19) || !halvane::X3TransferRuns(halvane::X3TransferKind::BankPull))
            return false;
        if (state().InFlight.find<halvane::X3BankPullRun>()->Pull_T == 0)
            m_itemsToGo = std::exchange(m_firstPull, false) || below(m_random, 100) < PullPercent
                              ? below(m_random, ItemsDrawnFrom)
                              : -1;
        return m_itemsToGo >= 0 && m_itemsToGo-- == 0;
    }

    x3test::SimulatedX3& m_x3;
    std::function<void(const QByteArray& message)> m_arrivalBefore;
    std::mt19937_64 m_random;
    int m_itemsToGo = -1;
    bool m_firstPull = true;
    int m_writesHeld = 0, m_modesLeft = 0, m_dumpsAfterAnEdit = 0;
    QObject m_context;
};

// The port controls of the MIDI setup (from the Midi menu; it stays up beside the other windows),
// worked now and then during transfers and between them: START, STOP, another output (the X3's
// again the next time) with STOP and START, the keyboard input's "Activate", a step of the buffer
// bar. While a transfer holds the X3 between two of its messages a control is refused with a
// message naming it, and shows again what it showed. The check hears of each press, and whether a
// message of the X3's was on its way to Halvane then.
using PortControlPress = std::function<void(halvane::MIDI_IOI&, std::mt19937_64&)>;
const std::vector<std::pair<const char*, PortControlPress>>& portControlPresses() {
    using Random = std::mt19937_64;
    static const std::vector<std::pair<const char*, PortControlPress>> presses = {
        {"START", [](halvane::MIDI_IOI& window, Random&) { testsupport::clickIfShown(window.Enable_IO); }},
        {"STOP", [](halvane::MIDI_IOI& window, Random&) { testsupport::clickIfShown(window.Disable_IO); }},
        {"another output, STOP and START",
         [](halvane::MIDI_IOI& window, Random&) {
             // Entry 0 is the default output, entry 1 the X3's.
             window.cbo->setFocus(Qt::MouseFocusReason);
             QTest::keyClick(window.cbo, window.cbo->currentIndex() == 1 ? Qt::Key_Up : Qt::Key_Down);
             testsupport::clickIfShown(window.Disable_IO);
             if (forms().MIDI_IOI.isLoaded()) testsupport::clickIfShown(window.Enable_IO);
         }},
        {"Activate", [](halvane::MIDI_IOI& window, Random&) { testsupport::clickOption(window.ChKbd); }},
        {"Buffer Size",
         [](halvane::MIDI_IOI& window, Random& random) {
             if (!window.vat->isVisible()) testsupport::clickIfShown(window.vap);
             window.vat->setFocus(Qt::MouseFocusReason);
             QTest::keyClick(window.vat, below(random, 2) == 0 ? Qt::Key_Left : Qt::Key_Right);
         }},
    };
    return presses;
}

// How often the user asks for the X3's current item right after a port control brought Halvane and
// the X3 together again.
constexpr int AskForTheCurrentItemAfterThePortsCameBackPercent = 60;

// The place of the press `name` in portControlPresses.
std::size_t portControlNamed(const char* name) {
    const auto& presses = portControlPresses();
    return std::size_t(std::find_if(presses.begin(), presses.end(),
                                    [name](const auto& press) { return QLatin1String(press.first) == QLatin1String(name); }) -
                       presses.begin());
}

// The press `which` of portControlPresses in the MIDI setup, opened from its menu when it is not
// up; what it did, for the last actions.
QString pressPortControl(X3Agreement& agreement, x3test::SimulatedX3& x3, std::size_t which,
                         std::mt19937_64& random) {
    if (!forms().AMAIN.isLoaded() || !shown("AMAIN")) return QStringLiteral("none, the main window is closed");
    if (!shown("MIDI_IOI")) halvanetest::openWindow("MIDI_IOI");
    if (!shown("MIDI_IOI")) return QStringLiteral("none, the Midi Setup did not come up");
    // What the window's controls show: the three lists, the keyboard's tick and the bar.
    const auto shows = [](halvane::MIDI_IOI& window) {
        return QStringList{QString::number(window.cbi->currentIndex()), QString::number(window.cbo->currentIndex()),
                           QString::number(window.cbk->currentIndex()), QString::number(int(window.ChKbd->checkState())),
                           QString::number(window.vat->value())};
    };
    const auto& [name, press] = portControlPresses()[which];
    halvane::MIDI_IOI& window = *forms().MIDI_IOI.get();
    // A new buffer size is refused only where it would stop started ports.
    const bool refused = !halvane::X3PortControlRefusedText(QString::fromLatin1(name)).isEmpty() &&
                         (QLatin1String(name) != QLatin1String("Buffer Size") || state().PortsStopEnabled);
    const QStringList before = shows(window);
    const bool closes = QLatin1String(name) == QLatin1String("START")  ? window.Enable_IO->isEnabled()
                        : QLatin1String(name) == QLatin1String("STOP") ? window.Disable_IO->isEnabled()
                        : QLatin1String(name) == QLatin1String("Buffer Size") ? state().PortsStopEnabled
                                                                              : true;
    const std::shared_ptr<MidiioLib::VirtualMidiDevice> device = x3.device();
    const bool onItsWay = !device->cableToProgramIdle() || !device->everythingDelivered() ||
                          (halvane::X3PortsSetUp() && halvane::X3SysexInput().queuedCount() > 0);
    agreement.aPortControlComes();
    press(window, random);
    const QString what = QString::fromLatin1(name);
    if (!forms().MIDI_IOI.isLoaded()) return what + QStringLiteral(", the Midi Setup went");
    if (refused) {
        EXPECT_EQ(shows(*forms().MIDI_IOI.get()), before)
            << name << " was refused while a transfer held the X3, and shows another choice";
        return what + QStringLiteral(", refused");
    }
    // A buffer size closes started ports only where the bar moved.
    agreement.portControlPressed(onItsWay, closes && (QLatin1String(name) != QLatin1String("Buffer Size") ||
                                                      shows(*forms().MIDI_IOI.get()).value(4) != before.value(4)));
    return what + (onItsWay ? QStringLiteral(", a message of the X3's on its way") : QString());
}

// `thePortsCameBack`: what the user of the round does once a control brought the two together again
// (none: now and then it asks for the X3's current item at once).
testsupport::SynthesizerActions portControls(X3Agreement& agreement, x3test::SimulatedX3& x3,
                                             std::function<void()> thePortsCameBack = {}) {
    return {{"a port control (Midi Setup)", [&agreement, &x3, thePortsCameBack](std::mt19937_64& random) {
                 const auto which = std::size_t(below(random, int(portControlPresses().size())));
                 const bool apart = !agreement.halvaneAndTheX3HearEachOther();
                 QString done = pressPortControl(agreement, x3, which, random);
                 if (apart && agreement.halvaneAndTheX3HearEachOther() && thePortsCameBack) {
                     thePortsCameBack();
                     return done;
                 }
                 // A user who brought the two together again often asks the X3 what it holds: the
                 // edit buffers are Halvane's to compare again once the answer came.
                 if (apart && agreement.halvaneAndTheX3HearEachOther() &&
                     below(random, 100) < AskForTheCurrentItemAfterThePortsCameBackPercent) {
                     const QString asked = askForTheX3sCurrentItem(random);
                     done += QStringLiteral("; then the X3's current item asked for") +
                             (asked.isEmpty() ? QString() : QStringLiteral(", ") + asked);
                 }
                 return done;
             }}};
}

// What the X3 sends without being asked while the user works: the status replies of a write or a
// dump nobody waits for, a program or combination dumped from its front panel, a change of mode, a
// program chosen on its panel (bank select and program change on the global channel), a key played
// on it, and the dumps of its MIDI dump page (program and combination banks, drum kits, global
// setup, sequencer data, all data). Everything the receive path and the input take but the
// inquiry's reply and the card's names, which come only when asked for. The X3 keeps track of what
// it sent, as the chosen program becomes its edit buffer. While the combination loader sends, the
// user leaves the part of its panel alone that changes its edit buffer, its mode or its banks.
// `bankDumpHeldBack`: asked as its panel would dump its program or combination banks (a dozen
// seconds on the cable, what it queues behind them waiting as long); true: not this time.
testsupport::SynthesizerActions x3Actions(x3test::SimulatedX3& x3, std::function<bool()> bankDumpHeldBack = {}) {
    using Random = std::mt19937_64;
    const auto status = [&x3](int function) {
        return [&x3, function](Random&) {
            x3.send(x3test::buildDump(function, false, {}, x3.globalChannel));
            return QString();
        };
    };
    const auto dump = [&x3](QByteArray (x3test::SimulatedX3::*message)() const) {
        return [&x3, message](Random&) {
            x3.send((x3.*message)());
            return QString();
        };
    };
    // An item of its memory chosen on its panel and dumped: it becomes the edit buffer.
    const auto item = [&x3](const auto& banks, QByteArray x3test::SimulatedX3::*editBuffer,
                            QByteArray (x3test::SimulatedX3::*dump)(const QByteArray&) const) {
        return [&x3, &banks, editBuffer, dump](Random& random) {
            const int bank = below(random, int(banks.size()));
            const int number = below(random, int(banks[bank].size()));
            x3.*editBuffer = banks[bank][number];
            x3.panelUsedSinceTheProgramsItem = true;
            // Its dump tells the program, unless a change of the program's crosses it on the cable.
            const bool program = editBuffer == &x3test::SimulatedX3::editProgram;
            (program ? x3.editProgramKnownToTheProgram : x3.editCombinationKnownToTheProgram) =
                x3.device()->cableFromProgramIdle();
            (program ? x3.programParametersChanged : x3.combinationParametersChanged).clear();
            x3.send((x3.*dump)(x3.*editBuffer));
            return QStringLiteral("bank %1 number %2").arg(bank).arg(number);
        };
    };
    // The loader's writes store what the X3's edit buffers hold, and the pull reads each item from
    // the edit buffer after choosing it: a panel choice meanwhile crosses theirs on the cable.
    const std::function<bool()> duringTheLoader = [] {
        return loaderSends() || halvane::X3TransferRuns(halvane::X3TransferKind::BankPull);
    };
    const std::function<bool()> duringThePull = [] {
        return halvane::X3TransferRuns(halvane::X3TransferKind::BankPull);
    };
    testsupport::SynthesizerActions actions = {
        {"write completed (F0 42 3g 35 21 F7)", status(0x21)},
        {"data received (F0 42 3g 35 23 F7)", status(0x23)},
        {"an error (F0 42 3g 35 26 F7)", status(0x26)},
        {"a program dump",
         item(x3.programs, &x3test::SimulatedX3::editProgram, &x3test::SimulatedX3::programDump), duringTheLoader},
        {"a combination dump",
         item(x3.combinations, &x3test::SimulatedX3::editCombination, &x3test::SimulatedX3::combinationDump),
         duringTheLoader},
        {"a mode change",
         [&x3](Random& random) {
             // Combination play and edit, program play and edit, sequencer.
             return x3ChangesItsMode(x3, below(random, 5));
         },
         duringThePull},
        {"a program chosen on its panel",
         [&x3](Random& random) {
             x3.selectedBank = below(random, x3test::SimulatedX3::kProgramBanks);
             const int number = below(random, 100);
             x3.send(halvaneRandomUserShortMessage(0xB0 | x3.globalChannel, 32, x3.selectedBank));
             x3.send(halvaneRandomUserShortMessage(0xC0 | x3.globalChannel, number, 0));
             x3.chosenNumber = number;
             // Its edit buffer takes the item, as when the program sends the same messages.
             const int bank = x3.selectedBank;
             if (x3.mode < 2 && bank < x3test::SimulatedX3::kCombinationBanks &&
                 number < x3.combinations[bank].size())
                 x3.editCombination = x3.combinations[bank][number];
             else if (x3.mode >= 2 && number < x3.programs[bank].size())
                 x3.editProgram = x3.programs[bank][number];
             (x3.mode < 2 ? x3.combinationParametersChanged : x3.programParametersChanged).clear();
             x3.panelUsedSinceTheProgramsItem = true;
             (x3.mode < 2 ? x3.editCombinationKnownToTheProgram : x3.editProgramKnownToTheProgram) = false;
             return QStringLiteral("bank %1 number %2").arg(x3.selectedBank).arg(number);
         },
         duringTheLoader},
        {"a key played on it",
         [&x3](Random& random) {
             const int note = below(random, 128), velocity = 1 + below(random, 127);
             x3.send(halvaneRandomUserShortMessage(0x90 | x3.globalChannel, note, velocity));
             x3.send(halvaneRandomUserShortMessage(0x80 | x3.globalChannel, note, 0));
             return QStringLiteral("note %1 velocity %2").arg(note).arg(velocity);
         }},
        {"a program banks dump", dump(&x3test::SimulatedX3::programBanksDump), bankDumpHeldBack},
        {"a combination banks dump", dump(&x3test::SimulatedX3::combinationBanksDump), bankDumpHeldBack},
        {"a drum kits dump", dump(&x3test::SimulatedX3::drumKitsDump)},
        {"a global dump", dump(&x3test::SimulatedX3::globalDump)},
        {"a sequencer dump",
         [&x3](Random&) {
             x3.send(x3test::buildDump(0x48, true, x3.sequencerData, x3.globalChannel));
             return QString();
         }},
        {"an all data dump (its two messages)",
         [&x3](Random&) {
             x3.send(x3test::buildDump(0x50, true, x3.allDataFirstPart, x3.globalChannel));
             x3.send(x3test::buildDump(0x56, true, x3.allDataSecondPart, x3.globalChannel));
             return QString();
         }},
        {"a damaged dump", [&x3](Random& random) { return sendDamaged(x3, random); }},
        {"a stretch without answers (its cable out for a moment)",
         [&x3](Random& random) {
             const int requests = 1 + below(random, 3);
             x3.leaveRequestsUnanswered(requests);
             return QStringLiteral("the next %1 requests").arg(requests);
         }},
        // A bank pull must give up on an item that never comes: the X3 falls silent for the pull's
        // next request or two.
        {"a silence while a bank pull runs (its cable out for a moment)",
         [&x3](Random& random) {
             if (!halvane::X3TransferRuns(halvane::X3TransferKind::BankPull)) return QStringLiteral("no pull runs");
             const int requests = 1 + below(random, 2);
             x3.leaveRequestsUnanswered(requests);
             return QStringLiteral("the pull's next %1 requests").arg(requests);
         }},
    };
    return actions;
}

// While the combination loader sends, the user goes on in the windows it leaves open: the write
// dialog from the main window's Midi menu, a mode button of the main window, the editor of the mode (opened from the main window's Edit button),
// the library of the mode (its Send cells audition a record on the X3), the main window itself
// (its lists and menus: "Send Current", the write dialog, the song setup), or another window that
// is up. The window to act in, or none when the step pressed or opened something.
QWidget* elsewhereDuringTheSend(std::mt19937_64& random) {
    halvane::AMAIN& main = *forms().AMAIN.get();
    if (!main.isVisible()) return nullptr;
    const auto click = [](QWidget* control) -> QWidget* {
        testsupport::clickIfShown(control);
        return nullptr;
    };
    switch (below(random, 6)) {
    case 0: {
        QAction* modes[] = {main.tbarPrograms, main.tbarCombis, main.tbarDrumkit, main.tbarMulti};
        return click(main.tbar1->widgetForAction(modes[below(random, 4)]));
    }
    case 1:
        for (const char* editor : {"Combi", "Prg", "DrumS", "SeQe"})
            if (shown(editor)) return testsupport::windowIn(halvanetest::everyWindow(), editor);
        return click(main.EditA);
    case 2: {
        for (const char* name : {"Lib_CB", "Lib_PR"})
            if (shown(name)) {
                auto* library = static_cast<halvane::X3LibraryWindow*>(
                    testsupport::windowIn(halvanetest::everyWindow(), name));
                halvane::X3LibraryGrid* grid = library->GridX;
                QTableWidgetItem* send =
                    grid->rowCount() < 2 ? nullptr : grid->item(1 + below(random, grid->rowCount() - 1), 2);
                if (!send) return library;
                grid->scrollToItem(send);
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(send).center());
                return nullptr;
            }
        return click(main.SSCommand1[0]);
    }
    case 3:
        for (const char* other : {"FX_K", "Zones", "PrgSel", "Chn16", "glbKorg", "DrLib", "DrumSel"})
            if (shown(other)) return testsupport::windowIn(halvanetest::everyWindow(), other);
        return &main;
    case 4:
        // The write dialog: a write made in it waits at the gate behind the send.
        testsupport::chooseMenuPath(main.menuBar(), {"&Midi", "&Write To X3"});
        return nullptr;
    default:
        return &main;
    }
}

class RandomUserInHalvane : public x3test::HalvaneTest {
protected:
    void SetUp() override {
        x3test::HalvaneTest::SetUp();
        halvane::installCallPoints();
    }

    void TearDown() override {
        session.reset();
        QDir::setCurrent(startFolder);
        x3test::HalvaneTest::TearDown();
    }

    // The start as main() makes it, on an empty program folder with the X3 on the ports the
    // settings name; the X3 asked who it is.
    void startProgram() {
        halvanetest::openWindow("AMAIN");
        halvane::AMAIN& main = *forms().AMAIN.get();
        QTest::mouseRelease(&main, Qt::RightButton);
        QDir::setCurrent(home.path());
        writeSettingsForX3();
        bool started = false;
        QTimer::singleShot(10, [&started] {
            halvane::X3StartUp({});
            started = true;
        });
        ASSERT_TRUE(processEventsUntil([&] { return started; }, 20000));
        ASSERT_TRUE(shown("AMAIN"));
        // A program of bank A received, as the walk chooses one before its editors.
        QTest::mouseClick(main.tbar1->widgetForAction(main.tbarPrograms), Qt::LeftButton);
        ASSERT_TRUE(testsupport::clickListRow(main.ProgList, 3));
        ASSERT_TRUE(processEventsUntil(
            [this] { return state().X3CurrentProgram.left(10) == x3->programs[0][3].left(10); }, 3000));
    }

    // The check at a round's end passes, the case left out once by rule `rule`.
    // Waits until no transfer runs, nothing is on a cable and Halvane's input is empty, the check
    // following meanwhile as a round's turns do.
    static bool settles(X3Agreement& agreement, const MidiioLib::VirtualMidiDevice& device, int milliseconds) {
        return processEventsUntil(
            [&] {
                agreement.follow();
                return !halvaneTransferRunning(device) && device.everythingDelivered() &&
                       halvane::X3SysexInput().queuedCount() == 0;
            },
            milliseconds);
    }

    // A slider moved one step by its arrow key (down from its maximum), then everything settles.
    static void moveOneStep(X3Agreement& agreement, const MidiioLib::VirtualMidiDevice& device, QSlider* slider) {
        ASSERT_TRUE(slider->isVisible());
        const int before = slider->value();
        QTest::keyClick(slider, before < slider->maximum() ? Qt::Key_Up : Qt::Key_Down);
        ASSERT_NE(slider->value(), before);
        ASSERT_TRUE(settles(agreement, device, 20000));
    }

    // The program editor's Write: in the write dialog, the place's row, the name typed, Write. Back
    // once the dialog has closed; the write may still be on its way.
    static void writeFromTheProgramEditor(const char* name, int number) {
        bool written = false;
        testsupport::runLater([&] {
            halvane::writec& dialog = *forms().writec.get();
            ASSERT_TRUE(testsupport::activateAndWait(&dialog));
            ASSERT_TRUE(testsupport::clickListRow(dialog.Combo1, number));
            dialog.scnam->setFocus(Qt::MouseFocusReason);
            dialog.scnam->selectAll();
            QTest::keyClicks(dialog.scnam, QString::fromLatin1(name));
            ASSERT_EQ(dialog.scnam->text(), QString::fromLatin1(name));
            QTest::mouseClick(dialog.Command2, Qt::LeftButton);
            written = true;
        });
        QTest::mouseClick(forms().Prg->WriComC, Qt::LeftButton);
        ASSERT_TRUE(processEventsUntil([&] { return written; }));
    }

    // The X3's program buffer as Halvane was last told it, as after an answer to its request, and
    // no change of it taken yet.
    void theX3sProgramBufferKnown() {
        x3->editProgramKnownToTheProgram = true;
        x3->editProgramDumpsOnTheirWay = 0;
        x3->programParametersChanged.clear();
        x3->programParametersCrossed.clear();
        x3->programParametersCrossedAtOnce.clear();
    }

    // Halvane takes a dump of the X3's program buffer: both hold it.
    void bothHoldTheX3sProgramBuffer() {
        x3->send(x3->programDump(x3->editProgram));
        ASSERT_TRUE(processEventsUntil(
            [this] { return x3->device()->everythingDelivered() && halvane::X3SysexInput().queuedCount() == 0; }));
    }

    // The program started, its program editor and the program envelope's window open.
    void startInTheProgramEnvelope() {
        ASSERT_NO_FATAL_FAILURE(startProgram());
        halvanetest::openWindow("Prg");
        halvanetest::openWindow("PEG");
        ASSERT_TRUE(shown("PEG"));
    }

    // The check as a round makes it at its end: whether it agrees, and its first disagreement.
    static std::pair<bool, QString> checkAtTheEnd(X3Agreement& agreement) {
        QTemporaryDir files;
        testsupport::RandomUser user(1, files.path());
        user.checkAgainstTheSynthesizer({[&] { return agreement.follow(); }, [&] { return agreement.compare(); },
                                         X3Agreement::leftOut()});
        const bool agrees = user.checkAgreementAtTheEnd(std::chrono::seconds(60));
        return {agrees, user.staleWindow()};
    }

    static void expectTheCheckToPassLeavingOutOne(X3Agreement& agreement, std::size_t rule) {
        expectTheCheckAtTheEnd(agreement, {}, rule, 1);
    }

    // The check at a round's end agrees (`failure` empty) or fails on a value whose text begins
    // with `failure`; rule `rule` left out `leftOut` cases.
    static void expectTheCheckAtTheEnd(X3Agreement& agreement, const QString& failure, std::size_t rule, int leftOut) {
        const auto [agrees, stale] = checkAtTheEnd(agreement);
        EXPECT_EQ(agrees, failure.isEmpty()) << qPrintable(stale);
        EXPECT_TRUE(failure.isEmpty() ? stale.isEmpty() : stale.startsWith(failure)) << qPrintable(stale);
        EXPECT_TRUE(agreement.summary().split(u'\n').contains(QStringLiteral("  left out %1: ").arg(leftOut) +
                                                              X3Agreement::rules()[rule].why))
            << qPrintable(agreement.summary());
    }

    std::optional<testsupport::RandomUserSession> session;
    const QString startFolder = QDir::currentPath();
};

// A round that once found a fault: its window, seed and number of actions.
struct ReplayedRound {
    const char* window;
    uint64_t seed;
    int actions;
};

// Halvane's ports back on the X3 and started in the MIDI setup, where a port control left them
// elsewhere or stopped: what the user does before a window whose work should reach the X3.
void bringThePortsBackToTheX3(X3Agreement& agreement, x3test::SimulatedX3& x3, std::mt19937_64& random) {
    if (!forms().AMAIN.isLoaded() || !shown("AMAIN")) return;
    if (!shown("MIDI_IOI")) halvanetest::openWindow("MIDI_IOI");
    if (shown("MIDI_IOI") && forms().MIDI_IOI->cbo->currentIndex() != 1)
        pressPortControl(agreement, x3, portControlNamed("another output, STOP and START"), random);
    else if (shown("MIDI_IOI") && forms().MIDI_IOI->Enable_IO->isEnabled())
        pressPortControl(agreement, x3, portControlNamed("START"), random);
}

// The user starts the combination loader's send: its window from the File menu (on combination A:02)
// and its Send.
void startTheLoadersSend() {
    if (loaderSends()) return;
    halvanetest::openWindow("CombiLoad");
    if (!shown("CombiLoad")) return;
    halvane::CombiLoad& loader = *forms().CombiLoad.get();
    testsupport::clickIfShown(loader.Toolbar1->widgetForAction(loader.tbSend));
}

// What Halvane's check compares in a round of any window: the X3 storing a write or a transmission
// and Halvane taking the X3's banks, at those moments, and at every look (while a transfer runs as
// well) the values Halvane's edits changed in an edit buffer of the X3's it was told.
const QString& whatHalvanesCheckCompares() {
    static const QString text = QStringLiteral(
        "Halvane's check compares when the X3 stores a write or a transmission and when Halvane takes the X3's "
        "banks, and at every look (while a transfer runs as well) the values its edits changed in an X3 edit "
        "buffer the program was told, not what every window shows");
    return text;
}

// Why a round of one of Halvane's windows shown modally for a transfer or a write, or of one that
// sends the X3 no edit of an edit buffer, may compare nothing against the X3: empty where every
// round of it compares (one that compared nothing fails); none for the other windows.
std::optional<QString> whyARoundOfAModalOrNoEditWindowMayCompareNothing(const std::string& window) {
    // What such a round compares besides its window's own work: the X3's own bank dumps Halvane takes,
    // and what the transfers the user starts now and then from the main window's menus bring.
    static const QString besides = QStringLiteral(
        "; the round compares only what comes besides, by chance: the X3's own bank dumps Halvane takes and "
        "what a transfer the user starts now and then from the main window's menus brings (a bank taken, a "
        "transmission stored), which a round may not meet (") + whatHalvanesCheckCompares() + u')';
    static const QString plays = QStringLiteral("it plays the X3 (notes and controllers on its channel), which changes "
                                         "nothing the X3 stores or Halvane holds of it");
    static const QString ownLibrary = QStringLiteral(
        "it changes Halvane's own library (its memory, its files) without sending, or sends a whole item into "
        "the X3's edit buffer, whose values the check compares only after an edit of Halvane's changed them");
    static const std::map<std::string, QString> why = {
        // The transfer windows: a round compares what its runs took or stored, also while they run.
        {"MidiRec", {}},
        {"MidiTran", {}},
        {"writec", {}},
        {"PullB", QStringLiteral("it compares a pull's items as each is taken and its bank as the pull ends, but "
                                 "the user's Exit, Cancel or close box a few actions after the window came up cuts "
                                 "most pulls before their first item (at the cable's pace it comes a few hundred "
                                 "milliseconds after Start, once the bank's first program is chosen), so a short "
                                 "round may take none")},
        {"jsk", plays},
        {"piano", plays},
        {"DrmCal", plays},
        {"Chn16", QStringLiteral("it sends a song setup's channel messages (volume, pan, effects), which the X3 keeps "
                                 "in no memory the check has")},
        {"SeQe", QStringLiteral("it sends a song setup as channel messages and a mode change, which the X3 keeps in "
                                "no memory the check has")},
        {"SeqSel", QStringLiteral("it chooses a song setup, sent as channel messages the X3 keeps in no memory the "
                                  "check has")},
        {"MIDI_IOI", QStringLiteral("it opens, stops and moves Halvane's ports: what a port control cuts is compared "
                                    "in the windows whose work it cuts")},
        {"glbKorg", QStringLiteral("it asks for and sends the X3's global setup, which the check does not compare")},
        {"AOrg", ownLibrary},
        {"CmbMut", ownLibrary},
        {"SndMut", ownLibrary},
        {"Lib_FX", ownLibrary},
        {"FileL", ownLibrary},
        {"WinSeek", ownLibrary},
        {"PatchView", QStringLiteral("it shows Halvane's banks and sends nothing")},
        {"DrLib", QStringLiteral("its dump sends drum kit changes, compared only where Halvane and the X3 held the "
                                 "note alike before, and a round may make none")},
        {"DrumSel", QStringLiteral("it sends drum kit changes, compared only where Halvane and the X3 held the note "
                                   "alike before, and a round may make none")},
    };
    const auto found = why.find(window);
    if (found == why.end()) return std::nullopt;
    return found->second.isEmpty() ? QString() : found->second + besides;
}

// What the user of an edit window does at the cable's pace so that its edits meet an X3 that hears
// them and a buffer Halvane was told: a port control that cut the two apart is undone after a few of
// its turns (it goes over to the MIDI setup and brings the ports back), and once they hear each
// other again it asks for the X3's current item (Midi, Get Current from X3) as soon as nothing of
// the X3's is on its cable to Halvane ahead of the answer and no bank transfer of Halvane's waits
// for its own answers: the answer then tells Halvane the buffer at once instead of behind a bank
// dump. Whoever plays the X3's panel meanwhile seldom dumps its program or combination banks, whose
// dozen seconds on the cable would hold every answer back. It draws from a random source of its
// own: the user's actions stay the seed's.
class X3EditWindowUser {
public:
    static constexpr int TurnsApartAtLeast = 8, BankDumpsSentPercent = 20;

    X3EditWindowUser(X3Agreement& agreement, x3test::SimulatedX3& x3, uint64_t seed)
        : m_agreement(agreement), m_x3(x3), m_random(seed ^ 0x5851F42D4C957F2Dull) {}

    // Asked as the X3's panel would dump its program or combination banks: true, not this time.
    bool bankDumpHeldBack() { return below(m_random, 100) >= BankDumpsSentPercent; }

    // A port control brought the two together again: the current item is asked for once it can come.
    void thePortsCameBack() { m_currentItemWanted = true; }

    // Whether the user goes over to another window at this turn (RandomUser::goElsewhereWhile).
    bool goesElsewhere() {
        if (!forms().AMAIN.isLoaded() || !shown("AMAIN")) return false;
        m_turnsApart = m_agreement.halvaneAndTheX3HearEachOther() ? 0 : m_turnsApart + 1;
        return m_turnsApart > TurnsApartAtLeast || (m_currentItemWanted && theAnswerWouldComeAtOnce());
    }
    // The step there: the ports brought back, or the current item asked for. None: a step done.
    QWidget* actElsewhere(std::mt19937_64& random) {
        if (m_turnsApart > TurnsApartAtLeast) {
            bringThePortsBackToTheX3(m_agreement, m_x3, random);
            if (m_agreement.halvaneAndTheX3HearEachOther()) thePortsCameBack();
            return nullptr;
        }
        m_currentItemWanted = !askForTheX3sCurrentItem(random).isEmpty();
        return nullptr;
    }

private:
    // The two hear each other, the X3's cable to Halvane is free, Halvane has taken all it sent, and
    // no bank pull or receive run has requests of its own ahead of the user's.
    bool theAnswerWouldComeAtOnce() const {
        const std::shared_ptr<MidiioLib::VirtualMidiDevice> device = m_x3.device();
        return m_agreement.halvaneAndTheX3HearEachOther() && device->cableToProgramIdle() &&
               !halvaneHasNotTakenAll(*device) && !halvane::X3TransferRuns(halvane::X3TransferKind::BankPull) &&
               !halvane::X3TransferRuns(halvane::X3TransferKind::ReceiveRun) && !halvane::X3TransferHoldsTheX3();
    }

    X3Agreement& m_agreement;
    x3test::SimulatedX3& m_x3;
    std::mt19937_64 m_random;
    int m_turnsApart = 0;
    bool m_currentItemWanted = false;
};

// The windows whose rounds edit an X3 edit buffer or its drum kits (the editors, their libraries and
// the main window's lists): at the cable's pace their user acts as X3EditWindowUser says. Each with
// why a wire-paced round of it may still compare nothing; none: a long one compares in every case,
// and one that compared nothing fails.
const std::map<std::string, QString>& x3EditWindows() {
    static const std::map<std::string, QString> windows = {
        {"AMAIN", {}},
        {"Combi", {}},
        {"CombiLoad", {}},
        {"DrumS", {}},
        {"FX_K",
         QStringLiteral("a look compares the effect block whole, and only with no effect change of Halvane's on its "
                        "way; the user's effect edits come one after another, so a round may meet no such look")},
        {"Lib_CB", {}},
        {"Lib_PR", QStringLiteral("its Send cells send whole programs into the X3's buffer, which the check compares "
                                  "as writes and banks only, not at a look; a round may make no other edit")},
        {"PEG", {}},
        {"PGM", {}},
        {"Prg", {}},
        {"PrgSel", {}},
        {"Slider", QStringLiteral("the pop-up slider closes as the user acts elsewhere, and most of a round opens it "
                                  "again: a round may end before one of its edits met a look")},
        {"VDA", {}},
        {"VDF", {}},
        {"Zones", {}},
        {"osl", {}},
    };
    return windows;
}
constexpr int ActionsOfARoundThatCompares = 1000;
QString whyARoundMayCompareNothing(const std::string& window, bool wirePaced, int actions) {
    if (const auto edits = x3EditWindows().find(window); edits != x3EditWindows().end()) {
        if (!edits->second.isEmpty()) return edits->second;
        if (wirePaced && actions >= ActionsOfARoundThatCompares) return {};
        return QStringLiteral(
                   "the check compares an edit buffer at a look only once an edit of the user's reached one Halvane "
                   "was told: a round of this window at once, or one of fewer than %1 actions (CI's), may end before "
                   "its user made one")
            .arg(ActionsOfARoundThatCompares);
    }
    return whyARoundOfAModalOrNoEditWindowMayCompareNothing(window).value_or(
        whatHalvanesCheckCompares() + QStringLiteral(": a round in which none of these came compared nothing"));
}

class HalvaneRound : public RandomUserInHalvane {
protected:
    static constexpr int LoaderSendBeforeTheWriteDialogPercent = 30;
    static constexpr int TransfersEndWithinMs = 60000;

    // The program started as the walk starts it and a round in the window `name`: the one CI gives
    // it, or the round `replay` names (its seed gives the member and the pace).
    void runIn(const std::string& name, const std::optional<ReplayedRound>& replay = std::nullopt) {
        // The rounds take the members of the family in turn.
        const uint64_t seed = replay ? replay->seed : testsupport::roundSeed(name);
        x3->member = testsupport::roundModel(seed, Members);
        ASSERT_NO_FATAL_FAILURE(startProgram());
        // The libraries hold a few items, as a user's libraries do: their Send cells audition them.
        for (int n = 0; n < 4; ++n) {
            state().ProgramLibraryContents.append(x3test::fixtureRecord("Library", n, 164, 12000 + n));
            state().CombinationLibraryContents.append(x3test::fixtureRecord("Library", n, 136, 13000 + n));
        }
        // The program's own message and confirm windows, questions in the toolkit's box.
        session.emplace("halvane", halvane::confirmWindowPresenter(halvane::messageWindowPresenter({})),
                        halvanetest::displayRules());
        // The files the dialogs offer: whatever the program keeps in its folder, and an empty file of
        // each kind it reads.
        session->offerFilesOf(home.path(), {"*"});
        ASSERT_NO_FATAL_FAILURE(session->offerEmptyFiles(
            {"npl", "ncl", "kfx", "drl", "ncp", "nsq", "_x3", "nal", "01g", "drk", "x_a", "x_p"}));
        const std::shared_ptr<MidiioLib::VirtualMidiDevice> device = x3->device();
        X3Agreement agreement(*x3, device, midi->defaultOutput());
        // A round that found a fault replays as it went then: the X3 answered every request its
        // user's stretches left it.
        std::optional<X3FollowsTheProgram> x3Follows;
        if (!replay) x3Follows.emplace(*x3, seed);
        // At the cable's pace the user of an edit window brings the ports back soon and asks for the
        // X3's current item once its answer can come at once, and the X3's panel seldom dumps its banks.
        const bool editsAtTheCablesPace = !replay && x3EditWindows().count(name) && testsupport::wirePacedRound(seed);
        X3EditWindowUser editUser(agreement, *x3, seed);
        session->playTheSynthesizer(editsAtTheCablesPace
                                        ? x3Actions(*x3, [&editUser] { return editUser.bankDumpHeldBack(); })
                                        : x3Actions(*x3));
        session->startTransfersNowAndThen(x3Transfers());
        // A round that found a fault replays as it went then: its user worked no port control.
        if (!replay) {
            session->workNowAndThen(editsAtTheCablesPace
                                        ? portControls(agreement, *x3, [&editUser] { editUser.thePortsCameBack(); })
                                        : portControls(agreement, *x3));
            // Halvane's transfer windows and write dialog are modal: a port control comes as one closes.
            session->workControlsAsAModalWindowCloses();
            // Without a cable the output holds nothing when a control acts: what a control can cut
            // then is a procedure that sends on its own timer (the selection sequence, a drum dump).
            session->workControlsAsAProcedureBegins();
        }
        // Halvane's check compares the writes, transmissions and banks at moments, and the edit buffers
        // at every look only where an edit of the program's reached a buffer the program was told: a
        // round of a window whose work brings none of these may compare nothing, and says why.
        session->checkAgainstTheSynthesizer(
            {.transferRunning =
                 [&agreement, &x3Follows] {
                     if (x3Follows) x3Follows->look();
                     return agreement.follow();
                 },
             .compare = [&agreement] { return agreement.compare(); },
             .leftOut = X3Agreement::leftOut(),
             .nothingToCompare = whyARoundMayCompareNothing(
                 name, testsupport::wirePacedRound(seed),
                 replay ? replay->actions : testsupport::randomUserActions(testsupport::actionsForThisBuild(250, 100))),
             .limitDue = [&agreement] { return agreement.limitDue(); },
             .comparedSinceTheLastLook = [&agreement] { return agreement.comparedSinceTheLastLook(); },
             .looksUnder = isATransfersOwnWindow});
        // Every other round at the pace of a MIDI cable, once the program has started.
        const bool wirePaced = testsupport::wirePacedRound(seed);
        // The synthesizer keeps its pace however loaded the machine: the program's limits count real
        // time, and a cable that slowed with the event loop would seem silent to them.
        device->keepItsSchedule();
        device->setWirePaced(wirePaced);
        session->setWirePaced(wirePaced);
        session->sendOnlyOnAFreeCable([device] { return device->cableToProgramIdle(); });
        if (editsAtTheCablesPace)
            session->goElsewhereWhile([&editUser] { return loaderSends() || editUser.goesElsewhere(); },
                                      [&editUser](std::mt19937_64& random) {
                                          return loaderSends() ? elsewhereDuringTheSend(random)
                                                               : editUser.actElsewhere(random);
                                      });
        else
            session->goElsewhereWhile(loaderSends, elsewhereDuringTheSend);
        testsupport::WindowOpeners openers = halvanetest::windowOpeners();
        // The windows shown modally whose work goes to the X3 (a port control comes as one closes):
        // each opens with the ports back on the X3, and the write dialog now and then while the
        // combination loader sends, so that a write made in it waits at the gate behind the send.
        std::mt19937_64 beforeOpening(seed ^ 0xC2B2AE3D27D4EB4Full);
        // A transfer window's user starts its run as it comes up, as one who opened it to pull, send or
        // receive does: each opening brings the check something to compare.
        if (!replay && (name == "writec" || name == "PullB" || name == "MidiTran" || name == "MidiRec"))
            openers[name] = [open = openers[name], &beforeOpening, &agreement, this, name] {
                bringThePortsBackToTheX3(agreement, *x3, beforeOpening);
                if (name == "writec" && below(beforeOpening, 100) < LoaderSendBeforeTheWriteDialogPercent)
                    startTheLoadersSend();
                if (name != "writec") startTheRunOnceUp(name, below(beforeOpening, 1000));
                open();
            };
        if (replay)
            session->replay(name, halvanetest::everyWindow(), openers, seed, replay->actions);
        else
            session->run(name, halvanetest::everyWindow(), openers);
        // Every transfer has ended, a pull that went unanswered given up: none keeps the round's
        // end waiting, and no pull still waits for an item. A run that failed on its way returns at
        // once, what it started still running: that is given the time a round's end gives it.
        EXPECT_TRUE(processEventsUntil([&] { return !halvaneTransferRunning(*device); }, TransfersEndWithinMs))
            << "still running: " << halvaneStillRunning(*device).join(QStringLiteral(", ")).toStdString();
        const halvane::X3BankPullRun* pull = state().InFlight.find<halvane::X3BankPullRun>();
        EXPECT_FALSE(pull && pull->awaitingAnswer) << "a bank pull still waits for its item";
        fprintf(stderr, "random user in %s: against the X3: %s\n", name.c_str(), qPrintable(agreement.summary()));
        if (x3Follows)
            fprintf(stderr,
                    "random user in %s: the X3's panel left its mode %d times with a write held at the gate, and "
                    "dumped what an edit had just changed %d times\n",
                    name.c_str(), x3Follows->modesLeftWithAWriteHeld(), x3Follows->dumpsAfterAnEdit());
    }
};

class HalvaneRandomUser : public HalvaneRound, public ::testing::WithParamInterface<std::string> {};

TEST_P(HalvaneRandomUser, RandomActionsLeaveTheProgramWhole) {
    runIn(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Walked, HalvaneRandomUser,
                         ::testing::ValuesIn(testsupport::windowsOpened(halvanetest::windowOpeners())),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

class HalvaneRandomUserReplay : public HalvaneRound, public ::testing::WithParamInterface<ReplayedRound> {};

TEST_P(HalvaneRandomUserReplay, TheRoundThatFoundAFaultLeavesTheProgramWhole) {
    runIn(GetParam().window, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Found, HalvaneRandomUserReplay,
                         ::testing::Values(
                             // At the cable's pace: the program editor's edits went out while the
                             // X3's answer to the program's request for its current program (a
                             // program it had just chosen on its panel) was on its way back.
                             ReplayedRound{"PEG", 928895781, 300},
                             // A drum kit note changed after Halvane's kits changed without
                             // sending (its own library) since the check last compared them.
                             ReplayedRound{"DrumS", 273115818, 300},
                             // A timbre's program chosen while it played externally, the timbre
                             // switched on again: the simulated X3 had moved its bank group.
                             ReplayedRound{"PrgSel", 868802684, 1500}),
                         [](const ::testing::TestParamInfo<ReplayedRound>& info) {
                             return std::string(info.param.window) + "_" + std::to_string(info.param.seed);
                         });

// The check's own test: every write the X3 stores is compared, but for one a bank of its kind
// replaced in Halvane's memory between Halvane storing it and the X3 storing it. The user renames
// the current program in the write dialog and writes it to bank A. Stored as sent, Halvane and the
// X3 agree. With its item lost on the cable the X3 stores what its edit buffer held (the item
// written before), and the check fails on that write, even when a later write to the same place,
// stored as sent, made the two agree again there. Banks the X3 sent while it took the write (with the record the
// place held before) and Halvane took meanwhile replace the write there: left out, though Halvane
// then holds the old record. Banks Halvane took before the write change nothing of it: compared.
// An item the X3's panel chose between the program's item and the write is what the X3 stores:
// that write is left out by the panel's rule.
TEST_F(RandomUserInHalvane, TheCheckComparesEveryWriteNoBankOfItsKindReplaced) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    const std::shared_ptr<MidiioLib::VirtualMidiDevice> device = x3->device();
    const auto banksTaken = [&device] {
        return device->everythingDelivered() && halvane::X3SysexInput().queuedCount() == 0;
    };
    enum Banks { NoBanks, BanksWhileTheX3TakesTheWrite, BanksBeforeTheWrite, PanelBeforeTheWrite };
    const struct {
        const char* name;
        int number;
        int itemsLost;
        Banks banks;
        const char* again; // the name of a later write to the same place, stored as sent
        bool fails;
        int leftOut; // for banks of its kind taken in between, or by the panel's rule
    } cases[] = {
        {"Stored", 10, 0, NoBanks, nullptr, false, 0},
        {"ItemLost", 11, 1, NoBanks, nullptr, true, 0},
        {"LostAgain", 14, 1, NoBanks, "Again", true, 0},
        {"Replaced", 12, 0, BanksWhileTheX3TakesTheWrite, nullptr, false, 1},
        {"After", 13, 0, BanksBeforeTheWrite, nullptr, false, 0},
        {"Panel", 15, 0, PanelBeforeTheWrite, nullptr, false, 1},
    };
    halvanetest::openWindow("Prg");
    ASSERT_TRUE(shown("Prg"));
    const auto write = [&](const char* name, int number) {
        ASSERT_NO_FATAL_FAILURE(writeFromTheProgramEditor(name, number));
        ASSERT_TRUE(processEventsUntil([&] { return !halvaneTransferRunning(*device); }));
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray before = x3->programs[0][c.number];
        const QByteArray editBuffer = x3->editProgram;
        X3Agreement agreement(*x3, device);
        if (c.banks == BanksBeforeTheWrite) {
            x3->send(x3->programBanksDump());
            ASSERT_TRUE(processEventsUntil(banksTaken));
            agreement.follow();
        }
        x3->itemsToLose = c.itemsLost;
        x3->onWriteArriving = [&](int, int, int) {
            if (c.banks == PanelBeforeTheWrite) {
                // Its panel chose another item after the program's item came.
                x3->editProgram = x3->programs[2][0];
                x3->panelUsedSinceTheProgramsItem = true;
            }
            if (c.banks != BanksWhileTheX3TakesTheWrite) return;
            x3->send(x3->programBanksDump());
            ASSERT_TRUE(processEventsUntil(banksTaken));
        };
        ASSERT_NO_FATAL_FAILURE(write(c.name, c.number));
        x3->onWriteArriving = {};
        const QByteArray held = state().programBanks.record(0, c.number);
        const QByteArray stored = x3->programs[0][c.number];
        EXPECT_EQ(stored.left(10), c.itemsLost                       ? editBuffer.left(10)
                                   : c.banks == PanelBeforeTheWrite ? x3->programs[2][0].left(10)
                                                                    : QByteArray(c.name).leftJustified(10, ' '));
        EXPECT_EQ(held.left(10),
                  c.banks == BanksWhileTheX3TakesTheWrite ? before.left(10) : QByteArray(c.name).leftJustified(10, ' '));
        if (c.again) {
            agreement.follow();
            ASSERT_NO_FATAL_FAILURE(write(c.again, c.number));
            EXPECT_EQ(x3->programs[0][c.number], state().programBanks.record(0, c.number));
        }
        QTemporaryDir files;
        testsupport::RandomUser user(1, files.path());
        user.checkAgainstTheSynthesizer({[&] { return agreement.follow(); }, [&] { return agreement.compare(); },
                                         X3Agreement::leftOut()});
        EXPECT_EQ(user.checkAgreementAtTheEnd(std::chrono::seconds(60)), !c.fails);
        EXPECT_EQ(user.staleWindow(),
                  c.fails ? QStringLiteral("the program banks disagrees with the synthesizer on the write to bank 0 "
                                           "number %1: the program says \"%2\", the synthesizer holds \"%3\" (check 1 "
                                           "against the synthesizer)")
                                .arg(c.number)
                                .arg(recordText(held), recordText(stored))
                          : QString());
        const int writes = c.again ? 2 : 1;
        const QStringList summary = agreement.summary().split(u'\n');
        EXPECT_TRUE(summary.value(0).startsWith(
            QStringLiteral("%1 writes compared, 0 transmissions compared, %2 bank dumps")
                .arg(writes - c.leftOut)
                .arg(c.banks == BanksBeforeTheWrite ? 1 : c.banks == BanksWhileTheX3TakesTheWrite ? 1 : 0)))
            << qPrintable(summary.value(0));
        const bool panel = c.banks == PanelBeforeTheWrite;
        EXPECT_TRUE(summary.contains(QStringLiteral("  left out %1: ").arg(panel ? 0 : c.leftOut) +
                                     X3Agreement::ruleText("a write Halvane took banks of its kind in")));
        EXPECT_TRUE(summary.contains(QStringLiteral("  left out %1: ").arg(panel ? 1 : 0) +
                                     X3Agreement::ruleText("a write after the X3's panel changed its edit buffer")))
            << qPrintable(agreement.summary());
    }
}

// The check's own test: the banks Halvane took from the X3's program banks dump are compared with
// what the dump carried, the moment Halvane tells it stored them. Stored as sent, the check agrees;
// with banks A and B stored the wrong way round (a listener ahead of the check's swaps them as the
// store is told), it fails on the first record. A dump whose input closed before Halvane took it
// is left out and counted.
TEST_F(RandomUserInHalvane, TheCheckComparesTheBanksHalvaneTookFromTheX3) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    const std::shared_ptr<MidiioLib::VirtualMidiDevice> device = x3->device();
    const auto taken = [&device] { return device->everythingDelivered() && halvane::X3SysexInput().queuedCount() == 0; };
    for (const bool swapped : {false, true}) {
        SCOPED_TRACE(swapped ? "swapped" : "as sent");
        QObject swapper;
        bool swapOnce = swapped;
        halvane::stateChanges().listen(&swapper, halvane::X3StateChange::ProgramBanks, [&swapOnce](auto) {
            if (!std::exchange(swapOnce, false)) return;
            halvane::HalvaneState& s = state();
            const QByteArray a = s.programBanks.bankBytes(0), b = s.programBanks.bankBytes(1);
            s.programBanks.setBankBytes(0, b);
            s.programBanks.setBankBytes(1, a);
        });
        X3Agreement agreement(*x3, device);
        x3->send(x3->programBanksDump());
        ASSERT_TRUE(processEventsUntil(taken));
        QTemporaryDir files;
        testsupport::RandomUser user(1, files.path());
        user.checkAgainstTheSynthesizer({[&] { return agreement.follow(); }, [&] { return agreement.compare(); },
                                         X3Agreement::leftOut()});
        EXPECT_EQ(user.checkAgreementAtTheEnd(std::chrono::seconds(60)), !swapped);
        EXPECT_EQ(user.staleWindow(),
                  swapped ? QStringLiteral("the program banks disagrees with the synthesizer on bank 0 number 0 taken "
                                           "from the X3's dump: the program says \"%1\", the synthesizer holds "
                                           "\"%2\" (check 1 against the synthesizer)")
                                .arg(recordText(x3->programs[1][0]), recordText(x3->programs[0][0]))
                          : QString());
        EXPECT_TRUE(agreement.summary().contains(QStringLiteral("%1 bank dumps").arg(swapped ? 0 : 1)))
            << qPrintable(agreement.summary());
    }
}

// The check's own test: the values the program editor changed are compared with the X3's program
// edit buffer. A change sent from the pitch EG's first scroll bar agrees, also with the item renamed
// in the editor's name box since (the name goes to the X3 only with a write); the same with the X3
// holding another value there (a change placed one off) fails on that parameter; with the X3's
// buffer chosen by a program change since, it is left out. A change that crossed a dump of the
// buffer on its way (the dump lacks it, and Halvane applies it again to what the dump brought) is
// compared and counted as crossing: at the cable's pace with Halvane taking the dump while the change
// was still on its way to the X3, with the dump waiting in Halvane's input to be handled while the
// user made the change, and with the change reaching the X3 just after the dump reached Halvane's
// input. Sent without a cable, a dump that had not yet reached Halvane's input as the change reached
// the X3 is dated after the change left: that value alone is left out and counted. A change Halvane
// sends after it took the dump is compared, also while a long message the X3 sent after the dump is
// still on the cable.
TEST_F(RandomUserInHalvane, TheCheckComparesTheValuesTheProgramChangedInTheX3sEditBuffer) {
    ASSERT_NO_FATAL_FAILURE(startInTheProgramEnvelope());
    const std::shared_ptr<MidiioLib::VirtualMidiDevice> device = x3->device();
    enum Fault {
        None,
        Renamed,
        OneOff,
        ChosenSince,
        CrossingADump,
        BehindTheDumpTaken,
        BeforeTheDumpIsHandled,
        AsTheDumpArrives,
        AfterTheDumpTaken
    };
    for (const Fault fault : {None, Renamed, OneOff, ChosenSince, CrossingADump, BehindTheDumpTaken,
                              BeforeTheDumpIsHandled, AsTheDumpArrives, AfterTheDumpTaken}) {
        SCOPED_TRACE(int(fault));
        // Both hold the X3's buffer first: the case before may have left them apart.
        ASSERT_NO_FATAL_FAILURE(bothHoldTheX3sProgramBuffer());
        X3Agreement agreement(*x3, device);
        // An answer to a request makes the buffer known again, as after the program's choice.
        theX3sProgramBufferKnown();
        QScrollBar* bar = forms().PEG->findChild<QScrollBar*>();
        ASSERT_NE(bar, nullptr);
        if (fault == AfterTheDumpTaken) {
            // At the cable's pace, the X3's panel chose an item and dumped it, and a long message of
            // another maker's follows it to Halvane: the edit comes once Halvane took the dump and
            // what it sent meanwhile has left.
            device->setWirePaced(true);
            x3->editProgram = x3->programs[0][5];
            x3->send(x3->programDump(x3->editProgram));
            x3->send(QByteArray("\xF0\x7D") + QByteArray(10000, '\0') + QByteArray("\xF7"));
            ASSERT_TRUE(processEventsUntil([&] {
                agreement.follow();
                return state().X3CurrentProgram.left(10) == x3->programs[0][5].left(10) &&
                       device->cableFromProgramIdle();
            }));
            ASSERT_FALSE(device->everythingDelivered());
        }
        const int before = bar->value();
        // The X3's dump reaches Halvane's input; Halvane takes it once its event loop comes round.
        if (fault == CrossingADump) x3->send(x3->programDump(x3->editProgram));
        // At the cable's pace, the edit behind a long message of another maker's on the cable to
        // the X3: Halvane takes the X3's dump while its edit is still on its way there, and the
        // check looks at that moment, as a round does at every turn.
        if (fault == BehindTheDumpTaken) {
            device->setWirePaced(true);
            x3->send(x3->programDump(x3->editProgram));
            halvane::X3Output().sendSysex(QByteArray("\xF0\x7D") + QByteArray(1000, '\0') + QByteArray("\xF7"));
        }
        // The dump reached Halvane's input and waits there for the input's handler.
        if (fault == BeforeTheDumpIsHandled) {
            x3->send(x3->programDump(x3->editProgram));
            ASSERT_TRUE(processEventsUntil([&] {
                agreement.follow();
                return halvane::X3SysexInput().queuedCount() > 0;
            }));
        }
        // Towards the end the bar is not at (its keys may run against its values).
        const Qt::Key key =
            (bar->value() < bar->maximum()) != bar->invertedControls() ? Qt::Key_Right : Qt::Key_Left;
        if (fault == AsTheDumpArrives) {
            // The edit the moment the dump is in Halvane's input, which Halvane takes from there a
            // turn of its event loop later. The key goes straight to the bar: the test library's
            // key click would run the event loop first, and Halvane take the dump before the edit.
            device->setOnDeliveryEnded([&device, bar, key](const MidiioLib::MidiMessage&, const QStringList&) {
                QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
                QCoreApplication::sendEvent(bar, &press);
                device->setOnDeliveryEnded({}); // last: this handler goes with it
            });
            x3->send(x3->programDump(x3->editProgram));
        } else {
            QTest::keyClick(bar, key);
            ASSERT_NE(bar->value(), before);
        }
        ASSERT_TRUE(processEventsUntil(
            [&] {
                agreement.follow();
                return !halvaneTransferRunning(*device) && device->everythingDelivered() &&
                       halvane::X3SysexInput().queuedCount() == 0;
            },
            20000));
        device->setWirePaced(false);
        ASSERT_EQ(x3->programParametersChanged.size(), 1u);
        const int parameter = *x3->programParametersChanged.begin();
        if (fault == Renamed) {
            ASSERT_TRUE(testsupport::activateAndWait(forms().Prg.get()));
            QLineEdit* name = forms().Prg->scnam;
            name->setFocus(Qt::MouseFocusReason);
            name->selectAll();
            QTest::keyClicks(name, QStringLiteral("Renamed"));
            ASSERT_EQ(state().X3CurrentProgramName.left(7), QStringLiteral("Renamed")) << qPrintable(name->text());
        }
        if (fault == OneOff) {
            // The value the X3 holds moved: its record as another item of its memory holds it.
            for (const QByteArray& other : x3->programs[2])
                if (x3test::editedValuesText(true, other, {parameter}).mid(10) !=
                    x3test::editedValuesText(true, x3->editProgram, {parameter}).mid(10)) {
                    x3->editProgram.replace(10, x3->editProgram.size() - 10, other.mid(10));
                    break;
                }
        }
        if (fault == ChosenSince) {
            // A program change reached the X3 behind the edit: its buffer holds another item now.
            x3->editProgram = x3->programs[0][7];
            x3->editProgramKnownToTheProgram = false;
        }
        QTemporaryDir files;
        testsupport::RandomUser user(1, files.path());
        user.checkAgainstTheSynthesizer({[&] { return agreement.follow(); }, [&] { return agreement.compare(); },
                                         X3Agreement::leftOut()});
        EXPECT_EQ(user.checkAgreementAtTheEnd(std::chrono::seconds(60)), fault != OneOff);
        EXPECT_EQ(user.staleWindow().startsWith(QStringLiteral(
                      "the current program disagrees with the synthesizer on the values the program changed")),
                  fault == OneOff)
            << qPrintable(user.staleWindow());
        const bool crossing = fault == CrossingADump || fault == BehindTheDumpTaken ||
                              fault == BeforeTheDumpIsHandled || fault == AsTheDumpArrives;
        const QStringList summary = agreement.summary().split(u'\n');
        EXPECT_TRUE(summary.value(0).contains(QStringLiteral(", %1 program and 0 combination edit-buffer looks")
                                                  .arg(fault == ChosenSince || fault == CrossingADump ? 0 : 1)))
            << qPrintable(summary.value(0));
        EXPECT_TRUE(summary.value(0).contains(QStringLiteral(", %1 values a change crossing a dump set compared")
                                                  .arg(crossing && fault != CrossingADump ? 1 : 0)))
            << qPrintable(summary.value(0));
        EXPECT_TRUE(summary.contains(QStringLiteral("  left out %1: ").arg(fault == CrossingADump ? 1 : 0) +
                                     X3Agreement::ruleText("the values of the X3's edit buffer or drum kits a parameter change")))
            << qPrintable(agreement.summary());
        ASSERT_TRUE(processEventsUntil([&] { return !halvaneTransferRunning(*device); }));
    }
}

// The check's own test: without a cable, an answer of the X3's reaches Halvane's input a turn of
// the event loop after the X3 sent it, and the X3 counts its buffer as told as it answers. The user
// moves the program envelope's first bar; the X3 then answers with another item in its buffer. The
// check, asked at once, waits until Halvane has taken the answer, and agrees: the values are the
// answer's on both sides.
TEST_F(RandomUserInHalvane, TheCheckWaitsForAnAnswerStillOnItsWayToHalvane) {
    ASSERT_NO_FATAL_FAILURE(startInTheProgramEnvelope());
    const std::shared_ptr<MidiioLib::VirtualMidiDevice> device = x3->device();
    X3Agreement agreement(*x3, device);
    theX3sProgramBufferKnown();
    QScrollBar* bar = forms().PEG->findChild<QScrollBar*>();
    ASSERT_NE(bar, nullptr);
    QTest::keyClick(bar, (bar->value() < bar->maximum()) != bar->invertedControls() ? Qt::Key_Right : Qt::Key_Left);
    ASSERT_TRUE(settles(agreement, *device, 20000));
    ASSERT_EQ(x3->programParametersChanged.size(), 1u);
    const std::set<int> changed = x3->programParametersChanged;
    // The X3's answer to a request for its buffer, which holds another item now.
    x3->editProgram = x3->programs[0][7];
    ASSERT_NE(x3test::editedValuesText(true, x3->editProgram, changed).mid(11),
              x3test::editedValuesText(true, state().X3CurrentProgram, changed).mid(11));
    x3->send(x3->programDump(x3->editProgram));
    ASSERT_FALSE(device->everythingDelivered());
    const auto [agrees, failure] = checkAtTheEnd(agreement);
    EXPECT_TRUE(agrees) << qPrintable(failure);
    EXPECT_EQ(state().X3CurrentProgram, x3->programs[0][7]);
    EXPECT_TRUE(agreement.summary().split(u'\n').value(0).contains(
        QStringLiteral(", 1 program and 0 combination edit-buffer looks")))
        << qPrintable(agreement.summary());
}

// The check's own test: a look while a transfer runs compares the edit buffers, leaving out only
// what is still on its way. The user moves the program envelope's first bar and both settle. Then,
// at a look while a transfer runs:
// - a receive run waits for the X3's answer (the X3 leaves its requests unanswered), and the X3's
//   buffer holds another value for the bar: the look compares the buffer and fails on it;
// - at the cable's pace a dump of the X3's global setup is on its way to Halvane, the X3's buffer
//   holding another value: the look compares the buffer (no dump of it is on its way) and fails;
// - at the cable's pace the user moves the bar again, the change still on the cable to the X3: the
//   look leaves that value out by the rule for a message of Halvane's on its way, then agrees;
// - at the cable's pace the user moves the second bar, the change still on the cable, the X3's
//   buffer holding another value for the first: the look compares the first bar and fails on it;
// - a program change of Halvane's on the cable, the X3's value moved: the look leaves the buffers
//   out whole by that rule (the check cannot place what a program change does to them);
// - the X3 answers with another item in its buffer, the answer not yet taken by Halvane: the look
//   leaves the buffers out by the rule for a message of the X3's on its way, then agrees.
TEST_F(RandomUserInHalvane, ALookWhileATransferRunsLeavesOutOnlyWhatIsOnItsWay) {
    ASSERT_NO_FATAL_FAILURE(startInTheProgramEnvelope());
    const std::shared_ptr<MidiioLib::VirtualMidiDevice> device = x3->device();
    const auto paceBack = qScopeGuard([&device] { device->setWirePaced(false); });
    const std::size_t halvanesOnItsWay =
        X3Agreement::ruleOpeningWith("the values of the X3's edit buffers a parameter change of Halvane's still on its way");
    const std::size_t x3sOnItsWay =
        X3Agreement::ruleOpeningWith("the X3's program or combination edit buffer, or the drum kit notes changed, at a look");
    enum Case { ReceiveRunWaits, GlobalOnTheCable, EditOnTheCable, OtherEditOnTheCable, ProgramChangeOnTheCable,
                AnswerOnItsWay };
    const struct {
        const char* what;
        Case look;
        bool moved;         // the X3's buffer holds another value for the first bar at the look
        bool differs;       // the look fails on the program buffer
        std::size_t rule;   // the rule that leaves the buffers out (`leftOut` times); the other none
        int leftOut;
    } cases[] = {
        {"a receive run waits for its answer, the X3's value moved", ReceiveRunWaits, true, true, halvanesOnItsWay, 0},
        {"a global dump of the X3's on the cable to Halvane, the X3's value moved", GlobalOnTheCable, true, true,
         halvanesOnItsWay, 0},
        {"an edit on the cable to the X3", EditOnTheCable, false, false, halvanesOnItsWay, 1},
        {"an edit of another value on the cable to the X3, the X3's value moved", OtherEditOnTheCable, true, true,
         halvanesOnItsWay, 0},
        {"a program change on the cable to the X3, the X3's value moved", ProgramChangeOnTheCable, true, false,
         halvanesOnItsWay, 1},
        {"an answer on its way to Halvane", AnswerOnItsWay, false, false, x3sOnItsWay, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both hold the X3's buffer first: the case before may have left them apart.
        ASSERT_NO_FATAL_FAILURE(bothHoldTheX3sProgramBuffer());
        X3Agreement agreement(*x3, device);
        theX3sProgramBufferKnown();
        const QList<QScrollBar*> bars = forms().PEG->findChildren<QScrollBar*>();
        ASSERT_GT(bars.size(), 1);
        const auto moveTheBar = [&bars](qsizetype which = 0) {
            QScrollBar* bar = bars[which];
            QTest::keyClick(bar,
                            (bar->value() < bar->maximum()) != bar->invertedControls() ? Qt::Key_Right : Qt::Key_Left);
        };
        moveTheBar();
        ASSERT_TRUE(settles(agreement, *device, 20000));
        ASSERT_EQ(x3->programParametersChanged.size(), 1u);
        const std::set<int> changed = x3->programParametersChanged;
        // The values the look returned, and whether a transfer ran as it looked.
        std::vector<testsupport::HeldValue> values;
        bool running = false;
        const auto look = [&] {
            running = agreement.follow();
            values = agreement.compare();
        };
        if (c.moved) {
            // The X3's buffer holds another item's values, as when an edit of the program's was lost.
            for (const QByteArray& other : x3->programs[2])
                if (x3test::editedValuesText(true, other, changed).mid(11) !=
                    x3test::editedValuesText(true, state().X3CurrentProgram, changed).mid(11))
                    x3->editProgram = other;
            ASSERT_NE(x3test::editedValuesText(true, x3->editProgram, changed).mid(11),
                      x3test::editedValuesText(true, state().X3CurrentProgram, changed).mid(11));
        }
        if (c.look == GlobalOnTheCable) {
            device->setWirePaced(true);
            x3->send(x3->globalDump());
            ASSERT_FALSE(device->cableToProgramIdle());
            look();
        }
        if (c.look == ReceiveRunWaits) {
            x3->leaveRequestsUnanswered(10);
            // The receive window is modal: the user acts in it while it is up.
            bool looked = false;
            QTimer::singleShot(0, [&] {
                ASSERT_TRUE(shown("MidiRec"));
                QTest::mouseClick(forms().MidiRec->CheckMidi[1], Qt::LeftButton);
                QTest::mouseClick(forms().MidiRec->SStart, Qt::LeftButton);
                ASSERT_TRUE(processEventsUntil([&] {
                    agreement.follow();
                    const halvane::X3RunningExchanges runs = halvane::X3WhatRuns();
                    return runs.transfer == halvane::X3TransferKind::ReceiveRun && !runs.handshake &&
                           device->everythingDelivered() && device->cableFromProgramIdle();
                }));
                look();
                looked = true;
                QTest::mouseClick(forms().MidiRec->SSExit, Qt::LeftButton);
                if (forms().MidiRec.isLoaded()) forms().MidiRec->unloadForm();
            });
            halvanetest::openWindow("MidiRec");
            ASSERT_TRUE(looked);
            x3->leaveRequestsUnanswered(0);
        }
        if (c.look == EditOnTheCable || c.look == OtherEditOnTheCable || c.look == ProgramChangeOnTheCable) {
            device->setWirePaced(true);
            // A long message of another maker's first, so that what follows waits on the cable.
            halvane::X3Output().sendSysex(QByteArray("\xF0\x7D") + QByteArray(1000, '\0') + QByteArray("\xF7"));
            if (c.look == EditOnTheCable) moveTheBar();
            if (c.look == OtherEditOnTheCable) moveTheBar(1);
            if (c.look == ProgramChangeOnTheCable) halvane::X3Output().sendShort(0xC0 | x3->globalChannel, 9, 0);
            ASSERT_FALSE(device->cableFromProgramIdle());
            look();
        }
        if (c.look == AnswerOnItsWay) {
            // The X3's answer to a request for its buffer, which holds another item now.
            for (const QByteArray& other : x3->programs[0])
                if (x3test::editedValuesText(true, other, changed).mid(11) !=
                    x3test::editedValuesText(true, state().X3CurrentProgram, changed).mid(11)) {
                    x3->editProgram = other;
                    break;
                }
            ASSERT_NE(x3test::editedValuesText(true, x3->editProgram, changed).mid(11),
                      x3test::editedValuesText(true, state().X3CurrentProgram, changed).mid(11));
            x3->send(x3->programDump(x3->editProgram));
            ASSERT_FALSE(device->everythingDelivered());
            look();
        }
        EXPECT_TRUE(running);
        const bool differs = std::any_of(values.begin(), values.end(), [](const testsupport::HeldValue& value) {
            return value.window == u"the current program" && value.program != value.synthesizer;
        });
        EXPECT_EQ(differs, c.differs);
        const QStringList summary = agreement.summary().split(u'\n');
        for (const std::size_t rule : {halvanesOnItsWay, x3sOnItsWay})
            EXPECT_TRUE(summary.contains(QStringLiteral("  left out %1: ").arg(rule == c.rule ? c.leftOut : 0) +
                                         X3Agreement::rules()[rule].why))
                << qPrintable(agreement.summary());
        ASSERT_TRUE(settles(agreement, *device, 20000));
        device->setWirePaced(false);
        if (c.moved) continue;
        // Once nothing is on its way, the buffers agree.
        const auto [agrees, failure] = checkAtTheEnd(agreement);
        EXPECT_TRUE(agrees) << qPrintable(failure);
    }
}

// The check's own test: an edit that crossed a dump of the X3's program buffer is compared like any
// other. The X3's dump reaches Halvane's input and the user moves the program envelope's first bar
// before Halvane takes it: the dump lacks that change, and Halvane applies it again to what the dump
// brought. The user then moves another bar. Both values agree with the X3's; with the X3 holding
// another value for the second, or for the crossed one (as when Halvane took the dump without
// applying the crossing change again), the check fails on the values the program changed. Sent
// without a cable and moved before the dump reached Halvane's input, the crossed value is left out
// and counted, the one off too: the virtual device dates the dump after the change left.
TEST_F(RandomUserInHalvane, AnEditCrossingADumpIsComparedLikeAnyOther) {
    ASSERT_NO_FATAL_FAILURE(startInTheProgramEnvelope());
    const std::shared_ptr<MidiioLib::VirtualMidiDevice> device = x3->device();
    const QList<QScrollBar*> bars = forms().PEG->findChildren<QScrollBar*>();
    ASSERT_GE(bars.size(), 2);
    enum Moved { Neither, TheSecond, TheCrossed };
    const struct {
        const char* what;
        Moved moved;
        bool beforeTheInput; // the first bar moved before the dump reached Halvane's input
        bool agrees;
    } cases[] = {
        {"both as sent", Neither, false, true},
        {"the X3's second value one off", TheSecond, false, false},
        {"the X3's crossed value one off", TheCrossed, false, false},
        {"the X3's crossed value one off, moved before the dump reached the input", TheCrossed, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        X3Agreement agreement(*x3, device);
        theX3sProgramBufferKnown();
        const auto move = [](QScrollBar* bar) {
            QTest::keyClick(bar, bar->value() < bar->maximum() ? Qt::Key_Right : Qt::Key_Left);
        };
        const auto settle = [&] { return settles(agreement, *device, 20000); };
        x3->send(x3->programDump(x3->editProgram));
        if (!c.beforeTheInput)
            ASSERT_TRUE(processEventsUntil([&] {
                agreement.follow();
                return halvane::X3SysexInput().queuedCount() > 0;
            }));
        move(bars[0]);
        ASSERT_TRUE(settle());
        ASSERT_EQ(x3->programParametersCrossed.size(), 1u);
        const int crossed = *x3->programParametersCrossed.begin();
        // Another of the window's bars that sets a parameter.
        for (QScrollBar* bar : bars) {
            if (bar == bars[0] || !bar->isVisible()) continue;
            move(bar);
            ASSERT_TRUE(settle());
            if (x3->programParametersChanged.size() == 2u) break;
        }
        ASSERT_EQ(x3->programParametersChanged.size(), 2u);
        int second = -1;
        for (const int parameter : x3->programParametersChanged)
            if (parameter != crossed) second = parameter;
        ASSERT_GE(second, 0);
        if (c.moved != Neither) {
            // The X3 holds a value one off for one of them; the other keeps what the X3 took.
            const int movedOne = c.moved == TheSecond ? second : crossed;
            const QString before = x3test::editedValuesText(true, x3->editProgram, {movedOne});
            const int value = before.section(u'=', 1).toInt();
            for (const int off : {1, -1}) {
                QByteArray changed = x3->editProgram;
                if (halvane::X3ApplyProgramParameter(changed, movedOne, value + off) &&
                    x3test::editedValuesText(true, changed, {movedOne}) != before) {
                    x3->editProgram = changed;
                    break;
                }
            }
            ASSERT_NE(x3test::editedValuesText(true, x3->editProgram, {movedOne}), before);
        }
        const auto [agrees, failure] = checkAtTheEnd(agreement);
        EXPECT_EQ(agrees, c.agrees) << qPrintable(failure);
        EXPECT_EQ(failure.startsWith(QStringLiteral(
                      "the current program disagrees with the synthesizer on the values the program changed")),
                  !c.agrees)
            << qPrintable(failure);
        const QStringList summary = agreement.summary().split(u'\n');
        EXPECT_TRUE(summary.value(0).contains(QStringLiteral(", 1 program and 0 combination edit-buffer looks")))
            << qPrintable(summary.value(0));
        EXPECT_TRUE(summary.value(0).contains(
            QStringLiteral(", %1 values a change crossing a dump set compared").arg(c.beforeTheInput ? 0 : 1)))
            << qPrintable(summary.value(0));
        EXPECT_TRUE(summary.contains(QStringLiteral("  left out %1: ").arg(c.beforeTheInput ? 1 : 0) +
                                     X3Agreement::ruleText("the values of the X3's edit buffer or drum kits a parameter change")))
            << qPrintable(agreement.summary());
    }
}

// The check's own test: the combination loader moves the program of combination A:02's first
// timbre (A:05, as Halvane's memory holds it) through the X3's program edit buffer to its place,
// while Halvane's program editor keeps program A:03. An effect edit in program mode after the send
// changes the X3's buffer: its block is the loader's program's, not the editor's, so the buffer is
// left out and counted until a dump of it crossed. Once the X3 sent that dump (from its panel)
// Halvane holds the buffer, and the next effect edit is compared with it, effect block and all.
TEST_F(RandomUserInHalvane, TheCheckLeavesOutTheProgramBufferTheLoaderSentItsProgramsThrough) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    const std::shared_ptr<MidiioLib::VirtualMidiDevice> device = x3->device();
    QByteArray& combination = x3->combinations[0][2];
    for (int t = 0; t < halvane::kX3TimbreCount; ++t) {
        const qsizetype block = halvane::X3CombinationRecord::timbreOffset(t);
        combination[block + halvane::TimbreProgram] = char(5);
        combination[block + halvane::TimbreFilters] = char(halvane::X3TimbreBits::RamGroup);
        combination[block + halvane::TimbreChannelMode] = char(t == 0 ? 0 : halvane::X3TimbreBits::Off);
    }
    X3Agreement agreement(*x3, device);
    const auto settled = [&] {
        agreement.follow();
        return !halvaneTransferRunning(*device) && device->everythingDelivered();
    };
    halvanetest::openWindow("CombiLoad");
    ASSERT_TRUE(shown("CombiLoad"));
    forms().CombiLoad->tbSend->trigger();
    ASSERT_TRUE(processEventsUntil([&] { return loaderSends(); }));
    ASSERT_TRUE(processEventsUntil(settled, 20000));
    // The loader's last program is in the X3's program edit buffer: the one it stored at A:05.
    const QByteArray loaded = x3->editProgram;
    halvane::AMAIN& main = *forms().AMAIN.get();
    QTest::mouseClick(main.tbar1->widgetForAction(main.tbarPrograms), Qt::LeftButton);
    halvanetest::openWindow("FX_K");
    ASSERT_TRUE(shown("FX_K"));
    ASSERT_EQ(state().X3EditMode, halvane::X3EditModes::Program);
    ASSERT_EQ(state().X3CurrentProgram.left(10), x3->programs[0][3].left(10));
    constexpr qsizetype effects = halvane::X3ProgramRecord::EffectBlockOffset;
    ASSERT_NE(x3->editProgram.mid(effects), state().X3CurrentProgram.mid(effects));
    // A shown slot of FX1 moved by its keys.
    const auto editAnEffect = [&] {
        halvane::FX_K& window = *forms().FX_K.get();
        QSlider* slider = nullptr;
        for (int slot = 0; slot < halvane::kX3EffectSlotCount && !slider; ++slot)
            if (window.slotPanel(0, slot)->isVisible()) slider = window.slotSlider(0, slot);
        ASSERT_NE(slider, nullptr);
        const int before = slider->value();
        slider->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(slider, before < slider->maximum() ? Qt::Key_Right : Qt::Key_Left);
        ASSERT_NE(slider->value(), before);
        ASSERT_TRUE(processEventsUntil(settled));
    };
    const auto check = [&](bool leftOut) {
        QTemporaryDir files;
        testsupport::RandomUser user(1, files.path());
        user.checkAgainstTheSynthesizer({[&] { return agreement.follow(); }, [&] { return agreement.compare(); },
                                         X3Agreement::leftOut()});
        EXPECT_TRUE(user.checkAgreementAtTheEnd(std::chrono::seconds(60))) << qPrintable(user.staleWindow());
        const QStringList summary = agreement.summary().split(u'\n');
        EXPECT_TRUE(summary.value(0).contains(
            QStringLiteral(", %1 program and 0 combination edit-buffer looks (%1 with the effect block)")
                .arg(leftOut ? 0 : 1)))
            << qPrintable(summary.value(0));
        EXPECT_TRUE(summary.contains(QStringLiteral("  left out 1: ") + X3Agreement::ruleText("the X3's program edit buffer after the combination loader sent")))
            << qPrintable(agreement.summary());
    };
    ASSERT_NO_FATAL_FAILURE(editAnEffect());
    ASSERT_FALSE(x3->programParametersChanged.empty());
    {
        SCOPED_TRACE("after the loader");
        check(true);
    }
    // The X3 dumps its program edit buffer from its panel: Halvane takes it as its current program.
    x3->editProgramKnownToTheProgram = true;
    x3->programParametersChanged.clear();
    x3->send(x3->programDump(x3->editProgram));
    ASSERT_TRUE(processEventsUntil(
        [&] { return settled() && state().X3CurrentProgram.left(10) == loaded.left(10); }));
    ASSERT_NO_FATAL_FAILURE(editAnEffect());
    {
        SCOPED_TRACE("after the dump crossed");
        check(false);
    }
}


// The check's own test: the values the combination window changed are compared with the X3's
// combination edit buffer, as the program's are with its program edit buffer. A timbre's program
// change filter lamp clicked agrees; the same with the X3 holding the lamp as it was (a change it
// placed wrongly) fails on that parameter.
TEST_F(RandomUserInHalvane, TheCheckComparesTheValuesTheCombinationWindowChangedInTheX3sEditBuffer) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    halvanetest::openWindow("Combi");
    ASSERT_TRUE(shown("Combi"));
    const std::shared_ptr<MidiioLib::VirtualMidiDevice> device = x3->device();
    const int parameter = halvane::kX3FilterLampsInSendOrder[0].parameterBase + 1; // timbre 2's lamp
    for (const bool placedWrongly : {false, true}) {
        SCOPED_TRACE(placedWrongly ? "placed wrongly" : "placed");
        X3Agreement agreement(*x3, device);
        ASSERT_TRUE(processEventsUntil([&] {
            agreement.follow();
            return !halvaneTransferRunning(*device) && device->everythingDelivered() &&
                   halvane::X3SysexInput().queuedCount() == 0;
        }));
        // Halvane asked for the combination it chose: the X3's answer made its buffer known.
        ASSERT_TRUE(x3->editCombinationKnownToTheProgram);
        const QByteArray before = x3->editCombination;
        QTest::mouseClick(forms().Combi->Cpr[1], Qt::LeftButton);
        ASSERT_TRUE(processEventsUntil([&] {
            agreement.follow();
            return !halvaneTransferRunning(*device) && device->everythingDelivered();
        }));
        ASSERT_EQ(x3->combinationParametersChanged, std::set<int>{parameter});
        if (placedWrongly) x3->editCombination = before;
        QTemporaryDir files;
        testsupport::RandomUser user(1, files.path());
        user.checkAgainstTheSynthesizer({[&] { return agreement.follow(); }, [&] { return agreement.compare(); },
                                         X3Agreement::leftOut()});
        EXPECT_EQ(user.checkAgreementAtTheEnd(std::chrono::seconds(60)), !placedWrongly);
        const QString held = x3test::editedValuesText(false, state().X3CurrentCombination, {parameter});
        EXPECT_EQ(user.staleWindow(),
                  placedWrongly
                      ? QStringLiteral("the current combination disagrees with the synthesizer on the values the "
                                       "program changed in the X3's combination edit buffer (\"%1\" there, \"%1\" "
                                       "in the program): the program says \"%2\", the synthesizer holds \"%3\" "
                                       "(check 1 against the synthesizer)")
                            .arg(QString::fromLatin1(before.left(10)), held.mid(11),
                                 x3test::editedValuesText(false, before, {parameter}).mid(11))
                      : QString());
        EXPECT_TRUE(agreement.summary().contains(QStringLiteral(", 0 program and 1 combination edit-buffer looks")))
            << qPrintable(agreement.summary());
    }
}

// The check's own test: the X3's timbre 1 plays ROM C 05 when the user chooses GM 120 for it in
// the program chooser. Halvane sends 319, which ROM C 19 sends as well; the X3 reads it in the
// group its timbre holds. Switched to external, the timbre's program change number is then 119 in
// Halvane and 19 in the X3: no program could tell, so the buffer is left out until a dump of it
// crossed, and counted.
TEST_F(RandomUserInHalvane, TheCheckLeavesOutATimbreProgramTwoBankGroupsSendAlike) {
    for (auto& bank : x3->combinations)
        for (QByteArray& record : bank) {
            const qsizetype block = halvane::X3CombinationRecord::timbreOffset(0);
            record[block + halvane::TimbreProgram] = char(5);
            record[block + halvane::TimbreFilters] =
                char(halvane::X3TimbreBits::RomGroup * halvane::X3TimbreBits::BankGroupUnit);
            record[block + halvane::TimbreChannelMode] = char(0);
        }
    ASSERT_NO_FATAL_FAILURE(startProgram());
    halvanetest::openWindow("Combi");
    ASSERT_TRUE(shown("Combi"));
    const std::shared_ptr<MidiioLib::VirtualMidiDevice> device = x3->device();
    X3Agreement agreement(*x3, device);
    const auto settle = [&] {
        return processEventsUntil([&] {
            agreement.follow();
            return !halvaneTransferRunning(*device) && device->everythingDelivered() &&
                   halvane::X3SysexInput().queuedCount() == 0;
        });
    };
    ASSERT_TRUE(settle());
    ASSERT_TRUE(x3->editCombinationKnownToTheProgram);
    halvanetest::openWindow("PrgSel");
    halvane::PrgSel* chooser = forms().PrgSel.get();
    ASSERT_TRUE(shown("PrgSel"));
    QTest::mouseClick(chooser->BnCom[halvane::X3TimbreBank::GM], Qt::LeftButton);
    ASSERT_TRUE(testsupport::clickListRow(chooser->PrList, 119));
    QTest::mouseClick(chooser->BnCom[halvane::X3TimbreBank::External], Qt::LeftButton);
    ASSERT_TRUE(settle());
    const qsizetype block = halvane::X3CombinationRecord::timbreOffset(0);
    EXPECT_EQ(quint8(x3->editCombination[block + halvane::TimbreProgram]), 19);
    EXPECT_EQ(x3->valuesReadTwoWays, 1);
    EXPECT_FALSE(x3->editCombinationKnownToTheProgram);
    expectTheCheckToPassLeavingOutOne(agreement, 5);
}

// The check's own test: a timbre's mode on its way to the X3 moves how the X3 reads the timbre's
// program, though it does not set it. The user chooses D 02 for timbre 1 in the program chooser and
// both settle. Then, at the cable's pace behind a long message of another maker's:
// - it presses External: Halvane holds the timbre external already (its program reads 102, a
//   program change number), the X3 not yet (502): the look leaves the program out with the mode,
//   and agrees once the X3 took it;
// - it moves the timbre's volume, the X3's program moved to D 03 (as when an edit was lost): the
//   volume does not move how the program reads, and the look fails on the program.
TEST_F(RandomUserInHalvane, AValueAChangeOnItsWayReadsDifferentlyIsLeftOut) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    halvanetest::openWindow("Combi");
    ASSERT_TRUE(shown("Combi"));
    const std::shared_ptr<MidiioLib::VirtualMidiDevice> device = x3->device();
    const auto paceBack = qScopeGuard([&device] { device->setWirePaced(false); });
    constexpr int timbreProgram = 0; // timbre 1's program
    const qsizetype block = halvane::X3CombinationRecord::timbreOffset(0);
    const struct {
        const char* what;
        bool external; // External pressed, else the volume moved
        bool differs;
    } cases[] = {
        {"the timbre's mode on its way", true, false},
        {"the timbre's volume on its way, the X3's program moved", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        X3Agreement agreement(*x3, device);
        ASSERT_TRUE(settles(agreement, *device, 20000));
        ASSERT_TRUE(x3->editCombinationKnownToTheProgram);
        halvanetest::openWindow("PrgSel");
        halvane::PrgSel* chooser = forms().PrgSel.get();
        ASSERT_TRUE(shown("PrgSel"));
        QTest::mouseClick(chooser->BnCom[halvane::X3TimbreBank::D], Qt::LeftButton);
        ASSERT_TRUE(testsupport::clickListRow(chooser->PrList, 2));
        ASSERT_TRUE(settles(agreement, *device, 20000));
        ASSERT_EQ(x3test::editedValuesText(false, x3->editCombination, {timbreProgram}).mid(11), "0=502");
        device->setWirePaced(true);
        halvane::X3Output().sendSysex(QByteArray("\xF0\x7D") + QByteArray(1000, '\0') + QByteArray("\xF7"));
        if (c.external) {
            QTest::mouseClick(chooser->BnCom[halvane::X3TimbreBank::External], Qt::LeftButton);
            ASSERT_EQ(x3test::editedValuesText(false, state().X3CurrentCombination, {timbreProgram}).mid(11), "0=102");
        } else {
            QTest::keyClick(chooser->volp, Qt::Key_Left);
            x3->editCombination[block + halvane::TimbreProgram] = char(103);
        }
        ASSERT_FALSE(device->cableFromProgramIdle());
        agreement.follow();
        const std::vector<testsupport::HeldValue> values = agreement.compare();
        EXPECT_EQ(std::any_of(values.begin(), values.end(),
                              [](const testsupport::HeldValue& value) {
                                  return value.window == u"the current combination" && value.program != value.synthesizer;
                              }),
                  c.differs);
        // The volume was never compared: leaving it out leaves nothing out.
        EXPECT_TRUE(agreement.summary().split(u'\n').contains(
            QStringLiteral("  left out %1: ").arg(c.external ? 1 : 0) +
            X3Agreement::ruleText("the values of the X3's edit buffers a parameter change of Halvane's still on its way")))
            << qPrintable(agreement.summary());
        ASSERT_TRUE(settles(agreement, *device, 20000));
        device->setWirePaced(false);
        if (c.differs) {
            // Both hold the X3's buffer again for the next case.
            x3->send(x3->combinationDump(x3->editCombination));
            ASSERT_TRUE(settles(agreement, *device, 20000));
            continue;
        }
        const auto [agrees, failure] = checkAtTheEnd(agreement);
        EXPECT_TRUE(agrees) << qPrintable(failure);
    }
}

// The check's own test: at the cable's pace the X3 sends a long message of another maker's and then,
// from its panel, program B:64; the user starts a pull of bank A meanwhile. The panel's program
// reaches Halvane after the pull's first request left, and Halvane takes it for item A:00, every
// item after it one place on. No program could tell: the pull is left out, and counted.
TEST_F(RandomUserInHalvane, TheCheckLeavesOutAPullThatBeganWhileTheX3sOwnDumpWasOnItsWay) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    const std::shared_ptr<MidiioLib::VirtualMidiDevice> device = x3->device();
    X3Agreement agreement(*x3, device);
    ASSERT_TRUE(processEventsUntil([&] {
        agreement.follow();
        return !halvaneTransferRunning(*device) && device->everythingDelivered() &&
               halvane::X3SysexInput().queuedCount() == 0;
    }));
    // The pull's window is modal: the user acts in it while it is up, and the pull's end closes it.
    bool pulled = false;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(shown("PullB"));
        halvane::PullB* pull = forms().PullB.get();
        device->setWirePaced(true);
        x3->send(QByteArray("\xF0\x7D") + QByteArray(3000, '\0') + QByteArray("\xF7"));
        x3->editProgram = x3->programs[1][64];
        x3->send(x3->programDump(x3->editProgram));
        QTest::mouseClick(pull->SSPanel1, Qt::LeftButton);
        pulled = processEventsUntil(
            [&] {
                agreement.follow();
                return !halvane::X3TransferRuns(halvane::X3TransferKind::BankPull) &&
                       device->everythingDelivered() && halvane::X3SysexInput().queuedCount() == 0;
            },
            60000);
        if (forms().PullB.isLoaded()) forms().PullB->unloadForm();
    });
    halvanetest::openWindow("PullB");
    device->setWirePaced(false);
    ASSERT_TRUE(pulled);
    EXPECT_EQ(state().programBanks.bankBytes(0).left(X3Agreement::ProgramLength), x3->programs[1][64]);
    expectTheCheckToPassLeavingOutOne(agreement, 10);
}

// The check's own test: a drum kit change that crossed a dump of the X3's kits is compared like any
// other. The X3 sends its kits from its panel as the user moves the tune slider of the drum kit
// editor's first strip: the dump lacks that change, and Halvane applies it again to what the dump
// brought. The user then moves the strip's decay slider. At the cable's pace both values agree with
// the X3's, in the dump's comparison and in the note's; with the X3 holding another tune or decay,
// or with Halvane holding the tune as the dump brought it (a listener ahead of the check's puts the
// dump's kits back as Halvane tells it took them, as when it drops the crossed change), the check
// fails. Sent without a cable and moved before the dump reached Halvane's input, the crossed tune is
// left out and counted (the virtual device dates the dump after the change left), another tune on
// the X3 too. A note the two held differently before its change (the X3 alone holding another tune
// once the note was compared) is left out by its own rule.
TEST_F(RandomUserInHalvane, ADrumChangeCrossingADumpIsComparedLikeAnyOther) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    halvanetest::openWindow("DrumS");
    ASSERT_TRUE(shown("DrumS"));
    const std::shared_ptr<MidiioLib::VirtualMidiDevice> device = x3->device();
    const auto wireReset = qScopeGuard([&device] { device->setWirePaced(false); });
    halvane::X3DrumStrip& strip = *forms().DrumS->DrumH[0];
    const auto move = [](QSlider* slider) {
        QTest::keyClick(slider, slider->value() < slider->maximum() ? Qt::Key_Right : Qt::Key_Left);
    };
    enum Fault { None, X3sTuneOtherwise, X3sDecayOtherwise, HalvaneKeepsTheDumpsTune, HeldOtherwiseBefore };
    const QString noteFailure = QStringLiteral("the drum kits disagrees with the synthesizer on the entry of note");
    const QString dumpFailure =
        QStringLiteral("the drum kits disagrees with the synthesizer on the drum kits taken from the X3's dump");
    const struct {
        const char* what;
        bool wirePaced;
        Fault fault;
        QString failure;
        int crossedCompared, undated, notesLeftOut;
    } cases[] = {
        {"as sent, at the cable's pace", true, None, {}, 2, 0, 0},
        {"the X3's crossed tune otherwise", true, X3sTuneOtherwise, noteFailure, 2, 0, 0},
        {"the X3's decay otherwise", true, X3sDecayOtherwise, noteFailure, 2, 0, 0},
        {"Halvane holding the tune the dump brought", true, HalvaneKeepsTheDumpsTune, dumpFailure, 2, 0, 0},
        {"the X3's crossed tune otherwise, the dump sent without a cable", false, X3sTuneOtherwise, {}, 0, 2, 0},
        {"the note held otherwise before its decay's change", true, HeldOtherwiseBefore, {}, 2, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both hold the same kits first: the crossing dump changes no other note of Halvane's.
        x3->send(x3->drumKitsDump());
        ASSERT_TRUE(processEventsUntil([&] { return state().drumEntries.bytes() == x3->drumEntries; }));
        QObject putBack;
        std::optional<QByteArray> dumped;
        halvane::stateChanges().listen(&putBack, halvane::X3StateChange::DrumKits, [&dumped](auto) {
            if (dumped) state().drumEntries.setBytes(*std::exchange(dumped, std::nullopt));
        });
        X3Agreement agreement(*x3, device);
        ASSERT_TRUE(settles(agreement, *device, 20000));
        device->setWirePaced(c.wirePaced);
        const QByteArray sent = x3->drumEntries;
        x3->send(x3->drumKitsDump());
        move(strip.Tune);
        if (c.fault == HalvaneKeepsTheDumpsTune) dumped = sent;
        ASSERT_TRUE(settles(agreement, *device, 60000));
        device->setWirePaced(false);
        ASSERT_FALSE(dumped) << "Halvane told no kits taken";
        // The bytes where the X3's kits differ from `before`, each moved one bit.
        const auto otherwiseThan = [&](const QByteArray& before) {
            ASSERT_NE(x3->drumEntries, before);
            for (qsizetype at = 0; at < before.size(); ++at)
                if (x3->drumEntries[at] != before[at]) x3->drumEntries[at] = char(quint8(x3->drumEntries[at]) ^ 0x01);
        };
        if (c.fault == X3sTuneOtherwise) otherwiseThan(sent);
        if (c.fault == HeldOtherwiseBefore) {
            // Compared as it stands; then the X3 alone holds another tune in the note before the
            // decay's change.
            agreement.compare();
            otherwiseThan(sent);
        }
        const QByteArray beforeTheDecay = x3->drumEntries;
        move(strip.Decy);
        ASSERT_TRUE(settles(agreement, *device, 20000));
        if (c.fault == X3sDecayOtherwise) otherwiseThan(beforeTheDecay);
        const auto [agrees, failure] = checkAtTheEnd(agreement);
        EXPECT_EQ(agrees, c.failure.isEmpty()) << qPrintable(failure);
        EXPECT_TRUE(c.failure.isEmpty() ? failure.isEmpty() : failure.startsWith(c.failure)) << qPrintable(failure);
        const QStringList summary = agreement.summary().split(u'\n');
        EXPECT_TRUE(summary.value(0).contains(QStringLiteral(", 1 drum kit notes compared"))) << qPrintable(summary.value(0));
        EXPECT_TRUE(summary.value(0).contains(QStringLiteral("(%1 of them in the drum kits)").arg(c.crossedCompared)))
            << qPrintable(summary.value(0));
        EXPECT_TRUE(summary.contains(QStringLiteral("  left out %1: ").arg(c.undated) + X3Agreement::ruleText("the values of the X3's edit buffer or drum kits a parameter change")))
            << qPrintable(agreement.summary());
        EXPECT_TRUE(summary.contains(QStringLiteral("  left out %1: ").arg(c.notesLeftOut) + X3Agreement::ruleText("a drum kit note after its parameter change (53)")))
            << qPrintable(agreement.summary());
    }
}

// The check's own test: the drum kit notes at a look while changes of Halvane's are on their way. At
// the cable's pace a long message holds the change on the cable:
// - the user moves the decay slider of the drum kit editor's first strip, and the note agrees once
//   the X3 took the change;
// - Halvane changes that note without sending (as a kit pasted onto it does) before the X3 takes the
//   change: the note is its own library's, left out by the rule for a note Halvane changed again
//   without sending;
// - the first strip's change taken, the user moves the second strip's, still on the cable at a look:
//   the first note is compared at that look (the second's own change is no change of Halvane's
//   elsewhere), the second once the X3 took it.
TEST_F(RandomUserInHalvane, ADrumNoteHalvaneChangesWhileItsChangeIsOnItsWayIsLeftOut) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    halvanetest::openWindow("DrumS");
    ASSERT_TRUE(shown("DrumS"));
    const std::shared_ptr<MidiioLib::VirtualMidiDevice> device = x3->device();
    const auto wireReset = qScopeGuard([&device] { device->setWirePaced(false); });
    const auto moveTheDecay = [](int strip) {
        QSlider* decay = forms().DrumS->DrumH[strip]->Decy;
        QTest::keyClick(decay, decay->value() < decay->maximum() ? Qt::Key_Right : Qt::Key_Left);
    };
    const auto holdTheCable = [] {
        halvane::X3Output().sendSysex(QByteArray("\xF0\x7D") + QByteArray(1000, '\0') + QByteArray("\xF7"));
    };
    const std::size_t notesRule = X3Agreement::ruleOpeningWith("a drum kit note after its parameter change");
    enum Case { AsSent, ChangedMeanwhile, AnotherOnItsWay };
    const struct {
        const char* what;
        Case look;
        int comparedAtTheLook, compared, leftOut;
    } cases[] = {
        {"as sent", AsSent, 0, 1, 0},
        {"Halvane changes the note meanwhile", ChangedMeanwhile, 0, 0, 1},
        {"another note's change on its way at a look", AnotherOnItsWay, 1, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        x3->send(x3->drumKitsDump());
        ASSERT_TRUE(processEventsUntil([&] { return state().drumEntries.bytes() == x3->drumEntries; }));
        X3Agreement agreement(*x3, device);
        ASSERT_TRUE(settles(agreement, *device, 20000));
        device->setWirePaced(true);
        if (c.look != AnotherOnItsWay) holdTheCable();
        const QByteArray before = state().drumEntries.bytes();
        moveTheDecay(0);
        ASSERT_NE(state().drumEntries.bytes(), before);
        agreement.follow();
        const int note = int(std::mismatch(before.begin(), before.end(), state().drumEntries.bytes().begin()).first -
                             before.begin()) /
                         halvane::X3DrumEntry::Length;
        if (c.look == ChangedMeanwhile) {
            QByteArray pasted = state().drumEntries.bytes();
            pasted.replace(note * halvane::X3DrumEntry::Length, halvane::X3DrumEntry::Length,
                           QByteArray(halvane::X3DrumEntry::Length, '\0'));
            state().drumEntries.setBytes(pasted);
        }
        std::vector<testsupport::HeldValue> atTheLook;
        if (c.look == AnotherOnItsWay) {
            ASSERT_TRUE(settles(agreement, *device, 20000));
            holdTheCable();
            moveTheDecay(1);
            agreement.follow();
            atTheLook = agreement.compare();
        }
        ASSERT_FALSE(device->cableFromProgramIdle());
        EXPECT_EQ(std::count_if(atTheLook.begin(), atTheLook.end(),
                                [](const testsupport::HeldValue& value) { return value.window == u"the drum kits"; }),
                  c.comparedAtTheLook);
        ASSERT_TRUE(settles(agreement, *device, 20000));
        device->setWirePaced(false);
        const auto [agrees, failure] = checkAtTheEnd(agreement);
        EXPECT_TRUE(agrees) << qPrintable(failure);
        const QStringList summary = agreement.summary().split(u'\n');
        EXPECT_TRUE(summary.value(0).contains(QStringLiteral(", %1 drum kit notes compared").arg(c.compared)))
            << qPrintable(summary.value(0));
        EXPECT_TRUE(summary.contains(QStringLiteral("  left out %1: ").arg(c.leftOut) + X3Agreement::rules()[notesRule].why))
            << qPrintable(agreement.summary());
    }
}

// The check's own test: at the cable's pace the user asks for the drum kits (the drum kit editor's
// "Receive Drum Kits") and moves the tune slider of its first strip while the X3's answer is on its
// way. The change crosses the dump: Halvane applies it again to what arrived, and holds the X3's
// kits. The dump's comparison applies that change to what the dump carried and compares the whole: a
// note Halvane stores otherwise as it takes the dump (a listener ahead of the check's changes one)
// fails it. A damaged kits dump (cut short) that reaches Halvane ahead of the answer ends no dump on
// its way: the change the X3 takes after it still crosses the answer, and is compared as well.
TEST_F(RandomUserInHalvane, AKitsDumpAChangeCrossedIsComparedWithThatValue) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    halvanetest::openWindow("DrumS");
    ASSERT_TRUE(shown("DrumS"));
    const std::shared_ptr<MidiioLib::VirtualMidiDevice> device = x3->device();
    QSlider* tune = forms().DrumS->DrumH[0]->Tune;
    x3->send(x3->drumKitsDump());
    ASSERT_TRUE(processEventsUntil([&] { return state().drumEntries.bytes() == x3->drumEntries; }));
    const struct {
        const char* what;
        bool storedOtherwise, cutShortAhead;
    } cases[] = {
        {"as sent", false, false},
        {"another note stored otherwise", true, false},
        {"a kits dump cut short ahead of the answer", false, true},
    };
    for (const auto& [what, storedOtherwise, cutShortAhead] : cases) {
        SCOPED_TRACE(what);
        QObject changer;
        bool changeOnce = false;
        halvane::stateChanges().listen(&changer, halvane::X3StateChange::DrumKits, [&changeOnce](auto) {
            if (!std::exchange(changeOnce, false)) return;
            QByteArray entry = state().drumEntries.entry(200);
            entry[3] = char(quint8(entry[3]) ^ 0x01);
            state().drumEntries.setEntry(200, entry);
        });
        X3Agreement agreement(*x3, device);
        ASSERT_TRUE(settles(agreement, *device, 20000));
        device->setWirePaced(true);
        int delivered = 0;
        device->setOnDeliveryEnded([&delivered](const MidiioLib::MidiMessage&, const QStringList&) { ++delivered; });
        // A damaged kits dump the input takes whole, but no dump: the answer follows it on the cable.
        if (cutShortAhead) x3->send(x3->drumKitsDump().left(1450) + char(0xF7));
        ASSERT_TRUE(testsupport::chooseMenuPath(forms().DrumS->menuBar(), {"&Midi", "Receive Drum Kits"}));
        if (cutShortAhead) {
            ASSERT_TRUE(processEventsUntil([&] {
                agreement.follow();
                return delivered == 1 && halvane::X3SysexInput().queuedCount() == 0;
            }));
            ASSERT_FALSE(device->cableToProgramIdle());
        }
        device->setOnDeliveryEnded({});
        QTest::keyClick(tune, tune->value() < tune->maximum() ? Qt::Key_Right : Qt::Key_Left);
        changeOnce = storedOtherwise;
        ASSERT_TRUE(settles(agreement, *device, 60000));
        device->setWirePaced(false);
        EXPECT_EQ(state().drumEntries.bytes() == x3->drumEntries, !storedOtherwise);
        const auto [agrees, failure] = checkAtTheEnd(agreement);
        EXPECT_EQ(agrees, !storedOtherwise) << qPrintable(failure);
        EXPECT_EQ(failure.startsWith(QStringLiteral(
                      "the drum kits disagrees with the synthesizer on the drum kits taken from the X3's dump")),
                  storedOtherwise)
            << qPrintable(failure);
        if (!storedOtherwise) {
            EXPECT_TRUE(agreement.summary().contains(QStringLiteral(", 1 bank dumps and"))) << qPrintable(agreement.summary());
            // The crossed tune, in the dump's comparison and in its note's.
            EXPECT_TRUE(agreement.summary().contains(QStringLiteral("(2 of them in the drum kits)")))
                << qPrintable(agreement.summary());
        }
        // Halvane holds the X3's kits again for the next case.
        x3->send(x3->drumKitsDump());
        ASSERT_TRUE(processEventsUntil([&] { return state().drumEntries.bytes() == x3->drumEntries; }));
    }
}

// The check's own test of what its rules must not leave out: a pull of bank A that nothing crossed,
// and a transmission (TRANSMIT, its first option, Start: three banks) the X3 stored, are compared and
// counted, the pull rule leaving out none. A rule widened to every pull, or transmissions left
// uncompared, fails it.
TEST_F(RandomUserInHalvane, ThePullsNothingCrossedAndTheTransmissionsAreCompared) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    const std::shared_ptr<MidiioLib::VirtualMidiDevice> device = x3->device();
    const struct {
        const char* what;
        const char* window;
        std::function<void()> start;
        const char* counted;
    } cases[] = {
        {"a pull of bank A", "PullB", [] { QTest::mouseClick(forms().PullB->SSPanel1, Qt::LeftButton); },
         "0 bank dumps and 1 bank pulls taken from the X3 compared"},
        {"a transmission", "MidiTran",
         [] {
             testsupport::clickIfShown(forms().MidiTran->CheckMidi[0]);
             testsupport::clickIfShown(forms().MidiTran->SStart);
         },
         ", 3 transmissions compared"}, // its programs, combinations and drum kits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        X3Agreement agreement(*x3, device);
        const auto settled = [&] { return settles(agreement, *device, 60000); };
        ASSERT_TRUE(settled());
        // The transfer's window is modal: the user acts in it while it is up.
        bool ended = false;
        QTimer::singleShot(0, [&] {
            ASSERT_TRUE(shown(c.window));
            c.start();
            ended = settled();
            if (forms().PullB.isLoaded()) forms().PullB->unloadForm();
            if (forms().MidiTran.isLoaded()) forms().MidiTran->unloadForm();
        });
        halvanetest::openWindow(c.window);
        ASSERT_TRUE(ended);
        const auto [agrees, failure] = checkAtTheEnd(agreement);
        EXPECT_TRUE(agrees) << qPrintable(failure);
        const QStringList summary = agreement.summary().split(u'\n');
        EXPECT_TRUE(summary.value(0).contains(QLatin1String(c.counted))) << qPrintable(summary.value(0));
        EXPECT_TRUE(summary.contains(QStringLiteral("  left out 0: ") + X3Agreement::ruleText("a bank pull that began while a message of the X3's own")))
            << qPrintable(agreement.summary());
    }
}

// The check's own test of a look while a bank pull runs (at the cable's pace, the pull's window up):
// the items the pull took so far are compared with what the X3's answers to the pull's own requests
// carried, before the pull ends, so a pull the user then cuts short is compared as well. Answered by
// the X3 item after item, they agree; with the X3 silent on item 2 and a program dump from its panel
// taken in its place, the look fails on that item. Without the look neither row sees the items.
TEST_F(RandomUserInHalvane, ALookWhileABankPullRunsComparesTheItemsItTookSoFar) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    const std::shared_ptr<MidiioLib::VirtualMidiDevice> device = x3->device();
    const QString own = QStringLiteral("the answers to their own requests");
    const struct {
        const char* what;
        bool panelDumpForItem2;
        QString programSays;
    } cases[] = {
        {"every item the answer to its own request", false, own},
        {"item 2 a dump from the X3's panel", true, QStringLiteral("item 2 what no answer to a request carried")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        X3Agreement agreement(*x3, device);
        ASSERT_TRUE(settles(agreement, *device, 20000));
        x3->leavesUnanswered = [&](int code) {
            const halvane::X3BankPullRun* pull = state().InFlight.find<halvane::X3BankPullRun>();
            return c.panelDumpForItem2 && code == 0x10 && pull && pull->Pull_T == 2;
        };
        std::vector<testsupport::HeldValue> looked;
        // The pull's window is modal: the user acts in it while it is up, and cuts the pull short.
        QTimer::singleShot(0, [&] {
            ASSERT_TRUE(shown("PullB"));
            device->setWirePaced(true);
            QTest::mouseClick(forms().PullB->SSPanel1, Qt::LeftButton);
            const auto taken = [&](int items) {
                return processEventsUntil(
                    [&] {
                        agreement.follow();
                        const halvane::X3BankPullRun* pull = state().InFlight.find<halvane::X3BankPullRun>();
                        return pull && pull->pulledItems.size() >= items;
                    },
                    20000);
            };
            ASSERT_TRUE(taken(2));
            if (c.panelDumpForItem2) {
                ASSERT_TRUE(processEventsUntil([&] {
                    agreement.follow();
                    return state().InFlight.find<halvane::X3BankPullRun>()->awaitingAnswer && device->everythingDelivered();
                }));
                x3->send(x3->programDump(x3->programs[1][64]));
            }
            ASSERT_TRUE(taken(3));
            ASSERT_TRUE(halvane::X3TransferRuns(halvane::X3TransferKind::BankPull));
            looked = agreement.compare();
            forms().PullB->unloadForm();
        });
        halvanetest::openWindow("PullB");
        device->setWirePaced(false);
        x3->leavesUnanswered = {};
        ASSERT_TRUE(settles(agreement, *device, 20000));
        const auto pulled = std::find_if(looked.begin(), looked.end(), [](const testsupport::HeldValue& value) {
            return value.window == u"the bank pull";
        });
        ASSERT_NE(pulled, looked.end()) << "no look at the pull's items";
        EXPECT_TRUE(pulled->what.startsWith(QStringLiteral("the bank pull's items 0 to "))) << qPrintable(pulled->what);
        EXPECT_EQ(pulled->program, c.programSays);
        EXPECT_EQ(pulled->synthesizer, own);
    }
}

// The check's own reading of whose answer each pulled item was: an item is the pull's when an
// answer the X3 sent to a request for that very bank and number carried it. Taken from another
// item's or another bank's answer, or from what no answer to a request carried (a dump from the
// X3's panel, an answer of the other kind), it is named with the answer that carried it.
TEST(HalvaneRandomUserCheck, APulledItemIsTheAnswerToTheRequestForIt) {
    const QByteArray a(4, 'a'), b(4, 'b');
    const struct {
        const char* what;
        std::vector<X3ItemAnswer> answers;
        QByteArray held;
        std::vector<std::pair<int, QString>> wrong;
    } cases[] = {
        {"each its own", {{true, 0, 0, a}, {true, 0, 1, b}}, a + b, {}},
        {"item 1 took item 0's answer", {{true, 0, 0, a}, {true, 0, 1, b}}, a + a,
         {{1, QStringLiteral("the answer to bank 0 number 0")}}},
        {"another bank's", {{true, 1, 0, a}, {true, 0, 1, b}}, a + b, {{0, QStringLiteral("the answer to bank 1 number 0")}}},
        {"a combination's answer", {{false, 0, 0, a}, {true, 0, 1, b}}, a + b, {{0, QStringLiteral("none")}}},
        {"no answer carried it", {{true, 0, 1, b}}, a + b, {{0, QStringLiteral("none")}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(pulledItemsAnsweredByAnother(c.answers, true, 0, c.held, 4), c.wrong);
    }
}

// The check's own test of its rule for the port controls: the user moves a bar of the program
// envelope, stops the ports in the MIDI setup, moves the bar again (the edit goes nowhere), starts
// them again and moves another bar: the X3 holds the first bar's value as it was, and its program
// buffer is left out and counted. The keyboard input's "Activate" with nothing of the X3's on its
// way closes and opens the ports, the output sending all it held first: the edits around it are
// compared, the rule leaving out none.
TEST_F(RandomUserInHalvane, APortControlLeavesTheEditBuffersOutOnlyWhereTheTwoWereCutApart) {
    ASSERT_NO_FATAL_FAILURE(startInTheProgramEnvelope());
    const std::shared_ptr<MidiioLib::VirtualMidiDevice> device = x3->device();
    const QList<QScrollBar*> bars = forms().PEG->findChildren<QScrollBar*>();
    ASSERT_GE(bars.size(), 2);
    const struct {
        const char* what;
        std::vector<const char*> before, after; // the presses before and after the first edit
        bool leftOut;
    } cases[] = {
        {"STOP, an edit, START", {"STOP"}, {"START"}, true},
        {"Activate", {"Activate"}, {}, false},
    };
    std::mt19937_64 random(1);
    // The MIDI setup up first: what it asks of the X3 as it opens has come back.
    halvanetest::openWindow("MIDI_IOI");
    ASSERT_TRUE(shown("MIDI_IOI"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        X3Agreement agreement(*x3, device);
        theX3sProgramBufferKnown();
        ASSERT_TRUE(settles(agreement, *device, 20000));
        const auto move = [&](QScrollBar* bar) {
            QTest::keyClick(bar, bar->value() < bar->maximum() ? Qt::Key_Right : Qt::Key_Left);
            ASSERT_TRUE(settles(agreement, *device, 20000));
        };
        ASSERT_NO_FATAL_FAILURE(move(bars[0]));
        for (const char* name : c.before)
            EXPECT_EQ(pressPortControl(agreement, *x3, portControlNamed(name), random), QString::fromLatin1(name));
        ASSERT_NO_FATAL_FAILURE(move(bars[0]));
        for (const char* name : c.after)
            EXPECT_EQ(pressPortControl(agreement, *x3, portControlNamed(name), random), QString::fromLatin1(name));
        ASSERT_TRUE(settles(agreement, *device, 20000));
        ASSERT_NO_FATAL_FAILURE(move(bars[1]));
        const auto [agrees, failure] = checkAtTheEnd(agreement);
        EXPECT_TRUE(agrees) << qPrintable(failure);
        const QStringList summary = agreement.summary().split(u'\n');
        EXPECT_TRUE(summary.value(0).contains(
            QStringLiteral(", %1 program and 0 combination edit-buffer looks").arg(c.leftOut ? 0 : 1)))
            << qPrintable(summary.value(0));
        EXPECT_TRUE(summary.contains(QStringLiteral("  left out %1: ").arg(c.leftOut ? 1 : 0) +
                                     X3Agreement::ruleText("the X3's edit buffers while Halvane's ports were closed")))
            << qPrintable(agreement.summary());
    }
}

// The check's own test: a message Halvane's output dropped while the program ran is a difference.
// At the cable's pace the user transmits the drum kits from the drum kit editor (a dump of 1,927
// bytes) and presses STOP in the MIDI setup while the output still holds it: the control waits
// until it has left, and the check agrees. Stopping the ports at once instead (what STOP does once
// it may act, without its wait) drops it, and the check fails naming it. A mode change Halvane hands
// its output while STOP waits is waited for too: it reaches the X3, and the check agrees.
TEST_F(RandomUserInHalvane, AMessageHalvanesOutputDroppedIsADifference) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    halvanetest::openWindow("DrumS");
    ASSERT_TRUE(shown("DrumS"));
    const std::shared_ptr<MidiioLib::VirtualMidiDevice> device = x3->device();
    const auto wireReset = qScopeGuard([&device] { device->setWirePaced(false); });
    std::mt19937_64 random(1);
    halvanetest::openWindow("MIDI_IOI");
    ASSERT_TRUE(shown("MIDI_IOI"));
    enum Stop { Waits, AtOnce, WaitsWithAModeChangeMeanwhile };
    for (const Stop stop : {Waits, AtOnce, WaitsWithAModeChangeMeanwhile}) {
        SCOPED_TRACE(stop == Waits ? "STOP, which waits" : stop == AtOnce ? "the ports stopped at once" : "a mode change while STOP waits");
        const bool waits = stop != AtOnce;
        X3Agreement agreement(*x3, device);
        ASSERT_TRUE(settles(agreement, *device, 20000));
        device->setWirePaced(true);
        ASSERT_TRUE(testsupport::chooseMenuPath(forms().DrumS->menuBar(), {"&Midi", "Transmit Drum Kits"}));
        ASSERT_TRUE(halvane::X3Output().holdsMessages());
        if (waits)
            EXPECT_EQ(pressPortControl(agreement, *x3, portControlNamed("STOP"), random), QStringLiteral("STOP"));
        else
            halvane::X3StopPorts();
        // Halvane hands its output a message of its own while the control waits: the wait covers it.
        // The X3 is in another mode, so its mode tells whether the message reached it.
        const int modeBefore = x3->mode;
        if (stop == WaitsWithAModeChangeMeanwhile) {
            ASSERT_NE(modeBefore, 3);
            halvane::X3SendModeChange(3);
        }
        ASSERT_TRUE(settles(agreement, *device, 20000));
        if (stop == WaitsWithAModeChangeMeanwhile) EXPECT_EQ(x3->mode, 3) << "the mode change never reached the X3";
        device->setWirePaced(false);
        const auto [agrees, failure] = checkAtTheEnd(agreement);
        EXPECT_EQ(agrees, waits) << qPrintable(failure);
        EXPECT_EQ(failure.startsWith(QStringLiteral("Halvane's output disagrees with the synthesizer on the message f0 42 "
                                                    "30 35 52")) &&
                      failure.contains(QStringLiteral("the program says \"dropped by the program's output while the "
                                                      "program ran\", the synthesizer holds \"sent to the X3\"")),
                  !waits)
            << qPrintable(failure);
        EXPECT_EQ(pressPortControl(agreement, *x3, portControlNamed("START"), random), QStringLiteral("START"));
        ASSERT_TRUE(settles(agreement, *device, 20000));
    }
}

// The check's own test of a port control that cuts a procedure under way, without a cable: the user
// clicks a bank button of the main window, and the selection sequence's steps for the current program
// of that bank (the edit mode, the request, the edit mode again) go out one a tick. STOP as the user
// presses it in the MIDI setup as the click began the sequence waits for its last step, and the check
// finds nothing. What a control does without its wait cuts the sequence, and the check names each
// cut: Halvane's ports stopped at once after the click, or its output opened on the system's default
// output after a step and back on the X3 after the next.
TEST_F(RandomUserInHalvane, APortControlThatCutsASelectionUnderWayIsADifference) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    const std::shared_ptr<MidiioLib::VirtualMidiDevice> device = x3->device();
    const halvane::AMAIN& main = *forms().AMAIN.get();
    std::mt19937_64 random(1);
    const auto outputOn = [](int entry) {
        state().X3MidiOutSelection = entry;
        halvane::X3ActivatePorts();
    };
    // The sequence's next step goes out (to whatever output is open, or none); more are to come.
    const auto nextStep = [] {
        const halvane::X3SelectionRun* run = state().InFlight.find<halvane::X3SelectionRun>();
        ASSERT_TRUE(run);
        const int step = run->Timer2Tag;
        ASSERT_TRUE(processEventsUntil([step] {
            const halvane::X3SelectionRun* now = state().InFlight.find<halvane::X3SelectionRun>();
            return !now || now->Timer2Tag > step;
        }));
        ASSERT_TRUE(halvane::X3WhatRuns().selectionSteps) << "the sequence ended before the control came back";
    };
    const struct {
        const char* how;
        std::function<void(X3Agreement&)> control;
        QStringList cuts; // what the check names the output as, for each cut
    } rows[] = {
        {"STOP as the user presses it, then START",
         [&](X3Agreement& agreement) {
             // The X3's answer to the sequence's request may be on its way as the press comes.
             EXPECT_TRUE(pressPortControl(agreement, *x3, portControlNamed("STOP"), random).startsWith(u"STOP"));
             ASSERT_TRUE(processEventsUntil([] { return !forms::aPortControlWaits(); }));
             EXPECT_TRUE(pressPortControl(agreement, *x3, portControlNamed("START"), random).startsWith(u"START"));
         },
         {}},
        {"the ports stopped at once, as the click began the sequence",
         [&](X3Agreement& agreement) {
             agreement.aPortControlComes();
             halvane::X3StopPorts();
             ASSERT_NO_FATAL_FAILURE(nextStep());
             halvane::X3StartPorts(halvane::X3ChannelsSilenced::No);
         },
         {QStringLiteral("closed before the procedure's last message")}},
        {"the output opened on the default output at once after a step, and back",
         [&](X3Agreement&) {
             ASSERT_NO_FATAL_FAILURE(nextStep());
             outputOn(0);
             ASSERT_NO_FATAL_FAILURE(nextStep());
             outputOn(1);
         },
         {QStringLiteral("opened on %1 before the procedure's last message").arg(halvane::X3Output().deviceName(-1)),
          QStringLiteral("opened on %1 before the procedure's last message").arg(halvane::X3Output().deviceName(0))}},
    };
    int row = 0;
    for (const auto& c : rows) {
        SCOPED_TRACE(c.how);
        X3Agreement agreement(*x3, device);
        ASSERT_TRUE(settles(agreement, *device, 20000));
        ASSERT_TRUE(processEventsUntil([] { return !halvane::X3WhatRuns().selectionSteps; }));
        QTest::mouseClick(main.BankCom[1 + row++], Qt::LeftButton);
        ASSERT_TRUE(halvane::X3WhatRuns().selectionSteps);
        ASSERT_NO_FATAL_FAILURE(c.control(agreement));
        ASSERT_TRUE(processEventsUntil([&] { return !halvane::X3WhatRuns().selectionSteps && !forms::aPortControlWaits(); }));
        ASSERT_TRUE(settles(agreement, *device, 20000));
        QStringList found;
        for (const testsupport::HeldValue& cut : agreement.procedureCuts().differences())
            found.append(cut.program);
        EXPECT_EQ(found, c.cuts);
        EXPECT_EQ(halvane::X3Output().deviceId(), 0) << "the output is back on the X3";
    }
}

// The check's own test of its rule for a message a port control cut: at the cable's pace the X3
// sends a long message of its own (3.8 s), and the user presses STOP and START in the MIDI setup
// while it arrives: Halvane's input takes the rest of it as no message. The user then clicks A:05
// in the main window's list and moves the program envelope's bar as soon as the request has left.
// The answer queues behind the rest of the long message, past its limit: Halvane takes it as no
// request's, without the edit, and the X3 holds the edit. The program buffer is left out and
// counted while the rest crosses the cable and until a dump of it crossed.
TEST_F(RandomUserInHalvane, APortControlCuttingAMessageLeavesTheBuffersOutWhileItsRestCrosses) {
    ASSERT_NO_FATAL_FAILURE(startInTheProgramEnvelope());
    const std::shared_ptr<MidiioLib::VirtualMidiDevice> device = x3->device();
    QScrollBar* bar = forms().PEG->findChild<QScrollBar*>();
    ASSERT_NE(bar, nullptr);
    std::mt19937_64 random(1);
    halvanetest::openWindow("MIDI_IOI");
    ASSERT_TRUE(shown("MIDI_IOI"));
    X3Agreement agreement(*x3, device);
    theX3sProgramBufferKnown();
    ASSERT_TRUE(settles(agreement, *device, 20000));
    device->setWirePaced(true);
    x3->send(QByteArray("\xF0\x7D") + QByteArray(11997, '\0') + QByteArray("\xF7"));
    ASSERT_TRUE(processEventsUntil([&] {
        agreement.follow();
        return halvane::X3SysexInput().messageArriving();
    }));
    EXPECT_EQ(pressPortControl(agreement, *x3, portControlNamed("STOP"), random),
              QStringLiteral("STOP, a message of the X3's on its way"));
    EXPECT_EQ(pressPortControl(agreement, *x3, portControlNamed("START"), random),
              QStringLiteral("START, a message of the X3's on its way"));
    x3->clearReceived();
    ASSERT_TRUE(testsupport::clickListRow(forms().AMAIN->ProgList, 5));
    ASSERT_TRUE(processEventsUntil([&] {
        agreement.follow();
        return x3->receivedSysex().contains(QByteArray::fromHex("F042303510F7"));
    }));
    QTest::keyClick(bar, (bar->value() < bar->maximum()) != bar->invertedControls() ? Qt::Key_Right : Qt::Key_Left);
    ASSERT_TRUE(settles(agreement, *device, 20000));
    device->setWirePaced(false);
    ASSERT_FALSE(x3->programParametersChanged.empty());
    const auto [agrees, failure] = checkAtTheEnd(agreement);
    EXPECT_TRUE(agrees) << qPrintable(failure);
    const QStringList summary = agreement.summary().split(u'\n');
    EXPECT_TRUE(summary.value(0).contains(QStringLiteral(", 0 program and 0 combination edit-buffer looks")))
        << qPrintable(summary.value(0));
    EXPECT_FALSE(summary.contains(QStringLiteral("  left out 0: ") + X3Agreement::ruleText("the X3's edit buffers while Halvane's ports were closed")))
        << qPrintable(agreement.summary());
}

// The check's own test of its rule for a mode Halvane was not told: with Halvane's ports stopped
// the X3's panel puts it into combination edit, and its report reaches no input. The ports started
// again, the X3's panel dumps its program buffer, which Halvane takes, and the user moves FX2's
// first slot in the effects editor: the X3 places the change in its combination buffer. The user
// goes to the main window and back, the editor's activation puts the X3 into program edit, and
// the user moves FX1's amount: the X3's program buffer lacks the first change, and its buffers are
// left out and counted. With program play chosen on its panel instead (the program buffer too),
// or the editor activated again before the first change, both changes are compared.
TEST_F(RandomUserInHalvane, AnEditTheX3TookInAModeHalvaneWasNotToldLeavesTheBuffersOut) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    const std::shared_ptr<MidiioLib::VirtualMidiDevice> device = x3->device();
    halvanetest::openWindow("MIDI_IOI");
    ASSERT_TRUE(shown("MIDI_IOI"));
    QTest::mouseClick(forms().AMAIN->FXLab[0], Qt::LeftButton);
    halvane::FX_K* fx = forms().FX_K.get();
    ASSERT_TRUE(fx->isActiveEditor());
    const struct {
        const char* what;
        int modeOnThePanel;
        bool toldBeforeTheFirstChange;
        bool leftOut;
    } cases[] = {
        {"combination edit on the panel", 1, false, true},
        {"program play on the panel", 2, false, false},
        {"combination edit on the panel, the editor activated before the first change", 1, true, false},
    };
    const std::size_t modeNotToldRule = X3Agreement::ruleOpeningWith(QStringLiteral("a parameter change the X3 took in a mode"));
    std::mt19937_64 random(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        X3Agreement agreement(*x3, device);
        ASSERT_TRUE(settles(agreement, *device, 20000));
        EXPECT_EQ(pressPortControl(agreement, *x3, portControlNamed("STOP"), random), QStringLiteral("STOP"));
        x3ChangesItsMode(*x3, c.modeOnThePanel);
        ASSERT_TRUE(settles(agreement, *device, 20000));
        EXPECT_EQ(pressPortControl(agreement, *x3, portControlNamed("START"), random), QStringLiteral("START"));
        ASSERT_TRUE(settles(agreement, *device, 20000));
        EXPECT_EQ(state().X3ReportedModeByte, -1) << "Halvane took no report of the X3's mode";
        x3->editProgram.replace(halvane::X3ProgramRecord::EffectBlockOffset, halvane::X3EffectBlock::Length,
                                halvane::X3MakeDefaultEffectBlock());
        x3->send(x3->programDump(x3->editProgram));
        ASSERT_TRUE(settles(agreement, *device, 20000));
        ASSERT_EQ(state().X3CurrentProgram, x3->editProgram);
        theX3sProgramBufferKnown();
        const auto activateTheEditorAgain = [&] {
            ASSERT_TRUE(testsupport::activateAndWait(forms().AMAIN.get()));
            ASSERT_TRUE(testsupport::activateAndWait(fx));
            ASSERT_TRUE(settles(agreement, *device, 20000));
            ASSERT_EQ(x3->mode, halvane::X3ModeByte::ProgramEdit);
        };
        const auto move = [&](QSlider* slider) { moveOneStep(agreement, *device, slider); };
        if (c.toldBeforeTheFirstChange) ASSERT_NO_FATAL_FAILURE(activateTheEditorAgain());
        ASSERT_NO_FATAL_FAILURE(move(fx->YS[0]));
        ASSERT_NO_FATAL_FAILURE(activateTheEditorAgain());
        ASSERT_NO_FATAL_FAILURE(move(fx->VS[9]));
        // The X3's effect block is among the values the check compares.
        ASSERT_FALSE(x3test::effectParameters(true, x3->programParametersChanged).empty());
        expectTheCheckAtTheEnd(agreement, {}, modeNotToldRule, c.leftOut ? 1 : 0);
        EXPECT_TRUE(agreement.summary().split(u'\n').value(0).contains(
            QStringLiteral(", %1 program and 0 combination edit-buffer looks").arg(c.leftOut ? 0 : 1)))
            << qPrintable(agreement.summary());
    }
}

// The check's own test of its rule for a dump Halvane takes as the answer to a request the X3 left
// unanswered: the user chooses program 6 in the main window, and the X3 leaves Halvane's request
// for it unanswered (and answers a second choice, program 7, which Halvane takes as the first one's
// answer: its own request still waits). The user moves FX2's first slot in the effects editor, then
// the X3's panel dumps program 9, which Halvane takes as the answer still owed and applies the slot
// to again, while the X3 holds program 9 as its panel dumped it; the user moves FX1's amount. The
// program buffer is left out and counted. With the request answered, the panel's dump and the
// amount are compared.
TEST_F(RandomUserInHalvane, ADumpHalvaneTakesForAnUnansweredRequestsAnswerLeavesTheBufferOut) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    const std::shared_ptr<MidiioLib::VirtualMidiDevice> device = x3->device();
    halvane::AMAIN& main = *forms().AMAIN.get();
    QTest::mouseClick(main.FXLab[0], Qt::LeftButton);
    halvane::FX_K* fx = forms().FX_K.get();
    ASSERT_TRUE(fx->isActiveEditor());
    const std::size_t takenForAnAnswerRule =
        X3Agreement::ruleOpeningWith(QStringLiteral("a dump of the X3's program or combination edit buffer that reached"));
    const struct {
        const char* what;
        bool unanswered;
        bool secondChoice;
        bool leftOut;
    } cases[] = {
        {"the request unanswered", true, false, true},
        {"the request unanswered, a second choice's answered", true, true, true},
        {"the request answered", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        X3Agreement agreement(*x3, device);
        ASSERT_TRUE(settles(agreement, *device, 20000));
        const auto move = [&](QSlider* slider) { moveOneStep(agreement, *device, slider); };
        if (c.unanswered) x3->leaveRequestsUnanswered(1);
        ASSERT_TRUE(testsupport::activateAndWait(&main));
        ASSERT_TRUE(testsupport::clickListRow(main.ProgList, 6));
        ASSERT_TRUE(settles(agreement, *device, 20000));
        if (c.secondChoice) {
            ASSERT_TRUE(testsupport::clickListRow(main.ProgList, 7));
            ASSERT_TRUE(settles(agreement, *device, 20000));
        }
        const int taken = c.secondChoice ? 7 : c.unanswered ? -1 : 6;
        if (taken >= 0) ASSERT_EQ(state().X3CurrentProgram.left(10), x3->programs[0][taken].left(10));
        ASSERT_TRUE(testsupport::activateAndWait(fx));
        ASSERT_TRUE(settles(agreement, *device, 20000));
        ASSERT_NO_FATAL_FAILURE(move(fx->YS[0]));
        x3->editProgram = x3->programs[0][9];
        x3->panelUsedSinceTheProgramsItem = true;
        x3->editProgramKnownToTheProgram = true;
        x3->programParametersChanged.clear();
        x3->send(x3->programDump(x3->editProgram));
        ASSERT_TRUE(settles(agreement, *device, 20000));
        ASSERT_EQ(state().X3CurrentProgram.left(10), x3->programs[0][9].left(10));
        ASSERT_NO_FATAL_FAILURE(move(fx->VS[9]));
        // The X3's effect block is among the values the check compares.
        ASSERT_FALSE(x3test::effectParameters(true, x3->programParametersChanged).empty());
        expectTheCheckAtTheEnd(agreement, {}, takenForAnAnswerRule, c.leftOut ? 1 : 0);
    }
}

// The check at the end of a test of the rule for a dump no input took: it agrees, and the one dump
// was compared, or left out by that rule (`leftOut`).
void expectTheDumpComparedOrLeftOut(const X3Agreement& agreement, const std::pair<bool, QString>& atTheEnd, bool leftOut) {
    EXPECT_TRUE(atTheEnd.first) << qPrintable(atTheEnd.second);
    const QStringList summary = agreement.summary().split(u'\n');
    EXPECT_TRUE(summary.value(0).contains(QStringLiteral(", %1 bank dumps and").arg(leftOut ? 0 : 1)))
        << qPrintable(summary.value(0));
    EXPECT_TRUE(summary.contains(QStringLiteral("  left out %1: ").arg(leftOut ? 1 : 0) +
                                 X3Agreement::ruleText("a bank dump of the X3's that reached an input of Halvane's closed")))
        << qPrintable(agreement.summary());
}

// The check's own test of its rule for a dump no input took: the X3 sends its drum kits, other
// than Halvane's, and the user presses STOP in the MIDI setup the moment the dump is in Halvane's
// SysEx input, before Halvane took it from there: the input closed with it, nothing took it, and
// it is left out and counted. Pressed once Halvane took the dump, the dump is compared.
TEST_F(RandomUserInHalvane, ADumpTheInputClosedOnBeforeHalvaneTookItIsLeftOut) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    halvanetest::openWindow("MIDI_IOI");
    ASSERT_TRUE(shown("MIDI_IOI"));
    const std::shared_ptr<MidiioLib::VirtualMidiDevice> device = x3->device();
    std::mt19937_64 random(1);
    for (const bool beforeTaken : {false, true}) {
        SCOPED_TRACE(beforeTaken ? "STOP before Halvane took the dump" : "STOP after");
        X3Agreement agreement(*x3, device);
        ASSERT_TRUE(settles(agreement, *device, 20000));
        x3->drumEntries[0] = char(quint8(x3->drumEntries[0]) ^ 0x01);
        ASSERT_NE(state().drumEntries.bytes(), x3->drumEntries);
        // STOP acts at the press only once the output has reported all it held as left and no
        // procedure still hands it messages: otherwise it waits, and Halvane takes the dump first.
        ASSERT_TRUE(testsupport::processEventsUntil([] {
            return !halvane::X3Output().holdsMessages() && !MidiioLib::aProcedureIsUnderWay();
        }));
        QString pressed;
        if (beforeTaken)
            device->setOnDeliveryEnded([&](const MidiioLib::MidiMessage&, const QStringList&) {
                pressed = pressPortControl(agreement, *x3, portControlNamed("STOP"), random);
                device->setOnDeliveryEnded({}); // last: this handler goes with it
            });
        x3->send(x3->drumKitsDump());
        ASSERT_TRUE(settles(agreement, *device, 20000));
        if (!beforeTaken) pressed = pressPortControl(agreement, *x3, portControlNamed("STOP"), random);
        EXPECT_EQ(pressed, beforeTaken ? QStringLiteral("STOP, a message of the X3's on its way") : QStringLiteral("STOP"));
        EXPECT_EQ(state().drumEntries.bytes() == x3->drumEntries, !beforeTaken);
        EXPECT_EQ(pressPortControl(agreement, *x3, portControlNamed("START"), random), QStringLiteral("START"));
        expectTheDumpComparedOrLeftOut(agreement, checkAtTheEnd(agreement), beforeTaken);
    }
}

// The check's own test of the same rule where a port control acts after its wait, without a cable:
// the user clicks a bank button of the main window, whose selection sequence hands the output its
// steps one a tick, and then the keyboard input's Activate, which waits for the sequence's last step
// and then silences every channel and restarts the ports. While Halvane's input is held off (as under
// a file dialog), the X3's kits, other than Halvane's, reach it during that wait: the restart closes
// the input with the dump still queued, nothing took it, and it is left out and counted (the check
// hears of the press long before the input closes). A dump that reaches the input opened again is
// taken once the hold ends, and compared.
TEST_F(RandomUserInHalvane, ADumpAPortControlDroppedOnceItsWaitWasOverIsLeftOut) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    halvanetest::openWindow("MIDI_IOI");
    ASSERT_TRUE(shown("MIDI_IOI"));
    const std::shared_ptr<MidiioLib::VirtualMidiDevice> device = x3->device();
    int bank = 1;
    for (const bool duringTheWait : {true, false}) {
        SCOPED_TRACE(duringTheWait ? "the dump reached the input during the wait" : "after the wait");
        X3Agreement agreement(*x3, device);
        ASSERT_TRUE(settles(agreement, *device, 20000));
        x3->drumEntries[0] = char(quint8(x3->drumEntries[0]) ^ 0x01);
        ASSERT_NE(state().drumEntries.bytes(), x3->drumEntries);
        const int closedBefore = device->inputsClosed();
        {
            const halvane::X3MidiInputsHeldOff heldOff;
            QTest::mouseClick(forms().AMAIN.get()->BankCom[bank++], Qt::LeftButton);
            ASSERT_TRUE(halvane::X3WhatRuns().selectionSteps);
            agreement.aPortControlComes();
            ASSERT_TRUE(testsupport::clickOption(forms().MIDI_IOI.get()->ChKbd));
            agreement.portControlPressed(false, true);
            ASSERT_TRUE(forms::aPortControlWaits());
            if (!duringTheWait) ASSERT_TRUE(processEventsUntil([] { return !forms::aPortControlWaits(); }));
            x3->send(x3->drumKitsDump());
            ASSERT_TRUE(processEventsUntil([&] {
                agreement.follow();
                return device->everythingDelivered() && !forms::aPortControlWaits() &&
                       !halvane::X3WhatRuns().selectionSteps;
            }));
            EXPECT_GT(device->inputsClosed(), closedBefore);
        }
        ASSERT_TRUE(settles(agreement, *device, 20000));
        EXPECT_EQ(state().drumEntries.bytes() == x3->drumEntries, !duringTheWait);
        expectTheDumpComparedOrLeftOut(agreement, checkAtTheEnd(agreement), duringTheWait);
    }
}

// How the check fails on a kits dump Halvane took otherwise than it came.
const QString kKitsDumpFailure =
    QStringLiteral("the drum kits disagrees with the synthesizer on the drum kits taken from the X3's dump");

// Halvane's kits as a listener ahead of the check's stores them as Halvane takes the X3's next kits
// dump: note 200's tune one off, when `once` is set.
class KitsStoredOtherwise {
public:
    KitsStoredOtherwise() {
        halvane::stateChanges().listen(&m_listener, halvane::X3StateChange::DrumKits, [this](auto) {
            if (!std::exchange(once, false)) return;
            QByteArray entry = state().drumEntries.entry(200);
            entry[3] = char(quint8(entry[3]) ^ 0x01);
            state().drumEntries.setEntry(200, entry);
        });
    }
    bool once = false;

private:
    QObject m_listener;
};

// The check's own test of its rule for a kits send crossing a kits dump: at the cable's pace the X3
// sends its kits, other than Halvane's, and as the dump reaches Halvane's input the user chooses
// the drum kit editor's "Transmit Drum Kits": the X3 takes Halvane's kits after it sent its own.
// Halvane applies the send to what the dump brought and holds what it sent, as the X3 does: the
// dump is left out and counted. The same send made before the X3 sends its kits crosses nothing:
// the dump is compared, and a note Halvane stores otherwise as it takes the dump fails it.
TEST_F(RandomUserInHalvane, AKitsDumpAKitsSendCrossedIsLeftOutWhole) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    halvanetest::openWindow("DrumS");
    ASSERT_TRUE(shown("DrumS"));
    const std::shared_ptr<MidiioLib::VirtualMidiDevice> device = x3->device();
    for (const bool crossing : {true, false}) {
        SCOPED_TRACE(crossing ? "the send crossing the dump" : "the send before the dump, a note stored otherwise");
        KitsStoredOtherwise storing;
        X3Agreement agreement(*x3, device);
        ASSERT_TRUE(settles(agreement, *device, 20000));
        x3->drumEntries[3] = char(quint8(x3->drumEntries[3]) ^ 0x01);
        const QByteArray halvanes = state().drumEntries.bytes();
        ASSERT_NE(halvanes, x3->drumEntries);
        const auto transmit = [] {
            ASSERT_TRUE(testsupport::chooseMenuPath(forms().DrumS->menuBar(), {"&Midi", "Transmit Drum Kits"}));
        };
        device->setWirePaced(true);
        if (!crossing) {
            ASSERT_NO_FATAL_FAILURE(transmit());
            ASSERT_TRUE(settles(agreement, *device, 20000));
            ASSERT_EQ(x3->drumEntries, halvanes);
        }
        storing.once = !crossing;
        x3->send(x3->drumKitsDump());
        if (crossing) {
            ASSERT_TRUE(processEventsUntil([] { return halvane::X3SysexInput().messageArriving(); }));
            ASSERT_NO_FATAL_FAILURE(transmit());
        }
        ASSERT_TRUE(settles(agreement, *device, 20000));
        device->setWirePaced(false);
        EXPECT_EQ(x3->drumEntries, halvanes);
        EXPECT_EQ(state().drumEntries.bytes() == halvanes, crossing);
        expectTheCheckAtTheEnd(agreement, crossing ? QString() : kKitsDumpFailure, 12, crossing ? 1 : 0);
        EXPECT_TRUE(agreement.summary().startsWith(QStringLiteral("0 writes compared, 1 transmissions compared, 0 bank dumps and")))
            << qPrintable(agreement.summary());
        // Both hold the X3's kits for the next case.
        x3->send(x3->drumKitsDump());
        ASSERT_TRUE(settles(agreement, *device, 20000));
        ASSERT_EQ(state().drumEntries.bytes(), x3->drumEntries);
    }
}

// The windows the tests of drum kit changes sent to another device work in: the MIDI setup, whose
// port controls move Halvane's output, and the drum kit editor, whose first strip sends the changes.
void openTheMidiSetupAndTheDrumKitEditor() {
    halvanetest::openWindow("MIDI_IOI");
    ASSERT_TRUE(shown("MIDI_IOI"));
    halvanetest::openWindow("DrumS");
    ASSERT_TRUE(shown("DrumS"));
}

// The check's own test of its rule for drum kit changes sent to another device: the user moves
// Halvane's output to the system's default output in the MIDI setup (another output, STOP and
// START), the X3 sends its kits at the cable's pace, and as the dump reaches Halvane's input the
// user moves the tune slider of the drum kit editor's first strip. The change goes to the other
// device; Halvane cannot tell, and applies it to what the dump brought: that value is left out and
// counted (also where the rest disagrees), the rest compared, and a note Halvane stores otherwise
// as it takes the dump fails it. START pressed meanwhile, with the ports started, does nothing: the
// change is still left out. Back on the X3's output the same change reaches the X3 and crosses its dump: no change went
// elsewhere, none is counted so.
TEST_F(RandomUserInHalvane, AKitsDumpIsComparedWithoutTheChangesSentToAnotherDevice) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(openTheMidiSetupAndTheDrumKitEditor());
    const std::shared_ptr<MidiioLib::VirtualMidiDevice> device = x3->device();
    QSlider* tune = forms().DrumS->DrumH[0]->Tune;
    std::mt19937_64 random(1);
    const struct {
        const char* what;
        bool elsewhere, storedOtherwise, startWhileStarted;
    } cases[] = {
        {"sent elsewhere", true, false, false},
        {"sent elsewhere, a note stored otherwise", true, true, false},
        {"sent elsewhere, START pressed while started", true, false, true},
        {"sent to the X3", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        x3->send(x3->drumKitsDump());
        ASSERT_TRUE(processEventsUntil([&] {
            return device->everythingDelivered() && halvane::X3SysexInput().queuedCount() == 0 &&
                   state().drumEntries.bytes() == x3->drumEntries;
        }));
        KitsStoredOtherwise storing;
        X3Agreement agreement(*x3, device, midi->defaultOutput());
        ASSERT_TRUE(settles(agreement, *device, 20000));
        if (c.elsewhere)
            ASSERT_EQ(pressPortControl(agreement, *x3, portControlNamed("another output, STOP and START"), random),
                      QStringLiteral("another output, STOP and START"));
        device->setWirePaced(true);
        x3->send(x3->drumKitsDump());
        ASSERT_TRUE(processEventsUntil([] { return halvane::X3SysexInput().messageArriving(); }));
        const QByteArray before = x3->drumEntries;
        QTest::keyClick(tune, tune->value() < tune->maximum() ? Qt::Key_Right : Qt::Key_Left);
        // Not the change itself: the dump Halvane takes next.
        storing.once = c.storedOtherwise;
        // Its button is off: the ports stay open, and Halvane forgets nothing it sent.
        if (c.startWhileStarted)
            EXPECT_EQ(pressPortControl(agreement, *x3, portControlNamed("START"), random),
                      QStringLiteral("START, a message of the X3's on its way"));
        ASSERT_TRUE(settles(agreement, *device, 20000));
        device->setWirePaced(false);
        EXPECT_EQ(x3->drumEntries == before, c.elsewhere);
        EXPECT_EQ(state().drumEntries.bytes() == x3->drumEntries, !c.elsewhere && !c.storedOtherwise);
        expectTheCheckAtTheEnd(agreement, c.storedOtherwise ? kKitsDumpFailure : QString(), 13, c.elsewhere ? 1 : 0);
        if (c.elsewhere)
            ASSERT_EQ(pressPortControl(agreement, *x3, portControlNamed("another output, STOP and START"), random),
                      QStringLiteral("another output, STOP and START"));
    }
}

// The check's own test of its rule for the kits dumps Halvane takes as the answers to requests it
// sent to another device: with Halvane's output on the system's default output (another output,
// STOP and START), the user chooses the drum kit editor's "Receive Drum Kits" once or twice and then
// moves the tune slider of its first strip; the X3 hears none of it and sends its kits twice from
// its panel. Halvane takes the first dump as the first request's answer and the second as the
// second's, and applies the change to both: the first is left out by the rule for the changes sent
// elsewhere, the second by this one, counted; the rest of it is compared, and a note Halvane stores
// otherwise as it takes it fails it. With one request, or once Halvane's waits ran past its answer
// limit, the second dump answers nothing: Halvane holds it as it came, and it is compared whole.
TEST_F(RandomUserInHalvane, AKitsDumpTakenAsTheAnswerToARequestSentElsewhereIsComparedWithoutTheChangesAfterIt) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(openTheMidiSetupAndTheDrumKitEditor());
    const std::shared_ptr<MidiioLib::VirtualMidiDevice> device = x3->device();
    QSlider* tune = forms().DrumS->DrumH[0]->Tune;
    std::mt19937_64 random(1);
    const std::size_t rule = X3Agreement::ruleOpeningWith("the values of a later drum kits dump of the X3's");
    const struct {
        const char* what;
        int requests;
        bool storedOtherwise, pastTheLimit;
    } cases[] = {
        {"two requests", 2, false, false},
        {"two requests, a note stored otherwise", 2, true, false},
        {"one request", 1, false, false},
        {"two requests, the second dump past the answer limit", 2, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KitsStoredOtherwise storing;
        X3Agreement agreement(*x3, device, midi->defaultOutput());
        ASSERT_TRUE(settles(agreement, *device, 20000));
        ASSERT_EQ(pressPortControl(agreement, *x3, portControlNamed("another output, STOP and START"), random),
                  QStringLiteral("another output, STOP and START"));
        for (int request = 0; request < c.requests; ++request) {
            ASSERT_TRUE(testsupport::chooseMenuPath(forms().DrumS->menuBar(), {"&Midi", "Receive Drum Kits"}));
            ASSERT_TRUE(settles(agreement, *device, 20000));
        }
        const QByteArray x3s = x3->drumEntries;
        QTest::keyClick(tune, tune->value() < tune->maximum() ? Qt::Key_Right : Qt::Key_Left);
        ASSERT_TRUE(settles(agreement, *device, 20000));
        for (const bool second : {false, true}) {
            if (second && c.pastTheLimit) {
                QElapsedTimer waited;
                waited.start();
                ASSERT_TRUE(processEventsUntil(
                    [&] {
                        agreement.follow();
                        return waited.elapsed() > halvane::kX3PullReplyLimitMs + X3Agreement::LimitLeewayMs + 500;
                    },
                    20000));
            }
            storing.once = second && c.storedOtherwise;
            x3->send(x3->drumKitsDump());
            ASSERT_TRUE(settles(agreement, *device, 20000));
        }
        EXPECT_EQ(x3->drumEntries, x3s);
        EXPECT_EQ(state().drumEntries.bytes() == x3s, c.requests == 1 || c.pastTheLimit) << "the change applied again";
        expectTheCheckAtTheEnd(agreement, c.storedOtherwise ? kKitsDumpFailure : QString(), rule,
                               c.requests == 2 && !c.pastTheLimit ? 1 : 0);
        ASSERT_EQ(pressPortControl(agreement, *x3, portControlNamed("another output, STOP and START"), random),
                  QStringLiteral("another output, STOP and START"));
        // Both hold the X3's kits for the next case.
        x3->send(x3->drumKitsDump());
        ASSERT_TRUE(settles(agreement, *device, 20000));
        ASSERT_EQ(state().drumEntries.bytes(), x3->drumEntries);
    }
}

// The check's own test of its rules for a write on its way while Halvane's memory moves on: at the
// cable's pace, behind a long message on the cable to the X3, the user writes the program editor's
// program to A:20 in the write dialog and then, before the X3 has stored it, writes it again to the
// same place within the same turn of the round, or makes bank A new (File, New Bank) a turn later:
// Halvane holds the later item there when the X3 stores the first one. Each rule leaves that write
// out and counts it. With the first write's item
// lost on the cable (the X3 stores its edit buffer there), the same steps leave out nothing: a later
// write to another place, or the bank made new, excuse no write Halvane never held.
TEST_F(RandomUserInHalvane, AWriteOnItsWayIsLeftOutWhereHalvanesMemoryMovedOn) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    halvanetest::openWindow("Prg");
    ASSERT_TRUE(shown("Prg"));
    const std::shared_ptr<MidiioLib::VirtualMidiDevice> device = x3->device();
    enum Then { WrittenAgainThere, WrittenElsewhere, BankMadeNew };
    // Each case its own names: a lost item leaves the X3 storing the item it took last.
    const struct {
        const char* what;
        Then then;
        bool itemLost;
        std::size_t rule;
        const char *first, *second;
    } cases[] = {
        {"written again there", WrittenAgainThere, false, 2, "First 1", "Second 1"},
        {"the item lost, written again elsewhere", WrittenElsewhere, true, 2, "First 2", "Second 2"},
        {"the bank made new", BankMadeNew, false, 3, "First 3", nullptr},
        {"the item lost, the bank made new", BankMadeNew, true, 3, "First 4", nullptr},
    };
    const auto write = writeFromTheProgramEditor;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        X3Agreement agreement(*x3, device);
        ASSERT_TRUE(settles(agreement, *device, 20000));
        device->setWirePaced(true);
        // About a second ahead of the writes, for the user's second step to come before the X3 stores.
        halvane::X3Output().sendSysex(QByteArray("\xF0\x7D") + QByteArray(3000, '\0') + QByteArray("\xF7"));
        x3->itemsToLose = c.itemLost ? 1 : 0;
        ASSERT_NO_FATAL_FAILURE(write(c.first, 20));
        if (c.then == BankMadeNew) {
            // A turn of the round: Halvane held the first item there.
            agreement.follow();
            ASSERT_TRUE(testsupport::chooseMenuPath(forms().AMAIN->menuBar(), {"&File", "&New Bank"}));
        } else {
            // Within the same turn.
            ASSERT_NO_FATAL_FAILURE(write(c.second, c.then == WrittenAgainThere ? 20 : 21));
        }
        ASSERT_FALSE(device->cableFromProgramIdle());
        ASSERT_TRUE(settles(agreement, *device, 20000));
        device->setWirePaced(false);
        expectTheCheckAtTheEnd(
            agreement,
            c.itemLost ? QStringLiteral("the program banks disagrees with the synthesizer on the write to bank 0 number 20")
                       : QString(),
            c.rule, c.itemLost ? 0 : 1);
    }
}

// The check's own test of its rule for the edit buffers after the program ended: the user moves the
// program envelope's first bar, and the X3 holds another value there (a change placed one off). With
// the program running, the check compares the X3's program buffer and fails on that value; with the
// main window closed after the change (the program ended), the buffer is left out and counted.
TEST_F(RandomUserInHalvane, TheEditBuffersAfterTheProgramEndedAreLeftOut) {
    ASSERT_NO_FATAL_FAILURE(startInTheProgramEnvelope());
    const std::shared_ptr<MidiioLib::VirtualMidiDevice> device = x3->device();
    for (const bool ended : {false, true}) {
        SCOPED_TRACE(ended ? "the program ended" : "the program running");
        X3Agreement agreement(*x3, device);
        theX3sProgramBufferKnown();
        QScrollBar* bar = forms().PEG->findChild<QScrollBar*>();
        ASSERT_NE(bar, nullptr);
        QTest::keyClick(bar, bar->value() < bar->maximum() ? Qt::Key_Right : Qt::Key_Left);
        ASSERT_TRUE(settles(agreement, *device, 20000));
        ASSERT_EQ(x3->programParametersChanged.size(), 1u);
        const int parameter = *x3->programParametersChanged.begin();
        for (const QByteArray& other : x3->programs[2])
            if (x3test::editedValuesText(true, other, {parameter}).mid(10) !=
                x3test::editedValuesText(true, x3->editProgram, {parameter}).mid(10)) {
                x3->editProgram.replace(10, x3->editProgram.size() - 10, other.mid(10));
                break;
            }
        if (ended) {
            forms().AMAIN->close();
            ASSERT_TRUE(processEventsUntil([] { return !forms().AMAIN.isLoaded(); }));
        }
        expectTheCheckAtTheEnd(
            agreement,
            ended ? QString()
                  : QStringLiteral("the current program disagrees with the synthesizer on the values the program changed"),
            8, ended ? 1 : 0);
        EXPECT_TRUE(agreement.summary().contains(
            QStringLiteral(", %1 program and 0 combination edit-buffer looks").arg(ended ? 0 : 1)))
            << qPrintable(agreement.summary());
    }
}

// The check's own test: every write Halvane makes is noted as the gate holds it or its output is
// handed it, and once nothing is on its way each has been stored by the X3. The user writes the
// program editor's item to bank A: stored, the check agrees; lost on the cable, it fails on that
// write. Written while STOP has the ports closed, it never reaches the X3 and is left out by the
// rule for the two cut apart; so are the writes the combination loader stores as its send starts
// while the ports are closed (the send ends at its first message, which the output drops); and a
// send of the loader's to the same places once START opened them again has its writes stored,
// each for its own note, not for one the dropped send left (nothing judged the writes between the
// two sends). Written while the combination loader sends, the gate holds it behind
// the send and lets it go once the send ended: stored; dropped unsent instead (the gate's held
// sends forgotten while the program runs), the check fails on it, whether or not it had seen the
// write held (it notes a write as Halvane stores it in its memory). Once the main window has closed,
// its ports stay let go: the program editor, opened again, writes into Halvane's memory alone, left
// out by the end's rule.
TEST_F(RandomUserInHalvane, EveryWriteHalvaneMakesIsStoredByTheX3OrLeftOutByItsRule) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    const std::shared_ptr<MidiioLib::VirtualMidiDevice> device = x3->device();
    enum How { Sent, Lost, WhileStopped, LoaderWhileStopped, LoaderAgainOnceStarted, BehindTheLoader,
               DroppedBehindTheLoader, DroppedUnseen, AfterTheEnd };
    const struct {
        const char* name;
        int number;
        How how;
        const char* failure; // how the write that failed the check went, or none
    } cases[] = {
        {"Sent", 20, Sent, nullptr},
        {"Lost", 21, Lost, "sent"},
        {"Stopped", 22, WhileStopped, nullptr},
        {"LoaderStopped", 22, LoaderWhileStopped, nullptr},
        {"LoaderAgain", 22, LoaderAgainOnceStarted, nullptr},
        {"Behind", 23, BehindTheLoader, nullptr},
        {"Dropped", 24, DroppedBehindTheLoader, "held behind a transfer and dropped unsent"},
        {"Unseen", 25, DroppedUnseen, "stored in its memory and never sent"},
        {"Ended", 26, AfterTheEnd, nullptr},
    };
    constexpr std::size_t cutApart = 14, afterTheEnd = 15;
    std::mt19937_64 random(1);
    halvanetest::openWindow("MIDI_IOI");
    halvanetest::openWindow("Prg");
    ASSERT_TRUE(shown("Prg"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        X3Agreement agreement(*x3, device);
        ASSERT_TRUE(settles(agreement, *device, 20000));
        x3->clearReceived();
        x3->writesToLose = c.how == Lost ? 1 : 0;
        const bool loaderOnly = c.how == LoaderWhileStopped || c.how == LoaderAgainOnceStarted;
        const bool stopped = c.how == WhileStopped || loaderOnly;
        if (stopped) EXPECT_EQ(pressPortControl(agreement, *x3, portControlNamed("STOP"), random), "STOP");
        const auto sendFromTheLoader = [&] {
            halvanetest::openWindow("CombiLoad");
            ASSERT_TRUE(shown("CombiLoad"));
            forms().CombiLoad->tbSend->trigger();
            ASSERT_TRUE(settles(agreement, *device, 20000));
        };
        if (loaderOnly) ASSERT_NO_FATAL_FAILURE(sendFromTheLoader());
        // Nothing is judged in between (in a round, another transfer runs meanwhile): the writes the
        // dropped send left noted are still there as this send hands its own.
        if (c.how == LoaderAgainOnceStarted) {
            EXPECT_EQ(pressPortControl(agreement, *x3, portControlNamed("START"), random), "START");
            ASSERT_TRUE(settles(agreement, *device, 20000));
            ASSERT_NO_FATAL_FAILURE(sendFromTheLoader());
        }
        if (c.how == AfterTheEnd) {
            forms().AMAIN->close();
            ASSERT_TRUE(processEventsUntil([] { return !forms().AMAIN.isLoaded(); }));
            halvanetest::openWindow("AMAIN");
            halvanetest::openWindow("Prg");
            ASSERT_TRUE(shown("Prg"));
        }
        const bool behindTheLoader = c.how >= BehindTheLoader;
        if (behindTheLoader) {
            halvanetest::openWindow("CombiLoad");
            ASSERT_TRUE(shown("CombiLoad"));
            forms().CombiLoad->tbSend->trigger();
            ASSERT_TRUE(processEventsUntil(loaderSends));
        }
        // The loader leaves Halvane in combination mode: the dialog writes the current combination.
        const bool program = state().X3EditMode == halvane::X3EditModes::Program;
        if (!loaderOnly) ASSERT_NO_FATAL_FAILURE(writeFromTheProgramEditor(c.name, c.number));
        if (behindTheLoader) {
            ASSERT_TRUE(loaderSends());
            ASSERT_GT(state().InFlight.count<halvane::X3HeldUnit>(), 0) << "the write was not held";
            if (c.how == DroppedUnseen) halvane::X3ForgetHeldSends();
            agreement.follow();
            if (c.how == DroppedBehindTheLoader) halvane::X3ForgetHeldSends();
        }
        ASSERT_TRUE(settles(agreement, *device, 20000));
        const QByteArray stored = program ? x3->programs[0][c.number] : x3->combinations[0][c.number];
        EXPECT_EQ(stored.left(10) == QByteArray(c.name).leftJustified(10, ' '), c.how == Sent || c.how == BehindTheLoader);
        if (loaderOnly) {
            const auto [agrees, stale] = checkAtTheEnd(agreement);
            EXPECT_TRUE(agrees) << qPrintable(stale);
            // Each of the loader's writes, none of them sent.
            const QStringList summary = agreement.summary().split(u'\n');
            EXPECT_TRUE(std::any_of(summary.begin(), summary.end(), [](const QString& line) {
                return line.endsWith(X3Agreement::rules()[cutApart].why) &&
                       line != QStringLiteral("  left out 0: ") + X3Agreement::rules()[cutApart].why;
            })) << qPrintable(agreement.summary());
        }
        const QString failure =
            c.failure ? QStringLiteral("the %1 banks disagrees with the synthesizer on the write to bank 0 number %2 "
                                       "Halvane %3: the program says \"\"%4")
                            .arg(program ? "program" : "combination")
                            .arg(c.number)
                            .arg(QLatin1String(c.failure), QLatin1String(c.name))
                      : QString();
        if (!loaderOnly) expectTheCheckAtTheEnd(agreement, failure, cutApart, c.how == WhileStopped ? 1 : 0);
        // The main window opened again tells a place and its banks changed as it comes up: after the end,
        // the end's rule counts those too.
        const QStringList summary = agreement.summary().split(u'\n');
        const QString endsRule = X3Agreement::rules()[afterTheEnd].why;
        EXPECT_EQ(std::any_of(summary.begin(), summary.end(),
                              [&](const QString& line) {
                                  return line.endsWith(endsRule) && line != QStringLiteral("  left out 0: ") + endsRule;
                              }),
                  c.how == AfterTheEnd)
            << qPrintable(agreement.summary());
        // The loader's own writes among them.
        const QList<QByteArray> received = x3->receivedSysex();
        const auto writes = std::count_if(received.begin(), received.end(), [](const QByteArray& message) {
            return message.size() == 8 && (quint8(message[4]) == 0x11 || quint8(message[4]) == 0x1A);
        });
        EXPECT_TRUE(agreement.summary().split(u'\n').value(0).endsWith(
            QStringLiteral(", %1 writes Halvane made stored by the X3").arg(writes - (c.how == Lost ? 1 : 0))))
            << qPrintable(agreement.summary());
        if (stopped && c.how != LoaderAgainOnceStarted)
            EXPECT_EQ(pressPortControl(agreement, *x3, portControlNamed("START"), random), "START");
    }
}

// The check's own test of the requests the X3 leaves unanswered: the X3 leaves a bank pull's
// request for item 2 of bank A unanswered. The pull's limit ends it and Halvane shows "NO REPLY FROM
// X3!": a limit met. The user's Cancel as the X3 falls silent ends it within its limit: left out by
// the rule for runs ended otherwise. A pull whose limit never comes (its timer kept stopped, as in a
// pull that never gives up) fails the check once it has waited for its item past its limit with
// nothing on its way, though the user cancels it then. A request for the current program outside a
// pull, which no limit waits for, is left out by its own rule.
TEST_F(RandomUserInHalvane, ARequestTheX3LeftUnansweredEndsByItsLimitAsHalvaneShows) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    const std::shared_ptr<MidiioLib::VirtualMidiDevice> device = x3->device();
    constexpr std::size_t noLimit = 16, endedOtherwise = 17;
    enum Then { LimitEndsIt, UserCancels, LimitNeverComes, OutsideAPull };
    const struct {
        const char* what;
        Then then;
        std::size_t rule; // the rule that leaves out `leftOut`; the other leaves out none
        int leftOut, limitsMet;
    } cases[] = {
        {"the limit ends the pull", LimitEndsIt, endedOtherwise, 0, 1},
        {"the user cancels the pull", UserCancels, endedOtherwise, 1, 0},
        {"the pull never gives up", LimitNeverComes, endedOtherwise, 0, 0},
        {"the current program asked for outside a pull", OutsideAPull, noLimit, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        X3Agreement agreement(*x3, device);
        ASSERT_TRUE(settles(agreement, *device, 20000));
        bool leftOne = false;
        QElapsedTimer silentSince;
        x3->leavesUnanswered = [&](int code) {
            const bool pulls = halvane::X3TransferRuns(halvane::X3TransferKind::BankPull);
            if (leftOne || code != 0x10 || pulls == (c.then == OutsideAPull) || (pulls && state().InFlight.find<halvane::X3BankPullRun>()->Pull_T != 2))
                return false;
            if (c.then == UserCancels) QTimer::singleShot(0, [] { QTest::mouseClick(forms().PullB->SSPanel1, Qt::LeftButton); });
            silentSince.start();
            return leftOne = true;
        };
        if (c.then == OutsideAPull) {
            halvane::AMAIN& main = *forms().AMAIN.get();
            ASSERT_TRUE(testsupport::clickListRow(main.ProgList, 5));
            ASSERT_TRUE(settles(agreement, *device, 20000));
        } else {
            // The pull's window is modal: the user acts in it while it is up.
            bool ended = false;
            QTimer::singleShot(0, [&] {
                ASSERT_TRUE(shown("PullB"));
                QTest::mouseClick(forms().PullB->SSPanel1, Qt::LeftButton);
                if (c.then == LimitNeverComes) {
                    // The limit kept from running until the check had time to give up on the pull.
                    processEventsUntil(
                        [&] {
                            halvane::x3TransferTimers().pullReplyLimit->stop();
                            agreement.follow();
                            return leftOne && silentSince.elapsed() >
                                                  halvane::kX3PullReplyLimitMs + X3Agreement::LimitLeewayMs + 1000;
                        },
                        30000);
                    QTest::mouseClick(forms().PullB->SSPanel1, Qt::LeftButton);
                }
                ended = settles(agreement, *device, 20000) && !halvane::X3TransferRuns(halvane::X3TransferKind::BankPull);
                if (forms().PullB.isLoaded()) forms().PullB->unloadForm();
            });
            halvanetest::openWindow("PullB");
            ASSERT_TRUE(ended);
        }
        x3->leavesUnanswered = {};
        ASSERT_TRUE(leftOne);
        EXPECT_EQ(messages.texts().contains(halvane::X3PullNoReplyText), c.then == LimitEndsIt) << qPrintable(messages.texts().join(u'|'));
        expectTheCheckAtTheEnd(agreement,
                               c.then == LimitNeverComes
                                   ? QStringLiteral("the bank pull disagrees with the synthesizer on the bank pull's "
                                                    "item 2: the program says \"still waited")
                                   : QString(),
                               c.rule, c.leftOut);
        expectTheCheckAtTheEnd(agreement, QString(), c.rule == noLimit ? endedOtherwise : noLimit, 0);
        EXPECT_TRUE(agreement.summary().contains(
            QStringLiteral("; 1 requests left unanswered (%1 ended by their limit as Halvane showed)").arg(c.limitsMet)))
            << qPrintable(agreement.summary());
        messages.requests.clear();
    }
}

// Every rule of the check, by the start of its reason, with the check's own tests that show the
// case it leaves out and a case it must not (a self-test fails when the rule is widened or dropped).
// Every rule is printed with its count at a round's end.
TEST_F(RandomUserInHalvane, EveryRuleOfTheCheckHasItsSelfTests) {
    const struct {
        const char* rule;
        std::vector<const char*> leavesOut, mustNot;
    } rows[] = {
        {"Halvane's banks between transfers",
         {"AWriteOnItsWayIsLeftOutWhereHalvanesMemoryMovedOn"},
         {"TheCheckComparesTheBanksHalvaneTookFromTheX3", "ThePullsNothingCrossedAndTheTransmissionsAreCompared"}},
        {"a write after the X3's panel changed its edit buffer",
         {"TheCheckComparesEveryWriteNoBankOfItsKindReplaced"},
         {"TheCheckComparesEveryWriteNoBankOfItsKindReplaced"}},
        {"a write Halvane took banks of its kind in",
         {"TheCheckComparesEveryWriteNoBankOfItsKindReplaced"},
         {"TheCheckComparesEveryWriteNoBankOfItsKindReplaced"}},
        {"a write a later write to the same place followed",
         {"AWriteOnItsWayIsLeftOutWhereHalvanesMemoryMovedOn"},
         {"AWriteOnItsWayIsLeftOutWhereHalvanesMemoryMovedOn", "TheCheckComparesEveryWriteNoBankOfItsKindReplaced"}},
        {"a write whose place Halvane's memory changed",
         {"AWriteOnItsWayIsLeftOutWhereHalvanesMemoryMovedOn"},
         {"AWriteOnItsWayIsLeftOutWhereHalvanesMemoryMovedOn"}},
        {"a bank dump of the X3's that reached an input of Halvane's closed",
         {"ADumpTheInputClosedOnBeforeHalvaneTookItIsLeftOut", "ADumpAPortControlDroppedOnceItsWaitWasOverIsLeftOut"},
         {"ADumpTheInputClosedOnBeforeHalvaneTookItIsLeftOut", "ADumpAPortControlDroppedOnceItsWaitWasOverIsLeftOut"}},
        {"the X3's program or combination edit buffer after a program change",
         {"TheCheckComparesTheValuesTheProgramChangedInTheX3sEditBuffer", "TheCheckLeavesOutATimbreProgramTwoBankGroupsSendAlike"},
         {"TheCheckComparesTheValuesTheProgramChangedInTheX3sEditBuffer",
          "TheCheckComparesTheValuesTheCombinationWindowChangedInTheX3sEditBuffer"}},
        {"the values of the X3's edit buffer or drum kits a parameter change of the program's set while it crossed",
         {"TheCheckComparesTheValuesTheProgramChangedInTheX3sEditBuffer", "AnEditCrossingADumpIsComparedLikeAnyOther",
          "ADrumChangeCrossingADumpIsComparedLikeAnyOther"},
         {"TheCheckComparesTheValuesTheProgramChangedInTheX3sEditBuffer", "AnEditCrossingADumpIsComparedLikeAnyOther",
          "ADrumChangeCrossingADumpIsComparedLikeAnyOther", "AKitsDumpAChangeCrossedIsComparedWithThatValue"}},
        {"the X3's program edit buffer after the combination loader sent",
         {"TheCheckLeavesOutTheProgramBufferTheLoaderSentItsProgramsThrough"},
         {"TheCheckLeavesOutTheProgramBufferTheLoaderSentItsProgramsThrough"}},
        {"the X3's edit buffers after the program ended",
         {"TheEditBuffersAfterTheProgramEndedAreLeftOut"},
         {"TheEditBuffersAfterTheProgramEndedAreLeftOut"}},
        {"a drum kit note after its parameter change",
         {"ADrumChangeCrossingADumpIsComparedLikeAnyOther", "ADrumNoteHalvaneChangesWhileItsChangeIsOnItsWayIsLeftOut"},
         {"ADrumChangeCrossingADumpIsComparedLikeAnyOther", "ADrumNoteHalvaneChangesWhileItsChangeIsOnItsWayIsLeftOut"}},
        {"a bank pull that began while a message of the X3's own",
         {"TheCheckLeavesOutAPullThatBeganWhileTheX3sOwnDumpWasOnItsWay"},
         {"ThePullsNothingCrossedAndTheTransmissionsAreCompared"}},
        {"the X3's edit buffers while Halvane's ports were closed or on another device",
         {"APortControlLeavesTheEditBuffersOutOnlyWhereTheTwoWereCutApart",
          "APortControlCuttingAMessageLeavesTheBuffersOutWhileItsRestCrosses"},
         {"APortControlLeavesTheEditBuffersOutOnlyWhereTheTwoWereCutApart"}},
        {"a drum kits dump of the X3's that a kits send of Halvane's crossed",
         {"AKitsDumpAKitsSendCrossedIsLeftOutWhole"},
         {"AKitsDumpAKitsSendCrossedIsLeftOutWhole"}},
        {"the values of a drum kits dump of the X3's that drum kit changes Halvane sent while its output was on "
         "another device",
         {"AKitsDumpIsComparedWithoutTheChangesSentToAnotherDevice"},
         {"AKitsDumpIsComparedWithoutTheChangesSentToAnotherDevice"}},
        {"a write Halvane made while its output was stopped or on another device",
         {"EveryWriteHalvaneMakesIsStoredByTheX3OrLeftOutByItsRule"},
         {"EveryWriteHalvaneMakesIsStoredByTheX3OrLeftOutByItsRule"}},
        {"a write Halvane made after the program ended",
         {"EveryWriteHalvaneMakesIsStoredByTheX3OrLeftOutByItsRule"},
         {"EveryWriteHalvaneMakesIsStoredByTheX3OrLeftOutByItsRule"}},
        {"a request of Halvane's the X3 left unanswered that no limit of Halvane's waits for",
         {"ARequestTheX3LeftUnansweredEndsByItsLimitAsHalvaneShows"},
         {"ARequestTheX3LeftUnansweredEndsByItsLimitAsHalvaneShows"}},
        {"a request of a bank pull or a receive run the X3 left unanswered whose run ended otherwise",
         {"ARequestTheX3LeftUnansweredEndsByItsLimitAsHalvaneShows"},
         {"ARequestTheX3LeftUnansweredEndsByItsLimitAsHalvaneShows"}},
        {"the values of the X3's edit buffers a parameter change of Halvane's still on its way",
         {"ALookWhileATransferRunsLeavesOutOnlyWhatIsOnItsWay", "AValueAChangeOnItsWayReadsDifferentlyIsLeftOut"},
         {"ALookWhileATransferRunsLeavesOutOnlyWhatIsOnItsWay", "AValueAChangeOnItsWayReadsDifferentlyIsLeftOut"}},
        {"the X3's program or combination edit buffer, or the drum kit notes changed, at a look while a dump",
         {"ALookWhileATransferRunsLeavesOutOnlyWhatIsOnItsWay", "TheCheckWaitsForAnAnswerStillOnItsWayToHalvane"},
         {"ALookWhileATransferRunsLeavesOutOnlyWhatIsOnItsWay"}},
        {"a parameter change the X3 took in a mode whose edit buffer is not that of the mode Halvane last had",
         {"AnEditTheX3TookInAModeHalvaneWasNotToldLeavesTheBuffersOut"},
         {"AnEditTheX3TookInAModeHalvaneWasNotToldLeavesTheBuffersOut"}},
        {"a dump of the X3's program or combination edit buffer that reached Halvane while a request",
         {"ADumpHalvaneTakesForAnUnansweredRequestsAnswerLeavesTheBufferOut"},
         {"ADumpHalvaneTakesForAnUnansweredRequestsAnswerLeavesTheBufferOut"}},
        {"the values of a later drum kits dump of the X3's that Halvane took as the answer to a request",
         {"AKitsDumpTakenAsTheAnswerToARequestSentElsewhereIsComparedWithoutTheChangesAfterIt"},
         {"AKitsDumpTakenAsTheAnswerToARequestSentElsewhereIsComparedWithoutTheChangesAfterIt"}},
    };
    std::set<std::string> selfTests;
    const ::testing::UnitTest& tests = *::testing::UnitTest::GetInstance();
    for (int suite = 0; suite < tests.total_test_suite_count(); ++suite)
        for (int test = 0; test < tests.GetTestSuite(suite)->total_test_count(); ++test)
            selfTests.insert(tests.GetTestSuite(suite)->GetTestInfo(test)->name());
    const QStringList reasons = X3Agreement::leftOut();
    for (const QString& reason : reasons) {
        SCOPED_TRACE(qPrintable(reason));
        const auto rowOf = [&reason](const auto& row) { return reason.startsWith(QLatin1String(row.rule)); };
        const auto row = std::find_if(std::begin(rows), std::end(rows), rowOf);
        ASSERT_NE(row, std::end(rows)) << "no row for this rule";
        EXPECT_EQ(std::count_if(std::begin(rows), std::end(rows), rowOf), 1);
        EXPECT_FALSE(row->leavesOut.empty());
        EXPECT_FALSE(row->mustNot.empty());
        for (const std::vector<const char*>* named : {&row->leavesOut, &row->mustNot})
            for (const char* selfTest : *named)
                EXPECT_TRUE(selfTests.contains(selfTest)) << selfTest << " is gone";
    }
    EXPECT_EQ(std::size(rows), std::size_t(reasons.size()));
    // At a round's end: each counted rule on a line of its own, with its count.
    X3Agreement agreement(*x3, x3->device());
    const QStringList summary = agreement.summary().split(u'\n');
    for (const X3Agreement::Rule& rule : X3Agreement::rules())
        EXPECT_TRUE(summary.contains(QStringLiteral("  left out 0: ") + rule.why)) << qPrintable(rule.why);
    EXPECT_EQ(summary.size(), qsizetype(X3Agreement::rules().size()) + 1);
}

} // namespace

namespace {

// The simulated X3 the check reads: a timbre's program sent while the timbre plays externally is a
// program change number, and the bank group the timbre holds stays as it is; switched on again, the
// timbre plays the program of that group (GM 89 sends 289), as Halvane's model of it reads it.
TEST_F(RandomUserInHalvane, TheSimulatedX3KeepsAnExternalTimbresBankGroup) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    const std::shared_ptr<MidiioLib::VirtualMidiDevice> device = x3->device();
    x3->mode = 0; // combination play
    const qsizetype block = halvane::X3CombinationRecord::timbreOffset(0);
    x3->editCombination[block + halvane::TimbreFilters] = char(halvane::X3TimbreBits::GmGroup *
                                                               halvane::X3TimbreBits::BankGroupUnit);
    x3->editCombination[block + halvane::TimbreChannelMode] = char(halvane::X3TimbreBits::External);
    const auto change = [&](int parameter, int value) {
        QByteArray message = QByteArray::fromHex("F04230354100000000F7");
        message[5] = char(parameter & 0x7F);
        message[6] = char(parameter >> 7);
        message[7] = char(value & 0x7F);
        message[8] = char(value >> 7);
        halvane::X3Output().sendSysex(message);
        ASSERT_TRUE(processEventsUntil([&] { return device->cableFromProgramIdle(); }));
    };
    ASSERT_NO_FATAL_FAILURE(change(halvane::X3TimbreParameter(halvane::TimbreProgram, 0), 89));
    EXPECT_EQ(quint8(x3->editCombination[block + halvane::TimbreProgram]), 89);
    EXPECT_EQ(quint8(x3->editCombination[block + halvane::TimbreFilters]) / halvane::X3TimbreBits::BankGroupUnit,
              halvane::X3TimbreBits::GmGroup);
    ASSERT_NO_FATAL_FAILURE(change(halvane::kX3TimbreModeParameterBase, 1)); // on
    EXPECT_EQ(x3test::editedValuesText(false, x3->editCombination,
                                       {halvane::X3TimbreParameter(halvane::TimbreProgram, 0)})
                  .mid(11),
              QStringLiteral("0=289"));
}

} // namespace
