#pragma once

// The Standard Part dialog: a part of the shelf (the engine's library of ISO tables)
// chosen by family, size and length, with the figure set of the designation, how the
// library compares with FreeCAD's own tables, and the name the built files take. It
// builds nothing: the caller takes Designation and NameForFile when it is accepted.

#include "records/PartsRecord.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QColor;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

extern const QString kNoFamily;
extern const QString kNoSize;
extern const QString kAsking;

class StandardPartChooser : public QDialog {
 public:
  explicit StandardPartChooser(QWidget* parent);
  ~StandardPartChooser() override;

  QString Designation() const;
  QString NameForFile() const;
  bool CanBuild(QString& reason) const;
  // Presses Build only when building is possible; the dialog is then accepted.
  bool PressBuild(QString& reason);
  bool ChooseFamily(const QString& name, QString& reason);
  bool ChooseSize(const QString& size, QString& reason);
  bool SetLength(double mm, QString& reason);
  QString InfoLine() const;
  QStringList Said() const;
  int SizesListed() const;
  // True once none of the four answers is on its way.
  bool Settled() const;

 private:
  void AskFamilies();
  void AskTables();
  void AskSizes();
  void AskFigures();
  void ComposeDesignation();
  void DrawFigures();
  void NoteReadiness();
  void Heading(const QString& text);
  QLabel* Row(const QString& name, const QString& value, const QColor& colour);
  QLabel* ReasonedRow(const QString& objectName, const QString& name, const QString& value,
                      const QString& explanation, const QColor& colour);

  QComboBox* familyBox = nullptr;
  QComboBox* sizeBox = nullptr;
  QDoubleSpinBox* lengthBox = nullptr;
  QLineEdit* nameBox = nullptr;
  QLabel* designationLabel = nullptr;
  QLabel* info = nullptr;
  QPushButton* build = nullptr;
  QWidget* rowsWidget = nullptr;
  QVBoxLayout* rows = nullptr;
  QList<StandardPartFamily> families;
  QStringList sizes;
  StandardPartFigures figures;
  StandardPartCheck check;
  bool askingFamilies = true;
  bool askingSizes = false;
  bool askingFigures = false;
  bool askingTables = true;
  QString shelfReason;
  QString sizesReason;
  QString figuresReason;
  QString tablesReason;
  QString askedFamily;
  QString askedDesignation;
  QString designation;
  QStringList said;
};
