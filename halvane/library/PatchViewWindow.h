#pragma once

#include "platform/forms/Form.h"
#include "platform/forms/StateChanges.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>

class QAction;
class QPlainTextEdit;
class QPushButton;

namespace halvane {

// The patch view "Patch View": name lists as plain text, from its own bank and drum kit buttons or
// handed in by the libraries (ShowInPatchView). The text can take another font and be printed; the
// File menu also writes the DOP instrument file and the Cubase patch-name script. The user may type
// into the text; it is drawn anew when what it shows changes.
class PatchView : public forms::Form, public forms::DataDisplay {
    Q_OBJECT
public:
    PatchView();

    void onLoad() override;
    void onUnload() override;
    void onActivate() override;
    // The caption and text of the bank, drum kit or list the state says the view shows.
    void showData() override;
    bool holdsUntakenTyping(const QObject* control) const override;

    QPlainTextEdit* Text1;
    std::array<QPushButton*, 5> SSPrg; // program banks A..D, G
    std::array<QPushButton*, 4> SSCmb; // combination banks A..D
    std::array<QPushButton*, 4> SSDrm; // drum kits A1, A2, B1, B2
    QAction* mnuFont;                  // "Fo&nt"
    QAction* mnuPrintSetup;            // "Print Setup"
    QAction* mnuPrint;                 // "&Print"
    QAction* mnuDop;                   // "Create DOP def File"
    QAction* mnuCubase;                // "Create Cubase Patchname file"
    QAction* mnuExit;                  // "E&xit"

    void SSPrg_Click(int index);
    void SSCmb_Click(int index);
    void SSDrm_Click(int index);
    void mnuFont_Click();
    void mnuPrint_Click();
    void mnuDop_Click();
    void mnuCubase_Click();

    // Sets `text` to the whole DOP instrument definition file of the current banks.
    void CreateDop(QString& text) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showButton(int button);

    QString m_drawnText; // the text last drawn, which the user's typing may have changed since
};

// Fills the patch view with the list of `kind` ("P", "C", "F", "D", "O") under `title` and shows it.
void ShowInPatchView(const QString& kind, const QString& title, const QList<QByteArray>& list);

} // namespace halvane
