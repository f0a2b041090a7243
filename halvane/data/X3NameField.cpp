#include "halvane/data/X3NameField.h"

namespace halvane {

QByteArray X3NameField(const QString& text, qsizetype length) {
    return text.toLatin1().leftJustified(length, ' ', true);
}

} // namespace halvane
