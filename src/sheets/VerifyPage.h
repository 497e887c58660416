#pragma once

// The verify page: asks the engine's five verification verbs (harnesses, checker,
// prove, check, honesty) side by side and draws one section from each answer, the
// harnesses and the checker on the left, the proof, this change, honesty and the
// members not shown on the right. Nothing is stored: the answers live in the page
// and are asked again only by Read Again.

#include "records/VerifyAnswers.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>

class QLabel;
class QPushButton;
class QVBoxLayout;
struct EngineReply;

class VerifyPage : public QWidget {
  Q_OBJECT

 public:
  enum class Section { Harnesses = 0, Checker = 1, Prove = 2, Check = 3, Honesty = 4 };
  // Numbered as the sheets' read state, to which a section without an answer is handed.
  enum class State { Asking = 0, Read = 1, Refused = 2, Unreadable = 3 };

  explicit VerifyPage(QWidget* parent);
  ~VerifyPage() override;

  void AskEveryone();
  void AskHarnesses();
  void AskChecker();
  void AskProve();
  void AskCheck();
  void AskHonesty();

  State Where(Section section) const;
  bool Settled() const;
  void Redraw();
  void Clear();
  void NoteReadReadiness();

  bool ReadAgain(QString& reason);
  bool PressReadAgain(QString& reason);
  QString InfoLine() const;
  QString WhatItSays() const;
  bool FocusControl(const QString& name, QString& reason);

 private:
  void Heading(const QString& text);
  QLabel* Row(const QString& name, const QString& value, const QColor& colour);
  QLabel* ReasonedRow(const QString& objectName, const QString& name, const QString& value, const QString& reason,
                      const QColor& colour);
  void SayNothing(const QString& objectName, State state, const QString& reason);

  void DrawHarnesses();
  void DrawChecker();
  void DrawProve();
  void DrawCheck();
  void DrawHonesty();
  void DrawNotShown();

  // The shared steps of the harnesses, checker and honesty replies; false when the
  // section was settled as refused. A reply that is not JSON passes with an empty
  // document, which each section's reader then finds unreadable in its own words.
  bool RanWell(Section section, const EngineReply& reply);
  // The prove and check replies: their verbs exit non-zero on a failed verdict and
  // still write their answer, so standard output is read whatever the exit code.
  bool OwnJson(Section section, const EngineReply& reply, const QString& who, QJsonObject& object);
  void Settle(Section section, State state, const QString& reason);

  HarnessSurvey harnesses_;
  CheckerReport checker_;
  ProveAnswer prove_;
  CheckAnswer check_;
  HonestyReport honesty_;
  std::array<State, 5> states_{};
  std::array<QString, 5> reasons_;

  QWidget* content_ = nullptr;
  QVBoxLayout* rows_ = nullptr;
  QVBoxLayout* leftRows_ = nullptr;
  QVBoxLayout* rightRows_ = nullptr;
  QWidget* left_ = nullptr;
  QWidget* right_ = nullptr;
  QLabel* info_ = nullptr;
  QPushButton* readAgain_ = nullptr;
  QWidget* readAgainHolder_ = nullptr;

  QStringList said_;
  // Numbers the rounds of asking, so that only the latest round's answers are drawn.
  int round_ = 0;
};
