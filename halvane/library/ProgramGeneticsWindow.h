#pragma once

#include "halvane/data/ProgramGenetics.h"
#include "halvane/library/OffspringLists.h"
#include "halvane/play/ComputerKeyboardForm.h"
#include "platform/forms/StateChanges.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QScrollBar;

namespace halvane {

// The program genetics window "Genetics": two parent lists filled from the banks, five breeding
// buttons and the genes, the 100 kids, and the program-wide top offspring. A click on any record
// auditions it on the X3 and in the program editor.
class SndMut : public X3KeyPlayingForm, public X3Offspring, public forms::DataDisplay {
    Q_OBJECT
public:
    SndMut();

    void onLoad() override;
    void onUnload() override;
    void onActivate() override;
    // The parent lists as the banks they show or the records made mommy, the kids and the top
    // offspring.
    void showData() override;

    // The parent lists PrList(0) "Mommy:" and PrList(1) "Daddy:". A parent list shows a program bank
    // (ParentBank, so that it follows that bank) or, with ParentBank at kNoParentBank, records of its
    // own (the kids made mommy); parentRecords() gives whichever it shows.
    static constexpr int kNoParentBank = -1;
    std::array<X3OffspringList*, 2> PrList{};
    std::array<int, 2> ParentBank{kNoParentBank, kNoParentBank};
    std::array<QList<QByteArray>, 2> ParentRecords;
    QList<QByteArray> parentRecords(int parent) const;
    QPushButton* SSCommand2;                  // " =====": copies of mommy
    std::array<QPushButton*, 5> SSCommand1{}; // Mix, Morph, Mutate, Generate, FX Wiz
    std::array<QCheckBox*, kProgramGeneCount> Gene{};
    QListWidget* ListEn; // "Exclude parameters:"
    // "Change Kids Parameter": the byte, its new value, the value's label and "Do".
    QComboBox* compar = nullptr;
    QScrollBar* HScroll1 = nullptr;
    QLabel* valab = nullptr;
    QPushButton* DoPar = nullptr;
    QPlainTextEdit* Text2;                 // the hint
    QProgressBar* PBar;

    // The menu bar.
    QAction* mnuLibrarian; // "&Program Libralian"
    QAction* mnuExit;      // "E&xit"
    QAction* mnuLibrary;   // "&LIBRARIAN"
    // The parent menu.
    QMenu* mnuParent;
    std::array<QAction*, 5> mnuInsert{}; // "Insert From Bank A" .. "Insert From GM Bank"
    QAction* mnuInsertFile;              // "Insert From File", never enabled
    QAction* mnuTransfer;                // "Transfer to Kids"
    // The Kids menu.
    QMenu* mnuKids;
    QAction* mnuKidCopy;                       // "&Copy"
    QAction* mnuKidRename;                     // "&Rename "
    QAction* mnuRenameAll;                     // "Rename All"
    QAction* mnuPasteEffect;                   // "Paste Effect to All"
    QAction* mnuFxWiz;                         // "Apply FX Wiz to Kids"
    QAction* mnuMakeMommy;                     // "Make Mommy from Kids"
    QAction* mnuMoveToBankA;                   // "Move All Kids to Bank A"
    QMenu* mnuRandomize;                       // "Randomize Multisounds"
    std::array<QAction*, 3> mnuRandomizeOsc{}; // "OSC 1", "OSC 2", "BOTH"
    // The top offspring menu.
    QMenu* mnuBest;
    QAction* mnuBestRename; // "&Rename"
    QAction* mnuBestCopy;   // "&Copy"
    QAction* mnuBestClear;  // "C&lear Top Offspring"
    QAction* mnuBestSave;   // "Save As Program Library File"

    void BreedProgramKids(int mode);
    void SSCommand2_Click();
    void InsertFromBank(int parent, int bank);
    void TransferToKids(int parent);
    void MoveKidsToBankA();
    void MakeMommyFromKids();
    void SaveTopOffspring();
    // The kids parameter section: the chosen byte's range and the selected kid's value on the
    // scroll bar; the label of the scroll bar's value; "Do".
    void SelectKidsParameter();
    void ShowKidsParameterValue();
    void ChangeKidsParameter();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void renameAllKids(const QString& text) override;
    void buildMenus();
    void listKids();
    void openParentMenu(int parent);
    void openKidsMenu();
    void openBestMenu();
    void listEnChanged(QListWidgetItem* entry);
    bool hasSelectedKid() const;
    void buildKidsParameterSection(QWidget* area);
    void placeKidsParameterSection();

    int m_menuParent = 0; // the parent list the parent menu was opened on
    std::array<QLabel*, 8> m_labels{};
};

} // namespace halvane
