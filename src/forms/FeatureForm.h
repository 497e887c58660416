#pragma once

#include "forms/KindForm.h"
#include "partfacts/KindFormPlace.h"

#include <QDialog>
#include <QJsonObject>
#include <QString>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;
class QShowEvent;

// The dialog that gathers one new feature or body for the part in hand: the kinds that
// may be made here, the form of the chosen kind, what the filled-in form adds, a
// trouble line and OK. It changes nothing itself; whoever opened it reads Node once
// it is accepted and sends it on.
class FeatureForm : public QDialog {
  Q_OBJECT

 public:
  FeatureForm(QWidget* parent, const QString& title, const QStringList& kinds, const KindFormPlace& place,
              const QString& opensOn);
  ~FeatureForm() override;

  // Selects the first row of that exact kind name; false with nothing changed otherwise.
  bool ChooseKind(const QString& kindName);
  // The spec node of the form shown; an empty object and the reason otherwise.
  QJsonObject Node(QString& why) const;
  // The row name of the node, or empty while there is none.
  QString Said() const;
  // What pressing OK does; true when the dialog was accepted.
  bool Press(QString& why);
  void Refresh();
  void ShowKind(int row);
  // Fits the dialog to its screen's free area, only while it is a window of its own.
  void KeepOnScreen();

  // The kind form shown (null until a kind is shown).
  KindForm* Form() const { return form; }
  const KindFormPlace& Place() const { return place; }

  // The feature dialog shown in the task panel, while it exists and is visible.
  static FeatureForm* Docked();
  static void SetDocked(FeatureForm* dialog);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  KindFormPlace place;
  QString opensOn;
  QListWidget* kindList = nullptr;
  QScrollArea* scroll = nullptr;
  KindForm* form = nullptr;
  QLabel* blurb = nullptr;
  QLabel* nodeLine = nullptr;
  QLabel* trouble = nullptr;
  QPushButton* applyButton = nullptr;
};

// The feature names the window offers, in menu order.
QStringList FeatureKinds();
// The spec kind of a feature name; any other name in lower case.
QString FeatureSeamKind(const QString& featureName);
// Puts the starting values of that feature name on the form; nothing for a null form.
void FeatureOpensOn(const QString& featureName, KindForm* form);
