#pragma once

#include "halvane/Forms.h"
#include "halvane/editors/EffectsEditorWindow.h"
#include "halvane/editors/x3editors_fixture.h"
#include "halvane/main/BankPull.h"
#include "halvane/main/x3main_fixture.h"
#include "support/common/HeadlessWindow.h"
#include "support/halvane/X3DumpBuilder.h"

#include <QFile>
#include <QListWidget>
#include <QPushButton>

namespace x3edit {

using x3main::hex;
using x3main::modeChange;

// A program dump (function 40) or combination dump (49) of `record` as the X3 sends it on channel 1.
inline QByteArray programDump(const QByteArray& record) {
    return x3test::buildDump(0x40, false, record);
}
inline QByteArray combinationDump(const QByteArray& record) {
    return x3test::buildDump(0x49, false, record);
}

// `record` under another name, blank-filled to 10 characters.
inline QByteArray renamed(QByteArray record, const QByteArray& name) {
    return record.replace(0, 10, name.leftJustified(10, ' ', true));
}

// The main window after start-up, talking to the simulated X3 (see X3MainTest).
class X3EditTest : public x3main::X3MainTest {
protected:
    // Only the SysEx messages the X3 received, in order.
    QList<QByteArray> sysexSent() const {
        QList<QByteArray> messages;
        for (const QByteArray& message : x3->received())
            if (message.startsWith('\xF0')) messages.append(message);
        return messages;
    }

    // Program or combination mode with entry `number` of `bank` selected and its item received from
    // the X3; what was sent so far is forgotten.
    void selectProgram(int bank, int number) {
        window->tbarPrograms->trigger();
        window->BankCom[std::size_t(bank)]->click();
        ASSERT_TRUE(testsupport::clickListRow(window->ProgList, number));
        runSelectionSequence();
        const QByteArray expected = x3->programs[std::size_t(bank)][number];
        ASSERT_TRUE(testsupport::waitUntil([&] { return halvane::state().X3CurrentProgram == expected; }));
        x3->clearReceived();
    }
    void selectCombination(int bank, int number) {
        window->tbarCombis->trigger();
        window->BankCom[std::size_t(bank)]->click();
        ASSERT_TRUE(testsupport::clickListRow(window->CombList, number));
        runSelectionSequence();
        const QByteArray expected = x3->combinations[std::size_t(bank)][number];
        ASSERT_TRUE(
            testsupport::waitUntil([&] { return halvane::state().X3CurrentCombination == expected; }));
        x3->clearReceived();
    }

    // The effects editor opened from the main window's effect label, as the user opens it, with
    // FX1 switched to `type`: an edit that lives only in the editor's controls while it is open.
    halvane::FX_K* openEffectsEditorWithFx1Type(int type) {
        QTest::mouseClick(window->FXLab[0], Qt::LeftButton);
        halvane::FX_K* fx = halvane::forms().FX_K.get();
        EXPECT_TRUE(fx->isVisible());
        EXPECT_TRUE(fx->isActiveEditor());
        x3editors::choose(fx->fxf1[0], type);
        x3->clearReceived();
        return fx;
    }
    // The user goes back to the main window: the effects editor writes its block into the item.
    void leaveEffectsEditor() {
        window->showForm();
        EXPECT_FALSE(halvane::forms().FX_K->isActiveEditor());
    }

    QString writeHomeBytes(const QString& name, const QByteArray& content) const {
        writeHomeFile(name, content);
        return homeFile(name);
    }
};

} // namespace x3edit
