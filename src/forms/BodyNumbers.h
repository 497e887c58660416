#pragma once

// The numbers form of a new body: one spin box per number of the kind's members and of
// its position, starting from a node the window proposes and giving back the node of
// the typed numbers. It reads itself back as lines, so that what it would place can be
// reported without showing it.

#include <QDialog>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

class QDoubleSpinBox;
class QLabel;

class BodyNumbers : public QDialog {
  Q_OBJECT

 public:
  struct Row {
    QString member;
    int index = -1;  // -1 for a member of one number, else the place in its list
    QDoubleSpinBox* box = nullptr;
  };

  BodyNumbers(const QString& kind, const QJsonObject& start, QWidget* parent);
  ~BodyNumbers() override;

  QJsonObject Node() const;
  QStringList Said() const;
  void SayWhy(const QString& why);
  static void Dress(QDoubleSpinBox* box, const QString& member);

  QString kind;
  QList<Row> rows;
  QLabel* reasonLine = nullptr;

 private:
  // The line says what is wrong with the numbers as they stand now, else the reason a
  // placement was refused for that was not about them.
  void JudgeTheNumbers();
  void Show(const QString& why);

  // A refused placement's reason that the numbers do not give (the part session ended).
  QString placingWhy;
  // Raised while the line shows a box's refusal of a typed figure, which stands until
  // the person types again: the box going back to what it held does not take it away.
  bool boxSaid = false;
  // Raised once the line has said something.
  bool judging = false;
};
