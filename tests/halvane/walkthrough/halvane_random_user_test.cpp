#include "halvane/CallPoints.h"
#include "halvane/Forms.h"
#include "halvane/State.h"
#include "halvane/library/ConfirmWindow.h"
#include "halvane/main/MainWindow.h"
#include "halvane/main/MessageWindow.h"
#include "halvane/main/StartUp.h"
#include "halvane/main/WriteDialog.h"
#include "halvane/editors/ProgramEditorWindow.h"
#include "halvane/midi/BankPull.h"
#include "halvane/midi/ReceiveWindow.h"
#include "halvane/midi/TransmitWindow.h"
#include "halvane/midi/X3Ports.h"
#include "halvane/midi/X3Transfers.h"
#include "halvane/library/LibraryWindow.h"
#include "support/common/HeadlessWindow.h"
#include "support/common/MenuClicks.h"
#include "support/common/RandomUser.h"
#include "support/common/Walkthrough.h"
#include "support/halvane/HalvaneWindows.h"
#include "support/halvane/SimulatedX3.h"
#include "support/halvane/X3DumpBuilder.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTableWidgetItem>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolBar>

#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <optional>
#include <random>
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
    return halvane::X3RunningTransfer() != halvane::X3TransferKind::None || !device.cableToProgramIdle() ||
           !device.cableFromProgramIdle();
}

bool loaderSends() {
    return halvane::X3TransferRuns(halvane::X3TransferKind::LoaderSend);
}

QString recordText(const QByteArray& record) {
    return QStringLiteral("\"%1\" %2")
        .arg(QString::fromLatin1(record.left(10)), QString::fromLatin1(record.toHex()));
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

    X3Agreement(x3test::SimulatedX3& x3, std::shared_ptr<MidiioLib::VirtualMidiDevice> device)
        : m_x3(x3), m_device(std::move(device)) {
        x3.onStored = [this](int function, int bank, int number) { stored(function, bank, number); };
        x3.onRefused = [this](int function, int bank, int number) { refused(function, bank, number); };
        m_device->setOnDelivered([this](const MidiioLib::MidiMessage& message, const QString&) { arrived(message); });
    }
    ~X3Agreement() {
        m_x3.onStored = {};
        m_x3.onRefused = {};
        m_device->setOnDelivered({});
    }

    // Asked for when no transfer runs and nothing is on a cable: no write is on its way.
    std::vector<testsupport::HeldValue> compare() {
        for (const auto& [place, value] : m_writesFollowed)
            m_values.push_back(value);
        m_writesFollowed.clear();
        std::vector<testsupport::HeldValue> values(m_values.begin(), m_values.end());
        m_values.clear();
        return values;
    }

    // At every turn of the round: whether a write or a dump may be on its way, what Halvane held
    // meanwhile, and which banks may still enter Halvane's memory.
    bool follow() {
        ++m_moment;
        look();
        return halvaneTransferRunning(*m_device);
    }

    static QStringList leftOut() {
        return {
            "Halvane's banks between transfers: its memory is its own library, changed without sending; "
            "compared when the X3 stores a write or a transmission",
            "the current program or combination: chosen from Halvane's memory, which is its own library",
            "a write after the X3's panel changed its edit buffer between the item the program sent and the "
            "write (at the wire's pace both are on the cable for a while): the X3 stores what its panel chose",
            "a write Halvane took banks of its kind in after it stored the write in its memory, before the X3 "
            "stored it: they replaced the write there with what the X3 held when it sent them",
            "a write whose place Halvane's memory changed after it held the write's item there, while the write "
            "was on its way (a bank made new, a file loaded): its memory is its own library",
            "a write a later write to the same place followed on the cable (at the wire's pace): Halvane "
            "stored the later item in its memory as it sent it; the later write is compared",
            "the X3's edit-buffer, mode and bank changes while the Combination Loader sends: the loader "
            "stores its writes in Halvane's memory as it starts, and the user leaves that part of the "
            "X3's panel alone until the last write went out",
            "the effects' mix levels: the simulated X3 does not place them in an item's effect block; "
            "every write sends its item whole first",
        };
    }

    // What the round compared and left out, for its closing lines.
    QString summary() const {
        return QStringLiteral("%1 writes compared, %2 left out (%3 after its panel changed its edit buffer, %4 "
                              "with banks of their kind taken in between, %5 followed by a write to the "
                              "same place, %6 with their place changed in Halvane's memory since); %7 "
                              "transmissions compared")
            .arg(m_writesCompared - m_leftOutForALaterWrite)
            .arg(m_leftOutAfterThePanel + m_leftOutForBanks + m_leftOutForALaterWrite + m_leftOutChangedSince)
            .arg(m_leftOutAfterThePanel)
            .arg(m_leftOutForBanks)
            .arg(m_leftOutForALaterWrite)
            .arg(m_leftOutChangedSince)
            .arg(m_transmissionsCompared);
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
        return halvane::X3TransferHoldsTheX3() || !state().X3HeldSends.isEmpty() || !m_device->cableFromProgramIdle();
    }
    // Those, or one in the X3's hands.
    bool writesMayBeOnTheirWay() const { return writesMayComeBehind() || m_x3.takingAMessage(); }

    // What this moment tells: no write on its way, or banks taken in by now.
    void look() {
        if (!writesMayBeOnTheirWay()) {
            m_noWriteOnItsWayAt = m_moment;
            m_heldSinceNoneOnItsWay.clear();
        } else if (Banks now = banksNow(); m_heldSinceNoneOnItsWay.empty() || m_heldSinceNoneOnItsWay.back() != now) {
            m_heldSinceNoneOnItsWay.push_back(std::move(now));
        }
        const bool inputEmpty = !halvane::X3PortsSetUp() || halvane::X3SysexInput().queuedCount() == 0;
        for (int kind = 0; kind < BankKinds; ++kind)
            if (m_bankWaiting[kind]) {
                m_bankTakenBy[kind] = m_moment;
                m_bankWaiting[kind] = !inputEmpty;
            }
    }

    // A message of the X3 reaches Halvane's input (before the input queues it).
    void arrived(const MidiioLib::MidiMessage& message) {
        ++m_moment;
        look();
        const QByteArray& bytes = message.sysex;
        if (bytes.size() < 5 || !bytes.startsWith(QByteArray::fromHex("F042")) || quint8(bytes[3]) != 0x35) return;
        const quint8 function = quint8(bytes[4]);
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
        m_values.push_back({function == 0x11 ? "the program banks" : "the combination banks",
                            QStringLiteral("the write to bank %1 number %2").arg(bank).arg(number),
                            QStringLiteral("a write the X3 stores"), QStringLiteral("refused")});
    }

    x3test::SimulatedX3& m_x3;
    std::shared_ptr<MidiioLib::VirtualMidiDevice> m_device;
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
    std::array<int, BankKinds> m_bankTakenBy{-1, -1};
    // What Halvane held since the last moment nothing of its could be on its way to the X3, each
    // change once, oldest first.
    std::vector<Banks> m_heldSinceNoneOnItsWay;
    int m_writesCompared = 0;
    int m_leftOutAfterThePanel = 0;
    int m_leftOutForBanks = 0;
    int m_leftOutForALaterWrite = 0;
    int m_leftOutChangedSince = 0;
    int m_transmissionsCompared = 0;
};

