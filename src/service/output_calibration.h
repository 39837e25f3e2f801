#pragma once

#include "core/settings.h"
#include "link/link.h"
#include "parameters/parameter_record.h"
#include "sensor/sensor_type.h"

#include <array>
#include <cstdint>

namespace flow {

// The temporary calibration of one analog output: what the sensor uses at once, apart from the
// permanent values of the parameter block.
struct TmpOutputCal {
    std::int16_t TmpCal0 = 0;       // sensor counts
    std::int16_t TmpCal20 = 0;      // sensor counts
    std::uint16_t TestSetpoint = 0; // 0.01 mA (0.01 kHz for a frequency output)
    std::uint16_t MeasuredOut = 0;  // 0.01 mA (0.01 kHz), as the operator measured it
};

enum class CalChannel : std::uint8_t { Output1 = 0, Output2 = 1, Switch = 2 };

// The buttons that run one calibration exchange.
enum class CalButton {
    BTtmpGetCalOut1,
    BTtmpSetCalOut1,
    BTtmpGetCalOut2,
    BTtmpSetCalOut2,
    BTtmpGetCalSw,
    BTtmpSetCalSw,
    BTtmpSetCalOut01_1,
    BTtmpSetCalOut20_1,
    BTtmpSetCalOut01_2,
    BTtmpSetCalOut20_2,
};

// Items of CBSwTypeTest.
enum class SwitchTestType { Pnp = 0, Npn = 1, PushPull = 2 };

inline constexpr std::uint8_t kCalOutputWriteConfig = 2;
// Bits of SwitchTestCfg that travel: the level (0) and the output type (3, 4).
inline constexpr std::uint8_t kSwitchConfigMask = 0x19;

// The output calibration of the test page: temporary values of both outputs and the switching
// output under test, exchanged with command 0x2D with the sensor that `settings` and the
// selected `type` address.
class OutputCalibration {
public:
    OutputCalibration(Link& link, const Settings& settings, const tSensorType& type)
        : link_(link), settings_(settings), type_(type) {}

    bool TransferCalOut(bool write, CalChannel channel, std::uint8_t config);
    // One of the GET/SET buttons, with its summary line.
    bool BTtmpSetGetCalOutClick(CalButton button);
    // Up/down buttons by tag (100, 120, 200, 220): one count, then written.
    bool UDtmpSetCalOutClick(int tag, bool up);
    // "X = ??" buttons by tag (101, 120, 201, 220): computed from MeasuredOut, not sent.
    void BTtmpCalcCalOutClick(int tag);

    // PanSw_Test: clears bits 1 and 2 and inverts the level under test.
    void PanSw_TestClick();
    void SetSwitchTestType(SwitchTestType type);
    // The level PanSw_Test shows.
    char SwitchTestLevel() const { return (SwitchTestCfg & 1U) != 0 ? 'H' : 'L'; }

    std::array<TmpOutputCal, 2> outputs{};
    std::uint8_t SwitchTestCfg = 0;

private:
    Link& link_;
    const Settings& settings_;
    const tSensorType& type_;
};

// BTSetCalCurrT writes the temporary values as the permanent ones: they go into the record the
// calibration write takes its output calibration group from.
void CopyTmpCalToRecord(const std::array<TmpOutputCal, 2>& outputs, ParameterRecord& record);

} // namespace flow
