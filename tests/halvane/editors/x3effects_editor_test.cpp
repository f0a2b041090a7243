#include "halvane/data/DefaultRecords.h"
#include "halvane/data/EffectBlock.h"
#include "halvane/data/X3Dumps.h"
#include "halvane/editors/EffectsEditorWindow.h"
#include "halvane/editors/x3editors_fixture.h"
#include "halvane/main/x3main_fixture.h"
#include "halvane/models/CombinationModel.h"
#include "halvane/models/EditorServices.h"
#include "halvane/models/ProgramModel.h"
#include "platform/midi/PacedSender.h"
#include "support/common/CaptionCheck.h"
#include "support/common/HeadlessWindow.h"
#include "support/common/MenuClicks.h"
#include "support/common/PictureChecks.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QSlider>
#include <QTest>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

using halvane::forms;
using halvane::state;
using x3editors::choose;
using x3editors::effectBlock;
using x3main::hex;
using x3main::modeChange;

constexpr int kCutoffControl = 11; // oscillator 1's VDF cutoff, record offset 50
constexpr int kCutoffOffset = 50;
constexpr int kTimbreVolumeOffset = 40 + 1; // the first timbre's volume in the combination record

// An effect parameter change as it reaches the X3 on channel 1.
QByteArray effect(int number, int value) {
    const int n = number & 0x3FFF, v = value & 0x3FFF;
    return hex("F042303541")
        .append(char(n & 0x7F))
        .append(char(n >> 7))
        .append(char(v & 0x7F))
        .append(char(v >> 7))
        .append(char(0xF7));
}

class X3EffectsEditorTest : public x3main::X3MainTest {
protected:
    void SetUp() override {
        x3main::X3MainTest::SetUp();
        window->tbarPrograms->trigger();
        fx = forms().FX_K.get();
    }

    // `block` becomes the hand-over buffer and the window is shown.
    void open(const QByteArray& block) {
        state().X3CurrentEffectBlock = block;
        if (fx->isVisible())
            fx->Activate_Form();
        else
            fx->showForm();
        testsupport::processPendingEvents();
        x3->clearReceived();
    }
    QList<QByteArray> sysexSent() const { return x3->receivedSysex(); }

    halvane::FX_K* fx = nullptr;
};

TEST_F(X3EffectsEditorTest, ActivationShowsTheHandedOverBlockAndEmptiesTheBuffer) {
    state().X3CurrentEffectBlock = halvane::X3MakeDefaultEffectBlock();
    x3->clearReceived();
    fx->showForm();
    EXPECT_EQ(sysexSent(), QList<QByteArray>{modeChange(3)});
    EXPECT_TRUE(state().X3CurrentEffectBlock.isEmpty());
    EXPECT_EQ(fx->windowTitle(), "Effects Editor [" + window->scnam->text() + "]");
    EXPECT_EQ(fx->fxf1[0]->currentText(), "1 Hall");
    EXPECT_EQ(fx->fxf1[1]->currentText(), "19 Chorus 1");
    EXPECT_EQ(fx->SC[0]->title(), " Reverb Time (s)");
    EXPECT_EQ(fx->SV[0]->text(), "2.0");
    EXPECT_EQ(fx->SV[1]->text(), "60 ms");
    EXPECT_EQ(fx->SV[7]->text(), "WET");
    EXPECT_FALSE(fx->SC[4]->isVisibleTo(fx));
    EXPECT_EQ(fx->SY[3]->text(), "TRI");
    EXPECT_EQ(fx->dmx[0]->text(), "Dynamic Modulation - FX Balance      ");
    EXPECT_EQ(fx->Route->currentText(), "SERIAL");
    EXPECT_EQ(fx->mixP[0]->text(), "LEFT");
    EXPECT_EQ(fx->mixP[1]->text(), "RIGHT");
    EXPECT_FALSE(fx->mixC[2]->isVisibleTo(fx));

    // A second activation with nothing new shows the same and sends only the mode change.
    const QString title = fx->windowTitle();
    x3->clearReceived();
    fx->Activate_Form();
    EXPECT_EQ(sysexSent(), QList<QByteArray>{modeChange(3)});
    EXPECT_EQ(fx->windowTitle(), title);
    EXPECT_EQ(fx->SV[0]->text(), "2.0");
}

