/*
 * Keeps a list of effect entries in the program state, shows it, loads and saves it as a file, and
 * passes a chosen entry on to the effects editor. Handlers change the list and its selection in
 * the state, and libraryChanged then redraws the widgets from there. Commands that replace the
 * list call settleChanges first and stop when it returns false. EffectEntryValues is the exchange
 * point with the editor: clicking or applying an entry fills it, and Add stores what it holds.
 * librnm edits one description and hands the text back through renameSelected.
 */
#include "velmora/effects/EffectLibraryWindow.h"

#include "platform/forms/FileDialogSeam.h"
#include "platform/forms/FillingControls.h"
#include "platform/forms/ListChoice.h"
#include "platform/forms/ListEntries.h"
#include "platform/forms/MessageSeam.h"
#include "platform/forms/MessageWindow.h"
#include "platform/forms/ScreenHeight.h"
#include "platform/forms/TextColour.h"
#include "platform/forms/Twips.h"
#include "velmora/Forms.h"
#include "velmora/ProgramFolder.h"
#include "velmora/State.h"
#include "velmora/data/EffectSlots.h"
#include "velmora/data/ShownName.h"
#include "velmora/files/FileAccess.h"
#include "velmora/files/ItemFiles.h"
#include "velmora/midi/WaitPointer.h"
#include "velmora/Message.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <utility>

namespace velmora {

namespace {

// The replay of an applied entry: one field a tick.
constexpr int ReplayTickMilliseconds = 30;

using forms::twipRect;
using forms::twipsToPixels;

const QString WindowTitle = QStringLiteral("WAVESTATION EFFECT LIBRARY");
const QString DefaultLibrary = QStringLiteral("default.fx_");
const QString NoData = QStringLiteral(" No Data !!!");
const QString NothingToApply = QStringLiteral(" No Effects selected!");
const QString NothingSelected = QStringLiteral("No Effects Selected!");
const QString SaveChangesQuestion = QStringLiteral("Save changes to the effect library?");
// A description as the rename box shows it: without the blanks that pad it to its 80 characters, so
// that what the user types at its end stays within them.
QString editedDescription(const QByteArray& description) {
    QString text = shownName(description);
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == u' ')
        --end;
    text.truncate(end);
    return text;
}

const QColor WindowBackground(64, 64, 64); // dark grey
const QColor ListBackground(192, 192, 192);
const QColor HintText(0, 255, 255);

QLabel* hintLabel(QWidget* parent, const QRect& place) {
    auto* label = new QLabel(parent);
    label->setGeometry(place);
    label->setAlignment(Qt::AlignCenter);
    forms::setTextColour(label, HintText);
    return label;
}

// A relative name stands in the program folder.
QString pathOf(const QString& fileName) {
    // cmd.FileName keeps the name as given, so "default.fx_" is resolved again at each load or
    // save.
    return QFileInfo(fileName).isAbsolute() ? fileName : programFile(fileName);
}

} // namespace

