#pragma once

// The aids with which a study panel keeps its conditions on the part across a
// revision of its file, knowing nothing of the panel itself.

#include <QString>

// True only when path is not empty and is the subject still: the same path and note,
// the subject known (measured or being measured), and the file's stamp (FileStamp) what
// it was when it became the subject.
bool SameSubjectStill(const QString& path, const QString& note, const QString& subject, const QString& subjectNote,
                      bool known, const QString& stamp);
