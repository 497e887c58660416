// Step drafts: the values of one planned step written to a small JSON file for the spec
// editor, and, when the person saves it there, every changed value handed to the
// engine's goal edit as "--set path=value".

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>

#include <unistd.h>

#include "goals/GoalPage.h"
#include "project/History.h"
#include "common/KeptFile.h"

namespace {

// The page's own copy of every draft this program wrote: by path, the content it last
// knows (what it wrote, then what the last successful edit saved).
QHash<QString, QJsonObject>& GoalDrafts() {
  static QHash<QString, QJsonObject> drafts;
  return drafts;
}

// A goal id or target made into one safe file name part: separators and dots that
// could lead out of the drafts folder become "_".
QString GoalDraftPart(QString text) {
  for (QChar& c : text)
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QChar(0)) c = QLatin1Char('_');
  while (text.contains(QLatin1String(".."))) text.replace(QLatin1String(".."), QLatin1String("__"));
  return text;
}

// The value a cell text denotes, as the JSON reader reads it; false when it is none.
bool GoalDraftValue(const QString& cell, QJsonValue& value) {
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(QStringLiteral("[%1]").arg(cell).toUtf8(), &error);
  if (error.error != QJsonParseError::NoError || !document.isArray() || document.array().isEmpty())
    return false;
  value = document.array().first();
  return true;
}

// The text of a changed value: a string as a JSON string literal, anything else as
// its cell text.
QString GoalDraftValueText(const QJsonValue& value) {
  if (value.isString()) {
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
  }
  return GoalRecord::Cell(value);
}

}  // namespace

QString GoalPage::DraftDir() {
  // Qt checks the runtime folder the session names (this user's, mode 0700); without
  // one it would fall back to a folder in the shared temporary folder, so the cache
  // folder in the home folder is taken instead.
  const QString base = qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")
                           ? QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
                           : QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (base.isEmpty()) return QString();
  return QDir(base).filePath(QStringLiteral("kesk-goal-drafts"));
}

bool GoalPage::MakeDraftDir(QString& why) {
  const QString dir = DraftDir();
  if (dir.isEmpty()) {
    why = QStringLiteral("there is no private folder for step drafts: neither a runtime nor a cache folder is known");
    return false;
  }
  const QFileDevice::Permissions own = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
  QFileInfo info(dir);
  if (!info.exists() && !info.isSymLink()) {
    QDir().mkpath(QFileInfo(dir).absolutePath());
    QDir().mkdir(dir, own);
    info.refresh();
  }
  QString fault;
  if (info.isSymLink())
    fault = QStringLiteral("is a link");
  else if (!info.exists())
    fault = QStringLiteral("could not be made");
  else if (!info.isDir())
    fault = QStringLiteral("is not a folder");
  else if (info.ownerId() != ::geteuid())
    fault = QStringLiteral("belongs to another user");
  else if ((info.permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                   QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther)) != 0)
    fault = QStringLiteral("is open to other users");
  if (fault.isEmpty()) return true;
  why = QStringLiteral("the drafts folder %1 %2, so nothing was written to it").arg(dir, fault);
  return false;
}

bool GoalPage::WriteDraftFile(const QString& path, const QByteArray& bytes, QString& why) {
  if (!MakeDraftDir(why)) return false;
  // What stood there goes first: an old file is never taken for this one's content,
  // and a link is never written through.
  const QFileInfo old(path);
  if ((old.exists() || old.isSymLink()) && !QFile::remove(path)) {
    why = QStringLiteral("%1 could not be replaced").arg(path);
    return false;
  }
  QSaveFile file(path);
  const bool written = file.open(QIODevice::WriteOnly) &&
                       file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
                       file.write(bytes) == bytes.size() && KeptFile::Commit(file);
  if (!written) {
    why = file.errorString();
    file.cancelWriting();
    return false;
  }
  return true;
}

QString GoalPage::DraftPath(const QString& goal, const QString& target) {
  return QDir(DraftDir())
      .filePath(QStringLiteral("%1-%2.goal-edit.json").arg(GoalDraftPart(goal), GoalDraftPart(target)));
}

bool GoalPage::IsDraft(const QString& path) {
  return QFileInfo(QFileInfo(path).absolutePath()).absoluteFilePath() ==
             QFileInfo(DraftDir()).absoluteFilePath() &&
         GoalDrafts().contains(path);
}

QString GoalPage::EditTarget(const GoalRowRead& row) const {
  if (!row.recipeAs.isEmpty()) return row.recipeAs;
  if (!row.spec.isEmpty()) return row.id;
  return QString();
}

