#include "halvane/CallPoints.h"
#include "halvane/Forms.h"
#include "halvane/State.h"
#include "halvane/library/ConfirmWindow.h"
#include "halvane/main/MainWindow.h"
#include "halvane/main/MessageWindow.h"
#include "halvane/main/StartUp.h"
#include "halvane/midi/BankPull.h"
#include "halvane/midi/ReceiveWindow.h"
#include "halvane/midi/TransmitWindow.h"
#include "support/common/HeadlessWindow.h"
#include "support/common/MenuClicks.h"
#include "support/common/RandomUser.h"
#include "support/common/Walkthrough.h"
#include "support/halvane/HalvaneWindows.h"
#include "support/halvane/SimulatedX3.h"
#include "support/halvane/X3DumpBuilder.h"

#include <QDir>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <deque>
#include <optional>
#include <random>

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

// The long transfers the user starts from the main window's menus: the transmit and receive windows
// with an option chosen and Start clicked as soon as they are up, and the bank pull's Start. The
// windows are modal: the user goes on acting in them.
testsupport::SynthesizerActions x3Transfers() {
    using Random = std::mt19937_64;
    const auto menu = [](QStringList path, std::function<void(Random&)> start) {
        return [path, start](Random& random) {
            if (!forms().AMAIN.isLoaded()) return QStringLiteral("not started, the main window is closed");
            // Once the window is up: it is modal, the menu's choice returns when it closes.
            const int option = int(random() % 1000);
            QTimer::singleShot(50, [start, option] {
                Random chosen(option);
                start(chosen);
            });
            return testsupport::chooseMenuPath(forms().AMAIN->menuBar(), path) ? QString()
                                                                               : QStringLiteral("not chosen");
        };
    };
    return {
        {"a transmission (TRANSMIT)", menu({"&TRANSMIT"},
                                           [](Random& random) {
                                               if (!shown("MidiTran")) return;
                                               testsupport::clickIfShown(
                                                   forms().MidiTran->CheckMidi[below(random, 3)]);
                                               testsupport::clickIfShown(forms().MidiTran->SStart);
                                           })},
        {"a receive run (RECEIVE)",
         menu({"&RECEIVE"},
              [](Random& random) {
                  if (!shown("MidiRec")) return;
                  testsupport::clickIfShown(
                      forms().MidiRec->CheckMidi[1 + below(random, halvane::MidiRec::kOptionCount - 1)]);
                  testsupport::clickIfShown(forms().MidiRec->SStart);
              })},
        {"a bank pull (Card, Pull Current Bank)", menu({"&Card", "Pull Current Bank"},
                                                       [](Random&) {
                                                           if (shown("PullB"))
                                                               testsupport::clickIfShown(
                                                                   forms().PullB->SSPanel1);
                                                       })},
    };
}

// A transfer the program started waits for its answer, or a message is still on a cable.
bool halvaneTransferRunning(const MidiioLib::VirtualMidiDevice& device) {
    const halvane::HalvaneState& s = state();
    return s.BankPullActive != 0 || s.ReceiveRunActive || s.LoaderSendRunning ||
           (s.TransmitWindowOpen && !s.TransmitProgress.startEnabled) || !device.cableToProgramIdle() ||
           !device.cableFromProgramIdle();
}

QString recordText(const QByteArray& record) {
    return QStringLiteral("\"%1\" %2")
        .arg(QString::fromLatin1(record.left(10)), QString::fromLatin1(record.toHex()));
}

// What Halvane holds of what the X3 stored, compared the moment the X3 stored it: the record a
// write stored, and the banks A and B and the drum kits a transmission stored. A write the X3
// refuses is not stored there.
class X3Agreement {
public:
    explicit X3Agreement(x3test::SimulatedX3& x3) : m_x3(x3), m_device(x3.device()) {
        x3.onStored = [this](int function, int bank, int number) { stored(function, bank, number); };
    }
    ~X3Agreement() { m_x3.onStored = {}; }

    std::vector<testsupport::HeldValue> compare() {
        std::vector<testsupport::HeldValue> values(m_values.begin(), m_values.end());
        m_values.clear();
        return values;
    }

    static QStringList leftOut() {
        return {
            "a write the X3 refuses (banks C, D and GM): Halvane has already stored it in its memory",
            "Halvane's banks between transfers: its memory is its own library, changed without sending; "
            "compared when the X3 stores a write or a transmission",
            "the current program or combination: chosen from Halvane's memory, which is its own library",
            "a write while editing off-line: the X3's edit buffer never got the edits",
            "a write after the X3's panel was used between the item the program sent and the write "
            "(at the wire's pace both are on the cable for a while): the X3 stores what its panel chose",
            "a write within 20 s of banks the X3 sent by itself: they may reach the program after it "
            "stored the write in its memory, and replace it there",
            "a transmission's banks and drum kits at the wire's pace: "
            "the user may edit them while they are on the cable, so they are compared in the rounds at once",
            "the kit and note of a drum edit: the simulated X3 keeps the drum kits from their dumps alone",
            "the X3's own messages while the Combination Loader sends: the user leaves its panel alone "
            "until the last write went out",
        };
    }

private:
    // The X3's banks sent by itself are on their way for up to 12 s at the wire's pace (a program
    // bank dump), and the combination loader stores its writes some 4 s before they go out: banks
    // sent within that time may arrive after the program stored a write and replace it there.
    bool banksLately() const {
        return m_x3.banksSentFromThePanel &&
               std::chrono::steady_clock::now() - *m_x3.banksSentFromThePanel < std::chrono::seconds(20);
    }

