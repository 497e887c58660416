#pragma once

// The window's side of the engine's mesh verb, shared by the stress and the thermal
// study panels: whether a mesh run may start, how a finished run ended, and the strict
// reading of its answer and of the surface file the answer names. None of it keeps
// state; the panels own what these fill.

#include "common/FieldRecord.h"
#include "engine/Engine.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

class QDoubleSpinBox;

// One mesh read back: the surface to draw and the sentence that sums it up.
struct MeshAnswer {
  FieldRecord field;
  QString said;
};

// The endings of a finished run, as HowTheRunEnded sorts them.
enum MeshRunEnding { MeshRunStopped = 0, MeshRunRanOut = 1, MeshRunRefused = 2, MeshRunAnswered = 3 };

bool MeshMayStart(const Engine::Running& studyRun, const Engine::Running& meshRun, const QString& subjectPath,
                  const QString& subjectNote, const QDoubleSpinBox* sizeBox, QString& why);
int HowTheRunEnded(const EngineReply& reply, const QStringList& linesSaid, qint64 elapsedMs, QString& why);
bool ReadMeshAnswer(const QString& answerText, const QString& folder, int order, MeshAnswer& answer, QString& why);
// Empties field, said and why, then fills them from the reply; true when a mesh was read.
bool TakeMeshReply(const EngineReply& reply, const QStringList& linesSaid, qint64 startedMs, const QString& folder,
                   int order, FieldRecord& field, QString& said, QString& why);
// The most nodes the engine lets a mesh have, as its refusal for too many states it
// ("more than the 150,000 a mesh may have here"); 0 when the sentence gives none.
qint64 NodesAllowedSaid(const QString& refusal);
// The mesh sentence for a status line: the element count kept, the element code dropped.
QString ShortMeshSaid(const QString& said);
// A study name made of a part file's base name: letters, digits, "_" and "-" kept,
// other runs become one "-", at most 32 characters, fallback when nothing is left.
// Writes a study's spec as <name><suffix> in folder, whole or not at all (the spec a
// person keeps beside the part), and makes its file name safe to hand to the engine.
// False with the reason when the name cannot be a file name or the file not written.
bool WriteStudySpec(const QString& folder, const QString& name, const QString& suffix, const QJsonObject& spec,
                    QString& fileName, QString& operand, QString& why);
QString StudyNameOf(const QString& baseName, const QString& fallback);
