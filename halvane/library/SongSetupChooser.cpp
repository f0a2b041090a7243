#include "halvane/library/SongSetupChooser.h"

#include "halvane/Forms.h"
#include "halvane/State.h"
#include "halvane/data/BankLists.h"
#include "halvane/data/SongSetup.h"
#include "platform/forms/FillingControls.h"
#include "platform/forms/ListChoice.h"
#include "platform/forms/ListEntries.h"
#include "platform/forms/TextColour.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace halvane {

namespace {

const QColor kChosenBank(0, 0, 255);
constexpr int kSongSetupChooserListWidth = 4 * 120; // inside the frame: four whole columns in view
constexpr int kVisibleRows = 12;

const char* const kBankCaptions[SeqSel::kBanks] = {"Bank A", "Bank B", "Bank C", "Bank D", "GM Bank"};
const char* const kBankTips[SeqSel::kBanks] = {"Bank A", "Bank B", "ROM Bank C", "ROM Bank D", "GM Bank "};

QString channelEntry(int channel) {
    const HalvaneState& s = state();
    return QStringLiteral("Chn. ") + QString::number(channel + 1) + QLatin1Char(' ') +
           X3SongSetupProgramText(s.SongSetupChannels[std::size_t(channel)].ProgramCode, s.programBanks)
               .value_or(QString());
}

int channelBank(int channel) {
    return X3SplitProgramCode(state().SongSetupChannels[std::size_t(channel)].ProgramCode).bank;
}

} // namespace

SeqSel::SeqSel() {
    setWindowTitle(QStringLiteral("Program Select"));
    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(6, 6, 6, 6);
    Combo1 = new QComboBox(central);
    Combo1->setToolTip(QStringLiteral("Current Channel"));
    Combo1->setMinimumWidth(220);
    outer->addWidget(Combo1, 0, Qt::AlignLeft);
    auto* banks = new QHBoxLayout;
    for (int k = 0; k < kBanks; ++k) {
        auto* panel = new X3ClickPanel(QLatin1String(kBankCaptions[k]), central, true);
        panel->setToolTip(QLatin1String(kBankTips[k]));
        panel->setAlignment(Qt::AlignCenter);
        connect(panel, &X3ClickPanel::clicked, this, [this, k] { ShowChooserBank(k); });
        BankCom[std::size_t(k)] = panel;
        banks->addWidget(panel);
    }
    outer->addLayout(banks);
    List1 = new QListWidget(central);
    List1->setToolTip(QStringLiteral("Program Bank A"));
    // Read column by column, four columns in view; the columns scroll sideways, so any program's
    // column can come first.
    List1->setFlow(QListView::TopToBottom);
    List1->setWrapping(true);
    List1->setUniformItemSizes(true);
    List1->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    List1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    List1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A column wraps before an entry that would reach the last pixel of the view: one pixel more
    // than the rows keeps the twelfth in its column.
    const int frame = 2 * List1->frameWidth();
    List1->setFixedSize(kSongSetupChooserListWidth + frame, kVisibleRows * rowHeight() + 1 + frame +
                                                List1->horizontalScrollBar()->sizeHint().height());
    List1->viewport()->installEventFilter(this);
    outer->addWidget(List1);
    Exitcom = new QPushButton(QStringLiteral("Exit"), central);
    outer->addWidget(Exitcom, 0, Qt::AlignRight);
    setCentralWidget(central);

    // Choosing the channel shown again returns to its program, also after another bank was shown.
    forms::onEntryChosen(Combo1, [this](int) { ShowChooserChannel(); });
    // A program is sent when the user selects it (mouse or keys), and again when the entry already
    // selected is clicked; the focus alone sends nothing.
    forms::onEntryChosen(List1, [this](int) { SendChosenProgram(); });
    connect(Exitcom, &QPushButton::clicked, this, [this] { hideForm(); });
}

bool SeqSel::eventFilter(QObject* watched, QEvent* event) {
    // The four columns in view share the width the list shows.
    if (List1 && watched == List1->viewport() && event->type() == QEvent::Resize)
        List1->setGridSize(QSize(List1->viewport()->width() / kColumns, rowHeight()));
    return X3KeyPlayingForm::eventFilter(watched, event);
}

