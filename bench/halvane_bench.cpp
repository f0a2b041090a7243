// Halvane against the wire: host work per dump, the receive of all data and a bank pull against
// a wire-paced X3, and the start-up. Run by scripts/bench, not by the tests.

#include "BenchReport.h"

#include "halvane/CallPoints.h"
#include "halvane/Forms.h"
#include "halvane/main/BankPull.h"
#include "halvane/main/MainWindow.h"
#include "halvane/main/MessageWindow.h"
#include "halvane/main/ReceiveWindow.h"
#include "halvane/midi/X3Gate.h"
#include "halvane/midi/x3transfer_fixture.h"
#include "support/common/HeadlessWindow.h"
#include "support/halvane/HalvaneWindows.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

using halvane::state;

namespace {

struct DumpKind {
    const char* name;
    QByteArray dump;
};

class HalvaneBench : public x3transfer::X3TransferTest {
protected:
    // Every kind of dump the X3 sends, banks first.
    std::vector<DumpKind> everyDumpKind() const {
        return {
            {"program banks A and B", x3->programBanksDump()},
            {"combination banks A and B", x3->combinationBanksDump()},
            {"drum kits", x3->drumKitsDump()},
            {"global setup", x3->globalDump()},
            {"single program", x3->programDump(x3->programs[0][7])},
            {"single combination", x3->combinationDump(x3->combinations[0][7])},
        };
    }

