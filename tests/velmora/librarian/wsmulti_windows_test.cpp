#include "velmora/midi/MidiPorts.h"
#include "support/velmora/RequestsWaiting.h"
#include "velmora/midi/wschains_fixture.h"

#include "platform/forms/FillingControls.h"
#include "support/common/CaptionCheck.h"
#include "support/common/PictureChecks.h"
#include "support/common/WindowShows.h"
#include "support/velmora/MultisetBankBuilder.h"
#include "velmora/librarian/ClickablePanel.h"
#include "velmora/librarian/MultisetBankProcedures.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

using namespace velmora;
using wschains::hexBytes;
using wstest::MultisetBankBuilder;

namespace {

// A parameter change as the synthesizer on channel 0 receives it: function, parameter low 7 bits and
// high bits, the value text, 00 F7.
QByteArray wsmultiWindowsChange(int function, int parameter, const QByteArray& value) {
    return QByteArray(1, char(0xF0)) + hexBytes("42 30 28") + char(function) + char(parameter & 0x7F) +
           char(parameter >> 7) + value + hexBytes("00 F7");
}
QByteArray plus(int function, int parameter, int value) {
    return wsmultiWindowsChange(function, parameter, "+" + QByteArray::number(value));
}

QString folderBeside(const char* name) {
    const QString folder = QCoreApplication::applicationDirPath() + "/" + name;
    QDir().mkpath(folder);
    return folder;
}

// The SR bank of most tests: set 0 plays four parts with their routing, set 5 is named.
QByteArray srBank(int channel = 0) {
    return MultisetBankBuilder::sr(channel)
        .fxChannel(0, 16)
        .part(0, 0, 1, 2, 7, 100)  // ROM: list position 10
        .part(0, 1, 0, 3, 49, 0)   // card: 11
        .part(0, 2, 1, 9, 12, 64)  // ROM bank 8: 7
        .part(0, 3, 1, 11, 3, 127) // ROM bank 10: 9
        .routing(0, 0, 0)
        .routing(0, 1, 50)
        .routing(0, 2, 99)
        .routing(0, 3, 105)
        .name(0, "First Set")
        .name(5, "Layered Pads")
        .fxChannel(5, 2)
        .part(5, 15, 1, 1, 20, 90)
        .message();
}

class MultisetWindows : public wschains::ChainFixture {
protected:
    // The main window with every performance list named "NN Lll Perf NN", then the editor opened
    // from its menu as a user does; what that sent is forgotten.
    multi& openMulti(WsModel model) {
        if (!synth) connectSynth();
        f1& main = openEditor();
        setModel(model);
        {
            const forms::WindowFill filling(&main);
            for (int list = 1; list <= f1::BankListCount; ++list)
                for (int n = 0; n < 50; ++n)
                    testsupport::addBankListEntry(main.comboperf[list], QString("%1 L%2 Perf %1").arg(n, 2, 10, QChar('0')).arg(list, 2, 10, QChar('0')));
        }
        takeReceived();
        for (QAction* action : main.findChildren<QAction*>())
            if (action->text() == "Edit Multisets") action->trigger();
        testsupport::processPendingEvents();
        EXPECT_TRUE(takeReceived().isEmpty()); // opening sends nothing
        return *velmora::forms().multi.get();
    }
    mulsel& openMulsel(multi& editor) {
        QTest::mouseClick(editor.ok, Qt::LeftButton);
        testsupport::processPendingEvents();
        return *velmora::forms().mulsel.get();
    }
    void click(QWidget* control) { QTest::mouseClick(control, Qt::LeftButton); }
    void writeFile(const QString& path, const QByteArray& content) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    static QStringList texts(const std::array<ClickablePanel*, 16>& panels, int count) {
        QStringList shown;
        for (int k = 0; k < count; ++k)
            shown.append(panels[k]->text());
        return shown;
    }
};

} // namespace

TEST_F(MultisetWindows, AnSrBankShowsSetZeroWithItsRoutingAndNamesAndSendsNothing) {
    multi& editor = openMulti(WsModel::SR);
    ASSERT_TRUE(editor.isVisible());
    arrive(srBank());

    EXPECT_TRUE(takeReceived().isEmpty());
    EXPECT_EQ(editor.windowTitle(), "Multiset Editor - Set no. 0    Expanded SR");
    EXPECT_EQ(texts(editor.bm, 5), (QStringList{"Bank 11", "Bank 12", "Bank 8", "Bank 10", "Bank 1"}));
    EXPECT_EQ(texts(editor.mj, 4),
              (QStringList{"07 L11 Perf 07", "49 L12 Perf 49", "12 L08 Perf 12", "03 L10 Perf 03"}));
    EXPECT_EQ(texts(editor.lyp, 4), (QStringList{"100", "0", "64", "127"}));
    EXPECT_EQ(texts(editor.fxrp, 4), (QStringList{"BUS-A", "50/50", "1/99", "PERF"}));
    EXPECT_EQ(editor.pyp[0]->text(), "ON");
    EXPECT_EQ(editor.pyp[1]->text(), "OFF");
    EXPECT_EQ(editor.HSf->value(), 17);
    EXPECT_EQ(editor.fcp->text(), "FX Ch.KB");
    EXPECT_TRUE(editor.fxrp[0]->isVisible());
    EXPECT_EQ(editor.p[0]->text().left(4), "Ch.1");
    EXPECT_EQ(editor.p[9]->text().left(5), "Ch 10");
    EXPECT_TRUE(editor.p[15]->text().endsWith("FX"));
    EXPECT_EQ(editor.p[1]->y() - editor.p[0]->y(), 26); // 390 twips

    testsupport::expectPicture(&editor, folderBeside("wsmulti-screenshots") + "/multi-sr.png",
                               {"Ch.1", "Ch 10", "07 L11 Perf 07", "BUS-A"});
    EXPECT_EQ(testsupport::cutOrCoveredTexts(&editor), QStringList{});
    arrive(srBank());
    EXPECT_EQ(texts(editor.lyp, 4), (QStringList{"100", "0", "64", "127"}));
    EXPECT_TRUE(takeReceived().isEmpty());

    // The choice window names every set when it opens.
    mulsel& chooser = openMulsel(editor);
    ASSERT_EQ(chooser.mtsl->count(), 32);
    EXPECT_EQ(chooser.mtsl->item(0)->text(), "00    First Set      ");
    EXPECT_EQ(chooser.mtsl->item(5)->text(), "05    Layered Pads  ");
}

