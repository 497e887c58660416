/*
 * Defines the place value's default construction, memberwise copying and destruction out of line.
 */
#include "partfacts/KindFormPlace.h"

KindFormPlace::KindFormPlace() = default;
KindFormPlace::KindFormPlace(const KindFormPlace& other) = default;
KindFormPlace& KindFormPlace::operator=(const KindFormPlace& other) = default;
KindFormPlace::~KindFormPlace() = default;
