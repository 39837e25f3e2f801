#pragma once

#include "core/device_address.h"

#include <array>
#include <cstdint>
#include <string>

namespace flow {

// One row of the sensor type table. All numbers are 32-bit signed; the defaults are the values
// of an empty row.
struct tSensorType {
    std::int32_t Id = 255;
    std::int32_t Type = 255;
    std::int32_t SubTy = 255;
    std::int32_t Model = 255;
    std::int32_t Reserved = 255;
    std::int32_t FW = 0xFFFF;
    std::int32_t VersionKey = -1;
    std::int32_t Flag = -1;
    std::int32_t ACP = 0xFFFF;
    std::int32_t PSize = 0xFFFF;
    std::int32_t ACB = 0xFFFF;
    std::int32_t ACId = 0xFFFF;
    std::int32_t ACCal = 0xFFFF;
    std::int32_t Show = -1;
    std::int32_t Menu = -1;
    std::string TextTy;
    std::string TextV;
    std::string TextM;
    std::string ParDef;
    std::string Brief;

    bool operator==(const tSensorType&) const = default;
};

// Feature bits of the Flag column that the program tests.
namespace TypeFlag {
inline constexpr int CalOut2 = 2;
inline constexpr int CalOut1 = 5;
inline constexpr int M0HighScale = 12;
inline constexpr int EepromErase = 14;
inline constexpr int LongIdent = 17;
inline constexpr int LongLinTables = 18;
inline constexpr int RefTime = 19;
inline constexpr int FloatGeneration = 20;
inline constexpr int CombinedZero = 21;
inline constexpr int Rs485 = kRs485TypeFlag;
} // namespace TypeFlag

bool HasTypeFlag(const tSensorType& type, int bit);

// Type x 100000000 + SubTy x 100000 + FW x 100 + Model, wrapping in 32 bits as the tags of
// existing installations do.
std::int32_t VersionKey(const tSensorType& type);

// Id, Type, SubTy, FW and Model equal (exact) or all but Model equal (near).
bool TypeMatchesExact(const tSensorType& a, const tSensorType& b);
bool TypeMatchesNear(const tSensorType& a, const tSensorType& b);

// The two built-in types (V2.42 and V2.50 of the first generation), with their keys.
inline constexpr int kBuiltInTypeCount = 2;
tSensorType BuiltInType(int index);

// The built-in entry `index` (0 or 1; others give entry 1).
void SelectDefaultType(tSensorType& current, int index);

} // namespace flow
