/*
 * Keeps the names shown for hardware numbers. BuiltInHardwareNames gives the defaults,
 * ReadHwIdentFile lays the [HW VERSIONS] entries of an INI file over them, and HardwareName looks
 * a number up.
 */
#include "sensor/hardware_names.h"

#include "core/format.h"
#include "core/main_text_ids.h"
#include "core/paths.h"
#include "core/text_codec.h"
#include "sensor/comma_list.h"
#include "sensor/file_names.h"

#include <algorithm>

namespace flow {

namespace {

constexpr std::array<std::string_view, 10> kBuiltIn{
    "??????",
    "Board KX04 - V1.1 / ATmega16",
    "Board KX04 - V1.2 / ATmega164",
    "Board KX04 - V1.3 / ATmega164",
    "Board KX04 - V1.4 / ATmega644",
    "Board RW1  - V0.0 / ATmega324",
    "Board RW1  - V1.0 / ATmega324",
    "Board RW1  - V1.1 / ATmega644",
    "Board KX04.50 Rev. 01 / ATmega644",
    "Board RW1  - V2.1 / ATmega644",
};

} // namespace

HardwareNameList BuiltInHardwareNames() {
    HardwareNameList names;
    // Every slot first gets the placeholder, so any slot past the built-in list holds it too.
    names.fill("??????");
    std::ranges::copy(kBuiltIn, names.begin());
    return names;
}

const std::string& HardwareName(const HardwareNameList& names, std::int32_t hardware) {
    // Numbers outside the list fall back to entry 0, so -1 gives names[0].
    return hardware >= 0 && hardware < kHardwareNameCount
               ? names[static_cast<std::size_t>(hardware)]
               : names[0];
}

bool ReadHwIdentFile(const std::filesystem::path& dir, std::string_view name,
                     HardwareNameList& names, const Texts& texts, Reporter& reporter) {
    // The list is reset first, so a failed read leaves the defaults, and numbers the file does not
    // name keep theirs.
    names = BuiltInHardwareNames();
    // Folders are dropped, the name is upper-cased, and ".INI" is added when missing: "hw" becomes
    // "HW.INI".
    std::string file = UpperFileName(std::filesystem::path(std::string(name)).filename().string());
    if (file.find(".INI") == std::string::npos) {
        file += ".INI";
    }
    const std::filesystem::path path = FindFileNoCase(dir, file);
    std::error_code ec;
    const auto lines =
        std::filesystem::is_regular_file(path, ec) ? ReadTextLines(path) : std::nullopt;
    if (!lines) {
        reporter.ShowStatus(Reporter::kResultPanel,
                            texts.LangText(MainTextId::ConfigurationError) + file,
                            ReportKind::Warning);
        return false;
    }
    const std::vector<std::string_view> section = SectionLines(*lines, "[HW VERSIONS]");
    for (const std::string_view line : section) {
        for (int n = 0; n < kHardwareNameCount; ++n) {
            // Each number's two-digit key is searched in each line; with printf-style formatting,
            // 5 gives "[#HW_05]". Field 1 holds the name, and a line with the key alone empties
            // the entry.
            if (line.find(Format("[#HW_%2.2d]", n)) == std::string_view::npos) {
                continue;
            }
            const std::vector<std::string> fields = SplitCommaList(line);
            names[static_cast<std::size_t>(n)] = fields.size() > 1 ? fields[1] : std::string();
        }
    }
    reporter.ShowStatus(Reporter::kResultPanel,
                        texts.LangText(MainTextId::ReadConfiguration) + file, ReportKind::Detail);
    // A readable file without that section is still reported as read, but the function returns
    // false.
    return !section.empty();
}

} // namespace flow
