#include "velmora/files/BankFiles.h"
#include "velmora/librarian/OrganiserWindow.h"

#include "platform/forms/FillingControls.h"
#include "velmora/procedures/WriteCompletion.h"

#include "platform/forms/ListChoice.h"
#include "platform/midi/ProceduresUnderWay.h"
#include "velmora/Forms.h"
#include "velmora/State.h"
#include "velmora/data/AppendedSysexFile.h"
#include "velmora/data/BankItems.h"
#include "velmora/files/FileAccess.h"
#include "velmora/files/ItemFiles.h"
#include "velmora/PointerHints.h"
#include "velmora/midi/BankSends.h"
#include "velmora/midi/DumpHandlers.h"
#include "velmora/midi/MidiPorts.h"
#include "velmora/midi/PacedSendTimer.h"
#include "velmora/midi/ReceivePath.h"
#include "velmora/midi/SysexMessages.h"
#include "velmora/midi/SysexSender.h"
#include "velmora/midi/WavestationLink.h"
#include "velmora/midi/WaitPointer.h"
#include "velmora/Message.h"
#include "velmora/procedures/WriteCompletion.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace velmora {

namespace {

const QString Title = QStringLiteral("RU Zidevivod");
const QString OrganiserFileErrorTitle = QStringLiteral("ZO Zezodoz");
const QString FrameTag = QStringLiteral(
    "Use WS UTILITY to organize perf/patches within the banks, to copy and replace, extract and audit before "
    "pernamently writting them to WS");
constexpr int WrittenReplaceMilliseconds = 500;
constexpr int FileItemPauseMilliseconds = 1000;
constexpr int WriteRequestMilliseconds = 300;
constexpr int FileWriteRequestMilliseconds = 400;
constexpr int ActivationParameter = 48;
constexpr int CaptionsNumberLength = 3; // "05 "
constexpr int SentNameLength = 15;
const QColor Red(255, 0, 0);
const QColor Black(0, 0, 0);

// The bank buttons in their order on the window: caption and BankCode.
struct BankButton {
    const char* caption;
    int bankCode;
};
constexpr BankButton BankButtonOrder[] = {{"1", 0}, {"2", 1}, {"3", 4}, {"C", 3}};

void setCaptionColour(QPushButton* button, const QColor& colour) {
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, colour);
    button->setPalette(palette);
}

// Which main-window list shows the bank's items of this kind.
std::optional<int> mainWindowList(int bankCode, ItemKind kind, WsModel model) {
    const auto bank = bankOfCode(bankCode, model);
    if (!bank) return std::nullopt;
    return kind == ItemKind::Patch ? shownPatchList(bank->bankList, model) : bank->bankList;
}

// A copy whose write request is still due: the request, entered in the list of requests with the
// slot it writes, goes out on the window's timer. It is kept apart from the window: the request
// goes out also after the window has closed, and the written slot still takes the name then.
struct DueCopy {
    bool due = false;
    QPointer<QTimer> requestTimer; // whose tick sends the request: the window's, or the main window's
    quint64 serial = 0; // tells this copy from the next one
    Request write;      // asked once it is sent: a copy never sent waits for no confirmation
};

DueCopy& dueCopy() {
    static DueCopy copy;
    // The copy's item has left and its write request is still to go: a port control waits for it,
    // so that the Wavestation gets both.
    static const bool waitedFor = (MidiioLib::addProcedureUnderWay([] {
                                       return copy.due && copy.requestTimer && copy.requestTimer->isActive();
                                   }),
                                   true);
    (void)waitedFor;
    return copy;
}

// The copy's write request, unless the copy `serial` names has been sent or a later one took its
// place.
void sendWriteRequestOf(quint64 serial) {
    DueCopy& copy = dueCopy();
    if (!copy.due || copy.serial != serial) return;
    copy.due = false;
    // What chose or reloaded the edit buffer counts from the request on: the write stores what it
    // holds then. A source the user chose since the copy chose its own, or an item the synthesizer
    // sent since (on the A/D and EX the dump handler selects it), is in the edit buffer already: the
    // write stores that item, under its name.
    if (copy.write.written) {
        WrittenSlot& slot = *copy.write.written;
        const bool chosenSince = LastNameSentSerial(slot.patch) > slot.nameSerial;
        const bool reloadedSince = EditBufferReloads(slot.patch) > slot.reloadsBefore;
        if (chosenSince || reloadedSince)
            if (const std::optional<QString> held = NameInEditBuffer(slot.patch)) slot.name = *held;
        slot.nameSerial = LastNameSentSerial(slot.patch);
        slot.reloadsBefore = EditBufferReloads(slot.patch);
    }
    Ask(copy.write);
}

} // namespace