TEST_F(X3EffectsEditorTest, ASecondActivationSendsTheModeChangeOfTheEditMode) {
    const struct {
        const char* mode;
        QList<QByteArray> sent;
    } cases[] = {{"program", {modeChange(3)}}, {"combination", {modeChange(1)}}, {"multi", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        if (QByteArray(c.mode) == "combination") window->tbarCombis->trigger();
        if (QByteArray(c.mode) == "multi") state().X3EditMode = halvane::X3EditModes::Multi;
        open(halvane::X3MakeDefaultEffectBlock());
        fx->Activate_Form();
        EXPECT_EQ(sysexSent(), c.sent);
    }
}

TEST_F(X3EffectsEditorTest, TypeNoEffectIsSentTwiceAndHidesTheSlotsAndTheModulationRow) {
    open(halvane::X3MakeDefaultEffectBlock());
    EXPECT_TRUE(fx->SC[8]->isVisibleTo(fx));
    choose(fx->fxf1[0], 0);
    EXPECT_EQ(sysexSent(), (QList<QByteArray>{hex("F0423035411B010000F7"), hex("F0423035411B010000F7")}));
    for (int slot = 0; slot < 9; ++slot)
        EXPECT_FALSE(fx->SC[std::size_t(slot)]->isVisibleTo(fx)) << slot;
    EXPECT_EQ(fx->dmx[0]->text(), "Dynamic Modulation      ");
    EXPECT_EQ(state().X3EffectEditState.FxType[0], 0);
    EXPECT_EQ(fx->LastEditedProcessor(), 0);
}

TEST_F(X3EffectsEditorTest, ATypeChoiceSendsOnlyTheTypeAndShowsItsDefaults) {
    open(halvane::X3MakeDefaultEffectBlock());
    choose(fx->fxf1[1], 13);
    EXPECT_EQ(sysexSent(), (QList<QByteArray>{effect(156, 13), effect(156, 13)}));
    EXPECT_EQ(fx->SD[0]->title(), " Time Left (ms)");
    EXPECT_EQ(fx->SY[0]->text(), "185 ms");
    EXPECT_EQ(fx->SY[1]->text(), "370 ms");
    EXPECT_EQ(fx->SY[2]->text(), "-40 %");
    EXPECT_EQ(fx->SY[7]->text(), "DRY");
    choose(fx->fxf1[0], 44);
    EXPECT_EQ(fx->SV[3]->text(), "DRY");
    EXPECT_EQ(fx->SV[7]->text(), "10"); // the distortion its defaults give
}

TEST_F(X3EffectsEditorTest, SymphonicEnsembleBesideAModulatedTypeIsUndone) {
    const struct {
        int type1;
        int type2;
        int chosenFx;
        int chosen;
        int shownAfter;
    } cases[] = {
        {1, 20, 0, 24, 1},  // 24 beside chorus 2: back to the hall
        {1, 28, 0, 24, 24}, // 24 beside the exciter is kept
        {1, 24, 0, 3, 1},   // while FX2 is 24, any FX1 choice is undone
        {24, 20, 1, 21, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type1 << " " << c.type2 << " choose " << c.chosen);
        open(effectBlock(c.type1, c.type2));
        EXPECT_EQ(fx->fxf1[1]->currentIndex(), c.type2); // a block shows both types as they are
        choose(fx->fxf1[std::size_t(c.chosenFx)], c.chosen);
        testsupport::processPendingEvents();
        EXPECT_EQ(fx->fxf1[std::size_t(c.chosenFx)]->currentIndex(), c.shownAfter);
        const int number = 155 + c.chosenFx;
        EXPECT_EQ(sysexSent(),
                  (QList<QByteArray>{effect(number, c.shownAfter), effect(number, c.shownAfter)}));
    }
    // The hall's defaults are shown again after the undo.
    open(effectBlock(3, 20));
    choose(fx->fxf1[0], 24);
    testsupport::processPendingEvents();
    EXPECT_EQ(fx->fxf1[0]->currentIndex(), 3);
    EXPECT_EQ(fx->SV[1]->text(), "80 ms");
}

// The user picks the type a list already shows, twice: each time the type is sent and its defaults
// are shown again over what was edited since, as for a pick of another type. Beside a modulated
// type the symphonic ensemble shown is undone to itself, its previous type: sent all the same.
TEST_F(X3EffectsEditorTest, APickOfTheTypeShownSendsItAndShowsItsDefaultsEachTime) {
    const struct {
        int type1;
        int type2;
        int fx;
    } cases[] = {{1, 19, 0}, {1, 19, 1}, {24, 20, 0}, {1, 24, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type1 << " " << c.type2 << " FX" << c.fx + 1);
        open(effectBlock(c.type1, c.type2));
        const int type = c.fx == 0 ? c.type1 : c.type2;
        QComboBox* types = fx->fxf1[std::size_t(c.fx)];
        QSlider* slot0 = fx->slotSlider(c.fx, 0);
        QLabel* label0 = fx->slotLabel(c.fx, 0);
        const QString defaultText = label0->text();
        for (int pickNumber = 1; pickNumber <= 2; ++pickNumber) {
            slot0->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            ASSERT_NE(label0->text(), defaultText);
            x3->clearReceived();
            choose(types, type);
            EXPECT_EQ(sysexSent(), (QList<QByteArray>{effect(155 + c.fx, type), effect(155 + c.fx, type)}))
                << "pick " << pickNumber;
            EXPECT_EQ(types->currentIndex(), type);
            EXPECT_EQ(label0->text(), defaultText) << "pick " << pickNumber;
        }
    }
}

TEST_F(X3EffectsEditorTest, SlotsModulationAndSwitchesSendWithTheirOwnProcessorsNumbers) {
    open(halvane::X3MakeDefaultEffectBlock());
    x3->editProgram.replace(135, 29, halvane::X3MakeDefaultEffectBlock()); // the X3 plays the same block
    fx->YS[0]->triggerAction(QAbstractSlider::SliderSingleStepAdd); // FX2 chorus time 26 -> 27
    EXPECT_EQ(fx->SY[0]->text(), "27 ms");
    fx->VS[9]->triggerAction(QAbstractSlider::SliderSingleStepSub); // FX1 amount 0 -> -1
    EXPECT_EQ(fx->SV[9]->text(), "-1");
    EXPECT_EQ(fx->LastEditedProcessor(), 0);
    QTest::mouseClick(fx->FXS[1], Qt::LeftButton);
    EXPECT_EQ(state().X3EffectEditState.FxOn[1], 1);
    EXPECT_EQ(sysexSent(), (QList<QByteArray>{effect(179, 27), effect(179, 27), hex("F04230354127017F7FF7"),
                                              effect(158, 1)}));
    x3->clearReceived();
    choose(fx->YC, 3);
    EXPECT_EQ(sysexSent(), QList<QByteArray>{effect(177, 3)});
    // The X3's program edit buffer took every change.
    EXPECT_EQ(x3->editProgram.mid(135), halvane::X3EncodeEffectBlock(fx->model(), state().X3EffectEditState));
    EXPECT_TRUE(x3->unplacedParameterChanges.isEmpty());
}

// The X3's panel puts its drum kits dump on its cable (0.6 s, at the cable's pace) as the user
// clicks a program, or two programs one after the other; before the answers, queued behind the
// kits, arrive, the user moves FX2's first slot, or sends the current program ("Send Current").
// The X3 applied it after it put each answer together: Halvane takes the answers with it applied
// again, so its current program, the effects editor and the X3's edit buffer agree.
TEST_F(X3EffectsEditorTest, AnEffectEditOrSendCurrentCrossingTheAnswerToAChoiceSurvivesIt) {
    const struct {
        const char* edit;
        int row;
        int thenRow; // a second choice before the first one's answer arrives (-1: none)
        bool sendCurrent;
    } cases[] = {
        {"FX2's chorus time 26 -> 27", 2, -1, false},
        {"Send Current", 3, -1, true},
        // Each choice is owed its own answer, which the X3 put together before the edit: the edit
        // crosses both, and Halvane takes the second one with it applied again as well.
        {"FX2's chorus time 26 -> 27 after two choices", 4, 5, false},
    };
    const QByteArray block = halvane::X3MakeDefaultEffectBlock();
    const QByteArray request = hex("F042303510F7");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit);
        const int row = c.thenRow < 0 ? c.row : c.thenRow;
        x3->programs[0][c.row].replace(135, 29, block);
        x3->programs[0][row].replace(135, 29, block);
        open(block);
        ASSERT_NO_FATAL_FAILURE(chooseWhileTheX3SendsItsKits(window->ProgList, c.row, request));
        if (c.thenRow >= 0) {
            x3->clearReceived();
            ASSERT_TRUE(testsupport::clickListRow(window->ProgList, c.thenRow));
            runSelectionSequence();
            ASSERT_TRUE(testsupport::waitUntil([&] { return x3->receivedSysex().contains(request); }));
            ASSERT_TRUE(halvane::X3SysexInput().messageArriving()) << "the kits still hold both answers back";
        }
        const auto isTheEdit = [&](const QByteArray& m) {
            return c.sendCurrent ? halvane::X3UnpackProgramDump(m).ok() : m == effect(179, 27);
        };
        const auto edited = [&] {
            const QList<QByteArray> sent = sysexSent();
            return std::any_of(sent.begin(), sent.end(), isTheEdit);
        };
        // The edit crosses the answer only when it reaches the X3 with the answer still on its way:
        // otherwise the case would hold without anything applied again.
        bool crossed = false;
        x3->onArrival = [&](const QByteArray& m) {
            if (isTheEdit(m)) crossed = crossed || !x3->device()->cableToProgramIdle();
        };
        x3->clearReceived();
        if (c.sendCurrent)
            ASSERT_TRUE(testsupport::chooseMenuItem(window->mnuMidi, window->mnuSendCurrent));
        else
            fx->YS[0]->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        ASSERT_TRUE(testsupport::waitUntil([&] {
            return edited() && x3->device()->everythingDelivered() &&
                   !halvane::X3SysexInput().messageArriving();
        }));
        testsupport::drainEvents();
        x3->onArrival = nullptr;

        EXPECT_TRUE(crossed) << "the edit reached the X3 while the answer was still on its way";
        EXPECT_NE(x3->editProgram, x3->programs[0][row]) << "the X3 holds the edit over the program chosen";
        EXPECT_EQ(state().X3CurrentProgram, x3->editProgram);
        if (!c.sendCurrent) EXPECT_EQ(fx->SY[0]->text(), "27 ms");
        x3->device()->setWirePaced(false);
    }
}

