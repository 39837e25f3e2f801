/*
 * Holds the loaded type table and the selected type, and turns a selection into front-end
 * switches, the in-memory ident record and the briefing. StartUp reads the configuration, hardware
 * names and type file, builds the version menu from the table and then selects. UpdateVersion maps
 * the menu's checked tag back to a table entry and copies it into CurrentType and ident.
 * ApplyCurrentType then derives VersionEffects and loads the briefing. Each path that replaces the
 * table rebuilds the menu before selecting, because the selection is found through the menu's tag.
 */
#include "sensor/sensor_types.h"

#include "core/format.h"
#include "core/main_text_ids.h"
#include "core/paths.h"
#include "link/frame.h"

#include <algorithm>

namespace flow {

namespace {
// Index 1 picks the V2.50 built-in row.
constexpr int kDefaultType = 1;

} // namespace

SensorTypes::SensorTypes(const Texts& texts, Reporter& reporter, std::filesystem::path home)
    : texts_(texts), reporter_(reporter), home_(std::move(home)) {}

void SensorTypes::StartUp(Settings& settings, Prompts& prompts,
                          const std::function<void()>& readConfig) {
    // MONITOR.INI first: it chooses the language of every message that follows.
    readConfig();
    ReadHwIdentFile(home_, kHwIdentFileName, HardwareNames, texts_, reporter_);
    ApplyDeviceIdent(settings.device);
    ResetIdentRecord(ident);
    ResetTypeTable(table);
    // The table was just reset, so a type file that cannot be opened leaves every entry empty. The
    // built-in row replaces only CurrentType, not any table entry.
    if (!ReadTypes(FindFileNoCase(home_, kTypeFileName))) {
        prompts.Ask(PromptKind::Error,
                    texts_.LangText(MainTextId::ConfigurationError) + std::string(kTypeFileName),
                    PromptButtons::Cancel);
        SelectDefaultType(CurrentType, kDefaultType);
    }
    RebuildMenu();
    // A failed check is retried once with the built-in default. Only when both checks fail is the
    // built-in type applied directly, skipping UpdateVersion.
    if (!TestValidVersion()) {
        SelectDefaultType(CurrentType, kDefaultType);
        if (!TestValidVersion()) {
            // No version to check: keep the built-in type rather than let the selection fall on
            // an empty entry, whose block address and size would point outside the sensor.
            ApplyCurrentType(settings);
            return;
        }
    }
    UpdateVersion(settings);
}

void SensorTypes::ApplyDeviceIdent(const DeviceIdentFromFile& device) {
    // A field absent from the configuration file keeps its current value.
    const auto apply = [](const std::optional<std::int32_t>& value, std::int32_t& field) {
        if (value) {
            field = *value;
        }
    };
    apply(device.identCode, CurrentType.Id);
    apply(device.type, CurrentType.Type);
    apply(device.subType, CurrentType.SubTy);
    apply(device.firmware, CurrentType.FW);
    apply(device.model, CurrentType.Model);
    // The key is recomputed so that it agrees with the overridden fields.
    CurrentType.VersionKey = VersionKey(CurrentType);
}

bool SensorTypes::ReadTypes(const std::filesystem::path& file) {
    return ReadTypeFile(file, table, texts_, reporter_);
}

bool SensorTypes::ReadTypeWorkbook(const std::filesystem::path& file, Settings& settings) {
    if (!flow::ReadTypeWorkbook(file, table, texts_, reporter_)) {
        return false;
    }
    RebuildMenu();
    // The result is not used: UpdateVersion falls back to entry 0 when no key matches the checked
    // tag.
    TestValidVersion();
    UpdateVersion(settings);
    return true;
}

void SensorTypes::CopyValidSensorType(int index) {
    // The index is clamped to 0..50, so -3 selects entry 0 and 99 selects entry 50. The casts
    // below keep the low bits: an empty entry's 255 fits a byte, and FW 0xFFFF fits 16 bits.
    CurrentType = table[static_cast<std::size_t>(std::clamp(index, 0, kTypeCount - 1))];
    ident.SensorId = static_cast<std::uint8_t>(CurrentType.Id);
    ident.Series = static_cast<std::uint8_t>(CurrentType.Type);
    ident.SubType = static_cast<std::uint8_t>(CurrentType.SubTy);
    ident.Model = static_cast<std::uint8_t>(CurrentType.Model);
    ident.Software = static_cast<std::uint16_t>(CurrentType.FW);
}

void SensorTypes::UpdateVersion(Settings& settings) {
    const std::int32_t tag = menu.CheckedTag();
    int index = 0;
    // When several entries share the key, the last one wins; entries 3 and 7 both at 25000 give 7.
    // With no match, index stays 0.
    for (int i = 0; i < kTypeCount; ++i) {
        if (table[static_cast<std::size_t>(i)].VersionKey == tag) {
            index = i;
        }
    }
    CopyValidSensorType(index);
    ApplyCurrentType(settings);
}

void SensorTypes::ApplyCurrentType(Settings& settings) {
    const tSensorType& t = CurrentType;
    VersionEffects e;
    e.timeResolution = kTimeResolution;
    e.GBCalOut2 = HasTypeFlag(t, TypeFlag::CalOut2);
    e.GBCalOut1 = HasTypeFlag(t, TypeFlag::CalOut1);
    // With the high-scale bit the diagram spans 35000..51000; without it, 0..16000.
    e.ET1DiaYmin = HasTypeFlag(t, TypeFlag::M0HighScale) ? 35000 : 0;
    e.ET1DiaYmax = e.ET1DiaYmin + 16000;
    const bool longTables = HasTypeFlag(t, TypeFlag::LongLinTables);
    e.linTableRows = longTables ? 32 : 10;
    e.linTableLastRow = e.linTableRows - 1;
    e.EF_RefTime = HasTypeFlag(t, TypeFlag::RefTime);
    e.floatValues = HasTypeFlag(t, TypeFlag::FloatGeneration);
    // The float generation bit decides which of the two output sheets is shown: exactly one of
    // TSOut1 and TSOut2 is true.
    e.TSOut2 = e.floatValues;
    e.TSOut1 = !e.floatValues;
    e.GBGeneral = e.floatValues;
    e.TSMonSettings = e.floatValues;
    e.GBSpecVol = !e.floatValues;
    e.rs485 = HasTypeFlag(t, TypeFlag::Rs485);
    e.manufacturer = settings.ManufacturerMode;
    e.TTSpecial = settings.ServiceMode || settings.ManufacturerMode;
    // Leaving manufacturer mode unchecks the option for good; coming back does not check it.
    settings.includedCal = IncludedCal(settings);
    e.caption = texts_.LangText(MainTextId::MonitorForSensorType) + t.TextTy;
    // Both are replaced whole, so a probe entry shown after an unknown sensor gives way to the
    // selected type.
    effects = e;
    identEntry = t;
    // The briefing named by the row's Brief column is read in the current language and then laid
    // out.
    ReadBriefing(home_, t.Brief, texts_.language(), briefing, reporter_);
    LayoutBriefing(briefing, home_, briefingLayout);
}

bool SensorTypes::MISubVersionClick(const std::vector<std::size_t>& path, Settings& settings) {
    // A path that names no selectable item changes nothing and reports nothing.
    if (!menu.Check(path)) {
        return false;
    }
    UpdateVersion(settings);
    reporter_.ShowStatus(Reporter::kResultPanel, SensorVersionLine());
    return true;
}

std::string SensorTypes::SensorVersionLine() const {
    return Format("Sensor: %s, Version: %s", CurrentType.TextTy.c_str(), CurrentType.TextV.c_str());
}

std::uint8_t CurrentDeviceAddress(const Settings& settings, const tSensorType& type) {
    return CurrentDeviceAddress(settings.deviceAddress, static_cast<std::uint32_t>(type.Flag));
}

std::uint8_t NewDeviceAddress(const Settings& settings, const tSensorType& type) {
    // Types without the RS485 bit always use address 1. Otherwise the setting is used, raised to
    // at least 1, so a stored 0 gives 1.
    if (!HasTypeFlag(type, TypeFlag::Rs485)) {
        return 1;
    }
    return std::max<std::uint8_t>(settings.newDeviceAddress, 1);
}

void ChooseNewDeviceAddress(Settings& settings, int itemIndex) {
    // Item 0 is clamped up to 1, and indices above kMaxDeviceAddress are clamped down.
    settings.newDeviceAddress =
        static_cast<std::uint8_t>(std::clamp(itemIndex, 1, static_cast<int>(kMaxDeviceAddress)));
}

TransferType TransferTypeOf(const tSensorType& type) {
    TransferType t;
    t.id = type.Id;
    t.type = type.Type;
    t.subTy = type.SubTy;
    t.fw = type.FW;
    // Flag is reinterpreted as bits, so an empty row's -1 sets all 32.
    t.block = BlockType{static_cast<std::uint32_t>(type.Flag), type.ACP, type.PSize};
    t.acb = type.ACB;
    return t;
}

} // namespace flow
