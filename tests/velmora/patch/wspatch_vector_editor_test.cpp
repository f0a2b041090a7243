#include "velmora/patch/wspatch_fixture.h"

#include "support/common/CaptionCheck.h"
#include "support/common/HeadlessWindow.h"
#include "support/common/PictureChecks.h"
#include "support/velmora/WsDumpBuilder.h"
#include "velmora/patch/VectorSynthesisWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTest>

#include <algorithm>
#include <functional>

using namespace velmora;
using wspatch::hex;

namespace {

QByteArray wspatchVectorEditorChange(int parameter, const QByteArray& text, char function = 0x41) {
    return hex("F0423028") + function + char(parameter & 0x7F) + char(parameter >> 7) + text + hex("00F7");
}

class VectorEditorTest : public wspatch::PatchFixture {
protected:
    void SetUp() override {
        PatchFixture::SetUp();
        velmora::forms().f1.get();
        VectorEnvelope& v = state().Vector;
        v.VectorAcMix = {-127, 10, 20, 30, 40};
        v.VectorBdMix = {0, -10, -20, -30, -40};
        v.VectorTimes = {10, 20, 30, 40};
        v.VectorLoopMode = 6;
        v.VectorLoopRepeat = 5;
        v.VectorModSources = {1, 2, 3, 99};
        v.VectorModAmounts = {12, -3, 0, 127};
        state().OscillatorCountMode = 2;
        sent();
    }

