#include "velmora/librarian/WriteDialog.h"

#include "platform/forms/ListEntries.h"
#include "velmora/Forms.h"
#include "velmora/State.h"
#include "velmora/files/ItemFiles.h"
#include "velmora/librarian/MessageWindow.h"
#include "velmora/librarian/WriteCompletion.h"
#include "velmora/midi/ReceivePath.h"
#include "velmora/midi/SysexMessages.h"
#include "velmora/midi/SysexSender.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace velmora {

namespace {

constexpr int PerformanceNameParameter = 3;
constexpr int PatchNameParameter = 59;
constexpr int EntryNumberOffset = 2; // characters 3 and 4
constexpr int EntryNumberLength = 2;

// The banks an item can be written to on the model, in the order the dialog lists them (only the SR
// and the A/D have a third RAM bank).
QList<WsBank> writeDialogWritableBanks(WsModel model) {
    QList<WsBank> banks;
    for (const WsBank& bank : banksOf(model))
        if (bank.writePrefix) banks.append(bank);
    return banks;
}

QString prefixOf(const WsBank& bank) {
    return QString(QChar::fromLatin1(bank.writePrefix)) + u'-';
}

QLabel* writePicture(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(parent->style()->standardPixmap(QStyle::SP_DialogSaveButton));
    return label;
}

WsModel writeDialogCurrentModel() {
    return static_cast<WsModel>(state().SynthModel);
}

ItemKind kindOf(bool patch) {
    return patch ? ItemKind::Patch : ItemKind::Performance;
}

// The current item and the bank lists, as the main window shows them.
WriteItem currentWriteItem(bool patch) {
    const VelmoraState& s = state();
    const quint64 arrival = s.ItemsArrived[patch ? 1 : 0];
    return patch ? WriteItem{s.bnkpat, s.pnkpat, s.spat, arrival} : WriteItem{s.bnk1, s.pnk1, s.sper, arrival};
}

QStringList locationEntries(bool patch) {
    const auto& lists = patch ? state().combopatch : state().comboperf;
    return writeLocationEntries(kindOf(patch), writeDialogCurrentModel(), [&lists](int bankList) { return lists[bankList]; });
}

int preselectionOf(const WriteItem& item, bool patch) {
    return writePreselection(locationEntries(patch), item.bankLabel, item.numberText, kindOf(patch),
                             writeDialogCurrentModel());
}

QString withoutTrailingBlanks(QString name) {
    while (name.endsWith(u' '))
        name.chop(1);
    return name;
}

} // namespace

std::optional<WriteDestination> writeDestinationOfEntry(const QString& entry, ItemKind kind, WsModel model) {
    if (entry.size() < EntryNumberOffset + EntryNumberLength || entry[1] != u'-') return std::nullopt;
    const QString numberText = entry.mid(EntryNumberOffset, EntryNumberLength);
    if (!numberText[0].isDigit() || !numberText[1].isDigit()) return std::nullopt;
    const int number = numberText.toInt();
    if (number >= itemsPerBank(kind)) return std::nullopt;
    for (const WsBank& bank : writeDialogWritableBanks(model)) {
        if (entry[0] != QChar::fromLatin1(bank.writePrefix)) continue;
        return WriteDestination{bank.bankCode, QString::number(bank.displayNumber), number, numberText};
    }
    return std::nullopt;
}

QStringList writeLocationEntries(ItemKind kind, WsModel model,
                                 const std::function<QStringList(int bankList)>& listEntries) {
    QStringList entries;
    for (const WsBank& bank : writeDialogWritableBanks(model)) {
        const QStringList listed = listEntries(bank.bankList);
        for (int number = 0; number < itemsPerBank(kind); ++number) {
            const QString key = itemNumberText(number) + u' ';
            QString entry = key;
            for (const QString& text : listed) {
                if (text.startsWith(key)) {
                    entry = text;
                    break;
                }
            }
            entries.append(prefixOf(bank) + entry);
        }
    }
    return entries;
}

int writePreselection(const QStringList& entries, const QString& bankLabel, const QString& numberText,
                      ItemKind kind, WsModel model) {
    const auto bankCode = bankCodeOfLabel(bankLabel, model);
    bool numberRead = false;
    const int number = numberText.toInt(&numberRead);
    if (!bankCode || !numberRead || number < 0 || number >= itemsPerBank(kind)) return -1;
    for (const WsBank& bank : writeDialogWritableBanks(model)) {
        if (bank.bankCode != *bankCode) continue;
        const QString key = prefixOf(bank) + itemNumberText(number) + u' ';
        for (int i = 0; i < entries.size(); ++i)
            if (entries[i].startsWith(key)) return i;
    }
    return -1; // a ROM bank: the user chooses
}

writec::writec() {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* central = new QWidget(this);
    auto* layout = new QGridLayout(central);
    Image1 = writePicture(central);
    Label1 = new QLabel("Select New Location >>>", central);
    Combo1 = new QComboBox(central);
    Combo1->setMinimumWidth(220);
    sper = new QLineEdit(central);
    sper->setMaxLength(NameValueLength);
    oks = new QPushButton("OK", central);
    scl = new QPushButton("Cancel", central);
    Label2 = new QLabel(central);
    Label2->hide();
    layout->addWidget(Image1, 0, 0, 1, 3, Qt::AlignHCenter);
    layout->addWidget(sper, 1, 0, 1, 3);
    layout->addWidget(Label1, 2, 0);
    layout->addWidget(Combo1, 2, 1, 1, 2);
    layout->addWidget(oks, 3, 1);
    layout->addWidget(scl, 3, 2);
    setCentralWidget(central);

    connect(sper, &QLineEdit::textChanged, this, &writec::sperChange);
    connect(Combo1, &QComboBox::currentIndexChanged, this, &writec::Combo1Change);
    connect(oks, &QPushButton::clicked, this, &writec::oksClick);
    connect(scl, &QPushButton::clicked, this, &writec::sclClick);
}

