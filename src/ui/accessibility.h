#pragma once

#include "core/texts.h"
#include "service/m0_table.h"
#include "ui/diagram_widget.h"

#include <QString>

class QWidget;

namespace flow::ui {

// Screen readers and AT-SPI clients name a control by its buddy label or its own caption, and
// Qt keeps those names current by itself. A control below `root` with neither gets its hint as
// accessible name, renewed by calling this again whenever texts change; names that Qt or the
// program set otherwise stay.
void ApplyAccessibleNames(QWidget* root);

// What the monitor diagram shows: its curves, its axes and how many records it spans.
QString DiagramDescription(const DiagramView& view, const Texts& texts);

// What the M0 diagram shows: its series and its scale in µs.
QString M0DiagramDescription(const M0Series& shown, const M0Scale& scale, const Texts& texts);

} // namespace flow::ui
