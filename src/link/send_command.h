#pragma once

#include "link/frame.h"
#include "link/link.h"

#include <cstdint>
#include <string_view>

namespace flow {

// One request and at most one reply. The caller puts the payload in bytes 4 .. L - 2 of TxBuf;
// R = 0 reads nothing, R = 1 expects an acknowledge, R > 1 a data reply that stands in RxBuf
// afterwards. Reports one line, `statusText` followed by the result, and returns success.
// The reply's own checksum is not checked. A failure reports as an error, success as `doneKind`
// (a request repeated for every record is progress).
bool SendCommand(Link& link, std::uint8_t address, std::uint8_t command, int L, int R,
                 std::string_view statusText, ReportKind doneKind = ReportKind::Status);

} // namespace flow
