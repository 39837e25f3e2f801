/*
 * Checks UsbConverters against a fake FTDI API that records every call and can fail any call by
 * name. Scanning lists the converters no other program holds, without opening any, and puts each
 * found one on the interface panel. Opening applies the line settings in a fixed order, closes the
 * converter at the first setting that fails, and for some serial numbers sets the pins that
 * control the sensor supply and test input. Each wrapper call shows an error dialog on failure
 * until the first scan turns FtErrorDialogs off. PanelRecorder keeps every panel change, so the
 * order of panel updates can be checked.
 */
#include "core/main_text_ids.h"
#include "link/usb_converters.h"

#include "fake_ftdi_api.h"
#include "link/link.h"
#include "scripted_prompts.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace flow {
namespace {

using Calls = std::vector<std::string>;

// Keeps every text put on the interface panel, in order, whereas Reporter::panel shows only the
// latest; other panels and all messages are ignored.
class PanelRecorder final : public Reporter::Listener {
public:
    void PanelChanged(int panel, const std::string& text, ReportKind /*kind*/) override {
        if (panel == Reporter::kInterfacePanel) {
            panel0.push_back(text);
        }
    }
    void MessageAdded(const std::string&, ReportKind) override {}
    void MessagesCleared() override {}

    std::vector<std::string> panel0;
};

class UsbConvertersTest : public ::testing::Test {
protected:
    // Registered before any test runs, so the first scan's panel updates are all caught.
    UsbConvertersTest() { reporter_.setListener(&panels_); }

    // The panel text expected when opening converter number fails.
    std::string OpenFailedText(int number) const {
        return "USB" + std::to_string(number) + ": " + texts_.LangText(MainTextId::OpenFailed);
    }

    Texts texts_{Language::English};
    Reporter reporter_{texts_};
    PanelRecorder panels_;
    test::ScriptedPrompts prompts_;
    VirtualWaiter waiter_;
    test::FakeFtdiApi api_{waiter_};
    // Declared last because it takes references to all the fields above.
    UsbConverters converters_{api_, texts_, reporter_, prompts_, waiter_};
};

// The calls that open the first converter, in the order the fake records them: both names, the
// open, then each line setting. The failure tests take prefixes of this list.
const Calls kOpenSequence{
    "DeviceDescription(0)",
    "DeviceSerialNumber(0)",
    "Open(0)",
    "SetBaudRate(115200)",
    "SetDataCharacteristics(8,0,0)",
    "SetFlowControl(0,0x11,0x13)",
    "SetTimeouts(1200,1200)",
    "ClearDtr",
    "ClearRts",
};

TEST_F(UsbConvertersTest, ScanListsTheConvertersNoOtherProgramHoldsWithoutOpeningAny) {
    api_.AddDevice({"FT232R USB UART", "A1", kFtOk, 0});
    api_.AddDevice({"Busy", "B2", kFtDeviceNotOpened, 0, true});
    api_.AddDevice({"TTL232R", "C3", kFtOk, 0});

    const auto found = converters_.ScanUsbConverters();

    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].number, 1);
    EXPECT_EQ(found[0].description, "FT232R USB UART");
    EXPECT_EQ(found[0].serialNumber, "A1");
    EXPECT_EQ(found[1].number, 3);
    EXPECT_EQ(found[1].description, "TTL232R");
    EXPECT_EQ(UsbPanelText(found[1]), "USB3: TTL232R / SN: C3");
    // Devices are gone through from the last index down, so the panel shows USB3 first and ends on
    // the lowest. Each number is the device index plus one, and the busy device at index 1 leaves
    // a gap.
    EXPECT_EQ(panels_.panel0, (std::vector<std::string>{"USB3: TTL232R / SN: C3",
                                                        "USB1: FT232R USB UART / SN: A1"}));
    // Opening would reset the chips and take them from the kernel's serial driver.
    EXPECT_EQ(
        api_.calls(),
        (Calls{"DeviceCount", "DeviceDescription(2)", "DeviceSerialNumber(2)", "DeviceInUse(2)",
               "DeviceDescription(1)", "DeviceSerialNumber(1)", "DeviceInUse(1)",
               "DeviceDescription(0)", "DeviceSerialNumber(0)", "DeviceInUse(0)"}));
    EXPECT_TRUE(prompts_.asked().empty()) << "the busy converter is passed over silently";
    // The first scan switches dialogs off for every later call, as the wrapper test below shows.
    EXPECT_FALSE(converters_.FtErrorDialogs);
}

