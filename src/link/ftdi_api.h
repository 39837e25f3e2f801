#pragma once

#include "link/ft_status.h"

#include <cstdint>
#include <span>
#include <string>

namespace flow {

// An open converter as the converter layer knows it; 0 is never a valid handle.
using FtHandle = std::uint32_t;
inline constexpr FtHandle kNoFtHandle = 0;

// Line settings in the converter layer's own coding.
inline constexpr std::uint8_t kFtBits8 = 8;
inline constexpr std::uint8_t kFtStopBits1 = 0;
inline constexpr std::uint8_t kFtParityNone = 0;
inline constexpr std::uint16_t kFtFlowNone = 0x0000;
inline constexpr std::uint16_t kFtFlowRtsCts = 0x0100;
inline constexpr std::uint16_t kFtFlowDtrDsr = 0x0200;
inline constexpr std::uint16_t kFtFlowXonXoff = 0x0400;
// Bit-bang on the CBUS pins: the mask's high nibble gives the directions of CBUS3..CBUS0
// (1 = output), its low nibble the levels driven on the outputs.
inline constexpr std::uint8_t kFtBitModeCbus = 0x20;

// The USB converters (FTDI chips) as the program drives them: devices counted and named by a
// 0-based index, opened into a handle, and every call answered with a status.
class FtdiApi {
public:
    virtual ~FtdiApi() = default;

    // Converters attached now; none attached is count 0 with status 0.
    virtual FtStatus DeviceCount(int& count) = 0;
    virtual FtStatus DeviceDescription(int index, std::string& text) = 0;
    virtual FtStatus DeviceSerialNumber(int index, std::string& text) = 0;
    // Whether another program holds the converter now (its serial port is open, or a program
    // has claimed it); asks the system, never the converter, and claims nothing.
    virtual FtStatus DeviceInUse(int index, bool& inUse) = 0;

    virtual FtStatus Open(int index, FtHandle& handle) = 0;
    virtual FtStatus Close(FtHandle handle) = 0;

    // Drops what the converter has received and not handed over yet.
    virtual FtStatus PurgeReceive(FtHandle handle) = 0;
    virtual FtStatus SetBaudRate(FtHandle handle, int baudRate) = 0;
    virtual FtStatus SetDataCharacteristics(FtHandle handle, std::uint8_t wordLength,
                                            std::uint8_t stopBits, std::uint8_t parity) = 0;
    virtual FtStatus SetFlowControl(FtHandle handle, std::uint16_t mode, std::uint8_t xon,
                                    std::uint8_t xoff) = 0;
    // Limits of one Read and one Write; 0 means do not wait.
    virtual FtStatus SetTimeouts(FtHandle handle, int readMs, int writeMs) = 0;
    virtual FtStatus ClearDtr(FtHandle handle) = 0;
    virtual FtStatus ClearRts(FtHandle handle) = 0;

    // `written` is what went out, also when the status reports a failure.
    virtual FtStatus Write(FtHandle handle, std::span<const std::uint8_t> bytes, int& written) = 0;
    // One read of bytes.size() bytes: returns when they are all there or the read time-out has
    // passed, with status 0 and the count read in both cases.
    virtual FtStatus Read(FtHandle handle, std::span<std::uint8_t> bytes, int& read) = 0;
    // Bytes received and waiting to be read; does not wait.
    virtual FtStatus QueueStatus(FtHandle handle, int& available) = 0;

    // The converter's current CBUS pin byte.
    virtual FtStatus GetBitMode(FtHandle handle, std::uint8_t& pins) = 0;
    virtual FtStatus SetBitMode(FtHandle handle, std::uint8_t mask, std::uint8_t mode) = 0;
};

} // namespace flow
