/*
 * Shows the parts of the decoded multiset as rows and turns what the user does there into
 * parameter changes for the synthesizer. A click in a row sends the part number and remembers the
 * part; the choosers and bars shared by the rows then act on the remembered part, so the row click
 * has to come first. Each edit is sent, noted for a bank still on its way, written to the shared
 * state and announced to the program's windows. In the other direction showData copies the state
 * into the controls under a WindowFill, so that drawing sends nothing back. Unloading the window
 * drops the held bank.
 */
#include "velmora/librarian/MultisetEditorWindow.h"

#include "platform/forms/FillingControls.h"
#include "platform/forms/ListChoice.h"
#include "platform/forms/Twips.h"
#include "velmora/Forms.h"
#include "velmora/State.h"
#include "velmora/data/MultisetBank.h"
#include "velmora/data/UsageStatistics.h"
#include "velmora/effects/EffectsEditorWindow.h"
#include "velmora/librarian/ClickablePanel.h"
#include "velmora/librarian/MainWindow.h"
#include "velmora/librarian/MultisetBankProcedures.h"
#include "velmora/midi/SysexMessages.h"
#include "velmora/midi/SysexSender.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace velmora {

namespace {

constexpr int RowPitch = forms::twipsToPixels(390);
// Two pixels less than the pitch, which leaves a gap between the frames of neighbouring rows.
constexpr int RowHeight = RowPitch - 2;
constexpr int RowWidth = 580;
constexpr int CaptionMargin = 4;

// Where the row's controls and the column headings of its caption sit.
constexpr int BankX = forms::twipsToPixels(780);
constexpr int PerformanceX = forms::twipsToPixels(1650);
constexpr int PerformanceWidth = 150;
constexpr int PlayHeadingX = 264;
constexpr int PlayX = 294;
constexpr int LevelHeadingX = 340;
constexpr int LevelX = 376;
constexpr int FxHeadingX = 418;
constexpr int RoutingX = 440;

// The pop-up editors: left edges, and their tops within a row.
constexpr int LevelBarX = forms::twipsToPixels(5790);
constexpr int RoutingBarX = forms::twipsToPixels(6720);
constexpr int ChooserTop = forms::twipsToPixels(60);
constexpr int BarTop = forms::twipsToPixels(90);
constexpr int MultisetEditorBarWidth = 128;

constexpr quint8 ParameterFunction = ParameterChangeMessage::Function;
constexpr int MultisetFxChannelParameter = 29;
constexpr int EditedPartParameter = 30;
constexpr int PartPlayParameter = 31;
constexpr int PartLevelParameter = 32;
constexpr int PartBankParameter = 33;
constexpr int PartPerformanceParameter = 34;
constexpr int PartRoutingParameter = 433; // function 43
// Both the upper end of the FX channel bar and the value whose text is "KB" instead of a number.
constexpr int LastFxChannelValue = 17;    // the keyboard

// Only sends: the state, the controls and a bank on its way are left to the caller.
void sendPlusValue(quint8 function, int parameter, int value) {
    SendParameterChange(function, parameter, signedValueText(value));
}

// The edit just sent went to the set the synthesizer edits: a bank asked for with Get and still on
// its way holds it when it comes.
void keepInTheMultisetBankAskedFor(int part, MultisetField field, int value) {
    // Without a set known to take the synthesizer's edits there is no record the edit could be put
    // into, so nothing is noted.
    const std::optional<int> set = state().MultisetEditedOnTheSynth;
    if (!set) return;
    // The values are captured by copy because the function may run after this call has returned,
    // when another part may be selected. The bank and the model are looked up only when it runs,
    // so it writes into the bank held at that time.
    EditWentOut(BufferKey{EditedBuffer::Multisets}, [set = *set, part, field, value] {
        setMultisetField(state().MultisetBankData, multisetModel(), set, part, field, value);
    });
}

// "Ch.1" .. "Ch.9", "Ch 10" .. "Ch 16", then the column headings, spaced with blanks so that each
// stands before its control.
QString rowCaption(int k, const QFontMetrics& metrics) {
    QString caption = (k < 9 ? QStringLiteral("Ch.") : QStringLiteral("Ch ")) + QString::number(k + 1);
    const struct {
        const char* heading;
        int x;
    } headings[] = {{"Play", PlayHeadingX}, {"Level", LevelHeadingX}, {"FX", FxHeadingX}};
    for (const auto& h : headings) {
        // Blanks are added until the margin and the text together reach the heading's x. For
        // "Play" at 264 with a margin of 4 the caption grows to at least 260 pixels. The count of
        // blanks is limited as well, so the loop ends even with a font that gives a blank no
        // width.
        for (int blanks = 0; blanks < RowWidth && CaptionMargin + metrics.horizontalAdvance(caption) < h.x; ++blanks)
            caption += u' ';
        caption += QLatin1String(h.heading);
    }
    return caption;
}

// 5 gives "FX Ch.5", 17 gives "FX Ch.KB".
QString fxChannelText(int value) {
    return QStringLiteral("FX Ch.") + (value == LastFxChannelValue ? QStringLiteral("KB") : QString::number(value));
}

} // namespace

