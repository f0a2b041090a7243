#include "halvane/data/GeneticsGenerator.h"

namespace halvane {

float GeneticsGenerator::draw() {
    if (m_source)
        return m_source();
    // SplitMix64: small, well mixed, and the same on every platform.
    std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 24 bits fill a float's mantissa exactly, so the value never rounds up to 1.
    return float(z >> 40) / float(1u << 24);
}

void GeneticsGenerator::reseed(std::uint64_t seed) {
    m_state = seed;
}

void GeneticsGenerator::setDrawSource(std::function<float()> source) {
    m_source = std::move(source);
}

GeneticsGenerator& geneticsGenerator() {
    static GeneticsGenerator generator;
    return generator;
}

} // namespace halvane
