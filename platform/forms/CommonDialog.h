#pragma once

#include <QString>

namespace forms {

// A file dialog control as the programs use it: callers set its properties, then show it; the
// dialog goes through the file-dialog seam. Programs derive to add what they do around every
// dialog (hold MIDI input off, remember the folder chosen).
class CommonDialog {
public:
    virtual ~CommonDialog() = default;

    QString DialogTitle;
    QString Filter;     // "description|pattern|description|pattern|"
    QString DefaultExt; // added to a chosen name without extension
    QString FileName;   // the name proposed; after a choice, the path chosen
    QString InitDir;    // empty: the current folder
    int Flags = 0;

    // False on Cancel; FileName then keeps what it was.
    bool ShowOpen() { return show(false); }
    // A save always asks before replacing a file and never needs the file to exist.
    bool ShowSave() { return show(true); }

protected:
    virtual void beforeDialog() {}
    virtual void afterDialog() {}
    virtual void afterChoice() {}

private:
    bool show(bool save);
};

} // namespace forms