libr::libr() {
    setWindowTitle(WindowTitle);
    auto* central = new QWidget(this);
    central->setAutoFillBackground(true);
    QPalette grey = central->palette();
    grey.setColor(QPalette::Window, WindowBackground);
    central->setPalette(grey);
    QFont bold = font();
    bold.setBold(true);
    bold.setPointSizeF(8.25);
    setFont(bold);
    setCentralWidget(central);
    // Without tracking, Qt sends move events only while a mouse button is held, and hovering would
    // bring up no hint.
    central->setMouseTracking(true);
    central->installEventFilter(this);

    // The first member is a reference to the window's own pointer, so the loop below both creates
    // the button and fills Command3D2 to Command3D6.
    const struct {
        QPushButton*& button;
        const char* caption;
        int left;
        const char* hint;
        void (libr::*click)();
    } buttons[] = {
        {Command3D2, "Load Default", 30, "Loads default effects list", &libr::LoadDefaultClick},
        {Command3D3, "Apply", 1290, "Click to send Effects data to WS", &libr::ApplyClick},
        {Command3D4, "Add", 2550, "Add current Program/Combi Effects to the list", &libr::AddClick},
        {Command3D5, "Delete", 3810, "Delete from the list", &libr::DeleteClick},
        {Command3D6, "Rename", 5070, "Change description of selected Effect", &libr::RenameClick},
    };
    for (const auto& b : buttons) {
        b.button = new QPushButton(b.caption, central);
        b.button->setGeometry(twipRect(b.left, 30, 1245, 255));
        // eventFilter reads the text back from this property when the mouse is over the button.
        b.button->setProperty("hint", QString(b.hint));
        b.button->setMouseTracking(true);
        b.button->installEventFilter(this);
        connect(b.button, &QPushButton::clicked, this, b.click);
    }

    lbr = new QListWidget(central);
    lbr->setGeometry(twipRect(30, 330, 6525, 3960));
    QPalette listColours = lbr->palette();
    listColours.setColor(QPalette::Base, ListBackground);
    listColours.setColor(QPalette::Text, Qt::blue);
    lbr->setPalette(listColours);
    // Every click chooses, also on the entry already selected.
    forms::onEntryChosen(lbr, [this](int row) { lbrClick(row); });
    // Hidden companion lists: lrl gets each entry's data text beside its description in lbr, and
    // fxll the effect type names that lbrClick looks up by index.
    lrl = new QListWidget(central);
    lrl->hide();
    fxll = new QListWidget(central);
    fxll->hide();
    // As high as the gap to Label2 below it: a taller label reaches under Label2 and loses its foot.
    Label1 = hintLabel(central, twipRect(240, 4470, 4755, 240));
    Label2 = hintLabel(central, twipRect(210, 4710, 4755, 255));
    Command1 = new QPushButton("Exit", central);
    Command1->setGeometry(twipRect(5190, 4590, 1245, 345));
    connect(Command1, &QPushButton::clicked, this, [this] { unloadForm(); });
    go = new QLabel("x", central);
    go->hide();

    cmd.DefaultExt = "fx_";
    cmd.DialogTitle = "01W EFFECT LIBRARY";
    cmd.Filter = "01W EFFECT (*.fx_)|*.fx_|";

    mnuFile = menuBar()->addMenu("&File");
    mnuNew = mnuFile->addAction("New", this, &libr::NewClick);
    mnuSave = mnuFile->addAction("Save", this, &libr::SaveClick);
    mnuSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    mnuSaveAs = mnuFile->addAction("Save As...Effect Library", this, &libr::SaveAsClick);
    mnuSaveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    mnuLoad = mnuFile->addAction("Load Effect Library", this, &libr::LoadLibraryClick);
    mnuFile->addSeparator();
    mnuSaveDefault = mnuFile->addAction("Save as Default", this, &libr::SaveAsDefaultClick);
    mnuLoadDefault = mnuFile->addAction("Load Default", this, &libr::LoadDefaultClick);
    mnuFile->addSeparator();
    mnuExit = mnuFile->addAction("E&xit", this, [this] { unloadForm(); });
    // The menu's entries are enabled or disabled as it opens. Shortcuts work without opening it,
    // so SaveClick, SaveAsClick and CopyClick test for an empty list or a missing selection
    // themselves.
    connect(mnuFile, &QMenu::aboutToShow, this, &libr::updateFileMenu);
    mnuEdit = menuBar()->addMenu("&Edit");
    mnuCopy = mnuEdit->addAction("Copy", this, &libr::CopyClick);
    mnuCopy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    mnuPaste = mnuEdit->addAction("Paste", this, &libr::PasteClick);
    mnuPaste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    mnuRename = mnuEdit->addAction("Rename", this, &libr::RenameClick);
    mnuRename->setShortcut(QKeySequence(Qt::Key_F4));
    connect(mnuEdit, &QMenu::aboutToShow, this, &libr::updateEditMenu);
}

