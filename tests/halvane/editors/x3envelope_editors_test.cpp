/*
 * Tests the envelope editor windows of a synthesizer program at two levels. The geometry tests
 * call the placement, line and drag functions with plain numbers and need no window. The window
 * tests share a fixture: a program record is loaded into the model, a click in the program editor
 * opens an envelope window, and simulated mouse or key events edit it. The results are then read
 * back from labels, sliders, graph handles, the assembled record and the messages that reached the
 * simulated instrument. Because received messages accumulate, a test has to clear them before the
 * step whose output it compares.
 */
#include "halvane/editors/EnvelopeEditors.h"
#include "halvane/editors/EnvelopeGraph.h"
#include "halvane/editors/x3editors_fixture.h"
#include "halvane/play/ComputerKeyboardForm.h"
#include "platform/forms/FillingControls.h"
#include "support/common/HeadlessWindow.h"
#include "support/common/PictureChecks.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <functional>

namespace {

using halvane::forms;
using halvane::state;
using x3editors::programInMode;
using x3main::hex;

// The two blocks lie 47 bytes apart and share the inner offsets below, so a field's place in the
// record is block start plus offset: the second oscillator's emphasis is at 87 + 43 = 130.
constexpr qsizetype kOsc1 = 40, kOsc2 = 87; // the oscillator blocks' record offsets

// Record offsets within an oscillator block.
constexpr qsizetype kVdfKey = 11, kVdfKeyTrack = 12, kVdfAttack = 17, kVdaKey = 26, kVdaAttack = 31;
constexpr qsizetype kVdfKeySwitches = 38, kTrackModes = 45, kEmphasis = 43;
constexpr qsizetype kPitchEgStart = 21; // SL, AT, AL, DT, RT, RL

// Works on its own copy of the record and returns it, so calls can be chained and the caller's
// record stays as it was. Negative values are stored as two's complement bytes, for example -40 as
// 0xD8. The offset and all the bytes after it must lie inside the record, since nothing is checked
// here.
QByteArray setBytes(QByteArray record, qsizetype offset, std::initializer_list<int> bytes) {
    for (int byte : bytes)
        record[offset++] = char(byte & 0xFF);
    return record;
}

// A parameter change on channel 1, as it crosses the port.
QByteArray change(int parameter, int value) {
    // Keeps the low 14 bits, so a negative value wraps into two 7-bit halves, low half first. For
    // -99 that is 0x3F9D, sent as 1D 7F; for -1 it is 7F 7F. Parameter numbers are split the same
    // way, so 116 goes out as 74 00.
    const int v = value & 0x3FFF;
    return hex("F042303541")
        .append(char(parameter & 0x7F))
        .append(char(parameter >> 7))
        .append(char(v & 0x7F))
        .append(char(v >> 7))
        .append(char(0xF7));
}

// The mouse at a point of the graph given in its user units, as the window system delivers it.
void mouse(halvane::X3EnvelopeGraph* graph, QEvent::Type type, const QPointF& units, Qt::MouseButton button,
           Qt::MouseButtons held) {
    // Test coordinates are in the graph's own units, so expected values hold whatever size the
    // widget has. The event is delivered synchronously, and its effects can be checked as soon as
    // this returns.
    const QPointF at = graph->toPixels(units);
    QMouseEvent event(type, at, graph->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(graph, &event);
}

// Presses the left button on the middle of `handle`, moves to `to` and releases there.
void drag(halvane::X3EnvelopeGraph* graph, int handle, const QPointF& to) {
    // The handle's place is read at the moment of the press, so repeated drags start from wherever
    // the previous one left it. The move carries no button of its own, only the held one, and the
    // release reports nothing held any more.
    mouse(graph, QEvent::MouseButtonPress, graph->handleRect(handle).center(), Qt::LeftButton, Qt::LeftButton);
    mouse(graph, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    mouse(graph, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

// Picks entry `row` of a combo box from its drop-down list, with the keys a user would press.
void chooseByKeys(QComboBox* box, int row) {
    // The popup has to be open before keys are sent, because they go to its list and count from
    // the current entry.
    box->showPopup();
    QAbstractItemView* list = box->view();
    // A negative count walks upwards. When the row is already current no arrow key is sent, and
    // Return just confirms it.
    const int steps = row - box->currentIndex();
    for (int step = 0; step < qAbs(steps); ++step)
        QTest::keyClick(list, steps > 0 ? Qt::Key_Down : Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Return);
}

// ---- The graph's geometry, without a window ----

TEST(X3EnvelopeGraphGeometry, HandlesAndLinesFollowTheValues) {
    // VDF: AT 10, AL 50, DT 20, BP 30, ST 30, SL 20, RT 40, RL -10.
    const std::map<int, int> vdf{{18, 10}, {19, 50}, {20, 20}, {21, 30}, {22, 30}, {23, 20}, {24, 40}, {25, -10}};
    const auto& vdfLayout = halvane::X3VdfEnvelopeLayout();
    // The callback turns a control index into a value. map::at throws for an index that is not
    // listed, so this also fails if the layout asks for a control outside 18 to 25.
    const auto handles = halvane::X3PlaceEnvelopeHandles(vdfLayout, [&](int c) { return vdf.at(c); });
    // Each handle's x builds on the one before: 5 + 10 = 15, + 20 = 35, + 30 = 65, then 65 + 97 +
    // 40 = 202 for the release. The y is 96 minus the level, so level 50 gives 46 and -10 gives
    // 106.
    EXPECT_EQ(handles, (halvane::X3EnvelopeHandlePositions{QPointF(15, 46), QPointF(35, 66), QPointF(65, 76),
                                                           QPointF(202, 106)}));
    // Lines meet 3 right of and 6 below a handle's position, or 6 and 6 for the release handle.
    // The sustain level is held for a fixed 100 units, 68 to 168, before the release slope, and
    // the final level runs on to x 5005.
    EXPECT_EQ(halvane::X3EnvelopeLines(vdfLayout, handles),
              (QList<QLineF>{QLineF(8, 102, 18, 52), QLineF(18, 52, 38, 72), QLineF(38, 72, 68, 82),
                             QLineF(68, 82, 168, 82), QLineF(168, 82, 208, 112), QLineF(208, 112, 5005, 112)}));

    // VDA: the release ends at level 0 (y 99), its handle's top stays at 96.
    const std::map<int, int> vda{{32, 10}, {33, 90}, {34, 20}, {35, 60}, {36, 30}, {37, 40}, {38, 50}};
    const auto& vdaLayout = halvane::X3VdaEnvelopeLayout();
    const auto vdaHandles = halvane::X3PlaceEnvelopeHandles(vdaLayout, [&](int c) { return vda.at(c); });
    EXPECT_EQ(vdaHandles[3], QPointF(65 + 97 + 50, 96));
    // Here level 0 is at y 99, so attack level 90 peaks at y 9. There is no line after the
    // release, which ends the envelope at 218 = 168 + 50.
    EXPECT_EQ(halvane::X3EnvelopeLines(vdaLayout, vdaHandles),
              (QList<QLineF>{QLineF(8, 99, 18, 9), QLineF(18, 9, 38, 39), QLineF(38, 39, 68, 59),
                             QLineF(68, 59, 168, 59), QLineF(168, 59, 218, 99)}));

    // Pitch EG: SL -20, AT 30, AL 50, DT 40, RT 60, RL 10; the release starts on its own at x 256.
    const std::map<int, int> peg{{10, -20}, {11, 30}, {12, 50}, {13, 40}, {14, 60}, {15, 10}};
    const auto& pegLayout = halvane::X3PitchEgEnvelopeLayout();
    const auto pegHandles = halvane::X3PlaceEnvelopeHandles(pegLayout, [&](int c) { return peg.at(c); });
    // The start handle stays at x 5 and shows only a level. The decay handle sits at y 96, level
    // 0, and the release handle is placed from a fixed x, 250 + 60 = 310, rather than from the
    // decay.
    EXPECT_EQ(pegHandles, (halvane::X3EnvelopeHandlePositions{QPointF(5, 116), QPointF(35, 46), QPointF(75, 96),
                                                              QPointF(310, 86)}));
    // Nothing is drawn between the end of the decay at x 78 and the release start at x 256, so
    // there are four lines and a gap.
    EXPECT_EQ(halvane::X3EnvelopeLines(pegLayout, pegHandles),
              (QList<QLineF>{QLineF(8, 122, 38, 52), QLineF(38, 52, 78, 102), QLineF(256, 102, 316, 92),
                             QLineF(316, 92, 500, 92)}));
}

// A time is the pointer's x minus the origin of that handle, limited to 0 to 99; a level is 100
// minus the pointer's y, limited to the layout's range. At (17.5, 50.5) the attack gives 12.5 and
// 49.5, which round to the even 12 and 50; at (18.5, 51.5) it gives 13.5 and 48.5, so 14 and 48.
TEST(X3EnvelopeGraphGeometry, ADragCountsFromItsOriginRoundsHalvesToEvenAndLimits) {
    const halvane::X3EnvelopeHandlePositions vdf{QPointF(15, 46), QPointF(35, 66), QPointF(65, 76), QPointF(202, 106)};
    const halvane::X3EnvelopeHandlePositions peg{QPointF(5, 116), QPointF(35, 46), QPointF(75, 96), QPointF(310, 86)};
    using std::nullopt;
    const struct {
        const char* what;
        const halvane::X3EnvelopeLayout& layout;
        const halvane::X3EnvelopeHandlePositions& handles;
        int handle;
        QPointF pointer;
        // An empty optional means the handle does not change that value at all, which differs from
        // a result of 0.
        std::optional<int> time, level;
    } cases[] = {
        {"VDF attack from x 5", halvane::X3VdfEnvelopeLayout(), vdf, 0, {17.5, 50.5}, 12, 50},
        {"a half above goes up to even", halvane::X3VdfEnvelopeLayout(), vdf, 0, {18.5, 51.5}, 14, 48},
        {"VDF decay from the attack handle", halvane::X3VdfEnvelopeLayout(), vdf, 1, {40, 0}, 25, 99},
        {"VDF release from 100 past the slope", halvane::X3VdfEnvelopeLayout(), vdf, 3, {200, 199}, 35, -99},
        {"VDF release left of its origin", halvane::X3VdfEnvelopeLayout(), vdf, 3, {100, 150}, 0, -50},
        {"VDA levels stop at 0", halvane::X3VdaEnvelopeLayout(), vdf, 1, {300, 150}, 99, 0},
        {"VDA release has no level", halvane::X3VdaEnvelopeLayout(), vdf, 3, {180, 10}, 15, nullopt},
        {"pitch EG start has no time", halvane::X3PitchEgEnvelopeLayout(), peg, 0, {200, 30}, nullopt, 70},
        {"pitch EG decay has no level", halvane::X3PitchEgEnvelopeLayout(), peg, 2, {60, 30}, 25, nullopt},
        {"pitch EG release from x 251", halvane::X3PitchEgEnvelopeLayout(), peg, 3, {250, 100}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The origin comes from the positions passed in: the VDF decay counts from the attack
        // handle's x 15, so x 40 gives 25, and the release from 65 + 100 = 165, so x 200 gives 35.
        const halvane::X3EnvelopeDrag drag = halvane::X3DragEnvelopeHandle(c.layout, c.handle, c.handles, c.pointer);
        EXPECT_EQ(drag.time, c.time);
        EXPECT_EQ(drag.level, c.level);
    }
    // Handles are numbered 0 to 3; a number past the last one yields no time instead of an edit.
    EXPECT_FALSE(halvane::X3DragEnvelopeHandle(halvane::X3VdfEnvelopeLayout(), 4, vdf, {}).time);
}

// ---- The windows ----

class X3EnvelopeEditorsTest : public x3editors::X3ProgramEditorTest {
protected:
    void SetUp() override {
        x3editors::X3ProgramEditorTest::SetUp();
        editor->showForm();
        // Showing the editor is not part of what the tests measure, so anything received up to
        // here is dropped.
        x3->clearReceived();
    }

    // Opens the window the way a user does, by its thumbnail in the program editor. Received
    // messages are cleared afterwards, so a test that must prove opening sends nothing has to
    // click the picture itself.
    halvane::VDF& openVdf(int oscillator) {
        QTest::mouseClick(editor->Picture2[std::size_t(oscillator)], Qt::LeftButton);
        x3->clearReceived();
        return *forms().VDF.get();
    }
    halvane::VDA& openVda(int oscillator) {
        QTest::mouseClick(editor->Picture3[std::size_t(oscillator)], Qt::LeftButton);
        x3->clearReceived();
        return *forms().VDA.get();
    }
    halvane::PEG& openPeg() {
        QTest::mouseClick(editor->Picture1, Qt::LeftButton);
        x3->clearReceived();
        return *forms().PEG.get();
    }
};

TEST_F(X3EnvelopeEditorsTest, DraggingTheVdfAttackHandleSendsTimeThenLevelOnRelease) {
    halvane::VDF& vdf = openVdf(0);
    EXPECT_EQ(vdf.windowTitle(), "VDF 1 - Program ()");
    // The cases run on one window without reloading, each starting from the values the one before
    // left. Times count from x 5, so x 104 is exactly 99 and anything further right stays there.
    const struct {
        const char* what;
        QPointF to;
        int time, level;
    } cases[] = {
        {"far left", {-40, 50}, 0, 50},          {"x 104", {104, 50}, 99, 50},
        {"beyond x 104", {300, 60}, 99, 40},     {"above the graph", {20, -30}, 15, 99},
        {"y 199", {20, 199}, 15, -99},           {"below y 199", {20, 260}, 15, -99},
        {"AT 12.5 goes to even", {17.5, 70}, 12, 30}, {"AT 13.5 goes to even", {18.5, 70}, 14, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        x3->clearReceived();
        // The steps are sent one by one rather than through the drag helper, so that the labels
        // and the silence on the port can be checked between move and release.
        mouse(vdf.en, QEvent::MouseButtonPress, vdf.en->handleRect(0).center(), Qt::LeftButton, Qt::LeftButton);
        mouse(vdf.en, QEvent::MouseMove, c.to, Qt::NoButton, Qt::LeftButton);
        EXPECT_EQ(vdf.mw.at(18)->text(), QString::number(c.time));
        EXPECT_EQ(vdf.mw.at(19)->text(), QString::number(c.level));
        EXPECT_TRUE(sysexSent().isEmpty()) << "nothing is sent while dragging";
        mouse(vdf.en, QEvent::MouseButtonRelease, c.to, Qt::LeftButton, Qt::NoButton);
        // Compared as a whole list: exactly two messages, time before level, even where a limit
        // cut the dragged value.
        EXPECT_EQ(sysexSent(), (QList<QByteArray>{change(0x23, c.time), change(0x24, c.level)}));
    }
    // The program editor's thumbnail follows.
    EXPECT_EQ(editor->Picture2[0]->lines().first().p2(), QPointF(14, 70));

    // A press beside the handles drags nothing, and its release sends nothing.
    x3->clearReceived();
    drag(vdf.en, 0, {40, 40});
    // This point is far from the handle just moved, so the press must leave no handle held.
    mouse(vdf.en, QEvent::MouseButtonPress, {400, 5}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(vdf.en->draggedHandle(), halvane::kX3NoHandle);
    // Drops the two messages of the earlier drag, so the empty list below speaks for this release
    // alone.
    x3->clearReceived();
    mouse(vdf.en, QEvent::MouseButtonRelease, {400, 5}, Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(sysexSent().isEmpty());
}

TEST_F(X3EnvelopeEditorsTest, TheSecondOscillatorsVdfSendsItsOwnParameters) {
    // Mode 1 is the double mode, in which the second oscillator is in use.
    load(programInMode(1));
    halvane::VDF& vdf = openVdf(1);
    EXPECT_EQ(vdf.windowTitle(), "VDF 2 - Program ()");
    drag(vdf.en, 0, {25, 70});
    // The second oscillator's parameters are numbered 67 above the first's: 0x23 + 67 = 0x66. The
    // values follow from the drop point, 25 - 5 = 20 and 100 - 70 = 30.
    EXPECT_EQ(sysexSent(), (QList<QByteArray>{change(0x66, 20), change(0x67, 30)}));

    // Its key box sends the second oscillator's VDF keyboard track key (116).
    x3->clearReceived();
    // Chosen relative to the present entry, so the selection is sure to change and a message is
    // due.
    const int key = vdf.Ckey->currentIndex() + 5;
    chooseByKeys(vdf.Ckey, key);
    EXPECT_EQ(sysexSent(), QList<QByteArray>{change(116, key)});
}

TEST_F(X3EnvelopeEditorsTest, VdaLevelsStayAtOrAboveZeroAndTheReleaseSendsOnlyItsTime) {
    // The bytes are attack time and level, decay time, break point, sustain time and level, and
    // release time.
    load(setBytes(programInMode(0), kOsc1 + kVdaAttack, {10, 80, 20, 50, 30, 40, 30}));
    halvane::VDA& vda = openVda(0);
    EXPECT_EQ(vda.windowTitle(), "VDA 1 - Program ()");
    // Keeps the handle's own x and changes only the height: y 150 would be level -50 and stops at
    // 0, and y -20 below would be 120 and stops at 99.
    drag(vda.en, 1, {vda.en->handleRect(1).center().x(), 150});
    EXPECT_EQ(vda.mw.at(35)->text(), "0");
    drag(vda.en, 1, {vda.en->handleRect(1).center().x(), -20});
    EXPECT_EQ(vda.mw.at(35)->text(), "99");
    x3->clearReceived();
    const QPointF release = vda.en->handleRect(3).center();
    drag(vda.en, 3, release + QPointF(10, 30));
    // The pointer went 30 units down as well, but this handle has no level and keeps its height.
    EXPECT_EQ(vda.en->handles()[3].y(), 96);
    ASSERT_EQ(sysexSent().size(), 1);
    // Bytes 5 and 6 of the message are the parameter number, low half first, so this is parameter
    // 63. The time's value is not compared.
    EXPECT_EQ(sysexSent().first().mid(5, 2), hex("3F00"));

    // Its key box sends the VDA keyboard track key (70).
    x3->clearReceived();
    chooseByKeys(vda.Ckey, 37);
    EXPECT_EQ(sysexSent(), QList<QByteArray>{change(70, 37)});
}

TEST_F(X3EnvelopeEditorsTest, PitchEgHandlesSendTheCommonParameters) {
    halvane::PEG& peg = openPeg();
    // The release handle left of x 251 gives RT 0.
    drag(peg.en, 3, {200, 90});
    EXPECT_EQ(peg.ma.at(14)->text(), "0");
    // The pointer at x 200 is left of the origin, so the time stops at 0 while the level still
    // follows: 100 - 90 = 10.
    EXPECT_EQ(sysexSent(), (QList<QByteArray>{change(7, 0), change(8, 10)}));

    // The start handle moves only vertically and sends only the start level (3).
    x3->clearReceived();
    const double startX = peg.en->handles()[0].x();
    drag(peg.en, 0, {300, 60});
    EXPECT_EQ(peg.en->handles()[0].x(), startX);
    EXPECT_EQ(sysexSent(), QList<QByteArray>{change(3, 40)});

    // The attack handle sends its time (4), then its level (5).
    x3->clearReceived();
    drag(peg.en, 1, {45, 20});
    EXPECT_EQ(sysexSent(), (QList<QByteArray>{change(4, 40), change(5, 80)}));
    // Only the first line is compared, from start level 40 to attack time 40 and level 80.
    EXPECT_EQ(editor->Picture1->lines().first(), halvane::X3PitchEgLines(40, 40, 80, 0, 0, 10).first());
}

TEST_F(X3EnvelopeEditorsTest, TheModeBoxKeepsTheOtherWindowsMode) {
    // VDF mode OFF, VDA mode LOW.
    load(setBytes(programInMode(0), kOsc1 + kTrackModes, {0x10}));
    // Both modes share one byte: VDF in the low four bits, VDA in the high four. Choosing HIGH
    // turns 0x10 into 0x12, and choosing ALL for VDA then gives 0x32, so each window must leave
    // the other half alone.
    halvane::VDF& vdf = openVdf(0);
    EXPECT_EQ(vdf.mde->itemText(3), "All");
    chooseByKeys(vdf.mde, 2); // "HIGH"
    EXPECT_EQ(sysexSent(), QList<QByteArray>{change(50, 2)});
    EXPECT_EQ(halvane::X3AssembleProgramRecord("x").at(kOsc1 + kTrackModes), char(0x12));

    // Hides the first window before the second is opened from the program editor.
    vdf.hideForm();
    halvane::VDA& vda = openVda(0);
    EXPECT_EQ(vda.mde->currentText(), "LOW");
    EXPECT_EQ(vda.mde->itemText(3), "ALL");
    chooseByKeys(vda.mde, 3);
    EXPECT_EQ(sysexSent(), QList<QByteArray>{change(71, 3)});
    EXPECT_EQ(halvane::X3AssembleProgramRecord("x").at(kOsc1 + kTrackModes), char(0x32));
}

TEST_F(X3EnvelopeEditorsTest, ClickingAValueLabelStepsItsSlider) {
    load(setBytes(programInMode(0), kOsc1 + kVdfKeyTrack, {-99}));
    halvane::VDF& vdf = openVdf(0);
    EXPECT_EQ(vdf.md.at(13)->text(), "-99");
    EXPECT_EQ(vdf.md.at(13)->toolTip(), "Amount of Key Position Affect on VDF Effect");
    // One click goes to the next of three stops, -99, 0 and 99, and wraps round from the last to
    // the first.
    for (const char* shown : {"0", "99", "-99"}) {
        QTest::mouseClick(vdf.md.at(13), Qt::LeftButton);
        EXPECT_EQ(vdf.md.at(13)->text(), shown);
    }
    // Spelled out as bytes instead of built with change(), so the encoding is checked
    // independently of that helper. The last message holds -99 as 1D 7F.
    EXPECT_EQ(sysexSent(), (QList<QByteArray>{hex("F04230354133000000F7"), hex("F04230354133006300F7"),
                                              hex("F0423035413300" "1D7FF7")}));
    EXPECT_EQ(editor->YTY.at(13)->text(), "-99");

    // While code fills the window a change is not sent.
    x3->clearReceived();
    {
        // The guard lasts until the end of the block, so the click happens while the window counts
        // as being filled.
        const forms::WindowFill fill(&vdf);
        QTest::mouseClick(vdf.md.at(13), Qt::LeftButton);
    }
    EXPECT_TRUE(sysexSent().isEmpty());
}

// A switch clicked in the detail window or in the program editor shows at once in both.
TEST_F(X3EnvelopeEditorsTest, ASwitchLabelCyclesAndSendsOnlyItsSegment) {
    // No program is loaded between cases, so each switch must be back at blank when a later row
    // uses the same index.
    const struct {
        bool vda;
        int index, parameter;
        bool clickedInTheEditor;
    } cases[] = {{false, 39, 53, false}, {false, 46, 48, false}, {true, 52, 67, false},
                 {false, 39, 53, true},  {true, 47, 74, true},   {true, 52, 67, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << (c.clickedInTheEditor ? " in the program editor" : ""));
        // The two windows have different types, so one branch is cast to their common base to give
        // the conditional a single type.
        halvane::X3FilterAmpWindow& window =
            c.vda ? static_cast<halvane::X3FilterAmpWindow&>(openVda(0)) : openVdf(0);
        halvane::X3ClickPanel* label = window.YTYC.at(c.index);
        QWidget* clicked = c.clickedInTheEditor ? static_cast<QWidget*>(editor->YTYC.at(c.index)) : label;
        const struct {
            const char* caption;
            int sent;
        } steps[] = {{"+", 1}, {"-", -1}, {" ", 0}};
        // The third step returns the switch to blank, which restores the state the next case
        // starts from.
        for (const auto& step : steps) {
            x3->clearReceived();
            QTest::mouseClick(clicked, Qt::LeftButton);
            EXPECT_EQ(label->text(), step.caption);
            EXPECT_EQ(editor->YTYC.at(c.index)->text(), step.caption);
            // Each click sends one message with the new value of this switch alone; -1 goes out as
            // 7F 7F.
            EXPECT_EQ(sysexSent(), QList<QByteArray>{change(c.parameter, step.sent)});
        }
        window.hideForm();
    }
}

TEST_F(X3EnvelopeEditorsTest, ActivationShowsTheModelAndSendsNothing) {
    QByteArray record = programInMode(0);
    record = setBytes(record, kOsc1 + kVdfKey, {60, -40});              // key C5, keyboard track -40
    record = setBytes(record, kOsc1 + kVdfAttack, {11, 22, 33, 44, 55, 66, 77, -88});
    record = setBytes(record, kOsc1 + kVdaKey, {48});
    record = setBytes(record, kOsc1 + kVdaAttack, {1, 2, 3, 4, 5, 6, 7});
    // One byte carries several switches at once: from 0x89 the checks below expect + on label 39
    // and - on label 42.
    record = setBytes(record, kOsc1 + kVdfKeySwitches, {0x01 | 0x08 | 0x80});
    load(record);
    // The window must not exist yet, so that the click covers loading as well as showing. The
    // click is made directly because openVdf() would clear the messages this test has to inspect.
    ASSERT_FALSE(forms().VDF.isLoaded());
    QTest::mouseClick(editor->Picture2[0], Qt::LeftButton); // loads and shows it
    halvane::VDF& vdf = *forms().VDF.get();
    EXPECT_TRUE(vdf.isVisible());
    EXPECT_TRUE(sysexSent().isEmpty());
    QStringList envelope;
    for (int i = 18; i <= 25; ++i)
        envelope << vdf.mw.at(i)->text();
    EXPECT_EQ(envelope, QStringList({"11", "22", "33", "44", "55", "66", "77", "-88"}));
    EXPECT_EQ(vdf.fp.at(25)->text(), " Release Level");
    EXPECT_EQ(vdf.mv.at(13)->value(), -40);
    EXPECT_EQ(vdf.md.at(13)->text(), "-40");
    EXPECT_EQ(vdf.Ckey->count(), 132);
    EXPECT_EQ(vdf.Ckey->currentIndex(), 60);
    EXPECT_EQ(vdf.mde->currentText(), "OFF");
    EXPECT_EQ(vdf.YTYC.at(39)->text(), "+");
    EXPECT_EQ(vdf.YTYC.at(42)->text(), "-");
    // Attack time 11 and level 22 place the handle at 5 + 11 = 16 and 96 - 22 = 74.
    EXPECT_EQ(vdf.en->handles()[0], QPointF(16, 74));

    // An edit made elsewhere reaches the open window at once.
    halvane::SetProgramParameter(0, 18, 50, halvane::X3Sending::Send);
    EXPECT_EQ(vdf.mw.at(18)->text(), "50");

    // The edit above was made with sending on, so its message has to go before the next window is
    // checked for silence.
    x3->clearReceived();
    QTest::mouseClick(editor->Picture3[0], Qt::LeftButton);
    halvane::VDA& vda = *forms().VDA.get();
    EXPECT_TRUE(sysexSent().isEmpty());
    EXPECT_EQ(vda.mw.at(38)->text(), "7");
    EXPECT_EQ(vda.Ckey->currentIndex(), 48);
    // The VDA values end at index 38 with the release time, so there is no caption for a release
    // level.
    EXPECT_EQ(vda.fp.count(39), 0u);
}

// A program the X3 sends while an envelope window stays active is what its handles move: a sideways
// drag of the attack handle sends the new time and the level of the program that arrived.
TEST_F(X3EnvelopeEditorsTest, ADumpWhileTheWindowIsActiveMovesItsHandles) {
    const struct {
        const char* what;
        // Stored as a function so that the window is opened only after that case's program has
        // been loaded.
        std::function<halvane::X3EnvelopeGraph*()> open;
        qsizetype attackOffset; // time, then level
        int handle;
        int timeParameter, levelParameter;
    } cases[] = {
        {"VDF", [this] { return openVdf(0).en; }, kOsc1 + kVdfAttack, 0, 0x23, 0x24},
        {"VDA", [this] { return openVda(0).en; }, kOsc1 + kVdaAttack, 0, 0x39, 0x3A},
        {"pitch EG", [this] { return openPeg().en; }, kPitchEgStart + 1, 1, 0x04, 0x05},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts from values that differ from the dump's, so a graph still holding the old program
        // would send level 20 instead of 77.
        load(setBytes(programInMode(0), c.attackOffset, {10, 20}));
        halvane::X3EnvelopeGraph* graph = c.open();
        const QByteArray arrived = setBytes(programInMode(0), c.attackOffset, {30, 77});
        x3->send(x3->programDump(arrived));
        // The dump comes in through the port, so the test waits until the model holds exactly this
        // record before touching the graph.
        ASSERT_TRUE(testsupport::waitUntil([&] { return state().X3CurrentProgram == arrived; }));
        x3->clearReceived();
        // Sideways to x 45, 40 after the attack's origin at x 5.
        drag(graph, c.handle, {45, graph->handleRect(c.handle).center().y()});
        // Time is 45 - 5 = 40. The pointer stayed at the handle's centre height, which reads back
        // as the level already set.
        EXPECT_EQ(sysexSent(), (QList<QByteArray>{change(c.timeParameter, 40), change(c.levelParameter, 77)}));
        graph->window()->close();
    }
}

// The controls beside a graph follow its dragged handle, and keep showing what the release sent:
// the pitch EG's scroll bars, and the vertical slider of VDF and VDA when it edits a dragged value.
TEST_F(X3EnvelopeEditorsTest, ADraggedHandleMovesTheControlsThatShowItsValues) {
    const struct {
        const char* what;
        QByteArray program;
        // A null entry means that no control shows that value; at least one of the two must be a
        // real slider, because the graph is found through it.
        std::function<std::vector<QAbstractSlider*>()> open; // the controls of the handle's time, then level
        int handle;
        QPointF to;
        int time, level;
    } cases[] = {
        {"pitch EG attack",
         setBytes(programInMode(0), kPitchEgStart, {0, 20, 40}), // apart from the start handle
         [this] {
             halvane::PEG& peg = openPeg();
             return std::vector<QAbstractSlider*>{peg.mv.at(11), peg.mv.at(12)};
         },
         1, {45, 20}, 40, 80},
        {"VDF attack level",
         programInMode(0),
         [this] {
             halvane::VDF& vdf = openVdf(0);
             // Clicking the caption selects this value for the vertical slider, so the slider must
             // then follow the level and not the time.
             QTest::mouseClick(vdf.fp.at(19), Qt::LeftButton); // " Attack Level"
             return std::vector<QAbstractSlider*>{nullptr, vdf.vs};
         },
         0, {25, 70}, 20, 30},
        {"VDA attack time",
         programInMode(0),
         [this] {
             halvane::VDA& vda = openVda(0);
             QTest::mouseClick(vda.fp.at(32), Qt::LeftButton); // " Attack Time"
             return std::vector<QAbstractSlider*>{vda.vs, nullptr};
         },
         0, {25, 70}, 20, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        load(c.program);
        const std::vector<QAbstractSlider*> shown = c.open();
        // Takes whichever slider is present, goes up to its window and finds the graph there, so
        // one loop serves three window types.
        auto* graph = shown[shown[0] ? 0 : 1]->window()->findChild<halvane::X3EnvelopeGraph*>();
        ASSERT_TRUE(graph);
        x3->clearReceived();
        mouse(graph, QEvent::MouseButtonPress, graph->handleRect(c.handle).center(), Qt::LeftButton, Qt::LeftButton);
        mouse(graph, QEvent::MouseMove, c.to, Qt::NoButton, Qt::LeftButton);
        // Run once in mid-drag and again after the release, to show that sending the values does
        // not set the controls back.
        const auto expectShown = [&] {
            if (shown[0]) EXPECT_EQ(shown[0]->value(), c.time);
            if (shown[1]) EXPECT_EQ(shown[1]->value(), c.level);
        };
        expectShown();
        EXPECT_TRUE(sysexSent().isEmpty()) << "nothing is sent while dragging";
        mouse(graph, QEvent::MouseButtonRelease, c.to, Qt::LeftButton, Qt::NoButton);
        EXPECT_FALSE(sysexSent().isEmpty());
        expectShown();
        graph->window()->close();
    }
}

TEST_F(X3EnvelopeEditorsTest, TheVerticalSliderEditsTheSelectedEnvelopeValue) {
    // Sustain level is the sixth of the eight envelope bytes, hence + 5; its label is 18 + 5 = 23
    // and its parameter 35 + 5 = 40.
    load(setBytes(programInMode(0), kOsc1 + kVdfAttack + 5, {-30})); // sustain level
    halvane::VDF& vdf = openVdf(0);
    QTest::mouseClick(vdf.fp.at(23), Qt::LeftButton); // " Sustain Level"
    EXPECT_EQ(vdf.vs->minimum(), -99);
    EXPECT_EQ(vdf.vs->maximum(), 99);
    EXPECT_EQ(vdf.vs->value(), -30);
    // The selected caption is drawn in the brighter colour, the others in the darker one.
    EXPECT_EQ(vdf.fp.at(23)->palette().color(QPalette::WindowText), QColor(0, 255, 255));
    EXPECT_EQ(vdf.fp.at(18)->palette().color(QPalette::WindowText), QColor(0, 192, 192));
    EXPECT_TRUE(sysexSent().isEmpty());
    vdf.vs->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(vdf.mw.at(23)->text(), "-29");
    EXPECT_EQ(sysexSent(), QList<QByteArray>{change(40, -29)});
    // The third handle carries the sustain level, and a negative level lies below the zero height
    // of 96.
    EXPECT_EQ(vdf.en->handles()[2].y(), 96 + 29);

    // Selecting a value with a narrower range sends nothing, though the range moves the slider.
    x3->clearReceived();
    // Clicking the number selects a value just as its caption does. The slider stood at -29 and
    // the new minimum is 0, so its value changes without any edit by the user, and that change
    // must not be sent as a sustain time.
    QTest::mouseClick(vdf.mw.at(22), Qt::LeftButton);
    EXPECT_EQ(vdf.vs->minimum(), 0);
    EXPECT_TRUE(sysexSent().isEmpty());
}

TEST_F(X3EnvelopeEditorsTest, PitchEgShowsTheSecondEmphasisOnlyInDoubleMode) {
    QTest::mouseClick(editor->Picture1, Qt::LeftButton);
    halvane::PEG& peg = *forms().PEG.get();
    EXPECT_TRUE(peg.isVisible());
    EXPECT_TRUE(sysexSent().isEmpty());
    // isVisibleTo asks whether the control would show inside this window, so the answer does not
    // depend on the window itself being on screen.
    EXPECT_TRUE(peg.mH1.at(55)->isVisibleTo(&peg));
    for (QWidget* control : {static_cast<QWidget*>(peg.mH2.at(55)), static_cast<QWidget*>(peg.maH2.at(56)),
                             static_cast<QWidget*>(peg.captionsH2.at(55))})
        EXPECT_FALSE(control->isVisibleTo(&peg));
    EXPECT_EQ(peg.captionsH2.at(56)->text(), " Intensity 2");

    // Hiding keeps the window loaded, so the same reference serves after the double mode program
    // is loaded and the window is opened again.
    peg.hideForm();
    QByteArray record = programInMode(1);
    record = setBytes(record, kPitchEgStart, {-20, 30, 50, 40, 60, 10});
    record = setBytes(record, kOsc2 + kEmphasis, {70});
    load(record);
    openPeg();
    EXPECT_TRUE(peg.mH2.at(55)->isVisibleTo(&peg));
    EXPECT_TRUE(peg.captionsH2.at(55)->isVisibleTo(&peg));
    EXPECT_EQ(peg.maH2.at(55)->text(), "70");
    EXPECT_EQ(peg.ma.at(10)->text(), "-20");
    EXPECT_EQ(peg.en->handles()[1], QPointF(35, 46));

    // A scroll bar sends its common parameter; an emphasis bar its oscillator's.
    x3->clearReceived();
    peg.mv.at(13)->triggerAction(QAbstractSlider::SliderPageStepAdd);
    peg.mH2.at(55)->triggerAction(QAbstractSlider::SliderSingleStepSub);
    // A page step takes the decay time from 40 to 50, and a single step down takes the emphasis
    // from 70 to 69. The second emphasis is the first oscillator's parameter 33 moved up by 67.
    EXPECT_EQ(sysexSent(), (QList<QByteArray>{change(6, 50), change(33 + 67, 69)}));
    // The decay handle is placed from the attack handle, so its x is 35 plus the new time 50.
    EXPECT_EQ(peg.en->handles()[2].x(), 35 + 50);
}

TEST_F(X3EnvelopeEditorsTest, ExitAndTheLoadedFlags) {
    halvane::VDF& vdf = openVdf(0);
    // The flag follows loading, not visibility: it is 1 once a window has been opened and returns
    // to 0 only when the form is unloaded below.
    EXPECT_EQ(state().WindowLoadedFlags[halvane::X3WindowEntry::VDF], 1);
    QTest::mouseClick(vdf.SSCommand1, Qt::LeftButton);
    EXPECT_FALSE(vdf.isVisible());
    halvane::VDA& vda = openVda(0);
    EXPECT_EQ(state().WindowLoadedFlags[halvane::X3WindowEntry::VDA], 1);
    // A double click on the bare background near the corner is another way out of the window,
    // besides the button and the normal close.
    testsupport::doubleClick(vda.centralWidget(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_FALSE(vda.isVisible());
    // Closing hides; the window stays loaded.
    halvane::PEG& peg = openPeg();
    EXPECT_EQ(state().WindowLoadedFlags[halvane::X3WindowEntry::PEG], 1);
    peg.close();
    EXPECT_FALSE(peg.isVisible());
    EXPECT_TRUE(forms().PEG.isLoaded());
    vda.showForm();
    vda.close();
    EXPECT_FALSE(vda.isVisible());
    EXPECT_TRUE(forms().VDA.isLoaded());
    forms().PEG.unload();
    EXPECT_EQ(state().WindowLoadedFlags[halvane::X3WindowEntry::PEG], 0);
}

TEST_F(X3EnvelopeEditorsTest, KeysPlayTheX3) {
    halvane::VDA& vda = openVda(0);
    // Keyboard input depends on the window being active. Focus then goes to the central widget, so
    // that no list or slider holds it.
    ASSERT_TRUE(testsupport::activateAndWait(&vda));
    vda.centralWidget()->setFocus();
    x3->clearReceived();
    QTest::keyPress(&vda, Qt::Key_X);
    QTest::keyRelease(&vda, Qt::Key_X);
    // Press and release give a note on for note 48 at velocity 100 and the matching note off.
    // These are short messages, so sent() is compared here rather than sysexSent().
    EXPECT_EQ(sent(), (QList<QByteArray>{x3main::shortMessage(0x90, 0x30, 100), x3main::shortMessage(0x80, 0x30)}));
}

// Pictures of the three windows in x3editors-screenshots/ beside the test program.
TEST_F(X3EnvelopeEditorsTest, Screenshots) {
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/x3editors-screenshots");
    // mkpath also succeeds when the folder already exists, so repeated runs work.
    ASSERT_TRUE(QDir().mkpath(folder));
    QByteArray record = programInMode(1);
    record = setBytes(record, kPitchEgStart, {-20, 30, 50, 40, 60, 10});
    record = setBytes(record, kOsc1 + kVdfAttack, {20, 90, 30, 40, 40, 30, 50, -20});
    record = setBytes(record, kOsc1 + kVdaAttack, {10, 99, 30, 70, 50, 60, 40});
    record = setBytes(record, kOsc1 + kVdfKeySwitches, {0x03, 0x84});
    load(record);
    // All three windows are opened while this array is built and stay open during the loop. The
    // program must therefore be loaded first.
    const std::pair<QWidget*, const char*> shots[] = {
        {&openVdf(0), "vdf.png"}, {&openVda(0), "vda.png"}, {&openPeg(), "peg.png"}};
    for (const auto& [window, file] : shots) {
        // Lets outstanding layout and paint events finish before the picture is taken.
        testsupport::processPendingEvents();
        testsupport::expectPicture(window, folder + QLatin1Char('/') + QString::fromLatin1(file), {});
    }
}

} // namespace

namespace {

// Searches all nested children and returns the first panel whose text matches exactly, or null if
// there is none, so callers must check the result. The panel remains owned by its window.
halvane::X3ClickPanel* headingOf(QWidget* window, const QString& text) {
    for (auto* heading : window->findChildren<halvane::X3ClickPanel*>())
        if (heading->text() == text) return heading;
    return nullptr;
}

} // namespace

TEST_F(X3EnvelopeEditorsTest, DoubleClickedHeadingsOpenTheirEnvelopeWindows) {
    load(programInMode(1));
    auto& windows = halvane::forms();
    enum Window { Peg, Vdf, Vda };
    const struct {
        const char* heading;
        Window window;
        int oscillator; // the Tag the window is shown with
    } cases[] = {
        {"PITCH EG", Peg, 0}, {"VDF 1", Vdf, 0}, {"VDF 2", Vdf, 1}, {"VDA 1", Vda, 0}, {"VDA 2", Vda, 1},
    };
    for (const auto& c : cases) {
        // Unloading all three forms makes each case prove that its heading loads the window
        // itself, rather than finding one left by the case before.
        windows.PEG.unload();
        windows.VDF.unload();
        windows.VDA.unload();
        halvane::X3ClickPanel* heading = headingOf(editor, QString::fromLatin1(c.heading));
        ASSERT_NE(heading, nullptr) << c.heading;
        testsupport::doubleClick(heading, Qt::LeftButton);
        switch (c.window) {
        case Peg:
            EXPECT_TRUE(windows.PEG.isLoaded() && windows.PEG->isVisible()) << c.heading;
            break;
        case Vdf:
            // isLoaded() is tested first, so the arrow is not used on a form that has not been
            // loaded. A failed assertion also ends the test before the Tag is read.
            ASSERT_TRUE(windows.VDF.isLoaded() && windows.VDF->isVisible()) << c.heading;
            // Both oscillators share one form, so the Tag alone tells which of them the window was
            // opened for.
            EXPECT_EQ(windows.VDF->Tag, c.oscillator) << c.heading;
            break;
        case Vda:
            ASSERT_TRUE(windows.VDA.isLoaded() && windows.VDA->isVisible()) << c.heading;
            EXPECT_EQ(windows.VDA->Tag, c.oscillator) << c.heading;
            break;
        }
    }
}
