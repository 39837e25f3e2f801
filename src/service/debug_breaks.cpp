/*
 * Reads and writes the sensor's breakpoint byte over the link and sets or clears its bits for the
 * menu items.
 */
#include "service/debug_breaks.h"

#include "core/bits.h"
#include "core/service_text_ids.h"
#include "link/send_command.h"
#include "sensor/sensor_types.h"

namespace flow {

namespace {
constexpr int kSetFrameSize = 6;
constexpr int kGetReplySize = 6;
} // namespace

bool DebugBreaks::ALSetBreakExecute() {
    // The byte travels as the fifth byte of the frame.
    link_.TxBuf[4] = G_BreakPoint;
    return SendCommand(link_, CurrentDeviceAddress(settings_, type_), Cmd::SetBreaks, kSetFrameSize,
                       1, link_.texts().LangTestText(ServiceTextId::SetResetBreaks));
}

bool DebugBreaks::ALGetBreakExecute() {
    if (!SendCommand(link_, CurrentDeviceAddress(settings_, type_), Cmd::GetBreaks, kShortFrameSize,
                     kGetReplySize, link_.texts().LangTestText(ServiceTextId::GetBreaks))) {
        return false;
    }
    // The byte is taken from the reply only after a successful exchange, so a failed read keeps
    // the old value.
    G_BreakPoint = link_.RxBuf[4];
    return true;
}

void DebugBreaks::SetItem(int item, bool checked) {
    // Items outside 0 to 7 name no bit of the byte and are ignored.
    if (item < 0 || item > 7) {
        return;
    }
    G_BreakPoint = checked ? SetBit(item, G_BreakPoint) : ClearBit(item, G_BreakPoint);
}

bool DebugBreaks::ItemChecked(int item) const {
    return item >= 0 && item <= 7 && BitIsSet(item, G_BreakPoint);
}

} // namespace flow
