#pragma once

// The segments of the oscillator windows' envelope thumbnails, in the picture's own twips: baseline
// y 720, 5 twips for a unit of time or level. The attack ends 60 twips further right than its time
// alone gives and the sustain is a fixed 280 twips wide, so even an envelope of zeros shows its shape.

#include <array>

namespace velmora {

struct ThumbnailSegment {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    friend bool operator==(const ThumbnailSegment&, const ThumbnailSegment&) = default;
};

inline constexpr int ThumbnailBaseline = 720;
inline constexpr int ThumbnailRightEdge = 6900; // where Envelope 1's release level line ends

// `at1` .. `at5`: attack, decay, slope, sustain, release back to the baseline.
std::array<ThumbnailSegment, 5> amplitudeThumbnail(const std::array<int, 4>& rates,
                                                   const std::array<int, 4>& levels);
// `e1` .. `e6`: as the amplitude envelope up to the sustain, the release to the release level, then
// that level flat to the right edge.
std::array<ThumbnailSegment, 6> envelope1Thumbnail(const std::array<int, 4>& rates,
                                                   const std::array<int, 5>& levels);

} // namespace velmora