// The X3's panel puts a program into its edit buffer and sends it (62 ms on the cable at its pace),
// and the user moves FX2's first slot while the dump is on its way: the X3 put the dump together
// before the edit reached it. Halvane's input takes the dump whole, no piece of it seen arriving;
// the dump began its own time on the cable before it came, so the edit crossed it and Halvane takes
// it applied again.
TEST_F(X3EffectsEditorTest, AnEffectEditCrossingADumpTakenWholeSurvivesIt) {
    const QByteArray block = halvane::X3MakeDefaultEffectBlock();
    open(block);
    x3->editProgram = x3->programs[0][6];
    x3->editProgram.replace(135, 29, block);
    x3->device()->setWirePaced(true);
    bool crossed = false;
    x3->onArrival = [&](const QByteArray& m) {
        if (m == effect(179, 27)) crossed = crossed || !x3->device()->cableToProgramIdle();
    };
    x3->send(x3->programDump(x3->editProgram));
    fx->YS[0]->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return x3->receivedSysex().contains(effect(179, 27)) && x3->device()->everythingDelivered() &&
               halvane::X3SysexInput().queuedCount() == 0;
    }));
    testsupport::drainEvents();
    x3->onArrival = nullptr;
    x3->device()->setWirePaced(false);

    EXPECT_TRUE(crossed) << "the edit reached the X3 while the dump was still on its way";
    EXPECT_EQ(state().X3CurrentProgram.left(10), x3->programs[0][6].left(10));
    EXPECT_EQ(state().X3CurrentProgram, x3->editProgram);
    EXPECT_EQ(fx->SY[0]->text(), "27 ms");
}

// "Get Current" goes out and the X3 leaves it unanswered; the user moves FX2's first slot, clicks
// program A 4 in the list (its program change puts A 4 into the X3's edit buffer, the slot's value
// gone with the program before), and moves FX1's amount. The X3 answers the choice's request with
// A 4; Halvane takes it as the answer to "Get Current", the oldest request still waiting, and
// applies again only the amount, which the X3 took after the program change: its current program,
// the editor and the X3's edit buffer agree.
TEST_F(X3EffectsEditorTest, AnEffectEditBeforeAProgramChangeIsNotAppliedToTheNextProgram) {
    const QByteArray block = halvane::X3MakeDefaultEffectBlock();
    const QByteArray request = hex("F042303510F7");
    const QByteArray slot = effect(179, 27), amount = hex("F04230354127017F7FF7");
    x3->programs[0][3].replace(135, 29, block);
    x3->editProgram.replace(135, 29, block);
    window->BankCom[0]->click();
    open(block);
    x3->leaveRequestsUnanswered(1);
    ASSERT_TRUE(testsupport::chooseMenuItem(window->mnuMidi, window->mnuGetCurrent));
    ASSERT_TRUE(testsupport::waitUntil([&] { return x3->receivedSysex().contains(request); }));
    fx->YS[0]->triggerAction(QAbstractSlider::SliderSingleStepAdd); // FX2 chorus time 26 -> 27
    ASSERT_TRUE(testsupport::waitUntil([&] { return x3->receivedSysex().contains(slot); }));
    ASSERT_TRUE(testsupport::clickListRow(window->ProgList, 3));
    ASSERT_TRUE(testsupport::waitUntil([&] { return x3->device()->everythingDelivered(); }));
    ASSERT_EQ(x3->editProgram, x3->programs[0][3]) << "the program change replaced the edit buffer";
    fx->VS[9]->triggerAction(QAbstractSlider::SliderSingleStepSub); // FX1 amount 0 -> -1
    x3->clearReceived();
    runSelectionSequence();
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return x3->receivedSysex().contains(request) && x3->device()->everythingDelivered() &&
               halvane::X3SysexInput().queuedCount() == 0 && !halvane::X3SysexInput().messageArriving();
    }));
    testsupport::drainEvents();

    EXPECT_NE(x3->editProgram, x3->programs[0][3]) << "the X3 holds the amount over A 4";
    EXPECT_EQ(QString(state().X3CurrentProgram.mid(135).toHex()), QString(x3->editProgram.mid(135).toHex()))
        << "the effect block";
    EXPECT_EQ(state().X3CurrentProgram, x3->editProgram);
    EXPECT_EQ(fx->SY[0]->text(), "26 ms");
    EXPECT_EQ(fx->SV[9]->text(), "-1");
}

