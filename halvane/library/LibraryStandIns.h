#pragma once

#include "halvane/editors/StandInWindow.h"

#include <QByteArray>
#include <QList>
#include <QListWidget>

// The library and genetics windows as the main window shows and hides them by mode. Until they
// are built each is a stand-in.
namespace halvane {

// A library window as the file list and the file search reach it. Until the library is built,
// loading a file only makes it the library's file; true: the file list keeps its entry.
class X3LibraryStandIn : public X3StandInWindow {
public:
    using X3StandInWindow::X3StandInWindow;

    bool Load_Lib_Files(const QString& path);
    QString LibraryFilePath; // the file "Save" will write to
};

} // namespace halvane
