/*
 * Shows the song setup as a grid with a row for each MIDI channel, holding its program name and
 * its controller values. The values live in the program's state, not in the panels, which are
 * redrawn from it. A program change goes through Send_SqIns, which sends, stores and shows it;
 * Send ALL and Reset use it too and add the controllers of each channel. A click on a value panel
 * selects the channel and opens the slider window on that controller. The highlight is kept apart
 * from showData, so code that must refresh both calls highlightChannel as well.
 */
#include "halvane/library/SongSetupWindow.h"

#include "halvane/ControlHelpers.h"
#include "halvane/Forms.h"
#include "halvane/State.h"
#include "halvane/files/FileDialogs.h"
#include "halvane/files/SongSetupFile.h"
#include "halvane/midi/SongSetupMessages.h"
#include "halvane/midi/X3Gate.h"
#include "halvane/midi/X3Senders.h"
#include "platform/forms/FillingControls.h"
#include "platform/forms/TextColour.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace halvane {

namespace {

// Text colours of the program names: green for the current channel, cyan for the other ones.
const QColor kCurrentChannel(0, 255, 0), kOtherChannel(0, 255, 255);
constexpr int kNamePanelWidth = 150;
constexpr int kValuePanelWidth = 38;

// The value panels of each parameter, in the order of X3SongSetupParameters.
constexpr std::array<SeQe::Panels SeQe::*, kSongSetupParameterCount> kValuePanels{
    &SeQe::InsVol, &SeQe::InsPan, &SeQe::InsSC, &SeQe::InsSD, &SeQe::InsAT, &SeQe::InsRT, &SeQe::InsBT};

// A reference into the program's state, so what is written through it is the setup itself and
// remains after the window is gone.
X3SongSetupChannels& channels() {
    return state().SongSetupChannels;
}

void songSetupSend(const QList<X3ChannelMessage>& messages) {
    for (const X3ChannelMessage& message : messages)
        X3SendChannelMessage(message, X3Sender::SongSetup);
}

X3ClickPanel* songSetupMakePanel(QWidget* parent, int width) {
    auto* panel = new X3ClickPanel(QString(), parent);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setFixedWidth(width);
    panel->setAlignment(Qt::AlignCenter);
    return panel;
}

// The shared file dialog set up for song setup files.
X3CommonDialog& songSetupDialog(const QString& title, int flags) {
    // The dialog is shared, so title, filter, extension and flags are all set again on each use.
    // FileName is left alone here; a caller that wants it empty clears it.
    X3CommonDialog& dialog = FileX().FileDial;
    dialog.DialogTitle = title;
    dialog.Filter = X3SongSetupFile::Filter;
    dialog.DefaultExt = X3SongSetupFile::Extension;
    dialog.Flags = flags;
    return dialog;
}

} // namespace

