#include "velmora/librarian/MainWindow.h"

#include "velmora/Forms.h"
#include "velmora/State.h"
#include "velmora/data/BankMap.h"
#include "velmora/data/PerformanceGridText.h"
#include "velmora/midi/SysexMessages.h"
#include "velmora/play/ComputerKeyboard.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <functional>

namespace velmora {

f1::f1() {
    setWindowTitle("Velmora");
    auto* central = new QWidget(this);
    glb = new QLabel(QString::number(HeaderChannelCaptionBase), central);
    glb->hide();
    setCentralWidget(central);
    resize(800, 560);

    QMenu* midi = menuBar()->addMenu("&Midi");
    GlobalChannelMenu = midi->addMenu("Global Channel");
    for (int item = 1; item <= 16; ++item) {
        QAction* action = GlobalChannelMenu->addAction(QString::number(item));
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, [this, item] { GlobalChannelMenuClick(item); });
        GlobalChannelItems[item - 1] = action;
    }
    midi->addAction("Midi Setup", this, [] {
        forms().md->comtst->show();
        forms().md->showModal();
    });
    midi->addAction("Last Sysex Command....", this, [] { forms().LastCom->showForm(); });

    stat[0] = new QLabel(this);
    statusBar()->addWidget(stat[0], 1);
    Progress = new QProgressBar(this);
    Progress->setTextVisible(false);
    Progress->hide();
    statusBar()->addPermanentWidget(Progress);

    buildStateControls();
}

void f1::GlobalChannelMenuClick(int item) {
    if (item < 1 || item > 16) return;
    for (QAction* action : GlobalChannelItems)
        action->setChecked(false);
    GlobalChannelItems[item - 1]->setChecked(true);
    state().GlobalChannel = item - 1;
    glb->setText(QString::number(item + HeaderChannelCaptionBase - 1));
}

void f1::ChangeGlb(int index) {
    GlobalChannelMenuClick(index + 1);
}

void f1::onLoad() {
    state().EditorWindowOpen = 1;
    ChangeGlb(state().GlobalChannel);
}

void f1::onUnload() {
    // Closing the main window ends the program.
    state().ExitMode = 1;
    EndProgram();
}

// ---- State controls: current performance and patch, name lists, part grid, oscillator panel ----

namespace {

const QStringList PartGridColumnTitles{"Part", "Vol",  "FX Mix", "Trns", "Dtn",  "Delay",
                                       "Sus",  "Mode", "Scale",  "Key",  "Play", "Mute"};

QLabel* panel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return label;
}

// A value panel that reports a mouse click.
class ClickablePanel : public QLabel {
public:
    ClickablePanel(QWidget* parent, std::function<void()> onClick)
        : QLabel(parent), m_onClick(std::move(onClick)) {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        QLabel::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) m_onClick();
    }

private:
    std::function<void()> m_onClick;
};

QLineEdit* nameBox(QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setMaxLength(15); // also cuts a longer text set by code
    return box;
}

QListWidget* nameList(QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setSortingEnabled(true);
    return list;
}

QCheckBox* gridBox(QWidget* parent) {
    auto* box = new QCheckBox(parent);
    box->setStyleSheet("margin-left: 6px");
    return box;
}

// Entry `index` of a combo, empty past either end.
QString comboEntry(const QComboBox* combo, int index) {
    return index >= 0 && index < combo->count() ? combo->itemText(index) : QString();
}

// The patch cell of a part: the list number ("01" .. "09", "10", "11", "RC" for the card), ":" and
// the entry of that patch list; empty for a part without a patch.
QString partPatchText(const f1& window, int patchIndex) {
    const int list = patchIndex / 35 + 1; // truncates toward zero: -1 gives list 1, entry -1
    const int entry = patchIndex % 35;
    const QString bank = bankListLabel(list);
    QString name;
    if (list >= 1 && list <= f1::BankListCount && entry >= 0) {
        if (const QListWidgetItem* item = window.combopatch[list]->item(entry)) name = item->text();
    }
    const QString text = bank + ":" + name;
    return text.size() < 5 ? QString() : text;
}

void setGridText(QTableWidget* grid, int row, int column, const QString& text) {
    QTableWidgetItem* item = grid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grid->setItem(row, column, item);
    }
    item->setText(text);
}

} // namespace

