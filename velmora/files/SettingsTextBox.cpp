#include "velmora/files/SettingsTextBox.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace velmora {

void acceptSettingsFileCharactersOnly(QLineEdit* box) {
    // The printable characters of Latin-1, the settings files' character set.
    static const QRegularExpression printableLatin1(QStringLiteral("[\\x{20}-\\x{7E}\\x{A0}-\\x{FF}]*"));
    box->setValidator(new QRegularExpressionValidator(printableLatin1, box));
}

} // namespace velmora
