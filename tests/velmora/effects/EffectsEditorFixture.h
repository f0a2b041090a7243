#pragma once

#include "support/common/CaptionCheck.h"
#include "support/common/HeadlessWindow.h"
#include "support/common/MidiTestSupport.h"
#include "support/common/PictureChecks.h"
#include "support/common/WindowShows.h"
#include "support/velmora/WsDumpBuilder.h"
#include "velmora/Forms.h"
#include "velmora/State.h"
#include "velmora/data/EffectCatalogue.h"
#include "velmora/midi/DumpHandlers.h"
#include "velmora/midi/wshandlers_fixture.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QList>
#include <QScrollBar>
#include <QTest>

#include <array>
#include <initializer_list>

namespace effectstest {

// A Velmora whose output is open on a virtual synthesizer (channel 0), with the main window (whose
// hidden label gives the header's channel) and the effects editor loaded; nothing sent yet.
class EffectsEditorFixture : public wshandlers::HandlerFixture {
protected:
    void SetUp() override {
        HandlerFixture::SetUp();
        window = velmora::forms().exf1.get();
    }
    void TearDown() override {
        window = nullptr;
        HandlerFixture::TearDown();
    }

    // Shows the editor as the main window's menu does; its activation runs.
    void open() { velmora::ShowEffectsEditor(); }

    // What reached the synthesizer since the last call.
    QList<QByteArray> wire() {
        testsupport::drainEvents();
        const QList<QByteArray> sent = synth->received();
        synth->clearReceived();
        return sent;
    }

    // Parameter changes on channel 0 as the wire carries them: F0 42 30 28, the bytes given in
    // hexadecimal, 00 F7.
    static QList<QByteArray> messages(std::initializer_list<const char*> bodies) {
        QList<QByteArray> list;
        for (const char* body : bodies)
            list.append(QByteArray::fromHex("f0423028") + QByteArray::fromHex(body) +
                        QByteArray::fromHex("00f7"));
        return list;
    }

    // A performance whose effect block holds the type bytes and the eight parameter bytes of each
    // effect, and the mix amounts' byte (mix 3 in its low nibble), decoded as the performance
    // handler does.
    static void receivePerformance(int type1Byte, std::array<int, 8> p1, int type2Byte,
                                   std::array<int, 8> p2, int mixAmountsByte = 0) {
        wstest::WsDumpBuilder d = wstest::WsDumpBuilder::performance();
        d.byte(wstest::WsDumpBuilder::effectByte(0), type1Byte)
            .byte(wstest::WsDumpBuilder::effectByte(1), type2Byte)
            .byte(wstest::WsDumpBuilder::effectByte(4), mixAmountsByte);
        for (int i = 0; i < 8; ++i) {
            d.byte(wstest::WsDumpBuilder::effectByte(5 + i), p1[static_cast<std::size_t>(i)]);
            d.byte(wstest::WsDumpBuilder::effectByte(13 + i), p2[static_cast<std::size_t>(i)]);
        }
        velmora::state().PerformanceDumpData = d.message();
        velmora::DecodePerformanceDump();
    }

    // The types of a block as its arrival settles them: the settings and the addresses of the controls
    // their panels show.
    static void settleTypes(int type1, int type2) {
        velmora::VelmoraState& s = velmora::state();
        s.Effects.Effect1Type = type1;
        s.Effects.Effect2Type = type2;
        velmora::addressEffectSlots(s.Effects, s.Effect1Addresses, s.Effect2Addresses);
    }

    // The user drags a scroll bar's thumb to `value` and lets it go.
    static void drag(QScrollBar* bar, int value) {
        bar->setSliderDown(true);
        bar->setSliderPosition(value);
        bar->setSliderDown(false);
    }

    // The user opens a list and clicks its entry `row`.
    static void pick(QComboBox* list, int row) { testsupport::chooseComboRow(list, row); }

    // The editor's controls that its display routine moves: each as "control: showed -> now".
    QStringList whatShowDataChanges() {
        QStringList changed;
        for (const testsupport::StaleControl& control : testsupport::staleControls(window))
            changed.append(control.control + ": " + control.showed + " -> " + control.dataSays);
        return changed;
    }

    static QString screenshotFolder() {
        const QString folder =
            QCoreApplication::applicationDirPath() + QStringLiteral("/effects-screenshots");
        QDir().mkpath(folder);
        return folder;
    }

    // The editor's picture, saved as `file` in the screenshot folder, shows the whole window with
    // every caption whole, and each of `texts`. Returns the picture.
    QImage expectShows(const QString& file, const QStringList& texts) {
        const QImage picture = testsupport::expectPicture(window, screenshotFolder() + "/" + file, texts);
        EXPECT_EQ(testsupport::cutOrCoveredTexts(window), QStringList{}) << qPrintable(file);
        return picture;
    }

    velmora::exf1* window = nullptr;
};

} // namespace effectstest
