// Functions whose vector loops are compiled once per instruction set (AVX-512, AVX2, the x86-64 baseline),
// the processor's own picked when the library loads. Only where GCC builds for x86-64, and not under the
// thread sanitizer, whose instrumented code cannot run in the loader's choice of a version. Such a
// function must be a free function: a member function's versions would be exported from the library.
#ifndef SEDSIM_PROCESSOR_DISPATCH_H
#define SEDSIM_PROCESSOR_DISPATCH_H

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define SEDSIM_PER_PROCESSOR __attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default")))
#else
#define SEDSIM_PER_PROCESSOR
#endif

#endif
