#pragma once

#include "halvane/data/CombinationGenetics.h"
#include "halvane/play/ComputerKeyboardForm.h"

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

// A list of records in the genetics window: a press tells which row it landed on, a click on a row
// auditions it, and moving the mouse with the left button down starts a drag of the list.
class X3OffspringList : public QListWidget {
    Q_OBJECT
public:
    explicit X3OffspringList(QWidget* parent = nullptr);

    std::function<void()> onPressed;   // after the press changed the selection
    std::function<void()> onDragStart; // the list is being dragged
    std::function<void()> onChosen;    // a click or an arrow key chose a row

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPoint m_pressedAt{-1, -1};
};

// The combination genetics window "Genetics": 100 kids bred from one parent combination by drawing
// new values for the ticked fields of the ticked timbres, auditioned on the X3, renamed, kept as
// top offspring, saved as a single bank or a library file, moved into bank A and dragged into the
// combination library.
class CmbMut : public X3KeyPlayingForm {
    Q_OBJECT
public:
    CmbMut();

    void onLoad() override;
    void onUnload() override;

    // The parent list and its records; item n is row n.
    X3OffspringList* PrList;
    QList<QByteArray> ParentRecords;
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
    QCheckBox* Check1;                  // "Auto Dump"
    QCheckBox* Check2;                  // "Auto Edit"
    // The kids, as the combination library takes a dropped one: the list, the row last pressed in
    // it ("x" before any), and the records.
    X3OffspringList* Kids;
    QString KidsTag = QStringLiteral("x");
    QList<QByteArray> Mutants;
    X3OffspringList* TheBest;
    QLineEdit* Text1; // the rename box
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
    // A record dropped as text on the top offspring.
    void TheBest_DragDrop(const QString& sourceText);

    // The genes and channel as the check boxes and Combo1 show them.
    CombinationGeneChoice geneChoice() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Renaming { None, Kid, AllKids, Top };

    void buildControls();
    void buildMenus();
    // Fills `list` with the first 100 records; an empty list of records changes nothing.
    void ListCombinationRecords(QListWidget* list, const QList<QByteArray>& records);
    void relistKids();
    void kidsMade();
    const QByteArray* selectedParent() const;
    bool canBreed() const;
    void audition(QListWidget* list, const QList<QByteArray>& records);
    void showLimits(int row);
    void limitMoved(int value);
    void startRename(Renaming target);
    void renameTextEdited(const QString& text);
    void renameEntered();
    void saveKidsAsBank();
    void saveTopOffspring();
    void makeMommyFromKids();
    void moveKidsToBankA();
    void transferToKids();
    void startKidsDrag();

    int m_limitRow = -1;
    bool m_limitIsMaximum = false;
    Renaming m_renaming = Renaming::None;
};

} // namespace halvane
