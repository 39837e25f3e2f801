#pragma once

#include <filesystem>

namespace flow {

// Whether another program holds the converter whose USB device folder in sysfs is `device`
// (such as /sys/bus/usb/devices/1-2.3): a program has claimed its first interface over USB, or
// the serial port the kernel's driver made of it is open in a process that `proc` (/proc) shows.
// Only the system's bookkeeping is read: the converter itself is not touched, so listing it
// neither resets the chip nor takes it from its driver.
bool ConverterHeldElsewhere(const std::filesystem::path& device,
                            const std::filesystem::path& proc = "/proc");

} // namespace flow
