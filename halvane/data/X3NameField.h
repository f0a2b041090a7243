#pragma once

#include <QByteArray>
#include <QString>

namespace halvane {

// A name as the X3 gets it and as every record, list and file then holds it: one Latin-1 byte per
// character ("?" for a character Latin-1 lacks), cut or padded with blanks to `length`.
QByteArray X3NameField(const QString& text, qsizetype length);

// The name a program or combination holds once the user typed `typed` into a name box: what its
// record keeps of it, so that every caption and list shows the name as the X3 gets it.
QString X3HeldName(const QString& typed);

} // namespace halvane
