#pragma once

// Wide pixel loops are compiled for AVX2 on x86-64 and chosen at run time, so one binary
// runs on any x86-64 and uses the wide path where the processor has it.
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

}  // namespace engine
#endif
