/*
 * Tests Interfaces, which lists named entries and a backend's USB and serial scans, selects one
 * and opens it on the Link. FakeBackends stands in for the system: it returns the USB items it was
 * given, makes one serial item per port name, records every Open by name, and returns no transport
 * for the name in broken. The tests show the list order: named entries, then USB, then serial.
 * Reset_COM_USB opens the first entry, ListInterfaces only selects it, and an empty list raises
 * one Ok prompt.
 */
#include "core/main_text_ids.h"
#include "link/interfaces.h"

#include "scripted_prompts.h"
#include "scripted_transport.h"

#include <gtest/gtest.h>

namespace flow {
namespace {

class FakeBackends final : public InterfaceBackends {
public:
    explicit FakeBackends(VirtualWaiter& waiter) : waiter_(waiter) {}

    std::vector<InterfaceItem> ScanUsb() override { return usb; }
    std::vector<InterfaceItem> ScanSerial() override {
        std::vector<InterfaceItem> items;
        for (const std::string& port : serial) {
            // A serial item uses the port as both its name and its display text, which is why the
            // panel later shows just "ttyS7".
            items.push_back({InterfaceKind::Serial, port, 0, port, {}});
        }
        return items;
    }
    std::unique_ptr<Transport> Open(const InterfaceItem& item) override {
        opened.push_back(item.name);
        // Returning nullptr stands for a port that can't be opened; one test expects the link to
        // stay closed and the panel to report it.
        if (item.name == broken) {
            return nullptr;
        }
        // The transport waits on the fixture's virtual clock.
        return std::make_unique<test::ScriptedTransport>(waiter_, item.kind);
    }

    std::vector<InterfaceItem> usb;
    std::vector<std::string> serial;
    std::string broken;
    // Every name passed to Open, in call order, including names whose open failed.
    std::vector<std::string> opened;

private:
    VirtualWaiter& waiter_;
};

class InterfacesTest : public ::testing::Test {
protected:
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& item : interfaces_.items()) {
            names.push_back(item.name);
        }
        return names;
    }

    Texts texts_{Language::English};
    Reporter reporter_{texts_};
    VirtualWaiter waiter_;
    Link link_{texts_, reporter_, waiter_};
    test::ScriptedPrompts prompts_;
    FakeBackends backends_{waiter_};
    // Declared last so that link_, prompts_ and backends_ exist before Interfaces is built with
    // references to them.
    Interfaces interfaces_{link_, prompts_, backends_};
};

TEST_F(InterfacesTest, UsbFirstThenSerialAndTheFirstIsOpened) {
    backends_.serial = {"ttyS3", "ttyS7"};
    backends_.usb = {{InterfaceKind::Usb, "USB1", 1, "USB1: FT232R / SN: A1", {}},
                     {InterfaceKind::Usb, "USB2", 2, "USB2: FT232R / SN: B2", {}}};
    interfaces_.Reset_COM_USB();
    EXPECT_EQ(Names(), (std::vector<std::string>{"USB1", "USB2", "ttyS3", "ttyS7"}));
    EXPECT_EQ(interfaces_.checked(), 0u);
    EXPECT_EQ(link_.InterfaceName(), "USB1");
    EXPECT_EQ(link_.kind(), InterfaceKind::Usb);
    EXPECT_TRUE(link_.IsOpen());
    EXPECT_EQ(reporter_.panel(0), "USB1: FT232R / SN: A1");
    EXPECT_TRUE(prompts_.asked().empty());

    // NewComX takes an index into items(): 3 is the fourth entry, ttyS7. The record afterwards
    // holds USB1 then ttyS7, so only the new choice was opened.
    interfaces_.NewComX(3);
    EXPECT_EQ(link_.InterfaceName(), "ttyS7");
    EXPECT_EQ(reporter_.panel(0), "ttyS7");
    EXPECT_EQ(backends_.opened, (std::vector<std::string>{"USB1", "ttyS7"}));
}

TEST_F(InterfacesTest, ListingSelectsTheFirstAndOpensNothing) {
    backends_.serial = {"ttyS3"};
    backends_.usb = {{InterfaceKind::Usb, "USB1", 1, "USB1: FT232R / SN: A1", {}}};
    interfaces_.ListInterfaces();
    EXPECT_EQ(Names(), (std::vector<std::string>{"USB1", "ttyS3"}));
    EXPECT_EQ(interfaces_.checked(), 0u);
    EXPECT_EQ(link_.InterfaceName(), "USB1");
    EXPECT_FALSE(link_.IsOpen());
    EXPECT_TRUE(backends_.opened.empty());
}

TEST_F(InterfacesTest, NothingFoundWarnsAndLeavesNoInterface) {
    interfaces_.Reset_COM_USB();
    EXPECT_TRUE(interfaces_.items().empty());
    // checked() reads 0 here just as when the first item is selected; the empty items() is what
    // marks that no interface exists.
    EXPECT_FALSE(interfaces_.checked());
    EXPECT_EQ(link_.InterfaceName(), "nix");
    EXPECT_FALSE(link_.IsOpen());
    ASSERT_EQ(prompts_.asked().size(), 1u);
    EXPECT_EQ(prompts_.asked()[0].text, texts_.LangText(MainTextId::NoInterface));
    EXPECT_EQ(prompts_.asked()[0].buttons, PromptButtons::Ok);
}

TEST_F(InterfacesTest, NamedInterfacesComeFirstAndCanStandAlone) {
    backends_.serial = {"ttyS0"};
    interfaces_.AddNamed({InterfaceKind::Simulated, "SIM", 0, "SIM", {}});
    interfaces_.Reset_COM_USB();
    EXPECT_EQ(Names(), (std::vector<std::string>{"SIM", "ttyS0"}));
    EXPECT_EQ(link_.kind(), InterfaceKind::Simulated);

    // With system scanning off, only named entries are listed, and the backend's ttyS0 is left
    // out.
    interfaces_.setScanSystem(false);
    interfaces_.Reset_COM_USB();
    EXPECT_EQ(Names(), (std::vector<std::string>{"SIM"}));
}

TEST_F(InterfacesTest, PortThatFailsToOpenIsReportedAndLeftClosed) {
    backends_.serial = {"ttyS0"};
    backends_.broken = "ttyS0";
    interfaces_.Reset_COM_USB();
    EXPECT_FALSE(link_.IsOpen());
    EXPECT_EQ(link_.InterfaceName(), "ttyS0");
    EXPECT_EQ(reporter_.panel(0), "ttyS0: " + texts_.LangText(MainTextId::HandleNotValid));
    // LinkWrite on the link that failed to open returns 0.
    EXPECT_EQ(link_.LinkWrite(5), 0);
}

} // namespace
} // namespace flow
