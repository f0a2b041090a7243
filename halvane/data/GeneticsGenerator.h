#pragma once

#include <cstdint>
#include <functional>

namespace halvane {

// The one source of random draws both genetics windows take from. It starts from the same state in
// every run of the program, so the first breeding after a start gives the same kids every time, and
// goes on from where the last draw left it, so a second breeding gives others. Tests put it back to
// a seed of their choosing, or route its draws through a function that returns chosen values.
class GeneticsGenerator {
public:
    static constexpr std::uint64_t StartSeed = 0x5DEECE66Dull;

    // A single-precision value r with 0 <= r < 1.
    float draw();

    // Starts the sequence again from `seed` (the program never calls this: it runs from StartSeed).
    void reseed(std::uint64_t seed);

    // While set, every draw returns what `source` gives instead of the sequence's next value.
    void setDrawSource(std::function<float()> source);

private:
    std::uint64_t m_state = StartSeed;
    std::function<float()> m_source;
};

// The program-wide generator.
GeneticsGenerator& geneticsGenerator();

} // namespace halvane