void f1::buildStateControls() {
    QWidget* central = centralWidget();
    auto* layout = new QVBoxLayout(central);

    auto* items = new QGridLayout;
    bnk1 = panel(central);
    pnk1 = panel(central);
    sper = nameBox(central);
    perflab = new QLabel(central);
    bnkpat = panel(central);
    pnkpat = panel(central);
    spat = nameBox(central);
    patlab = new QLabel(central);
    items->addWidget(bnk1, 0, 0);
    items->addWidget(pnk1, 0, 1);
    items->addWidget(sper, 0, 2);
    items->addWidget(perflab, 0, 3);
    items->addWidget(bnkpat, 1, 0);
    items->addWidget(pnkpat, 1, 1);
    items->addWidget(spat, 1, 2);
    items->addWidget(patlab, 1, 3);
    layout->addLayout(items);

    auto* lists = new QHBoxLayout;
    combopatch[0] = nullptr;
    comboperf[0] = nullptr;
    for (int list = 1; list <= BankListCount; ++list) {
        comboperf[list] = nameList(central);
        combopatch[list] = nameList(central);
        lists->addWidget(comboperf[list]);
        lists->addWidget(combopatch[list]);
        connect(comboperf[list], &QListWidget::itemSelectionChanged, this,
                [this, list] { comboperfClick(list); });
        connect(combopatch[list], &QListWidget::itemSelectionChanged, this,
                [this, list] { combopatchClick(list); });
    }
    VScroll1 = new QScrollBar(Qt::Vertical, central);
    VScroll2 = new QScrollBar(Qt::Vertical, central);
    for (QScrollBar* bar : {VScroll1, VScroll2}) {
        bar->setRange(1, 3);
        bar->setPageStep(1);
        lists->addWidget(bar);
    }
    layout->addLayout(lists);

    combp = new QTableWidget(8, PartGridColumnCount, central);
    combp->setHorizontalHeaderLabels(PartGridColumnTitles);
    combp->verticalHeader()->hide();
    combp->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int part = 0; part < 8; ++part) {
        partpatch[part] = panel(combp);
        sustain[part] = gridBox(combp);
        partmute[part] = gridBox(combp);
        combp->setCellWidget(part, PartColumn, partpatch[part]);
        combp->setCellWidget(part, SusColumn, sustain[part]);
        combp->setCellWidget(part, MuteColumn, partmute[part]);
        // The grid's tick boxes act on the user's mouse release only; filling the grid ticks them
        // from code without a report.
        connect(sustain[part], &QCheckBox::clicked, this, [this, part] { sustainClick(part); });
        connect(partmute[part], &QCheckBox::clicked, this, [this, part] { partmuteClick(part); });
    }
    layout->addWidget(combp);

    comd = new QComboBox(combp);
    comd->addItems({"POLYPHONIC", "UNI RETRIG k-LOW", "UNI RETRIG k-HIGH", "UNI RETRIG k-LAST",
                    "UNI LEGATO k-LOW", "UNI LEGATO k-HIGH", "UNI LEGATO k-LAST"});
    cosc = new QComboBox(combp);
    cosc->addItems({"EqTmp1", "EqTmp2", "PureMaj", "PureMin"});
    for (int user = 1; user <= 12; ++user)
        cosc->addItem("USER" + QString::number(user));
    coscn = new QComboBox(combp);
    coscn->addItems({"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"});
    copl = new QComboBox(combp);
    copl->addItems({"LOCAL", "MIDI (off)", "BOTH"});
    for (QComboBox* combo : {comd, cosc, coscn, copl})
        combo->hide();

    auto* oscillators = new QGridLayout;
    for (int osc = 0; osc < 4; ++osc) {
        waveosc[osc] = new ClickablePanel(central, [this, osc] { waveoscClick(osc); });
        osclevel[osc] = new QLabel(central);
        oscsemi[osc] = new QLabel(central);
        oscfine[osc] = new QLabel(central);
        oscslope[osc] = new QLabel(central);
        oscillators->addWidget(waveosc[osc], osc, 0);
        oscillators->addWidget(osclevel[osc], osc, 1);
        oscillators->addWidget(oscsemi[osc], osc, 2);
        oscillators->addWidget(oscfine[osc], osc, 3);
        oscillators->addWidget(oscslope[osc], osc, 4);
    }
    layout->addLayout(oscillators);
}

void f1::ShowPerformanceParts() {
    VelmoraState& s = state();
    s.PerformanceShown = 1;
    makePartTransposeDetuneSigned(s);
    for (int part = 0; part < 8; ++part) {
        setGridText(combp, part, VolColumn, QString::number(s.PartVolume[part]));
        setGridText(combp, part, FxMixColumn, effectMixText(s.PartFxMix[part]));
        setGridText(combp, part, ModeColumn, comboEntry(comd, s.PartVoiceMode[part]).left(5));
        setGridText(combp, part, PlayColumn, comboEntry(copl, s.PartPlayMode[part]));
        setGridText(combp, part, TrnsColumn, QString::number(s.PartTranspose[part]));
        setGridText(combp, part, DtnColumn, QString::number(s.PartDetune[part]));
        setGridText(combp, part, DelayColumn, QString::number(s.PartDelay[part]));
        setGridText(combp, part, ScaleColumn, comboEntry(cosc, s.PartScale[part]));
        setGridText(combp, part, KeyColumn, comboEntry(coscn, s.PartScaleKey[part]));
    }
    for (int part = 0; part < 8; ++part)
        sustain[part]->setChecked(sustainTicked(s.PartSustain[part]));
    for (int part = 0; part < 8; ++part)
        partpatch[part]->setText(partPatchText(*this, s.PartPatchIndex[part]));
}

namespace {
int selectedRow(const QListWidget* list) {
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.first());
}
} // namespace

void f1::combopatchClick(int bankList) {
    if (state().WsUpdatingControls == 1 || bankList < 1 || bankList > BankListCount) return;
    const int entry = selectedRow(combopatch[bankList]);
    if (entry >= 0) emit patchListClicked(bankList, entry);
}

void f1::comboperfClick(int bankList) {
    if (state().WsUpdatingControls == 1 || bankList < 1 || bankList > BankListCount) return;
    const int entry = selectedRow(comboperf[bankList]);
    if (entry >= 0) emit performanceListClicked(bankList, entry);
}

void f1::partmuteClick(int part) {
    if (state().WsUpdatingControls == 1 || part < 0 || part >= 8) return;
    emit partMuteClicked(part, partmute[part]->isChecked());
}

void f1::sustainClick(int part) {
    if (state().WsUpdatingControls == 1 || part < 0 || part >= 8) return;
    emit partSustainClicked(part, sustain[part]->isChecked());
}

void f1::waveoscClick(int oscillator) {
    if (state().WsUpdatingControls == 1 || oscillator < 0 || oscillator >= 4) return;
    emit waveOscillatorClicked(oscillator);
}

} // namespace velmora
