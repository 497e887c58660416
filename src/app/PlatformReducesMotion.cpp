/*
 * Answers false on every call, without asking the platform anything.
 */
#include "app/PlatformReducesMotion.h"

bool PlatformReducesMotion() {
  return false;
}
