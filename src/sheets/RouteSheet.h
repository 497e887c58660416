#pragma once

// The read-only sheet of a wire-route record: the harness, its cut and drawn lengths,
// what the engine says, every route with its bend limit, lengths, turns and swept
// solid, the clearance of every two routes with the bracket that checks it, what the
// spec asked, and the members no row draws. Beside each figure it says why that figure
// can be trusted or where it is only a check. It keeps no copy of the record.

#include "records/RouteRecord.h"
#include "sheets/RecordSheetFrame.h"

#include <QString>
#include <QWidget>

class RouteSheet : public RecordPage {
 public:
  explicit RouteSheet(QWidget* parent);
  ~RouteSheet() override;

  void Show(const CadRouteRecord& record);

  static const QString WHY_LENGTH;
  static const QString WHY_KERNEL_LENGTH;
  static const QString WHY_BEND;
  static const QString WHY_BRACKET;

 private:
  void DrawHarness(const CadRouteRecord& record);
  void DrawLengths(const CadRouteRecord& record);
  void DrawMismatches(const CadRouteRecord& record);
  void DrawPaths(const CadRouteRecord& record);
  void DrawTurns(const CadRoutePath& path);
  void DrawClearance(const CadRouteRecord& record);
  void DrawAskedFor(const CadRouteRecord& record);
  void DrawUnshown(const CadRouteRecord& record);
};
