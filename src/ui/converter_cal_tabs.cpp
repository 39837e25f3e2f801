/*
 * Builds two pages that share one temporary-calibration object, `cal_`, which is created from the
 * context's link, settings and current type. The USB page holds the sensor power check box, which
 * mirrors a shared action, plus the test input level, its command and the pulse time. The
 * calibration page holds two output groups, a switching output group and the permanent write
 * button. Every click or edit hands a value to `cal_`, to the settings or to the power object,
 * then calls UpdateDialog, which rewrites all fields from that state. UpdateCaptions sets the
 * language, the mA/kHz texts and which groups are enabled.
 */
#include "ui/converter_cal_tabs.h"

#include "core/format.h"
#include "core/main_text_ids.h"
#include "parameters/input_checks.h"
#include "service/sensor_power.h"
#include "ui/control_texts.h"
#include "ui/qt_text.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace flow::ui {

namespace {

// This fixed caption is the same in both languages.
constexpr std::string_view kCalculate = "X = ??";

// The group titles, the output 2 labels and the 0.1/20 button captions are not set here;
// UpdateCaptions writes them afterwards. Controls with no caption here, such as PanTestInput, are
// emptied and then refilled by UpdateDialog.
constexpr ControlText kTexts[] = {
    {"ChBPowerUCX907", TextTable::Main, MainTextId::SensorPowerSupply,
     MainTextId::SensorPowerSupplyHint},
    {"LTestInput", TextTable::Main, MainTextId::TestInputLabel},
    {"PanTestInput", TextTable::Main, kNoText, MainTextId::TestInputLevelHint},
    {"LTestInputTime", TextTable::Main, MainTextId::PulseTime},
    {"ETestInputTime", TextTable::Main, kNoText, MainTextId::PulseTimeHint},
    {"ALTestInput", TextTable::Main, MainTextId::TestInputButton, MainTextId::TestInputHint},
    {"LC1_Cal0mAT", TextTable::Main, MainTextId::TestCal0Ma},
    {"LC2_Cal0mAT", TextTable::Main, MainTextId::TestCal0Ma},
    {"LC1_Cal20mAT", TextTable::Main, MainTextId::TestCal20Ma},
    {"LC2_Cal20mAT", TextTable::Main, MainTextId::TestCal20Ma},
    {"LTestCurr1", TextTable::Main, MainTextId::TestMa},
    {"ETestCurr1", TextTable::Main, kNoText, MainTextId::TestMaHint},
    {"LCalOutMeas1", TextTable::Main, MainTextId::MeasuredMa},
    {"ECalOutMeas1", TextTable::Main, kNoText, MainTextId::MeasuredValueHint},
    {"ECalOutMeas2", TextTable::Main, kNoText, MainTextId::MeasuredValueHint},
    {"UDtmpSetCalOut00_1", TextTable::Main, kNoText, MainTextId::StepCalibrationValueHint},
    {"UDtmpSetCalOut20_1", TextTable::Main, kNoText, MainTextId::StepCalibrationValueHint},
    {"UDtmpSetCalOut00_2", TextTable::Main, kNoText, MainTextId::StepCalibrationValueHint},
    {"UDtmpSetCalOut20_2", TextTable::Main, kNoText, MainTextId::StepCalibrationValueHint},
    {"BTtmpCalcCalOut01_1", TextTable::Main, kNoText, MainTextId::CalculateMinHint, kCalculate},
    {"BTtmpCalcCalOut20_1", TextTable::Main, kNoText, MainTextId::CalculateMaxHint, kCalculate},
    {"BTtmpCalcCalOut01_2", TextTable::Main, kNoText, MainTextId::CalculateMinHint, kCalculate},
    {"BTtmpCalcCalOut20_2", TextTable::Main, kNoText, MainTextId::CalculateMaxHint, kCalculate},
    {"BTtmpGetCalOut1", TextTable::Main, MainTextId::GetCalibrationButton,
     MainTextId::GetCalibrationHint},
    {"BTtmpSetCalOut1", TextTable::Main, MainTextId::CalibrationSetButton,
     MainTextId::CalibrationSetHint},
    {"BTtmpGetCalOut2", TextTable::Main, MainTextId::GetCalibrationButton,
     MainTextId::GetCalibrationHint},
    {"BTtmpSetCalOut2", TextTable::Main, MainTextId::CalibrationSetButton,
     MainTextId::CalibrationSetHint},
    {"BTtmpGetCalSw", TextTable::Main, MainTextId::GetCalibrationButton,
     MainTextId::GetCalibrationHint},
    {"BTtmpSetCalSw", TextTable::Main, MainTextId::CalibrationSetButton,
     MainTextId::CalibrationSetHint},
    {"BTtmpSetCalOut01_1", TextTable::Main, kNoText, MainTextId::OutputTestValue01Hint},
    {"BTtmpSetCalOut20_1", TextTable::Main, kNoText, MainTextId::OutputTestValue20Hint},
    {"BTtmpSetCalOut01_2", TextTable::Main, kNoText, MainTextId::OutputTestValue01Hint},
    {"BTtmpSetCalOut20_2", TextTable::Main, kNoText, MainTextId::OutputTestValue20Hint},
    {"GBSwTest", TextTable::Main, MainTextId::SwitchingOutputGroup},
    {"PanSw_Test", TextTable::Main, kNoText, MainTextId::TestSwitchLevelHint},
    {"CBSwTypeTest", TextTable::Main, MainTextId::OutputTypeItems,
     MainTextId::TestOutputTypeHint},
    // The permanent write stands apart from the temporary SETs of the groups.
    {"BTSetCalCurrT", TextTable::Main, MainTextId::StoreCalPermanentlyButton,
     MainTextId::StoreCalPermanentlyHint},
};

// The controls of one output and the tags and buttons they stand for.
struct OutputNames {
    // Each name here must match the name used for the same control in kTexts, so the control
    // receives its texts.
    const char* group;
    const char* setpoint;
    const char* setpointLabel;
    const char* cal0;
    const char* cal0Label;
    const char* cal20;
    const char* cal20Label;
    const char* measured;
    const char* measuredLabel;
    const char* step0;
    const char* step20;
    const char* calc0;
    const char* calc20;
    const char* get;
    const char* set;
    const char* set01;
    const char* set20;
    // The tags are passed unchanged to `cal_`'s step and calculate handlers.
    int stepTag0;
    int stepTag20;
    int calcTag0;
    int calcTag20;
    CalButton getButton;
    CalButton setButton;
    CalButton set01Button;
    CalButton set20Button;
};

// Entry 0 and entry 1 match the indices of outputs_ and cal_.outputs.
constexpr std::array<OutputNames, 2> kOutputs{{
    {"GBCalOut1T",
     "ETestCurr1",
     "LTestCurr1",
     "EC1_Cal0mAT",
     "LC1_Cal0mAT",
     "EC1_Cal20mAT",
     "LC1_Cal20mAT",
     "ECalOutMeas1",
     "LCalOutMeas1",
     "UDtmpSetCalOut00_1",
     "UDtmpSetCalOut20_1",
     "BTtmpCalcCalOut01_1",
     "BTtmpCalcCalOut20_1",
     "BTtmpGetCalOut1",
     "BTtmpSetCalOut1",
     "BTtmpSetCalOut01_1",
     "BTtmpSetCalOut20_1",
     100,
     120,
     101,
     120,
     CalButton::BTtmpGetCalOut1,
     CalButton::BTtmpSetCalOut1,
     CalButton::BTtmpSetCalOut01_1,
     CalButton::BTtmpSetCalOut20_1},
    {"GBCalOut2T",
     "ETestCurr2",
     "LTestCurr2",
     "EC2_Cal0mAT",
     "LC2_Cal0mAT",
     "EC2_Cal20mAT",
     "LC2_Cal20mAT",
     "ECalOutMeas2",
     "LCalOutMeas2",
     "UDtmpSetCalOut00_2",
     "UDtmpSetCalOut20_2",
     "BTtmpCalcCalOut01_2",
     "BTtmpCalcCalOut20_2",
     "BTtmpGetCalOut2",
     "BTtmpSetCalOut2",
     "BTtmpSetCalOut01_2",
     "BTtmpSetCalOut20_2",
     200,
     220,
     201,
     220,
     CalButton::BTtmpGetCalOut2,
     CalButton::BTtmpSetCalOut2,
     CalButton::BTtmpSetCalOut01_2,
     CalButton::BTtmpSetCalOut20_2},
}};

// Entry limits: counts for the calibration values, mA (kHz) for set point and measured output.
constexpr std::int32_t kCal0Limit = 4095;
// Cal0 accepts -4095 to 4095, while Cal20 accepts only 0 to 4095 (see EditChange).
constexpr std::int32_t kCal20Limit = 4095;
constexpr double kSetpointLimit = 22.0;
constexpr double kMeasuredLimit = 25.0;
// The pulse time accepts 0 to 10000 ms.
constexpr std::int32_t kPulseLimitMs = 10000;

// An entry is taken only when it was typed, so that leaving a field never changes a value the
// sensor reported; it is held to its limits as on the parameter pages. TestSetpoint and
// MeasuredOut are kept in hundredths.
void TakeHundredths(const QLineEdit* edit, double limit, std::uint16_t& value) {
    // setText in UpdateDialog clears isModified, so after each redraw only fields typed since then
    // are taken. The checked result is rounded with nearbyint, not truncated, before being stored
    // in 16 bits.
    if (edit->isModified()) {
        value = static_cast<std::uint16_t>(std::nearbyint(
            TestLimitsReal(edit->text().toStdString(), 0.0, limit, 0.0, 100.0, value)));
    }
}

void TakeCounts(const QLineEdit* edit, std::int32_t low, std::int32_t high, std::int16_t& value) {
    // The checked integer is narrowed to 16 bits; the limits of ±4095 fit within that range.
    if (edit->isModified()) {
        value = static_cast<std::int16_t>(
            TestLimitsInteger(edit->text().toStdString(), low, high, value));
    }
}

QString HundredthsText(std::uint16_t value) {
    // Stored hundredths are shown with two decimals; for example, 1234 is shown as "12.34".
    return QtText(Format("%.2f", value / 100.0));
}

// An up/down pair: one count per click.
QWidget* StepButtons(QWidget* parent, const char* name, const std::function<void(bool)>& step) {
    // The arrows are named "Up" and "Down" so that UpdateCaptions can find them by name and set
    // their tool tips.
    auto* pair = Named<QWidget>(parent, name);
    auto* layout = new QVBoxLayout(pair);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const bool up : {true, false}) {
        auto* arrow = Named<QToolButton>(pair, up ? "Up" : "Down");
        arrow->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
        arrow->setFixedSize(18, 12);
        // Each arrow's handler keeps its own copy of `step` and of its direction.
        QObject::connect(arrow, &QToolButton::clicked, pair, [step, up] { step(up); });
        layout->addWidget(arrow);
    }
    return pair;
}

} // namespace

