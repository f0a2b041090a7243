// Any two parent programs, breeding mode, genes, excluded bytes and generator seed through the
// program breeding, then the Kids menu's record operations. Every breeding gives 100 kids of 164
// bytes; every bred byte but the sends and keyboard-track modes (82, 85, 129, 132) reads back within
// its limits; the kids keep the mother's reserved byte, and her effect block unless FX Wiz or
// "Daddy is an alcoholic" takes one from the mother list.
//
// Input: 8 seed bytes, the mode, a byte of genes, 17 bytes of exclusion bits, the number of
// records in the mother list, then the mother and the father (164 bytes each, or shorter at the
// end of the input), then a rename text and an effect clipboard, then the bytes of one kid for the
// kids parameter section: every byte's reading lies within its scroll bar's range, has a label, and
// "Do" with the value read leaves a kid that reads and stores the same again.

#include "FuzzSupport.h"
#include "halvane/data/ProgramGenetics.h"
#include "halvane/data/ProgramKidsParameter.h"

using namespace halvane;

namespace {

constexpr int kRecord = 164;

// The mother list: `count` records made from the two parents, each with its own effect block.
QList<QByteArray> motherList(const QByteArray& mother, const QByteArray& father, int count) {
    QList<QByteArray> list;
    for (int row = 0; row < count; ++row) {
        QByteArray record = (row % 2 ? father : mother);
        if (record.size() == kRecord) record[kRecord - 1] = char(row);
        list.append(record);
    }
    return list;
}

void checkKids(const QList<QByteArray>& kids) {
    fuzz::check(kids.size() == kProgramKidCount, "100 kids");
    for (const QByteArray& kid : kids)
        fuzz::check(kid.size() == kRecord, "kid length");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputReader input(fuzz::bytesOf(data, size));
    std::uint64_t seed = 0;
    for (int i = 0; i < 8; ++i)
        seed = seed << 8 | input.byte();
    const auto mode = ProgramBreedMode(input.choice(5));
    ProgramGeneOptions options;
    const int genes = input.byte();
    for (int gene = 0; gene < kProgramGeneCount; ++gene)
        options.genes[std::size_t(gene)] = genes >> gene & 1;
    QByteArray exclusion = input.take(17);
    exclusion.resize(17, '\0');
    for (int k = 0; k < kProgramBredBytes; ++k)
        options.excluded[std::size_t(k)] = (quint8(exclusion[k / 8]) >> (k % 8)) & 1;
    const int listCount = input.byte() % 140;
    const QByteArray mother = input.take(kRecord);
    const QByteArray father = input.take(kRecord);
    const QList<QByteArray> list = motherList(mother, father, listCount);

    GeneticsGenerator generator;
    generator.reseed(seed);
    QList<QByteArray> kids = BreedProgramKids(mother, father, list, mode, options, generator);
    if (mother.size() != kRecord || father.size() != kRecord) {
        fuzz::check(kids.isEmpty(), "kids of a short parent");
        return 0;
    }
    checkKids(kids);
    const auto& limits = ProgramGeneLimits();
    const bool effectTaken = mode == ProgramBreedMode::FxWiz || options.has(ProgramGene::DaddyIsAnAlcoholic);
    for (const QByteArray& kid : kids) {
        for (int k = 0; k < kProgramBredBytes - 1; ++k) {
            if (k == 82 || k == 85 || k == 129 || k == 132) continue;
            const int value = ProgramGeneValue(kid, k);
            fuzz::check(value >= limits[std::size_t(k)].min && value <= limits[std::size_t(k)].max,
                        "bred byte within limits");
        }
        fuzz::check(kid[kProgramBredBytes - 1] == mother[kProgramBredBytes - 1], "reserved byte");
        if (!effectTaken)
            fuzz::check(kid.mid(kProgramBredBytes) == mother.mid(kProgramBredBytes), "effect block");
    }

    RenameAllProgramKids(kids, QString::fromLatin1(input.take(input.byte() % 16)));
    PasteEffectToProgramKids(kids, input.take(input.byte() % 2 ? 120 : 100));
    ApplyFxWizToProgramKids(kids, list, generator);
    RandomizeProgramKidMultisounds(kids, ProgramKidOscillators(input.choice(3)), generator);
    checkKids(kids);
    for (const QByteArray& kid : kids) {
        for (int k : {12, 15})
            fuzz::check(ProgramGeneValue(kid, k) <= limits[std::size_t(k)].max, "randomized multisound");
    }
    QByteArray kid = input.take(kRecord);
    kid.resize(kRecord, '\0');
    const X3NameTables names;
    const QStringList kits(16, QStringLiteral("kit"));
    for (int k = 0; k < kProgramBredBytes; ++k) {
        const KidsParameterReading reading = ReadKidsParameter(k, kid);
        fuzz::check(reading.value && *reading.value >= reading.min && *reading.value <= reading.max,
                    "reading in range");
        KidsParameterLabel(k, *reading.value, kid[10] == 2, names, kits);
        KidsParameterLabel(k, *reading.value, std::nullopt, names, kits);
        QList<QByteArray> once{kid};
        ChangeKidsParameter(once, k, *reading.value);
        fuzz::check(once.first().size() == kRecord, "kid length after Do");
        const KidsParameterReading again = ReadKidsParameter(k, once.first());
        QList<QByteArray> twice = once;
        ChangeKidsParameter(twice, k, *again.value);
        fuzz::check(twice == once, "Do with the value read stores the same");
    }
    fuzz::check(ProgramKidsFromList(list).size() == std::min(listCount, kProgramKidCount),
                "transferred kids");
    return 0;
}
