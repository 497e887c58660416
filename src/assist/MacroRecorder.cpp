#include "assist/MacroRecorder.h"

#include "projectfiles/MacroFile.h"
#include "common/FileNames.h"
#include "common/HandId.h"
#include "common/Sidecar.h"
#include "common/ModelHand.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QSpinBox>
#include <QTreeWidget>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace {

const QString kMacroSuffix = QStringLiteral(".macro.jsonl");
const QString kMacroNoProject = QStringLiteral("Open a project first. Macros are saved in it.");

const char* const kMacroWas = "macroWas";
const char* const kMacroTouched = "macroTouched";

// The value of a field as a macro line keeps it: a spin box's number without its
// prefix and suffix, a line edit's text as it stands.
QString MacroFieldText(QObject* widget) {
  if (auto* spin = qobject_cast<QDoubleSpinBox*>(widget)) {
    QString text = spin->text();
    if (!spin->prefix().isEmpty()) text.remove(spin->prefix());
    if (!spin->suffix().isEmpty()) text.remove(spin->suffix());
    return text.trimmed();
  }
  if (auto* spin = qobject_cast<QSpinBox*>(widget)) {
    QString text = spin->text();
    if (!spin->prefix().isEmpty()) text.remove(spin->prefix());
    if (!spin->suffix().isEmpty()) text.remove(spin->suffix());
    return text.trimmed();
  }
  if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget)) return spin->text().trimmed();
  if (auto* line = qobject_cast<QLineEdit*>(widget)) return line->text();
  return QString();
}

}  // namespace

QList<MacroListed> ListMacros(const QString& project, QString& why) {
  why.clear();
  QList<MacroListed> listed;
  if (project.isEmpty()) {
    why = kMacroNoProject;
    return listed;
  }
  const QDir folder(MacrosFolder(project));
  if (!folder.exists()) {
    why = QStringLiteral("%1 has no macros/ folder yet; Record makes it")
              .arg(QFileInfo(QDir::cleanPath(project)).fileName());
    return listed;
  }
  const QFileInfoList files =
      folder.entryInfoList(QStringList{QStringLiteral("*") + kMacroSuffix}, QDir::Files, QDir::Name);
  if (files.isEmpty()) why = QStringLiteral("No macros in this project.");
  for (const QFileInfo& info : files) {
    MacroListed macro;
    macro.name = info.fileName().chopped(kMacroSuffix.size());
    macro.path = info.absoluteFilePath();
    macro.modified = info.lastModified();
    // Only a regular file of a bounded size is read; anything else lists empty.
    QByteArray text;
    QString error;
    Sidecar::CapFault fault = Sidecar::CapFault::None;
    if (Sidecar::ReadCapped(macro.path, MacroFile::kMaxBytes, text, error, fault)) {
      const MacroFile::Summary summary = MacroFile::Summarise(text);
      macro.steps = summary.steps;
      macro.note = summary.note;
    }
    listed.append(macro);
  }
  return listed;
}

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
    : QObject(parent), window(window), hand(hand) {
  listenTimer = new QTimer(this);
  listenTimer->setSingleShot(true);
  listenTimer->setInterval(0);
  connect(listenTimer, &QTimer::timeout, this, &MacroRecorder::Listen);
  if (hand) connect(hand, &ModelHand::Acting, this, &MacroRecorder::HandActing);
}

void MacroRecorder::HandActing(bool acting) {
  handActing = acting && hand && hand->who == QLatin1String("macro");
  // A person's click takes the focus from the field typed into, which then ends its
  // editing before the click acts; the hand's acts move no focus, so a field it typed
  // into is written before its next act takes effect (a form's OK would hide it first).
  if (acting && !handActing && recording) FlushFields(QString());
}

void MacroRecorder::Listen() {
  if (!recording || !hand || !window || listening) return;
  // Every control the hand can reach now, menu entries and dialog controls named on the
  // way. The menus fill themselves before they are looked at; the entries that makes
  // are heard here, and are no reason to listen again.
  listening = true;
  const QList<QPair<QObject*, QString>> named = hand->Named();
  for (const auto& [object, id] : named) Hear(object, id);
  listening = false;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<QFileDialog*>(top);
    if (!dialog || Heard(dialog)) continue;
    heard.insert(dialog, dialog);
    kept.append(connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& chosen) {
      if (!chosen.isEmpty()) Note(QJsonObject{{QStringLiteral("op"), QStringLiteral("file")}, {QStringLiteral("path"), chosen}});
    }));
  }
}

