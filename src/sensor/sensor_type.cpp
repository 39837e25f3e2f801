/*
 * Helpers over a single sensor type row: they test feature bits of its Flag, build the numeric
 * version key that ties a row to its version menu tag, compare identities, and produce the two
 * built-in rows used when no type file can be read.
 */
#include "sensor/sensor_type.h"

#include "core/bits.h"

namespace flow {

bool HasTypeFlag(const tSensorType& type, int bit) {
    return BitIsSet(bit, static_cast<std::uint32_t>(type.Flag));
}

std::int32_t VersionKey(const tSensorType& type) {
    // The sum is taken in unsigned 32-bit arithmetic, so overflow wraps instead of being
    // undefined. A Type of 22 gives 2,200,000,000, which is above the int32 maximum and comes back
    // negative. Built-in entry 1 (FW 250, the rest 0) gives 25000.
    const auto u = [](std::int32_t v) { return static_cast<std::uint32_t>(v); };
    const std::uint32_t key =
        u(type.Type) * 100000000u + u(type.SubTy) * 100000u + u(type.FW) * 100u + u(type.Model);
    return static_cast<std::int32_t>(key);
}

bool TypeMatchesExact(const tSensorType& a, const tSensorType& b) {
    return TypeMatchesNear(a, b) && a.Model == b.Model;
}

bool TypeMatchesNear(const tSensorType& a, const tSensorType& b) {
    return a.Id == b.Id && a.Type == b.Type && a.SubTy == b.SubTy && a.FW == b.FW;
}

// The fields both entries share are set first. Index 0 selects the V2.42 values and any other
// index the V2.50 values. The key is computed last because it depends on FW; entry 0 gets 24200.
tSensorType BuiltInType(int index) {
    tSensorType t;
    t.Id = 19;
    t.Type = 0;
    t.SubTy = 0;
    t.Model = 0;
    t.ACB = 0xFC00;
    t.Show = 0;
    t.Menu = 0;
    t.TextTy = "KXxx.xx";
    if (index == 0) {
        t.FW = 242;
        t.Flag = 0x00001FFF;
        t.ACP = 0xFA00;
        t.PSize = 512;
        t.TextV = "V2.42";
        t.ParDef = "P0000931700.hex";
    } else {
        t.FW = 250;
        t.Flag = 0x007C1FFF;
        t.ACP = 0xF000;
        t.PSize = 1024;
        t.TextV = "V2.50";
        t.ParDef = "P0000938500.hex";
    }
    t.VersionKey = VersionKey(t);
    return t;
}

void SelectDefaultType(tSensorType& current, int index) {
    current = BuiltInType(index);
}

} // namespace flow
