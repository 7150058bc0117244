// Vectors of doubles for the engine's hot loops (the reservoir solve, the settling tanks' mixed step), of
// kLanes lanes or of any width N (LanesOf<N>), each lane computed as it would be alone: the same IEEE operations in the
// same order whatever vector width the processor offers, so a lane gives the same bits alone, beside others and on any
// machine. Files that use them are compiled without contraction into fused multiply-adds
// (-ffp-contract=off, engine/CMakeLists.txt).
#ifndef SEDSIM_VECTOR_LANES_H
#define SEDSIM_VECTOR_LANES_H

#include <cstddef>
#include <cstdint>

// Functions whose vector loops are compiled once per instruction set (AVX-512, AVX2, the x86-64 baseline),
// the processor's own picked when the library loads: AVX-512 takes a vector in one instruction, AVX2 in
// two, the baseline in four. Only where GCC builds for x86-64, and not under the thread sanitizer, whose
// instrumented code cannot run in the loader's choice of a version. Such a function must be a free
// function: a member function's versions would be exported from the library.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define SEDSIM_PER_PROCESSOR __attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default")))
#else
#define SEDSIM_PER_PROCESSOR
#endif

// The warning that passing a vector depends on the instruction set does not apply: every helper is
// inlined, no vector crosses a call. It is given at the end of the including file, so it stays off there.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace sedsim::lanes {

// Vectors of N lanes, and their masks (a lane 0 or -1).
template <int N>
struct VectorOf {
    typedef double Lanes __attribute__((vector_size(N * sizeof(double))));
    typedef std::int64_t Bits __attribute__((vector_size(N * sizeof(double))));
};
template <int N>
using LanesOf = typename VectorOf<N>::Lanes;
template <int N>
using LaneBitsOf = typename VectorOf<N>::Bits;

inline constexpr int kLanes = 8;
using Lanes = LanesOf<kLanes>;
using LaneBits = LaneBitsOf<kLanes>;
inline constexpr LaneBits kNoLanes = {};

template <class V = Lanes>
[[gnu::always_inline]] inline V load(const double* p) {
    V v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
}
template <class V>
[[gnu::always_inline]] inline void store(double* p, V v) {
    __builtin_memcpy(p, &v, sizeof v);
}
template <class B>
[[gnu::always_inline]] inline bool anyLane(B m) {
    std::int64_t r = 0;
    for (std::size_t l = 0; l < sizeof m / sizeof r; ++l) r |= m[l];
    return r != 0;
}
template <class B>
[[gnu::always_inline]] inline bool allLanes(B m) {
    std::int64_t r = -1;
    for (std::size_t l = 0; l < sizeof m / sizeof r; ++l) r &= m[l];
    return r != 0;
}
template <class V>
[[gnu::always_inline]] inline V absolute(V v) {
    using B = decltype(v < v);
    return reinterpret_cast<V>(reinterpret_cast<B>(v) & 0x7fffffffffffffff);
}

} // namespace sedsim::lanes

#endif
