#include "platform/forms/ProgramEnd.h"
#include "platform/forms/ProgramEndWindow.h"
#include "platform/midi/MidiPorts.h"
#include "platform/midi/ProceduresUnderWay.h"
#include "platform/midi/VirtualMidi.h"
#include "support/common/MidiTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

using namespace MidiioLib;

namespace {

// How long a test lets the program run before it gives up on its end: far beyond the few seconds
// on the cable, as a busy machine may run the event loop late.
constexpr int GiveUpMs = 60000;

QString screenshotFolder() {
    const QString folder = QCoreApplication::applicationDirPath() + "/forms-screenshots";
    QDir().mkpath(folder);
    return folder;
}

// What the end window showed, each time it looked different.
struct Shown {
    QString sending;
    QString bytesLeft;
    bool operator==(const Shown&) const = default;
};

// A program with one window and an output to a wire-paced synthesizer, run in the toolkit's own
// event loop as the program runs: its window's close ends it.
class ProgramEnd : public ::testing::Test {
protected:
    void SetUp() override {
        backend = &installVirtualMidiBackend();
        synth = backend->addDevice("Synth");
        ASSERT_TRUE(output.open(0));
        synth->setWirePaced(true);
    }
    void TearDown() override {
        forms::endEarlierRunNow();
        output.close();
    }

    // Sends `dump`, then closes the window (the program's end closes its output after sending), and
    // runs the event loop until the program quits. `whileShown` runs at each look at the end window.
    // Whether the program quit by itself.
    bool sendAndEnd(const QByteArray& dump, forms::ProgramEnding ending,
                    const std::function<void(forms::ProgramEndWindow&)>& whileShown = {}) {
        QWidget window;
        window.show();
        QObject thisRun;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, &thisRun, [&] {
            receivedAtTheEnd = synth->received();
            windowAtTheEnd = forms::ProgramEndWindow::shown() != nullptr;
        });
        ending.unloadAll = [&] {
            if (unloadWindowTimers) unloadWindowTimers();
            output.closeAfterSending();
            window.close();
        };
        QTimer::singleShot(0, &thisRun, [&] {
            output.sendSysex(dump);
            // As a main window's close does: a procedure under way asks the end again later.
            if (!forms::endWaitsForProcedures(ending.synthesizer, [&] { forms::endProgram(ending); }))
                forms::endProgram(ending);
        });
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, &thisRun, [&] {
            forms::ProgramEndWindow* shown = forms::ProgramEndWindow::shown();
            if (!shown) return;
            const Shown now{shown->Sending->text(), shown->BytesLeft->isVisible() ? shown->BytesLeft->text() : ""};
            if (seen.isEmpty() || seen.back() != now) seen.append(now);
            if (whileShown) whileShown(*shown);
        });
        look.start(20);
        bool quitByItself = true;
        QTimer::singleShot(GiveUpMs, &thisRun, [&] {
            quitByItself = false;
            QCoreApplication::quit();
        });
        QCoreApplication::exec();
        return quitByItself;
    }

    VirtualMidiBackend* backend = nullptr;
    std::shared_ptr<VirtualMidiDevice> synth;
    MIDIOutput output;
    QList<Shown> seen;
    QList<QByteArray> receivedAtTheEnd;
    bool windowAtTheEnd = true;
    // What unloading the program's windows does besides closing the output and the window.
    std::function<void()> unloadWindowTimers;
};

// 6,250 bytes take two seconds on the cable. The window names the X3, counts the seconds and the
// bytes down as they go, offers nothing to stop the dump (its close and Escape do nothing), and the
// program quits once the last byte has arrived, the window gone.
TEST_F(ProgramEnd, TheEndWindowCountsDownWhatStillGoesOutAndTheProgramQuitsOnceItArrived) {
    const QByteArray dump = testsupport::sysexOfLength(6250);
    bool pictureTaken = false;
    bool stayedUp = true;
    const bool quit = sendAndEnd(dump, {.synthesizer = "the X3"}, [&](forms::ProgramEndWindow& window) {
        if (pictureTaken) return;
        pictureTaken = true;
        window.grab().save(screenshotFolder() + "/program-end-sending.png");
        window.close();
        QTest::keyClick(&window, Qt::Key_Escape);
        stayedUp = window.isVisible();
    });
    ASSERT_TRUE(quit);
    EXPECT_EQ(receivedAtTheEnd, QList<QByteArray>{dump});
    EXPECT_FALSE(windowAtTheEnd);
    EXPECT_TRUE(stayedUp);

    ASSERT_GE(seen.size(), 2);
    const QRegularExpression sending("^Sending to the X3: (\\d+) s left$");
    // The last look may catch the last byte alone on the cable: "1 byte left".
    const QRegularExpression bytes("^([\\d,]+) bytes? left$");
    QList<int> seconds;
    QList<int> bytesLeft;
    for (const Shown& shown : seen) {
        SCOPED_TRACE(shown.sending.toStdString() + " / " + shown.bytesLeft.toStdString());
        const QRegularExpressionMatch second = sending.match(shown.sending);
        const QRegularExpressionMatch left = bytes.match(shown.bytesLeft);
        ASSERT_TRUE(second.hasMatch());
        ASSERT_TRUE(left.hasMatch());
        seconds.append(second.captured(1).toInt());
        bytesLeft.append(left.captured(1).remove(',').toInt());
    }
    // Counted down: the last look may come as the last byte leaves (0 s) on a busy machine.
    EXPECT_LE(seconds.front(), 2);
    EXPECT_TRUE(std::is_sorted(seconds.rbegin(), seconds.rend()));
    EXPECT_LE(seconds.back(), 1);
    EXPECT_LE(bytesLeft.front(), 6250);
    EXPECT_TRUE(std::is_sorted(bytesLeft.rbegin(), bytesLeft.rend()));
    EXPECT_LT(bytesLeft.back(), bytesLeft.front());
}

