/*
 * Holds targeted fault rules and random byte faults and applies them to one outgoing frame at a
 * time. Apply runs every active rule on the frame, counts down each rule's frames and removes
 * spent rules. It then applies the random drops and corruptions, and finally splits the surviving
 * bytes into Chunks wherever a delay starts. The generator state is shared by all frames, so the
 * outcome depends on the seed and on the whole sequence of frames.
 */
#include "flowsim/faults.h"

#include "flowsim/random.h"

#include <algorithm>

namespace flowsim {

void Faults::Add(Rule rule) {
    // A rule for 0 frames is never stored. kEveryFrame (-1) stays until Clear, since only positive
    // counts go down.
    if (rule.remaining != 0) {
        rules_.push_back(std::move(rule));
    }
}

Faults::Rule Faults::MakeRule(Kind kind, int frames) {
    Rule rule;
    rule.kind = kind;
    rule.remaining = frames;
    return rule;
}

void Faults::DropByte(std::size_t index, int frames) {
    Rule rule = MakeRule(Kind::kDrop, frames);
    rule.index = index;
    Add(std::move(rule));
}

void Faults::Truncate(std::size_t keep, int frames) {
    Rule rule = MakeRule(Kind::kTruncate, frames);
    rule.index = keep;
    Add(std::move(rule));
}

void Faults::CorruptByte(std::size_t index, std::uint8_t xor_mask, int frames) {
    Rule rule = MakeRule(Kind::kCorrupt, frames);
    rule.index = index;
    rule.mask = xor_mask;
    Add(std::move(rule));
}

void Faults::DelayByte(std::size_t index, Micros delay, int frames) {
    Rule rule = MakeRule(Kind::kDelay, frames);
    rule.index = index;
    rule.delay = delay;
    Add(std::move(rule));
}

void Faults::WrongAddress(int frames) {
    Add(MakeRule(Kind::kWrongAddress, frames));
}

void Faults::WrongCode(int frames) {
    Add(MakeRule(Kind::kWrongCode, frames));
}

void Faults::InsertBefore(std::vector<std::uint8_t> stray, int frames) {
    Rule rule = MakeRule(Kind::kInsert, frames);
    rule.bytes = std::move(stray);
    Add(std::move(rule));
}

void Faults::SetRandom(double drop_rate, double corrupt_rate, std::uint64_t seed) {
    // Rates are clamped to 0..1 here, and the generator restarts from the seed.
    drop_rate_ = std::clamp(drop_rate, 0.0, 1.0);
    corrupt_rate_ = std::clamp(corrupt_rate, 0.0, 1.0);
    random_state_ = seed;
}

// random_state_ and touched_ are kept, so the generator and the count of touched frames go on from
// where they were.
void Faults::Clear() {
    rules_.clear();
    drop_rate_ = 0.0;
    corrupt_rate_ = 0.0;
    silent_ = false;
}

double Faults::NextUnit() {
    return UnitFromBits(SplitMix64(random_state_));
}

std::vector<Chunk> Faults::Apply(std::vector<std::uint8_t> frame) {
    const std::size_t n = frame.size();
    // Drops, delays and truncation are recorded per index of the frame as sent, so a dropped byte
    // never shifts the indexes of later rules.
    std::vector<bool> keep(n, true);
    std::vector<Micros> delay_before(n, 0);
    std::vector<std::uint8_t> stray;
    std::size_t kept_length = n;
    bool touched = false;

    for (Rule& rule : rules_) {
        // Any active rule marks the frame as touched, even one whose index lies beyond the frame.
        touched = true;
        switch (rule.kind) {
        case Kind::kDrop:
            if (rule.index < n) {
                keep[rule.index] = false;
            }
            break;
        case Kind::kTruncate:
            // Several truncations keep the shortest length.
            kept_length = std::min(kept_length, rule.index);
            break;
        case Kind::kCorrupt:
            if (rule.index < n) {
                frame[rule.index] ^= rule.mask;
            }
            break;
        case Kind::kDelay:
            if (rule.index < n) {
                delay_before[rule.index] += rule.delay;
            }
            break;
        case Kind::kWrongAddress:
            if (n > 0) {
                // The address nibble goes up by one and wraps within the low nibble: 0xF3 becomes
                // 0xF4 and 0xFF becomes 0xF0.
                frame[0] = static_cast<std::uint8_t>((frame[0] & 0xF0) | ((frame[0] + 1) & 0x0F));
            }
            break;
        case Kind::kWrongCode:
            // A one-byte frame gets 0x2 in its high nibble, and a frame longer than three bytes
            // gets byte 3 plus one. Frames of two or three bytes are left as they are.
            if (n == 1) {
                frame[0] = static_cast<std::uint8_t>((frame[0] & 0x0F) | 0x20);
            } else if (n > 3) {
                ++frame[3];
            }
            break;
        case Kind::kInsert:
            stray.insert(stray.end(), rule.bytes.begin(), rule.bytes.end());
            break;
        }
        if (rule.remaining > 0) {
            --rule.remaining;
        }
    }
    std::erase_if(rules_, [](const Rule& r) { return r.remaining == 0; });

    if (drop_rate_ > 0.0 || corrupt_rate_ > 0.0) {
        for (std::size_t i = 0; i < n; ++i) {
            // Each byte draws once for dropping and, only if kept, once more for corruption, so
            // changing the drop rate also changes which bytes get corrupted.
            if (NextUnit() < drop_rate_) {
                keep[i] = false;
                touched = true;
            } else if (NextUnit() < corrupt_rate_) {
                // The XOR mask is 1..255, never 0, so a corrupted byte always changes.
                frame[i] ^= static_cast<std::uint8_t>(1 + SplitMix64(random_state_) % 255);
                touched = true;
            }
        }
    }
    if (touched) {
        ++touched_;
    }

    std::vector<Chunk> chunks;
    if (!stray.empty()) {
        // Stray bytes form their own chunk, with no pause, ahead of the frame.
        chunks.push_back({0, std::move(stray)});
    }
    // The frame's bytes begin in a fresh, empty chunk.
    chunks.push_back({});
    for (std::size_t i = 0; i < kept_length; ++i) {
        // A dropped byte's delay is skipped along with the byte.
        if (!keep[i]) {
            continue;
        }
        if (delay_before[i] > 0) {
            // A delay before the first byte to go out lengthens the empty chunk's own pause. Later
            // in the frame, a delay starts a new chunk.
            if (chunks.back().bytes.empty()) {
                chunks.back().delay += delay_before[i];
            } else {
                chunks.push_back({delay_before[i], {}});
            }
        }
        chunks.back().bytes.push_back(frame[i]);
    }
    // Removes the empty chunk left when every byte was dropped or truncated away.
    std::erase_if(chunks, [](const Chunk& c) { return c.bytes.empty(); });
    return chunks;
}

} // namespace flowsim
