#include "velmora/link/ComputerKeyboard.h"

#include "platform/forms/VirtualKeys.h"

namespace velmora {

namespace {

// Keys that type a character: blank, digits, letters, the numeric pad and the punctuation keys.
bool typesCharacter(int virtualKey) {
    namespace vk = forms::vk;
    return virtualKey == vk::Space || (virtualKey >= '0' && virtualKey <= '9') ||
           (virtualKey >= 'A' && virtualKey <= 'Z') ||
           (virtualKey >= vk::Numpad0 && virtualKey <= vk::Divide) ||
           (virtualKey >= vk::Oem1 && virtualKey <= vk::Oem102);
}

} // namespace

void PlayComputerKeyDown(int& keyCode) {
    // The notes, octaves, channel and velocity keys come with the keyboard player.
    (void)keyCode;
}

void PlayComputerKeyUp(int& keyCode) {
    (void)keyCode;
}

bool previewKeyDown(int virtualKey) {
    int keyCode = virtualKey;
    PlayComputerKeyDown(keyCode);
    return keyCode == 0 || typesCharacter(virtualKey);
}

void previewKeyUp(int virtualKey) {
    int keyCode = virtualKey;
    PlayComputerKeyUp(keyCode);
}

} // namespace velmora
