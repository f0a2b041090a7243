/*
 * Finds the caption for a line by its position alone, without looking at the line's text. Single
 * lines are matched in the switch; the blocks of repeated lines are matched by range afterwards,
 * with the channel or set number worked out from the distance to the block's start. The two pad
 * blocks share padSetCaption and differ only in the Midi text passed in. Positions below 3,
 * negative ones included, get no caption.
 */
#include "velmora/files/SettingsLineCaptions.h"

#include "velmora/files/SettingsCodec.h"

namespace velmora {

namespace {

// Lines of one pad's controller sets: 4 names, then per set the left and the right controller.
// Set 1's right-button caption has no blank before its dash, as the program always showed it;
// the other sets' have one.
QString padSetCaption(int offset, const QString& midi) {
    // Offsets 0 to 3 are the names of sets 1 to 4.
    if (offset < 4) return QString("Name of Controller Set %1 - %2").arg(offset + 1).arg(midi);
    // The remaining offsets come in pairs, one pair per set. Offset 9 gives (9 - 4) / 2 + 1 = 3,
    // and its odd remainder makes it the right button of set 3.
    const int set = (offset - 4) / 2 + 1;
    const bool left = (offset - 4) % 2 == 0;
    return left ? QString("Controller set %1 %2 - Controller no. Mouse Left").arg(set).arg(midi)
                : QString("Controller set %1 %2%3- Controller no. Mouse Right")
                      .arg(set)
                      .arg(midi, set == 1 ? QString() : QStringLiteral(" "));
}

} // namespace

std::optional<QString> settingsLineCaption(int line) {
    namespace L = SettingsLine;
    switch (line) {
    case L::WindowsMode:
        return QStringLiteral("Windows Mode 0-Win 3.1 1-Win95");
    case L::SynthModel:
        return QStringLiteral("Wavestation Mode 0-WS SR 1-WS AD 2-WS EX");
    case L::GlobalChannel:
        return QStringLiteral("Global Channel setting (+1)");
    case L::MidiOutSelection:
        return QStringLiteral("Midi OUT setting - selection no.(+1)");
    case L::OutputEnabled:
        return QStringLiteral("Midi OUT checked - activated: 0=OFF -1=ON");
    case L::KeyboardInSelection:
        return QStringLiteral("Midi In (Keyboard) setting - selection no.(+1)");
    case L::KeyboardInEnabled:
        return QStringLiteral("Midi In (Keyboard) checked - activated 0=OFF -1=ON");
    case L::SynthInSelection:
        return QStringLiteral("Midi In (WS Sysex) setting - selection no.(+1)");
    case L::SynthInEnabled:
        return QStringLiteral("Midi In (WS Sysex) checked - activated 0=OFF -1=ON");
    case L::IniFileFolder:
        return QStringLiteral("Path to ws.ini");
    case 73:
        return QStringLiteral("Number of Midi In (KBD) Interface listings in Midi setup");
    case 74:
        return QStringLiteral("Number of Midi IN (WS Sysex) Interface listings in Midi setup");
    case 75:
        return QStringLiteral("Number of Midi Out Interface listings in Midi setup");
    default:
        break;
    }
    if (line >= L::ControllerSetChannels && line < L::ControllerSetChannels + 4)
        return QString("Channel setting for Controller Set %1(+1)").arg(line - L::ControllerSetChannels + 1);
    if (line >= L::MixerControllerNumbers && line < L::MixerControllerNumbers + 16)
        return QString("Controller no. assigned for chn.%1 Midi 1 of Contr Mix").arg(line - 16);
    if (line >= L::MixerChannels && line < L::MixerChannels + 16)
        return QString("Midi Channel assigned for chn.%1 Midi 1 of Contr Mix").arg(line - 32);
    // 12 lines are 4 names and 4 pairs of controllers, so padSetCaption gets offsets 0 to 11.
    if (line >= L::PadControllerSets[0] && line < L::PadControllerSets[0] + 12)
        return padSetCaption(line - L::PadControllerSets[0], "Midi 1");
    if (line >= L::PadControllerSets[1] && line < L::PadControllerSets[1] + 12)
        return padSetCaption(line - L::PadControllerSets[1], "Midi 2");
    if (line > 75) return QStringLiteral("Midi In 1 / Midi Out 1 / Midi In 2 / Midi Out 2 Names");
    return std::nullopt;
}

} // namespace velmora
