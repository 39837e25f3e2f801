/*
 * Moves the parameter block of the code flash between the sensor and the program's parameter
 * records through the boot loader. Each AL...Execute entry disables the serial-mode items, runs
 * one operation, reports Okay or Failed and enables them again. Reads and writes begin with
 * StartReadWrite, move the block range with the memory commands, pack or unpack the record with
 * MoveMvP and end with a restart. The write walks left_ through the LeftInSensor states, so a
 * failure can name what the sensor now holds.
 */
#include "device/parameter_transfer.h"

#include "core/format.h"
#include "core/main_text_ids.h"
#include "device/mem_commands.h"
#include "link/send_command.h"
#include "parameters/block_layout.h"

#include <algorithm>

namespace flow {

namespace {

bool SendRestart(Link& link, std::uint8_t address) {
    return SendCommand(link, address, Cmd::Restart, kShortFrameSize, 0,
                       link.texts().LangText(MainTextId::Restart));
}

} // namespace

// A plain write depends on whether calibration is included, and both current senders share output
// calibration. Any other value falls back to WithoutCalibration.
std::uint8_t WriteSelectionFor(WriteSender sender, bool includedCal) {
    switch (sender) {
    case WriteSender::Plain:
        return includedCal ? WriteSelection::WithCalibration : WriteSelection::WithoutCalibration;
    case WriteSender::BTSetCalTab:
        return WriteSelection::Linearisation;
    case WriteSender::BTSetCalFlow:
        return WriteSelection::FlowCalibration;
    case WriteSender::BTSetCalCurr:
    case WriteSender::BTSetCalCurrT:
        return WriteSelection::OutputCalibration;
    }
    return WriteSelection::WithoutCalibration;
}

bool StartReadWrite(Link& link, DeviceMemory& memory, Prompts& prompts, std::uint8_t address,
                    std::int32_t acb, const StopAction& ALStop) {
    // The stop hook runs before the boot loader is entered.
    if (ALStop) {
        ALStop();
    }
    if (!StartBootAndPing(link, address) || !BootIdent(link, memory, address)) {
        return false;
    }
    // The type's acb must equal the boot start address; otherwise the user is told, the sensor is
    // restarted, and the call fails whether or not the restart went out.
    if (acb == memory.BootStartAddr) {
        return true;
    }
    prompts.Ask(PromptKind::Error, link.texts().LangText(MainTextId::IncompatibleSensor),
                PromptButtons::Cancel);
    SendRestart(link, address);
    return false;
}

void ParameterTransfer::Report(const std::string& text) {
    link_.reporter().ShowStatus(Reporter::kResultPanel, text);
}

bool ParameterTransfer::StartReadWrite() {
    return flow::StartReadWrite(link_, memory_, prompts_, address, type.acb, hooks_.ALStop);
}

// A type table entry whose block does not lie in the code flash cannot be moved.
bool ParameterTransfer::BlockInImage() {
    // The sum is taken in 64 bits: acp 0xFF00 with psize 0x100 ends exactly at the image end and
    // passes, while psize 0x101 fails.
    if (type.block.acp >= 0 && type.block.psize > 0 &&
        std::int64_t{type.block.acp} + type.block.psize <= static_cast<std::int64_t>(kImageSize)) {
        return true;
    }
    Report(Text(MainTextId::ReadCode) + Text(MainTextId::CheckAddresses));
    return false;
}

void ParameterTransfer::Leave(LeftInSensor left) {
    left_ = left;
    if (hooks_.MemoryLeft) {
        hooks_.MemoryLeft(left);
    }
}

// Returns whether the restart command went out; the wait runs either way.
bool ParameterTransfer::Restart() {
    Report(Text(MainTextId::Restart) + Text(MainTextId::PleaseWait));
    const bool sent = SendRestart(link_, address);
    link_.waiter().Wait(kRestartWaitMs);
    return sent;
}

bool ParameterTransfer::ReadParameters(std::uint8_t mask) {
    if (!BlockInImage() || !StartReadWrite()) {
        return false;
    }
    const BlockType& block = type.block;
    if (!ReadMem(link_, memory_, address, block.acp, BlockEnd(), Text(MainTextId::ReadCode),
                 MemSpace::Code)) {
        return false;
    }
    MoveMvP(state_.TransferParameters, kUnpack, memory_.CodeImage(), block);
    // The stored checksum is compared with one computed over the image bytes; Ignore goes on with
    // the unpacked values, and any other answer fails the read.
    if (GetParCheckSum8(memory_.CodeImage(), block.acp, block.psize) !=
        state_.TransferParameters.ParCheckSum) {
        const PromptAnswer answer = prompts_.Ask(
            PromptKind::Warning, Text(MainTextId::ReadParameters) + Text(MainTextId::ChecksumWrong),
            PromptButtons::CancelIgnore);
        if (answer != PromptAnswer::Ignore) {
            return false;
        }
    }
    state_.SensorSerialTime = state_.TransferParameters.G_SerialTime;
    state_.MergeParameterGroups(mask, block);
    // The read's result is whether the restart was sent.
    return Restart();
}

bool ParameterTransfer::WriteParameters(std::uint8_t selection) {
    // Set first, so a failure before the boot loader answers does not keep the state of an earlier
    // write.
    Leave(LeftInSensor::Unchanged);
    if (!BlockInImage() || !StartReadWrite()) {
        return false;
    }
    Leave(LeftInSensor::BootLoader);
    const BlockType& block = type.block;
    const std::int32_t end = BlockEnd();
    // The block is read and unpacked first, so MergeParameterGroups works on the sensor's values;
    // a checksum mismatch here is only reported.
    if (!ReadMem(link_, memory_, address, block.acp, end, Text(MainTextId::ReadCode),
                 MemSpace::Code)) {
        return false;
    }
    MoveMvP(state_.TransferParameters, kUnpack, memory_.CodeImage(), block);
    if (GetParCheckSum8(memory_.CodeImage(), block.acp, block.psize) !=
        state_.TransferParameters.ParCheckSum) {
        Report(Text(MainTextId::ReadCode) + Text(MainTextId::ChecksumWrong));
    }
    // The mask is the complement of selection: selection 0x03 gives 0xFC.
    state_.MergeParameterGroups(static_cast<std::uint8_t>(~selection), block);
    // Every parameter write passes here, whatever filled the record: a NaN or an infinity would
    // become a setting the sensor computes with.
    if (const std::optional<std::uint32_t> offset =
            FindNonFiniteField(state_.TransferParameters, block)) {
        Report(Text(MainTextId::WriteParameters) +
               Format(Text(MainTextId::NotFinite).c_str(),
                      static_cast<unsigned>(block.acp) + *offset));
        // Nothing is erased yet, so a sent restart brings the state back to Unchanged; otherwise
        // it stays BootLoader.
        if (Restart()) {
            Leave(LeftInSensor::Unchanged);
        }
        return false;
    }
    // The block is packed twice: the checksum is computed over the packed image bytes, and the
    // second pack puts the new ParCheckSum into the image too.
    MoveMvP(state_.TransferParameters, kPack, memory_.CodeImage(), block);
    state_.TransferParameters.ParCheckSum =
        GetParCheckSum8(memory_.CodeImage(), block.acp, block.psize);
    MoveMvP(state_.TransferParameters, kPack, memory_.CodeImage(), block);
    // Set before the erase, because from here on a failure leaves the block erased or partly
    // written; erase, write and verify stop at the first that fails.
    Leave(LeftInSensor::ParametersIncomplete);
    if (!EraseMem(link_, address, block.acp, end, Text(MainTextId::EraseCode), MemSpace::Code) ||
        !WriteMem(link_, memory_, address, block.acp, end, Text(MainTextId::WriteCode),
                  MemSpace::Code) ||
        !VerifyMem(link_, memory_, address, block.acp, end, MemSpace::Code,
                   Text(MainTextId::ReadCode), Text(MainTextId::VerifyCode))) {
        return false;
    }
    Leave(LeftInSensor::ParametersWritten);
    state_.SensorSerialTime = state_.TransferParameters.G_SerialTime;
    // A failed restart leaves ParametersWritten: the block is whole, but the boot loader may still
    // run.
    if (!SendRestart(link_, address)) {
        return false;
    }
    Leave(LeftInSensor::ParametersDone);
    Report(Text(MainTextId::Restart) + Text(MainTextId::PleaseWait));
    link_.waiter().Wait(kRestartWaitMs);
    return true;
}

bool ParameterTransfer::VerifyParameter() {
    Call(hooks_.TestFocusChanged);
    if (!BlockInImage()) {
        return false;
    }
    const BlockType& block = type.block;
    const auto code = memory_.CodeImage();
    const auto spare = memory_.SpareImage();
    // The dialog record is packed into the code image and its block copied to the spare image.
    // ReadParameters then overwrites the code image with the sensor's block and restarts the
    // sensor.
    const auto first = static_cast<std::size_t>(block.acp);
    const auto size = static_cast<std::size_t>(block.psize);
    MoveMvP(state_.DialogParameters, kPack, code, block);
    std::copy_n(code.begin() + static_cast<std::ptrdiff_t>(first), size,
                spare.begin() + static_cast<std::ptrdiff_t>(first));
    if (!ReadParameters(ParameterGroup::Rest)) {
        return false;
    }
    MoveMvP(state_.TransferParameters, kPack, code, block);
    // The sensor's record is packed again and compared with the saved copy from the byte after acp
    // onward, so the first block byte is left out.
    return std::equal(code.begin() + static_cast<std::ptrdiff_t>(first + 1),
                      code.begin() + static_cast<std::ptrdiff_t>(first + size),
                      spare.begin() + static_cast<std::ptrdiff_t>(first + 1));
}

void ParameterTransfer::EnableSerialModeItems(bool enabled) {
    itemsEnabled_ = enabled;
    if (hooks_.SerialModeItems) {
        hooks_.SerialModeItems(enabled);
    }
}

bool ParameterTransfer::ALReadParameterExecute() {
    Call(hooks_.TestFocusChanged);
    EnableSerialModeItems(false);
    // The transfer record starts as the dialog's and is copied back to the dialog whether or not
    // the read succeeded.
    state_.TransferParameters = state_.DialogParameters;
    const bool ok = ReadParameters(ParameterGroup::All);
    Report(Text(MainTextId::ReadParameters) + Text(ok ? MainTextId::Okay : MainTextId::Failed));
    state_.DialogParameters = state_.TransferParameters;
    Call(hooks_.UpdateDialog);
    EnableSerialModeItems(true);
    return ok;
}

bool ParameterTransfer::ALWriteParameterExecute(std::uint8_t selection) {
    Call(hooks_.TestFocusChanged);
    EnableSerialModeItems(false);
    bool go = true;
    // Only the two plain selections ask for confirmation; calibration selections write at once.
    if (selection == WriteSelection::WithoutCalibration ||
        selection == WriteSelection::WithCalibration) {
        const int question = selection == WriteSelection::WithCalibration
                                 ? MainTextId::ConfirmWriteWithCal
                                 : MainTextId::ConfirmWrite;
        go = prompts_.Ask(PromptKind::Warning, Text(question), PromptButtons::YesCancel) ==
             PromptAnswer::Yes;
    }
    bool ok = false;
    if (go) {
        ok = WriteParameters(selection);
        Report(Text(MainTextId::WriteParameters) +
               Text(ok ? MainTextId::Okay : MainTextId::Failed));
        // The state line follows only when the write failed after the boot loader was entered.
        if (!ok && left_ != LeftInSensor::Unchanged) {
            Report(LeftInSensorText(link_.texts(), left_));
        }
        Call(hooks_.UpdateDialog);
    }
    EnableSerialModeItems(true);
    return ok;
}

bool ParameterTransfer::ALVerifyParameterExecute() {
    Call(hooks_.TestFocusChanged);
    EnableSerialModeItems(false);
    const bool ok = VerifyParameter();
    Report(Text(MainTextId::VerifyParameters) + Text(ok ? MainTextId::Okay : MainTextId::Failed));
    EnableSerialModeItems(true);
    return ok;
}

} // namespace flow