TEST_F(MultisetWindows, ChoosingABankSendsTheModelsCodeAfterThePartAndOffersItsPerformances) {
    struct Case {
        WsModel model;
        int decodedCode; // the part's bank before the choice
        int steps;       // Down keys in the bank chooser
        int position;    // chosen
        int sentCode;
        const char* firstName;
    } const cases[] = {
        {WsModel::AD, 1, 1, 2, 4, "00 L03 Perf 00"},
        {WsModel::AD, 4, 1, 3, 2, "00 L11 Perf 00"},
        {WsModel::SR, 11, 1, 10, 2, "00 L11 Perf 00"},
        {WsModel::SR, 2, 1, 11, 3, "00 L12 Perf 00"},
        {WsModel::EX, 1, 1, 2, 2, "00 L11 Perf 00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.model));
        SCOPED_TRACE(c.position);
        multi& editor = openMulti(c.model);
        const MultisetBankBuilder bank = c.model == WsModel::SR ? MultisetBankBuilder::sr() : MultisetBankBuilder::adOrEx();
        arrive(MultisetBankBuilder(bank).part(0, 3, 1, c.decodedCode, 6, 80).message());
        takeReceived();

        click(editor.bm[3]);
        EXPECT_TRUE(editor.bnc->isVisible());
        EXPECT_EQ(editor.bnc->y(), 3 * 26 + 4);
        EXPECT_EQ(takeReceived(), QList<QByteArray>{plus(0x41, 30, 4)});
        for (int i = 0; i < c.steps; ++i)
            QTest::keyClick(editor.bnc, Qt::Key_Down);

        EXPECT_EQ(takeReceived(), QList<QByteArray>{plus(0x41, 33, c.sentCode)});
        EXPECT_EQ(editor.bm[3]->text(), "Bank " + QString::number(c.position + 1));
        EXPECT_EQ(state().MultisetPartBank[3], c.position);
        EXPECT_TRUE(editor.pq->isVisible());
        EXPECT_EQ(editor.pq->itemText(0), c.firstName);
        EXPECT_EQ(editor.pq->currentIndex(), 6); // the part's performance, not sent again
        EXPECT_EQ(editor.mj[3]->text(), editor.pq->itemText(6));
        velmora::forms().multi.unload();
        testsupport::processPendingEvents();
    }
}

// A chooser opens on the part's own performance or bank: choosing that entry closes it and sends
// the choice, as any other entry does.
TEST_F(MultisetWindows, ChoosingTheEntryAlreadyShownClosesTheChooserAndSendsIt) {
    multi& editor = openMulti(WsModel::SR);
    arrive(srBank());
    takeReceived();
    click(editor.mj[2]);
    ASSERT_EQ(editor.pq->currentIndex(), 12);
    takeReceived();
    testsupport::chooseComboRow(editor.pq, 12);
    EXPECT_EQ(takeReceived(), QList<QByteArray>{plus(0x41, 34, 12)});
    EXPECT_FALSE(editor.pq->isVisible());
    EXPECT_EQ(editor.mj[2]->text(), "12 L08 Perf 12");

    click(editor.bm[2]);
    const int bank = editor.bnc->currentIndex();
    ASSERT_GE(bank, 0);
    takeReceived();
    testsupport::chooseComboRow(editor.bnc, bank);
    EXPECT_EQ(takeReceived(), QList<QByteArray>{plus(0x41, 33, editor.mch->text().toInt())});
    EXPECT_TRUE(editor.pq->isVisible());
    EXPECT_EQ(editor.pq->currentIndex(), 12);
}

TEST_F(MultisetWindows, EachRowEditSendsThePartFirstAndThenItsValue) {
    multi& editor = openMulti(WsModel::SR);
    arrive(srBank());
    takeReceived();

    click(editor.mj[2]);
    EXPECT_TRUE(editor.pq->isVisible());
    EXPECT_EQ(editor.pq->currentText(), "12 L08 Perf 12");
    QTest::keyClick(editor.pq, Qt::Key_Down);
    EXPECT_FALSE(editor.pq->isVisible());
    EXPECT_EQ(editor.mj[2]->text(), "13 L08 Perf 13");

    click(editor.pyp[1]);
    click(editor.lyp[0]);
    EXPECT_TRUE(editor.lpv->isVisible());
    EXPECT_EQ(editor.lpv->value(), 100);
    EXPECT_EQ(editor.lpv->pos(), QPoint(386, 6));
    QTest::keyClick(editor.lpv, Qt::Key_End);
    click(editor.fxrp[3]);
    EXPECT_FALSE(editor.lpv->isVisible());
    EXPECT_EQ(editor.fqv->pos(), QPoint(448, 3 * 26 + 6));
    QTest::keyClick(editor.fqv, Qt::Key_Home);
    QTest::keyClick(editor.HSf, Qt::Key_Home);

    EXPECT_EQ(takeReceived(), (QList<QByteArray>{
                                  plus(0x41, 30, 3), plus(0x41, 34, 13),                       // performance
                                  plus(0x41, 30, 2), plus(0x41, 31, 1),                        // play
                                  plus(0x41, 30, 1), plus(0x41, 32, 127),                      // level
                                  plus(0x41, 30, 4), hexBytes("F0 42 30 28 43 31 03 2B 30 00 F7"), // routing
                                  plus(0x41, 29, 1),                                           // FX channel
                              }));
    EXPECT_EQ(editor.pyp[1]->text(), "ON");
    EXPECT_EQ(editor.lyp[0]->text(), "127");
    EXPECT_EQ(editor.fxrp[3]->text(), "BUS-A");
    EXPECT_EQ(editor.fcp->text(), "FX Ch.1");
    EXPECT_EQ(state().MultisetPartLevel[0], 127);
    EXPECT_EQ(state().MultisetPartRouting[3], 0);
    EXPECT_EQ(state().MultisetPartPerformance[2], 13);
    EXPECT_EQ(state().MultisetFxChannel, 0); // the FX channel chosen: channel 1
    EXPECT_EQ(state().MultisetBankData, srBank()); // edits never change the held bank

    QTest::keyClick(editor.HSf, Qt::Key_End);
    EXPECT_EQ(takeReceived(), QList<QByteArray>{hexBytes("F0 42 30 28 41 1D 00 2B 31 37 00 F7")});
    EXPECT_EQ(editor.fcp->text(), "FX Ch.KB");

    // A redisplay hides the pop-ups and sends nothing.
    click(editor.lyp[4]);
    takeReceived();
    arrive(srBank());
    EXPECT_TRUE(takeReceived().isEmpty());
    EXPECT_FALSE(editor.lpv->isVisible());
    EXPECT_EQ(editor.lyp[0]->text(), "100");
}

TEST_F(MultisetWindows, AChooserWithoutAnEntryForTheDecodedValueSelectsNothingAndSendsNothing) {
    multi& editor = openMulti(WsModel::EX);
    arrive(MultisetBankBuilder::adOrEx().part(0, 0, 1, 7, 60, 10).message());
    EXPECT_EQ(editor.bm[0]->text(), "Bank 8");
    takeReceived();
    click(editor.bm[0]);
    EXPECT_EQ(editor.bnc->currentIndex(), -1);
    EXPECT_EQ(editor.bnc->count(), 4);
    click(editor.mj[0]);
    EXPECT_EQ(editor.pq->currentIndex(), -1);
    EXPECT_EQ(takeReceived(), (QList<QByteArray>{plus(0x41, 30, 1), plus(0x41, 30, 1)}));
    EXPECT_FALSE(editor.fxrp[0]->isVisible());
}

TEST_F(MultisetWindows, TheChoiceWindowSetsTheMultisetModeWhileItIsActiveAndDecodesTheClickedSet) {
    multi& editor = openMulti(WsModel::SR);
    mulsel& chooser = openMulsel(editor);
    EXPECT_EQ(takeReceived(), QList<QByteArray>{hexBytes("F0 42 30 28 41 04 00 2B 32 00 F7")});
    EXPECT_TRUE(forms::isBeingFilled(velmora::forms().f1.get())); // the main window's lists send nothing

    QTest::mouseClick(chooser.mtsl->viewport(), Qt::LeftButton, {},
                      chooser.mtsl->visualItemRect(chooser.mtsl->item(3)).center());
    EXPECT_EQ(testsupport::shownMessages(messages),
              QStringList{"WS Velmora - Multisets Editor|No data to edit, Press -Get- buttom or check your connections!"});
    EXPECT_TRUE(takeReceived().isEmpty());
    // Pressed and moved on within the entry with the button held: the list still marks no set.
    const QRect third = chooser.mtsl->visualItemRect(chooser.mtsl->item(3));
    QTest::mousePress(chooser.mtsl->viewport(), Qt::LeftButton, {}, third.center());
    QTest::mouseMove(chooser.mtsl->viewport(), third.center() + QPoint(third.width() / 4, 0));
    QTest::mouseRelease(chooser.mtsl->viewport(), Qt::LeftButton, {}, third.center() + QPoint(third.width() / 4, 0));
    EXPECT_EQ(chooser.mtsl->selectedItems().size(), 0);
    EXPECT_EQ(chooser.mtsl->currentRow(), -1);
    EXPECT_TRUE(takeReceived().isEmpty());

    synth->setReply(QByteArray(1, char(0x06)), srBank());
    click(chooser.getm);
    testsupport::processEventsUntil([] { return state().MultisetBankData.size() == 7563; });
    EXPECT_EQ(takeReceived(), (QList<QByteArray>{hexBytes("F0 42 30 28 06 00 F7"), plus(0x41, 28, 0)}));
    EXPECT_TRUE(state().TransferState.pending().empty());
    EXPECT_EQ(editor.windowTitle(), "Multiset Editor - Set no. 0    Expanded SR");

    QTest::mouseClick(chooser.mtsl->viewport(), Qt::LeftButton, {},
                      chooser.mtsl->visualItemRect(chooser.mtsl->item(5)).center());
    EXPECT_EQ(takeReceived(), QList<QByteArray>{plus(0x41, 28, 5)});
    EXPECT_EQ(state().CurrentMultisetNumber, 5);
    EXPECT_EQ(editor.windowTitle(), "Multiset Editor - Set no. 5    Expanded SR");
    EXPECT_EQ(editor.fcp->text(), "FX Ch.3");
    EXPECT_EQ(editor.lyp[15]->text(), "90");
    EXPECT_EQ(chooser.rnt->text(), "Layered Pads  ");
    EXPECT_TRUE(chooser.ren->isEnabled());

    ASSERT_TRUE(testsupport::activateAndWait(&editor));
    EXPECT_EQ(takeReceived(), QList<QByteArray>{hexBytes("F0 42 30 28 41 04 00 2B 31 00 F7")});
    EXPECT_TRUE(forms::isBeingFilled(velmora::forms().f1.get())); // the editor is active now

    testsupport::expectPicture(&chooser, folderBeside("wsmulti-screenshots") + "/mulsel-sr.png",
                               {"Layered Pads"});
    EXPECT_EQ(testsupport::cutOrCoveredTexts(&chooser), QStringList{});
}

// "Get" makes set 0 the one the answer is shown from: the list marks it at once, also while the
// answer is still on its way (or never comes), not the set clicked before.
TEST_F(MultisetWindows, GetMarksSetZeroAtOnceBeforeTheBankArrives) {
    multi& editor = openMulti(WsModel::SR);
    mulsel& chooser = openMulsel(editor);
    synth->setReply(QByteArray(1, char(0x06)), srBank());
    click(chooser.getm);
    ASSERT_TRUE(testsupport::processEventsUntil([] { return state().MultisetBankData.size() == 7563; }));
    ASSERT_TRUE(testsupport::clickListRow(chooser.mtsl, 5));
    ASSERT_EQ(chooser.mtsl->currentRow(), 5);
    takeReceived();

    synth->setReply(QByteArray(1, char(0x06)), {});
    click(chooser.getm);
    EXPECT_EQ(takeReceived(), QList<QByteArray>{hexBytes("F0 42 30 28 06 00 F7")});
    EXPECT_EQ(state().CurrentMultisetNumber, 0);
    ASSERT_EQ(chooser.mtsl->selectedItems().size(), 1);
    EXPECT_EQ(chooser.mtsl->row(chooser.mtsl->selectedItems().first()), 0);
}

// A click on the set already selected chooses it again; after "Get" the list marks set 0, the set the
// editor then shows.
TEST_F(MultisetWindows, TheSameSetChosenAgainIsSentAgainAndGetMarksSetZero) {
    for (const WsModel model : {WsModel::AD, WsModel::EX}) {
        SCOPED_TRACE(int(model));
        multi& editor = openMulti(model);
        mulsel& chooser = openMulsel(editor);
        synth->setReply(QByteArray(1, char(0x06)), MultisetBankBuilder::adOrEx().message());
        click(chooser.getm);
        ASSERT_TRUE(testsupport::processEventsUntil([] { return !state().MultisetBankData.isEmpty(); }));
        takeReceived();
        for (int time = 0; time < 2; ++time) {
            ASSERT_TRUE(testsupport::clickListRow(chooser.mtsl, 5));
            EXPECT_EQ(takeReceived(), QList<QByteArray>{plus(0x41, 28, 5)}) << time;
        }
        state().MultisetBankData.clear();
        click(chooser.getm);
        ASSERT_TRUE(testsupport::processEventsUntil([] { return !state().MultisetBankData.isEmpty(); }));
        EXPECT_EQ(editor.windowTitle().left(27), "Multiset Editor - Set no. 0");
        ASSERT_EQ(chooser.mtsl->selectedItems().size(), 1);
        EXPECT_EQ(chooser.mtsl->row(chooser.mtsl->selectedItems().first()), 0);
        takeReceived();
        ASSERT_TRUE(testsupport::clickListRow(chooser.mtsl, 5));
        EXPECT_EQ(takeReceived(), QList<QByteArray>{plus(0x41, 28, 5)});
        velmora::forms().mulsel.unload();
        velmora::forms().multi.unload();
        testsupport::processPendingEvents();
    }
}

// "Get" shows the bank at set 0; the synthesizer is told to edit set 0 too, so an edit after it
// changes the set shown and not the one chosen before.
TEST_F(MultisetWindows, TheBankGetAnswersIsEditedAtTheSetItIsShownAt) {
    const struct {
        const char* what;
        WsModel model;
        QByteArray bank;
        QString caption;
    } cases[] = {
        {"SR", WsModel::SR, srBank(), "Multiset Editor - Set no. 0    Expanded SR"},
        {"A/D", WsModel::AD, MultisetBankBuilder::adOrEx().message(),
         "Multiset Editor - Set no. 0   Expanded A/D"},
        {"EX", WsModel::EX, MultisetBankBuilder::adOrEx().message(), "Multiset Editor - Set no. 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        multi& editor = openMulti(c.model);
        mulsel& chooser = openMulsel(editor);
        synth->setReply(QByteArray(1, char(0x06)), c.bank);
        const QString caption = c.caption;
        const auto shownAtSetZero = [&editor, caption] { return editor.windowTitle() == caption; };
        click(chooser.getm);
        ASSERT_TRUE(testsupport::processEventsUntil(shownAtSetZero));
        ASSERT_TRUE(testsupport::clickListRow(chooser.mtsl, 5));
        ASSERT_NE(editor.windowTitle(), caption);
        takeReceived();

        click(chooser.getm);
        ASSERT_TRUE(testsupport::processEventsUntil(shownAtSetZero));
        EXPECT_EQ(takeReceived(), (QList<QByteArray>{hexBytes("F0 42 30 28 06 00 F7"), plus(0x41, 28, 0)}));
        ASSERT_EQ(chooser.mtsl->selectedItems().size(), 1);
        EXPECT_EQ(chooser.mtsl->selectedItems().first()->text().left(2), "00");
        EXPECT_EQ(state().CurrentMultisetNumber, 0);

        // Part 5 switched on: set 0 gets it.
        ASSERT_EQ(editor.pyp[4]->text(), "OFF");
        click(editor.pyp[4]);
        EXPECT_EQ(takeReceived(), (QList<QByteArray>{plus(0x41, 30, 5), plus(0x41, 31, 1)}));
        EXPECT_EQ(editor.pyp[4]->text(), "ON");

        // A bank the synthesizer sends of its own is shown at the set chosen, which it edits already.
        arrive(c.bank);
        EXPECT_TRUE(takeReceived().isEmpty());
        velmora::forms().mulsel.unload();
        velmora::forms().multi.unload();
        testsupport::processPendingEvents();
        takeReceived();
    }
}

// A performance dump that comes between "Get" and its bank (one the synthesizer sent by itself)
// leaves the bank the answer: the set shown is the set the synthesizer edits.
TEST_F(MultisetWindows, TheBankGetAnswersAfterAPerformanceDumpIsStillEditedAtTheSetShown) {
    multi& editor = openMulti(WsModel::SR);
    mulsel& chooser = openMulsel(editor);
    synth->setReply(QByteArray(1, char(0x06)), srBank());
    const auto shownAtSetZero = [&editor] {
        return editor.windowTitle() == "Multiset Editor - Set no. 0    Expanded SR";
    };
    click(chooser.getm);
    ASSERT_TRUE(testsupport::processEventsUntil(shownAtSetZero));
    ASSERT_TRUE(testsupport::clickListRow(chooser.mtsl, 5));
    EXPECT_EQ(takeReceived().last(), plus(0x41, 28, 5));

    synth->answering = false;
    click(chooser.getm);
    testsupport::processPendingEvents();
    EXPECT_EQ(takeReceived(), QList<QByteArray>{hexBytes("F0 42 30 28 06 00 F7")});
    arrive(wstest::WsDumpBuilder::performance(1, 3).message());
    takeReceived();
    arrive(srBank());
    EXPECT_TRUE(shownAtSetZero());
    EXPECT_EQ(takeReceived(), QList<QByteArray>{plus(0x41, 28, 0)});
    EXPECT_EQ(chooser.mtsl->currentRow(), 0);
}

// A "Get" asked on the old global channel ends with the change of channel: a bank that comes after
// it is one the synthesizer sent by itself, shown without telling it which set to edit.
TEST_F(MultisetWindows, AGetEndedByAChangeOfChannelChoosesNoSetWithTheBankThatComesLater) {
    multi& editor = openMulti(WsModel::SR);
    mulsel& chooser = openMulsel(editor);
    takeReceived();
    synth->answering = false;
    click(chooser.getm);
    testsupport::processPendingEvents();
    EXPECT_EQ(takeReceived(), QList<QByteArray>{hexBytes("F0 42 30 28 06 00 F7")});

    velmora::forms().f1->GlobalChannelItems[1]->trigger();
    testsupport::processPendingEvents();
    EXPECT_EQ(state().GlobalChannel, 1);
    EXPECT_TRUE(velmora::WhatRuns().waiting.empty());
    takeReceived();

    arrive(srBank());
    EXPECT_EQ(editor.windowTitle(), "Multiset Editor - Set no. 0    Expanded SR");
    EXPECT_TRUE(takeReceived().isEmpty());
}

TEST_F(MultisetWindows, ATypedRenameGoesToTheSynthesizerAndKeepsTheEntryAtItsNumber) {
    multi& editor = openMulti(WsModel::SR);
    mulsel& chooser = openMulsel(editor);
    arrive(srBank());
    QTest::mouseClick(chooser.mtsl->viewport(), Qt::LeftButton, {},
                      chooser.mtsl->visualItemRect(chooser.mtsl->item(5)).center());
    takeReceived();

    click(chooser.rnt);
    chooser.rnt->selectAll();
    QTest::keyClicks(chooser.rnt, "Warm Strings");
    EXPECT_EQ(chooser.rnt->text(), "Warm Strings");
    EXPECT_TRUE(takeReceived().isEmpty()); // typed, not played
    click(chooser.ren);

    EXPECT_EQ(takeReceived(), QList<QByteArray>{hexBytes("F0 42 30 28 43 30 03") + "Warm Strings" + hexBytes("00 F7")});
    EXPECT_EQ(chooser.mtsl->item(5)->text(), "05    Warm Strings");
    EXPECT_EQ(chooser.mtsl->currentRow(), 5);
    EXPECT_EQ(chooser.mtsl->count(), 32);
    EXPECT_EQ(state().MultisetBankData, srBank()); // the synthesizer only
}

// A character the synthesizer cannot take goes out as "?", and the list names the set so too.
TEST_F(MultisetWindows, ARenamedSetIsListedUnderTheNameTheSynthesizerGot) {
    const struct {
        QString typed;
        QByteArray sent;
    } cases[] = {
        {QString::fromUtf8("Caf\u00e9"), "Caf?"},
        {QString::fromUtf8("\u03a3 Pads \u00fcber"), "? Pads ?ber"},
    };
    multi& editor = openMulti(WsModel::SR);
    mulsel& chooser = openMulsel(editor);
    arrive(srBank());
    ASSERT_TRUE(testsupport::clickListRow(chooser.mtsl, 5));
    takeReceived();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sent.constData());
        click(chooser.rnt);
        chooser.rnt->selectAll();
        // Typed key by key: the test library's own typing knows no characters beyond ASCII.
        for (const QChar typed : c.typed)
            QTest::sendKeyEvent(QTest::Click, chooser.rnt, Qt::Key_unknown, QString(typed), Qt::NoModifier);
        ASSERT_EQ(chooser.rnt->text(), c.typed);
        click(chooser.ren);
        EXPECT_EQ(takeReceived(),
                  QList<QByteArray>{hexBytes("F0 42 30 28 43 30 03") + c.sent + hexBytes("00 F7")});
        EXPECT_EQ(chooser.mtsl->item(5)->text(), "05    " + QString::fromLatin1(c.sent));
        EXPECT_EQ(chooser.mtsl->currentRow(), 5);
    }
}

