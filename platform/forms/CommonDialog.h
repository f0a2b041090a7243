#pragma once

#include <QString>

#include <memory>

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
    // A save always asks before replacing a file and never needs the file to exist. It offers a
    // name (FileName, or the file InitDir names) only when the name is of its own kind: one its
    // filter's patterns other than "*.*" take (or, without such patterns, its default extension).
    bool ShowSave() { return show(true); }

    // Whether the file name of `path` is of this dialog's kind.
    bool isOfOwnKind(const QString& path) const;

protected:
    // What the program holds while one showing is up, released as that showing ends. Each showing
    // keeps its own: a call the dialog's event loop runs may show the same dialog over itself, and
    // the inner hold ends first, putting back what it found.
    virtual std::shared_ptr<void> holdWhileShown() { return {}; }
    virtual void afterChoice() {}

private:
    bool show(bool save);
};

} // namespace forms