ConverterCalTabs::ConverterCalTabs(QWidget* usbPage, QWidget* calPage, Context context,
                                   const Texts& texts, Commands commands)
    : QObject(usbPage), context_(std::move(context)), texts_(texts), commands_(commands),
      cal_(context_.link, context_.settings, context_.types.CurrentType),
      powerBox_(Named<QCheckBox>(usbPage, "ChBPowerUCX907")),
      testInputPanel_(Named<QPushButton>(usbPage, "PanTestInput")),
      pulseTime_(Named<QLineEdit>(usbPage, "ETestInputTime")) {
    // The power box spans row 0. Row 1 holds the test input label, level panel and command button,
    // and row 2 holds the pulse time. Column 3 and row 3 stretch to keep the controls at the top
    // left.
    auto* usb = new QGridLayout(usbPage);
    usb->addWidget(powerBox_, 0, 0, 1, 2);
    usb->addWidget(BuddyLabel(testInputPanel_, "LTestInput"), 1, 0);
    usb->addWidget(testInputPanel_, 1, 1);
    usb->addWidget(CommandButton(commands_.testInput, "BTTestInput", usbPage), 1, 2);
    usb->addWidget(BuddyLabel(pulseTime_, "LTestInputTime"), 2, 0);
    usb->addWidget(pulseTime_, 2, 1);
    usb->setColumnStretch(3, 1);
    usb->setRowStretch(3, 1);
    testInputPanel_->setFixedWidth(40);

    // The two output groups sit side by side, with the switching group below the first and the
    // permanent write button below the second.
    auto* cal = new QGridLayout(calPage);
    cal->addWidget(CreateOutputGroup(calPage, 0), 0, 0);
    cal->addWidget(CreateOutputGroup(calPage, 1), 0, 1);
    cal->addWidget(CreateSwitchGroup(calPage), 1, 0);
    auto* write = Named<QPushButton>(calPage, "BTSetCalCurrT");
    cal->addWidget(write, 1, 1, Qt::AlignLeft | Qt::AlignTop);
    cal->setColumnStretch(2, 1);
    cal->setRowStretch(2, 1);

    // A click triggers the shared action, and the action's toggled signal sets the box. Because
    // setChecked does not emit clicked, the two never loop, and the box starts in the action's
    // current state.
    connect(powerBox_, &QCheckBox::clicked, commands_.power, &QAction::trigger);
    connect(commands_.power, &QAction::toggled, powerBox_, &QCheckBox::setChecked);
    powerBox_->setChecked(commands_.power->isChecked());
    connect(testInputPanel_, &QPushButton::clicked, this, &ConverterCalTabs::PanTestInputClick);
    connect(commands_.testInput, &QAction::triggered, this, &ConverterCalTabs::ALTestInputExecute);
    connect(pulseTime_, &QLineEdit::editingFinished, this, [this] {
        // A pulse time is taken only when typed and is held to 0–10000 ms. UpdateDialog then shows
        // the value actually stored.
        if (pulseTime_->isModified()) {
            context_.settings.testInputPulseMs =
                TestLimitsInteger(pulseTime_->text().toStdString(), 0, kPulseLimitMs,
                                  context_.settings.testInputPulseMs);
        }
        UpdateDialog();
    });
    connect(write, &QPushButton::clicked, this,
            [this] { context_.writeCalibration(cal_.outputs); });
    UpdateCaptions();
}

