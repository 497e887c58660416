// A project saved into another folder takes its own files there, and its items name
// the copies, so that the project file written there opens whole; what the folder
// chosen holds already is never written over.

#include "KeskTest.h"

#include "projectfiles/Project.h"
#include "projectfiles/ProjectCarry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include "ProjectTestKit.h"

namespace {

QByteArray CarryBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file below folder, by its path there, sorted.
QStringList CarryListed(const QString& folder) {
  QStringList found;
  const QDir root(folder);
  QStringList folders{folder};
  while (!folders.isEmpty()) {
    const QDir here(folders.takeFirst());
    for (const QFileInfo& each : here.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
      if (each.isDir() && !each.isSymLink())
        folders << each.filePath();
      else
        found << root.relativeFilePath(each.filePath());
    }
  }
  found.sort();
  return found;
}

// A saved project of one part in folder: its spec, solid, mesh and record, a study and
// its report, and what is no file of the project's own.
Project CarryProjectIn(const QString& folder) {
  using ProjectTestKit::Put;
  for (const char* name : {"Part2.cadspec.json", "Part2.step", "Part2.stl", "Part2.cadbuild.json", "Part2.study.json",
                           "Part2.stress.report.pdf", "records/Part2.cadstress.json"})
    Put(QDir(folder).filePath(name), QByteArray(name) + " bytes");
  Put(QDir(folder).filePath(".kesk/scratch"), "engine's own");
  // What the folder holds besides, which is no file of the project's.
  Put(QDir(folder).filePath("notes.txt"), "someone's notes");
  Put(QDir(folder).filePath("Videos/Part2.mp4"), "a film");
  Put(QDir(folder).filePath("Old.keskproj.autosave.json"), "{}");
  Project project;
  ProjectItem part;
  part.name = "Part2";
  part.kind = "part";
  part.path = QDir(folder).filePath("Part2.stl");
  part.spec = QDir(folder).filePath("Part2.cadspec.json");
  part.record = QDir(folder).filePath("Part2.cadbuild.json");
  part.solid = QDir(folder).filePath("Part2.step");
  part.uses = {Used{QDir(folder).filePath("Part2.cadspec.json"), {}}};
  project.Add(part);
  ProjectItem study;
  study.name = "Part2";
  study.kind = "cadstress";
  study.path = QDir(folder).filePath("records/Part2.cadstress.json");
  project.Add(study);
  QString why;
  if (!project.Write(QDir(folder).filePath("Old.keskproj.json"), "test", why)) qFatal("%s", qPrintable(why));
  return project;
}

const QStringList kCarryOwnFiles{"Part2.cadbuild.json", "Part2.cadspec.json", "Part2.step",   "Part2.stl",
                                 "Part2.stress.report.pdf", "Part2.study.json", "records/Part2.cadstress.json"};

}  // namespace

class ProjectCarryTest : public QObject {
  Q_OBJECT