TEST_F(UsbConvertersTest, ScanLeavesOutAConverterThatCannotBeToldFree) {
    api_.AddDevice({"FT232R USB UART", "A1", kFtOk, 0});
    // When DeviceInUse fails, the only converter cannot be shown to be free, so it is left out
    // with no panel text and no prompt.
    api_.Fail("DeviceInUse", kFtIoError);

    EXPECT_TRUE(converters_.ScanUsbConverters().empty());
    EXPECT_TRUE(panels_.panel0.empty());
    EXPECT_TRUE(prompts_.asked().empty());
}

TEST_F(UsbConvertersTest, ScanWithoutConvertersOrWithAFailingCountFindsNothing) {
    EXPECT_TRUE(converters_.ScanUsbConverters().empty());
    // With no devices, the count is the only call made.
    EXPECT_EQ(api_.calls(), Calls{"DeviceCount"});

    api_.AddDevice({"FT232R USB UART", "A1", kFtOk, 0});
    api_.Fail("DeviceCount", kFtIoError);
    api_.ClearCalls();
    EXPECT_TRUE(converters_.ScanUsbConverters().empty());
    EXPECT_EQ(api_.calls(), Calls{"DeviceCount"});
    EXPECT_TRUE(prompts_.asked().empty());
    EXPECT_TRUE(panels_.panel0.empty());
}

TEST_F(UsbConvertersTest, ScanShowsAConverterWhoseNamesCannotBeReadWithEmptyNames) {
    api_.AddDevice({"FT232R USB UART", "A1", kFtOk, 0});
    api_.AddDevice({"TTL232R", "C3", kFtOk, 0});
    // Every serial-number read fails, so each converter gets an empty string rather than the text
    // left by the one before.
    api_.Fail("DeviceSerialNumber", kFtIoError);

    const auto found = converters_.ScanUsbConverters();

    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].serialNumber, "") << "not the serial number of another converter";
    EXPECT_EQ(found[1].serialNumber, "");
    EXPECT_EQ(panels_.panel0.back(), "USB1: FT232R USB UART / SN: ");
}

TEST_F(UsbConvertersTest, OpenAppliesTheLineSettingsInOrderAndShowsTheConverter) {
    api_.AddDevice({"FT232R USB UART", "A1B2C3", kFtOk, 0x0F});

    // Number 1 opens the device at index 0.
    UsbOpenResult opened = converters_.OpenUsbConverter(1);

    ASSERT_TRUE(opened.transport);
    // The serial number lacks 9013, so no pin calls follow the sequence and the test input stays
    // low whatever pins are read.
    EXPECT_FALSE(opened.testInputHigh);
    EXPECT_EQ(api_.calls(), kOpenSequence);
    EXPECT_EQ(reporter_.panel(0), "USB1: FT232R USB UART / SN: A1B2C3");
    EXPECT_EQ(opened.transport->SerialNumber(), "A1B2C3");
    EXPECT_TRUE(prompts_.asked().empty());

    // Destroying the transport closes the converter.
    opened.transport.reset();
    EXPECT_EQ(api_.calls().back(), "Close");
}

TEST_F(UsbConvertersTest, OpenStopsAtTheFirstSettingThatFailsAndClosesTheConverter) {
    // Starting at 3 lets both names and the open succeed; each later step in turn is made to fail.
    for (std::size_t step = 3; step < kOpenSequence.size(); ++step) {
        SCOPED_TRACE(kOpenSequence[step]);
        // The fake records calls with their arguments, but Fail takes the bare name. For ClearDtr,
        // find returns npos and substr keeps the whole name.
        const std::string call = kOpenSequence[step].substr(0, kOpenSequence[step].find('('));
        // A fresh fake and fresh converters for each step, so failures and call logs do not carry
        // over. reporter_ is shared, and its panel is overwritten each step.
        test::FakeFtdiApi api(waiter_);
        api.AddDevice({"FT232R USB UART", "A1", kFtOk, 0});
        api.Fail(call, kFtIoError);
        UsbConverters converters(api, texts_, reporter_, prompts_, waiter_);
        // Dialogs are switched off so the failing setting raises no prompt.
        converters.FtErrorDialogs = false;

        const UsbOpenResult opened = converters.OpenUsbConverter(1);

        EXPECT_FALSE(opened.transport);
        // The calls up to and including the failing one, followed by Close.
        Calls expected(kOpenSequence.begin(), kOpenSequence.begin() + step + 1);
        expected.push_back("Close");
        EXPECT_EQ(api.calls(), expected);
        EXPECT_EQ(reporter_.panel(0), OpenFailedText(1));
    }
}

