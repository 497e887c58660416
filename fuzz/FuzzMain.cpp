// libFuzzer's entry points for the one program that holds every target's body: the
// body fuzzed is the one KESK_FUZZ_TARGET names. One program instead of one per target
// compiles the bodies in a few batches and links once.

#include "FuzzTarget.h"

#include <cstdio>
#include <cstdlib>

namespace {

KeskFuzz::Body chosen = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* name = std::getenv("KESK_FUZZ_TARGET");
  chosen = name ? KeskFuzz::Find(name) : nullptr;
  if (!chosen) {
    std::fprintf(stderr, "no fuzz target called %s (KESK_FUZZ_TARGET names one of fuzz/targets/)\n",
                 name ? name : "(none)");
    std::exit(2);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  chosen(data, size);
  return 0;
}
