/*
 * Edits a settings file as a list of lines. OpenFile() fills the list lj, the buttons change it in
 * memory, and only SaveFile() writes it back to disk. The edits act on the list's current line,
 * and a line's text travels through the edit box tx: a double click copies it there and "DO" puts
 * it back. The window caption follows the current row while no settings are being loaded.
 */
#include "velmora/librarian/SettingsEditorWindow.h"

#include "platform/forms/FileDialogSeam.h"
#include "platform/forms/ListChoice.h"
#include "velmora/Forms.h"
#include "velmora/State.h"
#include "velmora/files/FileAccess.h"
#include "velmora/files/SettingsCodec.h"
#include "velmora/files/SettingsLineCaptions.h"
#include "velmora/files/SettingsTextBox.h"
#include "velmora/WindowPlacement.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace velmora {

namespace {

// The program's file dialog, set up for a settings file in IniFileFolder.
CommonDialog& iniFileDialog(const QString& title, const QString& fileName, int flags) {
    // The dialog is reached by reference and keeps its fields between uses, so each field set here
    // replaces what the last use left behind.
    CommonDialog& dialog = programFileDialog();
    dialog.InitDir = state().IniFileFolder;
    dialog.DefaultExt = "ini";
    dialog.FileName = fileName;
    dialog.Filter = "ini (*.ini)|*.ini|All files (*.*)|*.*|";
    dialog.DialogTitle = title;
    dialog.Flags = flags;
    return dialog;
}

} // namespace

rini::rini() {
    setWindowTitle("Velmora Ini file Edit");
    auto* central = new QWidget(this);
    auto* layout = new QGridLayout(central);
    tx = new QLineEdit(central);
    // SaveFile() writes Latin-1, so what can be typed is limited before it reaches a line.
    acceptSettingsFileCharactersOnly(tx);
    lj = new QListWidget(central);
    lj->setMinimumSize(420, 360);
    opn = new QPushButton("Open", central);
    cex3 = new QPushButton("Save", central);
    cex4 = new QPushButton("DO", central);
    cex5 = new QPushButton("Delete Line", central);
    cex6 = new QPushButton("Insert Line", central);
    cex7 = new QPushButton("Text bold", central);
    cex = new QPushButton("Exit", central);
    layout->addWidget(tx, 0, 0);
    layout->addWidget(cex4, 0, 1);
    layout->addWidget(lj, 1, 0, 7, 1);
    int row = 1;
    for (QPushButton* button : {opn, cex3, cex5, cex6, cex7, cex})
        layout->addWidget(button, row++, 1);
    // The six buttons take rows 1 to 6 and leave row at 7. The stretch goes to that empty row,
    // which keeps the buttons together at the top beside the list.
    layout->setRowStretch(row, 1);
    setCentralWidget(central);

    connect(opn, &QPushButton::clicked, this, &rini::OpenFile);
    connect(cex3, &QPushButton::clicked, this, &rini::SaveFile);
    connect(cex4, &QPushButton::clicked, this, &rini::ReplaceLine);
    connect(cex5, &QPushButton::clicked, this, &rini::DeleteLine);
    connect(cex6, &QPushButton::clicked, this, &rini::InsertLine);
    connect(cex7, &QPushButton::clicked, this, &rini::ToggleBold);
    connect(cex, &QPushButton::clicked, this, [] { forms().rini.unload(); });
    connect(lj, &QListWidget::currentRowChanged, this, [this] {
        if (state().SettingsLoading != 1) DescribeSettingsLine();
    });
    // A left double click takes the line into the edit box; the other buttons neither take nor move it.
    forms::keepHighlightOnOtherButtons(lj);
    connect(lj, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { tx->setText(item->text()); });
}

void rini::onLoad() {
    centreOnScreen(this);
}

void rini::OpenFile() {
    CommonDialog& dialog = iniFileDialog("Load WAVESTAT INI", "wavestat.ini", forms::FileMustExist);
    if (!dialog.ShowOpen()) return;
    // The whole file is shown, so that saving it again loses nothing.
    const std::optional<QByteArray> content = dialog.readChosenFile();
    // The list is cleared only after a successful read, so cancelling or a failed read leaves the
    // lines being edited as they were.
    if (!content) return;
    lj->hide();
    lj->clear();
    for (const QByteArray& line : splitTextLines(*content))
        lj->addItem(QString::fromLatin1(line));
    lj->show();
    state().IniFileFolder = folderOf(dialog.FileName);
}

void rini::SaveFile() {
    // An empty list is never written, and the dialog does not even appear for it.
    if (lj->count() == 0) return;
    CommonDialog& dialog = iniFileDialog("Save wavestat ini", "*.ini", forms::OverwritePrompt);
    if (!dialog.ShowSave()) return;
    QList<QByteArray> lines;
    lines.reserve(lj->count());
    // Latin-1 maps each byte to one character and back, so lines that OpenFile() read and nobody
    // changed are written with the same bytes. Line ends are written as CR LF whatever the file
    // had before.
    for (int row = 0; row < lj->count(); ++row)
        lines.append(lj->item(row)->text().toLatin1());
    if (!dialog.writeChosenFile(joinCrLfLines(lines))) return;
    // The list ends with its last line selected, and the caption follows it.
    lj->setCurrentRow(lj->count() - 1);
    state().IniFileFolder = folderOf(dialog.FileName);
}

void rini::ReplaceLine() {
    QListWidgetItem* item = lj->currentItem();
    // Without a current line there is nothing to replace. An empty edit box is accepted and blanks
    // the line.
    if (!item) return;
    item->setText(tx->text());
}

void rini::DeleteLine() {
    const int row = lj->currentRow();
    if (row < 0) return;
    // takeItem() hands the item over to the caller, so it has to be deleted here. Deleting row 4
    // of five lines leaves four, and min(4, 3) selects row 3; deleting row 2 selects row 2 again.
    delete lj->takeItem(row);
    // The line that takes its place; after the last line, the new last line.
    if (lj->count() > 0) lj->setCurrentRow(std::min(row, lj->count() - 1));
}

void rini::InsertLine() {
    const int row = lj->currentRow();
    // The new line goes before the current one, or to the end if none is current. It then becomes
    // current, so "DO" fills it next. With row 1 current, the blank line takes row 1 and the old
    // line moves to row 2.
    const int at = row < 0 ? lj->count() : row;
    lj->insertItem(at, QString());
    lj->setCurrentRow(at);
}

// Changes only the display. The button takes the list's font too, and so shows which state is on.
void rini::ToggleBold() {
    QFont font = lj->font();
    font.setBold(!font.bold());
    lj->setFont(font);
    cex7->setFont(font);
}

void rini::DescribeSettingsLine() {
    // The caption depends on the row number alone, not on the text, so inserting or deleting a
    // line shifts the descriptions of the lines below it. A row without a description leaves the
    // previous caption standing.
    if (const std::optional<QString> caption = settingsLineCaption(lj->currentRow()))
        setWindowTitle(*caption);
}

} // namespace velmora
