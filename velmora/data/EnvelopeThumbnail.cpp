/*
 * Turns an envelope's rates and levels into a chain of joined line segments for a small picture.
 * Both public functions take attack to sustain from toSustain and add their own ending: the
 * amplitude envelope falls to the baseline, while Envelope 1 goes to its fifth level and runs flat
 * from there. Rates set widths and levels set heights.
 */
#include "velmora/data/EnvelopeThumbnail.h"

namespace velmora {

namespace {

constexpr int TwipsPerUnit = 5;
constexpr int AttackLead = 60;
constexpr int SustainWidth = 280;

// A higher level gives a smaller y: level 0 lies on 720, level 99 at 720 - 495 = 225.
int height(int level) {
    return ThumbnailBaseline - TwipsPerUnit * level;
}

// The four segments both envelopes share: attack, decay, slope and sustain, each from the end of the
// one before.
std::array<ThumbnailSegment, 4> toSustain(const std::array<int, 4>& rates, int l0, int l1, int l2, int l3) {
    std::array<ThumbnailSegment, 4> s;
    s[0] = {0, height(l0), AttackLead + TwipsPerUnit * rates[0], height(l1)};
    s[1] = {s[0].x2, s[0].y2, s[0].x2 + TwipsPerUnit * rates[1], height(l2)};
    s[2] = {s[1].x2, s[1].y2, s[1].x2 + TwipsPerUnit * rates[2], height(l3)};
    s[3] = {s[2].x2, s[2].y2, s[2].x2 + SustainWidth, s[2].y2};
    return s;
}

} // namespace

std::array<ThumbnailSegment, 5> amplitudeThumbnail(const std::array<int, 4>& rates,
                                                   const std::array<int, 4>& levels) {
    const auto head = toSustain(rates, levels[0], levels[1], levels[2], levels[3]);
    const ThumbnailSegment& sustain = head[3];
    return {head[0],
            head[1],
            head[2],
            sustain,
            {sustain.x2, sustain.y2, sustain.x2 + TwipsPerUnit * rates[3], ThumbnailBaseline}};
}

std::array<ThumbnailSegment, 6> envelope1Thumbnail(const std::array<int, 4>& rates,
                                                   const std::array<int, 5>& levels) {
    const auto head = toSustain(rates, levels[0], levels[1], levels[2], levels[3]);
    const ThumbnailSegment& sustain = head[3];
    const ThumbnailSegment release{sustain.x2, sustain.y2, sustain.x2 + TwipsPerUnit * rates[3],
                                   height(levels[4])};
    // The last line ends at a fixed x, whatever the rates: four rates of 99 end the release at 60
    // + 4 * 495 + 280 = 2320, well left of 6900.
    return {head[0], head[1], head[2],
            sustain, release, {release.x2, release.y2, ThumbnailRightEdge, release.y2}};
}

} // namespace velmora