// Fills outputs_[output], which UpdateCaptions, UpdateDialog and EditChange rely on, so both
// groups must be created before any of them runs. Row 0 holds the set point and the two test
// buttons, rows 1 and 2 hold the calibration values with their arrows and calculate buttons, row 3
// holds the measured output, and row 4 holds GET and SET.
QGroupBox* ConverterCalTabs::CreateOutputGroup(QWidget* page, std::size_t output) {
    const OutputNames& n = kOutputs[output];
    OutputControls& c = outputs_[output];
    c.group = Named<QGroupBox>(page, n.group);
    c.setpoint = Named<QLineEdit>(c.group, n.setpoint);
    c.cal0 = Named<QLineEdit>(c.group, n.cal0);
    c.cal20 = Named<QLineEdit>(c.group, n.cal20);
    c.measured = Named<QLineEdit>(c.group, n.measured);
    c.setpointLabel = BuddyLabel(c.setpoint, n.setpointLabel);
    c.measuredLabel = BuddyLabel(c.measured, n.measuredLabel);
    c.set01 = Named<QPushButton>(c.group, n.set01);
    c.set20 = Named<QPushButton>(c.group, n.set20);
    auto* calc0 = Named<QPushButton>(c.group, n.calc0);
    auto* calc20 = Named<QPushButton>(c.group, n.calc20);
    auto* get = Named<QPushButton>(c.group, n.get);
    auto* set = Named<QPushButton>(c.group, n.set);

    auto* grid = new QGridLayout(c.group);
    grid->addWidget(c.setpointLabel, 0, 0);
    grid->addWidget(c.setpoint, 0, 1);
    grid->addWidget(c.set01, 0, 2);
    grid->addWidget(c.set20, 0, 3);
    grid->addWidget(BuddyLabel(c.cal0, n.cal0Label), 1, 0);
    grid->addWidget(c.cal0, 1, 1);
    // Each click steps one count through `cal_` with this output's tag, then redraws every field.
    grid->addWidget(StepButtons(c.group, n.step0,
                                [this, tag = n.stepTag0](bool up) {
                                    cal_.UDtmpSetCalOutClick(tag, up);
                                    UpdateDialog();
                                }),
                    1, 2);
    grid->addWidget(calc0, 1, 3);
    grid->addWidget(BuddyLabel(c.cal20, n.cal20Label), 2, 0);
    grid->addWidget(c.cal20, 2, 1);
    grid->addWidget(StepButtons(c.group, n.step20,
                                [this, tag = n.stepTag20](bool up) {
                                    cal_.UDtmpSetCalOutClick(tag, up);
                                    UpdateDialog();
                                }),
                    2, 2);
    grid->addWidget(calc20, 2, 3);
    grid->addWidget(c.measuredLabel, 3, 0);
    grid->addWidget(c.measured, 3, 1);
    grid->addWidget(get, 4, 2);
    grid->addWidget(set, 4, 3);

    // Each of the four fields calls EditChange, which takes every modified field of this output in
    // one pass.
    for (QLineEdit* edit : {c.setpoint, c.cal0, c.cal20, c.measured}) {
        connect(edit, &QLineEdit::editingFinished, this, [this, output] { EditChange(output); });
    }
    // GET, SET and the two test value buttons all go through one exchange handler with their own
    // CalButton; the redraw then shows what the exchange left in `cal_`.
    const std::pair<QPushButton*, CalButton> exchanges[] = {
        {get, n.getButton}, {set, n.setButton}, {c.set01, n.set01Button}, {c.set20, n.set20Button}};
    for (const auto& [button, which] : exchanges) {
        connect(button, &QPushButton::clicked, this, [this, which = which] {
            cal_.BTtmpSetGetCalOutClick(which);
            UpdateDialog();
        });
    }
    for (const auto& [button, tag] :
         {std::pair{calc0, n.calcTag0}, std::pair{calc20, n.calcTag20}}) {
        connect(button, &QPushButton::clicked, this, [this, tag = tag] {
            cal_.BTtmpCalcCalOutClick(tag);
            UpdateDialog();
        });
    }
    return c.group;
}

