#pragma once

#include "halvane/data/DefaultRecords.h"
#include "halvane/data/EffectLibraryEntries.h"

#include <QByteArray>
#include <QString>

// Copy, paste and drag and drop of whole programs, combinations and effect settings between the
// X3, the editors, the bank images and files. Every command that replaces the current item also
// sends it into the X3's edit buffer, so the X3 always plays what the editors show. The item
// commands act by the edit mode (program or combination) and do nothing in the other modes.
namespace halvane {

// A clipboard holding a name or less counts as empty.
bool X3ClipboardFilled(const QByteArray& clipboard);

// "SERIAL   FX1:Hall  -  FX2:Chorus 1", filled with blanks or cut to 80 characters.
QByteArray X3EffectDescription(const QString& placement, const QString& effect1, const QString& effect2);

// The current item as the editors hold it, under its current name, into the clipboard of the mode.
// Nothing changes in the current record and nothing is sent.
void X3CopyItem();
// The clipboard of the mode becomes the current item: its dump goes to the X3's edit buffer, the
// editors show it, and the item as the editors then assemble it is sent again. Nothing when the
// clipboard counts as empty.
void X3PasteItem();
// Paste, then the X3 stores it as `number` of bank `bank`. Only bank A or B and a place 0..99 can
// be written (the write request addresses RAM A and B only): for any other place nothing at all
// happens and false comes back.
bool X3PasteAndWrite(int bank, int number);
// INIT PROG or INIT COMBI with the default effect block becomes the current item and is sent.
void X3NewItem();
// The bank entry of the mode (the selected bank and number) becomes the current item and is sent.
void X3EditBankEntry();
// X3EffectClipboard = the description + the current effect block.
void X3CopyEffect(const QByteArray& description);
// The effect block of X3EffectClipboard goes into the current item, whose dump is sent. False, and
// nothing changed, for a clipboard shorter than 109 bytes or outside program and combination mode.
bool X3PasteEffect();
// The current item, assembled under its name, offered to the save dialog of single items.
void X3SaveItem();
// A single program (combination) file chosen in the load dialog becomes the current item.
void X3LoadItem();
// The bytes of a single item file become the current item: through the dispatcher into the
// editors, then sent. Only a whole program dump in program mode or combination dump in
// combination mode is taken; anything else is refused: nothing changes and nothing is sent.
bool X3TakeItemFile(const QByteArray& bytes);

// Files dropped on the main window: where, what the status field says while a file is dragged
// over, and what a drop does.
enum class X3DropTarget { Window, ProgramList, CombinationList, Panel };
enum class X3DropAction { None, LoadByContent, ProgramFile, CombinationFile };
struct X3FileDropDecision {
    QString feedback; // for the main window's left status field
    X3DropAction action = X3DropAction::None;
};
X3FileDropDecision X3DecideFileDrop(X3DropTarget target, qint64 length, int editMode, const QString& path);
// Measures the file at `path` again and does what the decision says. True when something loaded.
bool X3DropFile(X3DropTarget target, const QString& path);
// The size of the file at `path`; -1 when it is no regular file.
qint64 X3DroppedFileLength(const QString& path);

} // namespace halvane