util::util() {
    setWindowTitle("Wavestation Organizing Utility");
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);

    Prpc = new QPushButton("Performance", central);
    layout->addWidget(Prpc);
    auto* frames = new QHBoxLayout;
    sourceFrame = new QGroupBox("Source Bank", central);
    destinationFrame = new QGroupBox("Destination Bank", central);
    auto* sourceLayout = new QGridLayout(sourceFrame);
    auto* destinationLayout = new QGridLayout(destinationFrame);
    int column = 0;
    for (const BankButton& b : BankButtonOrder) {
        sor[b.bankCode] = new QPushButton(b.caption, sourceFrame);
        des[b.bankCode] = new QPushButton(b.caption, destinationFrame);
        sourceLayout->addWidget(sor[b.bankCode], 0, column);
        destinationLayout->addWidget(des[b.bankCode], 0, column);
        ++column;
        const int code = b.bankCode;
        connect(sor[code], &QPushButton::clicked, this, [this, code] { sorClick(code); });
        connect(des[code], &QPushButton::clicked, this, [this, code] { desClick(code); });
    }
    savb = new QPushButton("File", sourceFrame);
    sourceLayout->addWidget(savb, 0, column);
    srs = new QListWidget(sourceFrame);
    dst = new QListWidget(destinationFrame);
    srs->setSortingEnabled(true);
    dst->setSortingEnabled(true);
    sourceLayout->addWidget(srs, 1, 0, 1, column + 1);
    destinationLayout->addWidget(dst, 1, 0, 1, column);
    frames->addWidget(sourceFrame);
    auto* middle = new QVBoxLayout;
    Re = new QPushButton("<< Replace >>", central);
    utld = new QPushButton("^ Load from Disk ^", central);
    sav = new QPushButton("^ Save to Disk ^", central);
    middle->addStretch();
    middle->addWidget(Re);
    middle->addWidget(utld);
    middle->addWidget(sav);
    middle->addStretch();
    frames->addLayout(middle);
    frames->addWidget(destinationFrame);
    layout->addLayout(frames);
    auto* commands = new QHBoxLayout;
    duod = new QPushButton("Save Bank to HD", central);
    duo = new QPushButton("Dump Bank to WS", central);
    edp = new QPushButton("Edit Performance", central);
    sta = new QPushButton("WS Statistics", central);
    exok = new QPushButton("Exit", central);
    for (QPushButton* button : {duod, duo, edp, sta, exok})
        commands->addWidget(button);
    layout->addLayout(commands);
    SSPanel = new QLabel(central);
    SSPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    SSPanel->setWordWrap(true);
    layout->addWidget(SSPanel);
    setCentralWidget(central);
    sav->hide();
    duo->setEnabled(false);

    Timer1 = new QTimer(this);
    Timer2 = new QTimer(this);
    Timer3 = new QTimer(this);
    Timer1->setInterval(WrittenReplaceMilliseconds);
    Timer2->setInterval(FileItemPauseMilliseconds);
    Timer3->setInterval(WriteRequestMilliseconds);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Tick(); });
    connect(Timer2, &QTimer::timeout, this, [this] { Timer2Tick(); });
    m_writeRequestPacing = new PacedSendTimer(*Timer3, [this] { Timer3Tick(); });

    connect(Prpc, &QPushButton::clicked, this, [this] { PrpcClick(); });
    connect(savb, &QPushButton::clicked, this, [this] { LoadSourceBankFile(); });
    // Every click chooses, also on the entry already selected; the focus alone chooses nothing.
    forms::onEntryChosen(srs, [this](int row) { srsClick(row); });
    connect(Re, &QPushButton::clicked, this, [this] { ReClick(); });
    connect(utld, &QPushButton::clicked, this, [this] { CopyItemFileToSlot(); });
    connect(sav, &QPushButton::clicked, this, [this] { savClick(); });
    connect(duod, &QPushButton::clicked, this, [this] { duodClick(); });
    connect(duo, &QPushButton::clicked, this, [this] { SendBankFileToSynth(); });
    connect(edp, &QPushButton::clicked, this, [this] { edpClick(); });
    connect(sta, &QPushButton::clicked, this, [] { forms().wsstat->showForm(); });
    connect(exok, &QPushButton::clicked, this, [this] { exokClick(); });

    auto* hints = new PointerHints([this](const QString& text) { SSPanel->setText(text); }, this);
    for (const BankButton& b : BankButtonOrder) {
        hints->add(sor[b.bankCode], QStringLiteral("Select Bank as a source to copy from..."));
        hints->add(des[b.bankCode], QStringLiteral("Select Bank as a destination to copy to..."));
    }
    const auto entryText = [](const QListWidget* list) {
        const QListWidgetItem* item = list->currentItem();
        return item && item->isSelected() ? item->text() : QString();
    };
    hints->add(srs, std::function<QString()>([this, entryText] {
        if (m_sourceIsFile) return "Dump " + entryText(srs) + " to WS Temporary Buffer";
        return QStringLiteral("Select Source to Copy from...");
    }));
    hints->add(dst, QStringLiteral("Select Destination to copy to..."));
    hints->add(Re, std::function<QString()>([this, entryText] {
        return "Click to replace " + entryText(dst) + " with " + entryText(srs);
    }));
    hints->add(duo, QStringLiteral("Dump Loaded Bank to Wavestation"));
    hints->add(duod, QStringLiteral("Receive Current Bank from and Save to Disk"));
    hints->add(edp, QStringLiteral("Switch Back to Edit Mode and Show All Parameters"));
    hints->add(Prpc, QStringLiteral("Click to change from Performance Banks to Patch Banks Mode"));
    hints->add(sav, std::function<QString()>([this] {
        return QString(patchMode() ? "Click to Save Single Patch - " : "Click to Save Single Performance - ") +
               " to Disk";
    }));
    hints->add(savb, QStringLiteral("Click to Load Bank from the Disk to the Editor - You can extract single "
                                    "Perf/Patch for audition and editing without dumping the whole bank"));
    hints->add(sta, QStringLiteral("Switch to Wavestation Statistics to examine usage of Patches and waves"));
    hints->add(utld, QStringLiteral("Click to Load Single Performance/Patch from Disk"));
    hints->add(sourceFrame, FrameTag);
    hints->add(destinationFrame, FrameTag);

    // A copy confirmed ends the choice of its entries before the lists follow the renamed slot.
    stateChanges().showDataOn(this, *this, StateChange::Banks | StateChange::CopyWritten,
                              [this](forms::StateChanges::Kinds kinds) {
                                  const auto& slot = state().LastCopyWritten;
                                  if ((kinds & StateChange::CopyWritten) && slot)
                                      WriteCompleted(slot->patch, slot->bankCode, slot->number, slot->name);
                              });
}

