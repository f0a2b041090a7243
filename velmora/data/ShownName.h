#pragma once

// Names as the user reads them. The Wavestation pads its names with 00 bytes, and a file from
// elsewhere may hold any byte: a control character (00..1F) has no picture and would show as a
// box, so it shows as a blank. Only the text made for showing changes; dumps and the files made
// from them keep their bytes.

#include <QByteArray>
#include <QChar>
#include <QString>

namespace velmora {

// The character a name byte shows as: a control character as a blank, any other as itself.
QChar shownNameCharacter(quint8 code);

// Every byte of `bytes` so.
QString shownName(const QByteArray& bytes);

} // namespace velmora
