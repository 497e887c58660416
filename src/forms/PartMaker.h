#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class KindForm;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;

// The dialog that starts a new part: the kind of its first solid from the engine's
// catalogue, that kind's form, the part's name and folder. Build writes the part spec
// "<name>.json" into the folder; the window then builds it.
class PartMaker : public QDialog {
  Q_OBJECT

 public:
  PartMaker(QWidget* parent, const QString& folder);
  ~PartMaker() override;

  // The catalogue's kind names as they stand now; empty before it is read.
  static QStringList Kinds();
  // Selects the first row of that exact kind; false with nothing changed otherwise.
  bool ChooseKind(const QString& kindName);
  // Refills the kind list from the catalogue's stage and shows the selected kind.
  void Fill();
  void ShowKind(int row);
  // Writes the spec file; false with one sentence why.
  bool Write(QString& why);
  // What pressing Build does; false with the reason when nothing was written.
  bool Press(QString& why);

  KindForm* Form() const { return form; }

  // The spec written by the last successful Write; empty until then.
  QString written;

 private:
  QListWidget* kindList = nullptr;
  QScrollArea* scroll = nullptr;
  KindForm* form = nullptr;
  QLabel* title = nullptr;
  QLabel* blurb = nullptr;
  QLabel* trouble = nullptr;
  QLineEdit* nameEdit = nullptr;
  QLineEdit* folderEdit = nullptr;
  QPushButton* buildButton = nullptr;
};