// The user moves FX1's amount, and the X3 takes it; then its panel puts program 7 into its edit
// buffer and sends it (62 ms on the cable), and the user moves FX2's first slot twice while that
// dump is on its way. Halvane hears of the amount's departure only once the slot's first value has
// left as well, after the dump began: the amount did not cross the dump, the slot did. Halvane
// takes program 7 with only the slot applied again, as the X3 holds it.
TEST_F(X3EffectsEditorTest, AnEffectEditThatLeftBeforeADumpBeganIsNotAppliedToItAgain) {
    const QByteArray block = halvane::X3MakeDefaultEffectBlock();
    open(block);
    x3->editProgram.replace(135, 29, block);
    x3->device()->setWirePaced(true);
    // Lets the wire carry what is on it, the event loop standing still: the next message handed to
    // the output finds it left.
    const auto letTheWireCarryIt = [] {
        const qint64 until = MidiioLib::steadyMicros() + 10000;
        while (MidiioLib::steadyMicros() < until) {}
    };
    fx->VS[9]->triggerAction(QAbstractSlider::SliderSingleStepSub); // FX1 amount 0 -> -1
    letTheWireCarryIt();
    fx->YS[0]->triggerAction(QAbstractSlider::SliderSingleStepAdd); // FX2 chorus time 26 -> 27
    ASSERT_EQ(x3->receivedSysex(), QList<QByteArray>{hex("F04230354127017F7FF7")}) << "the X3 took the amount";
    x3->editProgram = x3->programs[0][6];
    x3->editProgram.replace(135, 29, block);
    x3->send(x3->programDump(x3->editProgram));
    letTheWireCarryIt();
    fx->YS[0]->triggerAction(QAbstractSlider::SliderSingleStepAdd); // 27 -> 28
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return x3->receivedSysex().size() == 5 && x3->device()->everythingDelivered() &&
               halvane::X3SysexInput().queuedCount() == 0 && !halvane::X3SysexInput().messageArriving();
    }));
    testsupport::drainEvents();
    x3->device()->setWirePaced(false);

    EXPECT_EQ(state().X3CurrentProgram.left(10), x3->programs[0][6].left(10));
    EXPECT_EQ(QString(state().X3CurrentProgram.mid(135).toHex()), QString(x3->editProgram.mid(135).toHex()))
        << "the effect block";
    EXPECT_EQ(state().X3CurrentProgram, x3->editProgram);
    EXPECT_EQ(fx->SV[9]->text(), "0");
    EXPECT_EQ(fx->SY[0]->text(), "28 ms");
}

