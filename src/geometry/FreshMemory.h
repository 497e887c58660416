#pragma once

// Large results are written into fresh memory, and on Linux every first touch
// of a 4 KiB page costs a fault: a 144 MB mesh takes some 35,000 of them, which
// can cost more than reading the file. Asking for 2 MiB pages over the part of
// a reservation not yet written cuts that to a few dozen. Where the system
// does not offer such pages, nothing changes; the memory's contents never do.

#include <cstddef>
#include <vector>

namespace FreshMemory {

// Advises large pages over the whole 2 MiB blocks inside [begin, begin + bytes).
void PreferLargePages(void* begin, size_t bytes);

// The same for the reserved but unwritten tail of a vector or string: call after reserve.
template <class Container>
void PreferLargePages(Container& v) {
  PreferLargePages(v.data() + v.size(), (v.capacity() - v.size()) * sizeof(*v.data()));
}

// n copies of value, in memory advised before its first write.
template <class T>
std::vector<T> Filled(size_t n, const T& value = T()) {
  std::vector<T> v;
  v.reserve(n);
  PreferLargePages(v);
  v.assign(n, value);
  return v;
}

// Gives the system back the whole pages inside [begin, begin + bytes), memory that is
// still the caller's and reads as zeros if it is ever written again; true where they
// were given back (or there was no whole page to give), false where the system refused.
bool GiveBackPages(void* begin, size_t bytes);

// The same for the room a vector keeps beyond its elements: its capacity stays, the
// system's pages under it go.
template <class Container>
bool GiveBackRoom(Container& v) {
  return GiveBackPages(v.data() + v.size(), (v.capacity() - v.size()) * sizeof(*v.data()));
}

// Reserves room for n more elements and advises the room.
template <class Container>
void Reserve(Container& v, size_t n) {
  v.reserve(v.size() + n);
  PreferLargePages(v);
}

}  // namespace FreshMemory
