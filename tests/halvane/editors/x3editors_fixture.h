#pragma once

#include "halvane/data/DefaultRecords.h"
#include "halvane/data/EffectBlock.h"
#include "halvane/editors/ProgramEditorWindow.h"
#include "halvane/main/x3main_fixture.h"
#include "halvane/models/ProgramModel.h"
#include "support/common/HeadlessWindow.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>

namespace x3editors {

// Opens a list's drop-down and clicks entry `index`, as a user picks it.
inline void choose(QComboBox* list, int index) {
    QAbstractItemView* view = list->view();
    list->showPopup();
    ASSERT_TRUE(testsupport::processEventsUntil([view] { return view->isVisible(); }));
    const QModelIndex item = view->model()->index(index, 0);
    view->scrollTo(item);
    testsupport::processPendingEvents();
    // The drop-down may show the entry only in part at the screen's edge.
    const QRect shown = view->visualRect(item).intersected(view->viewport()->rect());
    ASSERT_FALSE(shown.isEmpty());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, shown.center());
    ASSERT_TRUE(testsupport::processEventsUntil([list] { return !list->view()->isVisible(); }));
}

// The default effect block with other types for FX1 and FX2 (their default bytes loaded) and
// flags: a block the effects editor shows and gives back as it is.
inline QByteArray effectBlock(int type1, int type2, int flags = 0) {
    QByteArray block = halvane::X3MakeDefaultEffectBlock();
    block[0] = char(type1);
    block[1] = char(type2);
    block[8] = char(flags);
    for (int i = 0; i < 8; ++i) {
        block[9 + i] = char(halvane::X3EffectTypeCatalogue(type1).defaults[std::size_t(i)]);
        block[19 + i] = char(halvane::X3EffectTypeCatalogue(type2).defaults[std::size_t(i)]);
    }
    return block;
}

// INIT PROG with oscillator mode `mode` (0 SINGLE, 1 DOUBLE, 2 DRUMS).
inline QByteArray programInMode(int mode) {
    QByteArray record = halvane::MakeInitProgram(halvane::X3MakeDefaultEffectBlock());
    record[10] = char(mode);
    return record;
}

// The program editor over Halvane in program mode, talking to a simulated X3 on channel 1, with
// INIT PROG loaded and shown in the (hidden) editor.
class X3ProgramEditorTest : public x3main::X3MainTest {
protected:
    void SetUp() override {
        x3main::X3MainTest::SetUp();
        window->tbarPrograms->trigger();
        editor = halvane::forms().Prg.get();
        load(programInMode(0));
    }

    // The record becomes the current program as a received one does, and the editor shows it.
    void load(const QByteArray& record) {
        halvane::state().X3CurrentProgram = record;
        halvane::ApplyProgramRecord(record);
        halvane::X3SendProgramEditForCurrentProgram();
        x3->clearReceived();
    }
    QList<QByteArray> sysexSent() const { return x3->receivedSysex(); }

    halvane::Prg* editor = nullptr;
};

} // namespace x3editors
