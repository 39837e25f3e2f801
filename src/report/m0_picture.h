#pragma once

#include "service/m0_table.h"

class QPainter;

namespace flow {

// The labels of the M0 bar diagram stand at fixed pixels, 15 apart at the top; a font of another
// size would run the axis title into the first label.
inline constexpr int kM0LabelPixels = 11;

// Draws the bar diagram's lines and labels on a ground the caller has made black, in the
// diagram's pixels, with the painter's font for the labels.
void PaintM0Diagram(QPainter& painter, const M0Diagram& diagram);

} // namespace flow
