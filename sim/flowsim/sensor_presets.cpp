/*
 * Holds the built-in sensor types in a static table of four presets, each a SensorType built by
 * Make and paired with a description. SensorPresets exposes the table in order, and FindPreset
 * returns a copy of the first type whose name matches exactly, or nothing.
 */
#include "flowsim/sensor_presets.h"

#include <array>

namespace flowsim {

namespace {

// Fields not passed here, such as sensor_id, keep SensorType's defaults.
SensorType Make(std::string_view name, std::uint8_t series, std::uint8_t sub_type,
                std::uint8_t model, std::uint16_t firmware, std::uint32_t flags, std::uint16_t acp,
                std::uint16_t psize, std::uint16_t acb) {
    SensorType t;
    t.name = name;
    t.series = series;
    t.sub_type = sub_type;
    t.model = model;
    t.firmware = firmware;
    t.flags = flags;
    t.acp = acp;
    t.psize = psize;
    t.acb = acb;
    return t;
}

const std::array<SensorPreset, 4>& Table() {
    static const std::array<SensorPreset, 4> table{{
        {Make("v250", 0, 0, 0, 250, 0x007C1FFF, 0xF000, 1024, 0xFC00),
         "float generation V2.50, flags 007C1FFF, block F000/1024, boot FC00"},
        {Make("v242", 0, 0, 0, 242, 0x00001FFF, 0xFA00, 512, 0xFC00),
         "integer generation V2.42, flags 00001FFF, block FA00/512, boot FC00"},
        {Make("kx04", 4, 1, 2, 250, 0x007E1FFF, 0xF000, 1024, 0xFC00),
         "KX04.01 model 2 V2.50, long ident, flags 007E1FFF, block F000/1024"},
        {Make("kx16", 2, 51, 1, 120, 0x00001FFF, 0x3A00, 512, 0x3C00),
         "small controller V1.20, integer, flags 00001FFF, block 3A00/512, boot 3C00"},
    }};
    return table;
}

} // namespace

std::span<const SensorPreset> SensorPresets() {
    return Table();
}

// The comparison is case-sensitive, so "V250" finds nothing.
std::optional<SensorType> FindPreset(std::string_view name) {
    for (const SensorPreset& p : Table()) {
        if (p.type.name == name) {
            return p.type;
        }
    }
    return std::nullopt;
}

} // namespace flowsim