bool util::patchMode() const {
    return Prpc->text() == QStringLiteral("Patch");
}

void util::onLoad() {
    const bool ex = modelOfSetting(state().SynthModel) == WsModel::EX;
    sor[4]->setVisible(!ex);
    des[4]->setVisible(!ex);
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move((area.width() - width()) / 2, (area.height() - height()) / 2);
    }
}

void util::onActivate() {
    showData();
    SSPanel->setText(FrameTag);
    SendParameterChange(ParameterChangeMessage::Function, ActivationParameter, signedValueText(1));
}

void util::colourButtons(const std::array<QPushButton*, BankButtons>& buttons, int chosen) {
    for (int code = 0; code < BankButtons; ++code)
        if (buttons[code]) setCaptionColour(buttons[code], code == chosen ? Red : Black);
}

void util::blackenSource() {
    colourButtons(sor, -1);
    setCaptionColour(savb, Black);
    m_sourceBank = -1;
}

void util::fillList(QListWidget* list, const QStringList& entries) {
    const bool wasBusy = m_busy;
    m_busy = true;
    {
        const forms::WindowFill quiet(this, {list});
        list->clear();
        list->addItems(entries);
        list->setCurrentRow(-1);
    }
    m_busy = wasBusy;
}

void util::fillFromMainWindow(QListWidget* list, int bankCode) {
    const auto listIndex = mainWindowList(bankCode, kind(), modelOfSetting(state().SynthModel));
    QStringList entries;
    if (listIndex) {
        const QStringList& shown = patchMode() ? state().combopatch[*listIndex] : state().comboperf[*listIndex];
        entries = shown.mid(0, itemsPerBank(kind()));
    }
    fillList(list, entries);
}

