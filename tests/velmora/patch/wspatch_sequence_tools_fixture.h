#pragma once

// For the windows the wave-sequence editor opens: the editor filled with a sequence the way the user
// gets there (the main window's wave cell, "Edit Wave Sequence", the bank's reply).

#include "velmora/patch/wspatch_fixture.h"

#include "support/velmora/WaveSequenceBankBuilder.h"
#include "velmora/Forms.h"
#include "velmora/State.h"
#include "velmora/midi/ReceivePath.h"
#include "velmora/midi/WaveSequenceBank.h"
#include "velmora/patch/WaveSelectWindow.h"
#include "velmora/patch/WaveSequenceWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

namespace wspatch {

inline QString screenshotFolder() {
    const QString folder = QCoreApplication::applicationDirPath() + "/wspatch-screenshots";
    QDir().mkpath(folder);
    return folder;
}

inline QString outputFolder() {
    const QString folder = QCoreApplication::applicationDirPath() + "/wspatch-output";
    QDir().mkpath(folder);
    return folder;
}

// One mouse event at `twips` of `widget` (15 twips a pixel).
inline void mouseAt(QWidget* widget, QEvent::Type type, QPointF twips, Qt::MouseButton button,
                    Qt::MouseButtons buttons) {
    const QPointF pixels = twips / 15.0;
    QMouseEvent event(type, pixels, widget->mapToGlobal(pixels), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// Presses the left button at the first point, moves through all of them holding it, releases.
inline void drag(QWidget* widget, const QList<QPointF>& twips) {
    mouseAt(widget, QEvent::MouseButtonPress, twips.first(), Qt::LeftButton, Qt::LeftButton);
    for (const QPointF& point : twips)
        mouseAt(widget, QEvent::MouseMove, point, Qt::NoButton, Qt::LeftButton);
    mouseAt(widget, QEvent::MouseButtonRelease, twips.last(), Qt::LeftButton, Qt::NoButton);
}

// Sequence 9 of RAM 2 (S:02:09), three steps:
//   wave 100, level 95, duration 40, cross fade 300, semitone 5, fine -5;
//   wave 32, level 0, duration 10, cross fade 24, semitone -7, fine 10;
//   wave 200, level 50, duration 500, cross fade 50, semitone 0, fine 0;
// loop 1 .. 3 back and forth five times, start step 2.
inline wstest::WaveSequenceBankBuilder threeStepBank(const wstest::SequenceHeader& header = {
                                                         20, 0, 2, 0x80 | 5, 1, 4, -20}) {
    wstest::WaveSequenceBankBuilder bank(1);
    bank.header(9, header);
    bank.step(20, {21, 100, 5, -5, 300, 40, 95});
    bank.step(21, {22, 32, 0xF9, 10, 24, 10, 0});
    bank.step(22, {0, 200, 0, 0, 50, 500, 50});
    return bank;
}

inline constexpr int Ram2Sequence9 = 484 + 32 + 9;

class SequenceToolsFixture : public PatchFixture {
protected:
    // The user opens directory entry `index` from oscillator A's wave cell and "Edit Wave Sequence",
    // and the bank `reply` arrives; the messages so far are taken.
    velmora::waveseq& openEditor(const QByteArray& reply, int index = Ram2Sequence9,
                                 velmora::WsModel model = velmora::WsModel::SR) {
        velmora::VelmoraState& s = velmora::state();
        s.SynthModel = int(model);
        velmora::f1& main = *velmora::forms().f1.get();
        s.Osc[0].OscWaveIndex = index;
        velmora::state().waveosc[0] = s.WaveNames.entry(index);
        velmora::stateChanges().changed(velmora::StateChange::Performance | velmora::StateChange::Patch);
        QTest::mouseClick(main.waveosc[0], Qt::LeftButton);
        QTest::mouseClick(velmora::forms().waveselect->SSCommand3, Qt::LeftButton);
        velmora::DispatchSysex(reply);
        sent();
        return *velmora::forms().waveseq.get();
    }

    QStringList stepEntries() const {
        const QListWidget* sq = velmora::forms().waveseq->sq;
        QStringList texts;
        for (int row = 0; row < sq->count(); ++row)
            texts << sq->item(row)->text();
        return texts;
    }

    QString column(velmora::StepColumn c) const { return velmora::state().WaveSequenceSteps.text(c); }
};

} // namespace wspatch
