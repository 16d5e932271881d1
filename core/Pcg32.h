#pragma once
// Small pseudo-random generator (PCG32, XSH-RR) with its own mapping to ranges, so a seed gives
// the same sequence on every platform and standard library (the distributions of <random> do not).
#include <cstdint>

namespace dravo {

class Pcg32 {
public:
    explicit Pcg32(uint64_t seed = 0x853c49e6748fea9bULL, uint64_t stream = 0xda3e39cb94b95bdbULL) {
        Seed(seed, stream);
    }

    void Seed(uint64_t seed, uint64_t stream = 0xda3e39cb94b95bdbULL) {
        m_State = 0;
        m_Inc = (stream << 1u) | 1u;
        NextUInt();
        m_State += seed;
        NextUInt();
    }

    uint32_t NextUInt() {
        uint64_t old = m_State;
        m_State = old * 6364136223846793005ULL + m_Inc;
        uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        uint32_t rot = static_cast<uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }

    // Uniform in [0, bound) without modulo bias; 0 when bound is 0 (one value is still drawn).
    uint32_t NextBelow(uint32_t bound) {
        uint64_t m = static_cast<uint64_t>(NextUInt()) * bound;
        uint32_t low = static_cast<uint32_t>(m);
        if (low < bound) {
            uint32_t threshold = static_cast<uint32_t>(-bound) % bound;
            while (low < threshold) {
                m = static_cast<uint64_t>(NextUInt()) * bound;
                low = static_cast<uint32_t>(m);
            }
        }
        return static_cast<uint32_t>(m >> 32u);
    }

    // Uniform in [min, max), max excluded; min when the range is empty.
    int NextRange(int min, int max) {
        if (max <= min) {
            NextUInt();  // every call advances the sequence by at least one draw
            return min;
        }
        uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
        return static_cast<int>(static_cast<int64_t>(min) + NextBelow(span));
    }

private:
    uint64_t m_State = 0;
    uint64_t m_Inc = 1;
};

}  // namespace dravo
