/*
 * Exercises the two envelope windows, amplitude (env) and envelope 1 (enva), which draw a graph
 * for each oscillator and edit it by scroll bar or by dragging a point. Both routes end alike: a
 * message selecting the graph's oscillator, then the values, which are also stored in state.
 * Graphs are measured in twips, 15 to a pixel: level L stands at height 1300 - 10 * L, and a time
 * moves the next point 10 twips to the right per unit. The last tests let a patch arrive while a
 * window is open.
 */
#include "velmora/patch/wspatch_fixture.h"
#include "support/velmora/RequestsWaiting.h"

#include "support/common/CaptionCheck.h"
#include "support/common/HeadlessWindow.h"
#include "support/common/PictureChecks.h"
#include "support/velmora/WsDumpBuilder.h"
#include "velmora/patch/EnvelopeGraphWindow.h"
#include "velmora/patch/ModulationDialog.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTest>

using namespace velmora;
using wspatch::hex;

namespace {

// Parameter 79 (4F 00) with the graph number as "+0" to "+3", followed by two 00 bytes where a
// value change has one.
QByteArray envelopeSelect(int g) {
    return hex("F042302841") + hex("4F002B") + char('0' + g) + hex("0000F7");
}
// The parameter is split into seven-bit parts because the data bytes of a system exclusive message
// must stay below 80 hex: 110 becomes 6E 00.
QByteArray wspatchEnvelopeGraphChange(int parameter, const QByteArray& text) {
    return hex("F042302841") + char(parameter & 0x7F) + char(parameter >> 7) + text + hex("00F7");
}

class EnvelopeGraphTest : public wspatch::PatchFixture {
protected:
    // The four oscillators get equal values, so an edit that lands on the wrong one shows as a
    // departure from these numbers. The closing sent() drops whatever the setup caused, and each
    // test starts with an empty record.
    void SetUp() override {
        PatchFixture::SetUp();
        velmora::forms().f1.get();
        for (int k = 0; k < 4; ++k) {
            state().Osc[k].AmpEnvRates = {10, 20, 30, 40};
            state().Osc[k].AmpEnvLevels = {49, 60, 30, 20};
            state().Osc[k].Env1Rates = {5, 15, 25, 35};
            state().Osc[k].Env1Levels = {10, 80, 40, 60, 30};
        }
        state().OscillatorCountMode = 2;
        sent();
    }

    // Pending events are processed after showing, so that the window has settled before a test
    // reads positions from it. The reference holds until the slot is unloaded.
    template <class W> W& shown(::forms::FormSlot<W>& slot) {
        W& w = *slot.get();
        w.showForm();
        testsupport::processPendingEvents();
        return w;
    }

