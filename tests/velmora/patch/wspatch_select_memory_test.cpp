#include "velmora/patch/wspatch_fixture.h"

#include "support/common/HeadlessWindow.h"
#include "velmora/librarian/MainWindow.h"
#include "velmora/librarian/MidiSetupWindow.h"
#include "velmora/patch/ModulationDialog.h"
#include "velmora/patch/OscillatorWindow.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QSlider>
#include <QTest>

using namespace velmora;
using wspatch::hex;

namespace {

constexpr char OscillatorSelectAddress[] = "\x41\x4F\x00"; // parameter 79
constexpr char CutoffAddress[] = "\x41\x5D\x00";           // parameter 93, the filter's "Cut"

bool addressedTo(const QByteArray& message, const char* address) {
    return message.size() > 7 && message.mid(4, 3) == QByteArray(address, 3);
}

// What a Wavestation on `channel` (0 .. 15) made of the messages that reached it, in order: for each
// "Cut" it heard, the oscillator its last select heard before named (-1: none).
QList<int> oscillatorEachCutWentTo(const QList<QByteArray>& received, int channel) {
    QList<int> cuts;
    int selected = -1;
    for (const QByteArray& message : received) {
        if (message.size() < 8 || quint8(message[2]) != 0x30 + channel) continue; // not heard
        if (addressedTo(message, OscillatorSelectAddress)) selected = message[7] - '0';
        if (addressedTo(message, CutoffAddress)) cuts.append(selected);
    }
    return cuts;
}

// The main window, the oscillator windows and the filter dialog on a Wavestation whose output the
// MIDI setup opened on channel 1.
class SelectMemoryTest : public wspatch::PatchFixture {
protected:
    void SetUp() override {
        PatchFixture::SetUp();
        main = velmora::forms().f1.get();
        synth->clearReceived();
    }
    // "Osc n" brought up, as the main window's panel does.
    static void bringUpOscillator(int k) {
        VelmoraForms& all = velmora::forms();
        OscillatorWindow* const windows[4] = {all.oscil1.get(), all.oscil2.get(), all.oscil3.get(),
                                              all.oscil4.get()};
        windows[k]->showForm();
        testsupport::processPendingEvents();
    }
    // The filter dialog's "Cut" turned one step up.
    static void turnCutUp() {
        cxfilter& filter = *velmora::forms().cxfilter.get();
        filter.showForm();
        testsupport::processPendingEvents();
        QTest::keyClick(filter.vs[0], Qt::Key_Up);
    }
    static md& setup() { return *velmora::forms().md.get(); }

    f1* main = nullptr;
};

// The Wavestation listens on channel 2 while Velmora sends on 1: "Osc 2" selects B on 1, unheard.
// The user picks 2 in "Global Channel": the next "Cut" selects B again on the channel the Wavestation
// hears, so the cutoff it changes is B's.
TEST_F(SelectMemoryTest, AChannelChangeForgetsTheSelectSoTheNextEditSelectsOnTheNewChannel) {
    bringUpOscillator(1);
    turnCutUp();
    main->GlobalChannelItems[1]->trigger();
    ASSERT_EQ(state().GlobalChannel, 1);
    turnCutUp();
    EXPECT_EQ(oscillatorEachCutWentTo(synth->received(), 1), QList<int>{1});
}

// "Osc 2", "Stop", "Osc 4" (its select handed to the closed output reaches nothing), "Start", "Cut":
// the Wavestation changes the cutoff of D, which the dialog shows.
TEST_F(SelectMemoryTest, ASelectHandedToAClosedOutputDoesNotCount) {
    bringUpOscillator(1);
    setup().cex2->click();
    bringUpOscillator(3);
    setup().okwc->click();
    turnCutUp();
    EXPECT_EQ(state().EditOscillator, 3);
    EXPECT_EQ(oscillatorEachCutWentTo(synth->received(), 0), QList<int>{3});
}

// In ordinary use no select goes out twice: "Osc 3", then three turns of "Cut", one select in all.
TEST_F(SelectMemoryTest, InOrdinaryUseTheSelectGoesOutOnce) {
    bringUpOscillator(2);
    for (int turn = 0; turn < 3; ++turn)
        turnCutUp();
    const QList<QByteArray> received = synth->received();
    EXPECT_EQ(std::count_if(received.begin(), received.end(),
                            [](const QByteArray& message) { return addressedTo(message, OscillatorSelectAddress); }),
              1);
    EXPECT_EQ(oscillatorEachCutWentTo(received, 0), (QList<int>{2, 2, 2}));
}

// Two Wavestations, each on an output of its own; Velmora starts on the first.
class SelectMemoryOnTwoOutputsTest : public SelectMemoryTest {
protected:
    SelectMemoryOnTwoOutputsTest() { otherDevice = QStringLiteral("Second Wavestation"); }
};

// "Osc 2" selects B on the first Wavestation. The user presses "Stop", picks the second one's output
// and presses "Start": the first "Cut" selects B there before it changes the cutoff, which is B's.
TEST_F(SelectMemoryOnTwoOutputsTest, StartOnAnotherOutputSendsTheFirstEditsSelectThere) {
    bringUpOscillator(1);
    turnCutUp();
    ASSERT_EQ(oscillatorEachCutWentTo(synth->received(), 0), QList<int>{1});
    setup().cex2->click();
    setup().cbo[0]->setCurrentIndex(2);
    setup().okwc->click();
    ASSERT_EQ(other->openOutputCount(), 1);
    turnCutUp();
    EXPECT_EQ(oscillatorEachCutWentTo(other->received(), 0), QList<int>{1});
}

} // namespace
