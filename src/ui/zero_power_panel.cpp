/*
 * Builds the zero-point group and the POWER button from actions the caller owns, and sends each
 * action to ZeroPoint or SensorPower. The four zero actions all lead to RunZero with their own
 * mode. RunZero runs the exchange with a ZeroSetup drawn from the current type, the settings, the
 * float check box and the measuring cycle, then keeps the value and refreshes the field. The
 * offset field shows the zero value times the display unit's flowFactor and stores edits divided
 * by it. SensorPower is rebuilt on each InterfaceChanged.
 */
#include "ui/zero_power_panel.h"

#include "core/flow_units.h"
#include "core/main_text_ids.h"
#include "core/numbers.h"
#include "ui/qt_text.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

namespace flow::ui {

namespace {
// A typed offset is clamped to this range in display units before it is divided by flowFactor and
// stored as a float.
constexpr double kOffsetLimit = 1e9; // display units either way

// setDefaultAction makes the button show the action's text and state and trigger it when clicked.
QToolButton* Button(QAction* command, const char* name, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setDefaultAction(command);
    return button;
}

} // namespace

// Members are initialised in declaration order, and group_ comes before the widgets it parents, so
// it exists when they are made.
ZeroPowerPanel::ZeroPowerPanel(Context context, const Texts& texts, Commands commands,
                               QWidget* parent)
    : QWidget(parent), context_(context), texts_(texts), commands_(commands),
      zero_(context.link, context.prompts), group_(new QGroupBox(this)),
      offsetLabel_(new QLabel(group_)), offset_(new QLineEdit(group_)),
      zeroFloat_(new QCheckBox(group_)) {
    group_->setObjectName("GBZeroPoint");
    offset_->setObjectName("EAbsOffset");
    offsetLabel_->setBuddy(offset_);
    zeroFloat_->setObjectName("ChBZeroFloat");
    // With a checkable action, triggered(bool) delivers the new checked state that
    // SwitchSensorPower receives.
    commands_.power->setCheckable(true);

    auto* zeroRow = new QHBoxLayout(group_);
    zeroRow->addWidget(offsetLabel_);
    zeroRow->addWidget(offset_);
    zeroRow->addWidget(Button(commands_.get, "BTGetZero", group_));
    zeroRow->addWidget(Button(commands_.automatic, "BZSetZero", group_));
    zeroRow->addWidget(Button(commands_.absolute, "BTSetZeroAbs", group_));
    zeroRow->addWidget(Button(commands_.relative, "BTSetZeroRel", group_));
    zeroRow->addWidget(zeroFloat_);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(group_);
    row->addWidget(Button(commands_.power, "BTPowerOn", this));
    row->addStretch();

    const std::pair<QAction*, ZeroMode> zeroCommands[] = {
        {commands_.get, ZeroMode::Read},
        {commands_.automatic, ZeroMode::Automatic},
        {commands_.absolute, ZeroMode::Absolute},
        {commands_.relative, ZeroMode::Relative},
    };
    for (const auto& [command, mode] : zeroCommands) {
        // The mode is copied into each lambda, so each action keeps its own mode after the loop
        // ends.
        connect(command, &QAction::triggered, this, [this, mode = mode] { RunZero(mode); });
    }
    connect(commands_.power, &QAction::triggered, this,
            [this](bool checked) { SwitchSensorPower(checked); });
    connect(offset_, &QLineEdit::editingFinished, this, &ZeroPowerPanel::EditChange);
    // This creates power_ before SwitchSensorPower or power() can dereference it, and it unchecks
    // POWER.
    InterfaceChanged(std::nullopt);
    // UpdateCaptions ends with UpdateDialog, so the field is filled from the start.
    UpdateCaptions();
}

void ZeroPowerPanel::UpdateCaptions() {
    group_->setTitle(QtText(texts_.LangText(MainTextId::ZeroPoint)));
    offsetLabel_->setText(QtText(texts_.LangText(MainTextId::Offset)));
    offset_->setToolTip(QtText(texts_.LangText(MainTextId::OffsetHint)));
    offsetLabel_->setToolTip(offset_->toolTip());
    zeroFloat_->setText(QtText(texts_.LangText(MainTextId::Float)));
    zeroFloat_->setToolTip(QtText(texts_.LangText(MainTextId::FloatHint)));
    // The float choice is shown only for sensor types whose effects have the manufacturer flag
    // set.
    zeroFloat_->setVisible(context_.types.effects.manufacturer);
    UpdateDialog();
}

void ZeroPowerPanel::UpdateDialog() {
    const FlowUnit& unit = FlowUnitByTag(context_.settings.flowUnitTag);
    // At most seven significant digits: a zero value of 0.5 with a flowFactor of 60 shows as 30.
    offset_->setText(QString::number(double{zero_.ZeroValue()} * unit.flowFactor, 'g', 7));
}

void ZeroPowerPanel::EditChange() {
    // Seven digits do not always give the single back: the shown text is not read back.
    if (!offset_->isModified()) {
        return;
    }
    const FlowUnit& unit = FlowUnitByTag(context_.settings.flowUnitTag);
    // When the text does not parse, nothing is stored, and UpdateDialog puts the current value
    // back.
    if (const auto entered = ParseReal(offset_->text().toStdString(), kTypedReal)) {
        const double shown = std::clamp(*entered, -kOffsetLimit, kOffsetLimit);
        // Reversing the display factor: 30 typed with a flowFactor of 60 stores 0.5.
        zero_.SetZeroValue(static_cast<float>(shown / unit.flowFactor));
    }
    // Runs in every case: it rewrites the text in the shown format and clears the modified flag.
    UpdateDialog();
}

ZeroSetup ZeroPowerPanel::Setup() const {
    const tSensorType& type = context_.types.CurrentType;
    return ZeroSetup{
        .address = CurrentDeviceAddress(context_.settings, type),
        .combined = HasTypeFlag(type, TypeFlag::CombinedZero),
        .asFloat = zeroFloat_->isChecked(),
        // The sensor goes on streaming in the auto mode found at the last START.
        .autoSerialMode = context_.cycle.serialMode() > 0,
    };
}

void ZeroPowerPanel::RunZero(ZeroMode mode) {
    // zeroRead_ changes only after an exchange that succeeded; after a failure it keeps its
    // earlier value or stays empty.
    if (zero_.Run(mode, Setup())) {
        zeroRead_ = zero_.ZeroValue();
        UpdateDialog();
    }
}

void ZeroPowerPanel::InterfaceChanged(std::optional<bool> testInputHigh, bool powerOn) {
    // emplace replaces any earlier SensorPower with one made for the converter the link now uses.
    power_.emplace(context_.link, context_.settings, ConverterSerialNumber(context_.link),
                   testInputHigh, powerOn);
    commands_.power->setChecked(powerOn);
}

void ZeroPowerPanel::SwitchSensorPower(bool on) {
    power_->SwitchSensorPower(on);
    // The button follows PowerOn() rather than `on`, so it shows the supply's real state when
    // switching did not take effect.
    commands_.power->setChecked(power_->PowerOn());
}

} // namespace flow::ui
