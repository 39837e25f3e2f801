/*
 * Names controls for assistive technology and builds the spoken descriptions of the two diagrams.
 * ApplyAccessibleNames first collects the controls that Qt already names through a buddy label. It
 * then walks every widget below root and gives the rest their tooltip as name. It records in a
 * dynamic property the name it set last, so that a name set by other code is left alone. Each
 * diagram description joins localized parts with "; ", starting with the curves it shows.
 */
#include "ui/accessibility.h"

#include "core/main_text_ids.h"
#include "core/service_text_ids.h"
#include "measurement/diagram.h"
#include "ui/qt_text.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>
#include <QTextEdit>

namespace flow::ui {

namespace {
// One text per series, taken by the series' position in M0Series: shown[s] picks entry s.
constexpr std::array<int, 4> kM0SeriesTexts{
    ServiceTextId::M0SeriesCh1b, ServiceTextId::M0SeriesCh1f, ServiceTextId::M0SeriesCh2b,
    ServiceTextId::M0SeriesCh2f};
// M0 scale values are divided by this to print µs: a minimum of 25000 ns shows as 25.
constexpr int kMicroseconds = 1000; // the M0 scale holds ns
// The hint last given as a control's name: a different name was set elsewhere and stays.
constexpr const char* kHintName = "flowHintName";

// Buttons, line edits, spin boxes, combo boxes, item views and text edits count as controls;
// labels and plain containers do not, so they never get a hint as name.
bool IsControl(const QWidget* widget) {
    return qobject_cast<const QAbstractButton*>(widget) != nullptr ||
           qobject_cast<const QLineEdit*>(widget) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(widget) != nullptr ||
           qobject_cast<const QComboBox*>(widget) != nullptr ||
           qobject_cast<const QAbstractItemView*>(widget) != nullptr ||
           qobject_cast<const QPlainTextEdit*>(widget) != nullptr ||
           qobject_cast<const QTextEdit*>(widget) != nullptr;
}

// Qt looks for a control's buddy label among the control's siblings only.
QSet<const QWidget*> LabelledControls(const QWidget* root) {
    QSet<const QWidget*> labelled;
    // A buddy in another parent, or a label with empty text, names nothing, so such a control
    // still needs its hint.
    for (const QLabel* label : root->findChildren<QLabel*>()) {
        const QWidget* buddy = label->buddy();
        if (buddy != nullptr && buddy->parentWidget() == label->parentWidget() &&
            !label->text().isEmpty()) {
            labelled.insert(buddy);
        }
    }
    return labelled;
}

QString Curves(const QStringList& shown, const Texts& texts) {
    return QtText(texts.LangText(MainTextId::Curves)) +
           (shown.isEmpty() ? QtText(texts.LangText(MainTextId::None)) : shown.join(", "));
}

} // namespace

void ApplyAccessibleNames(QWidget* root) {
    const QSet<const QWidget*> labelled = LabelledControls(root);
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        // Qt's own parts of compound controls are named by their owner.
        if (!IsControl(widget) || widget->objectName().startsWith("qt_")) {
            continue;
        }
        const auto* button = qobject_cast<const QAbstractButton*>(widget);
        // A caption of one character ("X") is a symbol, not a name.
        const bool captioned = button != nullptr && button->text().size() > 1;
        const bool named = labelled.contains(widget) || captioned;
        // At first both the name and the unset property read as empty, so they match. Later the
        // name matches only while it is the one this function set, so any other name survives
        // every later call.
        if (widget->accessibleName() != widget->property(kHintName).toString()) {
            continue;
        }
        // A named control gets its name cleared again, so its label or caption names it. Any other
        // control gets its current tooltip, which follows a language change when this is called
        // again.
        const QString name = named ? QString() : widget->toolTip();
        widget->setAccessibleName(name);
        widget->setProperty(kHintName, name);
    }
}

QString DiagramDescription(const DiagramView& view, const Texts& texts) {
    QStringList curves;
    // Each curve the view shows adds its localized name; with none shown, Curves prints the None
    // text.
    const std::pair<bool, int> kinds[] = {{view.flow1, MainTextId::Flow1},
                                          {view.flow2, MainTextId::Flow2},
                                          {view.deviation, MainTextId::StandardDeviation}};
    for (const auto& [shown, text] : kinds) {
        if (shown) {
            curves << QtText(texts.LangText(text));
        }
    }
    QStringList parts{Curves(curves, texts),
                      QtText(texts.LangText(MainTextId::FlowAxis)) +
                          QString::number(view.flowFullScale * view.unit->flowFactor, 'g', 6) +
                          QtText(view.unit->flowText)};
    if (view.deviation) {
        // The deviation axis is printed only when that curve is shown, in ps, with up to ten
        // significant digits.
        parts << QtText(texts.LangText(MainTextId::DeviationAxis)) +
                     QString::number(view.deviationFullScale, 'g', 10) + " ps";
    }
    // The record count is the fixed Diagram::kRecords, not a count of the data shown.
    parts << QtText(texts.LangText(MainTextId::RecordsShown)) + QString::number(Diagram::kRecords);
    return parts.join("; ");
}

QString M0DiagramDescription(const M0Series& shown, const M0Scale& scale, const Texts& texts) {
    QStringList series;
    for (std::size_t s = 0; s < shown.size(); ++s) {
        if (shown[s]) {
            series << QtText(texts.LangTestText(kM0SeriesTexts[s]));
        }
    }
    return QStringList{Curves(series, texts),
                       QtText(texts.LangTestText(ServiceTextId::ScaleMin)) + ": " +
                           QString::number(scale.min / kMicroseconds),
                       QtText(texts.LangTestText(ServiceTextId::ScaleMax)) + ": " +
                           QString::number(scale.max / kMicroseconds)}
        .join("; ");
}

} // namespace flow::ui
