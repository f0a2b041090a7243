// Velmora against the wire: host work per dump, "Preload All Ram" against a wire-paced
// Wavestation, the output's pacing, and the start-up. Run by scripts/bench, not by the tests.

#include "BenchReport.h"

#include "platform/midi/MidiPorts.h"
#include "support/common/MidiTestSupport.h"
#include "support/velmora/VelmoraWindows.h"
#include "velmora/CallPoints.h"
#include "velmora/Forms.h"
#include "velmora/librarian/MessageWindow.h"
#include "velmora/midi/RequestChains.h"
#include "velmora/midi/wschains_fixture.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

using namespace velmora;

namespace {

class VelmoraBench : public wschains::ChainFixture {
protected:
    void SetUp() override {
        ChainFixture::SetUp();
        connectSynth(0);
        main = &openEditor();
    }
    f1* main = nullptr;
};

struct DumpKind {
    const char* name;
    QByteArray dump;
};

// Every kind of dump the benchmarks receive, banks first.
std::vector<DumpKind> everyDumpKind() {
    return {
        {"patch bank", wstest::patchBankDump(0)},
        {"performance bank", wstest::performanceBankDump(0)},
        {"wave-sequence bank", wstest::waveSequenceBankDump(0)},
        {"single patch", wstest::WsDumpBuilder::patch(0, 5).name("Bench patch").message()},
        {"single performance", wstest::WsDumpBuilder::performance(0, 5).name("Bench perf").message()},
    };
}

// Receiving, decoding, listing, caching and showing each dump kind, against its wire time.
TEST_F(VelmoraBench, HostWorkPerDump) {
    const std::vector<DumpKind> kinds = everyDumpKind();
    for (const DumpKind& kind : kinds) {
        arrive(kind.dump); // the first run loads what the later ones reuse
        const double ms = bench::medianMs(9, [&] { arrive(kind.dump); });
        bench::report("1 host work", QStringLiteral("Velmora %1 (%2 bytes) / its wire time")
                                         .arg(QLatin1String(kind.name))
                                         .arg(kind.dump.size()),
                      ms, bench::wireMs(kind.dump.size()), 0, 0.01, "< 0.01");
    }
}

// Each dump again with every window open that a user can have up together: the host work against
// the wire time (the banks within the mark as without the windows, a single item's figure
// reported), and how many times each open window's display ran for the one dump.
TEST_F(VelmoraBench, HostWorkPerDumpWithEveryWindowOpen) {
    // Shown as they are, without the user's way to each: the performance and patch editors, the
    // effects, the wave sequences and the organiser side by side with the main window.
    const std::vector<forms::Form*> windows = {
        velmora::forms().exf1.get(), velmora::forms().zon.get(), velmora::forms().v1.get(),
        velmora::forms().pcnt.get(), velmora::forms().env.get(),  velmora::forms().enva.get(),
        velmora::forms().vec.get(),  velmora::forms().waveseq.get(), velmora::forms().util.get()};
    for (forms::Form* window : windows)
        window->showForm();
    testsupport::drainEvents();
    QStringList open;
    for (const testsupport::RegisteredWindow& entry : velmoratest::everyWindow())
        if (QWidget* window = entry.window(); window && window->isVisible()) open.append(QLatin1String(entry.name));
    const std::vector<DumpKind> kinds = everyDumpKind();
    const auto& registry = velmoratest::everyWindow();
    for (const DumpKind& kind : kinds) {
        const bool single = QByteArray(kind.name).startsWith("single");
        const auto before = bench::displaysRunInShownWindows(registry);
        arrive(kind.dump);
        bench::reportDisplays(QStringLiteral("Velmora %1").arg(QLatin1String(kind.name)), before, registry);
        const double ms = bench::medianMs(9, [&] { arrive(kind.dump); });
        bench::report("1 host work",
                      QStringLiteral("Velmora %1 (%2 bytes) / its wire time, open: %3")
                          .arg(QLatin1String(kind.name))
                          .arg(kind.dump.size())
                          .arg(open.join(' ')),
                      ms, bench::wireMs(kind.dump.size()), 0, single ? 1e9 : 0.01, single ? "reported" : "< 0.01");
    }
}

// "Preload All Ram" on each model against a Wavestation behind MIDI cables: the chain is driven by
// the replies and has no delays of its own, so its time is the wire time of what crossed.
TEST_F(VelmoraBench, PreloadAllRamAgainstAWirePacedWavestation) {
    const struct {
        WsModel model;
        const char* name;
    } models[] = {{WsModel::SR, "SR"}, {WsModel::AD, "A/D"}, {WsModel::EX, "EX"}};
    synth->device().setWirePaced(true);
    for (const auto& m : models) {
        setModel(m.model);
        takeReceived();
        const qint64 sentBefore = synth->device().bytesSentToProgram();
        // A chain that stalls ends the run (and shows as far off its mark) instead of hanging.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] {
            state().PreloadStep = 0;
            velmora::forms().state.unload();
        });
        guard.start(150000);
        QElapsedTimer clock;
        clock.start();
        PreloadAllRam();
        // The chain ends on its last bank with the step at PreloadChainOver (a cancelled one at 0), and
        // nothing waits any more. A condition that never holds would add the whole wait to the figure.
        const bool over = testsupport::waitUntil(
            [] { return state().PreloadStep == PreloadChainOver && velmora::WhatRuns().idle(); }, 5000);
        const double ms = bench::elapsedMs(clock);
        EXPECT_TRUE(over) << m.name;
        const int64_t bytes = bench::wireBytes(takeReceived()) + (synth->device().bytesSentToProgram() - sentBefore);
        bench::report("2 transfer", QStringLiteral("Velmora Preload All Ram, %1 (%2 bytes) / wire time")
                                        .arg(QLatin1String(m.name))
                                        .arg(bytes),
                      ms, bench::wireMs(bytes), 0, 1.02, "<= 1.02");
    }
}

// The output's pacing on a real event loop: a 37,493-byte dump through the program's output port,
// timed until its last byte has crossed to the device.
TEST_F(VelmoraBench, OutputPacing) {
    const QByteArray dump = testsupport::sysexOfLength(37493);
    synth->answering = false;
    synth->device().setWirePaced(true);
    takeReceived();
    MidiioLib::MIDIOutput output;
    ASSERT_TRUE(output.open(0));
    QElapsedTimer clock;
    clock.start();
    output.sendSysex(dump);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !synth->device().received().isEmpty(); }, 30000));
    const double ms = bench::elapsedMs(clock);
    // As a rate: bytes a second achieved against 3,125.
    bench::report("3 pacing", QStringLiteral("37,493-byte SysEx: bytes a second achieved / 3,125"),
                  dump.size() * 1000.0 / ms, 3125, 0.98, 1.0, "0.98 .. 1");
}

TEST_F(VelmoraBench, StartUp) {
    bench::reportStartUp("Velmora", QCoreApplication::applicationFilePath());
}

} // namespace

int main(int argc, char** argv) {
    // The start-up as the program's own main does it, up to its first window.
    return bench::benchmarkMain(argc, argv, "Velmora", [] {
        QApplication::setApplicationName("Velmora");
        velmora::installMessageWindow();
        velmora::installCallPoints();
        velmora::forms().intr->showForm();
    });
}