void MacroRecorder::Hear(QObject* object, const QString& id) {
  if (Heard(object) || Skip(id)) return;
  heard.insert(object, object);
  const QString mirrored = object->property("handMirrors").toString();
  if (!mirrored.isEmpty()) mirrors.insert(id, mirrored);
  const QString press = QStringLiteral("press");
  const QString type = QStringLiteral("type");
  if (auto* button = qobject_cast<QAbstractButton*>(object)) {
    HandId(button, id);
    kept.append(connect(button, &QAbstractButton::clicked, this, [this, button, id, press](bool checked) {
      QJsonObject act{{QStringLiteral("op"), press}, {QStringLiteral("id"), id}};
      if (button->isCheckable()) act.insert(QStringLiteral("checked"), checked);
      Note(act);
    }));
  } else if (auto* action = qobject_cast<QAction*>(object)) {
    HandId(action, id);
    kept.append(connect(action, &QAction::triggered, this, [this, action, id, press](bool checked) {
      QJsonObject act{{QStringLiteral("op"), press}, {QStringLiteral("id"), id}};
      if (action->isCheckable()) act.insert(QStringLiteral("checked"), checked);
      Note(act);
    }));
  } else if (auto* line = qobject_cast<QLineEdit*>(object)) {
    // A password or key field is the person's to fill each time: no step of a macro,
    // which is a file anyone may read, holds what was typed there.
    if (ModelHand::HidesText(line)) return;
    HandId(line, id);
    line->setProperty(kMacroWas, MacroFieldText(line));
    fields.append({line, id});
    fieldSet.insert(line, line);
    // Only the person's edits are steps: text the window puts in a field (an engine's
    // conversion shown back in the box just taken) is not typed by anyone.
    kept.append(connect(line, &QLineEdit::textEdited, this, [line] { line->setProperty(kMacroTouched, true); }));
    kept.append(connect(line, &QLineEdit::editingFinished, this, [this, line, id, type] {
      const bool typed = line->property(kMacroTouched).toBool();
      line->setProperty(kMacroTouched, false);
      if (!typed || line->text() == line->property(kMacroWas).toString()) {
        line->setProperty(kMacroWas, MacroFieldText(line));
        return;
      }
      line->setProperty(kMacroWas, MacroFieldText(line));
      Note(QJsonObject{{QStringLiteral("op"), type}, {QStringLiteral("id"), id}, {QStringLiteral("text"), line->text()}});
    }));
    kept.append(connect(line, &QLineEdit::returnPressed, this, [this, line, id, press] {
      line->setProperty(kMacroTouched, false);
      line->setProperty(kMacroWas, line->text());
      Note(QJsonObject{{QStringLiteral("op"), press}, {QStringLiteral("id"), id}, {QStringLiteral("text"), line->text()}});
    }));
  } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(object)) {
    HandId(spin, id);
    spin->setProperty(kMacroWas, MacroFieldText(spin));
    fields.append({spin, id});
    fieldSet.insert(spin, spin);
    kept.append(connect(spin, &QAbstractSpinBox::editingFinished, this, [this, spin, id, type] {
      const QString text = MacroFieldText(spin);
      if (text == spin->property(kMacroWas).toString()) return;
      spin->setProperty(kMacroWas, text);
      Note(QJsonObject{{QStringLiteral("op"), type}, {QStringLiteral("id"), id}, {QStringLiteral("text"), text}});
    }));
  } else if (auto* combo = qobject_cast<QComboBox*>(object)) {
    HandId(combo, id);
    kept.append(connect(combo, &QComboBox::activated, this, [this, combo, id, type](int index) {
      Note(QJsonObject{{QStringLiteral("op"), type}, {QStringLiteral("id"), id}, {QStringLiteral("text"), combo->itemText(index)}});
    }));
  } else if (auto* tree = qobject_cast<QTreeWidget*>(object)) {
    HandId(tree, id);
    // The Properties panel notes its own acts, with the value typed.
    if (id == QLatin1String("properties.rows")) return;
    kept.append(connect(tree, &QTreeWidget::itemClicked, this, [this, id](QTreeWidgetItem* item, int) {
      if (!item) return;
      Note(QJsonObject{{QStringLiteral("op"), QStringLiteral("select")}, {QStringLiteral("id"), id}, {QStringLiteral("row"), item->text(0)}});
    }));
  }
}