multi::multi() {
    setWindowTitle("Multiset Editor");
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);

    // The rows are placed by coordinates in a widget of fixed size, not by a layout, so a pop-up
    // editor can be put over row k with nothing more than RowPitch * k.
    m_rows = new QWidget(central);
    m_rows->setFixedSize(RowWidth, RowPitch * PartCount);
    for (int k = 0; k < PartCount; ++k) {
        const int top = RowPitch * k;
        p[k] = new QLabel(m_rows);
        p[k]->setFrameStyle(QFrame::Panel | QFrame::Raised);
        p[k]->setIndent(CaptionMargin);
        p[k]->setGeometry(0, top, RowWidth, RowHeight);
        p[k]->setText(rowCaption(k, p[k]->fontMetrics()));
        // The row's controls are siblings of its label and created after it, so they lie above it
        // and receive the clicks.
        bm[k] = new ClickablePanel(m_rows, [this, k] { bmClick(k); });
        bm[k]->setGeometry(BankX, top + 2, PerformanceX - BankX - 4, RowHeight - 4);
        mj[k] = new ClickablePanel(m_rows, [this, k] { mjClick(k); });
        mj[k]->setGeometry(PerformanceX, top + 2, PerformanceWidth, RowHeight - 4);
        pyp[k] = new QPushButton("OFF", m_rows);
        pyp[k]->setGeometry(PlayX, top + 1, LevelHeadingX - PlayX - 6, RowHeight - 2);
        connect(pyp[k], &QPushButton::clicked, this, [this, k] { pypClick(k); });
        lyp[k] = new ClickablePanel(m_rows, [this, k] { lypClick(k); });
        lyp[k]->setGeometry(LevelX, top + 2, FxHeadingX - LevelX - 6, RowHeight - 4);
        fxrp[k] = new ClickablePanel(m_rows, [this, k] { fxrpClick(k); });
        fxrp[k]->setGeometry(RoutingX, top + 2, RowWidth - RoutingX - 6, RowHeight - 4);
    }

    // The pop-up editors share the rows' parent, so their positions use the same coordinates as
    // the row controls.
    bnc = new QComboBox(m_rows);
    pq = new QComboBox(m_rows);
    lpv = new QScrollBar(Qt::Horizontal, m_rows);
    lpv->setRange(0, 127);
    fqv = new QScrollBar(Qt::Horizontal, m_rows);
    fqv->setRange(0, LastMultisetRouting);
    bnc->resize(PerformanceX - BankX + 10, RowHeight - 2);
    pq->resize(PerformanceWidth + 40, RowHeight - 2);
    lpv->resize(MultisetEditorBarWidth, RowHeight - 8);
    fqv->resize(MultisetEditorBarWidth, RowHeight - 8);
    // Every choice acts, also of the entry already shown (the part's own bank or performance): the
    // chooser closes and the synthesizer gets the choice. The program's own selections choose nothing.
    forms::onEntryChosen(pq, [this](int index) { pqClick(index); });
    forms::onEntryChosen(bnc, [this](int index) { bncClick(index); });
    connect(lpv, &QScrollBar::valueChanged, this, [this](int value) { lpvChange(value); });
    connect(fqv, &QScrollBar::valueChanged, this, [this](int value) { fqvChange(value); });
    layout->addWidget(m_rows);

    auto* bottom = new QHBoxLayout;
    HSf = new QScrollBar(Qt::Horizontal, central);
    // A new scroll bar stands at 0, so this range moves it to 1. That happens before valueChanged
    // is connected below; the other way round, building the window would already send an FX
    // channel.
    HSf->setRange(1, LastFxChannelValue);
    HSf->setMinimumWidth(150);
    fcp = new QLabel(fxChannelText(1), central);
    fcp->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    fcp->setMinimumWidth(80);
    connect(HSf, &QScrollBar::valueChanged, this, [this](int value) { HSfChange(value); });
    efff = new QPushButton("Edit Effects", central);
    ok = new QPushButton("Select", central);
    okc = new QPushButton("EXIT", central);
    for (QWidget* control : std::initializer_list<QWidget*>{HSf, fcp, efff, ok, okc})
        bottom->addWidget(control);
    layout->addLayout(bottom);
    connect(efff, &QPushButton::clicked, this, [] { ShowEffectsEditor(); });
    connect(ok, &QPushButton::clicked, this, [] {
        // The chooser may be open but minimized: only the minimized bit is cleared, so a maximized
        // window stays maximized.
        mulsel& chooser = *forms().mulsel.get();
        chooser.showForm();
        chooser.setWindowState(chooser.windowState() & ~Qt::WindowMinimized);
    });
    // The unload waits for the event loop, so the window is not taken down while its own button is
    // still delivering the click.
    connect(okc, &QPushButton::clicked, this, [] { QTimer::singleShot(0, [] { forms().multi.unload(); }); });

    mch = new QLabel(central);
    mch->hide();
    hidePopups();
    setCentralWidget(central);
    // A pop-up editor holds the part's values and names as they were when it opened.
    stateChanges().showDataOn(this, *this, StateChange::Multisets | StateChange::Banks,
                              [this](forms::StateChanges::Kinds) { hidePopups(); });
}

