/*
 * Hashes a byte stream by one of two routes, chosen when the object is made and kept for its life:
 * Qt's hash, or the processor's SHA instructions on x86-64. On the second route Add cuts the
 * stream into blocks of 64 bytes, holds any remainder in pending and passes full blocks to Blocks,
 * which advances state. Result pads what is left, runs the last one or two blocks and writes state
 * out as the digest, so it comes after every Add.
 */
#include "common/Sha256.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KESK_SHA_INSTRUCTIONS 1
#include <cpuid.h>
#include <immintrin.h>
#else
#define KESK_SHA_INSTRUCTIONS 0
#endif

namespace {

constexpr std::array<std::uint32_t, 8> kSha256Start = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                                       0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

#if KESK_SHA_INSTRUCTIONS

alignas(16) constexpr std::uint32_t kSha256Rounds[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// ShaInstructionBlocks is compiled for all three features, and running it without one of them
// would end in an illegal instruction. The second query overwrites c, so the SSE bits are taken
// out first.
bool ProcessorHasShaInstructions() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
  const bool ssse3 = (c & bit_SSSE3) != 0;
  const bool sse41 = (c & bit_SSE4_1) != 0;
  if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
  const bool sha = (b & (1u << 29)) != 0;
  return ssse3 && sse41 && sha;
}

// The blocks through the processor's SHA instructions: the state is held as the two
// halves they work on, A B E F and C D G H, and each step of four rounds takes the next
// four words of the message schedule, which the same instructions extend.
__attribute__((target("sha,sse4.1,ssse3"))) void ShaInstructionBlocks(std::uint32_t* state,
                                                                      const unsigned char* data,
                                                                      std::size_t count) {
  // Reverses the bytes within each 32-bit word, as the message is big-endian and the processor
  // little-endian: bytes 61 62 63 80 become 0x61626380.
  const __m128i bigEndian = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
  __m128i dcba = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state));
  __m128i hgfe = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4));
  // The names give the lanes from highest to lowest. state loads with A in the lowest lane, while
  // the round instruction wants A B E F and C D G H from the top; the end of the function undoes
  // this regrouping.
  const __m128i cdab = _mm_shuffle_epi32(dcba, 0xB1);
  const __m128i efgh = _mm_shuffle_epi32(hgfe, 0x1B);
  __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
  __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);
  for (; count > 0; --count, data += 64) {
    const __m128i abefBefore = abef;
    const __m128i cdghBefore = cdgh;
    __m128i words[4];
    for (int i = 0; i < 4; ++i)
      words[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * i)), bigEndian);
#pragma GCC unroll 16
    for (int i = 0; i < 16; ++i) {
      // words is a ring of four vectors: at i = 3, next is words[0], half made in step 1, and
      // becomes words 16 to 19 of the schedule. That needs before as it was, so before is
      // overwritten only at the end of a step.
      __m128i& now = words[i % 4];
      __m128i& next = words[(i + 1) % 4];
      __m128i& before = words[(i + 3) % 4];
      __m128i message = _mm_add_epi32(now, _mm_load_si128(reinterpret_cast<const __m128i*>(kSha256Rounds + 4 * i)));
      // Two rounds turn the old A B E F into the new C D G H, so the result lands in cdgh and the
      // two variables swap roles; the second call swaps them back.
      cdgh = _mm_sha256rnds2_epu32(cdgh, abef, message);
      // The words of step i + 1 from 3 on, finished from their first half made below.
      if (i >= 3 && i <= 14) next = _mm_sha256msg2_epu32(_mm_add_epi32(next, _mm_alignr_epi8(now, before, 4)), now);
      message = _mm_shuffle_epi32(message, 0x0E);
      abef = _mm_sha256rnds2_epu32(abef, cdgh, message);
      // The first half of the words of step i + 3, over the words of step i - 1.
      if (i >= 1 && i <= 12) before = _mm_sha256msg1_epu32(before, now);
    }
    abef = _mm_add_epi32(abef, abefBefore);
    cdgh = _mm_add_epi32(cdgh, cdghBefore);
  }
  const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
  const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
  dcba = _mm_blend_epi16(feba, dchg, 0xF0);
  hgfe = _mm_alignr_epi8(dchg, feba, 8);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state), dcba);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), hgfe);
}

#endif

bool ShaInstructionsHere() {
#if KESK_SHA_INSTRUCTIONS
  static const bool has = ProcessorHasShaInstructions();
  return has;
#else
  return false;
#endif
}

}  // namespace

Sha256::Sha256() {
  if (UsesShaInstructions())
    state = kSha256Start;
  else
    qt.emplace(QCryptographicHash::Sha256);
}

bool Sha256::UsesShaInstructions() {
  return ShaInstructionsHere();
}

void Sha256::Blocks(const unsigned char* data, std::size_t count) {
#if KESK_SHA_INSTRUCTIONS
  ShaInstructionBlocks(state.data(), data, count);
#else
  (void)data;
  (void)count;
#endif
}

void Sha256::Add(QByteArrayView bytes) {
  if (qt) {
    qt->addData(bytes);
    return;
  }
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t size = std::size_t(bytes.size());
  totalBytes += size;
  // With 10 bytes pending, adding 100 takes 54 to fill the block, hashes it and leaves 46 for the
  // code below.
  if (pendingBytes > 0) {
    const std::size_t taken = std::min(size, pending.size() - pendingBytes);
    std::memcpy(pending.data() + pendingBytes, data, taken);
    pendingBytes += taken;
    data += taken;
    size -= taken;
    // Still short of a block: going on would set pendingBytes to the zero left in size and lose
    // what was gathered.
    if (pendingBytes < pending.size()) return;
    Blocks(pending.data(), 1);
    pendingBytes = 0;
  }
  if (size >= 64) {
    Blocks(data, size / 64);
    data += size - size % 64;
    size %= 64;
  }
  if (size > 0) std::memcpy(pending.data(), data, size);
  pendingBytes = size;
}

QByteArray Sha256::Result() {
  if (qt) return qt->result();
  // The message ends in a one bit, zeros up to eight bytes short of a block, and its
  // length in bits, most significant byte first.
  const std::uint64_t bits = totalBytes * 8;
  std::array<unsigned char, 128> tail{};
  std::memcpy(tail.data(), pending.data(), pendingBytes);
  tail[pendingBytes] = 0x80;
  // The one bit and the length need nine bytes: 55 pending still fit one block, 56 need a second.
  const std::size_t blocks = pendingBytes + 1 + 8 <= 64 ? 1 : 2;
  for (int i = 0; i < 8; ++i) tail[64 * blocks - 1 - std::size_t(i)] = static_cast<unsigned char>(bits >> (8 * i));
  Blocks(tail.data(), blocks);
  pendingBytes = 0;
  QByteArray digest(32, Qt::Uninitialized);
  for (int i = 0; i < 8; ++i)
    for (int k = 0; k < 4; ++k) digest[4 * i + k] = char(static_cast<unsigned char>(state[std::size_t(i)] >> (24 - 8 * k)));
  return digest;
}
