#pragma once

// The part's measured box and its six sides, as both study panels read them from the
// engine's answer to "cad import": the box's extent, near corner, solids and faces and
// who measured it, and per side the faces the engine names on it and where the side
// lies. The functions keep no state; each panel holds what they read.

#include <QJsonObject>
#include <QList>
#include <QString>

#include <array>

class QComboBox;
class QLabel;

// The six sides in chooser order: side s lies on axis s / 2 (x, y, z), an even s at the
// low end, an odd s at the high end.
inline constexpr const char* kSides[6] = {"-x", "+x", "-y", "+y", "-z", "+z"};

struct MeasuredBox {
  std::array<double, 3> sizeMm{};
  std::array<double, 3> atMm{};  // the lowest x, y and z
  int solids = 0;
  int faces = 0;
  QString engine;
};

// True when "sizeMm" and "atMm" each hold exactly three elements (one that is no number
// reads 0); then also reads "solids", "faces" (0 when missing) and "engine". A box that
// does not read is left as it was.
bool ReadMeasuredBox(const QJsonObject& answer, MeasuredBox& box);

// The six sides from the answer's "sides": named says the engine named sides at all
// (a "sides" array); per side the face names the engine put on it and its coordinate.
void ReadSides(const QJsonObject& answer, bool& named, QList<QString> (&faces)[6], double (&atMm)[6]);

// The words for one side in a face chooser.
QString SideText(int side, bool named, const QList<QString>& faces, double atMm);
// The six sides of a face chooser written again (in the units now shown), its choice and
// the rest of its items left as they are. Nothing without a chooser.
void SideTextsAgain(QComboBox* chooser, bool named, const QList<QString> (&faces)[6], const double (&atMm)[6]);
// Why a side without faces cannot be chosen.
QString SideWhy(bool named);
// The side a chooser starts on: the preferred one when a face reaches it and it is not
// the one to keep clear of, else the first such side, else any side with a face. A part
// whose sides hold no face at all (none named) keeps the preferred side.
int StartingSide(const QList<QString> (&faces)[6], int preferred, int clearOf = -1);

// The box on a label: its size and solids as the text, its corner and who measured it as
// the tooltip. Nothing without a label.
void ShowMeasuredBox(QLabel* line, const MeasuredBox& box);
