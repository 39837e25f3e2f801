/*
 * Builds and checks a sensor configuration from text. ApplyTypeSpec splits a comma list and hands
 * each item to ApplyItem. An item without '=' replaces the whole type with a preset; a key=value
 * item is parsed by ParseUnsigned, checked against that key's maximum and written through the Keys
 * table. Items apply left to right, so a preset named later overwrites earlier overrides.
 * ValidateConfig then checks the address, the serial mode and how the parameter block, boot sector
 * and M0 tables fit in memory.
 */
#include "flowsim/sensor_config.h"

#include "flowsim/sensor_presets.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <functional>

namespace flowsim {

namespace {

// name must match exactly, max is an inclusive upper bound, and apply casts the value into its
// field.
struct Key {
    std::string_view name;
    std::uint64_t max;
    std::function<void(SensorConfig&, std::uint64_t)> apply;
};

const std::array<Key, 11>& Keys() {
    static const std::array<Key, 11> keys{{
        {"id", 0xFF,
         [](SensorConfig& c, std::uint64_t v) { c.type.sensor_id = static_cast<std::uint8_t>(v); }},
        {"series", 0xFF,
         [](SensorConfig& c, std::uint64_t v) { c.type.series = static_cast<std::uint8_t>(v); }},
        {"subtype", 0xFF,
         [](SensorConfig& c, std::uint64_t v) { c.type.sub_type = static_cast<std::uint8_t>(v); }},
        {"model", 0xFF,
         [](SensorConfig& c, std::uint64_t v) { c.type.model = static_cast<std::uint8_t>(v); }},
        {"fw", 0xFFFF,
         [](SensorConfig& c, std::uint64_t v) { c.type.firmware = static_cast<std::uint16_t>(v); }},
        {"flags", 0xFFFFFFFF,
         [](SensorConfig& c, std::uint64_t v) { c.type.flags = static_cast<std::uint32_t>(v); }},
        {"acp", 0xFFFF,
         [](SensorConfig& c, std::uint64_t v) { c.type.acp = static_cast<std::uint16_t>(v); }},
        {"psize", 0xFFFF,
         [](SensorConfig& c, std::uint64_t v) { c.type.psize = static_cast<std::uint16_t>(v); }},
        {"acb", 0xFFFF,
         [](SensorConfig& c, std::uint64_t v) { c.type.acb = static_cast<std::uint16_t>(v); }},
        {"serial", 0x7FFFFFFF,
         [](SensorConfig& c, std::uint64_t v) {
             // The maximum of 0x7FFFFFFF keeps this cast non-negative.
             c.ident.serial_no = static_cast<std::int32_t>(v);
         }},
        {"hw", 0xFFFF,
         [](SensorConfig& c, std::uint64_t v) {
             c.ident.hardware = static_cast<std::uint16_t>(v);
         }},
    }};
    return keys;
}

std::optional<std::string> ApplyItem(std::string_view item, SensorConfig& config) {
    const std::size_t eq = item.find('=');
    if (eq == std::string_view::npos) {
        const std::optional<SensorType> preset = FindPreset(item);
        if (!preset) {
            return "unknown sensor type \"" + std::string(item) + "\"";
        }
        config.type = *preset;
        return std::nullopt;
    }
    // Splits at the first '='; e.g. "a=b=c" gives the value "b=c", which ParseUnsigned rejects.
    const std::string_view name = item.substr(0, eq);
    const std::string_view text = item.substr(eq + 1);
    for (const Key& key : Keys()) {
        if (key.name != name) {
            continue;
        }
        const std::optional<std::uint64_t> value = ParseUnsigned(text);
        if (!value || *value > key.max) {
            return "bad value for " + std::string(name) + ": \"" + std::string(text) + "\"";
        }
        key.apply(config, *value);
        return std::nullopt;
    }
    return "unknown key \"" + std::string(name) + "\"";
}

} // namespace

// Stops at the first bad item, and items applied before it stay in config.
std::optional<std::string> ApplyTypeSpec(std::string_view spec, SensorConfig& config) {
    while (true) {
        const std::size_t comma = spec.find(',');
        const std::string_view item = spec.substr(0, comma);
        // Catches an empty spec and stray commas, e.g. "v250," fails on its empty second item.
        if (item.empty()) {
            return "empty item in type description";
        }
        if (std::optional<std::string> error = ApplyItem(item, config)) {
            return error;
        }
        if (comma == std::string_view::npos) {
            return std::nullopt;
        }
        spec.remove_prefix(comma + 1);
    }
}

bool IsAutoSerialMode(int mode) {
    return (mode >= 1 && mode <= 5) || (mode >= 9 && mode <= 11);
}

std::optional<std::string> ValidateConfig(const SensorConfig& config) {
    const SensorType& t = config.type;
    if (config.address < 1 || config.address > 15) {
        return "device address must be 1..15";
    }
    if (config.serial_mode != 0 && !IsAutoSerialMode(config.serial_mode)) {
        return "serial mode must be 0, 1..5 or 9..11";
    }
    // The sum is computed as int, so it cannot wrap; e.g. 0xF000 + 1024 = 0xF400.
    if (t.psize < 2 || t.acp + t.psize > 0x10000) {
        return "parameter block must lie inside the 64 KiB code flash";
    }
    // The default acb 0xFC00 ends exactly at 0x10000, which passes.
    if (t.acb + 1024 > 0x10000 || (t.acb % 64) != 0) {
        return "boot sector must be 64-byte aligned and end inside the code flash";
    }
    // The same half-open overlap test that InBootSector uses at run time.
    if (t.acp < t.acb + 1024 && t.acb < t.acp + t.psize) {
        return "parameter block overlaps the boot sector";
    }
    for (const std::uint32_t table : {config.ident.m0_tab_ch1, config.ident.m0_tab_ch2}) {
        // Each M0 table is taken to span 220 bytes from its start address.
        if (table + 220 > 0x10000) {
            return "M0 tables must lie inside the 64 KiB SRAM";
        }
    }
    return std::nullopt;
}

// "0x" alone is too short to be hexadecimal, so it is read as decimal and fails on the 'x'; signs
// and out-of-range values also give nothing.
std::optional<std::uint64_t> ParseUnsigned(std::string_view text) {
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

} // namespace flowsim
