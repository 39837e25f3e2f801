#include "link/send_command.h"

#include "core/format.h"
#include "link/frame.h"

namespace flow {

bool SendCommand(Link& link, std::uint8_t address, std::uint8_t command, int L, int R,
                 std::string_view statusText) {
    auto report = [&](int textId, const std::string& suffix = {}) {
        link.reporter().ShowStatus(Reporter::kResultPanel, std::string(statusText) +
                                                               link.texts().LangText(textId) +
                                                               suffix);
    };
    const int bufferSize = static_cast<int>(kLinkBufferSize);
    if (L < kShortFrameSize || L > bufferSize || R < 0 || R > bufferSize) {
        report(LinkText::SendFailed);
        return false;
    }
    if (R > 0) {
        link.LinkPurge();
    }
    BuildFrame(link.TxBuf, address, command, L);
    if (link.LinkWrite(L) < L) {
        report(LinkText::SendFailed);
        return false;
    }
    if (R == 0) {
        report(LinkText::Okay);
        return true;
    }
    if (link.LinkRead(R) < R) {
        report(LinkText::NoAnswer);
        return false;
    }
    const std::uint8_t status = link.RxBuf[0];
    if ((status & 0x0F) != (address & 0x0F)) {
        report(LinkText::AddressWrong, Format(": %2.2x", status & 0x0F));
        return false;
    }
    if (R == 1 && (status & 0xF0) != kAckHigh) {
        report(LinkText::AckWrong, Format(": %2.2x", status & 0xF0));
        return false;
    }
    if (R > 1 && link.RxBuf[3] != command) {
        report(LinkText::CommandWrong, Format(": %2.2x", link.RxBuf[3]));
        return false;
    }
    report(LinkText::Okay);
    return true;
}

} // namespace flow
