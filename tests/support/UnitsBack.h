#pragma once

#include "common/Figures.h"
#include "common/Preferences.h"

#include <QString>

namespace KeskTest {

// A test that changes the shown units, in the preferences or in the figures alone, puts
// them back to millimetres as it ends, passed or failed (a failed check returns early),
// so the tests after it in the same program read figures in the units they expect.
class UnitsBack {
 public:
  UnitsBack() = default;
  // The figures alone in these units for the test's while.
  explicit UnitsBack(Figures::System system, int decimals = -1) {
    Figures::Now().system = system;
    Figures::Now().decimals = decimals;
  }
  // The preferences' unit system ("mm", "m" or "in") for the test's while, set as Settings
  // sets it.
  explicit UnitsBack(const QString& system) {
    QString ignored;
    Preferences::The()->SetUnitSystem(system, ignored);
  }
  ~UnitsBack() {
    QString ignored;
    Preferences::The()->SetUnitSystem(QStringLiteral("mm"), ignored);
    Figures::Now() = Figures::Setting{Figures::System::Millimetres, Preferences::The()->Decimals()};
  }
  UnitsBack(const UnitsBack&) = delete;
  UnitsBack& operator=(const UnitsBack&) = delete;
};

}  // namespace KeskTest
