#include "velmora/librarian/WriteDialog.h"

#include "platform/forms/FillingControls.h"
#include "platform/forms/ListEntries.h"
#include "velmora/Forms.h"
#include "velmora/State.h"
#include "velmora/midi/ReceivePath.h"
#include "velmora/midi/SysexMessages.h"
#include "velmora/midi/SysexSender.h"
#include "velmora/Message.h"
#include "velmora/procedures/WriteCompletion.h"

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

QLabel* writePicture(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(parent->style()->standardPixmap(QStyle::SP_DialogSaveButton));
    return label;
}

WriteDialogState& dialogState() {
    return state().WriteDialog;
}

} // namespace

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
    OpenWriteDialogOnTheCurrentItem();
    stateChanges().showDataOn(this, *this,
                              StateChange::Performance | StateChange::Patch | StateChange::Banks);
    showData();
    // Each blank taken off the end is a change of the name, sent like a key stroke.
    while (sper->text().endsWith(u' '))
        sper->setText(sper->text().chopped(1));
}

void writec::onUnload() {
    dialogState().open = false;
}

void writec::showData() {
    const WriteDialogState& dialog = dialogState();
    const forms::WindowFill filling(this);
    setWindowTitle((patchMode() ? QStringLiteral("Write  Patch: ") : QStringLiteral("Write Performance : ")) +
                   dialog.item.bankLabel + u':' + dialog.item.numberText + u' ' + dialog.item.name);
    if (sper->text() != dialog.name) sper->setText(dialog.name);
    forms::showEntries(Combo1, writeLocationsOfTheCurrentModel(patchMode()));
    Combo1->setCurrentIndex(dialog.location);
}

void writec::sperChange() {
    dialogState().name = sper->text();
    sendName();
}

void writec::sendName() {
    const QString& name = dialogState().name;
    SendParameterChange(ParameterChangeMessage::Function,
                        patchMode() ? PatchNameParameter : PerformanceNameParameter, nameValueText(name));
    RememberNameSent(patchMode(), nameAsSent(name));
}

void writec::Combo1Change() {
    dialogState().location = Combo1->currentIndex();
    dialogState().locationChosen = true;
}

void writec::oksClick() {
    const bool patch = patchMode();
    const WsModel model = static_cast<WsModel>(state().SynthModel);
    const WriteDialogState& dialog = dialogState();
    const auto destination = writeDestinationOfEntry(Combo1->itemText(dialog.location),
                                                     patch ? ItemKind::Patch : ItemKind::Performance, model);
    if (!destination) return; // no location chosen yet
    // A name box that stayed empty (nothing was selected) sent no name: the edit buffer keeps a name
    // the program does not know. The item is written under the blank name its entry will show.
    // Likewise a name the edit buffer holds that the box does not show: one sent before (with a
    // write still unconfirmed, which leaves the current item named as before it), or that of an item
    // which reloaded the buffer before a write's confirmation made its slot the current item; and a
    // name the program does not know at all: a performance the main window selected whose dump has
    // not come yet (behind a long transfer), or nothing heard of the buffer in this run. The write
    // stores what the box shows.
    const auto inEditBuffer = NameInEditBuffer(patch);
    if (dialog.name.isEmpty() || !inEditBuffer || nameValueText(*inEditBuffer) != nameValueText(dialog.name))
        sendName();
    Label2->setText(destination->bankLabel);
    // The location is named as the synthesizer got the name, which is what it stores.
    WrittenSlot slot{patch, destination->bankLabel, destination->numberText, nameAsSent(dialog.name)};
    slot.bankCode = destination->bankCode;
    slot.number = destination->number;
    slot.nameSerial = LastNameSentSerial(patch);
    slot.reloadsBefore = EditBufferReloads(patch);
    slot.performanceReloadsBefore = EditBufferReloads(false);
    const int write = Ask({.functionBytes = QByteArray(1, char(patch ? WriteRequest::Patch : WriteRequest::Performance)),
                           .dataBytes = QByteArray(1, char(destination->bankCode)) + char(destination->number),
                           .answered = CompleteAnsweredWrite,
                           .written = slot});
    hideForm();
    // The SR asks for the write to be confirmed on its panel; a write the stopped output dropped
    // reached no panel.
    if (model == WsModel::SR && write != 0) forms().srmess->showModal();
    forms().writec.unload();
}

void writec::putBackTheOpeningName() {
    // The name goes back into the item it was typed into; once the synthesizer holds another item
    // it would rename that one, so nothing is sent then.
    WriteDialogState& dialog = dialogState();
    if (currentWriteItem(patchMode()) != dialog.item || dialog.name == dialog.openingName) return;
    dialog.name = dialog.openingName;
    sendName();
    showData();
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