TEST_F(MultisetWindows, DumpSendsTheBankWholeAndASaveAfterItBeginsWsrAndLoadsAgain) {
    multi& editor = openMulti(WsModel::SR);
    mulsel& chooser = openMulsel(editor);
    const QString source = home.filePath("from-elsewhere.mlt");
    writeFile(source, srBank(9));
    files.queueChoice(source);
    click(chooser.mld);
    ASSERT_EQ(files.requests.size(), 1u);
    EXPECT_EQ(files.requests[0].title, "Load Multisets Extended SR");
    EXPECT_EQ(files.requests[0].filter, "(*.mlt) Multisets |*.mlt|");
    EXPECT_TRUE(chooser.dumpn->isVisible());
    EXPECT_EQ(chooser.dumpn->pos(), QPoint(46, 52));
    EXPECT_EQ(chooser.mtsl->item(5)->text().left(18), "05    Layered Pads");
    EXPECT_EQ(editor.fxrp[1]->text(), "50/50");
    EXPECT_EQ(takeReceived(), QList<QByteArray>{hexBytes("F0 42 30 28 41 04 00 2B 32 00 F7")}); // the activation only
    const MultisetTables loaded = state();

    click(chooser.smdp);
    const QByteArray wire = srBank(0);
    EXPECT_EQ(velmora::ports().moutc.lastSysex(), wire + char(0x7F));
    EXPECT_EQ(takeReceived(), QList<QByteArray>{wire});
    EXPECT_EQ(state().MultisetBankData, "wsr" + wire.mid(3));
    EXPECT_FALSE(chooser.dumpn->isVisible());

    const QString saved = folderBeside("wsmulti-output") + "/sr-after-dump.mlt";
    QFile::remove(saved);
    files.queueChoice(saved);
    click(chooser.shd);
    ASSERT_EQ(files.requests.size(), 2u);
    EXPECT_EQ(files.requests[1].title, "Save Multisets Extended SR");
    QFile written(saved);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray content = written.readAll();
    EXPECT_EQ(content.size(), 7563);
    EXPECT_EQ(content, "wsr" + wire.mid(3));

    arrive(MultisetBankBuilder::sr().message()); // another bank meanwhile
    files.queueChoice(saved);
    click(chooser.mld);
    EXPECT_TRUE(messages.requests.empty());
    EXPECT_EQ(state().MultisetBankData, content);
    EXPECT_EQ(static_cast<const MultisetTables&>(state()), loaded);
    EXPECT_EQ(editor.fxrp[3]->text(), "PERF");
}

