// LoadScanMesh on any bytes in a .ply file.

#include "ScanCheck.h"

KESK_FUZZ_TARGET(scan_ply) {
  ScanCheck::Read("scan.ply", data, size);
}