void multi::onLoad() {
    adjustSize();
    // Centred across the usable screen area and at its top: with 1920 pixels available and a
    // window 700 wide, the left edge lies 610 pixels in.
    if (QScreen* shown = screen()) move(shown->availableGeometry().left() + (shown->availableGeometry().width() - width()) / 2, shown->availableGeometry().top());
    const WsModel model = multisetModel();
    // Effect routing per part is shown for the SR only; with the other models the panels stay
    // hidden and the routing bar cannot be opened.
    for (ClickablePanel* routing : fxrp)
        routing->setVisible(model == WsModel::SR);
    // One entry for each bank of the model, in bank order. The index in the chooser is therefore
    // the bank position itself, which bmClick and bncClick rely on; the text counts from 1.
    const int positions = static_cast<int>(banksOf(model).size());
    {
        const forms::WindowFill filling(this, {bnc}); // the first entry becomes the choice: no part chose it
        for (int position = 0; position < positions; ++position)
            bnc->addItem(QString::number(position + 1).rightJustified(2));
    }
    showData();
}

void multi::onActivate() {
    // The main window may not be loaded, and a second activation without a deactivation between
    // keeps the hold already taken.
    if (f1* main = loadedMainWindow(); main && !m_mainListsQuiet)
        m_mainListsQuiet.emplace(main, main->nameLists());
    showData();
}

void multi::onDeactivate() {
    m_mainListsQuiet.reset();
}

void multi::onUnload() {
    DropHeldMultisetBank();
    m_mainListsQuiet.reset();
}

void multi::hidePopups() {
    for (QWidget* popup : std::initializer_list<QWidget*>{lpv, fqv, pq, bnc})
        popup->hide();
}

void multi::showData() {
    const VelmoraState& s = state();
    if (s.MultisetEditorCaption.isEmpty()) return;
    setWindowTitle(s.MultisetEditorCaption);
    // Held until the function returns. Without it, setting the FX channel bar would run HSfChange
    // and send the value just read from the state back to the synthesizer.
    const forms::WindowFill filling(this);
    // The state counts FX channels from 0 and the bar from 1, so a stored 16 becomes 17, the
    // keyboard. A value outside 1 to 17 leaves the bar alone, and the text is taken from the bar
    // so that the two agree.
    const int fxChannel = s.MultisetFxChannel + 1;
    if (fxChannel >= 1 && fxChannel <= LastFxChannelValue) HSf->setValue(fxChannel);
    fcp->setText(fxChannelText(HSf->value()));
    const bool sr = multisetModel() == WsModel::SR;
    for (int k = 0; k < PartCount; ++k) {
        bm[k]->setText(QStringLiteral("Bank ") + QString::number(s.MultisetPartBank[k] + 1));
        const QString entry = performanceEntry(s.MultisetPartBank[k], s.MultisetPartPerformance[k]);
        if (!entry.isNull()) mj[k]->setText(entry);
        pyp[k]->setText(s.MultisetPartPlay[k] == 1 ? "ON" : "OFF");
        lyp[k]->setText(QString::number(s.MultisetPartLevel[k]));
        if (sr) fxrp[k]->setText(multisetRoutingText(s.MultisetPartRouting[k]));
    }
}

