#pragma once

#include "geometry/FreshMemory.h"
#include "geometry/Vertex.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <span>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

// The allocator of a flat set of corners. Room opened without a value (resize(n),
// emplace_back()) is left as the allocation found it rather than zeroed: the binary STL
// reader opens room for a chunk and then writes every vertex of it, and zeroing the room
// first took a third of its time. A corner is a plain aggregate of numbers, which begins
// to live in the memory it is written to. Everything that grows a set with a value (push_back,
// insert, resize(n, v), a copy) writes it as std::allocator does; MeshCorners itself only
// ever opens room with a value, so room left unwritten is the business of the one who
// opens it, and must be written or cut off before anything reads it.
template <class T>
struct UnzeroedAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = UnzeroedAllocator<U>;
  };
  UnzeroedAllocator() = default;
  template <class U>
  UnzeroedAllocator(const UnzeroedAllocator<U>&) noexcept {}

  template <class U>
  void construct(U*) noexcept {
    static_assert(std::is_trivially_copyable_v<U> && std::is_trivially_destructible_v<U>,
                  "only plain numbers may be left unwritten");
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    std::construct_at(p, std::forward<Args>(args)...);
  }
};

// The corners of a flat set, a vertex a corner.
using FlatCorners = std::vector<Vertex, UnzeroedAllocator<Vertex>>;

// The corners of a mesh's triangles, read as a vector of vertices, one a corner, and
// held in one of two forms. Flat: a vertex a corner, where a mesh is built and edited.
// Compact: each distinct vertex once and a 32-bit number a corner, a third of the
// memory of a welded mesh, which the viewport keeps every part it draws in.
//
// Reading is alike in both forms. A corner is handed out as a const value, not by
// reference, so that no reader can take its address and step to the next corner (in the
// compact form the next corner is not beside it), and no write to it compiles. Anything
// that changes corners (push_back, resize, reserve, Flat()) first makes the set flat
// again, so that an edit keeps its meaning whatever the form; clear() and assignment
// replace the set in either form. There is no writable operator[]: an edit goes through
// Flat(), so that a reader never unpacks a compact set by reaching it through a
// non-const path.
//
// A compact set reads each corner back as the vertex it was welded into: equal as
// numbers, so a negative zero may come back as a zero; a corner that is not a number
// shares with nothing and comes back as it was.
//
// Copies of a compact set share its corners' numbers, which are never written once
// made: a copy kept to undo or to turn from costs only its vertices.
class MeshCorners {
 public:
  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = Vertex;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = Vertex;

