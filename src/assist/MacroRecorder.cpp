#include "assist/MacroRecorder.h"

#include "assist/ModelHand.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTimer>
#include <QWidget>

namespace {

const QString kMacroSuffix = QStringLiteral(".macro.jsonl");
const QString kMacroNoProject = QStringLiteral("Open a project first. Macros are saved in it.");

}  // namespace

QString MacrosFolder(const QString& project) {
  return QDir(project).filePath(QStringLiteral("macros"));
}

bool MacroNameFits(const QString& name, QString& why) {
  static const QRegularExpression fits(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9_-]{0,63}$"));
  if (fits.match(name).hasMatch()) return true;
  why = QStringLiteral("Macro name %1 not valid. Use up to 64 letters, digits, dashes or underscores.")
            .arg(name.isEmpty() ? QStringLiteral("Empty name") : name);
  return false;
}

MacroRecorder::MacroRecorder(QWidget* window, ModelHand* hand, QObject* parent)
    : QObject(parent), window(window), hand(hand) {}

MacroRecorder::~MacroRecorder() {
  Stop();
}

bool MacroRecorder::Skip(const QString& id) {
  return id.isEmpty() || id.startsWith(QLatin1String("status.record")) ||
         id.startsWith(QLatin1String("macros."));
}

bool MacroRecorder::Start(const QString& project, const QString& name, QString& why) {
  if (recording) {
    why = QStringLiteral("Macro %1 is recording. Stop it first.").arg(QFileInfo(path).fileName());
    return false;
  }
  if (project.isEmpty()) {
    why = kMacroNoProject;
    return false;
  }
  if (!MacroNameFits(name, why)) return false;
  const QString folder = MacrosFolder(project);
  QDir().mkpath(folder);
  const QString target = QDir(folder).filePath(name + kMacroSuffix);
  auto* opened = new QFile(target, this);
  if (!opened->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
    why = QStringLiteral("%1 would not open for writing: %2").arg(target, opened->errorString());
    delete opened;
    return false;
  }
  file = opened;
  path = target;
  this->project = project;
  recording = true;
  steps = 0;
  const QString place = QFileInfo(QDir::cleanPath(project)).fileName();
  Write(QJsonObject{
      {QStringLiteral("note"), QStringLiteral("macro %1, recorded in %2 on %3 by hand in the window")
                                   .arg(name, place, QDateTime::currentDateTime().toString(Qt::ISODate))}});
  emit Changed();
  return true;
}

QString MacroRecorder::Stop() {
  if (!recording) return QString();
  recording = false;
  const QString closed = path;
  if (file) {
    file->close();
    file->deleteLater();
    file = nullptr;
  }
  emit Changed();
  return closed;
}

void MacroRecorder::Note(const QJsonObject& act) {
  if (!recording || noting) return;
  const QString id = act.value(QStringLiteral("id")).toString();
  if (Skip(id) && act.value(QStringLiteral("op")).toString() != QLatin1String("file")) return;
  // Controls that the first act's handler drives in the same turn would add lines of
  // their own; only the person's act is kept.
  noting = true;
  QTimer::singleShot(0, this, [this] { noting = false; });
  Write(act);
}

void MacroRecorder::Write(const QJsonObject& object) {
  if (!file || !file->isOpen()) return;
  file->write(QJsonDocument(object).toJson(QJsonDocument::Compact));
  file->write("\n");
  file->flush();
  if (object.contains(QStringLiteral("op"))) ++steps;
  emit Changed();
}
