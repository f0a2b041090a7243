/*
 * Turns the song setup's stored numbers into panel text and puts its channels back to their
 * defaults. One constant table ties each controller to its key, reset value, format and channel
 * field, so both reset functions write through member pointers and need no code per controller.
 * Program codes take another path: they are range-checked, split into bank and program, and looked
 * up in the bank images for the name.
 */
#include "halvane/data/SongSetup.h"

#include "halvane/data/DefaultRecords.h"
#include "halvane/data/X3Banks.h"

namespace halvane {

namespace {

constexpr int kCentre = 64;
constexpr int kThreeDigitsFrom = 100;

using Format = X3SongSetupFormat;
using Channel = X3SongSetupChannel;

// X3SongSetupParameterOfKey hands out row indexes, so reordering rows changes what an index means.
// The reset value also decides whether loading touches a field.
const std::array<X3SongSetupParameter, kSongSetupParameterCount> kParameters{{
    {"Level", "Vol", 7, 100, Format::Decimal, &Channel::Volume},
    {"Pan", "Pan", 10, kCentre, Format::Pan, &Channel::Pan},
    {"Send C", "S-C", 91, 0, Format::Decimal, &Channel::SendC},
    {"Send D", "S-D", 93, 0, Format::Decimal, &Channel::SendD},
    {"Attack Time", "AT", 73, kCentre, Format::Signed, &Channel::Attack},
    {"Release Time", "RT", 72, kCentre, Format::Signed, &Channel::Release},
    {"Brightness", "BT", 74, kCentre, Format::Signed, &Channel::Brightness},
}};

const char kBankPrefixes[][4] = {" A:", " B:", " C:", " D:", " G:"};

} // namespace

const std::array<X3SongSetupParameter, kSongSetupParameterCount>& X3SongSetupParameters() {
    return kParameters;
}

std::optional<int> X3SongSetupParameterOfKey(const QString& key) {
    for (int p = 0; p < kSongSetupParameterCount; ++p)
        if (key == QLatin1String(kParameters[std::size_t(p)].key)) return p;
    return std::nullopt;
}

// GM codes must be caught before the division: 535 gives bank 4, entry 135, while dividing would
// give bank 5, past the end of kBankPrefixes. Code 237 gives bank 2, program 37.
X3SongSetupProgram X3SplitProgramCode(int code) {
    if (code >= kSongSetupGmCodeFrom) return {kSongSetupGmBank, code - kSongSetupGmCodeFrom};
    return {code / kSongSetupBankWidth, code % kSongSetupBankWidth};
}

bool X3IsSongSetupProgramCode(int code) {
    return code >= 0 && code <= kSongSetupLastCode;
}

QString X3SongSetupValueText(X3SongSetupFormat format, int value) {
    switch (format) {
    case Format::Pan:
        if (value < kCentre) return QStringLiteral("L") + QString::number(kCentre - value);
        if (value == kCentre) return QStringLiteral("CNT");
        return QStringLiteral("R") + QString::number(value - kCentre);
    case Format::Signed:
        // Only negative results carry a sign: 54 reads -10, 74 reads 10.
        return QString::number(value - kCentre);
    case Format::Decimal:
        break;
    }
    return QString::number(value);
}

std::optional<QString> X3SongSetupProgramText(int code, const X3ProgramBanks& banks) {
    // This check keeps the bank inside kBankPrefixes and the program inside its bank, so the
    // lookup below finds a record.
    if (!X3IsSongSetupProgramCode(code)) return std::nullopt;
    const X3SongSetupProgram program = X3SplitProgramCode(code);
    const QByteArray record = banks.record(program.bank, program.program);
    const int digits = program.program < kThreeDigitsFrom ? 2 : 3;
    return QLatin1String(kBankPrefixes[program.bank]) +
           QStringLiteral("%1 ").arg(program.program, digits, 10, QLatin1Char('0')) +
           QString::fromLatin1(record.left(kX3NameLength));
}

// A reset value of 0 means "leave alone" here, which is how the two sends keep their values.
void X3PrepareSongSetupOnLoad(X3SongSetupChannels& channels) {
    for (X3SongSetupChannel& channel : channels)
        for (const X3SongSetupParameter& parameter : kParameters)
            if (parameter.resetValue != 0) channel.*parameter.field = parameter.resetValue;
}

X3SongSetupChannels X3ResetSongSetupChannels() {
    // The braces zero ProgramCode, which has no row in the table and so is not set by the loop.
    X3SongSetupChannels channels{};
    for (X3SongSetupChannel& channel : channels)
        for (const X3SongSetupParameter& parameter : kParameters)
            channel.*parameter.field = parameter.resetValue;
    return channels;
}

} // namespace halvane
