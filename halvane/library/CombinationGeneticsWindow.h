#pragma once

#include "halvane/data/CombinationGenetics.h"
#include "halvane/library/OffspringLists.h"
#include "halvane/play/ComputerKeyboardForm.h"
#include "platform/forms/StateChanges.h"

#include <QByteArray>
#include <QList>
#include <QListWidget>
#include <QString>

#include <array>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QScrollBar;

namespace halvane {

// The combination genetics window "Genetics": 100 kids bred from one parent combination by drawing
// new values for the ticked fields of the ticked timbres, auditioned on the X3, renamed, kept as
// top offspring, saved as a single bank or a library file, moved into bank A and dragged into the
// combination library.
class CmbMut : public X3KeyPlayingForm, public X3Offspring, public forms::DataDisplay {
    Q_OBJECT
public:
    CmbMut();

    void onLoad() override;
    void onUnload() override;
    void onActivate() override;
    // The parent list as the bank it shows or the records made mommy, the kids and the top offspring.
    void showData() override;

    // The parent list; item n is row n. It shows a combination bank (ParentBank, so that it follows
    // that bank) or, with ParentBank at kNoParentBank, records of its own (the kids made mommy);
    // parentRecords() gives whichever it shows.
    static constexpr int kNoParentBank = -1;
    X3OffspringList* PrList;
    int ParentBank = kNoParentBank;
    QList<QByteArray> ParentRecords;
    QList<QByteArray> parentRecords() const;
    std::array<QPushButton*, 2> BnCom;  // "A", "B"
    QPushButton* SSCommand2;            // " ======="
    QPushButton* SSCommand3;            // "Generate"
    std::array<QPushButton*, 2> SSCommand1; // "FX Wiz", "Kid FX Wiz"
    QPushButton* SSCoGK;                // "Regenerate"
    std::array<QCheckBox*, 8> Gene;     // "Channel 1".."Channel 8"
    std::array<QCheckBox*, kCombinationParameterGenes> GPaR;
    std::array<X3ClickPanel*, kCombinationLimitRows> LLp; // minimum of each limit row
    std::array<X3ClickPanel*, kCombinationLimitRows> LHp; // maximum of each limit row
    QScrollBar* LimitV;
    QComboBox* Combo1;                  // the channel for "Set to Channel"
    QProgressBar* PBar;

    QMenu* mnuFile;
    QAction* mnuCombiLibrarian; // "&Combi Libralian"
    QAction* mnuExit;
    QAction* mnuLibrarian;      // "&LIBRARIAN"
    QMenu* mnuParent;
    std::array<QAction*, 4> mnuInsert; // "Insert From Bank A".."D"
    QAction* mnuInsertFile;
    QAction* mnuTransfer;
    QMenu* mnuKids;
    QAction* mnuCopy;
    QAction* mnuRename;
    QAction* mnuRenameAll;
    QAction* mnuPasteEffect;
    QAction* mnuSaveBank;
    QAction* mnuMakeMommy;
    QAction* mnuMoveToBankA;
    QMenu* mnuTop;
    QAction* mnuTopRename;
    QAction* mnuTopCopy;
    QAction* mnuClearTop;
    QAction* mnuSaveLibrary;

    void BnCom_Click(int bank);
    void InsertFromBank(int bank);
    void SSCommand2_Click();
    void SSCommand3_Click(); // BreedCombinationKids
    void SSCommand1_Click(int index);
    void SSCoGK_Click();
    void LimitPanel_Click(int row, bool maximum);

    // The genes and channel as the check boxes and Combo1 show them.
    CombinationGeneChoice geneChoice() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void renameAllKids(const QString& text) override;
    void buildControls();
    void buildMenus();
    // Fills `list` with the first 100 records; an empty list of records changes nothing.
    void ListCombinationRecords(QListWidget* list, const QList<QByteArray>& records);
    void relistKids();
    void kidsMade();
    // The parent chosen, or an empty record.
    QByteArray selectedParent() const;
    bool canBreed() const;
    void showLimits(int row);
    void limitMoved(int value);
    void saveKidsAsBank();
    void saveTopOffspring();
    void makeMommyFromKids();
    void moveKidsToBankA();
    void transferToKids();

    int m_limitRow = -1;
    bool m_limitIsMaximum = false;
};

} // namespace halvane
