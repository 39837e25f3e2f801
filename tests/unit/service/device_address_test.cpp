/*
 * Checks that service exchanges use the address the built-in type allows, not just the configured
 * device address. With device address 3, type 0 sends 0xF1 as the first frame byte and type 1
 * sends 0xF3. This holds for the break read, the calibration read and the M0 table read alike.
 */
#include "device/mem_images.h"
#include "service/debug_breaks.h"
#include "service/m0_table.h"
#include "service/output_calibration.h"
#include "service_fixture.h"

#include <functional>

namespace flow::test {
namespace {

class DeviceAddressTest : public ServiceTest {};

TEST_F(DeviceAddressTest, ServiceExchangesGoToTheAddressTheTypeAllows) {
    settings.deviceAddress = 3;
    DeviceMemory memory;
    DebugBreaks breaks(link, settings, type);
    OutputCalibration cal(link, settings, type);
    const std::pair<const char*, std::function<void()>> operations[] = {
        {"breaks", [&] { breaks.ALGetBreakExecute(); }},
        {"cal", [&] { cal.BTtmpSetGetCalOutClick(CalButton::BTtmpGetCalOut1); }},
        {"m0", [&] { ALReadM0TabExecute(link, memory, settings, type, 0x400, 0x500, {}); }},
    };
    // Without RS485 addressing a sensor answers to address 1 only.
    for (const auto& [typeIndex, startByte] : {std::pair{0, 0xF1}, std::pair{1, 0xF3}}) {
        type = BuiltInType(typeIndex);
        for (const auto& [name, operation] : operations) {
            ScriptedTransport& wire = AttachScripted();
            // No reply is scripted, so each operation's result is ignored and only the first byte
            // it wrote is checked.
            operation();
            ASSERT_FALSE(wire.written.empty()) << name;
            EXPECT_EQ(wire.written[0], startByte) << name << " with " << type.TextV;
        }
    }
}

} // namespace
} // namespace flow::test
