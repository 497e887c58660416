// Replays the kept inputs of one fuzz target through its body:
//   kesk_fuzz_replay <target> <folder or file>...
// Folders that do not exist are passed over; finding no input at all fails, so that
// a corpus that went missing cannot pass unnoticed.

#include "FuzzTarget.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

std::vector<uint8_t> ReplayBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <target> <folder or file>...\n", argv[0]);
    return 2;
  }
  const KeskFuzz::Body body = KeskFuzz::Find(argv[1]);
  if (!body) {
    std::fprintf(stderr, "no fuzz target called %s\n", argv[1]);
    return 2;
  }
  std::vector<fs::path> inputs;
  for (int i = 2; i < argc; ++i) {
    const fs::path place(argv[i]);
    std::error_code error;
    if (fs::is_regular_file(place, error)) {
      inputs.push_back(place);
    } else if (fs::is_directory(place, error)) {
      for (const fs::directory_entry& entry : fs::directory_iterator(place))
        if (entry.is_regular_file()) inputs.push_back(entry.path());
    }
  }
  std::sort(inputs.begin(), inputs.end());
  if (inputs.empty()) {
    std::fprintf(stderr, "%s: no input to replay\n", argv[1]);
    return 1;
  }
  for (const fs::path& input : inputs) {
    // Named before the run, so that a crash tells which input did it.
    std::fprintf(stderr, "replaying %s\n", input.c_str());
    const std::vector<uint8_t> bytes = ReplayBytes(input);
    body(bytes.data(), bytes.size());
  }
  std::printf("%s: %zu inputs replayed\n", argv[1], inputs.size());
  return 0;
}
