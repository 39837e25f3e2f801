/*
 * Answers the boot loader's request codes through a second code-to-handler table. One pair of read
 * and write handlers serves flash, SRAM and EEPROM, and MemoryOf picks the memory from the request
 * code. Addresses come as 24-bit big-endian values in the first three payload bytes. Writes and
 * erases make the sensor busy for the time given in Timings and acknowledge at that moment. Flash
 * writes and erases refuse the 1 KiB boot sector that starts at type.acb.
 */
#include "flowsim/sensor.h"

#include "flowsim/bytes.h"

#include <algorithm>
#include <array>

namespace flowsim {

namespace {

// Most bytes per read, the erase unit, and the alignment an erase address needs.
constexpr std::size_t kBlockSize = 64;
// Length of the boot sector counted from acb; ValidateConfig checks the same 1024-byte span.
constexpr std::uint32_t kBootSectorSize = 1024;

enum MemoryCode : std::uint8_t {
    kReadFlash = 0x11,
    kWriteSram = 0x12,
    kWriteFlash = 0x13,
    kEraseFlash = 0x14,
    kReadSram = 0x17,
    kWriteEeprom = 0x18,
    kReadEeprom = 0x19,
};

} // namespace

std::span<const Sensor::Command> Sensor::BootCommands() {
    static constexpr Command kCommands[] = {
        {kReadFlash, 4, 4, &Sensor::OnReadMemory},
        {kWriteSram, 4, 67, &Sensor::OnWriteMemory},
        {kWriteFlash, 4, 67, &Sensor::OnWriteMemory},
        {kEraseFlash, 3, 3, &Sensor::OnEraseFlash},
        {0x15, 0, 0, &Sensor::OnBootIdent},
        {0x16, 0, 0, &Sensor::OnRestart},
        {kReadSram, 4, 4, &Sensor::OnReadMemory},
        {kWriteEeprom, 4, 67, &Sensor::OnWriteMemory},
        {kReadEeprom, 4, 4, &Sensor::OnReadMemory},
        {0x22, 0, 0, &Sensor::OnStayInBoot},
        {0x29, 0, 0, &Sensor::OnPing},
    };
    return kCommands;
}

void Sensor::OnPing(const Request& request) {
    ReplyAck(request, request.end);
}

void Sensor::OnRestart(const Request& request) {
    StopApplication(request.end);
    outbox_.clear();
    BecomeBusy(request.end + config_.timings.restart, Firmware::kApplication, true);
}

// Start boot while already in the boot loader: nothing to change and no reply.
void Sensor::OnStayInBoot(const Request&) {}

void Sensor::OnBootIdent(const Request& request) {
    const SensorType& t = config_.type;
    std::vector<std::uint8_t> reply{config_.ident.boot_type,
                                    static_cast<std::uint8_t>(config_.ident.boot_version)};
    AppendBe16(reply, t.acb);
    AppendBe16(reply, config_.ident.mcu_type);
    // The ranges the boot loader serves: application area, EEPROM, SRAM, block size.
    AppendBe16(reply, 0x0000);
    // E.g. the default acb 0xFC00 reports an application area of 0x0000..0xFBFF.
    AppendBe16(reply, static_cast<std::uint16_t>(t.acb - 1));
    AppendBe16(reply, static_cast<std::uint16_t>(kEepromSize - 1));
    AppendBe16(reply, static_cast<std::uint16_t>(kSramSize - 1));
    reply.push_back(static_cast<std::uint8_t>(kBlockSize));
    reply.push_back(0xFF);
    ReplyData(request, reply);
}

// Any code not listed falls to SRAM, including the application table's 0x12 and 0x17, which share
// values with kWriteSram and kReadSram.
std::span<std::uint8_t> Sensor::MemoryOf(std::uint8_t code) {
    switch (code) {
    case kReadFlash:
    case kWriteFlash:
    case kEraseFlash:
        return flash_;
    case kReadEeprom:
    case kWriteEeprom:
        return eeprom_;
    default:
        return sram_;
    }
}

// Half-open overlap of [address, address+count) with [acb, acb+1024). With acb 0xFC00, a 64-byte
// span at 0xFBC0 ends just below and passes, while one at 0xFBC1 overlaps.
bool Sensor::InBootSector(std::uint32_t address, std::size_t count) const {
    const std::uint32_t boot = config_.type.acb;
    return address < boot + kBootSectorSize && boot < address + count;
}

// Addresses wrap at the end of a memory as the controller's address lines do; the reply names
// the address that was asked for.
void Sensor::OnReadMemory(const Request& request) {
    const std::span<const std::uint8_t> p(request.payload);
    // A count outside 1..64 gets no reply.
    const std::size_t count = p[3];
    if (count < 1 || count > kBlockSize) {
        return;
    }
    const std::span<const std::uint8_t> memory = MemoryOf(request.code);
    const std::uint32_t address = GetBe24(p, 0);
    std::vector<std::uint8_t> reply(p.begin(), p.begin() + 3);
    for (std::size_t i = 0; i < count; ++i) {
        // E.g. reading 4 bytes two before the end returns the last two bytes, then the first two.
        reply.push_back(memory[(address + i) % memory.size()]);
    }
    ReplyData(request, reply);
}

// Code flash only clears bits when programmed: a block must be erased before it takes new data,
// as on the real part. The boot loader does not touch its own sector.
void Sensor::OnWriteMemory(const Request& request) {
    const std::span<const std::uint8_t> p(request.payload);
    const std::span<const std::uint8_t> data = p.subspan(3);
    const std::span<std::uint8_t> memory = MemoryOf(request.code);
    // Wrapped once here; flash then refuses any write that would run past the end, while the other
    // memories wrap byte by byte.
    const std::uint32_t address = GetBe24(p, 0) % static_cast<std::uint32_t>(memory.size());
    const Timings& timings = config_.timings;
    Micros work = timings.sram_write;
    if (request.code == kWriteFlash) {
        if (InBootSector(address, data.size()) || address + data.size() > memory.size()) {
            return;
        }
        for (std::size_t i = 0; i < data.size(); ++i) {
            // ANDing lets programming only clear bits, so a block erased to 0xFF takes any data.
            memory[address + i] &= data[i];
        }
        work = timings.flash_write;
    } else {
        for (std::size_t i = 0; i < data.size(); ++i) {
            memory[(address + i) % memory.size()] = data[i];
        }
        if (request.code == kWriteEeprom) {
            // EEPROM time scales with length: 4 bytes take 4 × 3400 = 13600 us with the defaults.
            work = timings.eeprom_write_byte * static_cast<Micros>(data.size());
        }
    }
    const Micros done = request.end + work;
    // The firmware stays as it is; the acknowledgement leaves only when the work is done.
    BecomeBusy(done, firmware_, false);
    ReplyAck(request, done);
}

void Sensor::OnEraseFlash(const Request& request) {
    const std::uint32_t address = GetBe24(request.payload, 0) % kFlashSize;
    // The address must fall on a 64-byte block boundary outside the boot sector; otherwise nothing
    // is erased and no reply is sent.
    if (address % kBlockSize != 0 || InBootSector(address, kBlockSize)) {
        return;
    }
    std::fill_n(flash_.begin() + address, kBlockSize, 0xFF);
    const Micros done = request.end + config_.timings.flash_erase;
    BecomeBusy(done, firmware_, false);
    ReplyAck(request, done);
}

} // namespace flowsim
