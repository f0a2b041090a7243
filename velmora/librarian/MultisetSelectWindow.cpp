/*
 * Lists the multisets of the held bank and turns a click into three steps: the set goes to the
 * synthesizer, its number into the shared state, and its data through ParseMultiset. Activation
 * and deactivation bracket the work by switching the synthesizer into multiset mode and back.
 * showData redraws the list from the shared state, so loads, renames and refused clicks all end in
 * the same picture. A rename is sent as a parameter change and then written into the shared list
 * entries. Clicks act only while ListClicksOpen is set, which first happens on activation.
 */
#include "velmora/librarian/MultisetSelectWindow.h"

#include "platform/forms/FillingControls.h"
#include "platform/forms/ListChoice.h"
#include "platform/forms/ListEntries.h"
#include "platform/forms/Twips.h"
#include "velmora/Forms.h"
#include "velmora/State.h"
#include "velmora/data/MultisetBank.h"
#include "velmora/librarian/ClickablePanel.h"
#include "velmora/librarian/MainWindow.h"
#include "velmora/librarian/MultisetBankProcedures.h"
#include "velmora/WindowPlacement.h"
#include "velmora/midi/SysexMessages.h"
#include "velmora/midi/SysexSender.h"
#include "velmora/Message.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

namespace {

constexpr int MultisetNameParameter = 432; // function 43
// A held bank shorter than this counts as no data: 999 bytes are refused, 1000 pass.
constexpr qsizetype FewestBytesToEdit = 1000;
constexpr qsizetype EntryNameStart = 6; // "NN" and four blanks

} // namespace

mulsel::mulsel() {
    setWindowTitle("Select Multiset");
    auto* central = new QWidget(this);
    auto* layout = new QHBoxLayout(central);
    mtsl = new QListWidget(central);
    // Entries start with a two-digit number, so text order is set order and a row can serve as the
    // set number. Without the leading zero, "10" would sort before "2".
    mtsl->setSortingEnabled(true);
    mtsl->setMinimumWidth(220);
    // Every click chooses, also on the set already selected; the focus alone chooses nothing.
    forms::onEntryChosen(mtsl, [this](int row) { mtslClick(row); });
    layout->addWidget(mtsl);

    auto* commands = new QVBoxLayout;
    conf = new QLabel("By selelecting another multiset all the changes will be discharged!", central);
    conf->setWordWrap(true);
    conf->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    getm = new QPushButton("Get", central);
    mld = new QPushButton("Load", central);
    shd = new QPushButton("Save to HD", central);
    sms = new QPushButton("Save to WS", central);
    renp = new QFrame(central);
    renp->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* renameLayout = new QHBoxLayout(renp);
    rnt = new QLineEdit(renp);
    // The same limit cuts the name that mtslClick puts here.
    rnt->setMaxLength(MultisetRenameLength);
    renameLayout->addWidget(rnt);
    ren = new QPushButton("Rename", central);
    ok = new QPushButton("Select", central);
    okc = new QPushButton("Cancel", central);
    for (QWidget* control : std::initializer_list<QWidget*>{conf, getm, mld, shd, sms, renp, ren, ok, okc})
        commands->addWidget(control);
    commands->addStretch();
    layout->addLayout(commands);

    connect(getm, &QPushButton::clicked, this, [] { RequestMultisetBank(); });
    connect(mld, &QPushButton::clicked, this, [this] {
        if (LoadMultisetFile(multisetModel())) showDumpQuestion();
    });
    connect(shd, &QPushButton::clicked, this, [] { SaveMultisetFile(multisetModel()); });
    connect(sms, &QPushButton::clicked, this, [this] { smsClick(); });
    connect(ren, &QPushButton::clicked, this, [this] { renClick(); });
    // Select and Cancel both just hide the window. The click in the list has already sent and
    // decoded the set, so Cancel takes nothing back.
    connect(ok, &QPushButton::clicked, this, [this] { hideForm(); });
    connect(okc, &QPushButton::clicked, this, [this] { hideForm(); });

    // The hint and the question float over the window at their own places.
    war = new ClickablePanel(central, [this] { war->hide(); });
    war->setWordWrap(true);
    war->setFrameStyle(QFrame::Panel | QFrame::Raised);
    war->setAutoFillBackground(true);
    // The position is converted from twips, while the width and height are already pixels.
    war->setGeometry(forms::twipsToPixels(750), forms::twipsToPixels(450), 260, 70);
    war->hide();
    dumpn = new QFrame(central);
    dumpn->setFrameStyle(QFrame::Panel | QFrame::Raised);
    dumpn->setAutoFillBackground(true);
    auto* question = new QVBoxLayout(dumpn);
    question->addWidget(new QLabel("Dump current Multisets to WS?", dumpn));
    auto* answers = new QHBoxLayout;
    smdp = new QPushButton("Dump", dumpn);
    cmdc = new QPushButton("Cancel", dumpn);
    answers->addWidget(smdp);
    answers->addWidget(cmdc);
    question->addLayout(answers);
    dumpn->setGeometry(forms::twipsToPixels(690), forms::twipsToPixels(780), 240, 80);
    dumpn->hide();
    connect(smdp, &QPushButton::clicked, this, [this] {
        SendMultisetBank();
        dumpn->hide();
    });
    connect(cmdc, &QPushButton::clicked, this, [this] { dumpn->hide(); });
    setCentralWidget(central);
    // Registered after the controls are built, because showData works on mtsl.
    stateChanges().showDataOn(this, *this, StateChange::Multisets);
}

