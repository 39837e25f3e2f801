#include "device/mem_commands.h"

#include "core/format.h"
#include "core/main_text_ids.h"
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

// The count of retries in a closing line, which the numbered tables have no text for.
constexpr TextPair kRetriesDone{" (Wiederholungen: %d)", " (retries: %d)"};

// What became of one block exchange.
enum class Outcome {
    Done,
    Failed,   // asking again cannot help: the frame did not go out, or the block differs
    BadReply, // the reply failed a check, which a noisy line explains
};

class Session {
public:
    Session(Link& link, std::uint8_t address, std::string_view label)
        : link_(link), address_(address), label_(label) {}

    void Report(const std::string& text, ReportKind kind = ReportKind::Status) {
        link_.reporter().ShowStatus(Reporter::kResultPanel, std::string(label_) + text, kind);
    }
    // The texts by id are the failures of an exchange.
    void ReportText(int id, const std::string& suffix = {}) {
        Report(link_.texts().LangText(id) + suffix, ReportKind::Error);
    }
    std::string RangeText(std::int32_t from, std::int32_t to, int id = MainTextId::FromTo) const {
        return Format(link_.texts().LangText(id).c_str(), static_cast<unsigned>(from),
                      static_cast<unsigned>(to));
    }

    // Header, 24-bit block address, checksum; the rest of the payload must stand in TxBuf.
    bool Send(std::uint8_t code, std::int32_t block, int L) {
        link_.TxBuf[4] = static_cast<std::uint8_t>(block >> 16);
        link_.TxBuf[5] = static_cast<std::uint8_t>(block >> 8);
        link_.TxBuf[6] = static_cast<std::uint8_t>(block);
        BuildFrame(link_.TxBuf, address_, code, L);
        if (link_.LinkWrite(L) < L) {
            ReportText(MainTextId::SendFailed);
            return false;
        }
        return true;
    }

    bool AddressNibbleFits(std::uint8_t status) {
        if ((status & 0x0F) != (address_ & 0x0F)) {
            ReportText(MainTextId::AddressWrong, Format(": %2.2x", status & 0x0F));
            return false;
        }
        return true;
    }

    bool ReadAck() {
        if (link_.LinkRead(1) < 1) {
            ReportText(MainTextId::NoAnswer);
            return false;
        }
        const std::uint8_t ack = link_.RxBuf[0];
        if (!AddressNibbleFits(ack)) {
            return false;
        }
        if ((ack & 0xF0) != kAckHigh) {
            ReportText(MainTextId::AckWrong, Format(": %2.2x", ack & 0xF0));
            return false;
        }
        return true;
    }

    // Asks for the n bytes of block b; on Done the reply stands in RxBuf, its data from
    // offset 7. Only when blocks may be asked again are the reply's length and checksum
    // checked: without retries a reply is taken as the sensor's protocol has always taken it.
    Outcome ReadBlock(std::uint8_t code, std::int32_t b, int n) {
        link_.TxBuf[7] = static_cast<std::uint8_t>(n);
        if (!Send(code, b, kReadRequestSize)) {
            return Outcome::Failed;
        }
        const int size = n + kMemFrameOverhead;
        if (link_.LinkRead(size) < size) {
            ReportText(MainTextId::NoAnswer);
            return Outcome::BadReply;
        }
        if (!AddressNibbleFits(link_.RxBuf[0])) {
            return Outcome::BadReply;
        }
        if (link_.RxBuf[3] != code) {
            ReportText(MainTextId::CommandWrong, Format(": %2.2x", link_.RxBuf[3]));
            return Outcome::BadReply;
        }
        if (link_.retry.retries > 0 && !FrameIntact(size)) {
            return Outcome::BadReply;
        }
        return Outcome::Done;
    }