// What the X3 sends without being asked while the user works: the status replies of a write or a
// dump nobody waits for, a program or combination dumped from its front panel, a change of mode, a
// program chosen on its panel (bank select and program change on the global channel), a key played
// on it, and the dumps of its MIDI dump page (program and combination banks, drum kits, global
// setup, sequencer data, all data). Everything the receive path and the input take but the
// inquiry's reply and the card's names, which come only when asked for. The X3 keeps track of what
// it sent, as the chosen program becomes its edit buffer. While the combination loader sends, the
// user leaves the part of its panel alone that changes its edit buffer, its mode or its banks.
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
            x3.send((x3.*dump)(x3.*editBuffer));
            return QStringLiteral("bank %1 number %2").arg(bank).arg(number);
        };
    };
    const std::function<bool()> duringTheLoader = loaderSends;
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
             x3.mode = below(random, 5); // combination play and edit, program play and edit, sequencer
             QByteArray message = QByteArray::fromHex("F04230354E0000F7");
             message[2] = char(0x30 + x3.globalChannel);
             message[5] = char(x3.mode);
             x3.send(message);
             return QStringLiteral("mode %1").arg(x3.mode);
         },
         duringTheLoader},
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
             x3.panelUsedSinceTheProgramsItem = true;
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
        {"a program banks dump", dump(&x3test::SimulatedX3::programBanksDump), duringTheLoader},
        {"a combination banks dump",
         dump(&x3test::SimulatedX3::combinationBanksDump), duringTheLoader},
        {"a drum kits dump", dump(&x3test::SimulatedX3::drumKitsDump), duringTheLoader},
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
         },
         duringTheLoader},
        {"a damaged dump", [&x3](Random& random) { return sendDamaged(x3, random); }},
    };
    return actions;
}

// While the combination loader sends, the user goes on in the windows it leaves open: a mode
// button of the main window, the editor of the mode (opened from the main window's Edit button),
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

    std::optional<testsupport::RandomUserSession> session;
    const QString startFolder = QDir::currentPath();
};

class HalvaneRandomUser : public RandomUserInHalvane, public ::testing::WithParamInterface<std::string> {};

