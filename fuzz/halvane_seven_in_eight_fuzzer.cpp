// Seven-in-eight unpacking of whatever a dump carries, compared with the tests' own independent
// reference; packing gives back the data and only 7-bit bytes.

#include "FuzzSupport.h"
#include "halvane/data/SevenInEightPacking.h"
#include "support/halvane/X3DumpBuilder.h"

using namespace halvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = fuzz::bytesOf(data, size);

    const QByteArray unpacked = SevenInEightPacking::unpack(bytes);
    fuzz::check(unpacked.size() == SevenInEightPacking::unpackedSize(bytes.size()), "unpacked size");
    fuzz::check(unpacked == x3test::referenceUnpack(bytes), "unpack differs from the reference");

    const QByteArray packed = SevenInEightPacking::pack(bytes);
    fuzz::check(packed.size() == SevenInEightPacking::packedSize(bytes.size()), "packed size");
    fuzz::check(SevenInEightPacking::hasOnlySevenBitBytes(packed), "a packed byte above 7F");
    fuzz::check(packed == x3test::referencePack(bytes), "pack differs from the reference");
    fuzz::check(SevenInEightPacking::unpack(packed) == bytes, "unpack(pack(data)) is not the data");
    return 0;
}