    void stored(int function, int bank, int number) {
        const halvane::HalvaneState& s = state();
        if (function == 0x11 || function == 0x1A) {
            if (s.X3EditOffline || m_x3.panelUsedSinceTheProgramsItem || banksLately()) return;
            const bool program = function == 0x11;
            const QByteArray held =
                program ? s.programBanks.record(bank, number) : s.combinationBanks.record(bank, number);
            const QByteArray x3Record =
                program ? m_x3.programs[bank][number] : m_x3.combinations[bank][number];
            m_values.push_back({program ? "the program banks" : "the combination banks",
                                QStringLiteral("the write to bank %1 number %2").arg(bank).arg(number),
                                recordText(held), recordText(x3Record)});
            return;
        }
        // At the wire's pace the user may edit them while they are on the cable.
        if (m_device->wirePaced()) return;
        if (function == 0x52) {
            m_values.push_back({"the drum kits", "the drum kits transmitted",
                                QString::fromLatin1(s.drumEntries.bytes().toHex()),
                                QString::fromLatin1(m_x3.drumEntries.toHex())});
            return;
        }
        const bool programs = function == 0x4C;
        for (int b = 0; b < 2; ++b)
            for (int n = 0; n < 100; ++n)
                m_values.push_back(
                    {programs ? "the program banks" : "the combination banks",
                     QStringLiteral("bank %1 number %2 transmitted").arg(b).arg(n),
                     recordText(programs ? s.programBanks.record(b, n) : s.combinationBanks.record(b, n)),
                     recordText(programs ? m_x3.programs[b][n] : m_x3.combinations[b][n])});
    }

    x3test::SimulatedX3& m_x3;
    std::shared_ptr<MidiioLib::VirtualMidiDevice> m_device;
    std::deque<testsupport::HeldValue> m_values;
};