TEST_F(UsbConvertersTest, OpenOfAConverterThatIsNotThereReportsItsInterface) {
    api_.AddDevice({"FT232R USB UART", "A1", kFtOk, 0});
    api_.AddDevice({"Busy", "B2", kFtDeviceNotOpened, 0});
    converters_.FtErrorDialogs = false;

    // 2 names the device added with kFtDeviceNotOpened, 3 is past the last device, and 0 and -5
    // are below the first number.
    for (const int number : {2, 3, 0, -5}) {
        SCOPED_TRACE(number);
        api_.ClearCalls();
        EXPECT_FALSE(converters_.OpenUsbConverter(number).transport);
        EXPECT_EQ(reporter_.panel(0), OpenFailedText(number));
        EXPECT_EQ(api_.calls().size(), 3u) << "no settings, nothing to close";
    }
}

TEST_F(UsbConvertersTest, PinsOfAConverterThatPowersTheSensorAreSetOnOpening) {
    // Opening resets the chip: the supply is switched on and a test input set high explicitly,
    // the other pins kept as read.
    struct Case {
        const char* serial;
        std::uint8_t read;
        Calls pinCalls;
        bool supplyOn;
        bool testInputHigh;
    };
    // Serials containing 9013 read the pins and drive the test input high. 9011 and 9012 read them
    // too but leave it low. FT9007AB writes pins without reading them. A plain serial touches no
    // pin and leaves the supply off. In each row the byte written depends on the byte read.
    const Case cases[] = {
        {"UCX9013-0042", 0x0F, {"GetBitMode", "SetBitMode(0xC7,0x20)"}, true, true},
        {"UCX9013-0042", 0x00, {"GetBitMode", "SetBitMode(0xC4,0x20)"}, true, true},
        {"UCX9013-0042", 0xFF, {"GetBitMode", "SetBitMode(0xF7,0x20)"}, true, true},
        {"UCX9013-0042", 0x48, {"GetBitMode", "SetBitMode(0xC4,0x20)"}, true, true},
        {"UCX9011-0007", 0x0B, {"GetBitMode", "SetBitMode(0x4F,0x20)"}, true, false},
        {"UCX9012-0001", 0x00, {"GetBitMode", "SetBitMode(0x44,0x20)"}, true, false},
        {"FT9007AB", 0x4C, {"SetBitMode(0x0C,0x20)"}, true, false},
        {"A1B2C3", 0x0F, {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.serial) + " " + std::to_string(c.read));
        // A fresh fake for each case, so one row's calls do not mix with the next row's.
        test::FakeFtdiApi api(waiter_);
        api.AddDevice({"USB-Conv", c.serial, kFtOk, c.read});
        UsbConverters converters(api, texts_, reporter_, prompts_, waiter_);

        const UsbOpenResult opened = converters.OpenUsbConverter(1);

        ASSERT_TRUE(opened.transport);
        EXPECT_EQ(opened.supplyOn, c.supplyOn);
        EXPECT_EQ(opened.testInputHigh, c.testInputHigh);
        Calls expected = kOpenSequence;
        expected.insert(expected.end(), c.pinCalls.begin(), c.pinCalls.end());
        EXPECT_EQ(api.calls(), expected);
        EXPECT_EQ(reporter_.panel(0), "USB1: USB-Conv / SN: " + std::string(c.serial));
    }
}

TEST_F(UsbConvertersTest, TestInputThatCannotBeSetLeavesNoLink) {
    // A failure of either pin call loses the whole open.
    for (const char* failing : {"GetBitMode", "SetBitMode"}) {
        SCOPED_TRACE(failing);
        // A fresh Reporter for each case, so its message list holds only this case's line.
        Reporter reporter(texts_);
        test::FakeFtdiApi api(waiter_);
        api.AddDevice({"USB-Conv", "UCX9013-0042", kFtOk, 0x0F});
        api.Fail(failing, kFtIoError);
        UsbConverters converters(api, texts_, reporter, prompts_, waiter_);
        converters.FtErrorDialogs = false;

        const UsbOpenResult opened = converters.OpenUsbConverter(1);

        EXPECT_FALSE(opened.transport);
        EXPECT_FALSE(opened.testInputHigh);
        // The failure comes as one message line with an empty panel, not as OpenFailed on the
        // panel.
        EXPECT_EQ(reporter.messages().lines(), std::vector<std::string>{texts_.LangText(584)});
        EXPECT_EQ(reporter.panel(0), "");
        EXPECT_EQ(api.calls().back(), "Close");
    }
}