void libr::onLoad() {
    setFixedSize(twipsToPixels(6660), twipsToPixels(5730));
    forms::centreOnScreen(this);
    fxll->addItems(EffectTypeNames());
    // The list of an earlier opening went with its window.
    VelmoraState& s = state();
    // Cleared before LoadDefaultClick, whose settleChanges would otherwise ask about changes to
    // the previous window's list.
    s.EffectLibraryEntries.clear();
    s.EffectLibrarySelection = -1;
    s.EffectLibraryHint.clear();
    s.EffectLibraryUnsaved = false;
    stateChanges().showDataOn(this, *this, StateChange::EffectLibrary);
    LoadDefaultClick();
}

void libr::onActivate() {
    showData();
}

bool libr::onQueryUnload() {
    return settleChanges();
}

bool libr::hasChanges() const {
    return state().EffectLibraryUnsaved;
}

bool libr::askToSaveBeforeEnd() {
    if (!settleChanges()) return false;
    state().EffectLibraryUnsaved = false; // saved, or given up by the user's "No"
    return true;
}

// Typed characters are swallowed: the list has no type-ahead, and the keys play notes.
bool libr::onKeyPress(int) {
    return true;
}

// While the mouse moves over a button, Label1 shows its hint; anywhere else it is empty.
bool libr::eventFilter(QObject* watched, QEvent* event) {
    // The key preview watches the whole program, from before this window's controls are made.
    if (!Label1) return PlayingForm::eventFilter(watched, event);
    const bool mine = watched == forms::windowContent(this) || watched == Command3D2 || watched == Command3D3 ||
                      watched == Command3D4 || watched == Command3D5 || watched == Command3D6;
    if (mine && (event->type() == QEvent::MouseMove || event->type() == QEvent::Leave)) {
        // Null for the window's background, where a move clears the hint unless it was passed on
        // from a button.
        auto* button = qobject_cast<QPushButton*>(watched);
        const QPoint at = event->type() == QEvent::MouseMove
                              ? static_cast<QMouseEvent*>(event)->position().toPoint()
                              : QPoint();
        // A move over a button reaches the window's background too, from the button: the hint stays.
        const bool passedOn = !button && event->type() == QEvent::MouseMove &&
                              qobject_cast<QPushButton*>(forms::windowContent(this)->childAt(at));
        if (!passedOn) {
            // The rectangle matters while a mouse button is held: the pressed button goes on
            // receiving moves after the pointer has left it.
            const bool over = button && event->type() == QEvent::MouseMove && button->rect().contains(at);
            Label1->setText(over ? button->property("hint").toString() : QString());
        }
    }
    return PlayingForm::eventFilter(watched, event);
}

int libr::selectedEntry() const {
    const VelmoraState& s = state();
    const int entry = s.EffectLibrarySelection;
    // An index that doesn't fit the list counts as no selection, so callers can index the list
    // with any result but -1.
    return entry >= 0 && entry < s.EffectLibraryEntries.size() ? entry : -1;
}

void libr::showData() {
    const QList<EffectLibraryEntry>& entries = state().EffectLibraryEntries;
    const forms::WindowFill filling(this);
    // The control bytes of a description show as blanks; the entry keeps its bytes.
    QStringList descriptions;
    QStringList data;
    for (const EffectLibraryEntry& entry : entries) {
        descriptions.append(shownName(entry.description));
        data.append(QString::fromLatin1(entry.data));
    }
    // The list keeps where the user scrolled it.
    for (const auto& [list, texts] : {std::pair{lbr, &descriptions}, std::pair{lrl, &data}}) {
        // Both lists get the same rows and selection, so a row number means the same entry in lbr,
        // lrl and the state.
        forms::showEntries(list, *texts);
        forms::showChosenEntry(list, selectedEntry());
    }
    Label2->setText(state().EffectLibraryHint);
}

