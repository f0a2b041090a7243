// The A/D's analog input settings read from any file: loading keeps forty characters, every field
// reads within its range, and writing a read value back gives the same value.

#include "FuzzSupport.h"
#include "velmora/data/AnalogInputSettings.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray file = fuzz::bytesOf(data, size);
    QByteArray settings = analogInputsAfterLoad(QByteArray(AnalogInputLength, '0'), file);
    fuzz::check(settings.size() == AnalogInputLength, "settings length");
    const AnalogInputs inputs = decodeAnalogInputs(settings);
    for (int i = 0; i < 2; ++i) {
        fuzz::check(inputs.volume[i] >= 0 && inputs.volume[i] <= 127, "volume range");
        fuzz::check(inputs.channel[i] >= 0 && inputs.channel[i] <= 16, "channel range");
        fuzz::check(inputs.filter[i] >= 0 && inputs.filter[i] <= 99, "filter range");
        fuzz::check(inputs.exciter[i] >= 0 && inputs.exciter[i] <= 99, "exciter range");
    }
    // The file's own bytes can be anything; what the window writes back reads the same.
    for (int i = 0; i < 2; ++i) {
        setAnalogField(settings, AnalogVolume[i], inputs.volume[i]);
        setAnalogField(settings, AnalogChannel[i], inputs.channel[i]);
        setAnalogField(settings, AnalogFilter[i], inputs.filter[i]);
        setAnalogField(settings, AnalogExciter[i], inputs.exciter[i]);
    }
    for (int bus = 0; bus < AnalogBusCount; ++bus)
        setAnalogBus(settings, bus, inputs.bus[bus]);
    setAnalogDisabled(settings, inputs.disabled);
    fuzz::check(settings.size() == AnalogInputLength, "written length");
    fuzz::check(decodeAnalogInputs(settings) == inputs, "written settings read the same");
    return 0;
}