TEST_P(HalvaneRandomUser, RandomActionsLeaveTheProgramWhole) {
    // The rounds take the members of the family in turn.
    const uint64_t seed = testsupport::roundSeed(GetParam());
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
    ASSERT_NO_FATAL_FAILURE(
        session->offerEmptyFiles({"npl", "ncl", "kfx", "drl", "ncp", "nsq", "_x3", "nal", "01g", "drk", "x_a", "x_p"}));
    const std::shared_ptr<MidiioLib::VirtualMidiDevice> device = x3->device();
    X3Agreement agreement(*x3, device);
    session->playTheSynthesizer(x3Actions(*x3));
    session->startTransfersNowAndThen(x3Transfers());
    session->checkAgainstTheSynthesizer(
        {[&agreement] { return agreement.follow(); }, [&agreement] { return agreement.compare(); },
         X3Agreement::leftOut()});
    // Every other round at the pace of a MIDI cable, once the program has started.
    const bool wirePaced = testsupport::wirePacedRound(seed);
    device->setWirePaced(wirePaced);
    session->setWirePaced(wirePaced);
    session->sendOnlyOnAFreeCable([device] { return device->cableToProgramIdle(); });
    session->goElsewhereWhile(loaderSends, elsewhereDuringTheSend);
    session->run(GetParam(), halvanetest::everyWindow(), halvanetest::windowOpeners());
    fprintf(stderr, "random user in %s: against the X3: %s\n", GetParam().c_str(), qPrintable(agreement.summary()));
}

INSTANTIATE_TEST_SUITE_P(Walked, HalvaneRandomUser,
                         ::testing::ValuesIn(testsupport::windowsOpened(halvanetest::windowOpeners())),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// The check's own test: every write the X3 stores is compared, but for one a bank of its kind
// replaced in Halvane's memory between Halvane storing it and the X3 storing it. The user renames
// the current program in the write dialog and writes it to bank A. Stored as sent, Halvane and the
// X3 agree. With its item lost on the cable the X3 stores what its edit buffer held (the item
// written before), and the check fails on that write, even when a later write to the same place,
// stored as sent, made the two agree again there. Banks the X3 sent while it took the write (with the record the
// place held before) and Halvane took meanwhile replace the write there: left out, though Halvane
// then holds the old record. Banks Halvane took before the write change nothing of it: compared.
TEST_F(RandomUserInHalvane, TheCheckComparesEveryWriteNoBankOfItsKindReplaced) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    const std::shared_ptr<MidiioLib::VirtualMidiDevice> device = x3->device();
    const auto banksTaken = [&device] {
        return device->everythingDelivered() && halvane::X3SysexInput().queuedCount() == 0;
    };
    enum Banks { NoBanks, BanksWhileTheX3TakesTheWrite, BanksBeforeTheWrite };
    const struct {
        const char* name;
        int number;
        int itemsLost;
        Banks banks;
        const char* again; // the name of a later write to the same place, stored as sent
        bool fails;
        int leftOut; // for banks of its kind taken in between
    } cases[] = {
        {"Stored", 10, 0, NoBanks, nullptr, false, 0},
        {"ItemLost", 11, 1, NoBanks, nullptr, true, 0},
        {"LostAgain", 14, 1, NoBanks, "Again", true, 0},
        {"Replaced", 12, 0, BanksWhileTheX3TakesTheWrite, nullptr, false, 1},
        {"After", 13, 0, BanksBeforeTheWrite, nullptr, false, 0},
    };
    halvanetest::openWindow("Prg");
    ASSERT_TRUE(shown("Prg"));
    const auto write = [&](const char* name, int number) {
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
        ASSERT_TRUE(processEventsUntil([&] { return written && !halvaneTransferRunning(*device); }));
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
            if (c.banks != BanksWhileTheX3TakesTheWrite) return;
            x3->send(x3->programBanksDump());
            ASSERT_TRUE(processEventsUntil(banksTaken));
        };
        ASSERT_NO_FATAL_FAILURE(write(c.name, c.number));
        x3->onWriteArriving = {};
        const QByteArray held = state().programBanks.record(0, c.number);
        const QByteArray stored = x3->programs[0][c.number];
        EXPECT_EQ(stored.left(10), c.itemsLost ? editBuffer.left(10) : QByteArray(c.name).leftJustified(10, ' '));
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
        EXPECT_EQ(agreement.summary(),
                  QStringLiteral("%1 writes compared, %2 left out (0 after its panel changed its edit buffer, %2 with "
                                 "banks of their kind taken in between, 0 followed by a write to the same place, 0 "
                                 "with their place changed in Halvane's memory since); 0 transmissions compared")
                      .arg(writes - c.leftOut)
                      .arg(c.leftOut));
    }
}

} // namespace