// A null string means that there is no such entry: an unknown bank position, a number out of range
// or a name list that is too short. An entry with an empty name need not be null, so callers test
// isNull and not isEmpty.
QString multi::performanceEntry(int position, int performance) const {
    const auto bank = multisetBankOfPosition(position, multisetModel());
    if (!bank || performance < 0 || performance >= PerformancesPerBank) return {};
    const QStringList& names = state().comboperf[bank->bankList];
    if (performance >= names.size()) return {};
    return names[performance];
}

// Callers hold a WindowFill for pq while this runs, since clearing and selecting here are not the
// user's choices.
void multi::fillPerformanceChooser(int k, int position, int performance) {
    pq->clear();
    for (int entry = 0; entry < PerformancesPerBank; ++entry) {
        const QString text = performanceEntry(position, entry);
        // Stopping at the first gap, not skipping it, keeps each index in pq equal to its
        // performance number, which pqClick sends as it is.
        if (text.isNull()) break;
        pq->addItem(text);
    }
    // A number without an entry (a damaged bank) selects nothing; nothing is sent until a choice.
    pq->setCurrentIndex(performance >= 0 && performance < pq->count() ? performance : -1);
    if (pq->currentIndex() >= 0) mj[k]->setText(pq->currentText());
}

// The messages that follow carry a value but no part, so the part has to be sent first. The
// synthesizer counts parts from 1 and the program from 0: a click in the third row has k = 2,
// sends 3 and stores 2. A null `used` hides all the pop-up editors.
void multi::beginRowClick(int k, QWidget* used) {
    sendPlusValue(ParameterFunction, EditedPartParameter, k + 1);
    mch->setText(QString::number(k + 1));
    SelectedMultisetPart = k;
    for (QWidget* popup : std::initializer_list<QWidget*>{lpv, fqv, pq, bnc})
        if (popup != used) popup->hide();
}

void multi::mjClick(int k) {
    beginRowClick(k, pq);
    {
        const forms::WindowFill filling(this, {pq});
        // Filled anew at each click, because the names depend on the bank of the part clicked.
        fillPerformanceChooser(k, state().MultisetPartBank[k], state().MultisetPartPerformance[k]);
        pq->move(PerformanceX, RowPitch * k + ChooserTop);
    }
    pq->show();
    pq->raise();
    bnc->hide();
}

// The row click has already sent the part, so the performance number is enough here. An index
// below 0 means no entry and is ignored.
void multi::pqClick(int index) {
    if (index < 0) return;
    const int k = SelectedMultisetPart;
    sendPlusValue(ParameterFunction, PartPerformanceParameter, index);
    keepInTheMultisetBankAskedFor(k, MultisetField::Performance, index);
    state().MultisetPartPerformance[k] = index;
    stateChanges().changed(StateChange::Multisets, this);
    bnc->hide();
    mj[k]->setText(pq->itemText(index));
    pq->hide();
}

void multi::bmClick(int k) {
    beginRowClick(k, bnc);
    {
        const forms::WindowFill filling(this, {bnc});
        const int position = state().MultisetPartBank[k];
        // A bank position without an entry selects nothing, so the chooser does not show a bank
        // the part does not have.
        bnc->setCurrentIndex(position >= 0 && position < bnc->count() ? position : -1);
    }
    bnc->move(BankX, RowPitch * k + ChooserTop);
    bnc->show();
    bnc->raise();
}