void util::refillKeepingSelection(QListWidget* list, int bankCode) {
    const int selected = selectedRow(list);
    fillFromMainWindow(list, bankCode);
    if (selected < 0 || selected >= list->count()) return;
    const bool wasBusy = std::exchange(m_busy, true);
    {
        const forms::WindowFill quiet(this, {list});
        list->setCurrentRow(selected);
    }
    m_busy = wasBusy;
}

void util::showData() {
    const forms::WindowFill filling(this);
    // The lists are the main window's; without it nothing was listed from the synthesizer.
    if (!forms().f1.isLoaded()) return;
    if (!m_sourceIsFile && m_sourceBank >= 0) refillKeepingSelection(srs, m_sourceBank);
    if (m_listedDestinationBank >= 0) refillKeepingSelection(dst, m_listedDestinationBank);
}

int util::selectedRow(const QListWidget* list) const {
    const QListWidgetItem* item = list->currentItem();
    return item && item->isSelected() ? list->row(item) : -1;
}

void util::PrpcClick() {
    colourButtons(sor, -1);
    colourButtons(des, -1);
    setCaptionColour(savb, Black);
    m_sourceBank = -1;
    m_destinationBank = -1;
    m_listedDestinationBank = -1;
    fillList(srs, {});
    fillList(dst, {});
    if (Prpc->text() == QStringLiteral("Performance")) {
        Prpc->setText("Patch");
        edp->setText("Edit Patch");
        setWindowTitle("RU Zidevivod - Patch Banks");
    } else {
        Prpc->setText("Performance");
        edp->setText("Edit Performance");
        setWindowTitle("RU Zidevivod - Performance Banks");
    }
}

void util::sorClick(int bankCode) {
    sourceFrame->setTitle("Source Bank");
    m_sourceBank = bankCode;
    duod->setEnabled(true);
    duo->setEnabled(false);
    m_sourceIsFile = false;
    sav->hide();
    colourButtons(sor, bankCode);
    setCaptionColour(savb, Black);
    fillFromMainWindow(srs, bankCode);
}

void util::desClick(int bankCode) {
    m_destinationBank = bankCode;
    m_listedDestinationBank = bankCode;
    colourButtons(des, bankCode);
    fillFromMainWindow(dst, bankCode);
}

void util::srsClick(int row) {
    if (m_busy || row < 0) return;
    if (!m_sourceIsFile) {
        if (m_sourceBank < 0) return;
        if (patchMode()) {
            SendParameterChange(ParameterChangeMessage::Function, 58, signedValueText(row));
            SendParameterChange(ParameterChangeMessage::Function, 57, signedValueText(m_sourceBank));
        } else {
            SendParameterChange(ParameterChangeMessage::Function, 2, signedValueText(row));
            SendParameterChange(ParameterChangeMessage::Function, 0, signedValueText(m_sourceBank));
        }
        itemInEditBuffer(nameOfListEntry(srs->item(row)->text()));
        return;
    }
    const auto single = singleFromSourceFile(row);
    if (!single) return;
    MidiioLib::MIDIOutput& output = ports().moutc;
    output.sendSysex(*single);
    (patchMode() ? state().PatchDumpData : state().PerformanceDumpData) = output.lastSysex();
    itemInEditBuffer(ItemNameFromDump(kind(), *single));
    srs->setEnabled(false);
    showWaitPointer();
    Timer2->start();
}

void util::itemInEditBuffer(const QString& name) const {
    // The synthesizer's edit buffer holds the item chosen, under its own name: a write from the
    // write dialog meanwhile sends the name it shows before it writes (the main window still
    // shows the item current before).
    RememberNameSent(patchMode(), nameAsSent(name));
}

