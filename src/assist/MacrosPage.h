#pragma once

// The centre page listing the open project's macros, with the doors to record, open
// and play one. The page itself records and plays nothing: it says what the person
// wants and shows the state the window tells it.

#include "assist/MacroRecorder.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

class MacrosPage : public QWidget {
  Q_OBJECT

 public:
  explicit MacrosPage(QWidget* parent);
  ~MacrosPage() override;

  void SetProject(const QString& project);
  void Refresh();
  void NoteState(bool recording, int steps, bool playing, const QString& said);
  void NoteDoors();

  QString ChosenPath() const;
  QString ChosenName() const;
  QString TypedName() const;
  // Puts the name of the macro being recorded into the name field, where the state line
  // reads it, when the recording was started elsewhere (the Macro button).
  void SetTypedName(const QString& typed);
  int Rows() const;
  // The page as tab-separated lines: the rows (or why there are none), the doors
  // Play, Record, Open and Back, and the state line.
  QStringList Said() const;

 signals:
  void PlayWanted(const QString& path);
  void RecordWanted(const QString& name);
  void StopWanted();
  void OpenWanted(const QString& path);
  void BackWanted();

 private:
  QString project;
  QList<MacroListed> listed;
  QString listedWhy;
  bool recording = false;
  int steps = 0;
  bool playing = false;
  QString said;

  QTreeWidget* rows = nullptr;
  QLabel* reasonLine = nullptr;
  QLabel* stateLine = nullptr;
  QPushButton* back = nullptr;
  QLineEdit* name = nullptr;
  QPushButton* record = nullptr;
  QPushButton* open = nullptr;
  QPushButton* play = nullptr;
};
