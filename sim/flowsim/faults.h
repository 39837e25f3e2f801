#pragma once

#include "flowsim/micros.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace flowsim {

// Part of a frame as it goes on the wire: the pause before it and its bytes.
struct Chunk {
    Micros delay = 0;
    std::vector<std::uint8_t> bytes;
};

// Faults on the way from the sensors to the host, for tests of the monitor's error paths. Every
// reply, acknowledge and streamed record is one frame. A targeted fault applies to the next
// `frames` frames (kEveryFrame: to all of them until Clear); byte indexes count from byte 0 of the
// frame as the sensor sent it. The random faults draw from their own seeded generator, so a run
// is repeatable for the same seed and traffic.
class Faults {
public:
    static constexpr int kEveryFrame = -1;

    void DropByte(std::size_t index, int frames = 1);
    // Keeps only the first `keep` bytes.
    void Truncate(std::size_t keep, int frames = 1);
    void CorruptByte(std::size_t index, std::uint8_t xor_mask, int frames = 1);
    // Holds byte `index` and everything after it back by `delay` (index 0: the whole frame).
    void DelayByte(std::size_t index, Micros delay, int frames = 1);
    // The address nibble of byte 0 is one higher than it should be.
    void WrongAddress(int frames = 1);
    // Data frames echo another code (byte 3 plus one); acknowledges carry 0x2? instead of 0x1?.
    void WrongCode(int frames = 1);
    // Stray bytes go out just before the frame, which shifts a stream out of step.
    void InsertBefore(std::vector<std::uint8_t> stray, int frames = 1);
    // Drops or corrupts each byte with the given probabilities.
    void SetRandom(double drop_rate, double corrupt_rate, std::uint64_t seed);
    // Nothing leaves the sensors while set; they still carry out what they receive.
    void SetSilent(bool silent) { silent_ = silent; }
    bool Silent() const { return silent_; }
    void Clear();

    // How many frames a fault has changed so far.
    std::size_t FramesTouched() const { return touched_; }

    // Applies the faults due for this frame (the bus calls it once per frame).
    std::vector<Chunk> Apply(std::vector<std::uint8_t> frame);

private:
    enum class Kind { kDrop, kTruncate, kCorrupt, kDelay, kWrongAddress, kWrongCode, kInsert };
    struct Rule {
        Kind kind = Kind::kDrop;
        std::size_t index = 0;
        std::uint8_t mask = 0;
        Micros delay = 0;
        std::vector<std::uint8_t> bytes;
        int remaining = 1;
    };

    static Rule MakeRule(Kind kind, int frames);
    void Add(Rule rule);
    double NextUnit();

    std::vector<Rule> rules_;
    double drop_rate_ = 0.0;
    double corrupt_rate_ = 0.0;
    std::uint64_t random_state_ = 0;
    bool silent_ = false;
    std::size_t touched_ = 0;
};

} // namespace flowsim
