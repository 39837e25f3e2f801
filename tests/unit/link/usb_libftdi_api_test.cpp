#include "link/libftdi_api.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace flow {
namespace {

// Runs with or without converters attached, and without USB at all: whatever is there must be
// counted without an error, and what is not there must be refused with the proper status.
TEST(UsbLibftdiApi, CountsWhatIsAttachedAndRefusesWhatIsNot) {
    LibftdiApi api;
    int count = -1;
    ASSERT_EQ(api.DeviceCount(count), kFtOk);
    EXPECT_GE(count, 0);

    std::string text = "old";
    EXPECT_EQ(api.DeviceDescription(count, text), kFtDeviceNotFound);
    EXPECT_EQ(api.DeviceSerialNumber(-1, text), kFtDeviceNotFound);
    FtHandle handle = 42;
    EXPECT_EQ(api.Open(count, handle), kFtDeviceNotFound);
    EXPECT_EQ(handle, kNoFtHandle);
}

TEST(UsbLibftdiApi, CallsOnAHandleThatIsNotOpenAreInvalid) {
    LibftdiApi api;
    const FtHandle handle = 7;
    std::array<std::uint8_t, 4> buffer{};
    int n = 0;
    std::uint8_t pins = 0;
    const std::array<std::function<FtStatus()>, 14> calls{
        [&] { return api.Close(handle); },
        [&] { return api.PurgeReceive(handle); },
        [&] { return api.SetBaudRate(handle, 115200); },
        [&] { return api.SetDataCharacteristics(handle, 8, 0, 0); },
        [&] { return api.SetFlowControl(handle, 0, 0x11, 0x13); },
        [&] { return api.SetTimeouts(handle, 1200, 1200); },
        [&] { return api.ClearDtr(handle); },
        [&] { return api.ClearRts(handle); },
        [&] { return api.Write(handle, buffer, n); },
        [&] { return api.Read(handle, buffer, n); },
        [&] { return api.QueueStatus(handle, n); },
        [&] { return api.GetBitMode(handle, pins); },
        [&] { return api.SetBitMode(handle, 0x87, kFtBitModeCbus); },
        [&] { return api.Close(kNoFtHandle); },
    };
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i](), kFtInvalidHandle) << "call " << i;
    }
}

} // namespace
} // namespace flow
