#pragma once

#include "halvane/State.h"
#include "halvane/midi/ComputerKeyboard.h"
#include "halvane/play/ComputerKeyboardForm.h"

#include <QByteArray>
#include <QString>
#include <QTimer>
#include <array>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;

namespace halvane {

// DrumKit.ini in the program folder: "[Drum Calibration]", the 16 drum keys' names, their note
// numbers as typed in the note boxes, and their channels 0 .. 15 (" 9 "), one line each, ended by
// CR LF: 49 lines, UTF-8 as the program's other text files (a line that is no valid UTF-8 is read
// as Latin-1, as the file was written before).
inline constexpr char X3DrumKitFileName[] = "DrumKit.ini";
inline const QString X3DrumKitTitleLine = QStringLiteral("[Drum Calibration]");
QString X3DrumKitFilePath();

// What the file is written from.
struct X3DrumKitFile {
    std::array<QString, X3DrumKeyCount> names;
    std::array<QString, X3DrumKeyCount> noteTexts; // the note boxes' texts
    std::array<int, X3DrumKeyCount> channels{};
};

// What the file gives.
struct X3DrumKeys {
    std::array<QString, X3DrumKeyCount> names;
    std::array<int, X3DrumKeyCount> notes{};    // 0 .. 127
    std::array<int, X3DrumKeyCount> channels{}; // 0 .. 15
};

// The file's bytes. A line break inside a name is written as a blank, so every name keeps its line.
QByteArray X3SerializeDrumKitFile(const X3DrumKitFile& file);

// Reads the file's bytes (CR LF or LF). Each number is the one at the start of its line, rounded
// (a line without one gives 0) and kept within its range; a missing line counts as empty. Nothing
// for a file of more than 102 lines, which is no drum key file.
std::optional<X3DrumKeys> X3ParseDrumKitFile(const QByteArray& content);

// The note a note box's text stands for: its leading number rounded, within 0 .. 127.
int X3DrumNoteValue(const QString& text);

// "Drum Calibration": names, notes and channels of the 16 drum keys (the first nine are played by
// the digit keys), the notes and velocities arriving from the external keyboard, and learning a
// key's note and channel from that keyboard. Kept in DrumKit.ini.
class DrmCal : public X3KeyPlayingForm {
    Q_OBJECT
public:
    // An audition's note ends after this long, or when the next one starts.
    static constexpr int AuditionMilliseconds = 500;

    DrmCal();

    QLabel* Label1[X3DrumKeyCount];
    QLineEdit* NoteName[X3DrumKeyCount];
    X3ClickPanel* LabCH[X3DrumKeyCount];
    QLabel* Nval[X3DrumKeyCount];
    QProgressBar* um[X3DrumKeyCount];
    QLineEdit* NoteNo[X3DrumKeyCount];
    X3ClickPanel* LabK[X3DrumKeyCount];
    QLabel* sspan;
    QLabel* SSKey;
    QComboBox* DRchan;  // "Ch 1" .. "Ch 16", "All=1" .. "All=16"
    QComboBox* keylist; // "C-2" .. "G8"
    QTimer AuditionTimer;

    int selectedKey() const { return m_selectedKey; }
    // Whether the note list is shown: the keyboard's next note is learnt.
    bool learning() const;

    void onLoad() override;
    void onUnload() override;
    void onActivate() override;
    void onDeactivate() override;

    void ReadDK();
    void WriteDK();
    // A message from the keyboard input: its first and second data byte and its status.
    void Calib(int note, int velocity, int status);

    void NoteName_Change(int key);
    void NoteNo_Change(int key);
    void LabCH_Click(int key);
    void LabK_Click(int key);
    void NoteNo_RightDown(int key);
    void NoteNo_MouseMove(int key);
    void DRchan_Click();
    void keylist_Click();
    void keylist_LostFocus();
    void ResetMeters(); // a click on the window or a meter
    void AuditionTimer_Timer();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void selectKey(int key);
    void placeList(QComboBox* list, QWidget* over, int entry);
    void showChannel(int key);
    void audition(int channel, int note);
    void endAudition();

    int m_selectedKey = 0;
    X3SoundingNote m_audition;
};

// The main window's "Drum Keys Setup".
void X3ShowDrumKeySetup();

} // namespace halvane