void libr::libraryChanged() {
    showData();
    stateChanges().changed(StateChange::EffectLibrary, this);
}

// The new entry goes in front of the selected one, or at the end without a selection. With entry 2
// selected, the new one becomes entry 2 and the old one entry 3, still selected. The caller still
// has to call libraryChanged and mark the list unsaved.
void libr::insertEntry(const EffectLibraryEntry& entry) {
    VelmoraState& s = state();
    const int selected = selectedEntry();
    s.EffectLibraryEntries.insert(selected < 0 ? s.EffectLibraryEntries.size() : selected, entry);
    // The selection stays on the entry it was on, now one further down.
    if (selected >= 0) s.EffectLibrarySelection = selected + 1;
}

// Reads the file before touching the state, so a failed read leaves the list and its selection as
// they were. A file that doesn't exist isn't a failure: it gives an empty list under that name,
// and Save then writes to it.
bool libr::LoadEffectLibrary(const QString& fileName) {
    const QString path = pathOf(fileName);
    QList<EffectLibraryEntry> entries;
    if (QFileInfo::exists(path)) {
        const std::optional<QByteArray> file = readWholeFile(path);
        if (!file) {
            ShowMessage(path + "\n" + FileNotReadText, "Velmora");
            return false;
        }
        entries = readEffectLibrary(*file);
    }
    VelmoraState& s = state();
    s.EffectLibraryEntries = entries;
    s.EffectLibrarySelection = -1;
    libraryChanged();
    cmd.FileName = fileName;
    state().EffectLibraryUnsaved = false;
    return true;
}

bool libr::SaveEffectLibrary(const QString& fileName) {
    VelmoraState& s = state();
    // Each entry is selected as it is written: the last stays selected.
    if (!s.EffectLibraryEntries.isEmpty()) {
        s.EffectLibrarySelection = int(s.EffectLibraryEntries.size()) - 1;
        libraryChanged();
    }
    const QString path = pathOf(fileName);
    // The name and the flag change only after the write, so a failed one keeps the changes marked
    // as unsaved.
    if (!writeWholeFile(path, effectLibraryFile(s.EffectLibraryEntries))) {
        ShowMessage(path + "\n" + FileNotWrittenText, "Velmora");
        return false;
    }
    cmd.FileName = fileName;
    state().EffectLibraryUnsaved = false;
    return true;
}

// True means the calling command may go on: nothing was unsaved, the user declined to save, or the
// save worked. After "No" the flag stays set, so a command that goes on to replace the list clears
// it itself.
bool libr::settleChanges() {
    if (!state().EffectLibraryUnsaved) return true;
    const forms::Answer answer = forms::showMessageBox(
        {SaveChangesQuestion, WindowTitle, forms::Buttons::YesNo, forms::Icon::Question, forms::Answer::Yes});
    if (answer != forms::Answer::Yes) return true;
    bool saved = false;
    if (cmd.FileName.isEmpty()) {
        cmd.InitDir = programFolder();
        cmd.Flags = forms::OverwritePrompt;
        // A cancelled dialog skips the save and counts as not saved, which stops the command just
        // like a failed write.
        saved = cmd.ShowSave() && SaveEffectLibrary(cmd.FileName);
    } else {
        saved = SaveEffectLibrary(cmd.FileName);
    }
    // A failed save stops the command, the program's end too.
    return saved;
}

void libr::LoadDefaultClick() {
    if (!settleChanges()) return;
    LoadEffectLibrary(DefaultLibrary);
}

void libr::SaveAsDefaultClick() {
    // A successful save also makes the default library the current file: SaveEffectLibrary puts
    // its name in cmd.FileName, so the next Save goes there.
    SaveEffectLibrary(DefaultLibrary);
}