bool writec::patchMode() const {
    return state().WritePatchMode == 1;
}

void writec::onLoad() {
    m_item = currentWriteItem(patchMode());
    m_name = m_item.name.left(NameValueLength);
    m_openingName = m_name;
    m_location = preselectionOf(m_item, patchMode());
    m_locationChosen = false;
    stateChanges().showDataOn(this, *this, StateChange::Performance | StateChange::Patch | StateChange::Banks,
                              [this](forms::StateChanges::Kinds) { takeCurrentItem(); });
    showData();
    // Each blank taken off the end is a change of the name, sent like a key stroke.
    while (sper->text().endsWith(u' '))
        sper->setText(sper->text().chopped(1));
}

void writec::takeCurrentItem() {
    const WriteItem current = currentWriteItem(patchMode());
    if (current == m_item) return;
    m_item = current;
    // The synthesizer holds the item's name already: shown without its trailing blanks, which
    // makes the same 15 characters, and nothing for Cancel to put back.
    m_name = withoutTrailingBlanks(current.name.left(NameValueLength));
    m_openingName = m_name;
    if (!m_locationChosen) m_location = preselectionOf(current, patchMode());
}

void writec::showData() {
    const bool patch = patchMode();
    const UpdatingControlsScope filling(this);
    setWindowTitle((patch ? QStringLiteral("Write  Patch: ") : QStringLiteral("Write Performance : ")) +
                   m_item.bankLabel + u':' + m_item.numberText + u' ' + m_item.name);
    if (sper->text() != m_name) sper->setText(m_name);
    const QStringList entries = locationEntries(patch);
    forms::showEntries(Combo1, entries);
    Combo1->setCurrentIndex(m_location);
}

void writec::sperChange() {
    if (state().WsUpdatingControls == 1) return;
    m_name = sper->text();
    sendName();
}

void writec::sendName() {
    SendParameterChange(ParameterChangeMessage::Function,
                        patchMode() ? PatchNameParameter : PerformanceNameParameter, nameValueText(m_name));
    RememberNameSent(patchMode(), nameAsSent(m_name));
}

void writec::Combo1Change() {
    if (state().WsUpdatingControls == 1) return;
    m_location = Combo1->currentIndex();
    m_locationChosen = true;
}

void writec::oksClick() {
    const bool patch = patchMode();
    const WsModel model = writeDialogCurrentModel();
    const auto destination = writeDestinationOfEntry(Combo1->itemText(m_location),
                                                     patch ? ItemKind::Patch : ItemKind::Performance, model);
    if (!destination) return; // no location chosen yet
    VelmoraState& s = state();
    // A name box that stayed empty (nothing was selected) sent no name: the edit buffer keeps a name
    // the program does not know. The item is written under the blank name its entry will show.
    if (m_name.isEmpty()) sendName();
    Label2->setText(destination->bankLabel);
    // The location is named as the synthesizer got the name, which is what it stores.
    WrittenSlot slot{patch, destination->bankLabel, destination->numberText, nameAsSent(m_name)};
    slot.bankCode = destination->bankCode;
    slot.number = destination->number;
    slot.nameSerial = LastNameSentSerial(patch);
    s.SysexFunctionBytes = QByteArray(1, char(patch ? WriteRequest::Patch : WriteRequest::Performance));
    s.SysexDataBytes = QByteArray(1, char(destination->bankCode)) + char(destination->number);
    AwaitAnswer(patch ? tag::WritePatch : tag::WritePerformance, RequestWait::UntilAnswered, slot);
    SendSysexMessage();
    hideForm();
    // The SR asks for the write to be confirmed on its panel.
    if (model == WsModel::SR) forms().srmess->showModal();
    forms().writec.unload();
}

void writec::putBackTheOpeningName() {
    // The name goes back into the item it was typed into; once the synthesizer holds another item
    // it would rename that one, so nothing is sent then.
    if (currentWriteItem(patchMode()) == m_item) sper->setText(m_openingName);
}

void writec::sclClick() {
    putBackTheOpeningName();
    forms().writec.unload();
}

void writec::closeEvent(QCloseEvent* event) {
    // The window's close box is a way out without writing, as Cancel is.
    putBackTheOpeningName();
    forms::Form::closeEvent(event);
}

void ShowWriteDialog(bool patch) {
    state().WritePatchMode = patch ? 1 : 0;
    forms().writec->showModal();
}

void WritePatchToWs() {
    if (state().spat.isEmpty()) ShowMessage("No Patch selected!", "Velmora");
    ShowWriteDialog(true);
}

void WritePerformanceToWs() {
    if (state().sper.isEmpty()) ShowMessage("No performance selected!", "Velmora");
    ShowWriteDialog(false);
}

} // namespace velmora
