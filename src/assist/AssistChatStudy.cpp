// The study that ends a chat build: the design's strength study set up on the faces of
// the part just built, through the Assist page and the Strength panel, solved, waited
// for through the model's hand, and its report pressed.

#include "assist/AssistChatDock.h"

#include "assist/AssistChat.h"
#include "engine/Engine.h"
#include "common/ModelHand.h"
#include "partfacts/FaceWords.h"
#include "studies/StudyPanel.h"
#include "records/StudyReportPdf.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace {

// printf's %g: six significant digits, trailing zeros dropped.
QString ChatStudyNumber(double value) {
  return QString::asprintf("%g", value);
}

QString ChatStudyWords(const QJsonObject& request, const QStringList& labels) {
  const QString op = request.value(QStringLiteral("op")).toString();
  if (op == QLatin1String("study.run"))
    return QStringLiteral("Solve the strength study on %1")
        .arg(request.value(QStringLiteral("spec"))
                 .toObject()
                 .value(QStringLiteral("material"))
                 .toObject()
                 .value(QStringLiteral("name"))
                 .toString());
  if (op == QLatin1String("part.export")) return QStringLiteral("Export the part for the study");
  const QString condition = request.value(QStringLiteral("condition")).toString();
  if (condition == QLatin1String("Force")) {
    const QJsonArray force = request.value(QStringLiteral("forceN")).toArray();
    return QStringLiteral("Force %1, %2, %3 N on %4")
        .arg(ChatStudyNumber(force.at(0).toDouble()), ChatStudyNumber(force.at(1).toDouble()),
             ChatStudyNumber(force.at(2).toDouble()), labels.join(QStringLiteral(", ")));
  }
  return QStringLiteral("%1 on %2").arg(condition, labels.join(QStringLiteral(", ")));
}

// The hand's read of a label: its lines joined by single spaces.
QString ChatStudyOutcomeRead(ModelHand* hand) {
  if (!hand) return QString();
  const QJsonObject reply = hand->AnswerAs(
      QStringLiteral("assistant"), QJsonObject{{QStringLiteral("op"), QStringLiteral("read")},
                                               {QStringLiteral("id"), QStringLiteral("study.outcome")}});
  QStringList lines;
  for (const QJsonValue& line : reply.value(QStringLiteral("text")).toArray()) lines.append(line.toString());
  return lines.join(QLatin1Char(' ')).simplified();
}

// Presses a report command through the hand. A press that opens the report's file
// chooser holds until the chooser closes; the file answer, posted before the press,
// fills it from within. Once the press is back no chooser of its own waits any more,
// so an answer not yet sent is dropped rather than left to fill some later chooser.
QJsonObject ChatStudyPressReport(AssistChatDock* dock, ModelHand* hand, const QString& id, const QString& pdf) {
  QPointer<ModelHand> handLater(hand);
  auto* fill = new QTimer(dock);
  fill->setSingleShot(true);
  QObject::connect(fill, &QTimer::timeout, dock, [handLater, pdf] {
    if (handLater)
      handLater->AnswerAs(QStringLiteral("assistant"),
                          QJsonObject{{QStringLiteral("op"), QStringLiteral("file")}, {QStringLiteral("path"), pdf}});
  });
  QPointer<QTimer> filling(fill);
  fill->start(dock->reportFileDelayMs);
  const QJsonObject pressed = hand->AnswerAs(
      QStringLiteral("assistant"), QJsonObject{{QStringLiteral("op"), QStringLiteral("press")}, {QStringLiteral("id"), id}});
  if (filling) {
    filling->stop();
    filling->deleteLater();
  }
  return pressed;
}