std::optional<QByteArray> util::singleFromSourceFile(int row) const {
    const quint8 channel = link().channelByte();
    return patchMode() ? SinglePatchFromBank(m_bank, row, channel) : SinglePerformanceFromBank(m_bank, row, channel);
}

std::optional<util::Destination> util::selectedDestination() const {
    const int row = selectedRow(dst);
    if (row < 0 || m_destinationBank < 0) return std::nullopt;
    return Destination{row, m_destinationBank, dst->item(row)->text()};
}

void util::prepareWrite(const Destination& destination, const QString& name, int interval) {
    const WsModel model = modelOfSetting(state().SynthModel);
    DueCopy& copy = dueCopy();
    // A copy whose request never went out is replaced: it waits for no confirmation.
    copy = {.due = true, .requestTimer = Timer3, .serial = copy.serial + 1, .write = {}};
    WrittenSlot slot;
    slot.patch = patchMode();
    slot.organiser = true;
    if (const auto shown = displayBankNumber(destination.bank, model)) slot.bankLabel = QString::number(*shown);
    slot.numberText = destination.entry.left(2);
    slot.name = name;
    slot.number = destination.row;
    slot.bankCode = destination.bank;
    slot.nameSerial = LastNameSentSerial(slot.patch);
    // The reloads before the source was chosen: one since replaces it in the edit buffer.
    slot.reloadsBefore = EditBufferReloads(slot.patch);
    copy.write = {.functionBytes = QByteArray(1, char(patchMode() ? WriteRequest::Patch : WriteRequest::Performance)),
                  .dataBytes = QByteArray(1, char(destination.bank)) + char(destination.row),
                  .answered = CompleteAnsweredWrite,
                  .written = slot};
    const VelmoraState& s = state();
    Timer3->setInterval(interval);
    m_writeRequestPacing->start();
    if (patchMode() || modelOfSetting(s.SynthModel) == WsModel::SR) forms().srmess->showForm();
}

void util::ReClick() {
    const int source = selectedRow(srs);
    if (source < 0) {
        ShowMessage("No source performance/patch selected! Select the Source Bank and highlight the performance you "
                    "want to copy to Destination Bank.",
                    Title);
        return;
    }
    const auto destination = selectedDestination();
    if (!destination) {
        ShowMessage("No destination performance/patch selected! Select the Destination Bank and highlight the "
                    "performance you want to replace.",
                    Title);
        return;
    }
    // The synthesizer writes its edit buffer, which anything chosen since (a performance auditioned
    // in the main window) has replaced: the highlighted source is chosen again first, so the write
    // stores the item this window names.
    srsClick(source);
    const QString entry = srs->item(source)->text();
    const QString name = m_sourceIsFile ? ItemNameFromDump(kind(), patchMode() ? state().PatchDumpData
                                                                                : state().PerformanceDumpData)
                                        : nameOfListEntry(entry);
    prepareWrite(*destination, name.isEmpty() ? nameOfListEntry(entry) : name, WriteRequestMilliseconds);
}

void util::Timer3Tick() {
    Timer3->stop();
    Timer3->setInterval(WriteRequestMilliseconds);
    sendWriteRequestOf(dueCopy().serial);
}

void util::onUnload() {
    // A copy whose request is still due goes on without the window: the synthesizer holds the item
    // already, and the user asked for the write, whose completion still names the slot. The main
    // window keeps the time; the program's end waits for it before the main window goes.
    if (Timer3->isActive() && forms().f1.isLoaded()) {
        auto* request = new QTimer(forms().f1.get());
        request->setSingleShot(true);
        auto* pacing = new PacedSendTimer(*request, [request, serial = dueCopy().serial] {
            request->deleteLater();
            sendWriteRequestOf(serial);
        });
        pacing->continueFrom(*m_writeRequestPacing);
        dueCopy().requestTimer = request;
    }
    // Its "Edit" of a performance ends with it; a bank asked for saving still goes to its save.
    for (const int request : std::exchange(m_editRequests, {}))
        state().TransferState.endRequest(request, RequestEnd::WindowClosed);
    StopSilenceWhenNoneCounts();
}

