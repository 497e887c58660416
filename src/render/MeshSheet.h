#pragma once

// The mesh page: the last mesh edit of the window, read-only. Which STL was edited,
// how the mesh measured at each stage (as Blender imported it, after each modifier, as
// Blender wrote it, and as the engine's own reader read the written file back), which
// checks held, the files with their checksums, and the record's members no row draws.

#include "records/MeshEditRecord.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QVBoxLayout;

// What the mesh page shows; the mesh panel keeps one up to date.
struct MeshShown {
  QString stl;      // the STL being edited (absolute); empty without a subject
  QString folder;   // the folder of that STL, in which the edit runs
  MeshEditFacts facts;
  QString record;   // the path of the last record read
  QString words;    // the sentence about the last run that gave no record
  QString heading;  // the heading over those words; may be empty
};

class MeshSheet : public QWidget {
 public:
  explicit MeshSheet(QWidget* parent);
  ~MeshSheet() override;

  void Show(const MeshShown& shown);
  bool FocusControl(const QString& objectName, QString& answer);

  QWidget* page = nullptr;
  QVBoxLayout* rows = nullptr;
  QLabel* info = nullptr;
  QStringList said;
  int stages = 0;

 private:
  void Row(const QString& objectName, const QString& name, const QString& value, const QColor& colour,
           const QString& reason);
  void Stage(const QString& name, const MeshReadingRow& reading, const QString& reason);
  void Words(const QString& text, const QColor& colour);
};
