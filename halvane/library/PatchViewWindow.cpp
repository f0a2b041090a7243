/*
 * Shows one list of names at a time as plain text that the user can edit, print or replace with an
 * export script. A button click or a call to ShowInPatchView writes the choice into the shared
 * state, as a button number or as -1 with a kind, title and list, and announces the change. The
 * showData method then works out the caption and text from that state. Typing is kept by comparing
 * the text last drawn with the new one, together with the document's modified flag.
 */
#include "halvane/library/PatchViewWindow.h"

#include "halvane/Forms.h"
#include "halvane/State.h"
#include "halvane/data/PatchViewText.h"
#include "halvane/files/FileDialogs.h"
#include "halvane/files/PatchNameFiles.h"
#include "platform/forms/FillingControls.h"
#include "platform/forms/FontDialogSeam.h"
#include "platform/forms/ScreenHeight.h"
#include "platform/forms/WaitCursor.h"
#include "platform/print/Printer.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QPushButton>
#include <QVBoxLayout>

namespace halvane {

namespace {

// The buttons share one numbering across the three groups: 0 to 4 are programs, 5 to 8
// combinations and 9 to 12 drum kits. These counts have to match the sizes of SSPrg and SSCmb, or
// the later groups get the wrong captions and lists.
constexpr int kProgramButtons = 5;
constexpr int kCombinationButtons = 4;
constexpr int kTextRightMargin = 8;   // 120 twips
constexpr int kTextBottomMargin = 44; // 660 twips
const QString kPatchViewCaption = QStringLiteral("Patch View");

// The save dialog of an export, which starts at the file chosen last (`lastPath`); true when a
// file was chosen, its path in the dialog's FileName.
bool chooseExportFile(const QString& title, const QString& filter, const QString& extension,
                      const QString& lastPath, bool proposeLastName) {
    // This dialog object is shared with other windows, so the fields are set anew for the export
    // instead of keeping what the last user of the dialog left there.
    X3CommonDialog& dialog = FileX().FileDial;
    dialog.InitDir = lastPath;
    dialog.FileName = proposeLastName ? lastPath : QString();
    dialog.DialogTitle = title;
    dialog.Filter = filter;
    dialog.DefaultExt = extension;
    dialog.Flags = kX3SaveDialogFlags;
    return dialog.ShowSave();
}

} // namespace

PatchView::PatchView() {
    setWindowTitle(kPatchViewCaption);
    auto* central = new QWidget(this);
    auto* column = new QWidget(central);
    auto* buttons = new QVBoxLayout(column);
    buttons->setContentsMargins(0, 0, 0, 0);
    const auto addButton = [&](int button) {
        auto* control = new QPushButton(X3PatchViewButtonCaption(button), column);
        control->setAutoDefault(false);
        buttons->addWidget(control);
        return control;
    };
    for (int index = 0; index < kProgramButtons; ++index) {
        SSPrg[std::size_t(index)] = addButton(index);
        // The index is captured by value because the loop variable is gone by the time a button is
        // clicked.
        connect(SSPrg[std::size_t(index)], &QPushButton::clicked, this,
                [this, index] { SSPrg_Click(index); });
    }
    buttons->addSpacing(8);
    for (int index = 0; index < kCombinationButtons; ++index) {
        SSCmb[std::size_t(index)] = addButton(kProgramButtons + index);
        connect(SSCmb[std::size_t(index)], &QPushButton::clicked, this,
                [this, index] { SSCmb_Click(index); });
    }
    buttons->addSpacing(8);
    for (int index = 0; index < int(SSDrm.size()); ++index) {
        SSDrm[std::size_t(index)] = addButton(kProgramButtons + kCombinationButtons + index);
        connect(SSDrm[std::size_t(index)], &QPushButton::clicked, this,
                [this, index] { SSDrm_Click(index); });
    }
    buttons->addStretch(1);
    // No outer layout sizes the column, so it has to take its size here, before its right edge is
    // used to place the text box.
    column->adjustSize();
    column->move(6, 6);

    Text1 = new QPlainTextEdit(central);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    Text1->setFont(font);
    // QRect::right() is the last pixel inside the column, hence the + 1 before the gap of 6. A
    // column 100 wide at x = 6 ends at 105, so the text starts at 112. The size of the text box
    // comes from resizeEvent.
    Text1->move(column->geometry().right() + 1 + 6, 6);
    setCentralWidget(central);

    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFont = file->addAction(QStringLiteral("Fo&nt"));
    mnuPrintSetup = file->addAction(QStringLiteral("Print Setup"));
    mnuPrint = file->addAction(QStringLiteral("&Print"));
    mnuDop = file->addAction(QStringLiteral("Create DOP def File"));
    mnuCubase = file->addAction(QStringLiteral("Create Cubase Patchname file"));
    file->addSeparator();
    mnuExit = file->addAction(QStringLiteral("E&xit"));
    connect(mnuFont, &QAction::triggered, this, &PatchView::mnuFont_Click);
    connect(mnuPrintSetup, &QAction::triggered, this, [] { printing::printer().setup(); });
    connect(mnuPrint, &QAction::triggered, this, &PatchView::mnuPrint_Click);
    connect(mnuDop, &QAction::triggered, this, &PatchView::mnuDop_Click);
    connect(mnuCubase, &QAction::triggered, this, &PatchView::mnuCubase_Click);
    connect(mnuExit, &QAction::triggered, this, [this] { unloadForm(); });
    resize(760, 560);
}

void PatchView::onLoad() {
    // A bank button's text follows its bank; a list handed in names drum sounds by the card's names.
    stateChanges().showDataOn(this, *this,
                              X3StateChange::PatchView | X3StateChange::ProgramBanks |
                                  X3StateChange::CombinationBanks | X3StateChange::DrumKits |
                                  X3StateChange::CardNames);
}

void PatchView::onUnload() {
    // The next load starts empty, as a new window does.
    HalvaneState& s = state();
    // A button of -1 together with an empty title is what showData takes as nothing chosen.
    s.PatchViewButton = -1;
    s.PatchViewKind.clear();
    s.PatchViewTitle.clear();
    s.PatchViewList.clear();
}

// Coming back to the window redraws it, but typing survives this as long as the state still yields
// the text drawn last.
void PatchView::onActivate() {
    showData();
}

void PatchView::showData() {
    const forms::WindowFill filling(this);
    const HalvaneState& s = state();
    QString title = kPatchViewCaption;
    QString text;
    // A button wins over a handed-in list, whose title and records may still be in the state.
    // Button 6, for example, is the second combination button, and its caption follows "Patch View
    // - ".
    if (s.PatchViewButton >= 0) {
        title += QStringLiteral(" - ") + X3PatchViewButtonCaption(s.PatchViewButton);
        text = X3PatchViewButtonText(s.PatchViewButton, s.programBanks, s.combinationBanks, s.drumEntries,
                                     s.nameTables.DrumSoundNames);
    } else if (!s.PatchViewTitle.isEmpty()) {
        title += QStringLiteral(" - ") + s.PatchViewTitle;
        text = X3PatchViewListText(s.PatchViewKind, s.PatchViewTitle, s.PatchViewList, s.nameTables.DrumSoundNames);
    } else {
        return; // nothing chosen yet: the window as it was made
    }
    setWindowTitle(title);
    // The user's typing stays until what the view shows changes.
    if (text == m_drawnText && Text1->document()->isModified()) return;
    m_drawnText = text;
    // Setting the text again would reset the cursor and the undo history, so equal text is left
    // alone.
    if (Text1->toPlainText() != text) Text1->setPlainText(text);
    // The flag must be cleared here too: if the user had typed exactly the new text, the line
    // above sets nothing and the document would still count as modified.
    Text1->document()->setModified(false);
}

bool PatchView::holdsUntakenTyping(const QObject* control) const {
    return control == Text1 && Text1->document()->isModified();
}

void PatchView::showButton(int button) {
    HalvaneState& s = state();
    // The kind, title and list of an earlier ShowInPatchView stay in the state; the button number
    // alone overrides them.
    s.PatchViewButton = button;
    stateChanges().changed(X3StateChange::PatchView, this);
    showData();
}

void PatchView::SSPrg_Click(int index) {
    showButton(index);
}

void PatchView::SSCmb_Click(int index) {
    showButton(kProgramButtons + index);
}

// The group's own index is shifted past the programs and combinations: index 3 here becomes button
// 5 + 4 + 3 = 12.
void PatchView::SSDrm_Click(int index) {
    showButton(kProgramButtons + kCombinationButtons + index);
}

void PatchView::mnuFont_Click() {
    if (const std::optional<QFont> font = forms::chooseFont({QStringLiteral("Font"), Text1->font()}))
        Text1->setFont(*font);
}

// Prints what the text box holds now, the user's typing included, with the window caption passed
// to begin. If begin fails, nothing is printed and endDoc is not called. Text that ends in a line
// break also prints a last empty line, since split keeps empty parts.
void PatchView::mnuPrint_Click() {
    const forms::WaitCursor busy;
    printing::Printer& printer = printing::printer();
    if (!printer.begin(windowTitle())) return;
    // The printer takes the text's font name, size and weight.
    QFont font(Text1->font().family());
    font.setPointSizeF(Text1->font().pointSizeF());
    font.setBold(Text1->font().bold());
    printer.setFont(font);
    for (const QString& line : Text1->toPlainText().split(QLatin1Char('\n')))
        printer.printLine(line);
    printer.endDoc();
}

void PatchView::CreateDop(QString& text) const {
    text = X3DopFileText(state().programBanks);
}

void PatchView::mnuDop_Click() {
    X3Settings& settings = state().settings;
    if (!chooseExportFile(QStringLiteral("Create DOP Instrument Definition File"),
                          QStringLiteral("DOP Patchname File (*.ini)|*.ini|"), QStringLiteral("ini"),
                          settings.textLine(X3SettingsLine::PatchNameDefinitionPath), false))
        return;
    // The chosen path is remembered before the file is written, so the next dialog starts from it
    // whatever becomes of the writing.
    const QString path = FileX().FileDial.FileName;
    settings.setTextLine(X3SettingsLine::PatchNameDefinitionPath, path);
    const forms::WaitCursor busy;
    WriteDopFile(path);
}

void PatchView::mnuCubase_Click() {
    X3Settings& settings = state().settings;
    if (!chooseExportFile(QStringLiteral("Create Cubase Patchname File"),
                          QStringLiteral("Cubase Patchname File (*.txt)|*.txt|"), QStringLiteral("txt"),
                          settings.textLine(X3SettingsLine::CubaseScriptPath), true))
        return;
    // Keep this before UpdateCubaseScriptFile, which is handed the string to fill but no path.
    settings.setTextLine(X3SettingsLine::CubaseScriptPath, FileX().FileDial.FileName);
    const forms::WaitCursor busy;
    QString script;
    UpdateCubaseScriptFile(script);
    Text1->setPlainText(script);
}

// The width is measured in the content area, but height() is that of the whole window, so the
// bottom margin of 44 has to cover the menu bar as well as the gap at the foot. A window 560 high
// gives the text 560 - 6 - 44 = 510. The lower bound of 0 keeps a tiny window from asking for a
// negative size.
void PatchView::resizeEvent(QResizeEvent* event) {
    forms::Form::resizeEvent(event);
    const QSize inner = forms::windowContent(this)->size();
    const QPoint at = Text1->pos();
    Text1->resize(std::max(0, inner.width() - kTextRightMargin - at.x()),
                  std::max(0, height() - at.y() - kTextBottomMargin));
}

void ShowInPatchView(const QString& kind, const QString& title, const QList<QByteArray>& list) {
    PatchView* window = forms().PatchView.get();
    HalvaneState& s = state();
    // Without the -1, showData would go on showing the bank button chosen before and ignore the
    // list.
    s.PatchViewButton = -1;
    s.PatchViewKind = kind;
    s.PatchViewTitle = title;
    s.PatchViewList = list;
    stateChanges().changed(X3StateChange::PatchView);
    window->showForm();
    window->showNormal();
}

} // namespace halvane