QGroupBox* ConverterCalTabs::CreateSwitchGroup(QWidget* page) {
    switchGroup_ = Named<QGroupBox>(page, "GBSwTest");
    switchLevel_ = Named<QPushButton>(switchGroup_, "PanSw_Test");
    switchType_ = Named<QComboBox>(switchGroup_, "CBSwTypeTest");
    auto* get = Named<QPushButton>(switchGroup_, "BTtmpGetCalSw");
    auto* set = Named<QPushButton>(switchGroup_, "BTtmpSetCalSw");
    switchLevel_->setFixedWidth(40);
    auto* grid = new QGridLayout(switchGroup_);
    grid->addWidget(switchLevel_, 0, 0);
    grid->addWidget(switchType_, 0, 1);
    grid->addWidget(get, 1, 0);
    grid->addWidget(set, 1, 1);
    connect(switchLevel_, &QPushButton::clicked, this, [this] {
        cal_.PanSw_TestClick();
        UpdateDialog();
    });
    // `activated` is sent only for the operator's choice, so the setCurrentIndex in UpdateDialog
    // does not come back here. The item index is cast directly to SwitchTestType, so the comma
    // text items must be in enum order.
    connect(switchType_, &QComboBox::activated, this, [this](int index) {
        cal_.SetSwitchTestType(static_cast<SwitchTestType>(index));
        UpdateDialog();
    });
    for (const auto& [button, which] :
         {std::pair{get, CalButton::BTtmpGetCalSw}, std::pair{set, CalButton::BTtmpSetCalSw}}) {
        connect(button, &QPushButton::clicked, this, [this, which = which] {
            cal_.BTtmpSetGetCalOutClick(which);
            UpdateDialog();
        });
    }
    return switchGroup_;
}

