#pragma once

#include "halvane/models/ProgramModel.h"
#include "halvane/play/ComputerKeyboardForm.h"
#include "platform/forms/StateChanges.h"

#include <QByteArray>
#include <QLineF>
#include <QList>
#include <QWidget>
#include <array>
#include <map>

class QAction;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

// The program editor: every value of the current program as a small clickable label, the envelope
// thumbnails, the switch buttons and the pop-up menu with the file, clipboard and transfer
// commands. The window keeps no copy of the program: its display routine draws the program's state
// on every change of it, and it edits only through the model's setters.
namespace halvane {

// An envelope thumbnail: a picture box with a user scale (origin top left, y downwards) and line
// controls whose end points the drawing members set; a line's start is the previous line's end.
class X3EnvelopeThumbnail : public QWidget {
    Q_OBJECT
public:
    X3EnvelopeThumbnail(int scaleWidth, int scaleHeight, QWidget* parent = nullptr);
    void setLines(const QList<QLineF>& lines);
    const QList<QLineF>& lines() const { return m_lines; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int m_scaleWidth;
    int m_scaleHeight;
    QList<QLineF> m_lines;
};

// The thumbnails' lines in scale units from the shown values. A value v is drawn at y = 100 - v.
// Pitch EG: SL, AT, AL, DT, RT, RL; it holds level 0 to x = 300.
QList<QLineF> X3PitchEgLines(int SL, int AT, int AL, int DT, int RT, int RL);
// VDF: AT, AL, DT, BP, ST, SL, RT, RL; the sustain holds to x = 400, the last line ends at 600 and
// is cut off at the right edge (500).
QList<QLineF> X3VdfLines(int AT, int AL, int DT, int BP, int ST, int SL, int RT, int RL);
// VDA: AT, AL, DT, BP, ST, SL, RT; the release ends at level 0.
QList<QLineF> X3VdaLines(int AT, int AL, int DT, int BP, int ST, int SL, int RT);

class Prg : public X3KeyPlayingForm, public forms::DataDisplay {
    Q_OBJECT
public:
    Prg();

    void onLoad() override;
    void onActivate() override;
    void onDeactivate() override;
    bool onQueryUnload() override;
    void onUnload() override;

    // The window as the current program is now: every value, the name, the caption, the second
    // oscillator's look and the envelope thumbnails. Sends nothing.
    void showData() override;

    // The background tiles, drawn while "3D Graphics" is on when the window loads.
    bool tilesShown() const { return m_tilesShown; }
    void clearTilePictures();

    // Controls, named as the window names them.
    QLineEdit* scnam = nullptr;
    QLabel* BnkLab = nullptr;
    QToolButton* WriComC = nullptr;
    std::map<int, X3ClickPanel*> QXQ;  // common values
    std::map<int, X3ClickPanel*> QXQX; // 2 hold, 20 VDF MG key sync
    std::map<int, X3ClickPanel*> YTY;  // oscillator 1 values
    std::map<int, X3ClickPanel*> YTV;  // oscillator 2 values
    std::map<int, X3ClickPanel*> YTYI; // 2 pitch MG key sync
    std::map<int, X3ClickPanel*> YTVI;
    std::map<int, QPushButton*> YTYC; // 39..54 envelope time switches
    std::map<int, QPushButton*> YTVC;
    std::map<int, X3ClickPanel*> Panel; // 6: the "EFFECT" panel, which opens the effects editor
    std::array<X3ClickPanel*, 3> FXLab{};
    std::array<QLabel*, 2> FXLabI{};
    std::map<int, QLabel*> VLab; // headings: 0 "   OSC 2", 10 "OSC 1 >> OCS 2"
    std::array<QLabel*, 2> VDF2{}, VDA2{}, PGM2{};
    QLabel* PGM1Heading() const { return m_pitchMgHeadings[0]; } // "PITCH MG 1": opens PGM
    X3EnvelopeThumbnail* Picture1 = nullptr;
    std::array<X3EnvelopeThumbnail*, 2> Picture2{};
    std::array<X3EnvelopeThumbnail*, 2> Picture3{};
    std::array<QLabel*, 9> TileX{};

    // The pop-up menu.
    QMenu* MnuMenu = nullptr;
    QAction *mnuNew = nullptr, *mnuWrite = nullptr, *mnuSave = nullptr, *mnuLoad = nullptr;
    QAction *mnuCopy = nullptr, *mnuPaste = nullptr, *mnuRec = nullptr, *mnuTrn = nullptr, *mnuExit = nullptr;
    std::array<QAction*, 2> mnuOscC{};
    QMenu* mnuOscPx = nullptr;
    std::array<QAction*, 2> mnuOscP{};

    // Prepares the pop-up menu's captions and shows it at `where` (global).
    void popUpMenu(const QPoint& where);
    bool isActiveEditor() const { return m_active; }
    // A file dropped on the window: a program dump file becomes the current program, is shown and
    // sent; any other file is ignored. True when it was taken.
    bool dropFile(const QString& path);

    // Menu commands.
    void mnuNew_Click();
    void mnuSave_Click();
    void mnuLoad_Click();
    void mnuCopy_Click();
    void mnuPaste_Click();
    void mnuOscC_Click(int oscillator);
    void mnuOscP_Click(int oscillator);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void buildMenu();
    void bindDisplays();
    // The pitch EG thumbnail and an oscillator's VDF or VDA thumbnail from the shown values.
    void Envel_Eg();
    void Envel_VF(int oscillator);
    void Envel_VA(int oscillator);
    void styleSecondOscillator();
    void setCaption();
    bool secondOscillatorPlays() const;
    void valueClicked(int oscillator, int index);
    void openSlider(int oscillator, int index);
    void switchClicked(int oscillator, int index);
    void keySyncClicked(int oscillator);
    void scnam_Change();

    bool m_tilesShown = false;
    bool m_active = false;
    std::array<QLabel*, 2> m_pitchMgHeadings{};
    X3ProgramLabels m_labels; // the controls X3ShowProgram draws on
};

} // namespace halvane
