#include "ui/accessibility.h"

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

constexpr int kTextFlow1 = 85;
constexpr int kTextFlow2 = 92;
constexpr int kTextDeviation = 90;
constexpr int kTextCurves = 713;
constexpr int kTextNone = 714;
constexpr int kTextFlowAxis = 715;
constexpr int kTextDeviationAxis = 716;
constexpr int kTextRecordsShown = 717;
constexpr std::array<int, 4> kTestTextM0Series{37, 38, 39, 40};
constexpr int kTestTextScaleMin = 41;
constexpr int kTestTextScaleMax = 42;
constexpr int kMicroseconds = 1000; // the M0 scale holds ns
// The hint last given as a control's name: a different name was set elsewhere and stays.
constexpr const char* kHintName = "flowHintName";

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
    return QtText(texts.LangText(kTextCurves)) +
           (shown.isEmpty() ? QtText(texts.LangText(kTextNone)) : shown.join(", "));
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
        if (widget->accessibleName() != widget->property(kHintName).toString()) {
            continue;
        }
        const QString name = named ? QString() : widget->toolTip();
        widget->setAccessibleName(name);
        widget->setProperty(kHintName, name);
    }
}

QString DiagramDescription(const DiagramView& view, const Texts& texts) {
    QStringList curves;
    const std::pair<bool, int> kinds[] = {
        {view.flow1, kTextFlow1}, {view.flow2, kTextFlow2}, {view.deviation, kTextDeviation}};
    for (const auto& [shown, text] : kinds) {
        if (shown) {
            curves << QtText(texts.LangText(text));
        }
    }
    QStringList parts{Curves(curves, texts),
                      QtText(texts.LangText(kTextFlowAxis)) +
                          QString::number(view.flowFullScale * view.unit->flowFactor, 'g', 6) +
                          QtText(view.unit->flowText)};
    if (view.deviation) {
        parts << QtText(texts.LangText(kTextDeviationAxis)) +
                     QString::number(view.deviationFullScale, 'g', 10) + " ps";
    }
    parts << QtText(texts.LangText(kTextRecordsShown)) + QString::number(Diagram::kRecords);
    return parts.join("; ");
}

QString M0DiagramDescription(const M0Series& shown, const M0Scale& scale, const Texts& texts) {
    QStringList series;
    for (std::size_t s = 0; s < shown.size(); ++s) {
        if (shown[s]) {
            series << QtText(texts.LangTestText(kTestTextM0Series[s]));
        }
    }
    return QStringList{Curves(series, texts),
                       QtText(texts.LangTestText(kTestTextScaleMin)) + ": " +
                           QString::number(scale.min / kMicroseconds),
                       QtText(texts.LangTestText(kTestTextScaleMax)) + ": " +
                           QString::number(scale.max / kMicroseconds)}
        .join("; ");
}

} // namespace flow::ui