    // The centre of point j's handle in graph g, in the panel's pixels.
    static QPoint handle(EnvelopeGraph& w, int g, int j) {
        // Points count from 1 in the tests and from 0 in the array. Point 2 of the amplitude
        // graph, at (200, 700) twips, gives pixel (13 + 3, 46 + 2) = (16, 48).
        const EnvelopePoint& p = w.graphs[g].points[j - 1];
        return QPoint(p.x / 15 + 3, p.y / 15 + 2);
    }
};

TEST_F(EnvelopeGraphTest, ActivationSendsNothingAndShowsTheGraphsOfTheOscillatorCount) {
    const struct {
        int mode;
        std::array<bool, 4> shown;
    } cases[] = {{0, {true, false, false, false}},
                 {1, {true, false, true, false}},
                 {2, {true, true, true, true}},
                 {3, {true, true, true, true}}};
    for (const auto& c : cases) {
        state().OscillatorCountMode = c.mode;
        env& w = shown(velmora::forms().env);
        for (int g = 0; g < 4; ++g) {
            EXPECT_EQ(w.p[g]->isVisible(), c.shown[g]) << c.mode << " graph " << g;
            EXPECT_EQ(w.cw[g]->isVisible(), c.shown[g]) << c.mode << " graph " << g;
        }
        // Hidden between rounds so that the next showForm shows the window anew under the next
        // mode.
        w.hideForm();
    }
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(EnvelopeGraphTest, AScrollBarSendsItsGraphsSelectThenItsValue) {
    state().EditOscillator = 1;
    env& w = shown(velmora::forms().env);
    EXPECT_EQ(w.CurrentGraph, 1);
    EXPECT_EQ(w.cw[1]->palette().color(QPalette::ButtonText), QColor(Qt::blue));
    EXPECT_EQ(w.llp[0]->text(), "49");
    w.vl[0]->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // One step takes level 1 from 49 to 50: parameter 110 with the plain digits 35 30 and no sign.
    // The point rises from 810 to 1300 - 500 = 800.
    EXPECT_EQ(sent(), (QList<QByteArray>{envelopeSelect(1), hex("F0423028416E00353000F7")}));
    EXPECT_EQ(state().Osc[1].AmpEnvLevels[0], 50);
    EXPECT_EQ(w.graphs[1].points[0].y, 800);

    // Envelope 1's end time of oscillator A after its wave button.
    enva& a = shown(velmora::forms().enva);
    QTest::mouseClick(a.cw[0], Qt::LeftButton);
    EXPECT_EQ(sent(), QList<QByteArray>{envelopeSelect(0)});
    a.vt[3]->triggerAction(QAbstractSlider::SliderSingleStepSub);
    // The select goes out again although the button has just sent it. The value message names no
    // oscillator, so it relies on the select before it.
    EXPECT_EQ(sent(), (QList<QByteArray>{envelopeSelect(0), wspatchEnvelopeGraphChange(108, "34")}));
    EXPECT_EQ(state().Osc[0].Env1Rates[3], 34);
}

TEST_F(EnvelopeGraphTest, DraggingIntoAnotherGraphDropsOnItsOscillator) {
    state().EditOscillator = 0;
    env& w = shown(velmora::forms().env);
    // Point 2 of graph 0 (x 200, level 60) taken into graph 3, to x 1200 (beyond its limit) and top 840.
    QTest::mousePress(w.en1[0], Qt::LeftButton, {}, handle(w, 0, 2));
    // The press was in graph 0, so the move is given in that graph's coordinates even where it
    // lies over graph 3. Pixel (80, 56) there is (1200, 840) in twips.
    const QPoint inGraph3 = w.en1[0]->mapFromGlobal(w.en1[3]->mapToGlobal(QPoint(80, 56)));
    QTest::mouseMove(w.en1[0], inGraph3);
    EXPECT_EQ(w.CurrentGraph, 3);
    EXPECT_EQ(w.cw[3]->palette().color(QPalette::ButtonText), QColor(Qt::blue));
    EXPECT_EQ(w.ltp[0]->text(), "99");
    EXPECT_TRUE(sent().isEmpty()); // a drag sends nothing
    QTest::mouseRelease(w.en1[0], Qt::LeftButton, {}, inGraph3);
    // Height 840 gives level (1300 - 840) / 10 = 46. From the first point at x 100, x 1200 would
    // be time 110, which is held at 99. Point 2 carries level 2 (parameter 111) and time 1 (114),
    // and the level goes first.
    EXPECT_EQ(sent(), (QList<QByteArray>{envelopeSelect(3), wspatchEnvelopeGraphChange(111, "46"), wspatchEnvelopeGraphChange(114, "99")}));
    EXPECT_TRUE(state().TransferState.pending().empty());
    EXPECT_EQ(state().Osc[3].AmpEnvRates, (std::array<int, 4>{99, 20, 30, 40}));
    EXPECT_EQ(state().Osc[3].AmpEnvLevels[1], 46);
    EXPECT_EQ(state().Osc[0].AmpEnvRates, (std::array<int, 4>{10, 20, 30, 40}));

    // The synthesizer now edits D: a modulation dialog of B selects B first.
    state().EditOscillator = 1;
    cxfilter& filter = *velmora::forms().cxfilter.get();
    filter.showForm();
    testsupport::processPendingEvents();
    sent();
    QTest::keyClick(filter.vs[0], Qt::Key_Up);
    const QList<QByteArray> messages = sent();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0], hex("F0423028414F00310000F7"));
}

TEST_F(EnvelopeGraphTest, AReleaseOnTheBackgroundDropsLikeOneOnTheGraph) {
    enva& w = shown(velmora::forms().enva);
    QTest::mousePress(w.en1[0], Qt::LeftButton, {}, handle(w, 0, 5));
    // Pixel row 10 is 150 twips, which would be level 115. Column 3 is 45 twips, left of point 4
    // at 550, so the time between the two points stops at 0.
    QTest::mouseMove(w.en1[0], QPoint(3, 10)); // far left and high: time 0, level 99 reached by the limits
    EXPECT_EQ(w.ltp[3]->text(), "0");
    EXPECT_EQ(w.llp[4]->text(), "99");
    // The release reaches the background, far from the pointer's last place in the graph. The drop
    // still uses the values the drag had reached, not the release position.
    QTest::mouseRelease(w.centralWidget(), Qt::LeftButton, {},
                        QPoint(w.centralWidget()->width() - 5, w.centralWidget()->height() - 5));
    EXPECT_EQ(sent(), (QList<QByteArray>{envelopeSelect(0), wspatchEnvelopeGraphChange(104, "99"), wspatchEnvelopeGraphChange(108, "0")}));
    EXPECT_EQ(state().Osc[0].Env1Levels[4], 99);
    EXPECT_EQ(state().Osc[0].Env1Rates[3], 0);
}

