// tests/richtext/seeded_random.h: the numbers of the randomised tests. Each case draws from its own
// stream of one seed, so a failure names the seed and the case; BREVADINE_PROPERTY_SEED=<seed>
// replays it or explores other seeds.
#pragma once

#include <QtGlobal>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace richtext_test {

inline std::uint64_t propertySeed(std::uint64_t defaultSeed)
{
    const char *text = std::getenv("BREVADINE_PROPERTY_SEED");
    return text != nullptr ? std::strtoull(text, nullptr, 0) : defaultSeed;
}

// SplitMix64: small, fast, the same numbers on every platform (unlike std distributions).
class Random
{
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}
    // The stream of one case of a seed.
    Random(std::uint64_t seed, std::uint64_t testCase) : m_state(seed ^ (testCase * 0xD1B54A32D192ED03ULL)) {}

    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // In [0, bound); 0 for a bound below 1.
    qsizetype below(qsizetype bound) { return qsizetype(next() % std::uint64_t(std::max<qsizetype>(bound, 1))); }
    bool percent(int chance) { return below(100) < chance; }
    template<typename T, size_t N>
    const T &pick(const T (&values)[N]) { return values[below(qsizetype(N))]; }

private:
    std::uint64_t m_state;
};

} // namespace richtext_test