// On the SR the user presses "Get" and, before the bank comes, loads a multiset file and dumps it to
// the Wavestation. The Wavestation answers "Get" with the bank it held, then takes the bank sent: the
// editor and the choice keep the bank sent.
TEST_F(MultisetWindows, ABankDumpedWhileGetWaitsIsWhatTheEditorKeeps) {
    multi& editor = openMulti(WsModel::SR);
    mulsel& chooser = openMulsel(editor);
    synth->answering = false;
    click(chooser.getm);
    ASSERT_EQ(takeReceived().last(), hexBytes("F0 42 30 28 06 00 F7"));
    const QString source = home.filePath("from-elsewhere.mlt");
    writeFile(source, srBank(9));
    files.queueChoice(source);
    click(chooser.mld);
    click(chooser.smdp);
    const MultisetTables sent = state();
    ASSERT_EQ(chooser.mtsl->item(5)->text().left(18), "05    Layered Pads");
    takeReceived();

    arrive(MultisetBankBuilder::sr().message()); // the bank it held when "Get" was asked
    EXPECT_EQ(chooser.mtsl->item(5)->text().left(18), "05    Layered Pads");
    EXPECT_EQ(editor.fxrp[1]->text(), "50/50");
    EXPECT_EQ(static_cast<const MultisetTables&>(state()), sent);
    EXPECT_TRUE(state().TransferState.pending().empty());
}

