#pragma once

#include "platform/forms/Form.h"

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
// File menu also writes the DOP instrument file and the Cubase patch-name script.
class PatchView : public forms::Form {
    Q_OBJECT
public:
    PatchView();

    QPlainTextEdit* Text1;
    QString Text1Tag;                  // the title of the last list handed in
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
};

// Fills the patch view with the list of `kind` ("P", "C", "F", "D", "O") under `title` and shows it.
void ShowInPatchView(const QString& kind, const QString& title, const QList<QByteArray>& list);

} // namespace halvane