// Once everything is out, the end waits on while the program awaits an answer, and says so; what
// the program does at its end runs once nothing is awaited any more, before it quits.
TEST_F(ProgramEnd, TheEndWaitsForTheAnswerTheProgramAwaitsAndThenEndsIt) {
    int answersAwaited = 3;
    bool endedAfterTheAnswer = false;
    const bool quit = sendAndEnd(testsupport::sysexOfLength(600),
                                 {.synthesizer = "the Wavestation",
                                  .stillAwaiting = [&] { return answersAwaited > 0; },
                                  .ended = [&] { endedAfterTheAnswer = answersAwaited == 0; }},
                                 [&](forms::ProgramEndWindow& window) {
                                     if (window.BytesLeft->isVisible() || answersAwaited == 0) return;
                                     if (answersAwaited == 3)
                                         window.grab().save(screenshotFolder() + "/program-end-awaiting.png");
                                     --answersAwaited;
                                 });
    ASSERT_TRUE(quit);
    EXPECT_TRUE(endedAfterTheAnswer);
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_TRUE(seen.front().sending.startsWith("Sending to the Wavestation: "));
    EXPECT_EQ(seen.back(), (Shown{"Waiting for the Wavestation's answer", ""}));
}

// With nothing on its way and nothing awaited, the program quits at once and shows no end window.
TEST_F(ProgramEnd, NothingLeftToSendEndsTheProgramWithoutAWindow) {
    bool ended = false;
    const bool quit = sendAndEnd(QByteArray(), {.synthesizer = "the X3", .ended = [&] { ended = true; }});
    ASSERT_TRUE(quit);
    EXPECT_TRUE(ended);
    EXPECT_TRUE(seen.isEmpty());
}

// A procedure under way at the end (an organiser's copy whose write request is still due) runs on
// a timer of a window: the windows stay until it has handed its message over, with the end window
// modal in front of them, and go only then. The synthesizer gets the request after the item.
TEST_F(ProgramEnd, AProcedureUnderWayHandsOverItsLastMessageBeforeTheWindowsGo) {
    static MidiioLib::TimedProcedure writeRequest;
    const QByteArray item = testsupport::sysexOfLength(600);
    const QByteArray requestMessage = testsupport::sysexOfLength(7);
    auto* request = new QTimer;
    request->setSingleShot(true);
    QObject::connect(request, &QTimer::timeout, [&] { output.sendSysex(requestMessage); });
    writeRequest.runsOn(request);
    request->start(400);
    bool unloadedWhileDue = false;
    bool endWindowModal = false;
    unloadWindowTimers = [&] {
        unloadedWhileDue = request->isActive();
        delete request;
    };
    const bool quit = sendAndEnd(item, {.synthesizer = "the Wavestation"}, [&](forms::ProgramEndWindow& window) {
        endWindowModal = window.isModal();
    });
    ASSERT_TRUE(quit);
    EXPECT_FALSE(unloadedWhileDue);
    EXPECT_EQ(receivedAtTheEnd, (QList<QByteArray>{item, requestMessage}));
    EXPECT_TRUE(endWindowModal);
    EXPECT_FALSE(windowAtTheEnd);
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_TRUE(seen.front().sending.startsWith("Sending to the Wavestation: "));
}

TEST(ProgramEndTexts, SayTheSecondsAndBytesStillOnTheirWayRoundedUp) {
    const struct {
        int64_t micros;
        const char* sending;
        const char* bytes;
    } cases[] = {
        {37'493 * 320, "Sending to the X3: 12 s left", "37,493 bytes left"},
        {1'000'000, "Sending to the X3: 1 s left", "3,125 bytes left"},
        {1'000'001, "Sending to the X3: 2 s left", "3,126 bytes left"},
        {1, "Sending to the X3: 1 s left", "1 byte left"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.micros);
        EXPECT_EQ(forms::sendingText("the X3", c.micros), c.sending);
        EXPECT_EQ(forms::bytesLeftText(c.micros), c.bytes);
    }
}

} // namespace