TEST_F(MultisetWindows, RefusedBanksAndFilesAndASaveWithoutABank) {
    multi& editor = openMulti(WsModel::AD);
    const QByteArray held = MultisetBankBuilder::adOrEx().part(0, 0, 1, 4, 1, 1).message();
    arrive(held);
    EXPECT_EQ(editor.windowTitle(), "Multiset Editor - Set no. 0   Expanded A/D");
    arrive(MultisetBankBuilder::adOrEx().part(0, 0, 1, 2, 9, 9).message().left(2760));
    EXPECT_EQ(state().MultisetBankData, held);
    EXPECT_EQ(editor.bm[0]->text(), "Bank 3");

    mulsel& chooser = openMulsel(editor);
    struct Case {
        WsModel model;
        QByteArray file;
        const char* shown;
    } const cases[] = {
        {WsModel::SR, QByteArray(srBank()).replace(4, 1, "\x55"),
         "WS Velmora - ZO Zezodoz|Can't recognize this file, This is SR Extended Multiset file is corrupted."},
        {WsModel::AD, held.left(2760),
         "WS Velmora - Multisets Extended A/D|Can't recognize this file, This is A/D Extended Multiset file is corrupted."},
        {WsModel::EX, MultisetBankBuilder::adOrEx(0, 0x5E).message(),
         "WS Velmora - Multisets Extended KB/EX|Can't recognize this file, This is KB/EX Multiset file is corrupted."},
    };
    for (const Case& c : cases) {
        setModel(c.model);
        state().MultisetBankData = held;
        messages.requests.clear();
        const QString path = home.filePath("refused.mlt");
        writeFile(path, c.file);
        files.queueChoice(path);
        click(chooser.mld);
        EXPECT_EQ(testsupport::shownMessages(messages), QStringList{c.shown});
        EXPECT_TRUE(state().MultisetBankData.isEmpty());
        EXPECT_EQ(editor.bm[0]->text(), "Bank 3"); // the editor keeps its tables
        EXPECT_FALSE(chooser.dumpn->isVisible());
    }

    const struct {
        WsModel model;
        const char* title;
    } saves[] = {{WsModel::SR, "Edit Multisets SR"}, {WsModel::AD, "Edit Multisets A/D"}, {WsModel::EX, "Edit Multisets KB/EX"}};
    const std::size_t dialogs = files.requests.size();
    for (const auto& s : saves) {
        setModel(s.model);
        messages.requests.clear();
        click(chooser.shd);
        EXPECT_EQ(testsupport::shownMessages(messages),
                  QStringList{QString("WS Velmora - ") + s.title +
                              "|No Multiset's data present in the buffer! Press 'Get' buttom."});
    }
    EXPECT_EQ(files.requests.size(), dialogs);
    takeReceived();
    click(chooser.smdp); // no bank held: nothing goes out
    EXPECT_TRUE(takeReceived().isEmpty());
}