// Column 0 holds the channel number, column 1 the program and the columns from 2 on the values.
// The headings are fixed texts, so a change to the order of X3SongSetupParameters needs the
// headings and kValuePanels changed with it.
SeQe::SeQe() {
    setWindowTitle(QStringLiteral("Song Setup"));
    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(6, 6, 6, 6);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(2);
    grid->addWidget(new QLabel(QStringLiteral("Programs"), central), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Vol    Pan"), central), 0, 2, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("S-C    S-D"), central), 0, 4, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("AT     RT     BT"), central), 0, 6, 1, 3);
    for (int ch = 0; ch < kSongSetupChannelCount; ++ch) {
        const std::size_t i = std::size_t(ch);
        // Row 0 holds the headings, so channel index 0 stands in row 1 and index 15 in row 16.
        const int row = ch + 1;
        grid->addWidget(new QLabel(QString::number(ch + 1), central), row, 0, Qt::AlignRight);
        X3ClickPanel* name = songSetupMakePanel(central, kNamePanelWidth);
        name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // A label paints its palette's window colour only with this set; without it the black
        // background would not show.
        name->setAutoFillBackground(true);
        QPalette palette = name->palette();
        palette.setColor(QPalette::Window, Qt::black);
        name->setPalette(palette);
        forms::setTextColour(name, kOtherChannel);
        connect(name, &X3ClickPanel::clicked, this, [this, ch] {
            // Selected before the chooser opens, so that it comes up on the channel clicked.
            SelectSongSetupChannel(ch);
            forms().SeqSel->showForm();
        });
        InsNam[i] = name;
        grid->addWidget(name, row, 1);
        for (int p = 0; p < kSongSetupParameterCount; ++p) {
            X3ClickPanel* panel = songSetupMakePanel(central, kValuePanelWidth);
            connect(panel, &X3ClickPanel::clicked, this, [this, p, ch] { valuePanel_Click(p, ch); });
            (this->*kValuePanels[std::size_t(p)])[i] = panel;
            // Parameter 0 lands in column 2 under "Vol", parameter 6 in column 8 under "BT".
            grid->addWidget(panel, row, 2 + p);
        }
    }
    outer->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    loadC = makeButton(QStringLiteral("Load"), QStringLiteral("Load from file"), central);
    SaveC = makeButton(QStringLiteral("Save"), QStringLiteral("Save parameters"), central);
    SnallC = makeButton(QStringLiteral("Send ALL"), QStringLiteral("Send All Parameters"), central);
    ResetC = makeButton(QStringLiteral("Reset"), QStringLiteral("Reset ALL Parameters"), central);
    for (QPushButton* button : {loadC, SaveC, SnallC, ResetC})
        buttons->addWidget(button);
    outer->addLayout(buttons);
    setCentralWidget(central);

    connect(loadC, &QPushButton::clicked, this, [this] { LoadSongSetup(); });
    connect(SaveC, &QPushButton::clicked, this, [this] { SaveSongSetup(); });
    connect(SnallC, &QPushButton::clicked, this, [this] { SendAllSongSetup(); });
    connect(ResetC, &QPushButton::clicked, this, [this] { ResetSongSetup(); });
}

// The levels, pans, times and brightness start from their neutral values whenever the window
// loads; the programs and the effect sends are kept. Every panel shows what its channel holds.
void SeQe::onLoad() {
    // Runs before showData below, so that the panels show the prepared values.
    X3PrepareSongSetupOnLoad(channels());
    // The program panels name the programs the banks hold: a bank that arrives renames them.
    stateChanges().showDataOn(this, *this, X3StateChange::ProgramBanks | X3StateChange::SongSetup);
    showData();
    highlightChannel(state().SongSetupCurrentChannel);
}

void SeQe::onActivate() {
    X3SendModeChange(X3ModeByte::Sequencer);
}

void SeQe::onUnload() {
    // The slider window is opened from the value panels here and goes when this window goes.
    forms().Chn16.unload();
}

// Neither index is checked; callers pass values below kSongSetupParameterCount and
// kSongSetupChannelCount.
X3ClickPanel* SeQe::valuePanel(int parameter, int channel) const {
    return (this->*kValuePanels[std::size_t(parameter)])[std::size_t(channel)];
}

void SeQe::SelectSongSetupChannel(int channel) {
    if (channel < 0 || channel >= kSongSetupChannelCount) return;
    state().SongSetupCurrentChannel = channel;
    highlightChannel(channel);
    // The chooser shows the current channel.
    stateChanges().changed(X3StateChange::SongSetup, this);
}

void SeQe::highlightChannel(int channel) {
    // Every name is coloured anew, so the channel highlighted before need not be known.
    for (int ch = 0; ch < kSongSetupChannelCount; ++ch)
        forms::setTextColour(InsNam[std::size_t(ch)], ch == channel ? kCurrentChannel : kOtherChannel);
}

// The messages are built first because an empty list is the sign of a program that does not exist;
// returning then leaves selection, store and panel untouched.
void SeQe::Send_SqIns(int channel, int bank, int program) {
    const QList<X3ChannelMessage> messages = X3SongSetupProgramMessages(channel, bank, program);
    if (messages.isEmpty()) return;
    SelectSongSetupChannel(channel);
    songSetupSend(messages);
    int& code = channels()[std::size_t(channel)].ProgramCode;
    // Bank and program share one number: program 5 of bank 0 is code 5, and program 5 of bank 2 is
    // twice kSongSetupBankWidth plus 5. SendAllSongSetup splits it again with X3SplitProgramCode.
    code = bank * kSongSetupBankWidth + program;
    SeqInsNam(channel, code);
    stateChanges().changed(X3StateChange::SongSetup, this);
}

void SeQe::SeqInsNam(int channel, int code) {
    if (channel < 0 || channel >= kSongSetupChannelCount) return;
    if (const std::optional<QString> text = X3SongSetupProgramText(code, state().programBanks))
        InsNam[std::size_t(channel)]->setText(*text);
}

void SeQe::SendAllSongSetup() {
    // Each Send_SqIns that sends announces two changes, one for the selection and one for the
    // program, up to 32 over 16 channels. The batch joins their redraws and must live until the
    // loop is done.
    const forms::StateChanges::Batch oneRedraw(stateChanges());
    for (int ch = 0; ch < kSongSetupChannelCount; ++ch) {
        const X3SongSetupProgram program = X3SplitProgramCode(channels()[std::size_t(ch)].ProgramCode);
        // This also selects the channel, so the last channel whose program exists ends up current.
        // A channel whose program does not exist still gets its controllers from the next line.
        Send_SqIns(ch, program.bank, program.program);
        songSetupSend(X3SongSetupControllerMessages(ch, channels()[std::size_t(ch)]));
    }
}

void SeQe::ResetSongSetup() {
    const forms::StateChanges::Batch oneRedraw(stateChanges());
    // Replaced before the loop, which reads the controllers to send from the new values.
    channels() = X3ResetSongSetupChannels();
    for (int ch = 0; ch < kSongSetupChannelCount; ++ch) {
        Send_SqIns(ch, 0, 0);
        songSetupSend(X3SongSetupControllerMessages(ch, channels()[std::size_t(ch)]));
    }
    // Send_SqIns has refreshed only the program names; the value panels are drawn here.
    showData();
    highlightChannel(state().SongSetupCurrentChannel);
}

void SeQe::SaveSongSetup() {
    X3CommonDialog& dialog = songSetupDialog(QStringLiteral("Save Sequencer Setup"), kX3SaveDialogFlags);
    // Saving starts without a file name, whereas LoadSongSetup leaves the name the shared dialog
    // holds.
    dialog.FileName.clear();
    if (!dialog.ShowSave()) return;
    X3SaveSongSetupFile(dialog.FileName, channels());
}

void SeQe::LoadSongSetup() {
    X3CommonDialog& dialog = songSetupDialog(QStringLiteral("Load Sequencer Setup"), kX3OpenDialogFlags);
    if (!dialog.ShowOpen()) return;
    // The values are read straight into the program's setup. No send follows here;
    // SendAllSongSetup is what transmits the whole setup.
    X3LoadSongSetupFile(dialog.FileName, channels());
    // The sliders show the values loaded.
    stateChanges().changed(X3StateChange::SongSetup, this);
    showData();
    highlightChannel(state().SongSetupCurrentChannel);
}

void SeQe::showChannel(int channel) {
    const X3SongSetupChannel& values = channels()[std::size_t(channel)];
    SeqInsNam(channel, values.ProgramCode);
    // One index picks both the panel and the table entry, which supplies the member to read and
    // the format to write it in.
    for (int p = 0; p < kSongSetupParameterCount; ++p) {
        const X3SongSetupParameter& parameter = X3SongSetupParameters()[std::size_t(p)];
        valuePanel(p, channel)->setText(X3SongSetupValueText(parameter.format, values.*parameter.field));
    }
}

void SeQe::showData() {
    const forms::WindowFill filling(this);
    for (int ch = 0; ch < kSongSetupChannelCount; ++ch)
        showChannel(ch);
}

// A click on parameter 0 in the row of channel index 9 makes channel 10 current and opens the
// sliders on "Vol". The sliders cover all channels, so only the key is handed over.
void SeQe::valuePanel_Click(int parameter, int channel) {
    SelectSongSetupChannel(channel);
    forms().Chn16->showFor(QLatin1String(X3SongSetupParameters()[std::size_t(parameter)].key));
}

} // namespace halvane
