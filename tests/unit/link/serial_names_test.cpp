/*
 * Builds a small dev tree under the test's temp directory, with two links in serial/by-id. One
 * link points at a device that exists and one points at nothing. StableSerialNames must map each
 * resolved device path to the name of the link that points at it, skip a dangling link, and return
 * nothing for a directory that does not exist.
 */
#include "link/serial_ports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace flow {
namespace {

namespace fs = std::filesystem;

TEST(StableSerialNames, NamesEachDeviceByTheLinkThatPointsToIt) {
    const fs::path root = fs::path(::testing::TempDir()) / "serial_names";
    // Cleared first so leftovers from an earlier run cannot add entries.
    fs::remove_all(root);
    fs::create_directories(root / "dev" / "serial" / "by-id");
    std::ofstream(root / "dev" / "ttyUSB0").put('x');
    std::ofstream(root / "dev" / "ttyUSB1").put('x');
    const fs::path byId = root / "dev" / "serial" / "by-id";
    fs::create_symlink("../../ttyUSB1", byId / "usb-Maker_Adapter_B-if00-port0");
    fs::create_symlink("../../ttyUSB9", byId / "usb-Unplugged_Adapter-if00-port0");

    const auto names = StableSerialNames(byId);
    ASSERT_EQ(names.size(), 1u) << "a link to nothing names nothing";
    // Keys are canonical paths, so the relative target ../../ttyUSB1 is looked up in its resolved
    // form.
    EXPECT_EQ(names.at(fs::canonical(root / "dev" / "ttyUSB1")), "usb-Maker_Adapter_B-if00-port0");
    EXPECT_TRUE(StableSerialNames(root / "missing").empty());
    fs::remove_all(root);
}

} // namespace
} // namespace flow
