#pragma once

#include "halvane/data/X3Banks.h"

#include <QByteArray>
#include <QString>

// Banks for the patch view and the patch-name exports in which every name differs: program n of
// bank L is named "PrLnn nm" ("PrA07 nm", "PrG135 nm" in the General MIDI bank), combination n
// "CoLnn nm". Program 7 of bank A holds a NUL in its name: "Nul\0A07".
namespace x3test {

halvane::X3ProgramBanks patchViewProgramBanks();
halvane::X3CombinationBanks patchViewCombinationBanks();

// A record of `length` bytes named `name` (blank-filled to 10), the rest counting up from 1.
QByteArray namedRecord(const QByteArray& name, qsizetype length);

} // namespace x3test