// What the X3 sends without being asked while the user works: the status replies of a write or a
// dump nobody waits for, a program or combination dumped from its front panel, a change of mode, a
// program chosen on its panel (bank select and program change on the global channel), a key played
// on it, and the dumps of its MIDI dump page (program and combination banks, drum kits, global
// setup, sequencer data, all data). Everything the receive path and the input take but the
// inquiry's reply and the card's names, which come only when asked for. The X3 keeps track of what
// it sent, as the chosen program becomes its edit buffer.
testsupport::SynthesizerActions x3Actions(x3test::SimulatedX3& x3) {
    using Random = std::mt19937_64;
    const auto status = [&x3](int function) {
        return [&x3, function](Random&) {
            x3.send(x3test::buildDump(function, false, {}, x3.globalChannel));
            return QString();
        };
    };
    const auto dump = [&x3](QByteArray (x3test::SimulatedX3::*message)() const) {
        return [&x3, message](Random&) {
            x3.banksSentFromThePanel = std::chrono::steady_clock::now();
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
            x3.send((x3.*dump)(x3.*editBuffer));
            return QStringLiteral("bank %1 number %2").arg(bank).arg(number);
        };
    };
    testsupport::SynthesizerActions actions = {
        {"write completed (F0 42 3g 35 21 F7)", status(0x21)},
        {"data received (F0 42 3g 35 23 F7)", status(0x23)},
        {"an error (F0 42 3g 35 26 F7)", status(0x26)},
        {"a program dump",
         item(x3.programs, &x3test::SimulatedX3::editProgram, &x3test::SimulatedX3::programDump)},
        {"a combination dump",
         item(x3.combinations, &x3test::SimulatedX3::editCombination, &x3test::SimulatedX3::combinationDump)},
        {"a mode change",
         [&x3](Random& random) {
             x3.mode = below(random, 5); // combination play and edit, program play and edit, sequencer
             QByteArray message = QByteArray::fromHex("F04230354E0000F7");
             message[2] = char(0x30 + x3.globalChannel);
             message[5] = char(x3.mode);
             x3.send(message);
             return QStringLiteral("mode %1").arg(x3.mode);
         }},
        {"a program chosen on its panel",
         [&x3](Random& random) {
             x3.selectedBank = below(random, x3test::SimulatedX3::kProgramBanks);
             const int number = below(random, 100);
             x3.send(halvaneRandomUserShortMessage(0xB0 | x3.globalChannel, 32, x3.selectedBank));
             x3.send(halvaneRandomUserShortMessage(0xC0 | x3.globalChannel, number, 0));
             // Its edit buffer takes the item, as when the program sends the same messages.
             const int bank = x3.selectedBank;
             if (x3.mode < 2 && bank < x3test::SimulatedX3::kCombinationBanks &&
                 number < x3.combinations[bank].size())
                 x3.editCombination = x3.combinations[bank][number];
             else if (x3.mode >= 2 && number < x3.programs[bank].size())
                 x3.editProgram = x3.programs[bank][number];
             return QStringLiteral("bank %1 number %2").arg(x3.selectedBank).arg(number);
         }},
        {"a key played on it",
         [&x3](Random& random) {
             const int note = below(random, 128), velocity = 1 + below(random, 127);
             x3.send(halvaneRandomUserShortMessage(0x90 | x3.globalChannel, note, velocity));
             x3.send(halvaneRandomUserShortMessage(0x80 | x3.globalChannel, note, 0));
             return QStringLiteral("note %1 velocity %2").arg(note).arg(velocity);
         }},
        {"a program banks dump", dump(&x3test::SimulatedX3::programBanksDump)},
        {"a combination banks dump", dump(&x3test::SimulatedX3::combinationBanksDump)},
        {"a drum kits dump", dump(&x3test::SimulatedX3::drumKitsDump)},
        {"a global dump", dump(&x3test::SimulatedX3::globalDump)},
        {"a sequencer dump",
         [&x3](Random&) {
             x3.send(x3test::buildDump(0x48, true, x3.sequencerData, x3.globalChannel));
             return QString();
         }},
        {"an all data dump (its two messages)",
         [&x3](Random&) {
             x3.banksSentFromThePanel = std::chrono::steady_clock::now();
             x3.send(x3test::buildDump(0x50, true, x3.allDataFirstPart, x3.globalChannel));
             x3.send(x3test::buildDump(0x56, true, x3.allDataSecondPart, x3.globalChannel));
             return QString();
         }},
        {"a damaged dump", [&x3](Random& random) { return sendDamaged(x3, random); }},
    };
    // Whatever it sends, its panel was used: a write that reaches it next may store another item.
    for (testsupport::SynthesizerAction& action : actions)
        action.send = [&x3, send = std::move(action.send)](Random& random) {
            x3.panelUsedSinceTheProgramsItem = true;
            return send(random);
        };
    return actions;
}

class HalvaneRandomUser : public x3test::HalvaneTest, public ::testing::WithParamInterface<std::string> {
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

    std::optional<testsupport::RandomUserSession> session;
    const QString startFolder = QDir::currentPath();
};

TEST_P(HalvaneRandomUser, RandomActionsLeaveTheProgramWhole) {
    // The rounds take the members of the family in turn.
    const uint64_t seed = testsupport::roundSeed(GetParam());
    x3->member = testsupport::roundModel(seed, Members);
    ASSERT_NO_FATAL_FAILURE(startProgram());
    // The program's own message and confirm windows, questions in the toolkit's box.
    session.emplace("halvane", halvane::confirmWindowPresenter(halvane::messageWindowPresenter({})),
                    halvanetest::displayRules());
    // The files the dialogs offer: whatever the program keeps in its folder, and an empty file of
    // each kind it reads.
    session->offerFilesOf(home.path(), {"*"});
    ASSERT_NO_FATAL_FAILURE(
        session->offerEmptyFiles({"npl", "ncl", "kfx", "drl", "ncp", "nsq", "_x3", "nal", "01g", "drk", "x_a", "x_p"}));
    session->playTheSynthesizer(x3Actions(*x3));
    session->startTransfersNowAndThen(x3Transfers());
    X3Agreement agreement(*x3);
    const std::shared_ptr<MidiioLib::VirtualMidiDevice> device = x3->device();
    session->checkAgainstTheSynthesizer({[device] { return halvaneTransferRunning(*device); },
                                         [&agreement] { return agreement.compare(); },
                                         X3Agreement::leftOut()});
    // Every other round at the pace of a MIDI cable, once the program has started.
    const bool wirePaced = testsupport::wirePacedRound(seed);
    device->setWirePaced(wirePaced);
    session->setWirePaced(wirePaced);
    session->sendOnlyOnAFreeCable([device] { return device->cableToProgramIdle(); });
    // The loader's dumps and writes are one step for the user, who leaves the X3's panel alone
    // meanwhile: a program chosen there would be what the next write stores.
    session->leaveThePanelAloneWhile([] { return state().LoaderSendRunning; });
    session->run(GetParam(), halvanetest::everyWindow(), halvanetest::windowOpeners());
}

INSTANTIATE_TEST_SUITE_P(Walked, HalvaneRandomUser,
                         ::testing::ValuesIn(testsupport::windowsOpened(halvanetest::windowOpeners())),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