void libr::SaveClick() {
    if (state().EffectLibraryEntries.isEmpty()) {
        Label1->setText(NoData);
        return;
    }
    // A list whose file could not be read has no file to write back to: its name is asked for.
    if (cmd.FileName.isEmpty()) {
        SaveAsClick();
        return;
    }
    SaveEffectLibrary(cmd.FileName);
}

void libr::SaveAsClick() {
    if (state().EffectLibraryEntries.isEmpty()) {
        Label1->setText(NoData);
        return;
    }
    // The dialog puts the chosen name into cmd.FileName before anything is written, so the old one
    // is kept to go back to after a failed save.
    const QString previous = cmd.FileName;
    cmd.InitDir = programFolder();
    // Set as the library always set them; a save dialog never needs its file to exist.
    cmd.Flags = forms::OverwritePrompt | forms::FileMustExist;
    if (!cmd.ShowSave()) return;
    const QString chosen = cmd.FileName;
    if (!SaveEffectLibrary(chosen)) cmd.FileName = previous;
}

void libr::LoadLibraryClick() {
    if (!settleChanges()) return;
    const QString previous = cmd.FileName;
    cmd.InitDir = programFolder();
    cmd.Flags = forms::FileMustExist;
    if (!cmd.ShowOpen()) return;
    // A file that could not be read is not the one Save writes to.
    if (!LoadEffectLibrary(cmd.FileName)) cmd.FileName = previous;
}

void libr::NewClick() {
    if (!settleChanges()) return;
    VelmoraState& s = state();
    s.EffectLibraryEntries.clear();
    s.EffectLibrarySelection = -1;
    libraryChanged();
    // Needed after a "No" to the question, which leaves the flag set; the new empty list has
    // nothing to save.
    state().EffectLibraryUnsaved = false;
}

void libr::ApplyClick() {
    exf1& editor = *forms().exf1.get();
    editor.setReplayTick(ReplayTickMilliseconds);
    const int entry = selectedEntry();
    if (entry < 0) {
        showHint(NothingToApply);
        return;
    }
    showWaitPointer();
    VelmoraState& s = state();
    // The values must be in the state before flipDoch is called, since the call itself passes no
    // entry.
    s.EffectEntryValues = effectEntryValuesOf(s.EffectLibraryEntries[entry].data);
    editor.flipDoch();
}

// The values come from EffectEntryValues, not from the list: the editor's mnuelClick fills them
// before it shows this window, and a click on an entry or Apply overwrites them. Add stores
// whichever was written last.
void libr::AddClick() {
    const QByteArray data = effectEntryData(state().EffectEntryValues);
    const QByteArray description =
        fittedField(state().sper.toLatin1(), EffectLibraryEntry::DescriptionLength);
    insertEntry({description, data});
    libraryChanged();
    state().EffectLibraryUnsaved = true;
}

void libr::DeleteClick() {
    const int entry = selectedEntry();
    if (entry < 0) {
        showHint(NothingSelected);
        return;
    }
    VelmoraState& s = state();
    s.EffectLibraryEntries.removeAt(entry);
    // The entry above becomes selected; deleting entry 0 gives -1, no selection, even if entries
    // remain.
    s.EffectLibrarySelection = entry - 1;
    libraryChanged();
    state().EffectLibraryUnsaved = true;
}

void libr::RenameClick() {
    const int entry = selectedEntry();
    if (entry < 0) {
        showHint(NothingSelected);
        return;
    }
    forms().librnm->editDescription(editedDescription(state().EffectLibraryEntries[entry].description));
}

void libr::renameSelected(const QString& text) {
    // Looked up afresh, since the dialog passes back the text and no index.
    const int entry = selectedEntry();
    if (entry < 0) return;
    // Left as shown, the description keeps its bytes; an edited one is the text typed, padded to
    // its 80 characters as Add pads a name.
    QByteArray& description = state().EffectLibraryEntries[entry].description;
    // Compares in the trimmed form the dialog was given. Otherwise pressing OK without typing
    // would replace the description's control bytes with the blanks shown for them.
    if (text != editedDescription(description))
        description = fittedField(text.toLatin1(), EffectLibraryEntry::DescriptionLength);
    libraryChanged();
    state().EffectLibraryUnsaved = true;
}

