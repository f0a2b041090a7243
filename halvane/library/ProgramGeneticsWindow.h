#pragma once

#include "halvane/data/ProgramGenetics.h"
#include "halvane/main/BankListWidget.h"
#include "halvane/play/ComputerKeyboardForm.h"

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

// A list of the genetics window: a selection the user makes auditions its record (as the main
// window's bank list does), the right button opens the list's menu without moving the selection,
// a press notes its row, and the left button held and moved drags the list's text.
class X3GeneticsList : public X3BankList {
    Q_OBJECT
public:
    explicit X3GeneticsList(QWidget* parent = nullptr);

    bool dragsItsText = false; // `Kids`: the left button held and moved starts a drag
    bool takesDrops = false;   // `TheBest`: takes a dropped control's text

signals:
    void pressed(int row); // any button, before the selection moves
    void menuRequested();  // the right button
    void textDropped(const QString& text);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QPoint m_pressAt{-1, -1};
};

// The program genetics window "Genetics": two parent lists filled from the banks, five breeding
// buttons and the genes, the 100 kids, and the program-wide top offspring. A click on any record
// auditions it on the X3 and in the program editor.
class SndMut : public X3KeyPlayingForm {
    Q_OBJECT
public:
    SndMut();

    void onLoad() override;
    void onUnload() override;

    // The parent lists PrList(0) "Mommy:" and PrList(1) "Daddy:" and their records.
    std::array<X3GeneticsList*, 2> PrList{};
    std::array<QList<QByteArray>, 2> ParentRecords;
    QPushButton* SSCommand2;                  // " =====": copies of mommy
    std::array<QPushButton*, 5> SSCommand1{}; // Mix, Morph, Mutate, Generate, FX Wiz
    std::array<QCheckBox*, kProgramGeneCount> Gene{};
    QListWidget* ListEn; // "Exclude parameters:"
    QCheckBox* Check1;   // "Auto Dump"
    QCheckBox* Check2;   // "Auto Edit"
    // "Change Kids Parameter": the byte, its new value, the value's label and "Do".
    QComboBox* compar = nullptr;
    QScrollBar* HScroll1 = nullptr;
    QLabel* valab = nullptr;
    QPushButton* DoPar = nullptr;
    X3GeneticsList* Kids;
    QString KidsTag = QStringLiteral("x"); // the row of the kid last pressed
    QList<QByteArray> Mutants;             // the kids, kid n on row n of Kids
    X3GeneticsList* TheBest;               // ProgramTopOffspring
    QLineEdit* Text1 = nullptr;            // the rename box (the key filter runs before it exists)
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
    void RenameAll(const QString& text);
    void MoveKidsToBankA();
    void MakeMommyFromKids();
    void SaveTopOffspring();
    // A drop of a control's text on `TheBest`.
    void TheBest_DragDrop(const QString& text);
    // The kids parameter section: the chosen byte's range and the selected kid's value on the
    // scroll bar; the label of the scroll bar's value; "Do".
    void SelectKidsParameter();
    void ShowKidsParameterValue();
    void ChangeKidsParameter();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class RenameTarget { Kid, AllKids, TopOffspring };

    void buildMenus();
    void listKids();
    void listTopOffspring();
    void audition(const QList<QByteArray>& records, int row);
    void openParentMenu(int parent);
    void openKidsMenu();
    void openBestMenu();
    void showRenameBox(RenameTarget target, const QString& text);
    void renameBoxChanged(const QString& text);
    void renameBoxEntered();
    void listEnChanged(QListWidgetItem* entry);
    bool hasSelectedKid() const;
    void buildKidsParameterSection(QWidget* area);
    void placeKidsParameterSection();

    int m_menuParent = 0; // the parent list the parent menu was opened on
    RenameTarget m_renameTarget = RenameTarget::Kid;
    bool m_renaming = false; // the box is being filled: its change renames nothing
    std::array<QLabel*, 8> m_labels{};
};

} // namespace halvane
