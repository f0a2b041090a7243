#include "support/common/HeadlessWindow.h"
#include "support/common/MenuClicks.h"
#include "support/common/RandomUser.h"
#include "support/common/Walkthrough.h"
#include "support/velmora/MultisetBankBuilder.h"
#include "support/velmora/SimulatedWavestation.h"
#include "support/velmora/VelmoraFixture.h"
#include "support/velmora/VelmoraWindows.h"
#include "support/velmora/WaveSequenceBankBuilder.h"
#include "support/velmora/WsDumpBuilder.h"
#include "velmora/CallPoints.h"
#include "velmora/Forms.h"
#include "velmora/State.h"
#include "velmora/librarian/MessageWindow.h"
#include "velmora/midi/RequestChains.h"

#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <optional>
#include <random>
#include <string>

// A random user in every window the walk opens: the program started as the walk starts it, against
// the simulated Wavestation, the window opened as the walk opens it, then thousands of random
// actions in it with the program's own message window and the toolkit's file dialogs answered at
// random, while the Wavestation now and then sends what it sends by itself. RANDOM_USER_SEED
// replays a seed, RANDOM_USER_ACTIONS sets how many actions a window gets, RANDOM_USER_TRACE=1
// names each action as it is taken; scripts/random-user runs it long.
namespace {

using testsupport::processEventsUntil;
using velmoratest::shown;

QByteArray bytes(std::initializer_list<int> values) {
    QByteArray result;
    for (int value : values)
        result.append(char(value));
    return result;
}

int below(std::mt19937_64& random, int bound) {
    return int(random() % uint64_t(bound));
}

// The bank codes of the RAM, ROM and card banks: RAM 1, RAM 2, ROM, card, RAM 3.
constexpr int Banks = 5;

QString bankAndNumber(int bank, int number) {
    return QStringLiteral("bank %1 number %2").arg(bank).arg(number);
}

// What the Wavestation sends without being asked while the user works: the status of a write
// nobody waits for (its YES key pressed on a write page), a patch or performance and whole banks
// dumped from its front panel, its multisets, system setup and micro-tune scales, and a program
// change as its performance keys send. Everything the receive path takes but the inquiry's reply,
// which comes only when asked for. The multisets as the model in use packs them (`ad`).
testsupport::SynthesizerActions wavestationActions(wstest::SimulatedWavestation& synth, bool ad) {
    using Random = std::mt19937_64;
    const auto send = [&synth](const QByteArray& message) { synth.device().sendToProgram(message); };
    const auto status = [send, &synth](int function) {
        return [send, &synth, function](Random&) {
            send(wstest::statusReply(function, synth.globalChannel));
            return QString();
        };
    };
    // One item of a bank, or a whole bank, of the RAM, ROM and card banks.
    const auto item = [send, &synth](wstest::WsDumpBuilder (*dump)(int, int, int), int items) {
        return [send, &synth, dump, items](Random& random) {
            const int bank = below(random, Banks), number = below(random, items);
            send(dump(bank, number, synth.globalChannel)
                     .name("Panel " + QByteArray::number(number))
                     .message());
            return bankAndNumber(bank, number);
        };
    };
    const auto bank = [send, &synth](QByteArray (*dump)(int, const QList<QByteArray>&, int),
                                     const char* firstName) {
        return [send, &synth, dump, firstName](Random& random) {
            const int bank = below(random, Banks);
            send(dump(bank, {firstName}, synth.globalChannel));
            return QStringLiteral("bank %1").arg(bank);
        };
    };
    return {
        {"write completed (F0 42 3n 28 21 F7)", status(0x21)},
        {"write error (F0 42 3n 28 22 F7)", status(0x22)},
        {"a patch dump", item(&wstest::WsDumpBuilder::patch, 35)},
        {"a performance dump", item(&wstest::WsDumpBuilder::performance, 50)},
        {"a patch bank dump", bank(&wstest::patchBankDump, "Panel Patch")},
        {"a performance bank dump", bank(&wstest::performanceBankDump, "Panel Perf")},
        {"a wave sequence bank dump", bank(&wstest::waveSequenceBankDump, "Panel Seq")},
        {"a multiset bank dump",
         [send, &synth, ad](Random&) {
             // Only the SR's bank has name slots.
             send(ad ? wstest::MultisetBankBuilder::adOrEx(synth.globalChannel).message()
                     : wstest::MultisetBankBuilder::sr(synth.globalChannel).name(0, "Panel Set").message());
             return QString();
         }},
        {"a system setup dump",
         [send](Random&) {
             send(wstest::systemSetupDump({}));
             return QString();
         }},
        {"a micro-tune dump",
         [send, &synth](Random& random) {
             const int scale = below(random, 12), note = below(random, 12), offset = below(random, 199) - 99;
             send(wstest::microTuneDump({{scale, note, offset}}, synth.globalChannel));
             return QStringLiteral("scale %1 note %2 offset %3").arg(scale).arg(note).arg(offset);
         }},
        {"a program change",
         [send, &synth](Random& random) {
             const int number = below(random, 128);
             send(bytes({0xC0 | synth.globalChannel, number}));
             return QStringLiteral("number %1").arg(number);
         }},
    };
}

// A run that once found a fault: its window, seed and number of actions.
struct ReplayedRun {
    const char* window;
    uint64_t seed;
    int actions;
};

class RandomUserInVelmora : public testsupport::VelmoraFixture {
protected:
    void SetUp() override {
        testsupport::VelmoraFixture::SetUp();
        device = addSynth();
        synth = std::make_unique<wstest::SimulatedWavestation>(device);
        synth->setReply(bytes({0x0E, 0x00}), wstest::systemSetupDump({}));
        synth->setReply(bytes({0x08}), wstest::microTuneDump({{0, 0, 10}}));
        synth->setReply(bytes({0x0C, 0x00}), wstest::WaveSequenceBankBuilder(0)
                                                 .chain(0, 1, {{0, 40, 0, 0, 24, 24, 99}, {0, 41, 0, 0, 24, 24, 99}})
                                                 .message());
        velmora::installCallPoints();
    }

