/*
 * Turns the state a write ended in, or an unfinished address range, into the line shown to the
 * user, taking the words from the language texts.
 */
#include "device/memory_left.h"

#include "core/format.h"
#include "core/main_text_ids.h"

#include <array>
#include <utility>

namespace flow {

namespace {

// Pairs each state with its language text ID; LeftInSensorText scans the pairs in order.
constexpr std::array kStateTexts{
    std::pair{LeftInSensor::Unchanged, 654},
    std::pair{LeftInSensor::BootLoader, 655},
    std::pair{LeftInSensor::ParametersIncomplete, 656},
    std::pair{LeftInSensor::ParametersWritten, 657},
    std::pair{LeftInSensor::ParametersDone, 658},
    std::pair{LeftInSensor::FirmwareIncomplete, 659},
    std::pair{LeftInSensor::FirmwareWritten, 666},
    std::pair{LeftInSensor::FirmwareDone, 667},
};

} // namespace

std::string LeftInSensorText(const Texts& texts, LeftInSensor left) {
    for (const auto& [state, id] : kStateTexts) {
        if (state == left) {
            return texts.LangText(id);
        }
    }
    // A state missing from the table yields an empty line.
    return {};
}

// Both ends are passed to the format as unsigned values.
std::string RangeLeftText(const Texts& texts, std::int32_t start, std::int32_t end) {
    return Format(texts.LangText(MainTextId::RangeLeft).c_str(), static_cast<unsigned>(start),
                  static_cast<unsigned>(end));
}

} // namespace flow