// Choosing a bank leads straight on to the performance chooser, filled with the new bank's names
// at the part's present number: a part at performance 12 stands at entry 12 of the new list. The
// position is checked before anything is changed, so one without a bank leaves state and
// synthesizer as they were.
void multi::bncClick(int position) {
    if (position < 0) return;
    const int k = SelectedMultisetPart;
    const auto bank = multisetBankOfPosition(position, multisetModel());
    if (!bank) return;
    state().MultisetPartBank[k] = position;
    stateChanges().changed(StateChange::Multisets, this);
    {
        const forms::WindowFill filling(this, {pq});
        pq->hide();
        bm[k]->setText(QStringLiteral("Bank ") + QString::number(position + 1));
        fillPerformanceChooser(k, position, state().MultisetPartPerformance[k]);
        pq->move(PerformanceX, RowPitch * k + ChooserTop);
    }
    pq->show();
    pq->raise();
    // The performance number is not sent again: the next choice in pq sends it.
    mch->setText(QString::number(bank->bankCode));
    // The state keeps the bank's position in the list, while the synthesizer and the bank on its
    // way get the model's code for that bank. The two must not be exchanged.
    sendPlusValue(ParameterFunction, PartBankParameter, bank->bankCode);
    keepInTheMultisetBankAskedFor(k, MultisetField::BankCode, bank->bankCode);
}

void multi::pypClick(int k) {
    beginRowClick(k, nullptr);
    // The button's text serves as the switch's present state: "OFF" turns to "ON" and sends 1,
    // "ON" turns to "OFF" and sends 0.
    const bool on = pyp[k]->text() != "ON";
    pyp[k]->setText(on ? "ON" : "OFF");
    state().MultisetPartPlay[k] = on ? 1 : 0;
    stateChanges().changed(StateChange::Multisets, this);
    sendPlusValue(ParameterFunction, PartPlayParameter, on ? 1 : 0);
    keepInTheMultisetBankAskedFor(k, MultisetField::Play, on ? 1 : 0);
}

void multi::openBar(int k, QScrollBar* bar, int left, int value) {
    // This comes before the bar is touched, so that the part selected is already the row's own
    // when the user moves the bar.
    beginRowClick(k, bar);
    bar->move(left, RowPitch * k + BarTop);
    bar->show();
    bar->raise();
    // Only setting the value needs the guard. Unguarded, the bar moving from the last row's value
    // to this one's would count as an edit of this part.
    const forms::WindowFill filling(this, {bar});
    bar->setValue(value);
}

void multi::lypClick(int k) {
    openBar(k, lpv, LevelBarX, state().MultisetPartLevel[k]);
}

// Runs at every step of the bar, also while it is being dragged, so one drag can send a whole
// series of levels. Each is stored, and the last one stands.
void multi::lpvChange(int value) {
    const int k = SelectedMultisetPart;
    sendPlusValue(ParameterFunction, PartLevelParameter, value);
    keepInTheMultisetBankAskedFor(k, MultisetField::Level, value);
    lyp[k]->setText(QString::number(value));
    state().MultisetPartLevel[k] = value;
    stateChanges().changed(StateChange::Multisets, this);
}

void multi::fxrpClick(int k) {
    openBar(k, fqv, RoutingBarX, state().MultisetPartRouting[k]);
}

void multi::fqvChange(int value) {
    const int k = SelectedMultisetPart;
    fxrp[k]->setText(multisetRoutingText(value));
    // Unlike the other edits of a part, the routing goes out under the front panel function, not
    // under ParameterFunction.
    sendPlusValue(ParameterChangeMessage::FrontPanelFunction, PartRoutingParameter, value);
    keepInTheMultisetBankAskedFor(k, MultisetField::Routing, value);
    state().MultisetPartRouting[k] = value;
    stateChanges().changed(StateChange::Multisets, this);
}

// The FX channel belongs to the whole multiset, so no part is selected first and the part passed
// on is simply 0. The synthesizer gets the bar's value, while the bank and the state hold one
// less: the keyboard is sent as 17 and stored as 16.
void multi::HSfChange(int value) {
    fcp->setText(fxChannelText(value));
    sendPlusValue(ParameterFunction, MultisetFxChannelParameter, value);
    keepInTheMultisetBankAskedFor(0, MultisetField::FxChannel, value - 1);
    // The set's FX channel is now the one chosen, as the synthesizer holds it.
    state().MultisetFxChannel = value - 1;
    stateChanges().changed(StateChange::Multisets, this);
}

} // namespace velmora
