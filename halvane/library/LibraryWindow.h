#pragma once

#include "halvane/library/FolderLists.h"
#include "halvane/library/LibraryEditing.h"
#include "halvane/library/LibraryFrame.h"
#include "halvane/library/LibraryLayout.h"
#include "platform/forms/Twips.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

// The frame the program and combination libraries share: the file panel on the left that can be
// hidden, the library grid, the source grid with the bank panel under it, and the status bar.
namespace halvane {

// What differs between the program and the combination library.
struct X3LibraryWindowKind {
    X3LibraryGridKind grid;
    QString filePattern;               // "*.npl", "*.ncl"
    QString listFileName;              // "pr_lib.ini", "cb_lib.ini"
    QStringList* remembered = nullptr; // ProgramLibraryFileList, CombinationLibraryFileList
    X3LibraryLists lists;
    X3SourceBankLink bankLink;
};

// The name list: the file names without their extension. Its keys always play the X3.
class X3NameList : public QListWidget {
    Q_OBJECT
public:
    using QListWidget::QListWidget;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Pressing the left button on a chosen name and moving drags the list, carrying the name.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QPoint m_pressAt{-1, -1};
    void keyReleaseEvent(QKeyEvent* event) override;
};

class X3LibraryWindow : public X3LibraryFrame {
    Q_OBJECT
public:
    X3LibraryWindow(int loadedEntry, const QString& caption, const X3LibraryWindowKind& kind);

    void onLoad() override;
    void onUnload() override;

    // Null until the constructor makes them: the window already sees events while it is built.
    X3LibraryGrid* GridX = nullptr;
    X3LibraryGrid* GridY = nullptr;
    X3LibraryEditing* editing = nullptr;

    QFrame* FilePanel = nullptr;
    X3DriveList* Drive1 = nullptr;
    X3FolderList* Dir1 = nullptr;
    QLabel* MoveBar = nullptr;
    X3NameList* List1 = nullptr;
    X3FileList* File1 = nullptr;
    QFrame* BkPanel = nullptr;
    QCheckBox* Check4 = nullptr;
    QPushButton* SSCommand1 = nullptr;
    QLabel* labelPL = nullptr;
    QLabel* labelBK = nullptr;
    QAction* mnuSF = nullptr;
    QTimer* Timer1 = nullptr;

    bool FilePanelShown = false;

    void mnuSF_Click();
    void FillFileNameList();
    // The file behind entry `row` of the name list; empty for no entry.
    QString namedFilePath(int row) const;
    // Lays the window out for its height; a lower window springs back.
    void layOut();
    // Ends a splitter move (the timer's tick).
    void Timer1_Timer();
    // What a control or files dropped on the grids hand to the window; the library's own loading
    // decides what to take. Until then the window keeps what came last.
    virtual void GridX_DragDrop(const QString& sourceText, const QStringList& paths);
    virtual void GridY_DragDrop(const QString& sourceText, const QStringList& paths);
    QString lastDropText;
    QStringList lastDropPaths;

    // Moves the splitter bar to `barTop` (twips within the file panel), as a drag does.
    void moveSplitterTo(int barTopTwips);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeFilePanel();

    X3LibraryWindowKind m_kind;
    bool m_layingOut = false;
    int m_splitterGrab = -1;
};

} // namespace halvane
