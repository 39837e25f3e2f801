#pragma once

#include "core/texts.h"
#include "parameters/parameter_controls.h"

#include <QString>

#include <functional>

class QObject;
class QWidget;

namespace flow::ui {

// Where a control's caption stands.
enum class CaptionPlace {
    Beside, // a label left of the field
    Above,  // a label over the field
    Inside, // the widget's own text
};

// What a control shows at a moment.
struct ControlView {
    const ParameterControl& control;
    const ParameterRecord& record;
    const DisplayContext& display;
    const Texts& texts;
    QString text; // DisplayText
    QString caption;
    bool enabled;
};

// Where a control's change goes.
struct ControlEntry {
    const ParameterControl& control;
    ParameterRecord& record;
    const DisplayContext& display;
    const Texts& texts;
};

// Ties one kind of control of the table to its widget: makes the widget, shows the dialog record
// in it and takes the user's change back into the record. A new kind of control is one binder.
class ControlBinder {
public:
    using Changed = std::function<void(QObject* sender)>;

    virtual ~ControlBinder() = default;

    // The widget; a change by the user calls `changed` for as long as `receiver` lives.
    virtual QWidget* Create(QWidget* parent, QObject* receiver, const Changed& changed) const = 0;
    virtual CaptionPlace Caption() const { return CaptionPlace::Beside; }
    // The item list in the program's language, where the control has one.
    virtual void ShowItems(QWidget* /*widget*/, const ParameterControl& /*control*/,
                           const Texts& /*texts*/) const {}
    virtual void Show(QWidget* widget, const ControlView& view) const = 0;
    virtual void Take(const QWidget* widget, const ControlEntry& entry) const = 0;
};

const ControlBinder& BinderFor(ControlKind kind);

} // namespace flow::ui