TEST_F(MultisetWindows, AnAdBankSavedFromTheSynthesizerLoadsAgain) {
    multi& editor = openMulti(WsModel::AD);
    mulsel& chooser = openMulsel(editor);
    const QByteArray received = MultisetBankBuilder::adOrEx().part(0, 2, 1, 3, 4, 5).message();
    arrive(received);
    const QString path = folderBeside("wsmulti-output") + "/ad-received.mlt";
    QFile::remove(path);
    files.queueChoice(path);
    click(chooser.shd);
    EXPECT_EQ(files.requests.back().title, "Save Multisets Extended A/D");
    state().MultisetBankData.clear();
    files.queueChoice(path);
    click(chooser.mld);
    EXPECT_TRUE(messages.requests.empty());
    EXPECT_EQ(state().MultisetBankData, received);
    EXPECT_EQ(editor.bm[2]->text(), "Bank 5");
}

TEST_F(MultisetWindows, SaveToWsShowsTheModelsHintWhichAClickHides) {
    const struct {
        WsModel model;
        QString hint;
    } cases[] = {
        {WsModel::SR, QString(21, ' ') + "WS SR Mode" + QString(29, ' ') + "Press 'Write to Multiset' on the WS SR!"},
        {WsModel::AD, QString(20, ' ') + "WS A/D Mode" + QString(28, ' ') + "Press 'Write to Multiset' on the WS A/D!"},
        {WsModel::EX, QString(21, ' ') + "WS SR Mode" + QString(29, ' ') + "Press 'Write to Multiset' on the WS EX!"},
    };
    multi& editor = openMulti(WsModel::SR);
    mulsel& chooser = openMulsel(editor);
    takeReceived();
    for (const auto& c : cases) {
        setModel(c.model);
        click(chooser.sms);
        EXPECT_TRUE(chooser.war->isVisible());
        EXPECT_EQ(chooser.war->text(), c.hint);
        EXPECT_EQ(chooser.war->pos(), QPoint(50, 30));
        click(chooser.war);
        EXPECT_FALSE(chooser.war->isVisible());
    }
    EXPECT_TRUE(takeReceived().isEmpty());
}

