#pragma once

#include "platform/forms/Form.h"

#include <QString>

class QAction;
class QLabel;
class QListWidget;
class QProgressBar;
class QWidget;

namespace halvane {

// The application's title: the message window's caption, and the settings file's name is made
// from its first seven characters.
inline const QString X3ApplicationTitle = QStringLiteral("Halvane");

constexpr int X3VersionMajor = 1;
constexpr int X3VersionMinor = 0;
constexpr int X3VersionRevision = 0;

// "Halvane  -  Ver.1.0 Rev.0": the main window's caption as it loads.
QString X3MainWindowCaption();

// The main window. It opens first and stays loaded for the whole run; its status bar carries the
// status texts of every window of the program: `Stat[0]` (left) for requests, mode changes and
// loads, `Stat[1]` (right) for replies and the SysEx echo, and the progress bar `Progress`.
class AMAIN : public forms::Form {
    Q_OBJECT
public:
    AMAIN();

    // The bank list of the mode: programs or combinations; both hidden until a list is filled.
    QListWidget* ProgList;
    QListWidget* CombList;

    QWidget* status;
    QProgressBar* Progress;
    QLabel* Stat[2];

    // Menu items of the link: "Edit OFF-LINE" (while ticked the current item comes from the bank
    // image, not from the X3), "&Send Current to X3", "&Get Current From X3", "Midi Setup" and
    // "Display Sysex Commands".
    QAction* mnuOL;
    QAction* mnuSendCurrent;
    QAction* mnuGetCurrent;
    QAction* mnuMidiSetup;
    QAction* mnuSysexCommands;

    void onLoad() override;

    void mnuSysexCommands_Click();
};

} // namespace halvane
