#include "velmora/procedures/SettingsFile.h"

#include "velmora/ProgramFolder.h"
#include "velmora/State.h"
#include "velmora/files/FileAccess.h"
#include "velmora/files/ItemFiles.h"
#include "velmora/files/SettingsCodec.h"
#include "velmora/midi/MidiPorts.h"
#include "velmora/Message.h"

#include <QDir>
#include <QFileInfo>

namespace velmora {

void LoadSettingsFile() {
    VelmoraState& s = state();
    QDir::setCurrent(programFolder());
    const QString path = programFile(SettingsFileName);
    const std::optional<QByteArray> content = readWholeFile(path);
    if (!QFileInfo::exists(path) || (content && content->isEmpty())) {
        clearSettingsNumbers(s);
        SaveSettingsFile();
        return;
    }
    // A file that exists but cannot be read is left alone: the defaults stay in memory and the
    // file is not replaced by them.
    if (!content) return;
    s.SettingsLoading = 1;
    takeSettingsLines(splitTextLines(*content), s);
    s.SettingsLoading = 0;
}

bool SaveSettingsFile() {
    VelmoraState& s = state();
    QDir::setCurrent(programFolder());
    s.SettingsLoading = 1;
    // The enables as the ports took them: set up first, a saved choice that fell back has cleared
    // its enable.
    ports();
    const std::array<bool, 3>& enabled = s.PortEnabled;
    const PortEnables enables{enabled[PortEnable::Output], enabled[PortEnable::KeyboardInput],
                              enabled[PortEnable::SynthInput]};
    const QString path = programFile(SettingsFileName);
    const bool written = writeWholeFile(path, settingsFileText(s, enables, programFolder()));
    s.SettingsLoading = 0;
    if (!written) ShowMessage(path + "\n" + FileNotWrittenText, "Velmora");
    return written;
}

} // namespace velmora
