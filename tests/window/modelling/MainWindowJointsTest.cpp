/*
 * Checks which parts the joint form offers and which it preselects, driving a real main window
 * over a temporary project folder. Each test writes its files, sets the project root, and replaces
 * the hook that runs the form before asking for a joint, so the form's state is captured or its
 * absence noted without anyone answering a dialog.
 */
#include "KeskTest.h"

#include "forms/JointForm.h"
#include "project/ContentBrowser.h"
#include "records/JointRules.h"
#include "window/MainWindow.h"
#include "window/modelling/BodiesFamily.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Makes the parent folders first, since opening a file for writing does not create them. A failed
// QVERIFY returns only from this helper, though the test is still marked failed.
void JointsFile(const QDir& root, const QString& path) {
  QVERIFY(root.mkpath(QFileInfo(root.filePath(path)).path()));
  QFile file(root.filePath(path));
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write("{}");
}

void JointsPick(MainWindow& window, const QStringList& paths) {
  ContentBrowser* browser = ContentBrowser::For(window.contentList);
  QVERIFY(browser);
  for (const QString& path : paths) {
    // Passing the list as parent inserts the tile at once; setSelected acts only on an item
    // already in a list.
    auto* tile = new QListWidgetItem(path, browser->fileList);
    tile->setData(ContentBrowser::PathRole, path);
    tile->setSelected(true);
  }
}

}  // namespace

struct JointsSeen {
  QStringList parts;
  QString first;
  QString second;
  QString kind;
};

class MainWindowJointsTest : public QObject {
  Q_OBJECT

 private slots:
  void PartsAndPreselection_data() {
    QTest::addColumn<QStringList>("picked");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    // The sketch is no part, so the pick after it becomes the first part and the second box holds
    // Bolt.stp, which was not picked.
    QTest::newRow("a sketch picked before a part")
        << QStringList{"plate.sketch.json", "a/b/c/gear.step"} << "a/b/c/gear.step"
        << "Bolt.stp";
    QTest::newRow("two parts picked") << QStringList{"top.cadspec.json", "Bolt.stp"} << "top.cadspec.json"
                                      << "Bolt.stp";
  }

  void PartsAndPreselection() {
    QFETCH(QStringList, picked);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QTemporaryDir folder;
    const QDir root(folder.path());
    for (const char* path : {"a/b/c/gear.step", "top.cadspec.json", "Bolt.stp", "plate.sketch.json"})
      JointsFile(root, QString::fromLatin1(path));
    MainWindow window;
    window.projectRoot = folder.path();
    JointsPick(window, picked);
    JointsSeen seen;
    // The combo boxes are copied to plain strings here, while the form pointer is known to be
    // valid.
    window.bodies().runJointForm = [&seen](JointForm* form) {
      for (int i = 0; i < form->firstPart->count(); ++i) seen.parts << form->firstPart->itemText(i);
      seen.first = form->firstPart->currentText();
      seen.second = form->secondPart->currentText();
      seen.kind = form->kind->currentText();
      return false;
    };
    window.bodies().NewJointOfKind(JointKinds().last());
    // Capital B sorts before lowercase a, so the order is case-sensitive and differs from the
    // order of creation.
    QCOMPARE(seen.parts, (QStringList{"Bolt.stp", "a/b/c/gear.step", "top.cadspec.json"}));
    QCOMPARE(seen.first, first);
    QCOMPARE(seen.kind, JointKinds().last());
    QCOMPARE(seen.second, second);
  }

  void EmptyFolderIsRefused() {
    QTemporaryDir folder;
    const QDir root(folder.path());
    // A named subfolder gives the message a predictable start, which the temporary folder's random
    // name could not.
    QVERIFY(root.mkpath("Parts"));
    JointsFile(root, "Parts/notes.txt");
    MainWindow window;
    window.projectRoot = root.filePath("Parts");
    bool shown = false;
    window.bodies().runJointForm = [&shown](JointForm*) {
      shown = true;
      return false;
    };
    window.bodies().NewJointDialog();
    QVERIFY(!shown);
    QCOMPARE(window.lastMessage, QString("Parts has no parts. Build or import a part first."));
  }
};

KESK_TEST(MainWindowJointsTest)
#include "MainWindowJointsTest.moc"