// The X3 takes the placement and its mix controls as the window holds them: PARALLEL3 starts with
// its four levels at 5 and leaving it puts mix 3 full right and mix 4 full left, unsent on both
// sides; the levels and the mix values the user moves arrive as numbers 161..164 and 159, 160.
TEST_F(X3EffectsEditorTest, TheX3TakesThePlacementAndItsMixControlsAsTheWindowHoldsThem) {
    const QByteArray block = effectBlock(1, 19, 0x10);
    open(block);
    x3->editProgram.replace(135, 29, block); // the X3 plays the same block
    const struct {
        const char* step;
        std::function<void()> act;
        const char* mixBytes; // bytes 7 and 8 of the X3's block
    } steps[] = {
        {"PARALLEL3", [&] { choose(fx->Route, 3); }, "55 55"},
        {"FX2 L up", [&] { fx->mix[2]->triggerAction(QAbstractSlider::SliderSingleStepAdd); }, "55 65"},
        {"FX1 R down", [&] { fx->mix[1]->triggerAction(QAbstractSlider::SliderSingleStepSub); }, "54 65"},
        {"SERIAL", [&] { choose(fx->Route, 0); }, "01 65"},
        {"mix 3 down", [&] { fx->mix[0]->triggerAction(QAbstractSlider::SliderSingleStepSub); }, "02 65"},
        {"mix 4 to off", [&] { fx->mix[1]->triggerAction(QAbstractSlider::SliderToMinimum); }, "02 66"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        step.act();
        EXPECT_EQ(x3->editProgram.mid(135 + 6, 2).toHex(' '), QByteArray(step.mixBytes));
        EXPECT_EQ(x3->editProgram.mid(135), halvane::X3EncodeEffectBlock(fx->model(), state().X3EffectEditState));
    }
    EXPECT_TRUE(x3->unplacedParameterChanges.isEmpty());
}

// Types 15, 40 and 41 number both their balance slots (3 and 7) 175: a change of either reaches the
// X3 as the same message, which it cannot place, so its buffer is no longer the program's. Where a
// type keeps the two under their own numbers, or has only one, the X3 takes the change where the
// window holds it.
TEST_F(X3EffectsEditorTest, TheX3CannotPlaceABalanceOfTwoSlotsUnderOneNumber) {
    const struct {
        int type;
        int slot;
        int number;
        bool placed;
    } cases[] = {
        {13, 7, 175, true}, {15, 3, 175, false}, {15, 7, 175, false}, {40, 7, 175, false},
        {41, 3, 175, false}, {42, 3, 175, true}, {42, 7, 176, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " slot " << c.slot);
        const QByteArray block = effectBlock(c.type, 0);
        open(block);
        x3->editProgram.replace(135, 29, block);
        x3->editProgramKnownToTheProgram = true;
        x3->unplacedParameterChanges.clear();
        fx->slotSlider(0, c.slot)->triggerAction(QAbstractSlider::SliderSingleStepSub); // from WET
        const int value = fx->model().fx[0].slot[std::size_t(c.slot)].value;
        EXPECT_EQ(sysexSent(), (QList<QByteArray>{effect(c.number, value), effect(c.number, value)}));
        EXPECT_EQ(x3->editProgramKnownToTheProgram, c.placed);
        EXPECT_EQ(x3->unplacedParameterChanges.size(), c.placed ? 0 : 2);
        EXPECT_EQ(x3->editProgram.mid(135) == halvane::X3EncodeEffectBlock(fx->model(), state().X3EffectEditState),
                  c.placed);
    }
}

TEST_F(X3EffectsEditorTest, InCombinationModeTheNumbersLieNineteenLower) {
    window->tbarCombis->trigger();
    open(halvane::X3MakeDefaultEffectBlock());
    x3->editCombination.replace(11, 29, halvane::X3MakeDefaultEffectBlock());
    QTest::mouseClick(fx->FXS[1], Qt::LeftButton);
    choose(fx->fxf1[1], 20);
    choose(fx->VC, 2);
    EXPECT_EQ(sysexSent(), (QList<QByteArray>{hex("F0423035410B010100F7"), hex("F04230354109011400F7"),
                                              hex("F04230354109011400F7"), hex("F04230354113010200F7")}));
    // The X3's combination edit buffer took them in its own numbering.
    EXPECT_EQ(x3->editCombination.mid(11, 29), halvane::X3EncodeEffectBlock(fx->model(), state().X3EffectEditState));
    EXPECT_TRUE(x3->unplacedParameterChanges.isEmpty());
}

TEST_F(X3EffectsEditorTest, PlacementsShowTheirMixControlsAndSendOnlyThePlacement) {
    open(effectBlock(1, 19, 0x10));
    EXPECT_EQ(fx->Route->currentText(), "PARALLEL");
    choose(fx->Route, 3);
    EXPECT_EQ(sysexSent(), QList<QByteArray>{hex("F04230354125010300F7")});
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(fx->mixC[std::size_t(i)]->isVisibleTo(fx)) << i;
        EXPECT_EQ(fx->mixP[std::size_t(i)]->text(), "5") << i;
        EXPECT_EQ(fx->mix[std::size_t(i)]->maximum(), 9) << i;
    }
    EXPECT_EQ(fx->mixC[0]->title(), " FX1 L");
    EXPECT_EQ(fx->mixC[3]->title(), " FX2 R");
    x3->clearReceived();
    fx->mix[2]->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(sysexSent(), QList<QByteArray>{effect(163, 6)});
    EXPECT_EQ(state().X3EffectEditState.MixValues, (std::array<int, 2>{0x55, 0x65}));

    x3->clearReceived();
    choose(fx->Route, 1);
    EXPECT_EQ(sysexSent(), QList<QByteArray>{effect(165, 1)});
    EXPECT_EQ(fx->mixP[0]->text(), "RIGHT");
    EXPECT_EQ(fx->mixP[1]->text(), "LEFT");
    EXPECT_EQ(fx->mixC[0]->title(), " Mix 3");
    EXPECT_FALSE(fx->mixC[2]->isVisibleTo(fx));
    x3->clearReceived();
    fx->mix[0]->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(fx->mixP[0]->text(), "1/99");
    EXPECT_EQ(sysexSent(), QList<QByteArray>{effect(159, 100)});
}

TEST_F(X3EffectsEditorTest, AnOffMixByteShowsOffAndIsWrittenBackAs102) {
    QByteArray block = halvane::X3MakeDefaultEffectBlock();
    block[6] = 0;
    open(block);
    EXPECT_EQ(fx->mixP[0]->text(), "OFF");
    forms().Prg->showForm(); // leaving the window
    EXPECT_EQ(quint8(state().X3CurrentProgram[135 + 6]), 102);
}

TEST_F(X3EffectsEditorTest, SubPlacementsHideTheMixAndKeepTheirBytes) {
    QByteArray block = effectBlock(1, 0, 0x50);
    block[6] = 7;
    block[7] = 9;
    open(block);
    EXPECT_EQ(fx->Route->currentIndex(), -1);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(fx->mixC[std::size_t(i)]->isVisibleTo(fx)) << i;
    EXPECT_TRUE(sysexSent().isEmpty());
    fx->mnuCopy->trigger();
    EXPECT_TRUE(state().X3EffectClipboard.startsWith("PARAL SUB   FX1:1 Hall  -  FX2:0 No Effect "));
    forms().Prg->showForm();
    EXPECT_EQ(state().X3CurrentProgram.mid(135 + 6, 3).toHex(' '), QByteArray("07 09 50"));
}

TEST_F(X3EffectsEditorTest, CopyDescribesTheSettingInEightyCharactersBeforeTheBlock) {
    open(effectBlock(1, 0, 0x10));
    fx->mnuCopy->trigger();
    const QByteArray entry = state().X3EffectClipboard;
    ASSERT_EQ(entry.size(), 109);
    const QByteArray description = "PARALLEL   FX1:1 Hall  -  FX2:0 No Effect";
    EXPECT_EQ(entry.left(80), description + QByteArray(80 - description.size(), ' '));
    EXPECT_EQ(entry.mid(80), halvane::X3EncodeEffectBlock(fx->model(), state().X3EffectEditState));
    EXPECT_TRUE(fx->mnuPaste->isEnabled());
}

