#pragma once

// The AI setup: the dialog in which a person says, once, which model sources this
// machine has (the AI models page itself, first), which plan each coding tool
// runs on, the most the engine may spend in money each month, where prompts may go,
// which model the verifier and long runs think with, and how often a long job stops
// for them. Finish stores the privacy choices and the setup-done mark in the
// preferences and hands everything else to the engine, one verb after another.

#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QWizard>

class AiModelsPage;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;

class AiSetupWizard : public QWizard {
  Q_OBJECT

 public:
  // project: the open project's folder, empty for none.
  AiSetupWizard(QWidget* parent, const QString& project);

  // The coding tools a plan can be chosen for, by the engine's provider kind.
  static const QStringList& Tools();
  // "Claude Code", "Codex", "Gemini CLI"; any other id as it is.
  static QString ClientName(const QString& id);
  // The ceiling as the engine reads it: at most 10 significant digits, no trailing zeros.
  static QString CeilingText(double dollars);

  // Asks the engine for the plan catalog, the providers, the money ceiling and the
  // autonomy in force; each answer fills its choices.
  void FillFromEngine();
  // The plan catalog's and the provider list's answers, read into the choices.
  void TakeCatalog(const QJsonArray& catalog);
  void TakeProviders(const QJsonArray& providers);
  // The ceiling (a number, or a number as text) and the autonomy mode in force: each
  // becomes the choice shown unless the person has changed that choice already.
  void TakeCeiling(const QJsonValue& value);
  void TakeAutonomy(const QString& mode);
  // The engine verbs the present choices stand for, without the program name: the
  // ceiling and the autonomy only where they differ from the values in force.
  QList<QStringList> Verbs() const;
  // Finish: stores the preferences, then runs the verbs one at a time and says Applied.
  void Apply();

  void ChooseThinking(const QString& model);
  void ChoosePlan(const QString& tool, const QString& plan);
  void ChooseAutonomy(const QString& mode);
  void ChoosePrivacy(const QString& level);

  QString project;
  AiModelsPage* sources = nullptr;          // the Sources page
  QMap<QString, QComboBox*> plans;          // by tool id
  QMap<QString, QString> toolProviders;     // tool id to the engine's provider id
  QDoubleSpinBox* ceiling = nullptr;
  double ceilingInForce = 0;                // the engine's ceiling, as the box holds it
  QButtonGroup* privacy = nullptr;          // "level" on each button
  QCheckBox* confidential = nullptr;
  QComboBox* thinking = nullptr;
  QButtonGroup* autonomy = nullptr;         // "mode" on each button
  QString autonomyInForce = QStringLiteral("checkin");  // the engine's mode
  QStringList said;                         // the lines of the last Finish's verbs

 signals:
  // One line per verb Finish ran: "kesk <arguments>: ok", or the reply's sentence.
  void Applied(const QStringList& said);

 private:
  void RunNextVerb();
  QList<QStringList> queue;
  QObject* keeper = nullptr;  // holds back a deletion while the verbs run
};
