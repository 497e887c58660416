#pragma once

// The AI models page: where the assistant's language models come from, and the place
// to change it. From top to bottom: a state line with Refresh, where prompts may go
// (for this project or for every project), the local model sizes Ollama can run here,
// and the sections of sources: downloaded models, API keys, free cloud models and
// subscription tools. Everything shown comes from six engine reads started together by
// Refresh and from the one local model setup; every draw rebuilds the sections from
// the last good answer of each read and from the outcome line of each row.

#include "assistrecords/AiSourceRows.h"
#include "assistrecords/AiSourceTiers.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QLabel;
class QLayout;
class QProgressBar;
class QPushButton;
class QVBoxLayout;
struct EngineReply;

class AiModelsPage : public QWidget {
  Q_OBJECT

 public:
  explicit AiModelsPage(QWidget* parent);

  // The one project folder every page's privacy section applies to; empty for none.
  static void SetProject(const QString& folder);
  static QString Project();
  // Where prompts may go for that project: "local", "public" or "any".
  QString Level() const;

  void Refresh();
  void Draw();
  void DrawPrivacy();
  void NoteOllama();

  // The source rows and what their controls do.
  void DrawRow(QWidget* parent, QVBoxLayout* layout, const AiModelRow& row);
  void AskKey(const AiModelRow& row);
  void RunVerb(const QString& key, const QStringList& arguments, const QString& doing, bool refresh,
               const QString& done);
  void SetUsedFor(const AiModelRow& row, const QString& choice);

  // The local models section and its dialogs.
  void DrawTiers();
  void AskInstall(const AiTierRow& row);
  void AskRemove(const AiTierRow& row);
  void PullMoved();

  // The page in plain lines, for the model's hand, macros and tests.
  QStringList WhatItSays() const;

  // A section heading, and the emptying of a section whose controls lose their hand
  // ids at once and are deleted once control is back in the event loop.
  static QLabel* Heading(const QString& text, QWidget* parent);
  static void Clear(QLayout* layout);
  // The page's grey for secondary text.
  static QString Grey();

  QList<AiTierRow> tiers;
  QString machine;
  bool ollamaAnswering = false;
  QJsonObject tiersReply;
  QHash<QString, QProgressBar*> tierBars;
  QHash<QString, QLabel*> tierTexts;
  QVBoxLayout* tiersLayout = nullptr;
  QPointer<QLabel> ollamaLabel;
  QPointer<QPushButton> installOllama;
  QVBoxLayout* sourcesLayout = nullptr;
  QVBoxLayout* privacyLayout = nullptr;
  QLabel* stateLine = nullptr;
  QList<AiModelRow> rows;
  QHash<QString, QString> said;
  QJsonObject surveyReply;
  QJsonArray providersReply;
  QJsonObject budgetReply;
  QJsonArray routesReply;
  QJsonArray freeReply;
  qint32 answered = 0;
  bool refreshing = false;
  QStringList failures;
  // The end line last written for the download that ended, so that it is written once
  // and a later outcome under the same size (Removed.) is not put back to it.
  QString endNoted;
  // The latest command started under each row's key: an answer to an older one, still
  // running when the row was acted on again, does not overwrite the newer outcome.
  QHash<QString, int> verbTurns;

 signals:
  void Changed();

 private:
  void TakeAnswer(int read, const EngineReply& reply);
};