// The program editor's edits made before the window opened stay in the program it writes back.
TEST_F(X3EffectsEditorTest, LeavingForTheProgramEditorKeepsItsEditsAndTheNewBlock) {
    halvane::Prg* editor = forms().Prg.get();
    editor->showForm();
    halvane::SetProgramParameter(0, kCutoffControl, 77, halvane::X3Sending::Send);
    QTest::mouseClick(editor->FXLab[0], Qt::LeftButton);
    ASSERT_TRUE(fx->isVisible());
    ASSERT_TRUE(fx->isActiveEditor());
    choose(fx->fxf1[0], 3);
    editor->showForm();
    EXPECT_FALSE(fx->isActiveEditor());
    const QByteArray& program = state().X3CurrentProgram;
    ASSERT_EQ(program.size(), 164);
    EXPECT_EQ(quint8(program[kCutoffOffset]), 77);
    EXPECT_EQ(quint8(program[135]), 3);
    EXPECT_EQ(program.mid(135), halvane::X3EncodeEffectBlock(fx->model(), state().X3EffectEditState));
    EXPECT_EQ(state().X3CurrentEffectBlock, program.mid(135)); // the applier handed it over again
    EXPECT_EQ(editor->FXLab[0]->text(), state().nameTables.X3EffectTypeNames.at(3));
}

TEST_F(X3EffectsEditorTest, PasteInProgramModeSendsTheProgramWithItsEditsAndThePastedBlock) {
    open(effectBlock(13, 20, 0x1F));
    fx->mnuCopy->trigger();
    forms().Prg->showForm();
    halvane::SetProgramParameter(0, kCutoffControl, 66, halvane::X3Sending::Send);
    fx->showForm();
    x3->clearReceived();
    fx->mnuPaste->trigger();
    const QList<QByteArray> sent = sysexSent();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0], modeChange(3));
    ASSERT_EQ(sent[1].size(), 194);
    const auto record = halvane::X3UnpackProgramDump(sent[1]);
    ASSERT_TRUE(record.ok());
    EXPECT_EQ(quint8(record->at(kCutoffOffset)), 66);
    EXPECT_EQ(record->mid(135), effectBlock(13, 20, 0x1F));
    EXPECT_EQ(fx->fxf1[0]->currentIndex(), 13);
}

// The paste is an edit like any other: the main window's effect summary shows the pasted type at
// once, not only when the editor is left.
TEST_F(X3EffectsEditorTest, PasteShowsThePastedTypesInTheMainWindowAtOnce) {
    const QStringList& types = state().nameTables.X3EffectTypeNames;
    QTest::mouseClick(window->FXLab[0], Qt::LeftButton);
    ASSERT_TRUE(fx->isActiveEditor());
    choose(fx->fxf1[0], 9);
    fx->mnuCopy->trigger();
    choose(fx->fxf1[0], 3);
    ASSERT_TRUE(window->FXLab[0]->text().contains(types.at(3))) << window->FXLab[0]->text().toStdString();
    fx->mnuPaste->trigger();
    EXPECT_TRUE(window->FXLab[0]->text().contains(types.at(9))) << window->FXLab[0]->text().toStdString();
    EXPECT_TRUE(fx->isActiveEditor());
}

TEST_F(X3EffectsEditorTest, CombinationModeWritesIntoTheCombinationAndKeepsItsTimbres) {
    window->tbarCombis->trigger();
    // The combination as loaded, then a timbre's volume stored as its setter stores it.
    QByteArray combination = state().combinationBanks.record(0, 5);
    state().X3CurrentCombination = combination;
    halvane::ApplyCombinationRecord(combination);
    halvane::SetTimbreVolume(0, 55, halvane::X3Sending::StoreOnly);
    combination[kTimbreVolumeOffset] = char(55);
    QTest::mouseClick(window->FXLab[0], Qt::LeftButton);
    ASSERT_TRUE(fx->isActiveEditor());
    choose(fx->fxf1[0], 4);
    forms().Combi->showForm();
    const QByteArray& record = state().X3CurrentCombination;
    ASSERT_EQ(record.size(), 136);
    EXPECT_EQ(quint8(record[kTimbreVolumeOffset]), 55);
    EXPECT_EQ(quint8(record[11]), 4);
    EXPECT_EQ(record.left(10), combination.left(10));

    // Paste replaces bytes 12..40 and sends the packed combination once.
    open(effectBlock(7, 8, 0x20));
    fx->mnuCopy->trigger();
    open(halvane::X3MakeDefaultEffectBlock());
    fx->mnuPaste->trigger();
    const QList<QByteArray> sent = sysexSent();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0], modeChange(1));
    ASSERT_EQ(sent[1].size(), 162);
    const auto pasted = halvane::X3UnpackCombinationDump(sent[1]);
    ASSERT_TRUE(pasted.ok());
    EXPECT_EQ(pasted->mid(11, 29), state().X3EffectClipboard.mid(80));
    EXPECT_EQ(quint8(pasted->at(kTimbreVolumeOffset)), 55);
    EXPECT_EQ(*pasted, state().X3CurrentCombination);
}

TEST_F(X3EffectsEditorTest, InMultiModeLeavingStoresTheMultiBlockAndNoRecord) {
    state().X3EditMode = halvane::X3EditModes::Multi;
    const QByteArray program = state().X3CurrentProgram;
    const QByteArray combination = state().X3CurrentCombination;
    open(halvane::X3MakeDefaultEffectBlock());
    choose(fx->fxf1[0], 2);
    EXPECT_EQ(sysexSent(), (QList<QByteArray>{effect(144, 2), effect(144, 2)}));
    window->showForm();
    EXPECT_EQ(quint8(state().X3MultiEffectBlock.at(0)), 2);
    EXPECT_EQ(state().X3CurrentEffectBlock, state().X3MultiEffectBlock);
    EXPECT_EQ(state().X3CurrentProgram, program);
    EXPECT_EQ(state().X3CurrentCombination, combination);
}

