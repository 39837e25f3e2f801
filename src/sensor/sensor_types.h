#pragma once

#include "core/prompts.h"
#include "core/reporter.h"
#include "core/settings.h"
#include "device/transfer_type.h"
#include "sensor/briefing.h"
#include "sensor/hardware_names.h"
#include "sensor/ident_record.h"
#include "sensor/type_table.h"
#include "sensor/version_menu.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace flow {

// The sensor's time unit: raw time-of-flight counts times this give seconds.
inline constexpr double kTimeResolution = 1.905e-12;

// What the selected type and the access mode switch in the front end. Field names are the
// controls they drive; a comment names the others that follow the same value.
struct VersionEffects {
    double timeResolution = kTimeResolution;

    bool GBCalOut2 = false; // output 2 calibration group and its controls enabled
    bool GBCalOut1 = false;
    int ET1DiaYmin = 0; // tags of the M0 table diagram's scale
    int ET1DiaYmax = 16000;
    int linTableRows = 10;
    int linTableLastRow = 9;
    bool EF_RefTime = false; // also CBF_exponent, LF_exponent and the P11 prepare button
    bool floatValues = false;
    bool TSOut1 = true;     // shown
    bool TSOut2 = false;    // shown
    bool GBGeneral = false; // also GBSwTest and EF_CreepFlow, enabled
    bool TSMonSettings = false;
    bool GBSpecVol = true;
    bool rs485 = false; // CBDevAddress, LDevAddress and GBDevAddress shown

    // Manufacturer mode: MITest, TSTest1, TSBoot, MIBootMenu, ChBBootFastProg, BTSetIdent,
    // EId_ScratchPad, BTCmdIdent, ChBZeroFloat and ChBIncludedCal visible.
    bool manufacturer = false;
    bool TTSpecial = false; // also TSCal; service or manufacturer mode

    std::string caption; // of the main window
};

// The sensor type table, the selected type and what follows from it: the version menu, the
// hardware names, the in-memory ident record and the briefing of the selected type.
class SensorTypes {
public:
    SensorTypes(const Texts& texts, Reporter& reporter, std::filesystem::path home);

    SensorTypeTable table;
    tSensorType CurrentType;
    VersionMenu menu;
    HardwareNameList HardwareNames = BuiltInHardwareNames();
    IdentRecord ident;
    // The record came from the sensor; until then its fields that nothing has set are unknown.
    bool identRead = false;
    // The entry the ident grid shows the record against: the selected type, or after an
    // unknown sensor the probe made from its record.
    tSensorType identEntry;
    VersionEffects effects;
    Briefing briefing;
    BriefingLayout briefingLayout = InitialBriefingLayout();

    // The start-up order: `readConfig` (MONITOR.INI into `settings`), the hardware names, the
    // type file with the built-in fallback, the version menu and the selection.
    void StartUp(Settings& settings, Prompts& prompts, const std::function<void()>& readConfig);

    // The device ident of the configuration file overrides the selected type's identity.
    void ApplyDeviceIdent(const DeviceIdentFromFile& device);

    bool ReadTypes(const std::filesystem::path& file);
    // Imports the table from a workbook and selects anew, as after reading a type file. A
    // workbook that cannot be read changes nothing. Returns success.
    bool ReadTypeWorkbook(const std::filesystem::path& file, Settings& settings);
    void RebuildMenu() { menu = CreateTypeMenu(table); }
    bool TestValidVersion() { return flow::TestValidVersion(table, CurrentType, menu); }
    void CopyValidSensorType(int index);
    // Selects the entry of the checked version and applies it.
    void UpdateVersion(Settings& settings);
    // Applies the selected type without selecting anew.
    void ApplyCurrentType(Settings& settings);
    // A click on a selectable version item; false when `path` names none.
    bool MISubVersionClick(const std::vector<std::size_t>& path, Settings& settings);

    // "Sensor: <type>, Version: <version>"
    std::string SensorVersionLine() const;
    const std::filesystem::path& home() const { return home_; }

private:
    const Texts& texts_;
    Reporter& reporter_;
    std::filesystem::path home_;
};

// The address put into every frame, and the one SetDeviceAddress would give: both 1 for types
// without RS485 addressing.
std::uint8_t CurrentDeviceAddress(const Settings& settings, const tSensorType& type);
std::uint8_t NewDeviceAddress(const Settings& settings, const tSensorType& type);
// A choice in CBNewDevAddress: "#00 (all)" gives 1.
void ChooseNewDeviceAddress(Settings& settings, int itemIndex);

// What parameter transfers, parameter files and the download need of a type.
TransferType TransferTypeOf(const tSensorType& type);

} // namespace flow
