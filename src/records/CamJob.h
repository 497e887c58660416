#pragma once

// A milling job as plain values: the cutting tools and their table, one operation as
// asked and the mill spec made of it, and the posted program read back beside its
// milling record. Free functions with no window code, so the fuzz targets and the
// base benchmarks read them without the window.

#include "records/Gcode.h"
#include "records/CadCamRecord.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace Cam {

// Tools and the tool table.

enum class ToolKind : int { EndMill = 0, Ball = 1, Drill = 2 };

struct Tool {
  int number = 1;
  ToolKind kind = ToolKind::EndMill;
  double diameterMm = 6;
  int flutes = 2;
  double feedMmPerMin = 600;
  double plungeMmPerMin = 200;
  int spindleRpm = 12000;
};

// The tool table's file in a part's folder.
inline const QString kToolsFile = QStringLiteral("cam-tools.json");

// "end mill", "ball" or "drill"; empty for any other value.
QString KindName(ToolKind kind);
// The kind of one of the three names exactly; false, kind untouched, otherwise.
bool KindFromName(const QString& name, ToolKind& kind);
// Millimetres a tooth; 0 without flutes or spindle speed.
double ChipLoadMm(const Tool& tool);
// Metres a minute at the tool's rim.
double SurfaceSpeedMPerMin(const Tool& tool);
// The lowest number from 1 up that no tool of the list carries.
int NextToolNumber(const QList<Tool>& tools);
// "T1 6 mm end mill" in every unit system: the name a tool was made with, which a
// conversion would turn into another tool's ("0.2362 in end mill").
QString ToolLabel(const Tool& tool);
// The diameter as a tool's name gives it, in millimetres in every unit system ("6 mm",
// "3.175 mm", "1.23457 mm"); shown in inches, a size typed in inches reads so ("0.25 in").
QString ToolSizeName(double mm);
// A size of a tool or a job in the chosen unit system with its unit: in millimetres to six
// places ("1.23457 mm"); converted, as LengthText gives a length ("0.2362 in").
QString SizeText(double mm);

// The places a length the job measured is given in millimetres before those its unit
// adds: to the micrometre.
int LengthPlaces();
// Such a length with its unit, trailing zeros trimmed; converted, the four significant
// figures the window gives every length in that system (0.1181 in, 47.25 in), but never
// finer than a machine in that unit is set by, a ten-thousandth of an inch (-0.0394 in,
// not -0.03937 in): a depth or a step reads as the machinist would key it.
QString LengthText(double mm);
// What a part's folder offers while it holds no table.
QList<Tool> StarterTools();
QJsonObject ToolsToJson(const QList<Tool>& tools);
// The whole table or nothing: on false, tools is as it was and reason says why.
bool ToolsFromJson(const QJsonObject& json, QList<Tool>& tools, QString& reason);

// Operations and the mill spec.

enum class OpKind : int { Profile = 0, PocketShape = 1, Face = 2, Drilling = 3 };

// "Profile", "Pocket Shape", "Face", "Drilling"; empty for any other value.
QString OpName(OpKind op);
// The spec's word: "profile", "pocket", "face", "drill"; empty for any other value.
QString OpWord(OpKind op);
// The operation of a display name exactly; false, op untouched, otherwise.
bool OpFromName(const QString& name, OpKind& op);
// Empty when a tool of the kind can run the operation, else why not.
QString WhyKindCannotRun(ToolKind kind, OpKind op);

// One operation as asked. Lengths in mm and feeds in mm/min whatever units says.
struct MillAsk {
  QString name;
  QString of;
  Tool tool;
  OpKind op = OpKind::Profile;
  double stepDownMm = 2.5;
  bool stopShort = false;
  double finalDepthMm = 0;
  QString side = QStringLiteral("outside");
  QString direction = QStringLiteral("climb");
  QStringList faces;
  QStringList edges;
  int stepOverPercent = 50;
  bool byDiameter = true;
  double holeDiameterMm = 5;
  bool peck = false;
  double peckMm = 2;
  double stockMarginMm = 1;
  QString origin = QStringLiteral("part");
  QString units = QStringLiteral("mm");
  QString post = QStringLiteral("linuxcnc");
  double rapidMmPerMin = 3000;
};

// The mill spec of an ask; an empty object and one sentence when it cannot run, and
// reason emptied when it can.
QJsonObject MillSpec(const MillAsk& ask, QString& reason);
QStringList Origins();
QStringList Posts();
// The controller a post writes for, by its own name: "LinuxCNC" for "linuxcnc".
QString PostLabel(const QString& post);
QStringList Units();

// The posted program and its disagreements.

// A milling record with its posted program, as loaded.
struct Program {
  CadCamRecord record;
  QString recordPath;
  QString gcodePath;  // the record's folder joined with the program's file name
  QString gcodeText;
  QString sha256;  // of the program's bytes, lower-case hexadecimal
  Gcode::Scan scan;
  bool read = false;  // the program was read to its end without a refusal
  QString reason;
};

// The record and the program it names, looked for beside the record; false with the
// program's reason set, keeping what was filled before the failure.
bool LoadProgram(const QString& recordPath, Program& program);
// Where this window's reading of the program and the record disagree, in a fixed order.
QStringList ParseDisagreements(const Program& program);

}  // namespace Cam
