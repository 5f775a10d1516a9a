#pragma once
// Sixty-four bytes judged at once: one bit a byte (bit i for byte i) for each kind of byte asked
// for, sixteen bytes a step with SSE2 where the processor has it.
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace jx {

class ByteBlock {
public:
    static constexpr std::size_t kSize = 64;

    // The 64 bytes at p, all of which must be readable.
    explicit ByteBlock(const char* p) { std::memcpy(bytes_, p, kSize); }
    // The first n (< 64) bytes at p, the rest zero, which is no byte any caller asks for.
    ByteBlock(const char* p, std::size_t n) {
        std::memset(bytes_, 0, kSize);
        std::memcpy(bytes_, p, n);
    }

    uint64_t Equal(char c) const {
#if defined(__SSE2__)
        const __m128i want = _mm_set1_epi8(c);
        uint64_t mask = 0;
        for (int k = 0; k < 4; ++k)
            mask |= static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(Load(k), want))))
                    << (16 * k);
        return mask;
#else
        uint64_t mask = 0;
        for (std::size_t i = 0; i < kSize; ++i) mask |= static_cast<uint64_t>(bytes_[i] == c) << i;
        return mask;
#endif
    }

    // "0" to "9".
    uint64_t Digits() const {
#if defined(__SSE2__)
        const __m128i zero = _mm_set1_epi8('0'), nine = _mm_set1_epi8(9);
        uint64_t mask = 0;
        for (int k = 0; k < 4; ++k) {
            const __m128i offset = _mm_sub_epi8(Load(k), zero);
            const __m128i digit = _mm_cmpeq_epi8(_mm_min_epu8(offset, nine), offset);
            mask |= static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(digit))) << (16 * k);
        }
        return mask;
#else
        uint64_t mask = 0;
        for (std::size_t i = 0; i < kSize; ++i) mask |= static_cast<uint64_t>(bytes_[i] >= '0' && bytes_[i] <= '9') << i;
        return mask;
#endif
    }

    // Bit i of kinds[j] set where byte i is the j-th of `wanted`; and the digits, all in one go.
    template <char... wanted>
    void Kinds(uint64_t (&kinds)[sizeof...(wanted)], uint64_t& digits) const {
#if defined(__SSE2__)
        const __m128i zero = _mm_set1_epi8('0'), nine = _mm_set1_epi8(9);
        for (auto& k : kinds) k = 0;
        digits = 0;
        for (int k = 0; k < 4; ++k) {
            const __m128i x = Load(k);
            std::size_t j = 0;
            ((kinds[j++] |= Bits(_mm_cmpeq_epi8(x, _mm_set1_epi8(wanted)), k)), ...);
            const __m128i offset = _mm_sub_epi8(x, zero);
            digits |= Bits(_mm_cmpeq_epi8(_mm_min_epu8(offset, nine), offset), k);
        }
#else
        const char want[] = {wanted...};
        for (std::size_t j = 0; j < sizeof...(wanted); ++j) kinds[j] = Equal(want[j]);
        digits = Digits();
#endif
    }

private:
#if defined(__SSE2__)
    static uint64_t Bits(__m128i marks, int k) {
        return static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(marks))) << (16 * k);
    }
    __m128i Load(int k) const { return _mm_load_si128(reinterpret_cast<const __m128i*>(bytes_) + k); }
#endif
    alignas(16) char bytes_[kSize];
};

}  // namespace jx