// After Done, w may still be used because env stays loaded. The reference a is dead once the
// events have run.
TEST_F(EnvelopeGraphTest, DoneHidesTheAmplitudeWindowButUnloadsEnvelope1) {
    env& w = shown(velmora::forms().env);
    QTest::mouseClick(w.cex, Qt::LeftButton);
    EXPECT_TRUE(velmora::forms().env.isLoaded());
    EXPECT_FALSE(w.isVisible());
    enva& a = shown(velmora::forms().enva);
    QTest::mouseClick(a.cex, Qt::LeftButton);
    testsupport::processPendingEvents();
    EXPECT_FALSE(velmora::forms().enva.isLoaded());
}

TEST_F(EnvelopeGraphTest, TheAmplitudeWindowsOptionsMenuNeedsWindowsMode) {
    const struct {
        int windowsMode;
        bool envMenu;
    } cases[] = {{0, false}, {1, true}};
    for (const auto& c : cases) {
        // Set before the windows are loaded, and both are unloaded at the end of the round, so
        // each mode is met by new windows. The menu of enva is visible in both modes.
        state().WindowsMode = c.windowsMode;
        env& w = shown(velmora::forms().env);
        enva& a = shown(velmora::forms().enva);
        EXPECT_EQ(w.mnuOptions->menuAction()->isVisible(), c.envMenu) << c.windowsMode;
        EXPECT_EQ(w.mnuJoystick1->isEnabled(), c.envMenu) << c.windowsMode;
        EXPECT_TRUE(a.mnuOptions->menuAction()->isVisible()) << c.windowsMode;
        velmora::forms().env.unload();
        velmora::forms().enva.unload();
        testsupport::processPendingEvents();
    }
    // Each window's switch item shows its twin.
    env& w = shown(velmora::forms().env);
    w.mnuSwitch->trigger();
    ASSERT_TRUE(velmora::forms().enva.isLoaded());
    EXPECT_TRUE(velmora::forms().enva->isVisible());
    EXPECT_EQ(w.mnuSwitch->text(), "Switch to Envelope 1");
    EXPECT_EQ(velmora::forms().enva->mnuSwitch->text(), "Switch to Amplitude Env");
    EXPECT_TRUE(sent().isEmpty());
}

// The pictures show the values of the graph being edited and, in graph 1, the green line where
// the values put it: in each pixel column sampled the line crosses at the height the values give
// (within its width and slope) and nowhere else, so a line drawn flat, or from other values, fails.
TEST_F(EnvelopeGraphTest, ScreenshotsShowTheLinesWhereTheValuesPutThem) {
    const QString folder = QCoreApplication::applicationDirPath() + "/wspatch-screenshots";
    ASSERT_TRUE(QDir().mkpath(folder));
    struct Sample {
        int x; // twips in the graph's panel
        int y;
    };
    // Heights are interpolated between neighbouring points. In the first graph x 150 is halfway
    // from (100, 810) to (200, 700), hence 755, and x 1900 is halfway down from 1100 at 1700 to
    // the axis, 1300, at 2100, hence 1200.
    const struct {
        EnvelopeGraph* window;
        const char* file;
        QStringList values;
        std::vector<Sample> line;
    } cases[] = {
        // Times 10 20 30 40, levels 49 60 30 20: the points (100, 810) (200, 700) (400, 1000)
        // (700, 1100), the sustain to 1700, the end on the axis at 2100.
        {&shown(velmora::forms().env),
         "env.png",
         {"Wave 1", "Wave 4", "10", "40", "49", "60"},
         {{150, 755}, {350, 925}, {600, 1067}, {1200, 1100}, {1900, 1200}}},
        // Times 5 15 25 35, levels 10 80 40 60 30: the points (100, 1200) (150, 500) (300, 900)
        // (550, 700), the sustain to 1550, the end at (1900, 1000).
        {&shown(velmora::forms().enva),
         "enva.png",
         {"Wave 1", "Wave 4", "5", "35", "80", "60"},
         {{250, 767}, {450, 780}, {1000, 700}, {1750, 871}}},
    };
    for (const auto& c : cases) {
        const QImage picture = testsupport::expectPicture(c.window, folder + "/" + c.file, c.values);
        EXPECT_EQ(testsupport::cutOrCoveredTexts(c.window), QStringList{}) << c.file;
        QWidget* graph = c.window->en1[0];
        const QPoint origin = graph->mapTo(c.window, QPoint(0, 0));
        for (const Sample& sample : c.line) {
            const int column = origin.x() + qRound(sample.x / 15.0);
            const double height = origin.y() + sample.y / 15.0;
            // The search covers the graph's own rows of one column. Holding both the first and the
            // last green row to within 4 pixels of the same height leaves no room for green
            // elsewhere in that column.
            const QList<int> rows = testsupport::rowsOfColour(picture, column, origin.y(),
                                                              origin.y() + graph->height() - 1, Qt::green);
            ASSERT_FALSE(rows.isEmpty()) << c.file << " no line at x " << sample.x;
            EXPECT_GE(rows.first(), height - 4) << c.file << " at x " << sample.x;
            EXPECT_LE(rows.last(), height + 4) << c.file << " at x " << sample.x;
        }
    }
}

} // namespace