void GoalPage::EditStep(const QString& at) {
  const GoalRowRead* row = selectedRow.isEmpty() ? nullptr : RowById(selectedRow);
  if (!row || !editStepDoor || !editStepDoor->isEnabled()) return;
  const QString target = EditTarget(*row);

  QJsonObject draft;
  draft.insert(QStringLiteral("goalEdit"),
               QJsonObject{{QStringLiteral("goal"), goalId},
                           {QStringLiteral("row"), target},
                           {QStringLiteral("revision"), show.revision},
                           {QStringLiteral("save"), QStringLiteral("Save each changed value in the plan.")}});
  if (row->recipeAs.isEmpty()) {
    draft.insert(QStringLiteral("spec"), row->spec);
  } else {
    QJsonObject params;
    for (const GoalRowRead& other : show.rows) {
      if (other.recipeAs != target) continue;
      for (const GoalWhy& why : other.why) {
        if (why.field.contains(QLatin1Char('.')) || params.contains(why.field)) continue;
        if (!why.kind.isEmpty() && why.kind != QLatin1String("must") && why.kind != QLatin1String("assumed"))
          continue;
        if (why.valueIsText) {
          params.insert(why.field, why.value);
          continue;
        }
        QJsonValue value;
        if (GoalDraftValue(why.value, value)) params.insert(why.field, value);
      }
    }
    draft.insert(QStringLiteral("params"), params);
  }

  const QString path = DraftPath(goalId, target);
  QString why;
  if (!WriteDraftFile(path, QJsonDocument(draft).toJson(QJsonDocument::Indented), why)) {
    ShowAnswer(QStringLiteral("the draft could not be written to %1: %2").arg(path, why), true);
    return;
  }
  GoalDrafts().insert(path, draft);
  emit DraftOpened(path, QStringLiteral("row %1 of %2, rev %3%4")
                             .arg(target, goalId, QString::number(show.revision),
                                  at.isEmpty() ? QString() : QStringLiteral(", at %1").arg(at)));
}

bool GoalPage::ChangedLeaves(const QString& path, const QJsonValue& before, bool hasBefore,
                             const QJsonValue& after, QStringList& arguments, QString& why) {
  if (hasBefore && before.isObject() && after.isObject()) {
    const QJsonObject was = before.toObject();
    const QJsonObject now = after.toObject();
    for (auto it = now.begin(); it != now.end(); ++it) {
      // "a.b" would name a member b of a, and "a=b" would end the path early.
      if (it.key().contains(QLatin1Char('.')) || it.key().contains(QLatin1Char('='))) {
        why = QStringLiteral(
                  "the draft's member %1 holds a \".\" or \"=\", so kesk goal edit could not tell where its "
                  "path ends; nothing was handed over")
                  .arg(path.isEmpty() ? it.key() : QStringLiteral("%1.%2").arg(path, it.key()));
        return false;
      }
      const QString member = path.isEmpty() ? it.key() : QStringLiteral("%1.%2").arg(path, it.key());
      if (!ChangedLeaves(member, was.value(it.key()), was.contains(it.key()), it.value(), arguments, why))
        return false;
    }
    return true;
  }
  if (hasBefore && before == after) return true;
  arguments << QStringLiteral("--set") << QStringLiteral("%1=%2").arg(path, GoalDraftValueText(after));
  return true;
}

bool GoalPage::DraftSaved(const QString& path) {
  if (!GoalDrafts().contains(path)) return false;
  if (running) {
    // The running action's reply would clear the running mark this edit sets.
    ShowAnswer(RunningWhy(), true);
    emit EditAnswered(false);
    return true;
  }
  const QJsonObject before = GoalDrafts().value(path);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return true;
  const QByteArray text = file.readAll();
  file.close();
  const QJsonObject edit = before.value(QStringLiteral("goalEdit")).toObject();
  const QString goal = edit.value(QStringLiteral("goal")).toString();
  const QString row = edit.value(QStringLiteral("row")).toString();

  QJsonParseError error{};
  const QJsonDocument saved = QJsonDocument::fromJson(text, &error);
  if (error.error != QJsonParseError::NoError || !saved.isObject()) {
    ShowAnswer(QStringLiteral("The draft is unreadable, so no changes were saved."), true);
    emit EditAnswered(false);
    return true;
  }
  // The page's own goalEdit block stays: goal, row and revision are never taken from
  // the file, also not after this save becomes the draft's known content.
  QJsonObject after = saved.object();
  after.insert(QStringLiteral("goalEdit"), edit);
  const bool params = before.contains(QStringLiteral("params"));
  const QString key = params ? QStringLiteral("params") : QStringLiteral("spec");
  QStringList changes;
  // A member deleted whole is handed over as null: the after value is then absent,
  // which QJsonObject gives as undefined, written as null.
  const QJsonValue afterValue = after.contains(key) ? after.value(key) : QJsonValue(QJsonValue::Null);
  QString why;
  if (!ChangedLeaves(params ? QString() : QStringLiteral("spec"), before.value(key), before.contains(key),
                     afterValue, changes, why) ||
      !IdGoes(QStringLiteral("goal"), goal, why) || !IdGoes(QStringLiteral("row"), row, why)) {
    ShowAnswer(why, true);
    emit EditAnswered(false);
    return true;
  }
  if (changes.isEmpty()) {
    ShowAnswer(
        QStringLiteral("nothing in the draft differs from rev %1, so nothing was handed to kesk goal edit")
            .arg(edit.value(QStringLiteral("revision")).toInt(0)),
        false);
    emit EditAnswered(false);
    return true;
  }
  if (goal != goalId) OpenGoal(goal);
  QStringList arguments{QStringLiteral("goal"), QStringLiteral("edit"), goal, row};
  arguments += changes;
  arguments += Dir();
  RunSentenceVerb(arguments, QStringLiteral("edit"), [this, path, after, goal](bool ok, const QString& said) {
    if (ok) {
      GoalDrafts().insert(path, after);
      if (history)
        history->DidPermanently(
            QStringLiteral("Edit %1").arg(goal), said.trimmed(),
            QStringLiteral("an edit is a new revision the engine keeps; editing the value back "
                           "is how it is taken back"));
    }
    emit EditAnswered(ok);
  });
  return true;
}