void libr::CopyClick() {
    const int entry = selectedEntry();
    if (entry < 0) return;
    // A copy of the entry, so deleting or renaming the original later doesn't change what Paste
    // inserts.
    EffectLibraryClipboard = state().EffectLibraryEntries[entry];
}

void libr::PasteClick() {
    // Nothing copied yet: no empty entry is made.
    if (EffectLibraryClipboard.data.isEmpty()) return;
    insertEntry(EffectLibraryClipboard);
    libraryChanged();
    state().EffectLibraryUnsaved = true;
}

void libr::lbrClick(int row) {
    VelmoraState& s = state();
    if (row < 0 || row >= s.EffectLibraryEntries.size()) return;
    s.EffectLibrarySelection = row;
    libraryChanged();
    const EffectEntryValueLists values = effectEntryValuesOf(s.EffectLibraryEntries[row].data);
    s.EffectEntryValues = values;
    const auto typeName = [this](int type) {
        // A type number without a name in fxll gives an empty text instead of reaching past the
        // list.
        return type >= 0 && type < fxll->count() ? fxll->item(type)->text() : QString();
    };
    Label1->setText(typeName(values.effect1[EffectEntryField::Type]) + " <*> " +
                    typeName(values.effect2[EffectEntryField::Type]));
    // Label1 is set directly, while the routing goes through the state, so that a redraw by
    // showData keeps it.
    showHint(values.mix[EffectEntryMix::Routing] != 0 ? "Parallel Routing" : "Serial Routing");
}

// Doesn't touch Label2 itself: it stores the text and announces the change, and showData puts the
// text on the label.
void libr::showHint(const QString& text) {
    state().EffectLibraryHint = text;
    stateChanges().changed(StateChange::EffectLibrary);
}

void libr::updateFileMenu() {
    const bool entries = !state().EffectLibraryEntries.isEmpty();
    mnuSaveAs->setEnabled(entries);
    mnuSave->setEnabled(entries);
    mnuSaveDefault->setEnabled(entries);
}

void libr::updateEditMenu() {
    // Copy and Rename need a selected entry. Paste depends on the clipboard alone, as insertEntry
    // adds at the end when nothing is selected.
    const bool selected = selectedEntry() >= 0;
    mnuCopy->setEnabled(selected);
    mnuRename->setEnabled(selected);
    mnuPaste->setEnabled(!EffectLibraryClipboard.data.isEmpty());
}

// ---- the description dialog ----

librnm::librnm() {
    setWindowTitle("Change Effect Description");
    // These flags give a title bar without a close button, so OK is the control that ends the
    // dialog.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* central = new QWidget(this);
    setCentralWidget(central);
    Text1 = new QLineEdit(central);
    Text1->setGeometry(twipRect(60, 240, 6255, 285));
    Command1 = new QPushButton("OK", central);
    Command1->setGeometry(twipRect(6300, 240, 855, 285));
    connect(Command1, &QPushButton::clicked, this, [this] { Command1Click(); });
    // OK is the window's default button: Enter presses it from the text as from the button.
    Command1->setDefault(true);
    connect(Text1, &QLineEdit::returnPressed, Command1, &QPushButton::click);
    setFixedSize(twipsToPixels(7335), twipsToPixels(795));
}

void librnm::editDescription(const QString& description) {
    Text1->setText(description);
    showModal();
}

void librnm::Command1Click() {
    // The text is read while the window still exists; nothing of the window is used after the
    // unload.
    forms().libr->renameSelected(Text1->text());
    forms().librnm.unload();
}

} // namespace velmora
