#pragma once

#include <array>
#include <string_view>

namespace flow {

// A display unit for flow and volume. The store keeps µl/s and µl; a display value is the stored
// value times the factor.
struct FlowUnit {
    int tag;
    std::string_view caption;      // menu caption, e.g. "ml/s"
    std::string_view configValue;  // value text in the configuration file, e.g. "=MLS"
    std::string_view flowText;     // " ml/s"
    std::string_view flowAxisText; // " [ml/s]"
    double flowFactor;
    std::string_view volumeText;     // " ml"
    std::string_view volumeAxisText; // " [ml]"
    double volumeFactor;
};

inline constexpr std::array<FlowUnit, 7> kFlowUnits{{
    {0, "µl/s", "=ULS", " µl/s", " [µl/s]", 1, " µl", " [µl]", 1},
    {1, "ml/s", "=MLS", " ml/s", " [ml/s]", 0.001, " ml", " [ml]", 0.001},
    {2, "l/s", "=LS", " l/s", " [l/s]", 0.000001, " l", " [l]", 0.000001},
    {3, "ml/min", "=MLMIN", " ml/min", " [ml/min]", 0.06, " ml", " [ml]", 0.001},
    {4, "l/min", "=LMIN", " l/min", " [l/min]", 0.00006, " l", " [l]", 0.000001},
    {5, "l/hr", "=LHR", " l/h", " [l/h]", 0.0036, " l", " [l]", 0.000001},
    {6, "m³/h", "=M3HR", " m³/h", " [m³/h]", 0.0000036, " m³", " [m³]", 0.000000001},
}};

inline constexpr int kDefaultFlowUnitTag = 1;

// The unit of a menu tag; any tag outside the table behaves as ml/s.
inline const FlowUnit& FlowUnitByTag(int tag) {
    if (tag < 0 || tag >= static_cast<int>(kFlowUnits.size())) {
        tag = kDefaultFlowUnitTag;
    }
    return kFlowUnits[static_cast<std::size_t>(tag)];
}

} // namespace flow
