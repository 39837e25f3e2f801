#pragma once

#include "flowsim/flow_model.h"
#include "flowsim/frame.h"
#include "flowsim/frame_sink.h"
#include "flowsim/micros.h"
#include "flowsim/parameter_block.h"
#include "flowsim/records.h"
#include "flowsim/sensor_config.h"

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

namespace flowsim {

enum class Firmware { kApplication, kBootLoader };

// One simulated sensor: application firmware, boot loader, memories and the water it measures.
//
// The bus drives it: it hands over the host's bytes with their arrival times and asks for the
// events due up to a time. The sensor answers through a FrameSink. It answers requests for its
// own address and for address 0; a reply echoes the request's address nibble, so a broadcast is
// answered as "device 0". On a broadcast every sensor carries out the request, but a sensor
// waits address x broadcast_slot before answering and stays silent if another answer has started
// meanwhile, so the lowest address answers and the wire carries at most one reply.
//
// Requests with a wrong checksum, a length that does not fit the command, or a command the
// running firmware does not have are ignored, as are bytes that arrive while the firmware is busy
// (restarting, entering the boot loader, erasing or programming).
class Sensor {
public:
    static constexpr std::size_t kFlashSize = 0x10000;
    static constexpr std::size_t kSramSize = 0x10000;
    static constexpr std::size_t kEepromSize = 512;
    static constexpr std::size_t kM0TableWords = 110;

    // The sensor is powered and its application is running at `now`.
    Sensor(const SensorConfig& config, Micros now);

    // Driven by the bus.
    void Receive(std::uint8_t byte, Micros at);
    std::optional<Micros> NextEventTime() const;
    void RunUntil(Micros t, FrameSink& sink);
    void SetPower(bool on, Micros now);
    void SetTestInput(bool high, Micros now);
    // Brings the volume counter up to `now`.
    void Sync(Micros now);

    // Inspection for tests and tools.
    const SensorConfig& Config() const { return config_; }
    std::uint8_t Address() const { return address_; }
    Firmware CurrentFirmware() const { return firmware_; }
    bool Powered() const { return powered_; }
    // Restarting, entering the boot loader or busy with memory: deaf to the wire.
    bool Busy() const { return transition_.has_value(); }
    // The auto serial mode the application streams, 0 in dialog mode or outside the application.
    int StreamingMode() const;
    const ParameterSettings& Settings() const { return settings_; }
    double Volume() const { return volume_; }
    double ZeroOffset(int channel) const { return channel == 2 ? zero2_ : zero1_; }
    std::uint8_t Breaks() const { return breaks_; }
    bool TestInputHigh() const { return test_input_high_; }
    std::size_t ControlInputActions() const { return control_actions_; }
    std::size_t RequestsAccepted() const { return requests_accepted_; }
    std::uint8_t LastRequestCode() const { return last_code_; }
    Micros ApplicationStart() const { return app_start_; }
    // The measurement the firmware would report at `now`.
    Snapshot Measure(Micros now) const;

    std::span<std::uint8_t> CodeFlash() { return flash_; }
    std::span<const std::uint8_t> CodeFlash() const { return flash_; }
    std::span<std::uint8_t> Sram() { return sram_; }
    std::span<const std::uint8_t> Sram() const { return sram_; }
    std::span<std::uint8_t> Eeprom() { return eeprom_; }
    std::span<const std::uint8_t> Eeprom() const { return eeprom_; }