void SeqSel::onLoad() {
    state().WindowLoadedFlags[X3WindowEntry::SeqSel] = 1;
    // The list names the programs the banks hold: a bank that arrives renames them.
    stateChanges().showDataOn(this, *this, X3StateChange::ProgramBanks | X3StateChange::SongSetup);
}

void SeqSel::onUnload() {
    state().WindowLoadedFlags[X3WindowEntry::SeqSel] = 0;
}

void SeqSel::onActivate() {
    // The chooser opens on the current channel's bank.
    ChooserBank = std::clamp(channelBank(state().SongSetupCurrentChannel), 0, kBanks - 1);
    showData();
    showChannelProgramFirst();
}

void SeqSel::showData() {
    const forms::WindowFill filling(this);
    const HalvaneState& s = state();
    const int channel = s.SongSetupCurrentChannel;
    {
        const forms::WindowFill quiet(this, {Combo1});
        Combo1->clear();
        for (int ch = 0; ch < kSongSetupChannelCount; ++ch)
            Combo1->addItem(channelEntry(ch));
        Combo1->setCurrentIndex(channel);
    }
    setWindowTitle(QStringLiteral("Program Select Chn: ") + QString::number(channel + 1));
    // Refilling the list and picking the channel's program in it are no choice of the user.
    const forms::WindowFill quiet(this, {List1});
    const bool refilled = forms::showEntries(List1, X3ProgramListLines(state().programBanks, ChooserBank));
    HighlightChooserBank(ChooserBank);
    List1->setToolTip(QStringLiteral("Program ") + BankCom[std::size_t(ChooserBank)]->text());
    if (QListWidgetItem* item = channelProgramItem()) {
        List1->setCurrentItem(item);
        // A list filled anew starts at its first column: the channel's program is brought into view.
        if (refilled) showChannelProgramFirst();
    } else {
        // Another bank's list: the channel's program is not among its entries.
        List1->setCurrentRow(-1);
        List1->clearSelection();
    }
}

QListWidgetItem* SeqSel::channelProgramItem() const {
    const HalvaneState& s = state();
    const X3SongSetupProgram program =
        X3SplitProgramCode(s.SongSetupChannels[std::size_t(s.SongSetupCurrentChannel)].ProgramCode);
    return program.bank == ChooserBank ? List1->item(program.program) : nullptr;
}

void SeqSel::showChannelProgramFirst() {
    if (QListWidgetItem* item = channelProgramItem(); item && List1->row(item) > 0) showFirst(item);
}

void SeqSel::ShowChooserChannel() {
    const int channel = Combo1->currentIndex();
    if (channel < 0 || channel >= kSongSetupChannelCount) return;
    state().SongSetupCurrentChannel = channel;
    ChooserBank = std::clamp(channelBank(channel), 0, kBanks - 1);
    showData();
    showChannelProgramFirst();
}

void SeqSel::ShowChooserBank(int bank) {
    ChooserBank = std::clamp(bank, 0, kBanks - 1);
    showData();
}

void SeqSel::HighlightChooserBank(int bank) {
    for (int k = 0; k < kBanks; ++k)
        forms::setTextColour(BankCom[std::size_t(k)], k == bank ? kChosenBank : Qt::black);
}

int SeqSel::rowHeight() const {
    return List1->fontMetrics().height() + 2;
}

// The item's column becomes the first one shown (as far as the list reaches), the item in it: a
// list read column by column starts each view at the head of a column.
void SeqSel::showFirst(QListWidgetItem* item) {
    List1->doItemsLayout(); // the scroll range follows the new items now, not at the next paint
    QScrollBar* columns = List1->horizontalScrollBar();
    columns->setValue(columns->value() + List1->visualItemRect(item).left());
}

int SeqSel::selectedRow() const {
    const QList<QListWidgetItem*> selected = List1->selectedItems();
    return selected.isEmpty() ? -1 : List1->row(selected.first());
}

void SeqSel::SendChosenProgram() {
    const int row = selectedRow();
    if (row < 0) return;
    const int channel = state().SongSetupCurrentChannel;
    forms().SeQe->Send_SqIns(channel, ChooserBank, row);
    writeChannelEntry(channel);
}

void SeqSel::writeChannelEntry(int channel) {
    if (channel < Combo1->count()) {
        const forms::WindowFill quiet(this, {Combo1});
        Combo1->setItemText(channel, channelEntry(channel));
    }
}

} // namespace halvane
