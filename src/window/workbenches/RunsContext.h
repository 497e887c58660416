#pragma once

// What the runs see of the window: the voice, the part in hand and the solid that is
// open, the project's folder, the families a run's document and the project's list
// belong to, and the window's answers to each run, which show what the engine made.

#include <QList>
#include <QString>
#include <QStringList>

class DocumentsFamily;
class EngineSession;
class ProjectFamily;
class QFileInfo;
class QJsonObject;
class QLabel;
class QMainWindow;
class SlmState;
struct EngineReply;
struct MaterialEntry;
struct PartOnSession;
struct SheetEdge;

class RunsContext {
 public:
  virtual ~RunsContext() = default;

  // The window as the dialogs' parent, where the content browser is found too.
  virtual QMainWindow& Host() = 0;
  virtual void SayEngine(const QString& text, bool warning) = 0;
  // The last sentence the window said, as the Messages window keeps it.
  virtual QString& LastMessage() = 0;
  virtual void SayRefused(const QString& what, const QString& reason) = 0;
  // The status bar's ready sentence.
  virtual void SayReady(const QString& sentence) = 0;
  // The info line under the centre column; null until built.
  virtual QLabel* InfoLine() const = 0;

  virtual QString ProjectRoot() const = 0;
  // The window's followers told that the project's files have changed.
  virtual void NoteProjectLoaded() = 0;
  virtual EngineSession* Session() const = 0;
  virtual PartOnSession& PartInHand() = 0;
  // The solid that sections, patterns and drawings work on; empty when none.
  virtual QString OpenPath() const = 0;
  // The assistant state, whose log of acts notes an assembly; null until built.
  virtual SlmState* Slm() const = 0;
  virtual DocumentsFamily& docs() = 0;
  virtual ProjectFamily& project() = 0;
  // What the project file lists, as "1 part, 1 drawing and 1 scan".
  virtual QString ProjectListedSaid() const = 0;

  // The Properties last spoke of a feature; the part in hand shown there again.
  virtual bool PropertiesShowFeature() const = 0;
  virtual void ShowHandDetails() = 0;
  // The names a body may take from the engine's materials list.
  virtual QStringList MaterialNamesOf(const QList<MaterialEntry>& entries) const = 0;

  // The Drawing Sheet dialog on part (spec out, the part's edges or why there are none);
  // true when accepted. Then the sheet drawn from the spec.
  virtual bool AskForDrawingSheetOf(const QString& part, QJsonObject& spec, const QList<SheetEdge>& edges,
                                    const QString& edgesRefused) = 0;
  virtual void DrawSheetOfPart(const QString& part, const QJsonObject& spec) = 0;
  // The material of the part the file holds, in hand or parked behind a drawing's tab;
  // empty when none is held or it names none.
  virtual QString MaterialOfPart(const QString& part) const = 0;

  // The window's answers to the runs started here.
  virtual void TookPartBuild(const EngineReply& reply, const QFileInfo& spec, int document) = 0;
  virtual void TookStandardPart(const EngineReply& reply, const QString& designation, const QString& name,
                                const QString& folder, int document) = 0;
  virtual void TookSection(const EngineReply& reply, const QFileInfo& solid) = 0;
  virtual void TookPattern(const EngineReply& reply, const QFileInfo& solid) = 0;
  virtual void TookAssembly(const EngineReply& reply, const QFileInfo& spec, int act, bool rig, int document) = 0;
  virtual void TookRigRun(const EngineReply& reply, const QFileInfo& spec, int document) = 0;
};