TEST(UsbTestInput, PinBytesAndConverterFamily) {
    struct Case {
        std::uint8_t pins;
        bool high;
        std::uint8_t expected;
    };
    for (const Case& c : {Case{0x0F, true, 0x87}, Case{0x87, false, 0x0F}, Case{0x00, false, 0x08},
                          Case{0xFF, false, 0x7F}, Case{0x08, true, 0x80}}) {
        // TestInputPins turns the pins read and the wanted test-input level into the byte to
        // write; the rows are fixed expectations.
        EXPECT_EQ(TestInputPins(c.pins, c.high), c.expected)
            << int{c.pins} << (c.high ? " high" : " low");
    }
    EXPECT_TRUE(HasTestInput("9013"));
    // 9013 counts anywhere in the serial number; a break inside it, or an empty serial, does not
    // count.
    EXPECT_TRUE(HasTestInput("UCX9013A"));
    EXPECT_FALSE(HasTestInput("UCX9011"));
    EXPECT_FALSE(HasTestInput("901 3"));
    EXPECT_FALSE(HasTestInput(""));
}

TEST(UsbStatusText, NamesTheStatusesAndNumbersTheRest) {
    const std::vector<std::pair<int, std::string>> cases{
        {1, " - Invalid Handle..."},         {2, " - Device Not Found...."},
        {3, " - Device Not Opened..."},      {4, " - General IO Error..."},
        {5, " - Insufficient Resources..."}, {6, " - Invalid Parameter ..."},
        {17, " - Not Supported..."},         {9, " - Error 9..."},
    };
    // Statuses 1 to 6 and 17 have names, and any other status, here 9, is shown by its number. The
    // texts must match exactly, dots and spaces included.
    for (const auto& [status, text] : cases) {
        EXPECT_EQ(FtStatusText(status), text);
    }
}

struct WrapperCase {
    const char* call; // as the fake records it
    // The text that starts the dialog, followed by the status text.
    const char* label;
    // Calls the wrapper under test with the converters and an open handle.
    std::function<void(UsbConverters&, FtHandle)> invoke;
};