TEST_F(MultisetWindows, ClosingTheEditorEmptiesTheBankAndTheChoiceThenHasNothingToEdit) {
    multi& editor = openMulti(WsModel::EX);
    mulsel& chooser = openMulsel(editor);
    arrive(MultisetBankBuilder::adOrEx().message());
    ASSERT_EQ(chooser.mtsl->count(), 16);
    click(editor.okc);
    testsupport::processEventsUntil([] { return !velmora::forms().multi.isLoaded(); });
    EXPECT_FALSE(velmora::forms().multi.isLoaded());
    EXPECT_TRUE(state().MultisetBankData.isEmpty());
    // The choice, still the active window, keeps its mark: the editor's close puts back only its own.
    EXPECT_TRUE(forms::isBeingFilled(velmora::forms().f1.get())); // the main window's lists send nothing
    takeReceived();
    QTest::mouseClick(chooser.mtsl->viewport(), Qt::LeftButton, {},
                      chooser.mtsl->visualItemRect(chooser.mtsl->item(2)).center());
    EXPECT_EQ(testsupport::shownMessages(messages),
              QStringList{"WS Velmora - Multisets Editor|No data to edit, Press -Get- buttom or check your connections!"});
    EXPECT_FALSE(velmora::forms().multi.isLoaded());

    click(chooser.okc);
    velmora::forms().mulsel.unload();
    EXPECT_EQ(takeReceived().last(), hexBytes("F0 42 30 28 41 04 00 2B 31 00 F7"));
    EXPECT_FALSE(forms::isBeingFilled(velmora::forms().f1.get()));
}

// A bank the Wavestation sends while the editor is closed is decoded as it arrives: the editor,
// opened afterwards, shows it. Opening the utility window empties the held bank, as closing the
// editor does.
TEST_F(MultisetWindows, ABankThatArrivesWhileTheEditorIsClosedIsShownOnOpeningAndGoesWithTheUtility) {
    connectSynth();
    setModel(WsModel::SR);
    f1& main = openEditor();
    arrive(srBank());
    EXPECT_TRUE(takeReceived().isEmpty());

    multi& editor = openMulti(WsModel::SR);
    EXPECT_EQ(editor.windowTitle(), "Multiset Editor - Set no. 0    Expanded SR");
    EXPECT_EQ(texts(editor.bm, 5), (QStringList{"Bank 11", "Bank 12", "Bank 8", "Bank 10", "Bank 1"}));
    EXPECT_EQ(texts(editor.mj, 4),
              (QStringList{"07 L11 Perf 07", "49 L12 Perf 49", "12 L08 Perf 12", "03 L10 Perf 03"}));
    click(editor.okc);
    ASSERT_TRUE(testsupport::processEventsUntil([] { return !velmora::forms().multi.isLoaded(); }));
    EXPECT_TRUE(state().MultisetBankData.isEmpty());

    arrive(srBank());
    ASSERT_FALSE(state().MultisetBankData.isEmpty());
    for (QAction* action : main.findChildren<QAction*>())
        if (action->text() == "Wavestation Utility") action->trigger();
    testsupport::processPendingEvents();
    EXPECT_TRUE(velmora::forms().util.isLoaded());
    EXPECT_TRUE(state().MultisetBankData.isEmpty());
}

// The set's effect block is decoded as the set arrives, before the effects editor exists; the editor
// then shows it.
TEST_F(MultisetWindows, EditEffectsOpensTheEffectsEditorOnTheSetsEffects) {
    multi& editor = openMulti(WsModel::SR);
    state().Effects.Effect1Type = 9;
    // Effect 2's equalizer low: r12 = 7, r13 = 14.
    arrive(MultisetBankBuilder::sr().effectByte(0, 0, 0).effectByte(0, 1, 5).effectByte(0, 19, 0x7E).message());
    EXPECT_EQ(state().Effects.Effect1Type, 0);
    EXPECT_EQ(state().Effects.Effect2Type, 3);
    EXPECT_EQ(state().UnpackedEffects.Effect2TypeByte, 5);
    EXPECT_FALSE(velmora::forms().exf1.isLoaded());
    EXPECT_EQ(state().Effect2Values.Slot6, -2);
    click(editor.efff);
    testsupport::processPendingEvents();
    ASSERT_TRUE(velmora::forms().exf1.isLoaded());
    EXPECT_TRUE(velmora::forms().exf1->isVisible());
    EXPECT_EQ(velmora::forms().exf1->jd[6]->text(), "-2 db");
}

namespace {

// Performance bank RAM 1 as the Wavestation sends it, performance 07 named `seventh`.
QByteArray ramOnePerformances(const QByteArray& seventh) {
    return wstest::performanceBankDump(0, {"Zero", "One", "Two", "Three", "Four", "Five", "Six", seventh});
}

} // namespace

// The editor names each part's performance from the bank's list: a bank the Wavestation sends while
// the editor is open renames the part at once, as it renames the main window's list.
TEST_F(MultisetWindows, APerformanceBankThatArrivesRenamesThePartsThatPlayIt) {
    connectSynth();
    setModel(WsModel::SR);
    f1& main = openEditor();
    arrive(ramOnePerformances("Old Seven"));
    for (QAction* action : main.findChildren<QAction*>())
        if (action->text() == "Edit Multisets") action->trigger();
    testsupport::processPendingEvents();
    multi& editor = *velmora::forms().multi.get();
    arrive(MultisetBankBuilder::sr().part(0, 0, 1, 0, 7, 100).message()); // part 1: RAM 1, 07
    ASSERT_TRUE(editor.mj[0]->text().startsWith("07 Old Seven"));
    takeReceived();

    arrive(ramOnePerformances("New Seven"));

    EXPECT_TRUE(main.comboperf[1]->item(7)->text().startsWith("07 New Seven"));
    EXPECT_EQ(editor.mj[0]->text(), main.comboperf[1]->item(7)->text());
    EXPECT_EQ(editor.bm[0]->text(), "Bank 1");
    EXPECT_TRUE(takeReceived().isEmpty()); // naming the part anew sends nothing
    EXPECT_TRUE(testsupport::staleControls(&editor).empty());
}

