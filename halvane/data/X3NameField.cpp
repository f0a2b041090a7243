/*
 * Cuts or pads text to a fixed count of Latin-1 bytes, and reads that form back for display.
 */
#include "halvane/data/X3NameField.h"

#include "halvane/data/DefaultRecords.h"

namespace halvane {

QByteArray X3NameField(const QString& text, qsizetype length) {
    return text.toLatin1().leftJustified(length, ' ', true);
}

QString X3HeldName(const QString& typed) {
    return QString::fromLatin1(X3NameField(typed, kX3NameLength));
}

} // namespace halvane
