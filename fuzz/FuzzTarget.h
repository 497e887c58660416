#pragma once

// One body per reader of outside data, registered by name. The fuzz build (clang)
// makes one libFuzzer program of every body, which fuzzes the one named by
// KESK_FUZZ_TARGET (FuzzMain.cpp); the normal and sanitizer builds' replay program
// runs the kept inputs through the very same code.
//
//   KESK_FUZZ_TARGET(scan_obj) {
//     ... read data[0 .. size) ...
//   }
//
// The name is the file's name under fuzz/targets/, and names the corpus and
// regressions folders.

#include <cstddef>
#include <cstdint>
#include <string>

namespace KeskFuzz {

using Body = void (*)(const uint8_t* data, size_t size);

struct Registration {
  Registration(const char* name, Body body);
};

// The body registered under the name; null when there is none.
Body Find(const std::string& name);

// The bytes as a file named name in a private folder of this process (mode 0700,
// removed at exit), for readers that take a path. Each call rewrites the file.
std::string Scratch(const char* name, const uint8_t* data, size_t size);

// Ends the process with a message: a reader broke a promise it makes to its callers.
[[noreturn]] void Broken(const char* file, int line, const char* what);

}  // namespace KeskFuzz

#define KESK_FUZZ_EXPECT(condition) ((condition) ? void(0) : KeskFuzz::Broken(__FILE__, __LINE__, #condition))

// Several bodies are compiled in one batch, so each body's names carry its target's name.
#define KESK_FUZZ_TARGET(name)                                                                 \
  static void KeskFuzzBody_##name(const uint8_t* data, size_t size);                           \
  static const KeskFuzz::Registration kesk_fuzz_registration_##name(#name, KeskFuzzBody_##name); \
  static void KeskFuzzBody_##name(const uint8_t* data, size_t size)
