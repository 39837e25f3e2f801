#include "device/mem_commands.h"

#include "core/format.h"
#include "link/frame.h"

#include <algorithm>

namespace flow {

namespace {

struct SpaceCodes {
    std::uint8_t read;
    std::uint8_t write;
};

SpaceCodes CodesOf(MemSpace space) {
    switch (space) {
    case MemSpace::Sram:
        return {Cmd::ReadSram, Cmd::WriteSram};
    case MemSpace::Eeprom:
        return {Cmd::ReadEeprom, Cmd::WriteEeprom};
    case MemSpace::Code:
        break;
    }
    return {Cmd::ReadCode, Cmd::WriteCode};
}

constexpr int kReadRequestSize = 9;
constexpr int kEraseRequestSize = 8;
constexpr int kMemFrameOverhead = 8;    // header, 24-bit address and checksum around the data
constexpr int kDataOffset = 7;          // of the data in a read reply and a write request
constexpr int kEraseProgressSpan = 511; // an erase reports 512 bytes per block

class Session {
public:
    Session(Link& link, std::uint8_t address, std::string_view label)
        : link_(link), address_(address), label_(label) {}

    void Report(const std::string& text) {
        link_.reporter().ShowStatus(Reporter::kResultPanel, std::string(label_) + text);
    }
    void ReportText(int id, const std::string& suffix = {}) {
        Report(link_.texts().LangText(id) + suffix);
    }
    std::string RangeText(std::int32_t from, std::int32_t to) const {
        return Format(link_.texts().LangText(MemText::Range).c_str(), static_cast<unsigned>(from),
                      static_cast<unsigned>(to));
    }

    // Header, 24-bit block address, checksum; the rest of the payload must stand in TxBuf.
    bool Send(std::uint8_t code, std::int32_t block, int L) {
        link_.TxBuf[4] = static_cast<std::uint8_t>(block >> 16);
        link_.TxBuf[5] = static_cast<std::uint8_t>(block >> 8);
        link_.TxBuf[6] = static_cast<std::uint8_t>(block);
        BuildFrame(link_.TxBuf, address_, code, L);
        if (link_.LinkWrite(L) < L) {
            ReportText(LinkText::SendFailed);
            return false;
        }
        return true;
    }

    bool AddressNibbleFits(std::uint8_t status) {
        if ((status & 0x0F) != (address_ & 0x0F)) {
            ReportText(LinkText::AddressWrong, Format(": %2.2x", status & 0x0F));
            return false;
        }
        return true;
    }

    bool ReadAck() {
        if (link_.LinkRead(1) < 1) {
            ReportText(LinkText::NoAnswer);
            return false;
        }
        const std::uint8_t ack = link_.RxBuf[0];
        if (!AddressNibbleFits(ack)) {
            return false;
        }
        if ((ack & 0xF0) != kAckHigh) {
            ReportText(LinkText::AckWrong, Format(": %2.2x", ack & 0xF0));
            return false;
        }
        return true;
    }

    // The block walk shared by read, write and erase: from the block that holds `end` down to
    // the one that holds `start`, one progress line per block, then the closing line.
    template <typename Exchange>
    bool Walk(std::int32_t start, std::int32_t end, bool erase, Exchange exchange) {
        ProgressDisplay progress(link_.reporter(), end - start + 1);
        std::int32_t e = end;
        do {
            std::int32_t b = e / kMemBlockSize * kMemBlockSize;
            if (!erase) {
                b = std::max(b, start);
            }
            const int n = e - b + 1;
            if (!exchange(b, n)) {
                return false;
            }
            Report(RangeText(b, erase ? b + kEraseProgressSpan : b + n - 1) + "...");
            progress.Step(end - std::max(b, start) + 1);
            link_.waiter().Pump();
            if (erase) {
                link_.waiter().Wait(10);
            }
            e = b - 1;
        } while (e >= start);
        Report(RangeText(start, end) + link_.texts().LangText(LinkText::Okay));
        return true;
    }

