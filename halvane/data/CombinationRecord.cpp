/*
 * Turns the stored bytes of a combination's timbres into parameter numbers, values to send and
 * texts to show. A program byte first goes through X3ChooseTimbreProgram, which settles the bank,
 * the number within it and the value to send; X3TimbreProgramCaption builds its text from that
 * same choice, so display and sending agree on the bank. The other fields have their own small
 * codings for sending and, for pan and send levels, for display. The functions keep no state, so
 * they can be called in any order.
 */
#include "halvane/data/CombinationRecord.h"

#include "halvane/data/DefaultRecords.h"

#include <QtGlobal>

namespace halvane {

namespace {

constexpr int kCombinationRecordSecondBankFrom = 100;
constexpr int kLastInternalProgram = 199;
constexpr int kLastGmProgram = X3ProgramBanks::kGmBankSize - 1;
constexpr int kLastProgramChange = 127;
constexpr int kRomCValueBase = 300, kRomDValueBase = 400, kGmValueBase = 200;
constexpr int kBankGroupRam = 0, kBankGroupRom = 1, kBankGroupGm = 2;
constexpr int kLastPositiveByte = 50;
constexpr int kPanLastPosition = 31, kPanFoldedAbove = 64, kPanOff = 255;
constexpr int kSendPrg = 10;

QString combinationRecordTwoDigits(int number) {
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

// Three spaces after a number below 100, two after a longer one: the names start in one column.
QString gapAfter(int number) {
    return number < 100 ? QStringLiteral("   ") : QStringLiteral("  ");
}

QString programName(const X3ProgramBanks& banks, int bank, int position) {
    return QString::fromLatin1(banks.record(bank, position).left(kX3NameLength));
}

} // namespace

// X3TimbreField indexes the table, so a moved or added field needs its base at the same position
// here. The timbre is then added to the base: the volume of timbre 3 is 8 + 3 = 11.
int X3TimbreParameter(X3TimbreField field, int timbre) {
    static constexpr std::array<int, kX3TimbreFieldCount> bases = {
        0,   // program
        8,   // volume
        56,  // transpose
        64,  // detune
        104, // pan
        112, // send C (send D is 120)
        24,  // key top
        32,  // key bottom
        40,  // velocity top
        48,  // velocity bottom
        72,  // filters: the program change filter (each lamp has its own, see the lamp table)
        16,  // channel (the mode is 128)
    };
    return bases[std::size_t(field)] + timbre;
}

// Program byte 105 in the ROM group gives bank D, number 5 and the sent value 105 + 400 = 505; in
// the RAM group it gives bank B, number 5 and 105. Clamping touches the sent value but not inBank:
// RAM byte 230 is sent as 199 while inBank is 130. A bank group that matches no branch leaves kind
// and sent empty.
X3TimbreProgramChoice X3ChooseTimbreProgram(int program, int bankGroup, bool external) {
    X3TimbreProgramChoice choice;
    if (external) {
        choice.kind = X3TimbreBank::External;
        choice.inBank = program;
        choice.sent = qBound(0, program, kLastProgramChange);
        return choice;
    }
    const bool secondBank = program >= kCombinationRecordSecondBankFrom;
    const int number = qBound(0, program, kLastInternalProgram);
    choice.inBank = secondBank ? program - kCombinationRecordSecondBankFrom : program;
    if (bankGroup == kBankGroupRam) {
        choice.kind = secondBank ? X3TimbreBank::B : X3TimbreBank::A;
        choice.bank = secondBank ? X3ProgramBanks::B : X3ProgramBanks::A;
        choice.sent = number;
    } else if (bankGroup == kBankGroupRom) {
        choice.kind = secondBank ? X3TimbreBank::D : X3TimbreBank::C;
        choice.bank = secondBank ? X3ProgramBanks::D : X3ProgramBanks::C;
        choice.sent = number + (secondBank ? kRomDValueBase : kRomCValueBase);
    } else if (bankGroup == kBankGroupGm) {
        choice.kind = X3TimbreBank::GM;
        choice.bank = X3ProgramBanks::GM;
        // GM is not split at 100, so the whole program byte replaces the number reduced above.
        choice.inBank = program;
        choice.sent = qBound(0, program, kLastGmProgram) + kGmValueBase;
    }
    return choice;
}

std::optional<QString> X3TimbreProgramCaption(int program, int bankGroup, bool off, bool external,
                                              const X3ProgramBanks& banks) {
    const X3TimbreProgramChoice choice = X3ChooseTimbreProgram(program, bankGroup, external);
    // This test must come first, because the kind is dereferenced below.
    if (!choice.kind) return off ? std::optional<QString>(QStringLiteral(" OFF")) : std::nullopt;
    // An external timbre keeps its " P:" caption even when switched off, in line with
    // X3TimbreMode.
    if (off && !external) return QStringLiteral(" OFF");
    // Indexed by the X3TimbreBank kinds, so the order must follow their values 0..5.
    static const char* const prefixes[] = {" A:", " B:", " C:", " D:", " G:", " P:"};
    const QString prefix = QString::fromLatin1(prefixes[*choice.kind]);
    if (*choice.kind == X3TimbreBank::External)
        return prefix + combinationRecordTwoDigits(program) + gapAfter(program) + QStringLiteral("E X T");
    // GM numbers are shown from 1 but stored from 0: byte 9 shows as 10, while the name is still
    // looked up at 9.
    if (*choice.kind == X3TimbreBank::GM)
        return prefix + combinationRecordTwoDigits(program + 1) + gapAfter(program + 1) + programName(banks, choice.bank, program);
    return prefix + combinationRecordTwoDigits(choice.inBank) + QStringLiteral("   ") +
           programName(banks, choice.bank, choice.inBank);
}

int X3TimbreMode(int off, int external) {
    if (external) return 2;
    return off ? 0 : 1;
}

// Byte 244 stands for -12. Byte 51 already becomes -205, which X3TimbreSentValue then clamps to
// the field's lowest value.
int X3SignedTimbreByte(int byte) {
    return byte > kLastPositiveByte ? byte - 256 : byte;
}

int X3TimbreSentValue(X3TimbreField field, int byte) {
    switch (field) {
    case TimbreTranspose:
        return qBound(-24, X3SignedTimbreByte(byte), 24);
    case TimbreDetune:
        return qBound(-50, X3SignedTimbreByte(byte), 50);
    case TimbrePan:
        return byte == kPanOff ? -1 : qBound(0, byte, kPanLastPosition);
    case TimbreSends:
        return qBound(0, byte, kSendPrg);
    case TimbreVelocityTop:
    case TimbreVelocityBottom:
        return qBound(1, byte, 127);
    default:
        return qBound(0, byte, 127);
    }
}

int X3FoldTimbrePan(int value) {
    if (value > kPanFoldedAbove) return kPanOff;
    if (value > kPanLastPosition) return kPanLastPosition;
    return value;
}

std::optional<QString> X3TimbrePanName(int pan, const QStringList& panNames) {
    // 255 is a marker and not a list position, so it has to be handled before the range check.
    if (pan == kPanOff) {
        if (panNames.isEmpty()) return std::nullopt;
        return panNames.last();
    }
    if (pan < 0 || pan >= panNames.size()) return std::nullopt;
    return panNames.at(pan);
}

QString X3TimbreSendText(int level) {
    return level == kSendPrg ? QStringLiteral("PRG") : QString::number(level);
}

} // namespace halvane
