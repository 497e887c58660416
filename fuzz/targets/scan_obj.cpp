// LoadScanMesh on any bytes in a .obj file.

#include "ScanCheck.h"

KESK_FUZZ_TARGET(scan_obj) {
  ScanCheck::Read("scan.obj", data, size);
}