TEST_F(UsbConvertersTest, FailingCallsShowTheirLabelUntilTheFirstScan) {
    api_.AddDevice({"FT232R USB UART", "A1", kFtOk, 0});
    FtHandle handle = kNoFtHandle;
    // Opened before the cases so the wrappers that take a handle get a valid one.
    ASSERT_EQ(converters_.FT_Open(0, handle), kFtOk);
    std::array<std::uint8_t, 4> buffer{};
    const std::vector<WrapperCase> cases{
        {"DeviceCount", "GetFTDeviceCount",
         [](UsbConverters& c, FtHandle) {
             int count = 0;
             c.GetFTDeviceCount(count);
         }},
        {"DeviceSerialNumber", "GetFTDeviceSerialNo",
         [](UsbConverters& c, FtHandle) {
             std::string text;
             c.GetFTDeviceSerialNo(0, text);
         }},
        {"DeviceDescription", "GetFTDeviceDescription",
         [](UsbConverters& c, FtHandle) {
             std::string text;
             c.GetFTDeviceDescription(0, text);
         }},
        {"Open", "FT_Open",
         [](UsbConverters& c, FtHandle) {
             FtHandle other = kNoFtHandle;
             c.FT_Open(0, other);
         }},
        {"PurgeReceive", "FT_Purge RX", [](UsbConverters& c, FtHandle h) { c.FT_Purge(h); }},
        {"ClearRts", "FT_ClrRTS", [](UsbConverters& c, FtHandle h) { c.FT_ClrRts(h); }},
        {"ClearDtr", "FT_ClrDTR", [](UsbConverters& c, FtHandle h) { c.FT_ClrDtr(h); }},
        {"SetBaudRate", "FT_SetBaudRate",
         [](UsbConverters& c, FtHandle h) { c.FT_SetBaudRate(h, 115200); }},
        {"SetDataCharacteristics", "FT_SetDataCharacteristics",
         [](UsbConverters& c, FtHandle h) { c.FT_SetDataCharacteristics(h, 8, 0, 0); }},
        {"SetFlowControl", "FT_SetFlowControl",
         [](UsbConverters& c, FtHandle h) { c.FT_SetFlowControl(h, 0, 0x11, 0x13); }},
        {"SetTimeouts", "FT_SetTimeouts",
         [](UsbConverters& c, FtHandle h) { c.FT_SetTimeouts(h, 1200, 1200); }},
        {"Write", "FT_Write",
         [&buffer](UsbConverters& c, FtHandle h) {
             int written = 0;
             c.FT_Write(h, buffer, written);
         }},
        {"Read", "FT_Read",
         [&buffer](UsbConverters& c, FtHandle h) {
             int read = 0;
             c.FT_Read(h, buffer, read);
         }},
        {"QueueStatus", "FT_GetQueueStatus",
         [](UsbConverters& c, FtHandle h) {
             int available = 0;
             c.FT_GetQueueStatus(h, available);
         }},
        {"GetBitMode", "FT_GetBitMode ",
         [](UsbConverters& c, FtHandle h) {
             std::uint8_t pins = 0;
             c.FT_GetBitMode(h, pins);
         }},
        {"SetBitMode", "FT_SetBitMode ",
         [](UsbConverters& c, FtHandle h) { c.FT_SetBitMode(h, 0x87, kFtBitModeCbus); }},
    };

    for (const WrapperCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Only this call fails, with kFtInvalidParameter, whose text is " - Invalid Parameter
        // ...".
        api_.Fail(c.call, kFtInvalidParameter);
        const std::size_t before = prompts_.asked().size();
        c.invoke(converters_, handle);
        ASSERT_EQ(prompts_.asked().size(), before + 1);
        const auto& question = prompts_.asked().back();
        EXPECT_EQ(question.text, std::string(c.label) + " - Invalid Parameter ...");
        EXPECT_EQ(question.kind, PromptKind::Error);
        EXPECT_EQ(question.buttons, PromptButtons::Ok);
        // Reset to kFtOk so later cases, and the FT_Open after the scan, are not hit by this
        // failure.
        api_.Fail(c.call, kFtOk);
    }

    api_.Fail("Close", kFtIoError);
    // A failing Close raises no dialog, so the prompt count stays at one per case.
    converters_.FT_Close(handle);
    EXPECT_EQ(prompts_.asked().size(), cases.size()) << "closing fails silently";

    // The scan turns dialogs off; the handle closed above is then opened again for the second
    // round.
    converters_.ScanUsbConverters();
    ASSERT_EQ(converters_.FT_Open(0, handle), kFtOk);
    const std::size_t afterScan = prompts_.asked().size();
    for (const WrapperCase& c : cases) {
        // Every call now fails and none is reset, yet no wrapper raises a dialog.
        api_.Fail(c.call, kFtIoError);
        c.invoke(converters_, handle);
    }
    EXPECT_EQ(prompts_.asked().size(), afterScan) << "no dialogs once the first scan has begun";
}

TEST_F(UsbConvertersTest, ListTextsAreCutAtFortyNineCharacters) {
    const std::string long50(50, 'x');
    // The names are cut to 49 characters: 50 x's give 49, and SN plus 50 x's gives SN plus 47.
    api_.AddDevice({long50, "SN" + long50, kFtOk, 0});
    std::string text;
    EXPECT_EQ(converters_.GetFTDeviceDescription(0, text), kFtOk);
    EXPECT_EQ(text, std::string(49, 'x'));
    EXPECT_EQ(converters_.GetFTDeviceSerialNo(0, text), kFtOk);
    EXPECT_EQ(text, "SN" + std::string(47, 'x'));

    // Dialogs off, so the lookup of an index that does not exist raises no prompt.
    converters_.FtErrorDialogs = false;
    // Index 1 does not exist: kFtDeviceNotFound comes back and the text is emptied rather than
    // left as the serial number read before.
    EXPECT_EQ(converters_.GetFTDeviceSerialNo(1, text), kFtDeviceNotFound);
    EXPECT_EQ(text, "");
}

} // namespace
} // namespace flow
