#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace flow {

// One selectable serial variable: the number the sensor knows it by (bit 7 set: the value is a
// single float, clear: an int32) and how the program names, labels and formats it.
struct tP11 {
    std::int32_t id = 0;
    std::string_view name;
    std::string_view unit;
    std::string_view type;
    std::string_view abbr; // column title in the table and the logs
    std::string_view format;
};

inline constexpr std::array<tP11, 36> SerialVarTable{{
    {0, "---", "", "int", "", "%d"},
    {1, "Flow", "µl/s", "int", "flow_uls", "%8d"},
    {2, "Flow", "ml/min", "int", "flow_mlmin", "%8d"},
    {129, "Flow", "µl/s", "float", "flow_f_uls", "%4.4g"},
    {130, "Flow", "ml/min", "float", "flow_f_mlmin", "%4.4g"},
    {131, "Flow CH1", "µl/s", "float", "flow1_f_uls", "%4.4g"},
    {132, "Flow CH2", "µl/s", "float", "flow2_f_uls", "%4.4g"},
    {5, "Flow Offset", "µl/s", "int", "flow_zero", "%8d"},
    {133, "Flow Offset", "µl/s", "float", "flow_zero", "%4.1f"},
    {136, "Temperature", "K", "float", "temp_k", "%4.4g"},
    {16, "Time backwards", "ps", "int", "time_b", "%10d"},
    {17, "Time forward", "ps", "int", "time_f", "%10d"},
    {18, "Time travelling", "ps", "int", "time_avg", "%10d"},
    {19, "Time difference", "ps", "int", "tdiff", "%10d"},
    {20, "Time back Hit[1]", "ps", "int", "time_b_1", "%10d"},
    {21, "Time forw Hit[1]", "ps", "int", "time_f_1", "%10d"},
    {22, "Time back Hit[2]", "ps", "int", "time_b_2", "%10d"},
    {23, "Time forw Hit[2]", "ps", "int", "time_f_2", "%10d"},
    {24, "Time back Hit[3]", "ps", "int", "time_b_3", "%10d"},
    {25, "Time forw Hit[3]", "ps", "int", "time_f_3", "%10d"},
    {26, "Time Std. Deviation", "ps", "int", "tdev", "%10d"},
    {27, "Volume", "µl", "int", "vol_ul", "%8d"},
    {139, "Volume", "µl", "float", "vol_f", "%10.4g"},
    {28, "Current Out", "0.01mA", "int", "curr1", "%5d"},
    {29, "Frequency Out", "0.01kHz", "int", "frq", "%5d"},
    {32, "Trigger", "DAC", "int", "trig", "%5d"},
    {33, "Gain", "DAC", "int", "gain", "%5d"},
    {65, "Flags", "", "int", "io_flags", "%2.2x"},
    {66, "Device Error", "", "int", "gerror", "%8.8x"},
    {67, "Measuring Error", "", "int", "ferror", "%2.2x"},
    {69, "Warning", "", "int", "warning", "%2.2x"},
    {70, "Measuring Error CH1", "", "int", "ferror1", "%2.2x"},
    {71, "Measuring Error CH2", "", "int", "ferror2", "%2.2x"},
    {72, "Mode (Measuring)", "", "int", "mode", "%2.2x"},
    {73, "internal Clock", "", "int", "mtime", "%10d"},
    {255, "---", "", "int", "", "%d"},
}};

// The eight variables chosen for protocol type 11. A slot whose id is 0 is empty; the slots in
// use run up to the last one that is not empty, so empty slots in between still count.
class SerialVarSlots {
public:
    static constexpr int kSlotCount = 8;
    static constexpr std::array<std::int32_t, kSlotCount> kStandardSelection{129, 136, 139, 65,
                                                                             28,  29,  0,   0};

    SerialVarSlots() { SelectStandardVariables(); }

    // The slot takes the catalogue entry with that id; an id the catalogue lacks changes nothing.
    void SelectSerialVariable(int slot, std::int32_t id);
    void SelectStandardVariables();

    // Until the sensor's next record names them, the slots count as unknown: the auto mode 11
    // stream decides what they hold.
    void MarkUnknown() { known_.fill(false); }
    bool Known(int slot) const { return known_.at(static_cast<std::size_t>(slot)); }

    int SlotsInUse() const;
    const tP11& operator[](int slot) const { return slots_.at(static_cast<std::size_t>(slot)); }

private:
    std::array<tP11, kSlotCount> slots_{};
    std::array<bool, kSlotCount> known_{};
};

} // namespace flow
