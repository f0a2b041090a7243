#include "velmora/files/SettingsFile.h"

#include "velmora/Forms.h"
#include "velmora/ProgramFolder.h"
#include "velmora/State.h"
#include "velmora/files/FileAccess.h"
#include "velmora/files/SettingsCodec.h"

#include <QCheckBox>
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

void SaveSettingsFile() {
    VelmoraState& s = state();
    QDir::setCurrent(programFolder());
    s.SettingsLoading = 1;
    md& setup = *forms().md.get();
    const PortEnables enables{setup.chea[0]->isChecked(), setup.che[0]->isChecked(),
                              setup.che[1]->isChecked()};
    writeWholeFile(programFile(SettingsFileName), settingsFileText(s, enables, programFolder()));
    s.SettingsLoading = 0;
}

} // namespace velmora
