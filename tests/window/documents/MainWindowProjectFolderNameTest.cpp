// A new project's folder has the name the window gave it until the person names the
// project: at the first save the folder takes that name, never over or into a folder
// that is there already, and a folder the person chose keeps its own name. The part
// goes on being written where the project now is.

#include "KeskTest.h"

#include "project/ContentBrowser.h"
#include "projectfiles/Project.h"
#include "window/modelling/BodiesFamily.h"
#include "window/documents/ExportFamily.h"
#include "window/part/HandChainFamily.h"
#include "window/MainWindow.h"
#include "window/part/PartSessionFamily.h"
#include "window/documents/ProjectFamily.h"
#include "window/documents/ProjectLifeFamily.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

bool FolderNameWrite(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The files the Content browser lists, by their paths in the project.
QStringList FolderNameListed(const ContentBrowser& browser) {
  QStringList paths;
  for (const ContentBrowser::File& file : browser.fileRows) paths << file.path;
  return paths;
}

QByteArray FolderNameRead(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Exports the part in hand; the STEP file written, or empty when none came.
QString FolderNameExport(MainWindow& window) {
  QString written;
  window.exporter().ExportHandPart([&written](const QString& path) { written = path; });
  return QTest::qWaitFor([&written] { return !written.isEmpty(); }, 20000) ? written : QString();
}

}  // namespace

class MainWindowProjectFolderNameTest : public QObject {
  Q_OBJECT

 private slots:
  void theFolderTakesTheProjectsNameAtItsFirstSave_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("plateTaken");
    QTest::addColumn<QString>("becomes");
    QTest::newRow("a new untitled folder") << "Untitled" << false << "Plate";
    QTest::newRow("a numbered untitled folder, the name taken") << "Untitled 3" << true << "Plate 2";
    QTest::newRow("a folder the person named") << "Bracket" << false << "Bracket";
  }
  void theFolderTakesTheProjectsNameAtItsFirstSave() {
    QFETCH(QString, folder);
    QFETCH(bool, plateTaken);
    QFETCH(QString, becomes);
    QTemporaryDir dir;
    const QString start = dir.filePath(folder);
    QVERIFY(QDir().mkpath(start));
    const QString taken = dir.filePath("Plate");
    if (plateTaken) {
      QVERIFY(QDir().mkpath(taken));
      QVERIFY(FolderNameWrite(QDir(taken).filePath("notes.txt"), "kept"));
    }
    MainWindow window;
    window.nobodyHere = true;
    // The Content dock in view, as a person looking at the project's files has it.
    window.show();
    window.contentDock->show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* browser = window.findChild<ContentBrowser*>();
    QVERIFY(browser);
    QSignalSpy loaded(&window, &MainWindow::ProjectLoaded);
    window.projectLife().LoadProject(start);
    QVERIFY(loaded.wait(120000));
    QCOMPARE(window.projectRoot, start);
    // A part drawn in the window, which its session writes where it runs.
    window.partSession().OpenEmptySession(start, "block");
    QString why;
    QVERIFY2(window.bodies().PlaceBody(QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{20, 10, 5}}}, why),
             qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(window.session && window.session->alive && !window.partInHand.subshapes.isEmpty(), 60000);
    const QString first = FolderNameExport(window);
    QCOMPARE(QFileInfo(first).absolutePath(), start);

    QVERIFY2(window.projectLife().SaveProjectAs(QDir(start).filePath("Plate.keskproj.json"), why), qPrintable(why));
    const QString now = dir.filePath(becomes);
    const QString file = QDir(now).filePath("Plate.keskproj.json");
    QCOMPARE(window.projectRoot, now);
    QCOMPARE(window.project().workingSet.path, file);
    QVERIFY(QFileInfo(file).isFile());
    QVERIFY(QFileInfo(QDir(now).filePath(QFileInfo(first).fileName())).isFile());
    QCOMPARE(QFileInfo::exists(start), folder == becomes);
    const QString savedLine = QString("Saved Plate in %1").arg(QDir::cleanPath(now));
    QCOMPARE(window.lastMessage, savedLine);
    // The Content browser lists what the save wrote, in the folder as it is now.
    QTRY_VERIFY_WITH_TIMEOUT(browser->projectFolder == now &&
                                 FolderNameListed(*browser).contains(QStringLiteral("Plate.keskproj.json")),
                             60000);
    // The folder's list read on the way does not take the save's line.
    QCOMPARE(window.lastMessage, savedLine);
    QVERIFY(FolderNameListed(*browser).contains(QFileInfo(first).fileName()));
    // The project file names the part's files where they are now.
    Project saved;
    QVERIFY2(saved.Read(file, why), qPrintable(why));
    QCOMPARE(saved.items.size(), 1);
    QCOMPARE(saved.Resolve(saved.items.first().path).section('/', 0, -2), now);
    QVERIFY(QFileInfo(saved.Resolve(saved.items.first().path)).isFile());
    // A folder that was there already is left as it was, with no project put into it.
    if (plateTaken) {
      QCOMPARE(QDir(taken).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"notes.txt"});
      QCOMPARE(FolderNameRead(QDir(taken).filePath("notes.txt")), QByteArray("kept"));
    }

    // The part goes on being written where the project is now.
    bool edited = false;
    window.handChain().AskHandEdit(
        QJsonObject{{"op", "part.set"}, {"address", "solid.sizeMm"}, {"value", "30, 10, 5"}},
        [&edited](const QJsonObject&) { edited = true; });
    QTRY_VERIFY2_WITH_TIMEOUT(edited, qPrintable(window.lastMessage), 60000);
    window.handChain().AskPartSpec({});
    QTRY_COMPARE_WITH_TIMEOUT(window.partInHand.spec.value("solid").toObject().value("sizeMm").toArray(),
                              (QJsonArray{30, 10, 5}), 60000);
    const QString written = FolderNameExport(window);
    QVERIFY2(!written.isEmpty(), qPrintable(window.lastMessage));
    QCOMPARE(QFileInfo(written).absolutePath(), now);

    // Saved again, the project stays in its folder whatever the file is called.
    QVERIFY2(window.projectLife().SaveProjectAs(QDir(now).filePath("Plate.keskproj.json"), why), qPrintable(why));
    QCOMPARE(window.projectRoot, now);
  }
};

KESK_GL_TEST(MainWindowProjectFolderNameTest)
#include "MainWindowProjectFolderNameTest.moc"