// The Select list shows the names of the bank held and marks the set the editor shows: a bank the
// Wavestation sends by itself, a rename and a refused click leave nothing that drawing it again moves.
TEST_F(MultisetWindows, TheSelectListShowsTheNamesHeldAndMarksTheSetShown) {
    multi& editor = openMulti(WsModel::SR);
    mulsel& chooser = openMulsel(editor);
    testsupport::activateAndWait(&chooser);
    arrive(srBank());
    ASSERT_EQ(chooser.mtsl->count(), 32);
    EXPECT_EQ(chooser.mtsl->currentRow(), 0);
    EXPECT_TRUE(testsupport::staleControls(&chooser).empty());

    QTest::mouseClick(chooser.mtsl->viewport(), Qt::LeftButton, {},
                      chooser.mtsl->visualItemRect(chooser.mtsl->item(5)).center());
    ASSERT_EQ(editor.windowTitle(), "Multiset Editor - Set no. 5    Expanded SR");
    chooser.rnt->setText("Warm Pads");
    click(chooser.ren);
    EXPECT_EQ(chooser.mtsl->item(5)->text(), "05    Warm Pads");
    EXPECT_EQ(chooser.mtsl->currentRow(), 5);
    EXPECT_TRUE(testsupport::staleControls(&chooser).empty());
    EXPECT_TRUE(testsupport::staleControls(&editor).empty());

    state().MultisetBankData.clear(); // as closing the editor leaves it
    messages.requests.clear();
    QTest::mouseClick(chooser.mtsl->viewport(), Qt::LeftButton, {},
                      chooser.mtsl->visualItemRect(chooser.mtsl->item(9)).center());
    EXPECT_EQ(testsupport::shownMessages(messages).size(), 1);
    EXPECT_EQ(chooser.mtsl->currentRow(), 5); // the mark stays on the set shown
    EXPECT_TRUE(testsupport::staleControls(&chooser).empty());
}

// The SR's multiset bank arrives while no multiset window was ever opened, and the user closes the
// main window, which ends the program: the Wavestation is put back into performance mode once, as
// the multiset choice does when it closes, and nothing else goes out. With the choice window opened
// and closed before, closing sends nothing more.
TEST_F(MultisetWindows, ClosingAfterAnSrBankArrivedPutsTheSynthesizerBackIntoPerformanceModeOnce) {
    for (const bool choiceOpenedBefore : {false, true}) {
        SCOPED_TRACE(choiceOpenedBefore ? "choice opened before" : "no multiset window");
        connectSynth();
        setModel(WsModel::SR);
        f1& main = openEditor();
        arrive(srBank());
        if (choiceOpenedBefore) {
            openMulsel(openMulti(WsModel::SR));
            velmora::forms().mulsel.unload();
            velmora::forms().multi.unload();
            testsupport::processPendingEvents();
        }
        takeReceived();
        main.close();
        testsupport::processPendingEvents();
        EXPECT_FALSE(velmora::forms().f1.isLoaded());
        EXPECT_EQ(takeReceived(), choiceOpenedBefore ? QList<QByteArray>{}
                                                     : QList<QByteArray>{hexBytes("F0 42 30 28 41 04 00 2B 31 00 F7")});
        synth.reset();
    }
}

// On the EX the editor shows set 0 (part 1 at level 80) after a first "Get". The user presses "Get"
// again and, while the bank crosses the cable (2,761 bytes at the cable's pace), turns part 1's level
// to 127 and switches part 2 on: the Wavestation edits set 0, after it began the bank. When the bank
// arrives the editor shows the user's values and the bank's for the rest, and a save writes them so.
TEST_F(MultisetWindows, EditsMadeWhileTheBankIsOnItsWayKeepTheUsersValues) {
    multi& editor = openMulti(WsModel::EX);
    mulsel& chooser = openMulsel(editor);
    const QByteArray bank = MultisetBankBuilder::adOrEx().part(0, 0, 1, 0, 3, 80).part(0, 1, 0, 0, 4, 60).message();
    synth->setReply(QByteArray(1, char(0x06)), bank);
    click(chooser.getm);
    ASSERT_TRUE(testsupport::processEventsUntil([&editor] { return editor.lyp[0]->text() == "80"; }));
    testsupport::drainEvents();
    takeReceived();
    synth->device().setWirePaced(true);
    const qint64 sentBefore = synth->device().bytesSentToProgram();

    click(chooser.getm);
    click(editor.lyp[0]);
    QTest::keyClick(editor.lpv, Qt::Key_End);
    click(editor.pyp[1]);
    ASSERT_TRUE(testsupport::processEventsUntil(
        [&] {
            return synth->device().bytesSentToProgram() - sentBefore >= bank.size() &&
                   synth->device().cableToProgramIdle() && synth->device().cableFromProgramIdle();
        },
        20000));
    testsupport::drainEvents();
    // What the bank's arrival sent has left too.
    ASSERT_TRUE(testsupport::processEventsUntil([&] { return synth->device().cableFromProgramIdle(); }));
    testsupport::drainEvents();
    synth->device().setWirePaced(false);

    EXPECT_EQ(takeReceived(), (QList<QByteArray>{hexBytes("F0 42 30 28 06 00 F7"), plus(0x41, 30, 1), plus(0x41, 32, 127),
                                                 plus(0x41, 30, 2), plus(0x41, 31, 1), plus(0x41, 28, 0)}));
    EXPECT_EQ(editor.lyp[0]->text(), "127");
    EXPECT_EQ(editor.pyp[1]->text(), "ON");
    EXPECT_EQ(editor.lyp[1]->text(), "60");
    EXPECT_EQ(state().MultisetPartLevel[0], 127);
    EXPECT_EQ(state().MultisetPartPlay[1], 1);

    const QString saved = folderBeside("wsmulti-output") + "/crossed.mlt";
    QFile::remove(saved);
    files.queueChoice(saved);
    click(chooser.shd);
    QFile written(saved);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const auto set0 = decodeMultiset(written.readAll(), 0, WsModel::EX);
    ASSERT_TRUE(set0);
    EXPECT_EQ(set0->tables.MultisetPartLevel[0], 127);
    EXPECT_EQ(set0->tables.MultisetPartPlay[1], 1);
    EXPECT_EQ(set0->tables.MultisetPartPerformance[1], 4);
    EXPECT_EQ(set0->tables.MultisetPartLevel[1], 60);
}
