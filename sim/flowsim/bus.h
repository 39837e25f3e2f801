#pragma once

#include "flowsim/converter_pins.h"
#include "flowsim/faults.h"
#include "flowsim/frame_sink.h"
#include "flowsim/line.h"
#include "flowsim/micros.h"
#include "flowsim/sensor.h"
#include "flowsim/sensor_config.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace flowsim {

// An RS485 bus with simulated sensors behind a USB converter, as the host sees it.
//
// Time is virtual, in microseconds, and only moves when the caller says so: HostWrite and
// AdvanceTo run the model up to their time stamp (earlier stamps count as "now"). Read and
// Available see the bytes that have arrived by then. NextByteTime tells a caller with a
// virtual clock how far it may skip; it is exact for bytes already on their way and otherwise
// the time of the next event that may produce some (a caller simply asks again).
//
// Paced, both directions run at 115200 baud: each byte takes about 86.8 us and frames queue
// behind each other. Unpaced, a frame arrives at once, which keeps tests short.
//
// The converter powers the sensors through its CBUS pins (ConverterKind says how); a sensor
// without power neither listens nor talks, and switching it on boots its application.
class Bus final : private FrameSink {
public:
    explicit Bus(bool paced = false, ConverterKind converter = ConverterKind::kPowerAndTestInput);

    // The new sensor is powered (when the converter powers the bus) and its application runs.
    Sensor& AddSensor(const SensorConfig& config);
    std::size_t SensorCount() const { return sensors_.size(); }
    Sensor& sensor(std::size_t index) { return *sensors_.at(index); }

    void HostWrite(std::span<const std::uint8_t> bytes, Micros now);
    void AdvanceTo(Micros now);
    std::size_t Read(std::span<std::uint8_t> out);
    std::size_t Available() const;
    void Purge();
    std::optional<Micros> NextByteTime() const;
    Micros Now() const { return now_; }
    bool Paced() const { return line_.Paced(); }

    // CBUS bit-bang of the converter: pin byte with directions in the high nibble.
    std::uint8_t ReadPins() const { return pins_.Read(); }
    void SetPins(std::uint8_t mask, std::uint8_t mode);
    std::string ConverterSerial() const { return pins_.SerialNumber(); }
    bool SensorsPowered() const { return pins_.SensorPowered(); }

    Faults& faults() { return faults_; }

private:
    bool Transmit(std::vector<std::uint8_t> frame, Micros at,
                  std::optional<Micros> quiet_since) override;
    void RunUntil(Micros t);

    Line line_;
    ConverterPins pins_;
    Faults faults_;
    std::vector<std::unique_ptr<Sensor>> sensors_;
    Micros now_ = 0;
    Micros host_line_free_ = 0;
};

} // namespace flowsim