bool ConverterCalTabs::FrequencyOutput(std::size_t output) const {
    // Only the second output can be a frequency output, and only when the type's GBGeneral effect
    // is set.
    return output == 1 && context_.types.effects.GBGeneral;
}

void ConverterCalTabs::UpdateCaptions() {
    ApplyControlTexts(powerBox_->window(), kTexts, texts_);
    // Output 1's mode chooses the titles of both groups. With GBGeneral set, output 0 becomes the
    // current output with mA texts, and output 1 becomes the frequency output with kHz texts and
    // buttons reading "0.1" and "20" followed by the kHz unit text.
    const bool frequency = FrequencyOutput(1);
    for (std::size_t output = 0; output < outputs_.size(); ++output) {
        OutputControls& c = outputs_[output];
        const bool kHz = FrequencyOutput(output);
        const int title =
            frequency ? (output == 0 ? MainTextId::CurrentOutput : MainTextId::FrequencyOutput)
                      : (output == 0 ? MainTextId::Output1 : MainTextId::Output2);
        c.group->setTitle(QtText(texts_.LangText(title)));
        c.setpointLabel->setText(
            QtText(texts_.LangText(kHz ? MainTextId::TestKhz : MainTextId::TestMa)));
        c.setpoint->setToolTip(
            QtText(texts_.LangText(kHz ? MainTextId::TestKhzHint : MainTextId::TestMaHint)));
        c.measuredLabel->setText(
            QtText(texts_.LangText(kHz ? MainTextId::MeasuredKhz : MainTextId::MeasuredMa)));
        const QString unit =
            QtText(texts_.LangText(kHz ? MainTextId::UnitKhz : MainTextId::UnitMa));
        c.set01->setText("0.1" + unit);
        c.set20->setText("20" + unit);
        for (const auto& [arrow, hint] :
             {std::pair{"Up", MainTextId::StepUp}, std::pair{"Down", MainTextId::StepDown}}) {
            // This finds every arrow pair in the group, both the Cal0 pair and the Cal20 pair.
            for (QToolButton* button : c.group->findChildren<QToolButton*>(arrow)) {
                button->setToolTip(QtText(texts_.LangText(hint)));
            }
        }
    }
    // Each group is enabled only when the current type has the matching effect.
    outputs_[0].group->setEnabled(context_.types.effects.GBCalOut1);
    outputs_[1].group->setEnabled(context_.types.effects.GBCalOut2);
    switchGroup_->setEnabled(context_.types.effects.GBGeneral);
    // ApplyControlTexts empties some controls, such as the level panel, so all values are written
    // back here.
    UpdateDialog();
}

