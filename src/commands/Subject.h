#pragma once

// What the window's attention is on: the tool row follows it and the window announces
// it when it changes.

#include <QMetaType>
#include <QString>
#include <QStringList>

enum class SubjectKind : int {
  Nothing = 0,
  Part = 1,
  Body = 2,
  Face = 3,
  Edge = 4,
  SketchOpen = 5,
  SketchEntities = 6,
  Assembly = 7,
  Joint = 8,
  StudySetup = 9,
  StudyRunning = 10,
  StudyResult = 11,
  PlanStep = 12,
  Media = 13,
  Scan = 14,
};

struct Subject {
  SubjectKind kind = SubjectKind::Nothing;
  QString name;
  QString detail;
  qint32 count = 0;
  QString space;

  friend bool operator==(const Subject& a, const Subject& b) {
    return a.kind == b.kind && a.name == b.name && a.detail == b.detail && a.count == b.count &&
           a.space == b.space;
  }
  friend bool operator!=(const Subject& a, const Subject& b) { return !(a == b); }
};

Q_DECLARE_METATYPE(Subject)

// The kind's name ("Face", "StudySetup", ...); "Nothing" for a value outside the kinds.
QString SubjectKindName(SubjectKind kind);
// The kind named exactly by text (no trimming, case counts); false, and kind left as it
// was, for any other text.
bool SubjectKindFromName(const QString& text, SubjectKind& kind);
// The fifteen names in the kinds' order.
QStringList SubjectKindNames();