bool MacroRecorder::Heard(QObject* object) const {
  // An object made where a heard one was destroyed has its address but was not heard.
  const auto found = heard.constFind(object);
  return found != heard.constEnd() && !found.value().isNull();
}

bool MacroRecorder::eventFilter(QObject* object, QEvent* event) {
  if (!recording || !object->isWidgetType()) return false;
  switch (event->type()) {
    case QEvent::ChildAdded:
    case QEvent::Show:
      if (!listening) listenTimer->start();
      break;
    case QEvent::KeyPress:
    case QEvent::InputMethod:
      // Every key a person types passes here: the fields are looked up, not walked, and
      // a field already marked is not marked again (each mark is an event of its own).
      for (QObject* at = object; at; at = at->parent()) {
        // An address a destroyed field had may belong to another object now.
        const auto field = fieldSet.constFind(at);
        if (field == fieldSet.constEnd() || field.value() != at) continue;
        if (!at->property(kMacroTouched).toBool()) at->setProperty(kMacroTouched, true);
        break;
      }
      break;
    default:
      break;
  }
  return false;
}

void MacroRecorder::FlushFields(const QString& except) {
  // A write the disk refuses ends the recording and lets the fields go: the walk is
  // over a copy, and stops there.
  const auto touched = fields;
  for (const auto& field : touched) {
    if (!recording) return;
    QWidget* widget = field.first;
    if (!widget || field.second == except || !widget->property(kMacroTouched).toBool() || !widget->isVisible())
      continue;
    const QString text = MacroFieldText(widget);
    if (text.trimmed().isEmpty() || text == widget->property(kMacroWas).toString()) continue;
    widget->setProperty(kMacroWas, text);
    Write(QJsonObject{{QStringLiteral("op"), QStringLiteral("type")}, {QStringLiteral("id"), field.second}, {QStringLiteral("text"), text}});
  }
}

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
  QString target;
  if (!FileInFolder(folder, name + kMacroSuffix, target, why)) return false;
  QDir().mkpath(folder);
  const QFileInfo existing(target);
  const bool earlier = existing.exists();
  if (earlier && !existing.isFile()) {
    why = QStringLiteral("%1 would not open for writing: %2").arg(target, QStringLiteral("it is not a regular file"));
    return false;
  }
  // An earlier macro of the name stays whole until this one stops: the lines go to a
  // file beside it, one no earlier recording left there (a crash leaves its lines).
  auto* opened = new QFile(this);
  bool open = false;
  QString error;
  if (!earlier) {
    opened->setFileName(target);
    open = opened->open(QIODevice::WriteOnly | QIODevice::NewOnly);
  } else {
    error = QStringLiteral("the names beside it are all taken by unfinished recordings");
    for (int n = 1; n <= 99 && !open; ++n) {
      const QString beside =
          target + (n == 1 ? QStringLiteral(".recording") : QStringLiteral(".recording-%1").arg(n));
      if (QFileInfo::exists(beside) || QFileInfo(beside).isSymLink()) continue;
      opened->setFileName(beside);
      open = opened->open(QIODevice::WriteOnly | QIODevice::NewOnly);
      if (!open) break;
    }
  }
  if (!open) {
    why = QStringLiteral("%1 would not open for writing: %2")
              .arg(opened->fileName().isEmpty() ? target : opened->fileName(),
                   opened->fileName().isEmpty() ? error : opened->errorString());
    delete opened;
    return false;
  }
  file = opened;
  path = target;
  writing = opened->fileName();
  this->project = project;
  replacing = earlier;
  recording = true;
  steps = 0;
  const QString place = QFileInfo(QDir::cleanPath(project)).fileName();
  if (!WriteLine(QJsonObject{{QStringLiteral("note"),
                              QStringLiteral("macro %1, recorded in %2 on %3 by hand in the window")
                                  .arg(name, place, QDateTime::currentDateTime().toString(Qt::ISODate))}},
                 error)) {
    why = QStringLiteral("%1 could not be written: %2").arg(target, error);
    file->close();
    QFile::remove(writing);
    End();
    return false;
  }
  emit Changed();
  qApp->installEventFilter(this);
  Listen();
  emit Changed();
  return true;
}

