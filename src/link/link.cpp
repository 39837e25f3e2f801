/*
 * Implements the link's primitives over whatever transport is attached. Each one first checks for
 * a transport; without one it reports the interface error and sets StopRequest. Writes and reads
 * are clamped to the frame buffers, and every transfer, even a partial one, is recorded in the
 * trace. A transport that reports a fault is dropped, so IsOpen turns false and later calls report
 * the error again.
 */
#include "link/link.h"

#include "core/main_text_ids.h"

#include <algorithm>

namespace flow {

namespace {

// A negative count traces as zero bytes, so a failed transfer never passes a huge size to the
// trace.
std::size_t Count(const IoResult& result) {
    return static_cast<std::size_t>(std::max(result.count, 0));
}

} // namespace

Link::Link(const Texts& texts, Reporter& reporter, Waiter& waiter)
    : trace(waiter), texts_(texts), reporter_(reporter), waiter_(waiter) {}

void Link::Attach(std::unique_ptr<Transport> transport, InterfaceKind kind, std::string name) {
    transport_ = std::move(transport);
    Select(kind, std::move(name));
}

void Link::Select(InterfaceKind kind, std::string name) {
    kind_ = kind;
    interfaceName_ = std::move(name);
}

void Link::LinkError() {
    reporter_.ShowStatus(Reporter::kInterfacePanel,
                         interfaceName_ + ": " + texts_.LangText(MainTextId::HandleNotValid),
                         ReportKind::Error);
    StopRequest = true;
}

void Link::LinkFault() {
    transport_.reset();
    LinkError();
}

void Link::LinkPurge() {
    if (transport_) {
        transport_->Purge();
    }
}

int Link::LinkWrite(int n) {
    if (!transport_) {
        LinkError();
        return 0;
    }
    // The clamp keeps the span inside TxBuf: asking for 40000 writes 32768 bytes, and -5 writes
    // none.
    n = std::clamp(n, 0, static_cast<int>(TxBuf.size()));
    const IoResult result = transport_->Write({TxBuf.data(), static_cast<std::size_t>(n)});
    trace.Record(WireTrace::Direction::ToSensor, {TxBuf.data(), Count(result)});
    if (result.fault) {
        LinkFault();
    }
    return result.count;
}

int Link::LinkRead(int n) {
    if (!transport_) {
        LinkError();
        return 0;
    }
    n = std::clamp(n, 0, static_cast<int>(RxBuf.size()));
    if (n == 0) {
        return 0;
    }
    const IoResult result = transport_->Read({RxBuf.data(), static_cast<std::size_t>(n)});
    trace.Record(WireTrace::Direction::FromSensor, {RxBuf.data(), Count(result)});
    // Unlike LinkWrite, a faulted read returns 0 even when some bytes arrived, though those bytes
    // are still traced above.
    if (result.fault) {
        LinkFault();
        return 0;
    }
    return result.count;
}

int Link::LinkQueued() {
    return transport_ ? transport_->Queued() : 0;
}

void Link::LinkClose() {
    transport_.reset();
}

PinStatus Link::ReadPinByte(std::uint8_t& pins) {
    return transport_ ? transport_->ReadPinByte(pins) : PinStatus::Failed;
}

PinStatus Link::SetPinByte(std::uint8_t mask, std::uint8_t mode) {
    return transport_ ? transport_->SetPinByte(mask, mode) : PinStatus::Failed;
}

} // namespace flow