    // The block walk shared by read, write and erase: from the block that holds `end` down to
    // the one that holds `start`, one progress line per block, then the closing line. A block
    // whose reply failed a check gets `retry` as often as the policy allows. Both are called
    // with the block, its length and whether this is the block's last try.
    template <typename Exchange, typename Retry>
    bool Walk(std::int32_t start, std::int32_t end, bool erase, Exchange exchange, Retry retry) {
        ProgressDisplay progress(link_.reporter(), end - start + 1);
        int retries = 0;
        std::int32_t e = end;
        do {
            if (link_.StopBetweenBlocks && link_.StopBetweenBlocks()) {
                Report(RangeText(start, e, MainTextId::StoppedLeftUndone), ReportKind::Error);
                return false;
            }
            std::int32_t b = e / kMemBlockSize * kMemBlockSize;
            if (!erase) {
                b = std::max(b, start);
            }
            const int n = e - b + 1;
            const int allowed = link_.retry.retries;
            Outcome outcome = exchange(b, n, allowed == 0);
            // A closed link has nothing more to say: asking again would only wait out its
            // time-outs.
            for (int left = allowed; outcome == Outcome::BadReply && left > 0 && link_.IsOpen();
                 --left) {
                ++retries;
                ++link_.retry.used;
                link_.LinkPurge();
                outcome = retry(b, n, left == 1);
            }
            if (outcome != Outcome::Done) {
                return false;
            }
            Report(RangeText(b, erase ? b + kEraseProgressSpan : b + n - 1) + "...",
                   ReportKind::Progress);
            progress.Step(end - std::max(b, start) + 1);
            link_.waiter().Pump();
            if (erase) {
                link_.waiter().Wait(10);
            }
            e = b - 1;
        } while (e >= start);
        Report(RangeText(start, end) + link_.texts().LangText(MainTextId::Okay) +
               RetriesNote(link_.texts(), retries));
        return true;
    }

    // Read and erase ask again by sending the same request.
    template <typename Exchange>
    bool Walk(std::int32_t start, std::int32_t end, bool erase, Exchange exchange) {
        return Walk(start, end, erase, exchange, exchange);
    }

    Link& link() { return link_; }
    std::uint8_t address() const { return address_; }

private:
    bool FrameIntact(int size) {
        const auto& reply = link_.RxBuf;
        if (reply[1] * 256 + reply[2] != size) {
            ReportText(MainTextId::NoAnswer);
            return false;
        }
        const std::uint8_t sum = reply[static_cast<std::size_t>(size - 1)];
        if (GetFrameCheckSum({reply.data(), static_cast<std::size_t>(size)}) != sum) {
            ReportText(MainTextId::ChecksumWrong, Format(": %2.2x", sum));
            return false;
        }
        return true;
    }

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

// With `expected` (a verify) a reply must name the block asked for, so that every byte of the
// range is seen. Its checksum is only six bits wide, so now and then a garbled reply passes it:
// a block that differs from `expected` is read again while tries are left, and kept as the
// sensor's when it still differs on the last.
bool ReadRange(Link& link, DeviceMemory& memory, std::uint8_t address, std::int32_t start,
               std::int32_t end, std::string_view label, MemSpace space,
               std::span<const std::uint8_t> expected) {
    const bool exact = !expected.empty();
    Session session(link, address, label);
    link.LinkPurge();
    if (!InImage(start, end, space)) {
        session.ReportText(MainTextId::CheckAddresses);
        return false;
    }
    const std::uint8_t code = CodesOf(space).read;
    const std::span<std::uint8_t> image = memory.Image(space);
    return session.Walk(start, end, false, [&](std::int32_t b, int n, bool lastTry) {
        if (const Outcome outcome = session.ReadBlock(code, b, n); outcome != Outcome::Done) {
            return outcome;
        }
        const std::int32_t named = link.RxBuf[5] * 256 + link.RxBuf[6];
        if (exact && named != b) {
            session.ReportText(MainTextId::AddressWrong, Format(": %4.4x", named));
            return Outcome::BadReply;
        }
        const auto imageSize = static_cast<std::int32_t>(image.size());
        if (named + n > imageSize) {
            session.Report(Format(link.texts().LangText(MainTextId::AddressTooHigh).c_str(),
                                  static_cast<unsigned>(std::max(named, imageSize))),
                           ReportKind::Error);
            return Outcome::BadReply;
        }
        const auto data = link.RxBuf.begin() + kDataOffset;
        if (exact && !lastTry && !std::equal(data, data + n, expected.begin() + b)) {
            return Outcome::BadReply;
        }
        std::copy_n(data, n, image.begin() + static_cast<std::ptrdiff_t>(named));
        return Outcome::Done;
    });
}

} // namespace

