#pragma once

// The models section of the settings window: in one column, everything that decides
// which language model the engine uses. The local model panel, one card per provider
// the engine knows, the job routes, the price catalog and the plans, read from four
// engine answers; the Add and pin rows change them through verbs of the Kesk command
// line, after each of which the page reads all four again. Explain asks the engine
// which model it would choose for a job and shows its candidates.

#include "assistrecords/ModelsPageAnswers.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class LocalModelStep;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class RouteExplainTable;

class ModelsPage : public QWidget, public ModelsPageAnswers {
 public:
  explicit ModelsPage(QWidget* parent);

  void AskEverything();
  void Draw();

  // The control rules of Add, Assign, Unassign and Explain.
  void NoteControls();
  void RunSentence(const QStringList& arguments, const QString& title);
  bool PressAdd(QString& why);
  bool PressRemove(const QString& id, QString& why);
  bool PressPin(QString& why);
  bool PressUnpin(QString& why);
  bool PressExplain(QString& why);
  void DrawExplain(const QJsonObject& explanation);

  // The page in lines for the model's hand, joined with line feeds.
  QString WhatItSays() const;

  QList<Provider> providers;
  QList<Pin> pins;
  QList<Price> prices;
  QJsonArray plans;
  bool catalogPresent = false;
  QString catalogAge;
  int remaining = 0;
  bool busy = false;
  QString providersError;
  QString routesError;
  QString pricesError;
  QString plansError;
  QString resultText;
  QJsonObject lastExplain;
  QString explainError;
  LocalModelStep* localStep = nullptr;
  QLabel* summary = nullptr;
  QWidget* cardsHost = nullptr;
  QVBoxLayout* cardsLayout = nullptr;
  QComboBox* kindBox = nullptr;
  QPushButton* addButton = nullptr;
  QComboBox* jobBox = nullptr;
  QLineEdit* modelEdit = nullptr;
  QPushButton* assignButton = nullptr;
  QPushButton* unassignButton = nullptr;
  QPushButton* explainButton = nullptr;
  QLabel* explainLine = nullptr;
  RouteExplainTable* explainTable = nullptr;
  QLabel* resultLabel = nullptr;
  QStringList lines;
  // The round of the four reads under way: a second AskEverything before the first one's
  // answers are in makes those answers stale, and they are neither read nor counted.
  int round = 0;

 private:
  QWidget* Card(const Provider& provider, const PriceIndex& index);
  // A button press as its handler sees it: a refusal goes into the result line.
  void Pressed(bool started, const QString& why);
};
