/*
 * Sizes input controls to their content from font metrics and the current style. A line edit gets
 * the width of its widest text, and a check list gets exactly the size of its rows, with no scroll
 * bars.
 */
#include "ui/field_width.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace flow::ui {

namespace {

// The edit's own space on either side of its text, and the cursor behind the last glyph.
constexpr int kTextSideMargin = 2;
constexpr int kCursorWidth = 1;

} // namespace

// Builds the text area's width by hand, then lets the style add its frame the same way it does for
// the edit's own size hint.
int LineEditWidth(const QLineEdit* edit, const QStringList& texts) {
    const QFontMetrics metrics(edit->font());
    int text = 0;
    for (const QString& shown : texts) {
        text = std::max(text, metrics.horizontalAdvance(shown));
    }
    const QMargins margins = edit->textMargins() + edit->contentsMargins();
    const int content =
        text + 2 * kTextSideMargin + kCursorWidth + margins.left() + margins.right();
    QStyleOptionFrame frame;
    frame.initFrom(edit);
    // An edit without a frame gets no frame width.
    frame.lineWidth = edit->hasFrame()
                          ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, edit)
                          : 0;
    frame.state |= QStyle::State_Sunken;
    // Only the width of the style's answer is used; the edit's own height hint is passed along so
    // the style sees a realistic size.
    return edit->style()
        ->sizeFromContents(QStyle::CT_LineEdit, &frame, QSize(content, edit->sizeHint().height()),
                           edit)
        .width();
}

void FitCheckList(QListWidget* list) {
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The frame is counted on both sides, in height and in width.
    const int frame = 2 * list->frameWidth();
    int height = frame;
    for (int row = 0; row < list->count(); ++row) {
        height += list->sizeHintForRow(row);
    }
    list->setFixedHeight(height);
    // The width is that of the widest item in column 0, plus the frame.
    list->setMinimumWidth(list->sizeHintForColumn(0) + frame);
}

} // namespace flow::ui
