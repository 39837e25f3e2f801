#pragma once

#include "core/settings.h"
#include "core/texts.h"
#include "link/link.h"
#include "sensor/sensor_types.h"
#include "service/output_calibration.h"

#include <QObject>

#include <array>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace flow {
class SensorPower;
}

namespace flow::ui {

// The tabs "TSUSBConv" (the converter's supply and test input pins) and "TSTestCal" (temporary
// calibration of both analog outputs and the switching output test).
class ConverterCalTabs final : public QObject {
    Q_OBJECT

public:
    struct Context {
        Link& link;
        Settings& settings;
        const SensorTypes& types;
        // The supply and test input of the converter in use.
        std::function<SensorPower&()> power;
        // BTSetCalCurrT: the output calibration write of the parameter block.
        std::function<void(const std::array<TmpOutputCal, 2>&)> writeCalibration;
    };
    struct Commands {
        QAction* power;     // ALPowerOn
        QAction* testInput; // ALTestInput
    };

    ConverterCalTabs(QWidget* usbPage, QWidget* calPage, Context context, const Texts& texts,
                     Commands commands);

    void UpdateCaptions();
    // The temporary values, the switching output under test and the pulse time as held.
    void UpdateDialog();

    const OutputCalibration& calibration() const { return cal_; }

public slots:
    void PanTestInputClick();
    void ALTestInputExecute();

private:
    struct OutputControls {
        QGroupBox* group;
        QLineEdit* setpoint;
        QLineEdit* cal0;
        QLineEdit* cal20;
        QLineEdit* measured;
        QLabel* setpointLabel;
        QLabel* measuredLabel;
        QPushButton* set01;
        QPushButton* set20;
    };

    QGroupBox* CreateOutputGroup(QWidget* page, std::size_t output);
    QGroupBox* CreateSwitchGroup(QWidget* page);
    void EditChange(std::size_t output);
    void ShowTestInput();
    bool FrequencyOutput(std::size_t output) const;

    Context context_;
    const Texts& texts_;
    Commands commands_;
    OutputCalibration cal_;
    QCheckBox* powerBox_;
    QPushButton* testInputPanel_;
    QLineEdit* pulseTime_;
    std::array<OutputControls, 2> outputs_{};
    QGroupBox* switchGroup_ = nullptr;
    QPushButton* switchLevel_ = nullptr;
    QComboBox* switchType_ = nullptr;
};

} // namespace flow::ui
