#pragma once

// Wide pixel loops are compiled for AVX2 (and AVX-512) on x86-64 and chosen at run time, so
// one binary runs on any x86-64 and uses the widest path the processor has.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define DASHFALL_HAVE_AVX2_PATH 1

namespace engine {

inline bool HasAvx2() {
    // Asked once; the features are read explicitly in case this runs before static constructors.
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}

inline bool HasAvx512() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("avx512bw") != 0;
    }();
    return has;
}

/// The widest sprite blit and bake loops allowed; tests lower it to compare them byte for byte.
enum class LoopWidth { Narrow, Avx2, Avx512 };
inline LoopWidth& WidestLoops() {
    static LoopWidth widest = LoopWidth::Avx512;
    return widest;
}
inline bool WideLoopsAvx2() {
    return WidestLoops() >= LoopWidth::Avx2 && HasAvx2();
}
inline bool WideLoopsAvx512() {
    return WidestLoops() >= LoopWidth::Avx512 && HasAvx512() && HasAvx2();
}

}  // namespace engine
#endif
