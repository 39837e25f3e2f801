/*
 * Reads, matches and writes the sensor's identification record over the link, keeping it in
 * SensorTypes::ident and passing it through the EEPROM image. GetIdent and BTCmdIdentClick fill
 * ident, set identRead and set identEntry, the type entry the record is shown against; GetIdent
 * may also switch the selected type. SetIdent and SetDeviceAddress go through the boot loader,
 * then write, verify and restart. Each step reports on the result panel, and a failing step ends
 * the call with false.
 */
#include "sensor/identification.h"

#include "core/format.h"
#include "core/main_text_ids.h"
#include "device/mem_commands.h"
#include "device/parameter_transfer.h"
#include "link/send_command.h"

#include <algorithm>
#include <array>

namespace flow {

namespace {

constexpr int kLongIdentReply = 85;
constexpr int kShortIdentReply = 21;
// Offset of the record's first byte in RxBuf for the read-ident reply.
constexpr int kReplyDataAt = 4;

std::string Text(const IdentContext& c, int id) {
    return c.link.texts().LangText(id);
}

void Report(IdentContext& c, const std::string& line) {
    c.link.reporter().ShowStatus(Reporter::kResultPanel, line);
}

std::uint8_t Address(const IdentContext& c) {
    return CurrentDeviceAddress(c.settings, c.types.CurrentType);
}

bool LongForm(const IdentContext& c) {
    return HasTypeFlag(c.types.CurrentType, TypeFlag::LongIdent);
}

bool Restart(IdentContext& c, std::uint8_t address) {
    return SendCommand(c.link, address, Cmd::Restart, kShortFrameSize, 0,
                       Text(c, MainTextId::Restart));
}

// Leaves the boot loader and gives the application time to come up.
bool RestartAndWait(IdentContext& c, std::uint8_t address) {
    Report(c, Text(c, MainTextId::Restart) + Text(c, MainTextId::PleaseWait));
    if (!Restart(c, address)) {
        return false;
    }
    c.link.waiter().Wait(kRestartWaitMs);
    return true;
}

tSensorType Probe(const IdentRecord& r) {
    tSensorType probe;
    probe.Id = r.SensorId;
    probe.Type = r.Series;
    probe.SubTy = r.SubType;
    probe.FW = r.Software;
    probe.Model = r.Model;
    return probe;
}

// The first entry in table order that matches and is shown (Show > 0); -1 when there is none.
template <typename Match>
int FindShown(const SensorTypeTable& table, const tSensorType& probe, Match match) {
    for (int i = 0; i < kTypeCount; ++i) {
        const tSensorType& entry = table[static_cast<std::size_t>(i)];
        if (match(entry, probe) && entry.Show > 0) {
            return i;
        }
    }
    return -1;
}

void SelectIdentified(IdentContext& c, int index) {
    SensorTypes& types = c.types;
    types.CopyValidSensorType(index);
    if (types.TestValidVersion()) {
        types.UpdateVersion(c.settings);
    } else {
        // An entry offered to identification only has no menu item; reselecting by the menu
        // would fall back to whatever was checked before, so the entry is applied as it is.
        types.menu.Uncheck();
        types.ApplyCurrentType(c.settings);
    }
    Report(c, types.SensorVersionLine());
}

// Boot loader entry with the check of the boot address against the selected type's.
bool EnterBootLoader(IdentContext& c) {
    return StartReadWrite(c.link, c.memory, c.prompts, Address(c), c.types.CurrentType.ACB,
                          c.ALStop);
}

} // namespace

bool GetIdent(IdentContext& c) {
    const std::uint8_t address = Address(c);
    if (!StartBootWithAttempts(c.link, c.memory, address, c.ALStop)) {
        return false;
    }
    // Reads EEPROM bytes 0..79, the long record; ParseIdentRecord tells the form from the bytes
    // themselves.
    if (!ReadMem(c.link, c.memory, address, 0, kLongIdentSize - 1, Text(c, MainTextId::ReadEeprom),
                 MemSpace::Eeprom)) {
        return false;
    }
    SensorTypes& types = c.types;
    ParseIdentRecord(c.memory.EepromImage(), types.ident);
    types.identRead = true;
    // The parsed record and identRead stay set even if the restart fails.
    if (!RestartAndWait(c, address)) {
        return false;
    }
    tSensorType probe = Probe(types.ident);
    // Nothing changes when the selected type already matches exactly; otherwise an exact match is
    // looked for first, and a near one only when there is none.
    if (!TypeMatchesExact(types.CurrentType, probe)) {
        const int exact = FindShown(types.table, probe, TypeMatchesExact);
        const int near = exact >= 0 ? -1 : FindShown(types.table, probe, TypeMatchesNear);
        if (exact < 0 && near < 0) {
            const IdentRecord& r = types.ident;
            // Software splits into hundreds and rest, so 205 reports as 2 and 5.
            const std::string text = Format(Text(c, MainTextId::UnknownType).c_str(), r.Series,
                                            r.SubType, r.Software / 100, r.Software % 100, r.Model);
            Report(c, text);
            c.prompts.Ask(PromptKind::Error, text, PromptButtons::Cancel);
            probe.TextTy = std::to_string(r.SubType);
            probe.TextM = std::to_string(r.Model);
            types.identEntry = probe;
            return false;
        }
        // With only a near match, and the selected type already a near fit, the first near entry
        // is taken without asking.
        const bool quiet = exact < 0 && TypeMatchesNear(types.CurrentType, probe);
        if (!quiet) {
            if (c.prompts.Ask(PromptKind::Warning, Text(c, MainTextId::ApplyVersion),
                              PromptButtons::OkCancel) != PromptAnswer::Ok) {
                return false;
            }
            if (exact < 0) {
                c.prompts.Ask(PromptKind::Information, Text(c, MainTextId::NoPreciseIdent),
                              PromptButtons::Ok);
            }
        }
        SelectIdentified(c, exact >= 0 ? exact : near);
    }
    // identEntry follows the selected type on every successful path, switched or not.
    types.identEntry = types.CurrentType;
    return true;
}

bool ALIdentExecute(IdentContext& c) {
    const bool ok = GetIdent(c);
    // Summary line, Okay or Failed, after GetIdent's own reports.
    Report(c, Text(c, MainTextId::ReadIdent) + Text(c, ok ? MainTextId::Okay : MainTextId::Failed));
    return ok;
}

bool BTCmdIdentClick(IdentContext& c) {
    const bool longForm = LongForm(c);
    // Reply length for the command; the record starts at kReplyDataAt.
    const int R = longForm ? kLongIdentReply : kShortIdentReply;
    if (!SendCommand(c.link, Address(c), Cmd::ReadIdent, kShortFrameSize, R,
                     Text(c, MainTextId::ReadIdent))) {
        return false;
    }
    const std::size_t count = longForm ? kLongIdentSize : kShortIdentSize;
    const auto reply = std::span(c.link.RxBuf).subspan(kReplyDataAt, count);
    // The reply also goes into the start of the EEPROM image, which SetIdent's build and
    // SetDeviceAddress's write work on.
    std::ranges::copy(reply, c.memory.EepromImage().begin());
    if (longForm) {
        ParseIdentRecord(c.memory.EepromImage(), c.types.ident);
    } else {
        // The short reply says nothing about bytes 22..23, whatever the image held there from
        // an earlier long record; decode it as what it is.
        std::array<std::uint8_t, kLongIdentSize> shortForm;
        shortForm.fill(0xFF);
        std::ranges::copy(reply, shortForm.begin());
        ParseIdentRecord(shortForm, c.types.ident);
    }
    c.types.identRead = true;
    // No type matching here: the record is shown against the selected type as it is.
    c.types.identEntry = c.types.CurrentType;
    return true;
}

bool SetIdent(IdentContext& c, std::uint8_t address) {
    if (!EnterBootLoader(c)) {
        return false;
    }
    const bool longForm = LongForm(c);
    // In the short form only bytes 0..10 change, and only bytes 0..end are written and verified.
    BuildIdentRecord(c.types.ident, longForm, c.memory.EepromImage());
    // end is 79 for the long form and 10 for the short.
    const std::int32_t end =
        static_cast<std::int32_t>(longForm ? kLongIdentSize : kShortIdentSize) - 1;
    if (!WriteMem(c.link, c.memory, address, 0, end, Text(c, MainTextId::WriteIdent),
                  MemSpace::Eeprom)) {
        return false;
    }
    if (!VerifyMem(c.link, c.memory, address, 0, end, MemSpace::Eeprom,
                   Text(c, MainTextId::ReadEeprom), Text(c, MainTextId::VerifyEeprom))) {
        return false;
    }
    if (!RestartAndWait(c, address)) {
        return false;
    }
    Report(c, Text(c, MainTextId::WriteIdent) + Text(c, MainTextId::Okay));
    return true;
}

bool SetDeviceAddress(IdentContext& c, std::uint8_t newAddress) {
    // Types without the Rs485 flag fail here before anything is sent.
    if (!HasTypeFlag(c.types.CurrentType, TypeFlag::Rs485) || !EnterBootLoader(c)) {
        return false;
    }
    const std::uint8_t address = Address(c);
    // Only byte 0 is written; the write, verify and restart still use the old address.
    c.memory.EepromImage()[0] = newAddress;
    if (!WriteMem(c.link, c.memory, address, 0, 0, Text(c, MainTextId::WriteIdent),
                  MemSpace::Eeprom) ||
        !VerifyMem(c.link, c.memory, address, 0, 0, MemSpace::Eeprom,
                   Text(c, MainTextId::ReadEeprom), Text(c, MainTextId::VerifyEeprom))) {
        return false;
    }
    if (!RestartAndWait(c, address)) {
        return false;
    }
    // The stored address changes only after every step succeeded, so a failure leaves it as it
    // was.
    c.settings.deviceAddress = newAddress;
    return true;
}

bool BTSetDevAddressClick(IdentContext& c) {
    const bool ok = SetDeviceAddress(c, NewDeviceAddress(c.settings, c.types.CurrentType));
    Report(c, Text(c, MainTextId::SetDeviceAddress) +
                  Text(c, ok ? MainTextId::Okay : MainTextId::Failed));
    return ok;
}

} // namespace flow