 private slots:
  // Into a folder beside the old one, and into a folder of its own, which is not walked
  // into itself.
  void theProjectsFilesGoWithIt_data() {
    QTest::addColumn<QString>("target");
    QTest::newRow("a folder elsewhere") << "work/Day";
    QTest::newRow("a folder inside the old one") << "Untitled 2/Day";
  }
  void theProjectsFilesGoWithIt() {
    QFETCH(QString, target);
    QTemporaryDir dir;
    const QString from = dir.filePath("Untitled 2");
    const QString to = dir.filePath(target);
    Project project = CarryProjectIn(from);
    project.studies = QJsonObject{{QDir(from).filePath("Part2.step"), QJsonObject{{"forceDirection", "-Z"}}}};
    QVERIFY(QFile::link(dir.filePath("elsewhere.txt"), QDir(from).filePath("Part2.linked.stl")));
    ProjectTestKit::Put(dir.filePath("elsewhere.txt"), "not the project's");
    const QStringList before = CarryListed(from);

    QStringList written;
    QString why;
    QVERIFY2(ProjectCarry::Into(project, from, to, written, why), qPrintable(why));
    // The project's own files, and no link, hidden entry, project file or other file.
    QCOMPARE(CarryListed(to), kCarryOwnFiles);
    QStringList made;
    for (const QString& file : written) made << QDir(to).relativeFilePath(file);
    made.sort();
    QCOMPARE(made, kCarryOwnFiles);
    for (const QString& file : kCarryOwnFiles)
      QCOMPARE(CarryBytes(QDir(to).filePath(file)), CarryBytes(QDir(from).filePath(file)));
    // The folder left keeps its files as they were (the new one aside, when it is inside).
    QStringList after = CarryListed(from);
    after.removeIf([](const QString& file) { return file.startsWith("Day/"); });
    QCOMPARE(after, before);

    // Written in the new folder, the project names every file there, inside its folder.
    QVERIFY2(project.Write(QDir(to).filePath("Day.keskproj.json"), "test", why), qPrintable(why));
    Project read;
    QVERIFY2(read.Read(QDir(to).filePath("Day.keskproj.json"), why), qPrintable(why));
    const ProjectItem* part = read.Find("part:Part2");
    QVERIFY(part);
    QCOMPARE(part->path, QString("Part2.stl"));
    QCOMPARE(part->spec, QString("Part2.cadspec.json"));
    QCOMPARE(part->record, QString("Part2.cadbuild.json"));
    QCOMPARE(part->solid, QString("Part2.step"));
    QCOMPARE(part->uses.first().path, QString("Part2.cadspec.json"));
    QCOMPARE(read.Find("cadstress:Part2")->path, QString("records/Part2.cadstress.json"));
    // The study's choices are the copied part's.
    QCOMPARE(read.studies, (QJsonObject{{"Part2.step", QJsonObject{{"forceDirection", "-Z"}}}}));
    QString resolved;
    QVERIFY2(read.ResolveInside(part->solid, resolved, why), qPrintable(why));
    QCOMPARE(resolved, QDir(to).filePath("Part2.step"));
    QVERIFY(read.CheckAgainstDisk().isEmpty());
  }

  // A file of the same name already in the folder chosen: the same bytes are left as
  // they are; other bytes refuse the copy before anything is written.
  void whatTheFolderHoldsIsNeverWrittenOver_data() {
    QTest::addColumn<QByteArray>("there");
    QTest::addColumn<bool>("carried");
    QTest::newRow("the same bytes") << QByteArray("Part2.step bytes") << true;
    QTest::newRow("another file") << QByteArray("another project's solid") << false;
  }
  void whatTheFolderHoldsIsNeverWrittenOver() {
    QFETCH(QByteArray, there);
    QFETCH(bool, carried);
    QTemporaryDir dir;
    const QString from = dir.filePath("Untitled 2");
    const QString to = dir.filePath("Day");
    Project project = CarryProjectIn(from);
    const Project unchanged = project;
    ProjectTestKit::Put(QDir(to).filePath("Part2.step"), there);

    QStringList written;
    QString why;
    QCOMPARE(ProjectCarry::Into(project, from, to, written, why), carried);
    QCOMPARE(CarryBytes(QDir(to).filePath("Part2.step")), there);
    if (carried) {
      QVERIFY(!written.contains(QDir(to).filePath("Part2.step")));
      QCOMPARE(written.size(), kCarryOwnFiles.size() - 1);
      QCOMPARE(project.items.first().solid, QDir(to).filePath("Part2.step"));
      return;
    }
    QCOMPARE(why, QString("%1 already holds another Part2.step, so no file was copied and the project was not "
                          "saved there; choose an empty folder, or the project's own")
                      .arg(QDir::cleanPath(to)));
    QCOMPARE(CarryListed(to), QStringList{"Part2.step"});
    QVERIFY(written.isEmpty());
    QCOMPARE(project, unchanged);
  }
};

KESK_TEST(ProjectCarryTest)
#include "ProjectCarryTest.moc"