void MacroRecorder::End() {
  recording = false;
  qApp->removeEventFilter(this);
  for (const QMetaObject::Connection& connection : kept) disconnect(connection);
  kept.clear();
  heard.clear();
  fields.clear();
  fieldSet.clear();
  mirrors.clear();
  pendingMirror.clear();
  delete file;
  file = nullptr;
}

QString MacroRecorder::Stop() {
  if (!recording) return QString();
  // A field typed into and not left yet holds the last step of the recording.
  FlushFields(QString());
  if (!recording) return QString();
  const QString saved = path;
  if (replacing) {
    // The new recording takes the name in one step: the earlier macro is whole until the
    // rename, and the new one is whole on disk before it.
    QString error;
    if (::fsync(file->handle()) != 0) error = QString::fromLocal8Bit(std::strerror(errno));
    file->close();
    if (error.isEmpty() &&
        std::rename(QFile::encodeName(writing).constData(), QFile::encodeName(path).constData()) != 0)
      error = QString::fromLocal8Bit(std::strerror(errno));
    if (!error.isEmpty()) {
      Fail(error);
      return QString();
    }
  }
  End();
  emit Changed();
  return saved;
}

void MacroRecorder::Fail(const QString& error) {
  const QString name = QFileInfo(path).fileName();
  // Half a recording is no macro: what it wrote goes, and an earlier macro of its name
  // was never touched.
  if (file) {
    file->close();
    QFile::remove(writing);
  }
  End();
  const QString why =
      replacing
          ? QStringLiteral("Recording %1 stopped: the file could not be written (%2), so nothing of it was kept "
                           "and the earlier %1 is as it was")
                .arg(name, error)
          : QStringLiteral("Recording %1 stopped: the file could not be written (%2), so nothing of it was kept")
                .arg(name, error);
  emit Failed(why);
  emit Changed();
}

void MacroRecorder::Note(const QJsonObject& act) {
  if (!recording || handActing || windowActing || noting) return;
  const QString id = act.value(QStringLiteral("id")).toString();
  const QString op = act.value(QStringLiteral("op")).toString();
  if (Skip(id) && op != QLatin1String("file")) return;
  // A button that mirrors a menu action makes the action fire as well; its press is
  // the one kept.
  if (!pendingMirror.isEmpty()) {
    const QString mirrored = pendingMirror;
    pendingMirror.clear();
    if (mirrored == id && op == QLatin1String("press")) return;
  }
  pendingMirror = mirrors.value(id);
  // Controls that the first act's handler drives in the same turn would add lines of
  // their own; only the person's act is kept.
  noting = true;
  QTimer::singleShot(0, this, [this] { noting = false; });
  FlushFields(id);
  Write(act);
  if (act.contains(QStringLiteral("text"))) {
    const QString text = act.value(QStringLiteral("text")).toString();
    for (const auto& field : fields) {
      if (!field.first || field.second != id) continue;
      field.first->setProperty(kMacroWas, text);
      field.first->setProperty(kMacroTouched, false);
    }
  }
}

bool MacroRecorder::WriteLine(const QJsonObject& object, QString& error) {
  const QByteArray line = QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
  // A disk that takes part of a line leaves the file without a reason of its own; the
  // system's is the one to say.
  errno = 0;
  if (file->write(line) == line.size() && file->flush()) return true;
  error = errno != 0 ? QString::fromLocal8Bit(std::strerror(errno)) : file->errorString();
  return false;
}

void MacroRecorder::Write(const QJsonObject& object) {
  if (!recording || !file) return;
  // A line counts once the disk has it; one the disk refuses ends the recording.
  QString error;
  if (!WriteLine(object, error)) {
    Fail(error);
    return;
  }
  if (object.contains(QStringLiteral("op"))) ++steps;
  emit Changed();
}