    Link& link() { return link_; }
    std::uint8_t address() const { return address_; }

private:
    Link& link_;
    std::uint8_t address_;
    std::string_view label_;
};

bool InImage(std::int32_t start, std::int32_t end, MemSpace space) {
    return start >= 0 && end >= start && end <= GetMaxMem(space);
}

bool BlockAligned(std::int32_t start, std::int32_t end) {
    return start % kMemBlockSize == 0 && end % kMemBlockSize == kMemBlockSize - 1;
}

// `exact`: a reply must name the block asked for, so that every byte of the range is seen.
bool ReadRange(Link& link, DeviceMemory& memory, std::uint8_t address, std::int32_t start,
               std::int32_t end, std::string_view label, MemSpace space, bool exact) {
    Session session(link, address, label);
    link.LinkPurge();
    if (!InImage(start, end, space)) {
        session.ReportText(MemText::CheckAddresses);
        return false;
    }
    const std::uint8_t code = CodesOf(space).read;
    const std::span<std::uint8_t> image = memory.Image(space);
    return session.Walk(start, end, false, [&](std::int32_t b, int n) {
        link.TxBuf[7] = static_cast<std::uint8_t>(n);
        if (!session.Send(code, b, kReadRequestSize)) {
            return false;
        }
        const int size = n + kMemFrameOverhead;
        if (link.LinkRead(size) < size) {
            session.ReportText(LinkText::NoAnswer);
            return false;
        }
        if (!session.AddressNibbleFits(link.RxBuf[0])) {
            return false;
        }
        if (link.RxBuf[3] != code) {
            session.ReportText(LinkText::CommandWrong, Format(": %2.2x", link.RxBuf[3]));
            return false;
        }
        const std::int32_t named = link.RxBuf[5] * 256 + link.RxBuf[6];
        if (exact && named != b) {
            session.ReportText(LinkText::AddressWrong, Format(": %4.4x", named));
            return false;
        }
        const auto imageSize = static_cast<std::int32_t>(image.size());
        if (named + n > imageSize) {
            session.Report(Format(link.texts().LangText(MemText::AddressTooHigh).c_str(),
                                  static_cast<unsigned>(std::max(named, imageSize))));
            return false;
        }
        std::copy_n(link.RxBuf.begin() + kDataOffset, n,
                    image.begin() + static_cast<std::ptrdiff_t>(named));
        return true;
    });
}

} // namespace

bool ReadMem(Link& link, DeviceMemory& memory, std::uint8_t address, std::int32_t start,
             std::int32_t end, std::string_view label, MemSpace space) {
    return ReadRange(link, memory, address, start, end, label, space, false);
}

bool WriteMem(Link& link, DeviceMemory& memory, std::uint8_t address, std::int32_t start,
              std::int32_t end, std::string_view label, MemSpace space) {
    Session session(link, address, label);
    link.LinkPurge();
    if (!InImage(start, end, space) || (space == MemSpace::Code && !BlockAligned(start, end))) {
        session.ReportText(MemText::CheckAddresses);
        return false;
    }
    const std::uint8_t code = CodesOf(space).write;
    const std::span<const std::uint8_t> image = memory.Image(space);
    return session.Walk(start, end, false, [&](std::int32_t b, int n) {
        std::copy_n(image.begin() + b, n, link.TxBuf.begin() + kDataOffset);
        if (!session.Send(code, b, n + kMemFrameOverhead)) {
            return false;
        }
        // The sensor programs before it acknowledges: 0.1 ms per byte, EEPROM 10 ms per byte.
        link.waiter().Wait(space == MemSpace::Eeprom ? n * 10 : n / 10);
        return session.ReadAck();
    });
}

bool EraseMem(Link& link, std::uint8_t address, std::int32_t start, std::int32_t end,
              std::string_view label, MemSpace space) {
    Session session(link, address, label);
    link.LinkPurge();
    if (space != MemSpace::Code || !InImage(start, end, space) || !BlockAligned(start, end)) {
        session.ReportText(MemText::IllegalCall);
        return false;
    }
    return session.Walk(start, end, true, [&](std::int32_t b, int) {
        return session.Send(Cmd::EraseCode, b, kEraseRequestSize) && session.ReadAck();
    });
}

bool VerifyMem(Link& link, DeviceMemory& memory, std::uint8_t address, std::int32_t start,
               std::int32_t end, MemSpace space, std::string_view readLabel,
               std::string_view verifyLabel) {
    const std::span<std::uint8_t> image = memory.Image(space);
    const std::span<std::uint8_t> spare = memory.SpareImage();
    const bool inImage = InImage(start, end, space);
    const auto count = static_cast<std::size_t>(inImage ? end - start + 1 : 0);
    const auto from = static_cast<std::size_t>(inImage ? start : 0);
    std::copy_n(image.begin() + from, count, spare.begin() + from);
    auto restore = [&] { std::copy_n(spare.begin() + from, count, image.begin() + from); };

    if (!ReadRange(link, memory, address, start, end, readLabel, space, true)) {
        restore();
        return false;
    }
    Session session(link, address, verifyLabel);
    for (std::size_t a = from; a < from + count; ++a) {
        if (image[a] != spare[a]) {
            session.Report(Format(link.texts().LangText(MemText::DataNotCorrect).c_str(),
                                  static_cast<unsigned>(a)));
            restore();
            return false;
        }
    }
    session.Report(session.RangeText(start, end) + link.texts().LangText(LinkText::Okay));
    return true;
}

} // namespace flow
