// Seeds of the platform layer's targets.

#include "seeds/SeedWriter.h"

int main(int argc, char** argv) {
    fuzz::SeedWriter seeds(fuzz::seedFolderArgument(argc, argv));
    const QByteArray inquiry = QByteArray::fromHex("F07E7F0601F7");
    const QByteArray reply = QByteArray::fromHex("F07E0006024228000000000000F7");
    // Two messages with stray bytes, a real-time byte and a note-on between them.
    const QByteArray mixed = QByteArray::fromHex("0102") + inquiry + QByteArray::fromHex("F8903C40") +
                             QByteArray::fromHex("F04230F82810F7") + reply;
    // An F0 inside an unfinished message, and a status byte breaking one.
    const QByteArray broken = QByteArray::fromHex("F04230F0423028F7F04280F7");
    for (const QByteArray& stream : {inquiry, mixed, broken}) {
        seeds.add("platform_sysex_reassembler_fuzzer", QByteArray::fromHex("0000"), stream);
        seeds.add("platform_sysex_reassembler_fuzzer", QByteArray::fromHex("0107"), stream);
    }
    // The check before a file goes out: one message, two, one broken by a status byte, and the rest
    // of a stored dump from its model byte on (the first byte is the offset, plus one).
    for (const QByteArray& file : {inquiry, inquiry + reply, broken, QByteArray("wsr") + reply.mid(3)})
        for (const char* offset : {"00", "04"})
            seeds.add("platform_whole_sysex_fuzzer", QByteArray::fromHex(offset), file);
    return 0;
}
