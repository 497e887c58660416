// The design flow: a request for a new part starts a design that the engine runs in
// phases inside a folder of its own in the project. The chat follows it by reading the
// design status, shows it in one reply, passes the person's approval or change back,
// and hands a built part's record to the window.

#include "assist/AssistChat.h"

#include "assist/AssistChatInput.h"
#include "assist/AssistChatMessage.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>

namespace {

// The request's first five words, lower case, a to z and digits, joined by "-"; at
// most 40 characters, so it may end in "-". A request with no such word gives an empty
// slug: the folder is then "-" and the time. The folder only ever reaches the engine as
// the full path after "--project", so a name that begins with "-" is never an option.
QString DesignSlug(const QString& request) {
  static const QRegularExpression separators(QStringLiteral("[^a-z0-9]+"));
  const QStringList words = request.toLower().split(separators, Qt::SkipEmptyParts);
  QString slug = words.mid(0, 5).join(QLatin1Char('-'));
  if (slug.size() > 40) slug.truncate(40);
  return slug;
}

// A name the engine's status gives for a file of the design's records: one plain path
// component, so that the record read lies inside the records folder.
bool DesignRecordName(const QString& name) {
  return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
         !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
         !name.startsWith(QLatin1Char('-')) && !name.startsWith(QLatin1Char('.'));
}

}  // namespace

bool AssistChat::WordsGo(const QString& words) {
  if (!words.startsWith(QLatin1Char('-'))) return true;
  Say(QStringLiteral("%1 was not handed to the engine: it begins with \"-\", so the engine would read it as an option")
          .arg(words));
  return false;
}

