#pragma once

// The upload of a wave-sequence file (state().WaveSequenceUploadTarget, set while a
// WaveSequenceUpload rebuilds a sequence step by step) as the rest of the program sees it: what
// would move the synthesizer's edit target away from the sequence, or stop the upload halfway, asks
// here first.

#include <QString>

namespace velmora {

// The title of the upload's file dialog and of its messages.
inline const QString WaveSequenceLoadTitle = QStringLiteral("Load Single WaveSequence");

// The wave directory's position of sequence `number` of a bank, -1 for no bank of the model.
int WaveSequencePosition(int bankCode, int number);

// While a file upload rebuilds a sequence, tells the user to wait for it (naming the sequence) and
// gives true: what would move the synthesizer's edit target away from it, or stop the upload halfway,
// is refused.
bool RefusedWhileWaveSequenceUploads();

} // namespace velmora
