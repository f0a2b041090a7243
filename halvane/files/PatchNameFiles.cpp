/*
 * Builds patch-name text from the banks in memory and writes it out as Latin-1.
 */
#include "halvane/files/PatchNameFiles.h"

#include "halvane/State.h"
#include "halvane/data/PatchViewText.h"
#include "halvane/files/FileWriter.h"

namespace halvane {

void UpdateCubaseScriptFile(QString& text) {
    const HalvaneState& s = state();
    text = BuildCubaseScript(s.programBanks, s.combinationBanks);
    const QString path = s.settings.textLine(X3SettingsLine::CubaseScriptPath);
    // The script is already in `text` here, so the caller gets it even when no path is set.
    if (path.isEmpty()) return;
    WriteStringToFile(path, text.toLatin1());
}

bool WriteDopFile(const QString& path) {
    return WriteStringToFile(path, X3DopFileText(state().programBanks).toLatin1());
}

} // namespace halvane