void AssistChat::StartDesign(const QString& request) {
  if (projectDir.isEmpty()) {
    Say(QStringLiteral("No project is open. Start or open a project to design a part in it."));
    return;
  }
  if (!WordsGo(request)) return;
  Say(QString());
  input->clear();
  emptyPanel->hide();
  for (ChatMessage* message : messages) {
    message->retry->hide();
    message->edit->hide();
    message->SetDecide(false, false, QString());
  }
  AddUser(request, {});
  designMessage = AddReply();
  connect(designMessage->retry, &QPushButton::clicked, this, &AssistChat::Retry, Qt::UniqueConnection);
  designMessage->SetText(QStringLiteral("*Starting the design*"), {});
  designMessage->SetBusy(true);
  designBrief = request;
  lastQuestion = request;
  designStatus = ChatRules::DesignStatus();
  designSteps.clear();
  answeredModel.clear();
  clock.start();
  elapsedMs = -1;
  statusTimer->start();

  designDir = QDir(projectDir).absoluteFilePath(
      QStringLiteral("designs/%1-%2")
          .arg(DesignSlug(request), QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"))));
  if (!QDir().mkpath(designDir)) {
    designMessage->SetRefused(
        QStringLiteral("The folder %1 could not be made, so the design was not started.").arg(designDir), true);
    designMessage->SetBusy(false);
    statusTimer->stop();
    elapsedMs = clock.elapsed();
    NoteControls();
    NoteStatus();
    return;
  }
  RunDesign({QStringLiteral("design"), QStringLiteral("start"), request, QStringLiteral("--project"), designDir,
             QStringLiteral("--autonomy"), ChatRules::DesignAutonomy(autonomy), QStringLiteral("--privacy"),
             ChatRules::DesignPrivacy(privacy)});
}

void AssistChat::RunDesign(const QStringList& arguments) {
  designRunning = true;
  if (designMessage) designMessage->SetDecide(false, false, QString());
  NoteControls();
  NoteStatus();
  if (!usesEngine || Engine::Locate().isEmpty()) {
    // No verb can run: the flow ends here at once, so Stop and Send are not held by a
    // run that never started, and the design's message says why it went no further.
    designRunning = false;
    statusTimer->stop();
    elapsedMs = clock.isValid() ? clock.elapsed() : -1;
    if (designMessage) {
      designMessage->SetBusy(false);
      if (usesEngine)
        designMessage->SetRefused(QStringLiteral("The Kesk command line is missing. Reinstall Kesk."), true);
    }
    NoteControls();
    NoteStatus();
    return;
  }
  designTimer->start();
  QPointer<AssistChat> self(this);
  designRun = Engine::RunStreamingOut(
      this, arguments,
      [self](const QString&) {
        if (self) self->PollDesign();
      },
      [self](const EngineReply& answer) {
        if (!self) return;
        self->designRunning = false;
        self->designTimer->stop();
        self->DesignStopped(answer);
      },
      0);
}

void AssistChat::PollDesign() {
  if (designDir.isEmpty()) return;
  // One status child at a time for a design: an engine that prints a thousand lines a
  // second would otherwise start a thousand children a second and run the window out of
  // file handles. What it said meanwhile is read by the one ask made when this ends.
  if (statusAskedFor == designDir) {
    statusAgain = true;
    return;
  }
  statusAskedFor = designDir;
  statusAgain = false;
  QPointer<AssistChat> self(this);
  const QString dir = designDir;
  const quint64 asked = ++statusAsks;
  Engine::RunJsonAsync(
      this, {QStringLiteral("design"), QStringLiteral("status"), QStringLiteral("--project"), dir},
      [self, dir, asked](const EngineReply& answer) {
        if (!self) return;
        const bool again = self->statusAskedFor == dir && self->statusAgain;
        if (self->statusAskedFor == dir) {
          self->statusAskedFor.clear();
          self->statusAgain = false;
        }
        // A late answer about an earlier design, or older than one already drawn, is
        // dropped: the status asked when a design verb ends may overtake this one.
        if (self->designDir == dir && asked >= self->statusShown && answer.ran && answer.exitCode == 0 &&
            answer.json.isObject()) {
          self->statusShown = asked;
          self->designStatus = ChatRules::ReadDesign(answer.json.object());
          self->DrawDesign();
        }
        if (again && self && self->designDir == dir) self->PollDesign();
      },
      120000);
}

void AssistChat::DrawDesign() {
  if (!designMessage) return;
  for (const ChatRules::DesignPhase& phase : designStatus.phases)
    if (!phase.provider.isEmpty()) answeredModel = QStringLiteral("%1/%2").arg(phase.provider, phase.model);
  const QString by = ChatRules::DesignBy(designStatus, pickRows);
  if (!by.isEmpty()) designMessage->SetWho(by);

  QString phaseWord;
  QString phaseFile;
  for (const ChatRules::DesignPhase& phase : designStatus.phases) {
    if (phase.state == QLatin1String("current") || phase.state == QLatin1String("awaiting")) {
      phaseWord = ChatRules::PhaseWord(phase.name);
      phaseFile = phase.file;
    }
  }
  const QDir project(projectDir);
  const QString status = designStatus.status;
  QString text;
  bool set = true;
  if (designBuilding) {
    text = QStringLiteral("Building **%1** in the window.").arg(designStatus.Part());
  } else if (status == QLatin1String("done")) {
    set = false;
  } else if (status == QLatin1String("awaiting") && designStatus.awaitingKind == QLatin1String("answers")) {
    QStringList lines = {QStringLiteral("The brief has open questions. **Approve** takes each default; type a change "
                                        "and press **Send Back** to answer differently."),
                         QString()};
    for (const QString& question : designStatus.questions) lines << QStringLiteral("- %1").arg(question);
    text = lines.join(QLatin1Char('\n'));
  } else if (status == QLatin1String("awaiting")) {
    text = QStringLiteral("The %1 is ready for your review in `%2`. **Approve** to go on, or type what to change and "
                          "press **Send Back**.")
               .arg(phaseWord.toLower(), project.relativeFilePath(QDir(designDir).filePath(phaseFile)));
  } else if (status == QLatin1String("running") || designRunning) {
    text = phaseWord.isEmpty() ? QStringLiteral("*Starting the design*")
                               : QStringLiteral("*Working on the %1*").arg(phaseWord.toLower());
  } else {
    set = false;
  }
  if (set) designMessage->SetText(text, {});

  QList<ChatRules::StepRow> rows = ChatRules::DesignSteps(designStatus, pickRows);
  rows += designSteps;
  if (designStatus.traced > 0 && (designBuilding || status == QLatin1String("done"))) {
    ChatRules::StepRow checked;
    checked.word = QStringLiteral("Checked");
    checked.text = QStringLiteral("%1 of %2 requirements proven")
                       .arg(QString::number(designStatus.proven), QString::number(designStatus.traced));
    rows.append(checked);
  }
  designMessage->SetSteps(rows, Selects());
  designMessage->stepsToggle->setChecked(true);
  ScrollToEnd();
}

void AssistChat::DesignStopped(const EngineReply& reply) {
  auto finish = [this, reply] {
    auto close = [this] {
      statusTimer->stop();
      elapsedMs = clock.isValid() ? clock.elapsed() : -1;
      if (designMessage) {
        designMessage->SetBusy(false);
        designMessage->SetLast(true);
      }
      NoteControls();
      NoteStatus();
    };
    if (!designMessage) {
      close();
      return;
    }
    DrawDesign();
    const QString relative = QDir(projectDir).relativeFilePath(designDir);
    const QString status = designStatus.status;
    if (reply.stopped) {
      designMessage->SetRefused(QStringLiteral("Stopped. What the design wrote so far is in %1.").arg(relative), true);
    } else if (status == QLatin1String("awaiting")) {
      designMessage->SetDecide(true, false, QString());
      connect(designMessage->approve, &QPushButton::clicked, this, &AssistChat::Approve, Qt::UniqueConnection);
      connect(designMessage->sendBack, &QPushButton::clicked, this, &AssistChat::SendBack, Qt::UniqueConnection);
    } else if (status == QLatin1String("blocked")) {
      designMessage->SetRefused(designStatus.blocked.isEmpty() ? reply.sentence() : designStatus.blocked, true);
    } else if (reply.ran && reply.exitCode == 0) {
      const QString part = designStatus.Part();
      if (!part.isEmpty() && !DesignRecordName(part)) {
        designMessage->SetRefused(QStringLiteral("The design named its part %1, which is not a plain file name, so "
                                                 "nothing was built in the window. Its documents are in %2.")
                                      .arg(part, relative),
                                  true);
      } else if (part.isEmpty()) {
        designMessage->SetRefused(QStringLiteral("The design finished and no part of it built, so nothing was built "
                                                 "in the window. Its documents are in %1.")
                                      .arg(relative),
                                  true);
      } else {
        const QDir records(QDir(designDir).filePath(QStringLiteral("design/records")));
        const QString studyFile = designStatus.StudyFile();
        designBuilding = true;
        NoteControls();
        DrawDesign();
        const QString study = DesignRecordName(studyFile) && QFileInfo(records.filePath(studyFile)).isFile()
                                  ? records.filePath(studyFile)
                                  : QString();
        emit BuildWanted(designBrief, records.filePath(part + QStringLiteral(".json")), study);
        return;  // the run closes when the window's build ends
      }
    } else {
      designMessage->SetRefused(reply.sentence(), true);
    }
    close();
  };
  if (!designDir.isEmpty() && usesEngine && !Engine::Locate().isEmpty()) {
    QPointer<AssistChat> self(this);
    const QString dir = designDir;
    const quint64 asked = ++statusAsks;
    Engine::RunJsonAsync(
        this, {QStringLiteral("design"), QStringLiteral("status"), QStringLiteral("--project"), dir},
        [self, dir, asked, finish](const EngineReply& answer) {
          if (!self) return;
          if (self->designDir == dir && asked >= self->statusShown && answer.ran && answer.exitCode == 0 &&
              answer.json.isObject()) {
            self->statusShown = asked;
            self->designStatus = ChatRules::ReadDesign(answer.json.object());
          }
          finish();
        },
        120000);
    return;
  }
  finish();
}

void AssistChat::Approve() {
  if (designRunning || designBuilding) return;
  if (designStatus.status != QLatin1String("awaiting") || designDir.isEmpty()) return;
  if (designMessage) {
    designMessage->SetBusy(true);
    designMessage->SetRefused(QString(), true);
  }
  clock.start();
  elapsedMs = -1;
  statusTimer->start();
  RunDesign({QStringLiteral("design"), QStringLiteral("approve"), QStringLiteral("--project"), designDir});
}

void AssistChat::SendBack() {
  if (designRunning || designBuilding) return;
  if (designStatus.status != QLatin1String("awaiting") || designDir.isEmpty()) return;
  const QString change = input->toPlainText().trimmed();
  if (change.isEmpty()) {
    Say(QStringLiteral("Type what to change in the input, then press Send Back."));
    FocusInput();
    return;
  }
  if (!WordsGo(change)) return;
  input->clear();
  Say(QString());
  AddUser(change, {});
  designMessage = AddReply();
  connect(designMessage->retry, &QPushButton::clicked, this, &AssistChat::Retry, Qt::UniqueConnection);
  designMessage->SetBusy(true);
  clock.start();
  elapsedMs = -1;
  statusTimer->start();
  QStringList words = {QStringLiteral("design"), QStringLiteral("send-back"), change, QStringLiteral("--project"),
                       designDir};
  if (designStatus.awaitingPhase >= 0) words << QStringLiteral("--phase") << QString::number(designStatus.awaitingPhase);
  RunDesign(words);
}
