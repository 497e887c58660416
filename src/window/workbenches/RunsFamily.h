#pragma once

// The starters of engine runs on specs and parts: a part spec built, a standard part
// built into the project, the open part sectioned or patterned, an assembly solved, a
// rig run, the open part's faces asked before a drawing sheet, the engine's material
// names, and the project's parts listed again after a build. Each run starts in its
// own folder as a document job where it has one; the window takes its answer. The
// window owns it; it sees the window through its context only.

#include "engine/Engine.h"
#include "window/documents/RunTie.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;
class RunsContext;
class StandardPartChooser;

class RunsFamily : public QObject {
  Q_OBJECT

 public:
  explicit RunsFamily(RunsContext& window);

  // ---- Part builds (RunsFamily.cpp) ----
  // Builds a part spec with the engine in the spec's own folder, as a busy document.
  void BuildPart(const QString& specPath);
  // Builds a new part's spec as above, then opens the built part for editing on the part
  // session, as a part reopened from its project is: its faces pick and its studies take
  // them from the moment it is made.
  void BuildNewPart(const QString& specPath);
  // True once for a spec BuildNewPart built, when its answer comes.
  bool TakeOpenOnceBuilt(const QString& specPath);
  // Builds a part spec as BuildPart does, for the window's own use (a sample being
  // opened): the project's acts its answer records change nothing the person did.
  void BuildPartUnmarked(const QString& specPath);
  // True once for a spec BuildPartUnmarked built, when its answer comes.
  bool TakeBuiltUnmarked(const QString& specPath);
  void BuildPartDialog();
  // Counts a build whose part was shown as answered: at once without a project, else
  // once the project's folders have been read again.
  void NoteBuildAnswered();
  // Lists the project's parts with the engine ("bom --parts") and calls then, when set,
  // after the answer, whatever it was.
  void ReadProjectFolders(const std::function<void()>& then);
  // The absolute path of the spec of the part the hand edits; empty when none.
  QString HandSpecFile() const;
  int buildsAnswered = 0;  // build requests over: refused, or their answer handled to the end

  // ---- Standard parts, sections, patterns, the drawing sheet's faces and the material
  //      names (RunsFamilyParts.cpp) ----
  // A standard part by its designation, written into the project folder under name.
  void BuildStandardPart(const QString& designation, const QString& name);
  void StandardPartDialog();
  // The open part sectioned or patterned; extra: the verb's arguments after the file.
  void SectionPart(const QString& partPath, const QStringList& extra);
  void SectionDialog();
  void PatternPart(const QString& partPath, const QStringList& extra);
  void PatternDialog();
  // Run the Section and Pattern dialogs (parent, part, arguments out); true when
  // accepted. Null asks AskForSectionPlane and AskForPatternRule; a test answers here.
  std::function<bool(QWidget* parent, const QString& part, QList<QString>& args)> askForSectionPlane;
  std::function<bool(QWidget* parent, const QString& part, QList<QString>& args)> askForPatternRule;
  // Runs the Standard Part dialog; true when accepted. Null runs it modally; a test
  // drives the dialog here.
  std::function<bool(StandardPartChooser* chooser)> runStandardPartChooser;
  // Asks the engine for the open part's faces before the drawing sheet is made; the
  // dialog opens afresh, with the spec's choice tick ticked. With kDrawSheetAgain, the
  // drawing in front is drawn again under its own name, the dialog filled from it.
  void DrawSheetDialog(const QString& tick = QString());
  static inline const QString kDrawSheetAgain = QStringLiteral("again");
  // Asks the engine once for its material names; again only after a failed answer.
  void AskMaterialNames();
  QStringList materialNames;  // the engine's material names a body may take
  bool materialNamesAsked = false;

  // ---- Assemblies and rigs (RunsFamilyAssemble.cpp) ----
  // Solves an assembly spec, streamed, one at a time; rig asks for its rig as well.
  void Assemble(const QString& specPath, bool rig);
  void AssembleDialog();
  void AssembleWithRigDialog();
  // Runs a rig spec's physics once; local asks for a run on this machine.
  void RunRig(const QString& specPath, bool local);
  void RunRigDialog();
  Engine::Running assemblyRun;  // the assembly child started last

 private:
  RunsContext& window;
  QStringList openOnceBuilt;  // absolute paths of new parts' specs being built
  QStringList builtUnmarked;  // absolute paths of specs being built for the window's own use
  void BuildNoted(QStringList& noted, const QString& specPath);
  // The answer of an assembly whose project was left while it ran: its document freed,
  // its act ended, and its line said in Messages under that project's name alone.
  void TookAssemblyOfAProjectLeft(const EngineReply& reply, int act, int document, const RunTie& tie);
};
