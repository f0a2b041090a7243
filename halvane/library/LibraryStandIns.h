#pragma once

#include "halvane/editors/StandInWindow.h"

#include <QByteArray>
#include <QList>
#include <QListWidget>

// The library, genetics and song windows as the main window shows and hides them by mode. Until
// they are built each is a stand-in; the song setup already puts the X3 into sequencer mode when
// it activates.
namespace halvane {

// A library window as the file list and the file search reach it. Until the library is built,
// loading a file only makes it the library's file; true: the file list keeps its entry.
class X3LibraryStandIn : public X3StandInWindow {
public:
    using X3StandInWindow::X3StandInWindow;

    bool Load_Lib_Files(const QString& path);
    QString LibraryFilePath; // the file "Save" will write to
};

// The drum sound library.
class DrLib : public X3StandInWindow {
public:
    DrLib();
    // Appends DrumSoundClipboard to the library; nothing yet.
    void PasteToLib() {}
};

// Program and combination genetics. The libraries take a dropped kid from them: the offspring list
// `Kids`, whose tag holds the number of the kid shown, and the kids' records `Mutants`.
class SndMut : public X3StandInWindow {
public:
    SndMut();
    QListWidget* Kids;
    QString KidsTag;
    QList<QByteArray> Mutants;
};
class CmbMut : public X3StandInWindow {
public:
    CmbMut();
    QListWidget* Kids;
    QString KidsTag;
    QList<QByteArray> Mutants;
};

// The combination loader.
class CombiLoad : public X3StandInWindow {
public:
    CombiLoad();
};

// The song setup, opened from the mode tool bar's "multi" button.
class SeQe : public X3StandInWindow {
public:
    SeQe();
    void onActivate() override;
};

} // namespace halvane
