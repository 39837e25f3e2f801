#pragma once

#include "link/ftdi_api.h"

#include <map>
#include <memory>

struct ftdi_context;

namespace flow {

// The converters through libftdi: FTDI's UART chips (vendor 0x0403, products 0x6001, 0x6010,
// 0x6011, 0x6014, 0x6015), numbered in the order of their place on the USB bus so a number
// names the same converter from one call to the next. Opening one takes it from the kernel's
// serial driver, which gets it back on closing; a converter that another program holds is
// neither opened nor taken from its driver. An unplugged converter answers with an I/O error
// until it is closed.
class LibftdiApi final : public FtdiApi {
public:
    LibftdiApi();
    ~LibftdiApi() override;
    LibftdiApi(const LibftdiApi&) = delete;
    LibftdiApi& operator=(const LibftdiApi&) = delete;

    FtStatus DeviceCount(int& count) override;
    FtStatus DeviceDescription(int index, std::string& text) override;
    FtStatus DeviceSerialNumber(int index, std::string& text) override;
    FtStatus DeviceInUse(int index, bool& inUse) override;
    FtStatus Open(int index, FtHandle& handle) override;
    FtStatus Close(FtHandle handle) override;
    FtStatus PurgeReceive(FtHandle handle) override;
    FtStatus SetBaudRate(FtHandle handle, int baudRate) override;
    FtStatus SetDataCharacteristics(FtHandle handle, std::uint8_t wordLength, std::uint8_t stopBits,
                                    std::uint8_t parity) override;
    FtStatus SetFlowControl(FtHandle handle, std::uint16_t mode, std::uint8_t xon,
                            std::uint8_t xoff) override;
    FtStatus SetTimeouts(FtHandle handle, int readMs, int writeMs) override;
    FtStatus ClearDtr(FtHandle handle) override;
    FtStatus ClearRts(FtHandle handle) override;
    FtStatus Write(FtHandle handle, std::span<const std::uint8_t> bytes, int& written) override;
    FtStatus Read(FtHandle handle, std::span<std::uint8_t> bytes, int& read) override;
    FtStatus QueueStatus(FtHandle handle, int& available) override;
    FtStatus GetBitMode(FtHandle handle, std::uint8_t& pins) override;
    FtStatus SetBitMode(FtHandle handle, std::uint8_t mask, std::uint8_t mode) override;

private:
    struct ContextDeleter {
        void operator()(ftdi_context* context) const;
    };
    using Context = std::unique_ptr<ftdi_context, ContextDeleter>;
    struct Device;

    Device* Find(FtHandle handle);
    ftdi_context* ListingContext();
    FtStatus ListText(int index, bool serialNumber, std::string& text);
    FtStatus Poll(Device& device);

    // For counting and naming converters; made when first needed, none without USB.
    Context listing_;
    std::map<FtHandle, std::unique_ptr<Device>> devices_;
    FtHandle nextHandle_ = kNoFtHandle + 1;
};

} // namespace flow
