/*
 * Computes the mix envelope's drawing as plain line segments. Times become column positions and
 * mix values become bar heights; the contours and cross lines then join the tops of those bars, so
 * the bars have to be filled first. Lanes are set off to the right and upward by the same step,
 * which gives the impression of depth. The loop helpers at the end are independent of the drawing.
 */
#include "velmora/data/VectorDrawing.h"

namespace velmora {

namespace {

constexpr int Lanes = 4;
constexpr int Columns = 6;
constexpr int FrontBaseY = 2600;
constexpr int LaneStep = 300;
constexpr int FirstColumnX = 100;
constexpr int VectorDrawingSustainWidth = 500;
constexpr int HalfHeight = 635;

int baseY(int lane) {
    return FrontBaseY - LaneStep * lane;
}
int columnX(int position, int lane) {
    return FirstColumnX + position + LaneStep * lane;
}

// The point each column shows.
constexpr std::array<int, Columns> ColumnPoint{0, 1, 2, 3, 3, 4};

// Running sums of the times: 10, 20, 30 and 40 give positions 0, 100, 300, 600, 1100 and 1500,
// where 600 to 1100 is the fixed sustain.
std::array<int, Columns> columnPositions(const std::array<int, 4>& t) {
    std::array<int, Columns> positions{};
    positions[1] = 10 * t[0];
    positions[2] = positions[1] + 10 * t[1];
    positions[3] = positions[2] + 10 * t[2];
    positions[4] = positions[3] + VectorDrawingSustainWidth;
    positions[5] = positions[4] + 10 * t[3];
    return positions;
}

VectorSegment diagonal(int position) {
    return {columnX(position, 3), baseY(3), columnX(position, 0), baseY(0), VectorPen::Diagonal};
}

} // namespace

std::vector<VectorSegment> VectorDrawing::segments() const {
    std::vector<VectorSegment> all;
    for (const auto& column : bars)
        all.insert(all.end(), column.begin(), column.end());
    all.insert(all.end(), diagonals.begin(), diagonals.end());
    for (const auto& step : contours)
        all.insert(all.end(), step.begin(), step.end());
    all.insert(all.end(), acCross.begin(), acCross.end());
    all.insert(all.end(), bdCross.begin(), bdCross.end());
    all.insert(all.end(), baseLines.begin(), baseLines.end());
    return all;
}

VectorDrawing vectorDrawingAtLoad() {
    VectorDrawing drawing;
    for (int j = 0; j < Columns; ++j) {
        drawing.diagonals[j] = diagonal(0);
        for (int k = 0; k < Lanes; ++k) {
            // The later columns have no times yet, so their bars wait at x 0 with no height.
            const int x = j == 0 ? columnX(0, k) : 0;
            drawing.bars[j][k] = {x, baseY(k), x, baseY(k), VectorPen::Bar};
        }
    }
    return drawing;
}

std::optional<VectorDrawing> vectorDrawing(const VectorEnvelope& vector, const std::array<int, 4>& times,
                                           int oscillatorCountMode) {
    if (oscillatorCountMode == 0) return std::nullopt;
    const bool twoOscillators = oscillatorCountMode == 1;
    const auto positions = columnPositions(times);
    VectorDrawing drawing;
    std::array<std::array<VectorSegment, Lanes>, Columns>& bars = drawing.bars;
    for (int j = 0; j < Columns; ++j) {
        const int ac = vector.VectorAcMix[ColumnPoint[j]];
        const int bd = vector.VectorBdMix[ColumnPoint[j]];
        // An ac of 40 makes A 635 - 200 = 435 high and C 635 + 200 = 835. Since 635 is 5 * 127, an
        // ac of 127 takes A to 0 and C to 1270. With two oscillators B and D get height 0, so
        // their tops lie on the base.
        const std::array<int, Lanes> heights{HalfHeight - 5 * ac, twoOscillators ? 0 : HalfHeight + 5 * bd,
                                             HalfHeight + 5 * ac, twoOscillators ? 0 : HalfHeight - 5 * bd};
        for (int k = 0; k < Lanes; ++k) {
            const int x = columnX(positions[j], k);
            // The height is subtracted because y grows downward; x2 and y2 are thus the top of the
            // bar, which the steps below rely on.
            bars[j][k] = {x, baseY(k), x, baseY(k) - heights[k], VectorPen::Bar};
        }
        drawing.diagonals[j] = diagonal(positions[j]);
    }
    // Six columns have five gaps, so the loop stops one column early. Columns 3 and 4 show the
    // same point, which makes the contour between them level.
    for (int j = 0; j + 1 < Columns; ++j)
        for (int k = 0; k < Lanes; ++k) {
            const VectorPen pen = k % 2 == 0 ? VectorPen::AcLane : VectorPen::BdLane;
            drawing.contours[j][k] = {bars[j][k].x2, bars[j][k].y2, bars[j + 1][k].x2, bars[j + 1][k].y2,
                                      pen};
        }
    for (int j = 0; j < Columns; ++j) {
        drawing.acCross[j] = {bars[j][2].x2, bars[j][2].y2, bars[j][0].x2, bars[j][0].y2, VectorPen::AcCross};
        drawing.bdCross[j] = {bars[j][3].x2, bars[j][3].y2, bars[j][1].x2, bars[j][1].y2, VectorPen::BdCross};
    }
    // Both lines run from column 0 to the end of the release, for the front and the rear lane.
    drawing.baseLines[0] = {columnX(0, 0), baseY(0), columnX(positions[5], 0), baseY(0), VectorPen::Base};
    drawing.baseLines[1] = {columnX(0, 3), baseY(3), columnX(positions[5], 3), baseY(3), VectorPen::Base};
    return drawing;
}

QString vectorLoopLabel(int mode) {
    static const char* const labels[] = {"0->3", "1->3", "2->3", "0<->3", "1<->3", "2<->3", "OFF"};
    // The range check keeps the index inside the seven labels.
    return mode >= 0 && mode <= 6 ? QString::fromLatin1(labels[mode]) : QString();
}

std::optional<int> nextVectorLoopMode(int mode) {
    // An unknown mode gives none instead of being forced into the cycle; 5 goes to 6 (off) and 6
    // back to 0.
    if (mode < 0 || mode > 6) return std::nullopt;
    return mode == 6 ? 0 : mode + 1;
}

} // namespace velmora
