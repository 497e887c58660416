#pragma once

// The window's macros: the player, the Macros page of the centre stack and the
// status-bar Macro button, kept in step with the window's one recorder, with the
// refusals that keep recording and playing apart.

#include "common/LazyPanel.h"
#include "window/CentreStack.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class MacroPlayer;
class MacroRecorder;
class MacrosPage;
class QToolButton;
class MacrosContext;

class MacrosFamily : public QObject {
  Q_OBJECT

 public:
  explicit MacrosFamily(MacrosContext& window);
  ~MacrosFamily() override;

  void BuildMacros();
  bool StartMacro(const QString& name, QString& why);
  QString StopMacro();
  bool PlayMacro(const QString& path, QString& why);
  void NoteMacroState();
  void ShowMacrosPage(bool show);
  bool MacrosPageShowing() const;
  QStringList RecordItemSaid() const;
  // The first "macro-N" (N from 1 to 999) with no file yet; empty when all are taken.
  QString ProposedMacroName() const;
  // Starts recording the named macro as the Macro button and the page ask for it: a
  // macro of that name already in the project is replaced only when the person says so;
  // a refusal is said.
  void RecordMacroAsked(const QString& name);
  // The project state gives the page the project folder.
  void NoteMacrosProject();
  // The Macro button's click: stops a recording, or asks for a name and starts one.
  void MacroButtonPressed();
  MacroPlayer* macroPlayer = nullptr;
  LazyPanel<MacrosPage> macrosPage;
  QToolButton* recordButton = nullptr;
  CentrePage macrosCentre;

 private:
  MacrosContext& window;
  QPointer<MacroRecorder> recorder;
};