TEST_F(X3EffectsEditorTest, DropDownsAndMenusNeitherWriteBackNorSend) {
    open(halvane::X3MakeDefaultEffectBlock());
    choose(fx->fxf1[0], 5);
    x3->clearReceived();
    const QByteArray program = state().X3CurrentProgram;
    fx->fxf1[1]->showPopup();
    ASSERT_TRUE(testsupport::processEventsUntil([this] { return fx->fxf1[1]->view()->isVisible(); }));
    fx->fxf1[1]->hidePopup();
    QMenu* edit = fx->menuBar()->actions().at(1)->menu();
    ASSERT_NE(edit, nullptr);
    edit->popup(fx->mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(testsupport::processEventsUntil([edit] { return edit->isVisible(); }));
    edit->close();
    testsupport::processPendingEvents();
    EXPECT_TRUE(sysexSent().isEmpty());
    EXPECT_TRUE(fx->isActiveEditor());
    EXPECT_EQ(state().X3CurrentProgram, program);
    EXPECT_TRUE(state().X3CurrentEffectBlock.isEmpty());
}

TEST_F(X3EffectsEditorTest, ClosingTheActiveWindowWritesBackAndOnlyHides) {
    open(halvane::X3MakeDefaultEffectBlock());
    choose(fx->fxf1[1], 21);
    fx->close();
    EXPECT_FALSE(fx->isVisible());
    EXPECT_TRUE(forms().FX_K.isLoaded());
    EXPECT_EQ(quint8(state().X3CurrentProgram[136]), 21);
    EXPECT_EQ(state().WindowLoadedFlags[halvane::X3WindowEntry::FX_K], 1);
}

// An item arriving while the window is open (from the X3, or chosen in the main window's bank list)
// is shown at once; leaving the window keeps the item's own block, and the next send carries it.
TEST_F(X3EffectsEditorTest, AnItemTakenWhileTheWindowIsOpenKeepsItsOwnBlockWhenTheWindowIsLeft) {
    const struct {
        const char* item;
        bool program;
        bool fromList; // chosen in the bank list, else sent by the X3 unasked
        int bank, number, type1, type2;
    } cases[] = {
        {"program from the X3", true, false, 0, 5, 13, 20},
        {"program from the list", true, true, 1, 42, 9, 25},
        {"combination from the X3", false, false, 0, 5, 7, 8},
        {"combination from the list", false, true, 2, 17, 30, 19},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        const int blockOffset = c.program ? 135 : 11;
        const QByteArray block = effectBlock(c.type1, c.type2, 0x1F);
        QByteArray& held = c.program ? x3->programs[std::size_t(c.bank)][c.number]
                                     : x3->combinations[std::size_t(c.bank)][c.number];
        held.replace(blockOffset, 29, block);
        const QByteArray record = held;
        const QByteArray& current = c.program ? state().X3CurrentProgram : state().X3CurrentCombination;
        QListWidget* list = c.program ? window->ProgList : window->CombList;

        (c.program ? window->tbarPrograms : window->tbarCombis)->trigger();
        if (c.fromList) {
            window->BankCom[std::size_t(c.bank)]->click();
            runSelectionSequence();
            testsupport::drainEvents();
        }
        QTest::mouseClick(window->FXLab[0], Qt::LeftButton);
        ASSERT_TRUE(fx->isActiveEditor());
        choose(fx->fxf1[0], 3); // an edit of the item shown so far

        if (c.fromList) {
            ASSERT_TRUE(testsupport::clickListRow(list, c.number));
            runSelectionSequence();
        } else {
            x3->send(c.program ? x3->programDump(record) : x3->combinationDump(record));
        }
        ASSERT_TRUE(testsupport::waitUntil([&] { return current == record; }));
        EXPECT_EQ(fx->fxf1[0]->currentIndex(), c.type1);
        EXPECT_EQ(fx->fxf1[1]->currentIndex(), c.type2);
        // The item as the editors hold it (the fixture's filler bytes come back in their ranges).
        const QByteArray taken =
            c.program ? halvane::X3AssembleProgramRecord(state().X3CurrentProgramName)
                      : halvane::X3AssembleCombinationRecord(state().X3CurrentCombinationName);
        ASSERT_EQ(taken.mid(blockOffset, 29), block);

        fx->close();
        ASSERT_FALSE(fx->isVisible());
        EXPECT_EQ(current, taken);

        x3->clearReceived();
        ASSERT_TRUE(testsupport::chooseMenuItem(window->mnuMidi, window->mnuSendCurrent));
        const QByteArray dump = c.program ? halvane::X3PackProgramDump(taken, 0)
                                          : halvane::X3PackCombinationDump(taken, 0);
        EXPECT_EQ(sysexSent(), QList<QByteArray>{dump});
    }
}

TEST_F(X3EffectsEditorTest, MenusOpenTheLibraryTheJoystickAndThePiano) {
    open(halvane::X3MakeDefaultEffectBlock());
    fx->mnuLibrary->trigger();
    EXPECT_TRUE(forms().Lib_FX->isVisible());
    fx->mnuJoystick->trigger();
    EXPECT_TRUE(forms().jsk->isVisible());
    fx->mnuKeyboard->trigger();
    EXPECT_TRUE(forms().piano->isVisible());
    EXPECT_EQ(fx->mnuJoystick->shortcut(), QKeySequence(Qt::Key_F3));
    EXPECT_EQ(fx->mnuExit->shortcut(), QKeySequence(Qt::Key_F1));
    const QList<QAction*> titles = fx->menuBar()->actions();
    ASSERT_EQ(titles.size(), 5);
    EXPECT_EQ(titles[2]->text(), "Effect &Library");
    EXPECT_EQ(titles[4]->text(), QString(11, ' '));

    // F1 is the File menu's "E&xit": the window hides.
    open(effectBlock(2, 19));
    ASSERT_TRUE(testsupport::activateAndWait(fx));
    QTest::keyClick(fx, Qt::Key_F1);
    EXPECT_FALSE(fx->isVisible());
}

// Pictures of the default block and of PARALLEL3 in x3editors-screenshots/ beside the test program.
TEST_F(X3EffectsEditorTest, Screenshots) {
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/x3editors-screenshots");
    ASSERT_TRUE(QDir().mkpath(folder));
    const struct {
        const char* file;
        QByteArray block;
    } cases[] = {{"fx_k-serial.png", halvane::X3MakeDefaultEffectBlock()},
                 {"fx_k-parallel3.png", effectBlock(13, 21, 0x3F)}};
    for (const auto& c : cases) {
        open(c.block);
        testsupport::processPendingEvents();
        testsupport::expectPicture(fx, folder + QLatin1Char('/') + QString::fromLatin1(c.file), {});
    }
}

// Every type on both processors, in program, combination and multi mode and in each placement the
// list offers: each caption, heading and value text stands whole, the slot values also at both ends
// of their sliders.
TEST_F(X3EffectsEditorTest, EveryTypesPanelsShowTheirWholeTexts) {
    QStringList findings;
    const auto note = [&](const QString& when) {
        for (const QString& finding : testsupport::cutOrCoveredTexts(fx)) {
            const QString line = when + QStringLiteral(": ") + finding;
            if (!findings.contains(line)) findings.append(line);
        }
    };
    const std::vector<std::pair<QAction*, QString>> modes = {
        {window->tbarPrograms, QStringLiteral("program")},
        {window->tbarCombis, QStringLiteral("combination")},
        {window->tbarMulti, QStringLiteral("multi")}};
    for (const auto& [mode, modeName] : modes) {
        mode->trigger();
        open(halvane::X3MakeDefaultEffectBlock());
        for (int placement = 0; placement < halvane::kX3RoutedPlacements; ++placement) {
            choose(fx->Route, placement);
            note(QStringLiteral("%1, placement %2").arg(modeName).arg(placement));
        }
        for (int type = 0; type < halvane::kX3EffectTypeCount; ++type) {
            for (int processor = 0; processor < 2; ++processor) {
                choose(fx->fxf1[std::size_t(processor)], type);
                const QString when = QStringLiteral("%1, FX%2 type %3").arg(modeName).arg(processor + 1).arg(type);
                note(when);
                if (mode != window->tbarPrograms) continue;
                for (int slot = 0; slot <= 9; ++slot) {
                    QSlider* slider = fx->slotSlider(processor, slot);
                    if (!slider || !slider->isVisible()) continue;
                    slider->setSliderDown(true);
                    slider->setSliderPosition(slider->minimum());
                    slider->setSliderDown(false);
                    note(when + QStringLiteral(" at its least"));
                    slider->setSliderDown(true);
                    slider->setSliderPosition(slider->maximum());
                    slider->setSliderDown(false);
                    note(when + QStringLiteral(" at its most"));
                }
            }
        }
    }
    EXPECT_EQ(findings, QStringList{});
}

// The editor unloaded while an edit is open (the program ending, the end of a test) stores nothing:
// the combination keeps its record, the main window's effect copy takes the block being edited (the
// one the X3 holds), and the next mode change stores the edit into the combination it belongs to.
TEST_F(X3EffectsEditorTest, AnEditLeftOpenByTheUnloadIsReadAndStoredWithoutTheWindow) {
    window->tbarCombis->trigger();
    const QByteArray combination = x3->combinations[0][5];
    x3->send(x3->combinationDump(combination));
    ASSERT_TRUE(testsupport::waitUntil([&] { return state().X3CurrentCombination == combination; }));
    // The combination as the editors hold it (the fixture's filler bytes come back in their ranges).
    QByteArray stored = halvane::X3AssembleCombinationRecord(state().X3CurrentCombinationName);
    QTest::mouseClick(window->FXLab[0], Qt::LeftButton);
    ASSERT_TRUE(fx->isActiveEditor());
    choose(fx->fxf1[0], 4);
    const QByteArray edited = halvane::X3EncodeEffectBlock(fx->model(), state().X3EffectEditState);
    ASSERT_EQ(quint8(edited[0]), 4);
    ASSERT_NE(combination.mid(11, 29), edited);
    fx = nullptr;
    forms().FX_K.unload();
    testsupport::processPendingEvents();
    EXPECT_EQ(state().X3CurrentCombination, combination);

    ASSERT_TRUE(testsupport::chooseMenuItem(window->mnuEdit, window->mnuCopyEffect));
    EXPECT_EQ(state().X3EffectClipboard.mid(80), edited);

    window->tbarPrograms->trigger();
    EXPECT_FALSE(forms().FX_K.isLoaded());
    stored.replace(11, 29, edited);
    EXPECT_EQ(state().X3CurrentCombination, stored);
    EXPECT_EQ(state().X3CombinationEffectBlock, edited);
}

// An edit changes the state and tells it: the program editor's and the main window's effect
// summaries follow each choice at once, while the effects editor stays open.
TEST_F(X3EffectsEditorTest, TheSummariesFollowAnEditWhileTheEditorIsOpen) {
    halvane::Prg* editor = forms().Prg.get();
    editor->showForm();
    QTest::mouseClick(editor->FXLab[0], Qt::LeftButton);
    ASSERT_TRUE(fx->isActiveEditor());
    choose(fx->fxf1[0], 3);
    choose(fx->Route, 1);
    EXPECT_TRUE(fx->isActiveEditor());
    const halvane::X3NameTables& names = state().nameTables;
    EXPECT_EQ(editor->FXLab[0]->text(), names.X3EffectTypeNames.at(3));
    EXPECT_EQ(editor->FXLab[2]->text(), names.X3EffectPlacementNames.at(1));
    EXPECT_EQ(window->FXLab[0]->text(), editor->FXLab[0]->text());
    EXPECT_EQ(window->FXLab[2]->text(), editor->FXLab[2]->text());
}

} // namespace
