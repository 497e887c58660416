#pragma once

// The connections page: for one file of the project, which files a change to it
// reaches and which files it depends on, as the engine's record of relations between
// files answers, with how many edges that record holds. It asks three questions at
// once, draws what it knows at once, and draws again as each answer comes in; an
// answer about a file it is no longer asked about is dropped.

#include "records/RelationRecords.h"
#include "sheets/RecordSheetFrame.h"

#include <QList>
#include <QString>
#include <QWidget>

class RelationsSheet : public RecordPage {
  Q_OBJECT

 public:
  explicit RelationsSheet(QWidget* parent);
  ~RelationsSheet() override;

  // file: the name the record knows the file by, without its folder.
  void AskAbout(const QString& file);
  // True when none of the three answers is awaited.
  bool Settled() const;
  void Draw();

  QString Asked() const { return asked_; }

 private:
  void AskAboutOperand(const QString& file, const QString& operand);
  void AskAboutListOf(const QString& file);
  void DrawTouched(const QString& heading, const QString& rowPrefix, const QList<RelationTouched>& list,
                   const QString& refusal, bool asking, const QString& noneReason);

  QString asked_;
  QList<RelationTouched> affects_;
  QList<RelationTouched> needs_;
  QList<RelationEdge> edges_;
  bool awaitingAffects_ = false;
  bool awaitingNeeds_ = false;
  bool awaitingList_ = false;
  QString affectsRefusal_;
  QString needsRefusal_;
  QString listRefusal_;
};
