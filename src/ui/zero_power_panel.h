#pragma once

#include "core/prompts.h"
#include "core/settings.h"
#include "core/texts.h"
#include "link/link.h"
#include "measurement/meas_cycle.h"
#include "sensor/sensor_types.h"
#include "service/sensor_power.h"
#include "service/zero_point.h"

#include <QWidget>

#include <optional>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace flow::ui {

// The zero point group ("GBZeroPoint") with its offset field and the four zero actions, and the
// POWER button beside it, bound to the sensor's zero offset and the converter's supply pin.
class ZeroPowerPanel final : public QWidget {
    Q_OBJECT

public:
    struct Context {
        Link& link;
        Prompts& prompts;
        const Settings& settings;
        const SensorTypes& types;
        const MeasCycle& cycle;
    };
    struct Commands {
        QAction* get;
        QAction* automatic;
        QAction* absolute;
        QAction* relative;
        QAction* power;
    };

    ZeroPowerPanel(Context context, const Texts& texts, Commands commands,
                   QWidget* parent = nullptr);

    void UpdateCaptions();
    // EAbsOffset shows the zero value in the display flow unit.
    void UpdateDialog();
    // Another interface is in use: its converter decides what the supply pin can do,
    // `testInputHigh` is the level it set its test input to on opening and `powerOn` whether it
    // switched the supply on then.
    void InterfaceChanged(std::optional<bool> testInputHigh, bool powerOn = false);
    // SwitchSensorPower: also at start-up.
    void SwitchSensorPower(bool on);
    // The supply and test input of the converter in use.
    SensorPower& power() { return *power_; }
    // The zero value (µl/s) as the last zero exchange with the sensor left it; nothing before one.
    std::optional<float> ZeroRead() const { return zeroRead_; }

private:
    ZeroSetup Setup() const;
    void RunZero(ZeroMode mode);
    void EditChange();

    Context context_;
    const Texts& texts_;
    Commands commands_;
    ZeroPoint zero_;
    std::optional<SensorPower> power_;
    std::optional<float> zeroRead_;
    QGroupBox* group_;
    QLabel* offsetLabel_;
    QLineEdit* offset_;
    QCheckBox* zeroFloat_;
};

} // namespace flow::ui
