/*
 * Checks how a reply to the MIDI device inquiry becomes a model text, a global channel and port
 * names. X3ParseDeviceInquiryReply works on the bytes alone, and X3PortNamesForModel then builds
 * the port names from the model text. An empty result means that nothing is to change, which
 * differs from a filled result for an unknown device.
 */
#include "halvane/midi/ReceivePath.h"

#include "support/common/QtGtestPrinters.h"
#include "support/common/HexBytes.h"

#include <gtest/gtest.h>

using namespace halvane;

namespace {

using testsupport::hex;

TEST(X3DeviceInquiryReply, NamesTheModelAndTakesTheChannelOnlyFromAnX3) {
    struct Case {
        const char* what;
        QByteArray reply;
        const char* model;
        std::optional<int> channel;
        std::optional<QString> label;
    };
    // In the N364 reply, 0F is the channel, 42 the maker, 3500 the series and 0300 the member.
    // Then 02 03 gives ROM 2.3, and 12 0A read as decimal numbers gives Ver.18.10. The channel is
    // stored from 0 but labelled from 1, hence 15 and "Global Chn: 16".
    const Case cases[] = {
        {"X3R, channel 1", hex("F07E0006024235000100010002 01F7"), "Korg X3-Series: X3R ROM 1.0 Soft Ver.2.1",
         0, "Global Chn: 1"},
        {"N364, channel 16", hex("F07E0F06024235000300020312 0AF7"),
         "Korg X3-Series: N364 ROM 2.3 Soft Ver.18.10", 15, "Global Chn: 16"},
        {"X3, a second", hex("F07E05060242350000000100 0100F7"), "Korg X3-Series: X3 ROM 1.0 Soft Ver.1.0", 5,
         "Global Chn: 6"},
        {"an unknown member adds no name", hex("F07E0006024235000700010002 01F7"),
         "Korg X3-Series:  ROM 1.0 Soft Ver.2.1", 0, "Global Chn: 1"},
        {"device number 7F is no channel", hex("F07E7F06024235000100010002 01F7"),
         "Korg X3-Series: X3R ROM 1.0 Soft Ver.2.1", std::nullopt, std::nullopt},
        {"another Korg series keeps the channel", hex("F07E0306024228000100010002 01F7"),
         "Korg  ROM 1.0 Soft Ver.2.1", std::nullopt, std::nullopt},
        {"another maker", hex("F07E1006024110000100010002 01F7"), "Device Unkown", std::nullopt,
         QString("Midi Port Access")},
        {"another maker, short reply", hex("F07E00060241F7"), "Device Unkown", std::nullopt,
         QString("Midi Port Access")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto info = X3ParseDeviceInquiryReply(c.reply);
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(info->modelText, QString(c.model));
        EXPECT_EQ(info->globalChannel, c.channel);
        EXPECT_EQ(info->channelLabel, c.label);
    }
}

TEST(X3DeviceInquiryReply, AKorgReplyTooShortForItsVersionsChangesNothing) {
    // The second reply stops after the ROM version, at 13 bytes instead of 15. The maker byte 42
    // decides here: a reply just as short from another maker still gives "Device Unkown".
    for (const QByteArray& reply : {hex("F07E00060242F7"), hex("F07E00060242350001000100F7")}) {
        SCOPED_TRACE(reply.toHex(' ').toStdString());
        EXPECT_FALSE(X3ParseDeviceInquiryReply(reply).has_value());
    }
}

TEST(X3DeviceInquiryReply, PortsAreNamedAfterTheModelsFirstTenCharacters) {
    const X3PortNames names = X3PortNamesForModel("Korg X3-Series: X3R ROM 1.0 Soft Ver.2.1");
    EXPECT_EQ(names.labelIn, "Midi IN - Korg X3-Se");
    EXPECT_EQ(names.tagIn, "MIDI IN - Sysex  - Korg X3-Se");
    EXPECT_EQ(names.labelOut, "Midi out - Korg X3-Se");
    EXPECT_EQ(names.tagOut, "MIDI OUT - Sysex  - Korg X3-Se");
    // Exactly ten characters are kept, even in the middle of a word.
    EXPECT_EQ(X3PortNamesForModel("Device Unkown").tagOut, "MIDI OUT - Sysex  - Device Unk");
}

} // namespace
