#pragma once

// What NodesFamily sees of the main window, and nothing more. PartAnswers answers
// it from the window; a test of the family may answer it with a small fake of its own.

#include <QString>

#include <functional>

class EngineSession;
class QDockWidget;
class QJsonObject;
class QMainWindow;
class QTreeWidget;
class SpecEditor;
struct PartOnSession;

class NodesContext {
 public:
  virtual ~NodesContext() = default;

  // The window, whose selection a shown node becomes.
  virtual QMainWindow& Host() = 0;
  virtual void SayEngine(const QString& text, bool warning) = 0;
  virtual void SayRefused(const QString& what, const QString& reason) = 0;
  virtual void ShowOnInfoLine(const QString& text) = 0;

  // The part in hand: its session (null when none is open), its spec and node, and the
  // file open in the window (empty when none).
  virtual EngineSession* Session() const = 0;
  virtual PartOnSession& PartInHand() = 0;
  virtual QString OpenPath() const = 0;

  // The Properties: their dock and tree, whether they speak of a feature now, and the
  // part in hand shown in them again.
  virtual QDockWidget* DetailsDock() const = 0;
  virtual QTreeWidget* PropertiesTree() const = 0;
  virtual bool PropertiesShowFeature() const = 0;
  virtual void ShowHandDetails() = 0;
  virtual void NoteToolRow() = 0;
  // The faces a spec node left lit in the viewport.
  virtual void LightFacesOfNode(const QString& address) = 0;
  // The spec file behind the selection and the name of the field in it; empty, with
  // why, when none.
  virtual QString SpecPathForSelection(QString& why, QString& named) const = 0;
  // Opens the file in the spec editor, saying why in the history; false with reason.
  virtual bool EditSpecFile(const QString& path, const QString& why, QString& reason) = 0;
  virtual SpecEditor* TheSpecEditor() const = 0;
  // The connections page brought forward or put away.
  virtual void ShowRelationsSheet(bool show) = 0;

  // A length written with another unit, read by the engine into millimetres.
  virtual void LengthFromText(const QString& text,
                              std::function<void(bool ok, double mm, const QString& sentence)> then) = 0;
  // A spec whose placement or size was carried with what is built on it, loaded with
  // what it says; false with why.
  virtual bool LoadCarriedSpec(const QJsonObject& spec, const QString& saying, QString& why) = 0;
  // The edit of the part in hand, as its session answers it.
  virtual QString& HandStepTitle() = 0;
  // A sentence said once the part is drawn again: the drawing puts the part's name on the
  // info line, and would leave only that.
  virtual void SayAfterPreview(const QString& sentence) = 0;
  virtual void ClearHandRefusal() = 0;
  virtual void TookHandRefusal(const QString& reason) = 0;
  virtual void TookHandAnswer(const QJsonObject& answer, bool stepped = true) = 0;
  virtual void AskPartSpec(const std::function<void()>& then) = 0;
  virtual void AskPartPreview(const std::function<void()>& then = {}) = 0;
};