void ConverterCalTabs::UpdateDialog() {
    for (std::size_t output = 0; output < outputs_.size(); ++output) {
        const TmpOutputCal& values = cal_.outputs[output];
        OutputControls& c = outputs_[output];
        // Each setText also clears the field's modified flag, so EditChange ignores these values
        // until they are typed again.
        c.setpoint->setText(HundredthsText(values.TestSetpoint));
        c.cal0->setText(QString::number(values.TmpCal0));
        c.cal20->setText(QString::number(values.TmpCal20));
        c.measured->setText(HundredthsText(values.MeasuredOut));
    }
    switchLevel_->setText(QString(QChar(cal_.SwitchTestLevel())));
    // Bit 0x10 wins over bit 0x08; for example, 0x18 selects item 2, 0x08 selects item 1, and
    // neither selects item 0.
    const int type = (cal_.SwitchTestCfg & 0x10) != 0   ? 2
                     : (cal_.SwitchTestCfg & 0x08) != 0 ? 1
                                                        : 0;
    switchType_->setCurrentIndex(type);
    pulseTime_->setText(QString::number(context_.settings.testInputPulseMs));
    ShowTestInput();
}

// Only the fields typed since the last redraw change. The set point and measured output are held
// to 0–22 and 0–25, Cal0 to ±4095, and Cal20 to 0–4095.
void ConverterCalTabs::EditChange(std::size_t output) {
    const OutputControls& c = outputs_[output];
    TmpOutputCal& values = cal_.outputs[output];
    TakeHundredths(c.setpoint, kSetpointLimit, values.TestSetpoint);
    TakeHundredths(c.measured, kMeasuredLimit, values.MeasuredOut);
    TakeCounts(c.cal0, -kCal0Limit, kCal0Limit, values.TmpCal0);
    TakeCounts(c.cal20, 0, kCal20Limit, values.TmpCal20);
    UpdateDialog();
}

void ConverterCalTabs::ShowTestInput() {
    const auto high = context_.power().TestInputHigh();
    // When the power object reports no level, the panel is blank; otherwise it shows H or L.
    testInputPanel_->setText(high ? (*high ? "H" : "L") : "");
}

void ConverterCalTabs::PanTestInputClick() {
    // The panel is redrawn at once, so it shows the level left by the power object after the
    // click.
    context_.power().PanTestInputClick();
    ShowTestInput();
}

void ConverterCalTabs::ALTestInputExecute() {
    // The command goes through the power object, and then the panel shows the resulting level.
    context_.power().ALTestInputExecute();
    ShowTestInput();
}

} // namespace flow::ui
