// The card name files multicrd.nam and drumcrd.nam of any content: read within the room the name
// tables have, and a written file reads back as the names written. Names that arrive are taken as
// their file would give them back, whether or not it could be written: the text is read as the file.

#include "FuzzSupport.h"
#include "halvane/data/NameTables.h"

using namespace halvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputReader input(fuzz::bytesOf(data, size));
    const int maxNames = input.choice(260) - 2;
    const QByteArray content = input.rest();
    const QString path = fuzz::scratchFile(QStringLiteral("cards.nam"), content);

    const QList<QByteArray> names = X3ReadCardNameFile(path, maxNames);
    fuzz::check(names.size() <= qMax(maxNames, 0), "more names than asked for");
    if (content.size() <= 9) fuzz::check(names.isEmpty(), "a file of 9 bytes or fewer holds no names");

    const QList<QByteArray> inText = X3CardNamesInText(content);
    fuzz::check(inText.mid(0, qMax(maxNames, 0)) == names, "the text reads otherwise than its file");
    fuzz::check(BuildMultisoundNames(inText) == BuildMultisoundNames(path), "multisound table from the text");

    const QStringList multisounds = BuildMultisoundNames(path);
    const QStringList drumSounds = BuildDrumSoundNames(path);
    fuzz::check(multisounds.size() >= kX3RomMultisoundCount && multisounds.size() <= kX3MultisoundTableSize,
                "multisound table size");
    fuzz::check(drumSounds.size() >= kX3RomDrumSoundEntries && drumSounds.size() <= kX3DrumSoundTableSize,
                "drum sound table size");

    if (!X3WriteCardNameFile(path, names)) fuzz::fail("cannot write the card name file");
    const QList<QByteArray> reread = X3ReadCardNameFile(path, maxNames);
    QList<QByteArray> expected;
    for (QByteArray name : names)
        expected.append(name.replace('\r', ' ').replace('\n', ' '));
    qsizetype writtenLength = 0;
    for (const QByteArray& name : expected)
        writtenLength += name.size() + 2;
    if (writtenLength > 9) fuzz::check(reread == expected, "written names read back differently");
    fuzz::check(X3CardNamesInText(X3CardNameFileText(names)).mid(0, qMax(maxNames, 0)) == reread,
                "the names as stored differ from the file written");
    return 0;
}