void util::WriteCompleted(bool patch, int writtenBank, int writtenRow, const QString& name) {
    m_busy = true;
    if (patch == patchMode()) {
        // The written slot is named after what it now holds in each list that shows its bank: the
        // source list too, so a copy of it onward brings the new name.
        const auto rename = [&](QListWidget* list, int listedBank) {
            if (listedBank != writtenBank || writtenRow < 0 || writtenRow >= list->count()) return;
            QListWidgetItem* item = list->item(writtenRow);
            item->setText(item->text().left(CaptionsNumberLength) + name.left(SentNameLength));
        };
        rename(dst, m_listedDestinationBank);
        if (!m_sourceIsFile) rename(srs, m_sourceBank);
    }
    srs->clearSelection();
    dst->clearSelection();
    m_busy = false;
    Re->hide();
    Timer1->start();
}

void util::Timer1Tick() {
    Timer1->stop();
    Re->show();
}

void util::Timer2Tick() {
    Timer2->stop();
    srs->setEnabled(true);
    showDefaultPointer();
}

void util::LoadSourceBankFile() {
    fillList(srs, {});
    colourButtons(sor, -1);
    m_sourceBank = -1;
    setCaptionColour(savb, Red);
    m_sourceIsFile = true;
    const bool patch = patchMode();
    const auto opened = openThroughDialog(
        {"syx", "*.syx", patch ? "(*.syx) Patch Banks |*.syx|" : "(*.syx) Perform Banks |*.syx|",
         patch ? "Load Patch Sysex Bank" : "Load Performance Sysex Bank"});
    if (!opened) return;
    const qsizetype length = patch ? PatchBankDump::Length : PerformanceBankDump::Length;
    const quint8 function = patch ? PatchBankDump::Function : PerformanceBankDump::Function;
    const QByteArray bank = opened->content.value_or(QByteArray()).left(length);
    // Only a whole bank of the mode's kind is taken: a short or broken one would send a cut message.
    if (bank.size() != length || !isLoadableDump(bank, function)) {
        ShowMessage(patch ? "This is not Patch Bank file, Select *.syx file with Patch Bank data"
                          : "This is not Performance Bank file!, Select *.syx file with Performance Bank data",
                    OrganiserFileErrorTitle);
        return;
    }
    sourceFrame->setTitle(opened->path);
    if (!patch) sav->show();
    m_bank = bank;
    (patch ? state().PatchBankData : state().PerformanceBankData) = bank;
    fillList(srs, bankFileSourceEntries(kind(), bank));
    duo->setEnabled(true);
    duod->setEnabled(false);
}

void util::SendBankFileToSynth() {
    if (m_destinationBank < 0) {
        ShowMessage("No Destination Bank Selected!", Title);
        return;
    }
    const quint8 function = patchMode() ? PatchBankDump::Function : PerformanceBankDump::Function;
    if (m_bank.size() <= FunctionByteOffset || quint8(m_bank[FunctionByteOffset]) != function) return;
    showWaitPointer();
    const bool sent = SendBankAndTakeIn(bankDumpForDestination(m_bank, link().channelByte(), m_destinationBank));
    showDefaultPointer();
    // A refused send changes nothing here: the destination still holds what its list shows, and the
    // bank can go again once the output is open.
    if (!sent) return;
    fillList(dst, {});
    m_listedDestinationBank = -1;
    duo->setEnabled(false);
}

void util::duodClick() {
    if (m_sourceBank < 0) {
        ShowMessage("No Souce Bank Selected!", Title);
        return;
    }
    showWaitPointer();
    // A save lapses as an item's does, after a silence; the pointer comes back then at the latest.
    Ask({.functionBytes = QByteArray(1, char(patchMode() ? DumpRequest::PatchBank : DumpRequest::PerformanceBank)),
         .dataBytes = QByteArray(1, char(m_sourceBank)),
         .answered = SaveArrivedBank,
         .saves = true});
}

void util::askEditOfPerformance(const QByteArray& functionBytes, const QByteArray& dataBytes) {
    const RequestEnded forget = [window = QPointer<util>(this)](const EndedRequest& ended) {
        if (window) std::erase(window->m_editRequests, ended.request.id);
    };
    // Its answer is shown as the synthesizer's own performance.
    const int request = Ask({.functionBytes = functionBytes, .dataBytes = dataBytes, .ended = forget});
    if (request != 0) m_editRequests.push_back(request);
}