void ChatStudyEnd(AssistChatDock* dock, const std::shared_ptr<AssistChatDock::BuildRun>& forRun,
                  const QString& outcome, const QString& solveText) {
  AssistChatWindow* window = dock->window.get();
  AssistChat* chat = dock->chat;
  if (outcome.isEmpty()) {
    dock->BuildEnd(false, !solveText.isEmpty() ? solveText : (window ? window->InfoLine() : QString()));
    return;
  }
  if (chat) chat->NoteBuilt(QStringLiteral("Study1"), outcome, QStringLiteral("Study1"));
  forRun->landed.append(QStringLiteral("Study1"));
  ModelHand* hand = window ? window->Hand() : nullptr;
  QJsonObject result{{QStringLiteral("refused"), QStringLiteral("this window has no hand to press Report with")}};
  const QString folder = dock->ProjectFolder();
  QString pdf;
  bool there = false;
  const QString saidBefore = window ? window->LastSaid() : QString();
  if (hand && folder.isEmpty()) {
    // The report's chooser takes only a path inside the project: without one, a press
    // that opens it would wait for the person instead.
    result = QJsonObject{{QStringLiteral("refused"),
                          QStringLiteral("no project folder is open to keep the report in, so Report was not pressed")}};
  } else if (hand) {
    // The report goes where the window's own Report puts it, beside the stress record
    // under the strength study's own name, so that it never takes the thermal report's
    // place; a report there already is the window's to ask about.
    const QString shown = window ? window->StressRecordPath() : QString();
    const QString record = !shown.isEmpty() ? shown
                                            : QDir(folder).filePath(forRun->name + QStringLiteral(".cadstress.json"));
    pdf = StudyReportPathFor(record);
    there = QFileInfo::exists(pdf);
    result = ChatStudyPressReport(dock, hand, QStringLiteral("tool-row.strength.report"), pdf);
    if (!result.value(QStringLiteral("ok")).toBool()) {
      const QJsonObject list = hand->AnswerAs(QStringLiteral("assistant"), QJsonObject{{QStringLiteral("op"), QStringLiteral("list")}});
      for (const QJsonValue& entry : list.value(QStringLiteral("controls")).toArray()) {
        const QString id = entry.toObject().value(QStringLiteral("id")).toString();
        if (!id.endsWith(QLatin1String(".study-report"))) continue;
        // An export chooser never saves over a report that is there: Report's own
        // question, or its refusal, is the answer for that one.
        if (there && id.startsWith(QLatin1String("file.export."))) continue;
        const QJsonObject pressed = ChatStudyPressReport(dock, hand, id, pdf);
        if (pressed.value(QStringLiteral("ok")).toBool()) {
          result = pressed;
          break;
        }
      }
    }
  }
  // A press over a report that is there wrote nothing unless the window began a new
  // one, which it says: the person kept the old one, or the window said why it did.
  const QString saidAfter = window ? window->LastSaid() : QString();
  const bool writing = window && saidAfter == QLatin1String("Writing report...");
  if (result.value(QStringLiteral("ok")).toBool() && there && !writing) {
    const QString kept = window && saidAfter != saidBefore
                             ? saidAfter
                             : QStringLiteral("%1 is there already and was kept, so no new report was written")
                                   .arg(QFileInfo(pdf).fileName());
    if (chat) chat->NoteBuilt(QStringLiteral("Report"), kept, QString());
  } else if (result.value(QStringLiteral("ok")).toBool()) {
    if (chat)
      chat->NoteBuilt(QStringLiteral("Report"),
                      QStringLiteral("Pressed Report; the window writes %1").arg(QFileInfo(pdf).fileName()), QString());
    forRun->landed.append(QStringLiteral("Report"));
  } else if (chat) {
    chat->NoteBuilt(QStringLiteral("Report"), result.value(QStringLiteral("refused")).toString(), QString());
  }
  dock->BuildEnd(true, outcome);
}

}  // namespace

