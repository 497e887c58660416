/*
 * Keeps the map from target names to fuzz bodies and gives readers that take a path a real file
 * holding the input bytes. Each target's static Registration fills the map during static
 * initialization, and Find reads it once a program has a name to look up. A file that cannot be
 * written and a broken promise both abort, so no body runs on with a wrong input or past a failed
 * check.
 */
#include "FuzzTarget.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include <unistd.h>

namespace KeskFuzz {

namespace {

// Made on first use; libFuzzer may run several processes of one target at once,
// so every process has its own.
class Folder {
 public:
  Folder() {
    const char* tmp = std::getenv("TMPDIR");
    // mkdtemp writes the chosen name over the X's in place, so the pattern must be a mutable
    // string. An empty TMPDIR counts as unset.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/kesk-fuzz-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
      std::perror("kesk fuzz: no private scratch folder");
      std::abort();
    }
    path_ = pattern;
  }
  ~Folder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

std::map<std::string, Body>& Bodies() {
  // Local to the function so that the map exists for the first Registration, whichever source
  // file's statics are initialized first.
  static std::map<std::string, Body> bodies;
  return bodies;
}

}  // namespace

Registration::Registration(const char* name, Body body) { Bodies()[name] = body; }

Body Find(const std::string& name) {
  const auto found = Bodies().find(name);
  return found == Bodies().end() ? nullptr : found->second;
}

std::string Scratch(const char* name, const uint8_t* data, size_t size) {
  static const Folder folder;
  const std::string path = folder.Path() + '/' + name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  // Closed before the check, because a failed flush shows only here and the reader must find all
  // the bytes on disk.
  out.close();
  if (!out) {
    std::fprintf(stderr, "kesk fuzz: could not write %s\n", path.c_str());
    std::abort();
  }
  return path;
}

void Broken(const char* file, int line, const char* what) {
  std::fprintf(stderr, "%s:%d: a reader broke its promise: %s\n", file, line, what);
  std::abort();
}

}  // namespace KeskFuzz
