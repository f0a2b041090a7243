#pragma once

#include <QByteArray>
#include <QLineEdit>
#include <QList>
#include <QListWidget>
#include <QString>
#include <optional>

class QCheckBox;

namespace halvane {

struct HalvaneState;
struct X3KidChoice;

// The text of a kid's row in a kids list, from its position and record.
using X3KidRowText = QString (*)(int position, const QByteArray& record);

// Whether a dragged `text` is the kid the user chose in the kids, as its row shows it.
bool X3IsChosenKidText(const QList<QByteArray>& kids, const X3KidChoice& choice, X3KidRowText rowText,
                       const QString& text);
// The kid a drag from the kids carries: the one last pressed; none when no kid is there.
std::optional<QByteArray> X3PressedKid(const QList<QByteArray>& kids, const X3KidChoice& choice);

// A list of a genetics window (a parent list, the kids, the top offspring), whose entries the window
// auditions as they are chosen: the right button asks for the list's menu without moving the
// selection, a press notes its row, and, where set, the left button held and moved drags the list's
// text or a dropped text is taken.
class X3OffspringList : public QListWidget {
    Q_OBJECT
public:
    explicit X3OffspringList(QWidget* parent = nullptr);

    bool dragsItsText = false; // the kids: the left button held and moved starts a drag
    bool takesDrops = false;   // the top offspring: takes a dropped control's text

signals:
    void pressed(int row); // the left button, after the selection moved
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

// The rename box of a genetics window. It drops its trailing blanks as it gets the focus; Escape
// closes it, and so does the focus leaving it unless it waits for its Enter ("Rename All").
class X3RenameBox : public QLineEdit {
    Q_OBJECT
public:
    explicit X3RenameBox(QWidget* parent = nullptr);

    bool waitsForEnter = false;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// What the records of one genetics window are (programs or combinations): the captions that tell
// them apart, how long a whole one is, the program-wide top offspring they are kept in, and how
// one is sent ("Auto Dump") and handed to its editor ("Auto Edit").
struct X3OffspringKind {
    QString kidsTip;   // the kids list's tooltip
    QString renameTip; // the rename box's tooltip
    qsizetype recordLength = 0;
    QList<QByteArray> HalvaneState::*topOffspring = nullptr;
    QList<QByteArray> HalvaneState::*kids = nullptr;
    X3KidChoice HalvaneState::*kidChoice = nullptr;
    X3KidRowText kidRowText = nullptr;
    QByteArray (*packDump)(const QByteArray& record, int globalChannel) = nullptr;
    void (*edit)(const QByteArray& record) = nullptr;
};

// The kids and the top offspring of a genetics window and what both genetics windows do with them
// alike: the kids' tag (the row of the kid last pressed), auditioning a chosen record, the rename
// box over the lists ("&Rename " of a kid, "Rename All", "&Rename" of a top offspring), the drag of
// a kid and its drop on the top offspring, and listing and clearing the top offspring.
class X3Offspring {
public:
    virtual ~X3Offspring() = default;

    QCheckBox* Check1 = nullptr; // "Auto Dump"
    QCheckBox* Check2 = nullptr; // "Auto Edit"
    X3OffspringList* Kids = nullptr;
    QList<QByteArray>& Mutants;         // the window's kids, kept in the state, kid n on row n
    X3OffspringList* TheBest = nullptr; // the top offspring
    X3RenameBox* Text1 = nullptr;       // the rename box

protected:
    enum class Renaming { Kid, AllKids, Top };

    explicit X3Offspring(X3OffspringKind kind);

    // Makes the kids, the top offspring and the rename box in `area`.
    void buildOffspringLists(QWidget* area);
    // The user chose kid `row` in the kids list; the window's own handling of the choice follows.
    void kidChosen(int row);
    // The kids were listed anew: none is chosen any more.
    void kidsListed();
    // The window goes, and its choice in the kids with it.
    void forgetKidChoice();
    // The row of a list the user chose, or -1.
    static int selectedRow(const QListWidget* list);
    // The record on the list's chosen row goes to the X3 and into the editor as the boxes say.
    void audition(const QListWidget* list, const QList<QByteArray>& records) const;
    // Opens the rename box on the chosen row of the kids or the top offspring.
    void startRename(Renaming target);
    // Enter in the box after "Rename All": the window renames and relists its kids.
    virtual void renameAllKids(const QString& text) = 0;
    // A control's text dropped on the top offspring: the kid last pressed, when it is that of the kids.
    void dropOnTop(const QString& text);
    void listTopOffspring();
    // The display routine's part for the kids (`kidRows`, the rows of the kids' records) and the top
    // offspring.
    void showOffspring(const QStringList& kidRows);
    void clearTopOffspring();

private:
    QList<QByteArray>& topOffspring() const;
    void renameEdited(const QString& text);
    void renameEntered();

    X3OffspringKind m_kind;
    Renaming m_renaming = Renaming::Kid;
};

} // namespace halvane
