#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace velmora {

// The controller-name list of the controller window, kept in joycont.ini in the program folder:
// one entry per line, each line ended by CR LF, entry n naming controller n ("7:MainVolume"). The
// first line is always " None" (controller 0 stands for no controller).
inline const QString ControllerNamesFileName = QStringLiteral("joycont.ini");
inline const QString NoControllerEntry = QStringLiteral(" None");

// Controller numbers are 0..127: the lists offer entries 0..127 only, whatever the file holds.
inline constexpr int ControllerNumberCount = 128;
bool isControllerNumber(int controller);
// The entries a list offers: the first 128 of the file's.
QStringList controllerListEntries(const QStringList& fileEntries);
// The file's entries after the first 128: no list shows them, and saving keeps them as they were.
QStringList entriesBeyondControllers(const QStringList& fileEntries);

// The 100 default entries: " None", "1:Modulation" .. "99:Control".
QStringList defaultControllerNames();

// The file text of `entries`: each entry followed by CR LF, in order (the default list gives the
// 100-line, 1,303-byte default file).
QByteArray controllerNamesText(const QStringList& entries);

// The text "Save Settings" writes: " None" whatever entry 0 reads now, then every further entry,
// each line ended by CR LF.
QByteArray savedControllerNamesText(const QStringList& entries);

// The entries of a file's text. Lines end with CR LF, CR or LF, and a last line without an end is
// an entry too, so that nothing of the file is lost when it is written back. The first line loses
// its first character: the " None" the program writes reads "None".
QStringList parseControllerNames(const QByteArray& text);

// The name of entry `entry` without its number prefix ("1:Modulation" gives "Modulation"): what
// the rename box shows.
QString controllerNameWithoutNumber(const QString& entryText, int entry);

} // namespace velmora