    // Test controls.
    void SetFlowProfile(const FlowProfile& profile) { model_.SetProfile(profile); }
    // A lost ultrasonic signal: flow errors, no flow values.
    void SetSignalLost(bool lost) { signal_lost_ = lost; }
    // Recomputes the parameter block checksum after a test patched the block in CodeFlash().
    void SealParameterBlock();

private:
    using Handler = void (Sensor::*)(const Request&);
    struct Command {
        std::uint8_t code;
        std::size_t min_payload;
        std::size_t max_payload;
        Handler handler;
    };
    struct Transition {
        Micros at;
        Firmware next;
        bool start_application;
    };
    struct Outgoing {
        Micros at;
        std::vector<std::uint8_t> frame;
        std::optional<Micros> quiet_since;
    };
    struct Incoming {
        Micros at;
        std::uint8_t byte;
    };
    struct OutputCal {
        std::int16_t cal0 = 0;
        std::int16_t cal20 = 0;
        std::uint16_t setpoint = 0;
        std::uint8_t config = 0;
    };

    static std::span<const Command> ApplicationCommands();
    static std::span<const Command> BootCommands();

    void OnByte(std::uint8_t byte, Micros at);
    void Dispatch(const Request& request);
    void StartApplication(Micros at);
    void StopApplication(Micros at);
    void BecomeBusy(Micros until, Firmware next, bool start_application);
    void EmitRecord(Micros at, FrameSink& sink);
    Micros StreamInterval() const;
    std::vector<std::uint8_t> StreamVariables() const;
    void WriteM0Tables(Micros at);
    double ReportedFlow(const Sample& sample, int channel) const;
    void AutoZero(Micros at);
    std::uint8_t ZeroWarnings(Micros at) const;
    void ControlInputAction(Micros at);

    // Replies leave reply_latency after `ready`; on broadcasts after the listen slot too.
    void Queue(const Request& request, std::vector<std::uint8_t> frame, Micros ready);
    void ReplyData(const Request& request, std::span<const std::uint8_t> payload);
    void ReplyAck(const Request& request, Micros ready);

    // Application commands (sensor_app_commands.cpp).
    void OnMeasuredData(const Request& request);
    void OnMeasuredDataSelect(const Request& request);
    void OnResetVolume(const Request& request);
    void OnReadIdent(const Request& request);
    void OnSetBreaks(const Request& request);
    void OnGetBreaks(const Request& request);
    void OnOutputCalibration(const Request& request);
    void OnZeroAuto(const Request& request);
    void OnZeroDirect(const Request& request);
    void OnZeroCombined(const Request& request);
    void OnStartBoot(const Request& request);

    // Commands of both firmwares and of the boot loader (sensor_boot_commands.cpp).
    void OnPing(const Request& request);
    void OnRestart(const Request& request);
    void OnBootIdent(const Request& request);
    void OnStayInBoot(const Request& request);
    void OnReadMemory(const Request& request);
    void OnWriteMemory(const Request& request);
    void OnEraseFlash(const Request& request);

    std::span<std::uint8_t> MemoryOf(std::uint8_t code);
    bool InBootSector(std::uint32_t address, std::size_t count) const;

    SensorConfig config_;
    std::vector<std::uint8_t> flash_;
    std::vector<std::uint8_t> sram_;
    std::vector<std::uint8_t> eeprom_;
    FlowModel model_;
    FrameReceiver receiver_;

    bool powered_ = true;
    Firmware firmware_ = Firmware::kApplication;
    std::optional<Transition> transition_;
    std::deque<Incoming> input_;
    std::deque<Outgoing> outbox_;
    std::optional<Micros> next_record_;

    ParameterSettings settings_;
    std::uint8_t address_ = 1;
    bool measuring_ = false; // the application is up and integrating the volume
    Micros app_start_ = 0;
    double zero1_ = 0.0;
    double zero2_ = 0.0;
    double volume_ = 0.0;
    std::int64_t volume_cycle_ = 0;
    std::uint8_t breaks_ = 0;
    std::uint8_t stream_sequence_ = 0;
    std::array<OutputCal, 2> outputs_{};
    std::uint8_t switch_config_ = 0;
    bool signal_lost_ = false;
    bool test_input_high_ = true;
    Micros test_input_low_since_ = 0;
    std::size_t control_actions_ = 0;
    std::size_t requests_accepted_ = 0;
    std::uint8_t last_code_ = 0;
};

} // namespace flowsim
