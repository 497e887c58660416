// The ops about the window as a whole: list (the controls offered now and the other open
// windows), close (a dialog or another window by its title) and shot (the window as
// drawn, written as a picture the peer can read). None of them is an act.

#include "common/ModelHand.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QRegularExpression>
#include <QWidget>

QJsonObject ModelHand::List(const QJsonObject& request) {
  OpenMenus();
  const QString match = request.value(QStringLiteral("match")).toString();
  QJsonArray controls;
  for (const Found& entry : Controls())
    if (match.isEmpty() || entry.id.contains(match)) controls.append(Describe(entry));
  QJsonObject reply{{QStringLiteral("ok"), true},
                    {QStringLiteral("count"), controls.size()},
                    {QStringLiteral("controls"), controls},
                    {QStringLiteral("said"), Said()}};
  if (QWidget* dialog = OpenDialog()) reply.insert(QStringLiteral("open"), dialog->windowTitle());
  QJsonArray windows;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top == window || !top->isVisible() || qobject_cast<QMenu*>(top) || top->windowTitle().isEmpty()) continue;
    windows.append(top->windowTitle());
  }
  if (!windows.isEmpty()) reply.insert(QStringLiteral("windows"), windows);
  return reply;
}

QJsonObject ModelHand::Close(const QJsonObject& request) {
  const QString wanted = request.value(QStringLiteral("window")).toString();
  const bool anyWindow = wanted == QLatin1String("*");
  QStringList titles;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top == window || !top->isVisible() || qobject_cast<QMenu*>(top) || !top->isWindow()) continue;
    titles << top->windowTitle();
    if (!anyWindow && top->windowTitle() != wanted) continue;
    // A dialog is closed as its Cancel would close it.
    if (auto* dialog = qobject_cast<QDialog*>(top))
      dialog->reject();
    else
      top->close();
    return QJsonObject{{QStringLiteral("ok"), true}, {QStringLiteral("closed"), wanted}, {QStringLiteral("said"), Said()}};
  }
  const QString open = titles.isEmpty() ? QStringLiteral("and none is open")
                                        : QStringLiteral("one of: %1").arg(titles.join(QStringLiteral(", ")));
  return Refuse(QStringLiteral("close"), QStringLiteral("needs  \"window\": the title of an open window, %1").arg(open));
}

QJsonObject ModelHand::Shot(const QJsonObject& request) {
  const QString shotName = request.value(QStringLiteral("name")).toString();
  // One plain file name: no separator, no leading dot and no "..", so every shot stays
  // inside the shots folder.
  static const QRegularExpression kName(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._-]*$"));
  if (!kName.match(shotName).hasMatch() || shotName.contains(QLatin1String("..")))
    return Refuse(QStringLiteral("shot"),
                  QStringLiteral("needs  a file name of letters, digits, dots, dashes and underscores, written under "
                                 "the data directory's shots folder; %1 is not one")
                      .arg(shotName.isEmpty() ? QStringLiteral("nothing") : shotName));
  if (!picture) return Refuse(QStringLiteral("shot"), QStringLiteral("this window has no painter for a picture of itself"));
  const QString folder = ShotsFolder();
  // The window's pictures may show what the person is working on: a folder made for them
  // is the owner's alone.
  if (!MakePrivateFolder(folder))
    return Refuse(QStringLiteral("shot"), QStringLiteral("the shots folder %1 could not be made").arg(folder));
  const QString file =
      QDir(folder).filePath(shotName.endsWith(QLatin1String(".png")) ? shotName : shotName + QStringLiteral(".png"));
  const QImage drawn = picture();
  // Made the owner's alone, as the folder that holds it: a shot made again over one kept
  // before is so too.
  const QFileDevice::Permissions own = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
  QFile out(file);
  if (drawn.isNull() || !out.open(QIODevice::WriteOnly | QIODevice::Truncate, own) || !out.setPermissions(own) ||
      !drawn.save(&out, "PNG") || !out.flush())
    return Refuse(QStringLiteral("shot"), QStringLiteral("the picture could not be written to %1").arg(file));
  out.close();
  return QJsonObject{{QStringLiteral("ok"), true},
                     {QStringLiteral("wrote"), file},
                     {QStringLiteral("width"), drawn.width()},
                     {QStringLiteral("height"), drawn.height()},
                     {QStringLiteral("said"), Said()}};
}