    // Everything that crossed either way since the last call, in bytes.
    int64_t takeWireBytes() {
        const int64_t toProgram = x3->device()->bytesSentToProgram();
        const int64_t bytes = bench::wireBytes(x3->received()) + (toProgram - m_sentToProgram);
        m_sentToProgram = toProgram;
        x3->clearReceived();
        return bytes;
    }

private:
    int64_t m_sentToProgram = 0;
};

// Receiving, decoding, storing and showing each dump kind, against its wire time.
TEST_F(HalvaneBench, HostWorkPerDump) {
    const std::vector<DumpKind> kinds = everyDumpKind();
    for (const DumpKind& kind : kinds) {
        const auto arrive = [&] {
            x3->send(kind.dump);
            testsupport::drainEvents();
        };
        arrive();
        const double ms = bench::medianMs(9, arrive);
        bench::report("1 host work", QStringLiteral("Halvane %1 (%2 bytes) / its wire time")
                                         .arg(QLatin1String(kind.name))
                                         .arg(kind.dump.size()),
                      ms, bench::wireMs(kind.dump.size()), 0, 0.01, "< 0.01");
    }
}

// The windows a user can have up together in each of the X3's modes (choosing a mode closes the
// windows of the others), the main window among them.
struct ModeWindows {
    const char* mode;
    std::vector<std::string> windows;
};

// Each dump again with every window of a mode open: the host work against the wire time (the banks
// within the mark as without the windows, a single item's figure reported), and how many times each
// open window's display ran for the one dump.
TEST_F(HalvaneBench, HostWorkPerDumpWithEveryWindowOfAModeOpen) {
    halvane::installCallPoints();
    const ModeWindows modes[] = {
        {"program mode", {"AMAIN", "Prg", "PEG", "VDF", "VDA", "FX_K", "Lib_PR", "SndMut", "glbKorg", "PatchView"}},
        {"drum kit mode", {"AMAIN", "DrumS", "DrumSel", "DrLib", "glbKorg"}},
        {"combination mode", {"AMAIN", "Combi", "FX_K", "glbKorg"}},
    };
    const std::vector<DumpKind> kinds = everyDumpKind();
    const auto& registry = halvanetest::everyWindow();
    for (const ModeWindows& mode : modes) {
        for (const std::string& window : mode.windows)
            halvanetest::openWindow(window);
        testsupport::drainEvents();
        QStringList open;
        for (const std::string& window : mode.windows)
            if (halvanetest::shown(QString::fromStdString(window))) open.append(QString::fromStdString(window));
        for (const DumpKind& kind : kinds) {
            const auto arrive = [&] {
                x3->send(kind.dump);
                testsupport::drainEvents();
            };
            const bool single = QByteArray(kind.name).startsWith("single");
            const auto before = bench::displaysRunInShownWindows(registry);
            arrive();
            bench::reportDisplays(QStringLiteral("Halvane %1, %2").arg(QLatin1String(kind.name), QLatin1String(mode.mode)),
                                  before, registry);
            const double ms = bench::medianMs(9, arrive);
            bench::report("1 host work",
                          QStringLiteral("Halvane %1 (%2 bytes) / its wire time, %3 open: %4")
                              .arg(QLatin1String(kind.name))
                              .arg(kind.dump.size())
                              .arg(QLatin1String(mode.mode), open.join(' ')),
                          ms, bench::wireMs(kind.dump.size()), 0, single ? 1e9 : 0.01, single ? "reported" : "< 0.01");
        }
    }
}

// "All Global, Drums, Combis, Programs." in the receive window against an X3 behind MIDI cables:
// the device inquiry, the 500 ms start timer, then the chained requests and their dumps.
TEST_F(HalvaneBench, ReceiveAllDataAgainstAWirePacedX3) {
    x3->device()->setWirePaced(true);
    takeWireBytes();
    halvane::MidiRec* window = halvane::forms().MidiRec.get();
    window->showForm();
    ASSERT_TRUE(testsupport::clickOption(window->CheckMidi[1]));
    QElapsedTimer clock;
    clock.start();
    window->SStart->click();
    ASSERT_TRUE(testsupport::waitUntil([] { return !halvane::X3TransferRuns(halvane::X3TransferKind::ReceiveRun); }, 120000));
    const double ms = bench::elapsedMs(clock);
    EXPECT_EQ(window->Stat->text(), "All Global, Drums, Combis, Programs. received!");
    const int64_t bytes = takeWireBytes();
    bench::report("2 transfer",
                  QStringLiteral("Halvane receive all (%1 bytes) / wire time + 500 ms start timer").arg(bytes), ms,
                  bench::wireMs(bytes) + 500, 0, 1.02, "<= 1.02");
}

// "Pull Current Bank" of combination bank D: per combination a bank select, a program change,
// the 10 ms delay, the request and the 162-byte reply.
TEST_F(HalvaneBench, CombinationBankPullAgainstAWirePacedX3) {
    state().X3EditMode = halvane::X3EditModes::Combination;
    state().CurrentCombinationBank = halvane::X3CombinationBanks::D;
    x3->mode = 0;
    x3->device()->setWirePaced(true);
    takeWireBytes();
    halvane::PullB* pull = halvane::forms().PullB.get();
    const int delayMs = halvane::x3TransferTimers().Timer1->interval();
    QElapsedTimer clock;
    clock.start();
    pull->SSPanel1->click();
    ASSERT_TRUE(testsupport::waitUntil([] { return !halvane::forms().PullB.isLoaded(); }, 120000));
    const double ms = bench::elapsedMs(clock);
    const int64_t bytes = takeWireBytes();
    bench::report("2 transfer",
                  QStringLiteral("Halvane bank pull, 100 combinations (%1 bytes) / wire time + 100 x %2 ms")
                      .arg(bytes)
                      .arg(delayMs),
                  ms, bench::wireMs(bytes) + 100.0 * delayMs, 0, 1.02, "<= 1.02");
}

TEST_F(HalvaneBench, StartUp) {
    bench::reportStartUp("Halvane", QCoreApplication::applicationFilePath());
}

} // namespace

int main(int argc, char** argv) {
    // The start-up as the program's own main does it, up to its first window.
    return bench::benchmarkMain(argc, argv, "Halvane", [] {
        QApplication::setApplicationName(halvane::X3ApplicationTitle);
        halvane::installMessageWindow();
        halvane::installCallPoints();
        halvane::forms().AMAIN->showForm();
    });
}