namespace {

using wstest::WsDumpBuilder;

// Oscillator A's amplitude envelope of the patch the synthesizer sends: times 70 .. 73, levels
// 75 .. 78 (the window showed 10 .. 40 and 49/60/30/20 before).
QByteArray patchWithAmplitudeEnvelope() {
    WsDumpBuilder patch = WsDumpBuilder::patch();
    for (int i = 0; i < 4; ++i) {
        // Times and levels take every second byte, from 68 and from 76 within the oscillator: for
        // i = 2 the level 77 goes to offset 80.
        patch.byte(WsDumpBuilder::oscillator(0, 68 + 2 * i), 70 + i);
        patch.byte(WsDumpBuilder::oscillator(0, 76 + 2 * i), 75 + i);
    }
    return patch.message();
}

class EnvelopeUnderAPatchTest : public EnvelopeGraphTest {
protected:
    // Set in the constructor, which runs before SetUp, so the flag is already in place when the
    // fixture sets itself up.
    EnvelopeUnderAPatchTest() { listensToSynth = true; }
};

} // namespace

TEST_F(EnvelopeUnderAPatchTest, AStepAfterAPatchArrivedStartsFromItsValuesAndStoresNoOthers) {
    state().EditOscillator = 0;
    env& w = shown(velmora::forms().env);
    synthSends(patchWithAmplitudeEnvelope());
    EXPECT_EQ(w.llp[0]->text(), "75");
    EXPECT_EQ(w.ltp[3]->text(), "73");
    EXPECT_TRUE(sent().isEmpty());

    w.vl[0]->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // The step starts from the patch's 75 and sends 76. A bar left at the earlier 49 would send 50
    // and put an outdated value into state.
    EXPECT_EQ(sent(), (QList<QByteArray>{envelopeSelect(0), wspatchEnvelopeGraphChange(110, "76")}));
    EXPECT_EQ(state().Osc[0].AmpEnvRates, (std::array<int, 4>{70, 71, 72, 73}));
    EXPECT_EQ(state().Osc[0].AmpEnvLevels, (std::array<int, 4>{76, 76, 77, 78}));
}

TEST_F(EnvelopeUnderAPatchTest, ASidewaysDropAfterAPatchArrivedSendsAndStoresItsValues) {
    state().EditOscillator = 0;
    env& w = shown(velmora::forms().env);
    synthSends(patchWithAmplitudeEnvelope());
    sent();
    // Point 2 (time 1, level 2) taken 15 pixels to the left and dropped.
    const QPoint from = handle(w, 0, 2);
    QTest::mousePress(w.en1[0], Qt::LeftButton, {}, from);
    // 15 pixels are 225 twips, about 22 units of time, so time 1 drops from 70 to somewhere near
    // 48.
    QTest::mouseMove(w.en1[0], from - QPoint(15, 0));
    QTest::mouseRelease(w.en1[0], Qt::LeftButton, {}, from - QPoint(15, 0));
    // The point goes where the pointer left it; every other value stays the patch's.
    const int time1 = state().Osc[0].AmpEnvRates[0];
    // A pixel is one and a half levels, so even a level drag can shift level 2 a little. The
    // messages are therefore held to the values that state ended up with, and the values of the
    // other points to the patch's own.
    const int level2 = state().Osc[0].AmpEnvLevels[1];
    EXPECT_LT(time1, 70);
    EXPECT_EQ(sent(), (QList<QByteArray>{envelopeSelect(0), wspatchEnvelopeGraphChange(111, QByteArray::number(level2)),
                                         wspatchEnvelopeGraphChange(114, QByteArray::number(time1))}));
    EXPECT_EQ(state().Osc[0].AmpEnvRates, (std::array<int, 4>{time1, 71, 72, 73}));
    EXPECT_EQ(state().Osc[0].AmpEnvLevels, (std::array<int, 4>{75, level2, 77, 78}));
    EXPECT_EQ(w.llp[0]->text(), "75");
}
