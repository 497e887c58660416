// A new joint of a kind: the part files a joint can connect, the joint form opened on
// them with the parts picked in the content browser, and the assembly it wrote solved.

#include "window/modelling/BodiesFamily.h"
#include "window/modelling/BodiesContext.h"

#include "forms/JointForm.h"
#include "project/ContentBrowser.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QListWidget>
#include <QMainWindow>

#include <algorithm>

// An empty kind makes NewJointOfKind skip ChooseKind, so the form opens on the kind it starts
// with.
void BodiesFamily::NewJointDialog() {
  NewJointOfKind(QString());
}

void BodiesFamily::NewJointOfKind(const QString& kind) {
  QString folder = window.ProjectRoot();
  if (folder.isEmpty()) {
    // Without a project root the parts come from the Built folder next to the application's own
    // folder, or from the current directory when that folder does not exist.
    const QString built = QDir::cleanPath(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../Content/Built")));
    folder = QFileInfo(built).isDir() ? built : QDir::currentPath();
  }
  const QDir root(folder);
  QStringList parts;
  QDirIterator walk(folder,
                    {QStringLiteral("*.step"), QStringLiteral("*.stp"), QStringLiteral("*.cadspec.json")},
                    QDir::Files, QDirIterator::Subdirectories);
  while (walk.hasNext()) parts.append(root.relativeFilePath(walk.next()));
  // The walk gives files in no promised order, so the list is sorted to look the same each time.
  std::sort(parts.begin(), parts.end());
  if (parts.isEmpty()) {
    window.SayRefused(
        QStringLiteral("A joint"),
        QStringLiteral("%1 has no parts. Build or import a part first.").arg(QFileInfo(folder).fileName()));
    return;
  }
  // Picks count only when they match a path relative to the folder exactly. The first two fill the
  // form, further ones are ignored, and a missing one is passed as an empty string.
  QStringList chosen;
  QListWidget* contentList = window.ContentList();
  if (ContentBrowser* browser = contentList ? ContentBrowser::For(contentList) : nullptr)
    for (const QString& picked : browser->PickedFiles())
      if (parts.contains(picked)) chosen.append(picked);
  JointForm form(&window.Host(), folder, parts, chosen.value(0), chosen.value(1));
  if (!kind.isEmpty()) form.ChooseKind(kind);
  // When runJointForm is set it decides the outcome in place of the modal exec.
  const bool accepted = runJointForm ? runJointForm(&form) : form.exec() == QDialog::Accepted;
  if (accepted && !form.written.isEmpty()) window.Assemble(form.written, false);
}