    void TearDown() override {
        session.reset();
        testsupport::VelmoraFixture::TearDown();
    }

    // The start as the walk makes it: the splash and its tick, the Wavestation chosen in the MIDI
    // window, the main window, every RAM bank preloaded and the first performance chosen.
    void startProgram() {
        showSplash();
        ASSERT_TRUE(processEventsUntil([] { return shown("intr"); }));
        velmora::forms().intr->mdnnd_Timer();
        ASSERT_TRUE(processEventsUntil([] { return shown("joys"); }));
        velmoratest::openWindow("md");
        ASSERT_TRUE(processEventsUntil([] { return shown("md"); }));
        velmora::md& setup = *velmora::forms().md.get();
        velmoratest::chooseTheWavestation(setup);
        QTest::mouseClick(setup.welcl, Qt::LeftButton);
        velmoratest::openWindow("f1");
        ASSERT_TRUE(shown("f1"));
        velmora::f1& main = *velmora::forms().f1.get();
        ASSERT_TRUE(testsupport::chooseMenuPath(main.menuBar(), {"Midi", "Preload All Ram"}));
        ASSERT_TRUE(processEventsUntil(
            [] { return velmora::state().PreloadStep == velmora::PreloadChainOver && !shown("state"); }, 20000));
        ASSERT_TRUE(testsupport::clickListRow(main.comboperf[1], 0));
        processEventsUntil([&] { return !main.sper->text().isEmpty(); });
    }

    // The model chosen from the main window's menu, which ends the program; then a new run of it.
    void startAsTheAD() {
        velmoratest::openWindow("f1");
        ASSERT_TRUE(testsupport::chooseMenuPath(velmora::forms().f1->menuBar(), {"Wavestation", "Wavestation AD"}));
        testsupport::processPendingEvents();
        ASSERT_FALSE(velmora::forms().f1.isLoaded());
        velmora::state() = velmora::VelmoraState{};
        ASSERT_NO_FATAL_FAILURE(startProgram());
        ASSERT_EQ(velmora::state().SynthModel, 1);
    }