void util::CopyItemFileToSlot() {
    // The slot checked here is the one written: MIDI input goes on under the file dialog, and a
    // write completed there clears the selection.
    const auto destination = selectedDestination();
    if (!destination) {
        ShowMessage("No destination selected!", Title);
        return;
    }
    m_sourceIsFile = true;
    fillList(srs, {});
    blackenSource();
    const bool patch = patchMode();
    const qsizetype length = patch ? PatchDump::Length : PerformanceDump::Length;
    const auto opened = openThroughDialog(patch ? SaveDialogSetup{"wph", "*.wph", "(*.wph) Single Patch |*.wph|",
                                                                  "Load Single Patch"}
                                                : SaveDialogSetup{"wpr", "*.wpr", "(*.wpr) Performance |*.wpr|",
                                                                  "Load Performance File"},
                                          length);
    if (!opened) return;
    const quint8 function = patch ? PatchDump::Function : PerformanceDump::Function;
    const QByteArray file = opened->content.value_or(QByteArray());
    if (file.size() != length || !isLoadableDump(file, function)) return;
    QByteArray sent = file;
    sent[ChannelByteOffset] = char(link().channelByte());
    if (patch) {
        ports().moutc.sendSysex(sent);
        state().PatchDumpData = sent;
    } else {
        SendWholeDump(file);
        state().PerformanceDumpData = sent;
    }
    prepareWrite(*destination, ItemNameFromDump(kind(), sent), FileWriteRequestMilliseconds);
}

void util::savClick() {
    // The save dialog is titled with the current item's name: the entry chosen lends it its own,
    // which the main window's name box shows while the dialog is up and gives back after.
    QString& name = patchMode() ? state().spat : state().sper;
    const forms::StateChanges::Kinds namedItem = patchMode() ? StateChange::Patch : StateChange::Performance;
    const QString kept = name;
    const int source = selectedRow(srs);
    if (source >= 0) {
        name = srs->item(source)->text().left(ItemNameBoxLength);
        stateChanges().changed(namedItem);
    }
    const QString lent = name;
    // The entry chosen in a bank file is saved from the bank this window holds, whatever arrived since.
    const auto chosen = source >= 0 && m_sourceIsFile ? singleFromSourceFile(source) : std::nullopt;
    if (patchMode())
        chosen ? SavePatchFileOf(*chosen) : SavePatchFile();
    else
        chosen ? SavePerformanceFileOf(*chosen) : SavePerformanceFile();
    // An item that arrived while the dialog was up has put its own name there, which stays.
    if (name == lent && lent != kept) {
        name = kept;
        stateChanges().changed(namedItem);
    }
}

void util::edpClick() {
    const int source = selectedRow(srs);
    if (source < 0) {
        ShowMessage("Source not selected!", Title);
        return;
    }
    if (!m_sourceIsFile) {
        if (m_sourceBank >= 0) {
            const QByteArray asked =
                QByteArray(1, char(patchMode() ? DumpRequest::Patch : DumpRequest::Performance)) + char(m_sourceBank);
            // The patch is shown as any patch that arrives; the performance's answer is the organiser's.
            if (patchMode())
                AskUnlisted(asked, QByteArray(1, char(source)));
            else
                askEditOfPerformance(asked, QByteArray(1, char(source)));
        }
    } else {
        // The entry chosen in the file goes to the synthesizer again and is shown in the main
        // window, so both hold it whatever arrived since it was clicked.
        srsClick(source);
        const forms::StateChanges::Batch oneChange(stateChanges());
        if (patchMode()) {
            DecodePatchName();
            DecodePatchDump();
        } else {
            DecodePerformanceName();
            DecodePerformanceDump();
        }
    }
    setWindowState(windowState() | Qt::WindowMinimized);
    f1& main = *forms().f1.get();
    main.setWindowState(main.windowState() & ~Qt::WindowMinimized);
    main.showForm();
}

void util::exokClick() {
    QTimer::singleShot(0, this, [] { forms().util.unload(); });
}


} // namespace velmora