    const_iterator() = default;
    const_iterator(const MeshCorners* set, std::size_t at) : set_(set), at_(at) {}
    const Vertex operator*() const { return (*set_)[at_]; }
    const Vertex operator[](difference_type n) const { return (*set_)[at_ + std::size_t(n)]; }
    const_iterator& operator++() {
      ++at_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator was = *this;
      ++at_;
      return was;
    }
    const_iterator& operator--() {
      --at_;
      return *this;
    }
    const_iterator operator--(int) {
      const_iterator was = *this;
      --at_;
      return was;
    }
    const_iterator& operator+=(difference_type n) {
      at_ += std::size_t(n);
      return *this;
    }
    const_iterator& operator-=(difference_type n) {
      at_ -= std::size_t(n);
      return *this;
    }
    friend const_iterator operator+(const_iterator i, difference_type n) { return i += n; }
    friend const_iterator operator+(difference_type n, const_iterator i) { return i += n; }
    friend const_iterator operator-(const_iterator i, difference_type n) { return i -= n; }
    friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
      return difference_type(a.at_) - difference_type(b.at_);
    }
    bool operator==(const const_iterator& o) const { return at_ == o.at_; }
    auto operator<=>(const const_iterator& o) const { return at_ <=> o.at_; }

   private:
    const MeshCorners* set_ = nullptr;
    std::size_t at_ = 0;
  };

  MeshCorners() = default;
  MeshCorners(std::initializer_list<Vertex> corners) : flat_(corners) {}
  MeshCorners(FlatCorners corners)
      : flat_(std::move(corners)) {}  // NOLINT: reads as the vector it was
  MeshCorners(const MeshCorners&) = default;
  MeshCorners& operator=(const MeshCorners&) = default;
  // A moved-from set is empty and flat.
  MeshCorners(MeshCorners&& o) noexcept
      : flat_(std::move(o.flat_)), shared_(std::move(o.shared_)), index_(std::move(o.index_)), at_(o.at_) {
    o.Drop();
    o.flat_.clear();
  }
  MeshCorners& operator=(MeshCorners&& o) noexcept {
    if (this != &o) {
      flat_ = std::move(o.flat_);
      shared_ = std::move(o.shared_);
      index_ = std::move(o.index_);
      at_ = o.at_;
      o.Drop();
      o.flat_.clear();
    }
    return *this;
  }
  MeshCorners& operator=(std::initializer_list<Vertex> corners) {
    Drop();
    flat_.assign(corners);
    return *this;
  }

  std::size_t size() const { return index_ ? index_->size() : flat_.size(); }
  bool empty() const { return size() == 0; }
  const Vertex operator[](std::size_t corner) const { return at_ ? shared_[at_[corner]] : flat_[corner]; }
  const Vertex at(std::size_t corner) const {
    if (corner >= size()) throw std::out_of_range("MeshCorners::at");
    return (*this)[corner];
  }
  // The three corners of triangle t: corners 3t, 3t + 1 and 3t + 2.
  const std::array<Vertex, 3> Triangle(std::size_t t) const {
    if (!at_) return {flat_[3 * t], flat_[3 * t + 1], flat_[3 * t + 2]};
    const std::uint32_t* n = at_ + 3 * t;
    return {shared_[n[0]], shared_[n[1]], shared_[n[2]]};
  }
  const Vertex front() const { return (*this)[0]; }
  const Vertex back() const { return (*this)[size() - 1]; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }
  const_iterator cbegin() const { return begin(); }
  const_iterator cend() const { return end(); }
  // Corner by corner, whatever the forms.
  bool operator==(const MeshCorners& o) const {
    if (size() != o.size()) return false;
    if (!at_ && !o.at_) return flat_ == o.flat_;
    for (std::size_t c = 0; c < size(); ++c)
      if (!((*this)[c] == o[c])) return false;
    return true;
  }

  // Edits: the set is flat afterwards, corner for corner what it read before.
  void push_back(const Vertex& v) { Flat().push_back(v); }
  void reserve(std::size_t n) { Flat().reserve(n); }
  // Room opened here is zeroed corners, as a vector's would be.
  void resize(std::size_t n) { Flat().resize(n, Vertex{}); }
  void clear() {
    Drop();
    flat_.clear();
  }
  FlatCorners& Flat() {
    if (at_) Expand();
    return flat_;
  }

  // The compact form: the vertices each held once, and each corner's number among them.
  bool IsCompact() const { return at_ != nullptr; }
  // Held once each where the set is compact; a vertex a corner where it is flat.
  std::span<const Vertex> Held() const {
    return at_ ? std::span<const Vertex>(shared_) : std::span<const Vertex>(flat_);
  }
  // Writable, in the form the set is in: writing a held vertex of a compact set changes
  // every corner that is it, as a turn of the whole set means.
  std::span<Vertex> Held() { return at_ ? std::span<Vertex>(shared_) : std::span<Vertex>(flat_); }
  // Each corner's number among the held vertices; empty where the set is flat.
  std::span<const std::uint32_t> Numbers() const {
    return at_ ? std::span<const std::uint32_t>(*index_) : std::span<const std::uint32_t>();
  }
  // Takes the form of o and its size, its numbers shared, with held vertices to be
  // written through Held(): for a set remade vertex by vertex from another.
  void ShapeLike(const MeshCorners& o) {
    if (o.at_) {
      FlatCorners().swap(flat_);
      index_ = o.index_;
      at_ = o.at_;
      shared_.resize(o.shared_.size(), Vertex{});
    } else {
      Drop();
      flat_.resize(o.flat_.size(), Vertex{});
    }
  }
  // Makes a flat set compact with a weld of it: number[c] is corner c's vertex, first[v]
  // a corner that is vertex v. The corners must agree with the weld, which the weld
  // makers guarantee for the set they welded; a compact set is left as it is.
  // Where first rises, as the weld makers give it, each held vertex is moved down into
  // the flat corners' own memory, never over a corner still to be moved, and the pages
  // beyond the last are given back: a copy into fresh memory cost a fault every page of
  // it on the way to a large part's first frame.
  void Compact(std::vector<std::uint32_t> number, const std::vector<std::uint32_t>& first) {
    if (at_ || number.size() != flat_.size() || number.empty()) return;
    bool rising = first.size() <= flat_.size();
    for (std::size_t v = 0; rising && v < first.size(); ++v)
      rising = first[v] >= v && first[v] < flat_.size() && (v == 0 || first[v] > first[v - 1]);
    if (rising) {
      for (std::size_t v = 0; v < first.size(); ++v)
        if (first[v] != v) flat_[v] = flat_[first[v]];
      flat_.resize(first.size());
      if (!FreshMemory::GiveBackRoom(flat_)) flat_.shrink_to_fit();
      shared_ = std::move(flat_);
    } else {
      FlatCorners held;
      held.reserve(first.size());
      for (const std::uint32_t c : first) held.push_back(flat_[c]);
      shared_ = std::move(held);
    }
    index_ = std::make_shared<const std::vector<std::uint32_t>>(std::move(number));
    at_ = index_->data();
    FlatCorners().swap(flat_);
  }
  // What the set holds in memory now, in bytes; the numbers counted whole even where shared.
  // The room beyond the held vertices and beyond the numbers was given back when they were
  // made (see Compact and GroupWeld).
  std::size_t HeldBytes() const {
    return flat_.capacity() * sizeof(Vertex) + shared_.size() * sizeof(Vertex) +
           (index_ ? index_->size() * sizeof(std::uint32_t) : 0);
  }

 private:
  void Expand() {
    FlatCorners flat;
    flat.reserve(index_->size());
    for (const std::uint32_t v : *index_) flat.push_back(shared_[v]);
    Drop();
    flat_ = std::move(flat);
  }
  void Drop() {
    FlatCorners().swap(shared_);
    index_.reset();
    at_ = nullptr;
  }

  FlatCorners flat_;
  FlatCorners shared_;
  std::shared_ptr<const std::vector<std::uint32_t>> index_;
  const std::uint32_t* at_ = nullptr;  // index_'s numbers, or null while flat
};
