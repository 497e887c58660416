#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QCryptographicHash>

#include <array>
#include <cstdint>
#include <optional>

// SHA-256 of a stream of bytes, as QCryptographicHash gives it. Where the processor has
// the SHA instructions the blocks go through them: Qt's own code takes over a second
// for a few hundred megabytes, and the witness of a large mesh is made while the mesh
// is read and first drawn, on the same few cores. Elsewhere Qt's code does the work.
class Sha256 {
 public:
  Sha256();

  void Add(QByteArrayView bytes);
  // The 32 bytes of the digest; the hash is done with then.
  QByteArray Result();

  // Whether the blocks go through the processor's SHA instructions here.
  static bool UsesShaInstructions();

 private:
  void Blocks(const unsigned char* data, std::size_t count);

  std::optional<QCryptographicHash> qt;
  std::array<std::uint32_t, 8> state{};
  std::array<unsigned char, 64> pending{};
  std::size_t pendingBytes = 0;
  std::uint64_t totalBytes = 0;
};
