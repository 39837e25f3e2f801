/*
 * Tests ConverterHeldElsewhere, which decides from a USB device's sysfs folder and a /proc tree
 * whether another program holds a converter. The fixture builds both trees under a temporary
 * folder. Interface binds the first interface to a driver through a relative driver symlink and
 * can add the tty folder of its serial port. Process gives a process entry an fd symlink. The
 * table test rebuilds both trees for each case, so no case sees another case's files.
 */
#include "link/converter_use.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace flow {
namespace {

namespace fs = std::filesystem;

// A sysfs device folder and a /proc as the system shows them, built in a temporary folder.
class ConverterUseTest : public ::testing::Test {
protected:
    ConverterUseTest() {
        // The pid in the folder name keeps test processes that run at the same time apart, and
        // remove_all clears anything left from an earlier run.
        root_ = fs::temp_directory_path() / ("flow_converter_use_" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(device());
        fs::create_directories(proc());
    }
    ~ConverterUseTest() override { fs::remove_all(root_); }

    fs::path device() const { return root_ / "devices" / "1-2.3"; }
    fs::path proc() const { return root_ / "proc"; }
    // The first interface, bound to `driver`, with the serial port the driver made of it.
    void Interface(const std::string& driver, const std::string& port = {}) {
        const fs::path interface = device() / "1-2.3:1.0";
        fs::create_directories(interface);
        // The link dangles inside the temporary tree; only its target text names the driver.
        fs::create_directory_symlink("../../../bus/usb/drivers/" + driver, interface / "driver");
        if (!port.empty()) {
            // The port shows up as <interface>/<port>/tty/<port>, for example
            // 1-2.3:1.0/ttyUSB0/tty/ttyUSB0.
            fs::create_directories(interface / port / "tty" / port);
        }
    }
    // A process with `target` open as file descriptor 3.
    void Process(const std::string& pid, const std::string& target) {
        fs::create_directories(proc() / pid / "fd");
        // The target need not exist; "/dev/ttyUSB0" is only a path string here.
        fs::create_symlink(target, proc() / pid / "fd" / "3");
    }

    fs::path root_;
};

TEST_F(ConverterUseTest, HeldWhenAProgramClaimedItOrItsSerialPortIsOpen) {
    struct Case {
        const char* what;
        std::string driver;
        std::string port;
        std::vector<std::pair<std::string, std::string>> processes;
        bool held;
    };
    // Per these cases, usbfs counts as held with no port. A serial driver counts only when a
    // numeric /proc entry has an fd pointing at that port's /dev path, so "self1" and a different
    // port do not count.
    const Case cases[] = {
        {"no driver bound", "", "", {}, false},
        {"serial driver, port closed", "ftdi_sio", "ttyUSB0", {{"42", "/dev/null"}}, false},
        {"serial driver, port open", "ftdi_sio", "ttyUSB0", {{"42", "/dev/ttyUSB0"}}, true},
        {"another port open", "ftdi_sio", "ttyUSB0", {{"42", "/dev/ttyUSB1"}}, false},
        {"claimed over USB", "usbfs", "", {}, true},
        {"open in a non-process entry", "ftdi_sio", "ttyUSB0", {{"self1", "/dev/ttyUSB0"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both trees are cleared and rebuilt so links from the previous case don't leak into this
        // one.
        fs::remove_all(device());
        fs::remove_all(proc());
        fs::create_directories(device());
        fs::create_directories(proc());
        if (!c.driver.empty()) {
            Interface(c.driver, c.port);
        }
        for (const auto& [pid, target] : c.processes) {
            Process(pid, target);
        }
        EXPECT_EQ(ConverterHeldElsewhere(device(), proc()), c.held);
    }
}

TEST_F(ConverterUseTest, AFolderThatIsNotThereIsNotHeld) {
    // A missing device folder or a missing /proc tree gives false rather than an error.
    EXPECT_FALSE(ConverterHeldElsewhere(root_ / "devices" / "9-9", proc()));
    EXPECT_FALSE(ConverterHeldElsewhere(device(), root_ / "no-proc"));
}

} // namespace
} // namespace flow