    // The files the dialogs offer: the banks the preload wrote, a micro-tune scale, a wave
    // sequence, and a file of each kind cut short.
    void offerFiles() {
        session->offerFilesOf(home.path(), {"*.syx", "*.fx_"});
        session->offerFile("scale.tsl", wstest::microTuneDump({{0, 3, 20}}));
        session->offerFile("one step.wss", "1    Forwa1    1    1    0    032  99   24   24   0    0    ");
        session->offerFile("cut short.syx", readHomeFile("Patch Bank 1.syx").left(300));
        session->offerEmptyFiles({"wph", "wpr", "wss", "tsl", "mlt", "wad", "fx_", "ini"});
    }

    // The program started as the walk starts it and the random user in the window `name`: the run CI
    // gives it, or the run `replay` names.
    void runIn(const std::string& name, const std::optional<ReplayedRun>& replay = std::nullopt) {
        // The multisets as the model in use packs them.
        const bool ad = velmoratest::onlyOnTheAD(name);
        synth->setReply(bytes({0x06}),
                        (ad ? wstest::MultisetBankBuilder::adOrEx() : wstest::MultisetBankBuilder::sr()).message());
        ASSERT_NO_FATAL_FAILURE(startProgram());
        if (ad) ASSERT_NO_FATAL_FAILURE(startAsTheAD());
        // The program's own message window, questions in the toolkit's box.
        session.emplace("velmora", velmora::messageWindowPresenter({}), velmoratest::displayRules());
        ASSERT_NO_FATAL_FAILURE(offerFiles());
        session->playTheSynthesizer(wavestationActions(*synth, ad));
        const auto& registry = velmoratest::everyWindow();
        if (!replay) {
            // The panel instruction goes at the first click in it and opens again only once the
            // editor's command button is back, a moment later: a fifth of the actions open it some
            // two dozen times.
            session->run(name, registry, velmoratest::windowOpeners(), name == "adex" ? 0.2 : 1.0);
            return;
        }
        const auto window = std::find_if(registry.begin(), registry.end(),
                                         [&](const testsupport::RegisteredWindow& entry) { return name == entry.name; });
        ASSERT_NE(window, registry.end());
        // As the run that found the fault went: the user alone.
        testsupport::runRandomUser("velmora", *window, registry, velmoratest::windowOpeners().at(name), replay->seed,
                                   replay->actions, session->files(), velmoratest::displayRules());
    }

    std::optional<testsupport::RandomUserSession> session;
    std::shared_ptr<MidiioLib::VirtualMidiDevice> device;
    std::unique_ptr<wstest::SimulatedWavestation> synth;
};

class VelmoraRandomUser : public RandomUserInVelmora, public ::testing::WithParamInterface<std::string> {};

TEST_P(VelmoraRandomUser, RandomActionsLeaveTheProgramWhole) {
    runIn(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Walked, VelmoraRandomUser,
                         ::testing::ValuesIn(testsupport::windowsOpened(velmoratest::windowOpeners())),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// Runs that once found a fault. Some used a window after it was deleted: "Exit" unloads its window
// once the event loop comes round, and a button clicked before that opened a message or file dialog
// whose own loop ran the unload, while the button's handler waited to go on with its window. One
// waited for good: "Save Bank to HD" asked for a bank, "Exit" had closed the window, and the bank's
// save dialog came up between two openings of the window, where nobody answered it.
class VelmoraRandomUserReplay : public RandomUserInVelmora, public ::testing::WithParamInterface<ReplayedRun> {};

TEST_P(VelmoraRandomUserReplay, TheRunThatFoundAFaultLeavesTheProgramWhole) {
    runIn(GetParam().window, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Found, VelmoraRandomUserReplay,
                         ::testing::Values(
                             // A USER scale's reminder, then the scale chosen on the deleted window.
                             ReplayedRun{"tune", 5300042, 200},
                             // The organiser's "File": the dialog and "not a bank file" message.
                             ReplayedRun{"util", 5300131, 520},
                             // "No performance selected!" from a part of the statistics.
                             ReplayedRun{"wsstat", 5300038, 2000},
                             // The organiser's bank save dialog, come up by itself after "Exit".
                             ReplayedRun{"util", 6100037, 1500}),
                         [](const ::testing::TestParamInfo<ReplayedRun>& info) {
                             return std::string(info.param.window) + "_" + std::to_string(info.param.seed);
                         });

} // namespace