void AssistChatDock::BuildStudy() {
  const std::shared_ptr<BuildRun> forRun = run;
  if (!forRun) return;
  if (forRun->studyPath.isEmpty()) {
    BuildEnd(true, QStringLiteral("No study of the design solved on this part, so none was set up here."));
    return;
  }
  const QJsonObject study = ReadJsonFile(forRun->studyPath);
  const QString of = study.value(QStringLiteral("of")).toString();
  if (of != forRun->name + QStringLiteral(".step")) {
    BuildEnd(true, QStringLiteral("The design's study %1 is of %2, not of %3, so none was set up here.")
                       .arg(QFileInfo(forRun->studyPath).fileName(), of, forRun->name));
    return;
  }
  QString why;
  const QJsonArray ops = ChatRules::StudyOps(study, why);
  if (ops.isEmpty()) {
    BuildEnd(true, why);
    return;
  }
  QStringList faceTokens;
  QHash<QString, int> faceIndex;
  if (window) {
    for (const AssistChatWindow::Face& each : window->FacesInHand()) {
      faceTokens.append(each.token);
      faceIndex.insert(each.token, each.index);
    }
  }
  QList<AskAction> conditions;
  QList<AskAction> solve;
  QString heldPlace;
  QString forcePlace;
  QJsonArray forceN;
  for (int i = 0; i < ops.size(); ++i) {
    QJsonObject request = ops.at(i).toObject();
    QStringList labels;
    if (request.contains(QStringLiteral("faces"))) {
      QJsonArray mapped;
      for (const QJsonValue& face : request.value(QStringLiteral("faces")).toArray()) {
        const QString same = ChatRules::SameFace(face.toString(), faceTokens);
        if (same.isEmpty()) {
          BuildEnd(false,
                   QStringLiteral("The design's study names a face this part does not have (%1), so the study was "
                                  "not set up.")
                       .arg(face.toString()));
          return;
        }
        mapped.append(same);
        labels.append(FaceWords(faceIndex.value(same, 0)));
      }
      request.insert(QStringLiteral("faces"), mapped);
      const QString condition = request.value(QStringLiteral("condition")).toString();
      const QString first = mapped.isEmpty() ? QString() : mapped.first().toString();
      if (condition == QLatin1String("Fixed Support") && heldPlace.isEmpty()) heldPlace = ChatRules::FacePlace(first);
      if (condition == QLatin1String("Force")) {
        forcePlace = ChatRules::FacePlace(first);
        forceN = request.value(QStringLiteral("forceN")).toArray();
      }
    }
    const QString words = ChatStudyWords(request, labels);
    const QString op = request.value(QStringLiteral("op")).toString();
    const AskAction action = ActionOf(i + 1, words, request);
    if (op == QLatin1String("study.run") || op == QLatin1String("part.export"))
      solve.append(action);
    else
      conditions.append(action);
    if (op != QLatin1String("part.export") && chat) chat->NoteBuilt(QStringLiteral("Study"), words, QString());
  }
  QPointer<AssistChatDock> self(this);
  Apply(forRun->request, conditions, [self, forRun, heldPlace, forcePlace, forceN, solve](bool, const QString&) {
    if (!self || !self->Current(forRun)) return;
    if (self->window) {
      // The window's own panel, made now if nothing has reached it yet.
      if (StudyPanel* panel = self->window->StrengthPanel()) {
        if (!heldPlace.isEmpty()) panel->SetHeldPlace(heldPlace);
        if (!forcePlace.isEmpty() && forceN.size() == 3)
          panel->SetForce({forceN.at(0).toDouble(), forceN.at(1).toDouble(), forceN.at(2).toDouble()}, forcePlace);
      }
    }
    self->ApplySolve(forRun, solve);
  });
}

void AssistChatDock::ApplySolve(const std::shared_ptr<BuildRun>& forRun, const QList<AskAction>& solve) {
  if (!forRun) return;
  QPointer<AssistChatDock> self(this);
  Apply(forRun->request, solve, [self, forRun](bool, const QString& text) {
    if (!self || !self->Current(forRun)) return;
    auto* timer = new QTimer(self);
    self->studyWait = timer;
    timer->setInterval(self->studyTickMs);
    auto ticks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, self, [self, timer, ticks, forRun, text] {
      ModelHand* hand = self->window ? self->window->Hand() : nullptr;
      const QString outcome = ChatStudyOutcomeRead(hand);
      const bool busy = Engine::VerbsRunning() > 0 || outcome.endsWith(QLatin1String("...")) ||
                        outcome.endsWith(QChar(0x2026));
      if (busy && ++*ticks < self->studyTicksMax) return;
      timer->stop();
      timer->deleteLater();
      if (!self->Current(forRun)) return;
      ChatStudyEnd(self, forRun, outcome, text);
    });
    timer->start();
  });
}

