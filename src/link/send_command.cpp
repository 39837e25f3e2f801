/*
 * Builds one frame in TxBuf and writes it. When a reply is wanted, it reads the reply and checks
 * the low nibble of its first byte against the address, then either the acknowledge nibble or the
 * command echoed in RxBuf[3]. Every outcome reports exactly one line on the result panel.
 */
#include "link/send_command.h"

#include "core/format.h"
#include "core/main_text_ids.h"
#include "link/frame.h"

namespace flow {

bool SendCommand(Link& link, std::uint8_t address, std::uint8_t command, int L, int R,
                 std::string_view statusText, ReportKind doneKind) {
    auto report = [&](int textId, const std::string& suffix = {}) {
        link.reporter().ShowStatus(Reporter::kResultPanel,
                                   std::string(statusText) + link.texts().LangText(textId) + suffix,
                                   textId == MainTextId::Okay ? doneKind : ReportKind::Error);
    };
    const int bufferSize = static_cast<int>(kLinkBufferSize);
    // L must hold at least a short frame, and both counts must fit the buffers; otherwise nothing
    // is sent.
    if (L < kShortFrameSize || L > bufferSize || R < 0 || R > bufferSize) {
        report(MainTextId::SendFailed);
        return false;
    }
    // Stale received bytes are discarded only when a reply is expected, so they cannot be taken
    // for that reply.
    if (R > 0) {
        link.LinkPurge();
    }
    BuildFrame(link.TxBuf, address, command, L);
    if (link.LinkWrite(L) < L) {
        report(MainTextId::SendFailed);
        return false;
    }
    if (R == 0) {
        report(MainTextId::Okay);
        return true;
    }
    if (link.LinkRead(R) < R) {
        report(MainTextId::NoAnswer);
        return false;
    }
    const std::uint8_t status = link.RxBuf[0];
    if ((status & 0x0F) != (address & 0x0F)) {
        // With address 0x05, a status of 0x93 fails here and reports ": 03".
        report(MainTextId::AddressWrong, Format(": %2.2x", status & 0x0F));
        return false;
    }
    if (R == 1 && (status & 0xF0) != kAckHigh) {
        report(MainTextId::AckWrong, Format(": %2.2x", status & 0xF0));
        return false;
    }
    if (R > 1 && link.RxBuf[3] != command) {
        report(MainTextId::CommandWrong, Format(": %2.2x", link.RxBuf[3]));
        return false;
    }
    report(MainTextId::Okay);
    return true;
}

} // namespace flow
