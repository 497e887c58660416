#pragma once

// What the spec page sees of the window: the voice, the centre stack it stands in and
// its place there, the undo history its saves go into, the live preview of its text and
// the runs it asks for.

#include <QString>
#include <QStringList>

class CentreStack;
class History;
struct CentrePage;

class SpecPageContext {
 public:
  virtual ~SpecPageContext() = default;

  virtual void SayEngine(const QString& text, bool warning) = 0;
  virtual void SayRefused(const QString& what, const QString& reason) = 0;
  // The sentence names the person's own files, which the info line keeps as they are.
  virtual void NameOnInfoLine(const QString& sentence, const QStringList& names) = 0;
  // Each null before it is built.
  virtual CentreStack* Centre() const = 0;
  virtual History* TheHistory() const = 0;
  // The spec page's place in the centre stack.
  virtual CentrePage& SpecCentrePage() = 0;
  virtual void ShowSpecEditor(bool show) = 0;
  virtual void BuildPart(const QString& specPath) = 0;
  // The assembly and rig runs, as the Assembly and Motion menus start them; each says
  // its own outcome.
  virtual void Assemble(const QString& specPath, bool rig) = 0;
  virtual void RunRig(const QString& specPath, bool local) = 0;
  // The editor's settled text of the file at path, previewed live on the part session.
  virtual void PreviewEditedSpec(const QString& path, const QString& text) = 0;
  // The editor wrote text into the file at path.
  virtual void EditedSpecSaved(const QString& path, const QString& text) = 0;
};
