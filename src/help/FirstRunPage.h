#pragma once

// The page a new installation opens on: the three choices to make before the first
// part, the ways to start work, the shipped samples, and, folded under System, what
// the engine's doctor found of the outside programs on this machine. The page opens
// and changes nothing itself: its buttons are signals the main window answers.

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "help/FirstRunRows.h"
#include "engine/InstallRecord.h"
#include "help/TenMinutes.h"
#include "sheets/SheetRows.h"

class LocalModelStep;
class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
struct EngineReply;

class FirstRunPage : public QWidget {
  Q_OBJECT

 public:
  explicit FirstRunPage(QWidget* parent);
  ~FirstRunPage() override;

  void Redraw();
  // The ten-minute tour's facts changed; nothing drawn depends on them, so the page
  // is drawn again as a whole.
  void NoteTenMinutes(const TenMinutesFacts& facts);
  // Runs the doctor and asks the local model setup, the first time only.
  void Ask();
  QString WhatItSays() const;
  bool FocusControl(const QString& name, QString& shown);
  bool Settled() const { return doctorState != SheetRows::ReadState::Asking; }
  QString InfoLine() const;

  // Takes in the doctor's reply; the page's own runs end here too.
  void TakeDoctorReply(const EngineReply& reply);

 signals:
  void NewPartWanted();
  void NewSketchWanted();
  void DescribeWanted();
  void FirstPartWanted();
  void OpenProjectWanted();
  void OpenPartWanted();
  void SampleWanted();
  void AiSetupWanted();
  void SampleOpenWanted(const QString& sampleId);
  void TenMinutesWanted(const QString& rowId);

 private:
  void DrawSetUp();
  void DrawHome();
  void DrawSamples();
  void DrawSystem();
  void ActionRow(const FirstRunRow& row, void (FirstRunPage::*wanted)());

  QScrollArea* scroll = nullptr;
  QWidget* body = nullptr;
  QVBoxLayout* rowsLayout = nullptr;
  QLabel* info = nullptr;
  // The local model card, made once and moved into each new System box; the page
  // never makes it again.
  QPointer<LocalModelStep> step;
  SheetRows::ReadState doctorState = SheetRows::ReadState::Asking;
  QString doctorReason;
  DoctorReport doctor;
  bool systemOpen = false;
  bool asked = false;
  bool engineFound = false;
  QStringList said;
  QList<FirstRunRow> rows;
  QList<FirstRunRow> cardRows;
};
