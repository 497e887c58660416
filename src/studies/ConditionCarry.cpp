/*
 * Tells an unchanged subject from another or revised one.
 */
#include "studies/ConditionCarry.h"

#include "studies/MeshAnswer.h"

bool SameSubjectStill(const QString& path, const QString& note, const QString& subject, const QString& subjectNote,
                      bool known, const QString& stamp) {
  // FileStamp comes last, so it runs only when the rest matches.
  return !path.isEmpty() && path == subject && note == subjectNote && known && FileStamp(path) == stamp;
}