    vec& shown() {
        vec& w = *velmora::forms().vec.get();
        w.showForm();
        testsupport::processPendingEvents();
        return w;
    }
};

TEST_F(VectorEditorTest, ActivationShowsThePatchWithoutSending) {
    vec& w = shown();
    EXPECT_EQ(w.acmixp[0]->text(), "-127");
    EXPECT_EQ(w.bdmixp[4]->text(), "-40");
    EXPECT_EQ(w.t[3]->text(), "40");
    EXPECT_EQ(w.rpt->text(), "5");
    EXPECT_EQ(w.lpl->text(), "OFF");
    EXPECT_EQ(w.msr[3]->currentIndex(), 0); // a source above 15 selects the first entry
    EXPECT_EQ(w.msrr[0]->text(), "12");
    EXPECT_EQ(w.HScroll1[3]->value(), 127);
    EXPECT_TRUE(sent().isEmpty());
    // Begin A-C -127, B-D 0 with four oscillators.
    EXPECT_EQ(w.my->drawing.bars[0][0].y1 - w.my->drawing.bars[0][0].y2, 1270);
    EXPECT_EQ(w.my->drawing.bars[0][2].y1 - w.my->drawing.bars[0][2].y2, 0);
    EXPECT_EQ(w.my->drawing.bars[0][1].y1 - w.my->drawing.bars[0][1].y2, 635);
}

TEST_F(VectorEditorTest, ValuesBeyondTheBarsAreShownAtTheBarsEndsAndKeptInThePatch) {
    // A patch's repeat count and times are whole bytes; the bars reach 127 and 99.
    state().Vector.VectorLoopRepeat = 200;
    state().Vector.VectorTimes = {150, 20, 30, 40};
    vec& w = shown();
    EXPECT_EQ(w.rpt->text(), "INF");
    EXPECT_EQ(w.t[0]->text(), "99");
    EXPECT_EQ(state().Vector.VectorLoopRepeat, 200);
    EXPECT_EQ(state().Vector.VectorTimes[0], 150);
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(VectorEditorTest, SevenLoopClicksGoRoundFromOff) {
    vec& w = shown();
    const struct {
        const char* label;
        QByteArray text;
    } clicks[] = {{"0->3", hex("2B3100")},  {"1->3", hex("2B3200")},  {"2->3", hex("2B3300")},
                  {"0<->3", hex("2B3400")}, {"1<->3", hex("2B3500")}, {"2<->3", hex("2B36")},
                  {"OFF", hex("2B30")}};
    for (const auto& c : clicks) {
        QTest::mouseClick(w.lp, Qt::LeftButton);
        EXPECT_EQ(w.lpl->text(), c.label);
        EXPECT_EQ(sent(), QList<QByteArray>{wspatchVectorEditorChange(201, c.text)}) << c.label;
    }
    EXPECT_EQ(state().Vector.VectorLoopMode, 6);
}

TEST_F(VectorEditorTest, ControlsSendTheirParameters) {
    vec& w = shown();
    w.tv[1]->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(sent(), (QList<QByteArray>{wspatchVectorEditorChange(193, "+2"), wspatchVectorEditorChange(194, "21")}));
    EXPECT_EQ(state().Vector.VectorTimes[1], 21);

    w.HScroll5->setValue(126);
    sent();
    w.HScroll5->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(w.rpt->text(), "INF");
    EXPECT_EQ(sent(), QList<QByteArray>{wspatchVectorEditorChange(202, "127")});

    // An amount moved to -5 sends it and keeps it.
    w.HScroll1[0]->setValue(-4);
    sent();
    w.HScroll1[0]->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(sent(), QList<QByteArray>{hex("F0423028414C012D3500F7")});
    EXPECT_EQ(state().Vector.VectorModAmounts[0], -5);

    for (int again = 0; again < 2; ++again) { // the source shown is sent again
        testsupport::chooseComboRow(w.msr[2], 9);
        EXPECT_EQ(sent(), QList<QByteArray>{wspatchVectorEditorChange(207, "9")});
        EXPECT_EQ(state().Vector.VectorModSources[2], 9);
    }
}

TEST_F(VectorEditorTest, PointResetSendsTheButtonsCaptionThenTheCommand) {
    vec& w = shown();
    const struct {
        int point;
        const char* select;
    } cases[] = {{2, "+2"}, {4, "+5"}};
    for (const auto& c : cases) {
        QTest::mouseClick(w.Com[c.point], Qt::LeftButton);
        EXPECT_EQ(sent(), (QList<QByteArray>{wspatchVectorEditorChange(193, c.select), hex("F04230284355032B3100F7")}))
            << c.point;
        EXPECT_EQ(w.acmixp[c.point]->text(), "0");
        EXPECT_EQ(w.bdmixp[c.point]->text(), "0");
        EXPECT_EQ(state().Vector.VectorAcMix[c.point], 0);
        EXPECT_EQ(state().Vector.VectorBdMix[c.point], 0);
    }
}

TEST_F(VectorEditorTest, MixDialogsSendThePointThenTheMixAndRestore) {
    vec& w = shown();
    QTest::mouseClick(w.La[3][1], Qt::LeftButton); // the Sustain label of the B-D panel
    ASSERT_TRUE(velmora::forms().cxvbd.isLoaded());
    cxvbd& bd = *velmora::forms().cxvbd.get();
    testsupport::processPendingEvents();
    EXPECT_EQ(bd.vsa[3]->value(), 157); // 127 - (-30)
    QTest::keyClick(bd.vsa[3], Qt::Key_Home);
    EXPECT_EQ(sent(), (QList<QByteArray>{hex("F04230284141013300F7"), hex("F04230284144012B3000F7")}));
    EXPECT_EQ(bd.sv[3]->text(), "127");
    EXPECT_EQ(w.bdmixp[3]->text(), "127");
    EXPECT_EQ(state().Vector.VectorBdMix[3], 127);

    QTest::mouseClick(bd.SSCommand1, Qt::LeftButton); // Restore
    EXPECT_EQ(sent(), (QList<QByteArray>{wspatchVectorEditorChange(193, "3"), wspatchVectorEditorChange(196, "+157")}));
    EXPECT_EQ(state().Vector.VectorBdMix[3], -30);

    QTest::mouseClick(w.Image1, Qt::LeftButton);
    cxvac& ac = *velmora::forms().cxvac.get();
    testsupport::processPendingEvents();
    QTest::keyClick(ac.vsa[0], Qt::Key_End);
    EXPECT_EQ(sent(), (QList<QByteArray>{wspatchVectorEditorChange(193, "0"), wspatchVectorEditorChange(195, "+254")}));
    EXPECT_EQ(state().Vector.VectorAcMix[0], 127);

    // The help line names the point under the pointer and clears over the background.
    wspatch::hover(ac.vsa[4]);
    EXPECT_EQ(ac.Label2->text(), "Release Mix - Key Up");
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(ac.centralWidget(), &move);
    EXPECT_EQ(ac.Label2->text(), "");

    w.unloadForm();
    testsupport::processPendingEvents();
    EXPECT_FALSE(velmora::forms().cxvac.isLoaded());
    EXPECT_FALSE(velmora::forms().cxvbd.isLoaded());
}

// The one heading line names the five sliders of each mix dialog: it is shown whole, and every
// caption starts over its own slider.
TEST_F(VectorEditorTest, MixDialogCaptionsStandOverTheirSliders) {
    for (VectorMixDialog* dialog : {static_cast<VectorMixDialog*>(velmora::forms().cxvac.get()),
                                    static_cast<VectorMixDialog*>(velmora::forms().cxvbd.get())}) {
        const QString heading = dialog->Label1->text();
        ASSERT_EQ(heading, "Bgn      Int1      Int2      Sus      Rel");
        const QFontMetrics metrics(dialog->Label1->font());
        EXPECT_LE(metrics.horizontalAdvance(heading), dialog->Label1->width());
        const QStringList captions{"Bgn", "Int1", "Int2", "Sus", "Rel"};
        for (int point = 0; point < 5; ++point) {
            SCOPED_TRACE(captions[point].toStdString());
            const int start = dialog->Label1->x() +
                              metrics.horizontalAdvance(heading.left(heading.indexOf(captions[point])));
            const QRect slider = dialog->vsa[point]->geometry();
            EXPECT_GE(start, slider.left() - 3);
            EXPECT_LE(start, slider.right());
        }
    }
}

TEST_F(VectorEditorTest, HoverTextsInTheStatusBar) {
    vec& w = shown();
    const struct {
        QWidget* control;
        const char* text;
    } cases[] = {{w.acmixp[1], "Intermediate Point Value 1"},
                 {w.t[0], "Attack Time (the time between point 0 and 1"},
                 {w.Com[4], "Reset Point 5 to Value 0"},
                 {w.lp, "While Key Down Mix will move between the points:OFF"},
                 {w.msrr[2], "Modulation Amount"}};
    for (const auto& c : cases) {
        wspatch::hover(c.control);
        EXPECT_EQ(w.StatusBar1->text(), c.text);
    }
}

// The picture shows the patch's values and the mix drawing they give: each bar sampled (one with
// no other bar or dotted diagonal above it in its pixel column) has its top, the highest white in
// its column, where its oscillator's share of the mix puts it, 635 -/+ 5 x mix above its base.
TEST_F(VectorEditorTest, ScreenshotShowsTheBarsWhereTheMixPutsThem) {
    const QString folder = QCoreApplication::applicationDirPath() + "/wspatch-screenshots";
    ASSERT_TRUE(QDir().mkpath(folder));
    vec& w = shown();
    const QImage picture =
        testsupport::expectPicture(&w, folder + "/vec.png", {"-127", "-40", "OFF", "CTRKB", "EXVEL", "127"});
    EXPECT_EQ(testsupport::cutOrCoveredTexts(&w), QStringList{});
    // Columns at 0, 100, 300, 600, 1100 (the sustain repeated), 1500; lane k 300 k to the right,
    // its base at 2600 - 300 k.
    const struct {
        const char* bar;
        int x; // twips in the drawing
        int top;
    } bars[] = {
        {"A at Begin (A-C -127)", 100, 2600 - 1270},
        {"A at point 1 (A-C 10)", 200, 2600 - 585},
        {"D at point 1 (B-D -10)", 1100, 1700 - 685},
        {"B at point 1 (B-D -10)", 500, 2300 - 585},
        {"C at point 1 (A-C 10)", 800, 2000 - 685},
        {"D at the repeated sustain (B-D -30)", 2100, 1700 - 785},
    };
    QWidget* drawing = w.my;
    const QPoint origin = drawing->mapTo(&w, QPoint(0, 0));
    for (const auto& bar : bars) {
        // The highest white within a pixel either side of the bar's column.
        int highest = picture.height();
        for (int dx = -1; dx <= 1; ++dx) {
            const QList<int> rows =
                testsupport::rowsOfColour(picture, origin.x() + qRound(bar.x / 15.0) + dx, origin.y(),
                                          origin.y() + drawing->height() - 1, Qt::white);
            if (!rows.isEmpty()) highest = std::min(highest, rows.first());
        }
        // The coloured lines that meet at a bar's top are drawn after it and may cover its last
        // pixels: its highest white stands at the top or up to three pixels below.
        const double top = origin.y() + bar.top / 15.0;
        EXPECT_GE(highest, top - 1) << bar.bar;
        EXPECT_LE(highest, top + 3) << bar.bar;
    }
}

} // namespace

namespace {

using wstest::WsDumpBuilder;

class VectorUnderAPatchTest : public VectorEditorTest {
protected:
    VectorUnderAPatchTest() { listensToSynth = true; }
};

} // namespace

TEST_F(VectorUnderAPatchTest, ATimeBarStepAfterAPatchArrivedStartsFromItsTime) {
    // The window shows segment 1 at 10; the patch that arrives has 50.
    vec& w = shown();
    synthSends(WsDumpBuilder::patch().byte(40, 50).message());
    EXPECT_EQ(w.t[0]->text(), "50");
    EXPECT_TRUE(sent().isEmpty());
    w.tv[0]->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(sent(), (QList<QByteArray>{wspatchVectorEditorChange(193, "+1"), wspatchVectorEditorChange(194, "51")}));
    EXPECT_EQ(state().Vector.VectorTimes, (std::array<int, 4>{51, 0, 0, 0}));
}

// The A-C and B-D mix dialogs show point 1 at 10 and -10; the patch that arrives has 60 and -60
// (its bytes 187 both). A step sends the patch's mix moved by one.
TEST_F(VectorUnderAPatchTest, AMixStepAndRestoreAfterAPatchArrivedStartFromItsMix) {
    const struct {
        const char* name;
        std::function<VectorMixDialog&()> open;
        int parameter;
        int mixByte; // message position of point 1's byte
        int received;
        int stepped;
    } cases[] = {
        {"A-C", []() -> VectorMixDialog& { return *velmora::forms().cxvac.get(); }, 195, 140, 60, 61},
        {"B-D", []() -> VectorMixDialog& { return *velmora::forms().cxvbd.get(); }, 196, 150, -60, -61},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        state().Vector.VectorAcMix[1] = 10;
        state().Vector.VectorBdMix[1] = -10;
        shown();
        VectorMixDialog& dialog = c.open();
        dialog.showForm();
        testsupport::processPendingEvents();
        sent();
        synthSends(WsDumpBuilder::patch().byte(c.mixByte + 2, 187).message());
        EXPECT_EQ(dialog.sv[1]->text(), QString::number(c.received));
        EXPECT_TRUE(sent().isEmpty());
        dialog.vsa[1]->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        EXPECT_EQ(sent(), (QList<QByteArray>{wspatchVectorEditorChange(193, "1"), wspatchVectorEditorChange(c.parameter, "+188")}));
        // Restore returns to the mix the patch brought.
        QTest::mouseClick(dialog.SSCommand1, Qt::LeftButton);
        EXPECT_EQ(sent(), (QList<QByteArray>{wspatchVectorEditorChange(193, "1"), wspatchVectorEditorChange(c.parameter, "+187")}));
        EXPECT_EQ((c.parameter == 195 ? state().Vector.VectorAcMix : state().Vector.VectorBdMix)[1],
                  c.received);
        dialog.hideForm();
    }
}