void mulsel::onLoad() {
    const bool sr = multisetModel() == WsModel::SR;
    renp->setVisible(sr);
    ren->setVisible(sr);
    // Renaming stays disabled until mtslClick has sent a set, so there is a chosen set for the
    // name to belong to.
    renp->setEnabled(false);
    ren->setEnabled(false);
    showData();
    adjustSize();
    centreOnScreen(this);
}

void mulsel::onActivate() {
    showData();
    // The hold is taken once: a second activation without a deactivation between keeps the
    // existing one. With no main window loaded there is nothing to hold.
    if (f1* main = loadedMainWindow(); main && !m_mainListsQuiet)
        m_mainListsQuiet.emplace(main, main->nameLists());
    SendPerformanceMode(MultisetModeValue);
    // Opened last, after the list is filled and the multiset mode is requested. Deactivation does
    // not close it again.
    ListClicksOpen = true;
}

void mulsel::onDeactivate() {
    m_mainListsQuiet.reset();
    SendPerformanceMode(PerformanceModeValue);
}

void mulsel::onUnload() {
    // Does nothing if a deactivation has already released the lists.
    m_mainListsQuiet.reset();
    // This is the closing's return to performance mode: it is not sent twice.
    state().PerformanceModeAtClosing = false;
    SendPerformanceMode(PerformanceModeValue);
}

void mulsel::showData() {
    const forms::WindowFill filling(this);
    const VelmoraState& s = state();
    const WsModel model = multisetModel();
    const int sets = multisetCount(model);
    // A copy, so the fallback to plain numbers below leaves the shared entries untouched.
    QStringList entries = s.MultisetListEntries;
    // Names are the SR's; another model lists its set numbers.
    if (model != WsModel::SR || entries.size() != sets) {
        entries.clear();
        // The fallback also covers an SR list whose length does not match the set count, such as
        // an empty one. Set 7 becomes "07".
        for (int set = 0; set < sets; ++set)
            entries.append(QString::number(set).rightJustified(2, u'0'));
    }
    const forms::WindowFill quiet(this, {mtsl});
    forms::showEntries(mtsl, entries);
    // Before a set was decoded no set is marked.
    const int set = s.MultisetEditorCaption.isEmpty() ? -1 : s.CurrentMultisetNumber;
    forms::showChosenEntry(mtsl, set);
}

void mulsel::showDumpQuestion() {
    dumpn->move(forms::twipsToPixels(690), forms::twipsToPixels(780));
    dumpn->show();
    // Brings the question above the store hint if that is showing too.
    dumpn->raise();
}

void mulsel::mtslClick(int index) {
    // A closed gate lets nothing act, not even the message: a rename rebuilding the list asks nothing.
    if (index < 0 || !ListClicksOpen) return;
    VelmoraState& s = state();
    if (s.MultisetBankData.size() < FewestBytesToEdit) {
        ShowMessage("No data to edit, Press -Get- buttom or check your connections!", "Multisets Editor");
        showData(); // the mark stays on the set the editor shows
        return;
    }
    // "05    Strings" gives "Strings". A bare "05" ends before the name's start, so the field
    // becomes empty.
    rnt->setText(mtsl->item(index)->text().mid(EntryNameStart, MultisetRenameLength));
    renp->setEnabled(true);
    ren->setEnabled(true);
    SendEditedMultiset(index);
    // Stored before ParseMultiset, which is passed the model but no set number. showData later
    // marks this row.
    s.CurrentMultisetNumber = index;
    ParseMultiset(multisetModel());
}

void mulsel::renClick() {
    const int index = mtsl->currentRow();
    // No current row means there is no set to rename.
    if (index < 0) return;
    const QString number = mtsl->item(index)->text().left(2);
    // The list names the set as the synthesizer got the name.
    const QString name = nameAsSent(rnt->text());
    // The message carries the name but no set number.
    SendSysexMessage(parameterAddress(ParameterChangeMessage::FrontPanelFunction, MultisetNameParameter),
                     name.toLatin1());
    // The list names the set anew at its number; the held bank keeps the old name.
    QStringList entries;
    // Collected from the list itself, so this also works when the shared entries were empty and
    // the rows show plain numbers.
    for (int row = 0; row < mtsl->count(); ++row)
        entries.append(mtsl->item(row)->text());
    // The number is kept, so "07    Old" becomes "07    New" and sorts to the same row.
    entries[index] = number + QStringLiteral("    ") + name;
    state().MultisetListEntries = entries;
    stateChanges().changed(StateChange::Multisets, this);
    ListClicksOpen = false;
    // Runs with the gate closed, so refilling the list cannot send or decode a set again.
    showData();
    ListClicksOpen = true;
}

void mulsel::smsClick() {
    // Nothing is sent from here: the button only shows how to store the edit, in the wording for
    // the current model.
    war->setText(multisetStoreHint(multisetModel()));
    war->move(forms::twipsToPixels(750), forms::twipsToPixels(450));
    war->show();
    war->raise();
}

} // namespace velmora
