#include "geometry/CornerWeld.h"

#include "geometry/FreshMemory.h"

#include <cstring>
#include <utility>

namespace {

// Equal as numbers, so that a zero and a negative zero share; a NaN shares with nothing.
bool SameCorner(const Vertex& a, const Vertex& b) {
  return a.position == b.position && a.normal == b.normal;
}

std::uint64_t CornerHash(const Vertex& v) {
  std::uint32_t words[6];
  static_assert(sizeof(words) == sizeof(Vertex));
  std::memcpy(words, &v, sizeof words);
  std::uint64_t h = 0x9e3779b97f4a7c15ull;
  for (std::uint32_t w : words) {
    if (w == 0x80000000u) w = 0;  // -0 hashes as 0, which it equals
    h ^= w;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 32;
  }
  return h;
}

template <class Set>
CornerWeld WeldAll(const Set& corners) {
  CornerWeld weld;
  weld.shared.resize(corners.size());
  size_t tableSize = 16;
  while (tableSize < 2 * corners.size()) tableSize *= 2;
  constexpr std::uint32_t kEmpty = 0xffffffffu;
  std::vector<std::uint32_t> table(tableSize, kEmpty);
  const size_t mask = tableSize - 1;
  for (size_t c = 0; c < corners.size(); ++c) {
    size_t slot = size_t(CornerHash(corners[c])) & mask;
    while (true) {
      const std::uint32_t u = table[slot];
      if (u == kEmpty) {
        table[slot] = std::uint32_t(weld.first.size());
        weld.shared[c] = std::uint32_t(weld.first.size());
        weld.first.push_back(std::uint32_t(c));
        break;
      }
      if (SameCorner(corners[weld.first[u]], corners[c])) {
        weld.shared[c] = u;
        break;
      }
      slot = (slot + 1) & mask;
    }
  }
  weld.first.shrink_to_fit();
  return weld;
}

// Each corner of one group gets its earliest equal corner in earliest.
template <class Set>
void EarliestInGroup(const Set& corners, const std::int32_t* group, size_t size, std::uint32_t* earliest,
                     std::vector<std::uint32_t>& seen, std::vector<std::uint32_t>& table) {
  constexpr std::uint32_t kEmpty = 0xffffffffu;
  seen.clear();
  if (size <= 32) {
    // A vertex of a closed mesh has about six corners in one or two kinds.
    for (size_t i = 0; i < size; ++i) {
      const std::uint32_t c = std::uint32_t(group[i]);
      std::uint32_t equal = c;
      for (const std::uint32_t s : seen) {
        if (SameCorner(corners[s], corners[c])) {
          equal = s;
          break;
        }
      }
      if (equal == c) seen.push_back(c);
      earliest[c] = equal;
    }
    return;
  }
  // A fan of many faces about one point: a table of its own keeps it linear.
  size_t tableSize = 16;
  while (tableSize < 2 * size) tableSize *= 2;
  table.assign(tableSize, kEmpty);
  const size_t mask = tableSize - 1;
  for (size_t i = 0; i < size; ++i) {
    const std::uint32_t c = std::uint32_t(group[i]);
    size_t slot = size_t(CornerHash(corners[c])) & mask;
    while (table[slot] != kEmpty && !SameCorner(corners[table[slot]], corners[c])) slot = (slot + 1) & mask;
    if (table[slot] == kEmpty) table[slot] = c;
    earliest[c] = table[slot];
  }
}

// Numbers a weld whose shared holds each corner's earliest equal corner.
void NumberEarliest(CornerWeld& weld) {
  const size_t count = weld.shared.size();
  size_t firsts = 0;
  for (size_t c = 0; c < count; ++c) firsts += weld.shared[c] == c ? 1 : 0;
  weld.first.reserve(firsts);
  // An earlier corner already holds its number when a later one asks for it.
  for (size_t c = 0; c < count; ++c) {
    const std::uint32_t equal = weld.shared[c];
    if (equal == c) {
      weld.shared[c] = std::uint32_t(weld.first.size());
      weld.first.push_back(std::uint32_t(c));
    } else {
      weld.shared[c] = weld.shared[equal];
    }
  }
}

template <class Set>
CornerWeld WeldInGroups(const Set& corners, const std::vector<std::int32_t>& start,
                        const std::vector<std::int32_t>& byGroup) {
  CornerWeld weld;
  // First each corner's earliest equal corner in shared, then the numbers from those.
  weld.shared.resize(corners.size());
  std::vector<std::uint32_t> seen;
  std::vector<std::uint32_t> table;
  for (size_t g = 0; g + 1 < start.size(); ++g)
    EarliestInGroup(corners, byGroup.data() + start[g], size_t(start[g + 1] - start[g]), weld.shared.data(), seen,
                    table);
  NumberEarliest(weld);
  return weld;
}

template <class Set>
bool StillHolds(const CornerWeld& weld, const Set& corners) {
  if (weld.shared.size() != corners.size()) return false;
  for (size_t c = 0; c < corners.size(); ++c) {
    const std::uint32_t u = weld.shared[c];
    if (u >= weld.first.size() || !SameCorner(corners[weld.first[u]], corners[c])) return false;
  }
  return true;
}

}  // namespace

// A flat set is read straight from its vertices, a compact one through its numbers.
CornerWeld WeldCorners(const MeshCorners& corners) {
  return corners.IsCompact() ? WeldAll(corners) : WeldAll(corners.Held());
}

CornerWeld WeldCornersInGroups(const MeshCorners& corners, const std::vector<std::int32_t>& start,
                               const std::vector<std::int32_t>& byGroup) {
  return corners.IsCompact() ? WeldInGroups(corners, start, byGroup)
                             : WeldInGroups(corners.Held(), start, byGroup);
}

bool WeldStillHolds(const CornerWeld& weld, const MeshCorners& corners) {
  return corners.IsCompact() ? StillHolds(weld, corners) : StillHolds(weld, corners.Held());
}

GroupWeld::GroupWeld(std::size_t corners, std::vector<std::uint32_t> room) {
  weld_.shared = std::move(room);
  weld_.shared.clear();
  weld_.shared.resize(corners);
}

void GroupWeld::Take(const Vertex* corners, const std::int32_t* group, std::size_t size) {
  EarliestInGroup(corners, group, size, weld_.shared.data(), seen_, table_);
}

CornerWeld GroupWeld::Numbered() {
  NumberEarliest(weld_);
  if (weld_.shared.capacity() > weld_.shared.size() && !FreshMemory::GiveBackRoom(weld_.shared))
    weld_.shared.shrink_to_fit();
  return std::move(weld_);
}
