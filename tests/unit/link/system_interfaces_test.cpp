/*
 * Checks how SystemInterfaces combines FTDI converters from a fake API with a fixed list of serial
 * ports. Interfaces builds the menu entries from the two sources and opens the lowest one.
 * Switching entries with NewComX also updates the converter's test-input and supply flags. A
 * separate test checks ScanAheadOnce: the first scan runs ahead on a worker thread, and every
 * later call scans again.
 */
#include "link/system_interfaces.h"

#include "fake_ftdi_api.h"
#include "scripted_prompts.h"

#include <QSocketNotifier>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace flow {
namespace {

class SystemInterfacesTest : public ::testing::Test {
protected:
    // Menu captions in list order, as the user would see them.
    std::vector<std::string> Captions() const {
        std::vector<std::string> captions;
        for (const InterfaceItem& item : interfaces_.items()) {
            captions.push_back(MenuCaption(item));
        }
        return captions;
    }

    Texts texts_{Language::English};
    Reporter reporter_{texts_};
    test::ScriptedPrompts prompts_;
    VirtualWaiter waiter_;
    test::FakeFtdiApi ftdi_{waiter_};
    // The serial scan is fixed: one port without a stable name and one with, so the captions show
    // both forms.
    SystemInterfaces backends_{texts_, reporter_, prompts_, waiter_, &ftdi_, [] {
                                   return std::vector<SerialPortName>{
                                       {"ttyS3", ""}, {"ttyUSB7", "usb-Maker_Adapter_X7-if00"}};
                               }};
    Link link_{texts_, reporter_, waiter_};
    // Declared after link_ and backends_, which it takes by reference.
    Interfaces interfaces_{link_, prompts_, backends_};
};

TEST_F(SystemInterfacesTest, ConvertersNoOtherProgramHoldsComeFirstAndTheLowestIsOpened) {
    ftdi_.AddDevice({"FT232R USB UART", "A1", kFtOk, 0});
    ftdi_.AddDevice({"Busy elsewhere", "B2", kFtDeviceNotOpened, 0, true});
    // The busy converter is skipped, so the list numbers the free ones USB1 and USB3 by their
    // device position and then adds the serial ports.
    ftdi_.AddDevice({"FT230X Basic UART", "C9013", kFtOk, 0x0F});
    interfaces_.Reset_COM_USB();

    // A serial port with a stable name shows that name in parentheses after two spaces.
    EXPECT_EQ(Captions(), (std::vector<std::string>{"USB1", "USB3", "ttyS3",
                                                    "ttyUSB7  (usb-Maker_Adapter_X7-if00)"}));
    EXPECT_EQ(interfaces_.checked(), 0u);
    EXPECT_EQ(link_.InterfaceName(), "USB1");
    EXPECT_TRUE(link_.IsOpen());
    EXPECT_EQ(reporter_.panel(Reporter::kInterfacePanel), "USB1: FT232R USB UART / SN: A1");
    EXPECT_FALSE(backends_.testInputHigh());
    EXPECT_FALSE(backends_.supplyOn()) << "this converter does not switch the supply";
    EXPECT_TRUE(prompts_.asked().empty()) << "a converter busy elsewhere is no error to show";

    // NewComX takes a position in the list: 1 is USB3, whose serial number contains 9013, so its
    // test input goes high and the supply is switched on.
    interfaces_.NewComX(1);
    EXPECT_EQ(link_.InterfaceName(), "USB3");
    EXPECT_EQ(reporter_.panel(Reporter::kInterfacePanel), "USB3: FT230X Basic UART / SN: C9013");
    EXPECT_TRUE(backends_.testInputHigh()) << "the converter drives its test input high";
    EXPECT_TRUE(backends_.supplyOn()) << "opening reset the chip; the supply is switched on";

    // Switching to a serial port clears both converter flags.
    interfaces_.NewComX(2);
    EXPECT_EQ(link_.kind(), InterfaceKind::Serial);
    EXPECT_FALSE(backends_.testInputHigh());
    EXPECT_FALSE(backends_.supplyOn());
}

TEST_F(SystemInterfacesTest, WithoutConvertersTheSerialPortsAreListed) {
    // A failing device count gives no converters and no prompt; only the serial ports are listed,
    // and the first of them is opened.
    ftdi_.Fail("DeviceCount", kFtIoError);
    interfaces_.Reset_COM_USB();
    EXPECT_EQ(Captions(),
              (std::vector<std::string>{"ttyS3", "ttyUSB7  (usb-Maker_Adapter_X7-if00)"}));
    EXPECT_EQ(link_.InterfaceName(), "ttyS3");
    EXPECT_TRUE(prompts_.asked().empty());
}

// Static store for CollectWarning, which as a plain function pointer cannot capture anything.
std::vector<std::string>& Warnings() {
    static std::vector<std::string> warnings;
    return warnings;
}

void CollectWarning(QtMsgType /*type*/, const QMessageLogContext& /*context*/,
                    const QString& message) {
    Warnings().push_back(message.toStdString());
}

TEST(ScanAheadOnceTest, TheFirstCallGetsTheScanBegunAheadOnAWorkerAndLaterCallsScanAnew) {
    std::atomic<int> scans = 0;
    std::thread::id scannedOn;
    // Counts the scans and names each result after its number. Only the first scan records its
    // thread and makes a socket notifier.
    const SerialPortScan counting = [&scans, &scannedOn] {
        const int number = ++scans;
        if (number == 1) {
            scannedOn = std::this_thread::get_id();
            // What opening a serial port does: watch its descriptor for input.
            int ends[2];
            EXPECT_EQ(pipe(ends), 0);
            // The notifier lives only until the end of this block; any warning Qt prints about it
            // goes to CollectWarning.
            const QSocketNotifier watch(ends[0], QSocketNotifier::Read);
            close(ends[0]);
            close(ends[1]);
        }
        return std::vector<SerialPortName>{{"ttyS" + std::to_string(number), ""}};
    };
    Warnings().clear();
    // Installed before ScanAheadOnce starts its worker and restored after the first result, so it
    // covers the worker's whole first scan.
    const QtMessageHandler before = qInstallMessageHandler(CollectWarning);
    const SerialPortScan scan = ScanAheadOnce(counting);
    EXPECT_EQ(scan().front().name, "ttyS1");
    qInstallMessageHandler(before);
    EXPECT_TRUE(Warnings().empty())
        << "the worker opens ports, which watch them through Qt: " << Warnings().front();
    EXPECT_NE(scannedOn, std::this_thread::get_id());
    EXPECT_EQ(scan().front().name, "ttyS2") << "a later scan finds the ports of its own time";
    EXPECT_EQ(scan().front().name, "ttyS3");
    // Exactly three scans: the scan run ahead served the first call, and each later call ran one
    // of its own.
    EXPECT_EQ(scans, 3);
}

} // namespace
} // namespace flow
