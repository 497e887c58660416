#pragma once

// Whether the platform asks programs to reduce motion. No desktop this program runs
// on says so in a way Qt reads, so the window always animates.
inline bool PlatformReducesMotion() {
  return false;
}
