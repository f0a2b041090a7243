#pragma once

class QLineEdit;

namespace velmora {

// A text box whose text goes to a settings file (wavestat.ini, joycont.ini). Those files hold
// 8-bit text, one character a byte: a character beyond that would be written as "?" and read back
// so, unlike what the box showed. The box refuses such a character (and a control character) when
// it is typed, and a paste that holds one, keeping the text it had; text the program puts in is not
// checked.
void acceptSettingsFileCharactersOnly(QLineEdit* box);

} // namespace velmora