std::string RetriesNote(const Texts& texts, int retries) {
    if (retries == 0) {
        return {};
    }
    const bool english = texts.language() == Language::English;
    return Format(std::string(english ? kRetriesDone.en : kRetriesDone.de).c_str(), retries);
}

bool ReadMem(Link& link, DeviceMemory& memory, std::uint8_t address, std::int32_t start,
             std::int32_t end, std::string_view label, MemSpace space) {
    return ReadRange(link, memory, address, start, end, label, space, {});
}

bool WriteMem(Link& link, DeviceMemory& memory, std::uint8_t address, std::int32_t start,
              std::int32_t end, std::string_view label, MemSpace space) {
    Session session(link, address, label);
    link.LinkPurge();
    if (!InImage(start, end, space) || (space == MemSpace::Code && !BlockAligned(start, end))) {
        session.ReportText(MainTextId::CheckAddresses);
        return false;
    }
    const SpaceCodes codes = CodesOf(space);
    const std::span<const std::uint8_t> image = memory.Image(space);
    const auto write = [&](std::int32_t b, int n, bool) {
        std::copy_n(image.begin() + b, n, link.TxBuf.begin() + kDataOffset);
        if (!session.Send(codes.write, b, n + kMemFrameOverhead)) {
            return Outcome::Failed;
        }
        // The sensor programs before it acknowledges: 0.1 ms per byte, EEPROM 10 ms per byte.
        link.waiter().Wait(space == MemSpace::Eeprom ? n * 10 : n / 10);
        return session.ReadAck() ? Outcome::Done : Outcome::BadReply;
    };
    // A lost acknowledgement says nothing about the block itself, and writing flash twice
    // without an erase would corrupt it: the block is read back instead, and the walk goes on
    // when it holds what was written. A difference is read again while tries are left, as a
    // garbled reply may pass its checksum.
    const auto readBack = [&](std::int32_t b, int n, bool lastTry) {
        if (const Outcome outcome = session.ReadBlock(codes.read, b, n); outcome != Outcome::Done) {
            return outcome;
        }
        const std::int32_t named = link.RxBuf[5] * 256 + link.RxBuf[6];
        if (named != b) {
            session.ReportText(MainTextId::AddressWrong, Format(": %4.4x", named));
            return Outcome::BadReply;
        }
        const auto data = link.RxBuf.begin() + kDataOffset;
        const auto differs = std::mismatch(data, data + n, image.begin() + b);
        if (differs.first != data + n) {
            if (!lastTry) {
                return Outcome::BadReply;
            }
            session.Report(Format(link.texts().LangText(MainTextId::DataNotCorrect).c_str(),
                                  static_cast<unsigned>(b + (differs.first - data))),
                           ReportKind::Error);
            return Outcome::Failed;
        }
        return Outcome::Done;
    };
    return session.Walk(start, end, false, write, readBack);
}

bool EraseMem(Link& link, std::uint8_t address, std::int32_t start, std::int32_t end,
              std::string_view label, MemSpace space) {
    Session session(link, address, label);
    link.LinkPurge();
    if (space != MemSpace::Code || !InImage(start, end, space) || !BlockAligned(start, end)) {
        session.ReportText(MainTextId::IllegalCall);
        return false;
    }
    return session.Walk(start, end, true, [&](std::int32_t b, int, bool) {
        if (!session.Send(Cmd::EraseCode, b, kEraseRequestSize)) {
            return Outcome::Failed;
        }
        return session.ReadAck() ? Outcome::Done : Outcome::BadReply;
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

    if (!ReadRange(link, memory, address, start, end, readLabel, space, spare)) {
        restore();
        return false;
    }
    Session session(link, address, verifyLabel);
    for (std::size_t a = from; a < from + count; ++a) {
        if (image[a] != spare[a]) {
            session.Report(Format(link.texts().LangText(MainTextId::DataNotCorrect).c_str(),
                                  static_cast<unsigned>(a)),
                           ReportKind::Error);
            restore();
            return false;
        }
    }
    session.Report(session.RangeText(start, end) + link.texts().LangText(MainTextId::Okay));
    return true;
}

} // namespace flow
