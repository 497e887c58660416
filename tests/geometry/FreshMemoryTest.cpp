#include "KeskTest.h"

#include "geometry/FreshMemory.h"

#include <QtTest>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

uint32_t Pattern(size_t i) {
  return uint32_t(i * 2654435761u) ^ 0x5a5a5a5au;
}

// The first index whose value is not the pattern's, or n.
size_t FirstOff(const std::vector<uint32_t>& v, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (v[i] != Pattern(i)) return i;
  return n;
}

}  // namespace

// The advice only changes how memory is mapped: written values, reserved
// room and filled values all stay exactly as they were, over many 2 MiB blocks.
class FreshMemoryTest : public QObject {
  Q_OBJECT

 private slots:
  void adviceKeepsWrittenValues() {
    const size_t n = 3'000'000;  // 12 MB
    std::vector<uint32_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = Pattern(i);
    // All of it, and a range starting and ending mid-block.
    FreshMemory::PreferLargePages(v.data(), n * sizeof(uint32_t));
    FreshMemory::PreferLargePages(v.data() + 12345, 5'000'000);
    QCOMPARE(FirstOff(v, n), n);
  }

  void reserveKeepsElementsAndFilledFills() {
    std::vector<uint32_t> v(1000);
    for (size_t i = 0; i < v.size(); ++i) v[i] = Pattern(i);
    FreshMemory::Reserve(v, 4'000'000);
    QCOMPARE(v.size(), size_t(1000));
    QVERIFY(v.capacity() >= 4'001'000);
    for (size_t i = 1000; i < 4'001'000; ++i) v.push_back(Pattern(i));
    QCOMPARE(FirstOff(v, v.size()), v.size());

    const std::vector<int32_t> filled = FreshMemory::Filled<int32_t>(5'000'000, -7);
    QCOMPARE(filled.size(), size_t(5'000'000));
    QCOMPARE(std::count(filled.begin(), filled.end(), -7), std::ptrdiff_t(5'000'000));
    QCOMPARE(FreshMemory::Filled<double>(3), (std::vector<double>{0, 0, 0}));
  }
};

KESK_TEST(FreshMemoryTest)
#include "FreshMemoryTest.moc"
