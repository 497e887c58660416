#include "KeskTest.h"
#include "FileDialogKit.h"

#include "engine/EngineInternal.h"
#include "engine/EngineSession.h"
#include "project/SpecEditor.h"
#include "DocumentsTestKit.h"
#include "window/MainWindow.h"
#include "window/docks/SpecPageFamily.h"
#include "window/documents/DocumentTabs.h"
#include "window/documents/DocumentsFamily.h"
#include "window/documents/ProjectFamily.h"
#include "window/documents/ProjectLifeFamily.h"
#include "window/part/PartSessionFamily.h"
#include "window/workbenches/RunsFamily.h"
#include "window/chrome/VoiceFamily.h"
#include "window/documents/OpenNowFamily.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kEditorSavePart = QStringLiteral("Side bracket");

QByteArray EditorSaveSpec(int lengthMm) {
  return QJsonDocument(QJsonObject{{"name", kEditorSavePart},
                                   {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{lengthMm, 40, 8}}}}})
      .toJson();
}

// Answers the Save Project As dialog, when it comes, with file.
void SpecEditorSaveAnswerFile(QObject* owner, const QString& file) {
  auto* poll = new QTimer(owner);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, file] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    poll->stop();
    poll->deleteLater();
    KeskTest::AnswerFileDialog(*dialog, file);
  });
  poll->start(10);
}

}  // namespace

// The part in hand opened in the spec editor, as Tools > Edit Part opens it, and File >
// Save (Ctrl+S) pressed there.
class MainWindowSpecEditorSaveTest : public QObject {
  Q_OBJECT

  QTemporaryDir root;
  QString folder;
  QString spec;

  // A window with the bracket open on its session in its project folder, and the spec
  // editor on the bracket's file.
  bool OpenInTheEditor(MainWindow& w) {
    w.nobodyHere = true;
    w.show();
    if (!QTest::qWaitForWindowExposed(&w)) return false;
    w.projectLife().LoadProject(folder);
    if (w.projectRoot != folder) return false;
    // Built as New Part from Shape builds the spec it wrote, and opened on its session.
    w.runs().BuildNewPart(spec);
    if (!QTest::qWaitFor([&] { return w.session && w.session->alive && !w.partInHand.subshapes.isEmpty(); }, 60000))
      return false;
    QString why;
    if (!w.openNow().EditSpecFile(spec, "test", why)) return false;
    return QTest::qWaitFor([&] { return !w.specPage().specEditor->waiting; }, 30000);
  }

 private slots:
  void init() {
    Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR));
    folder = root.filePath("Bench");
    QDir(folder).removeRecursively();
    QVERIFY(QDir().mkpath(folder));
    spec = QDir(folder).filePath(kEditorSavePart + ".cadspec.json");
    QFile file(spec);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(EditorSaveSpec(80));
  }
  void cleanup() { Engine::SetProjectRoot(QString()); }

  // The editor shows the part the session holds: nothing is built again, the tab stays
  // saved and the line says what is being edited. A changed text is an edit.
  void openingThePartChangesNothing() {
    MainWindow w;
    QVERIFY(OpenInTheEditor(w));
    SpecEditor* editor = w.specPage().specEditor;
    QCOMPARE(DocumentsTestKit::SaidShort(w).value(1),
             QStringLiteral("Side bracket\tpart on the kernel\thistory 1, saved at 1"));
    // The part is in its files; the tab is marked only while the project's list names it
    // where no project file does, as the title is and the way out asks.
    QCOMPARE(w.docs().documentTabs->Unsaved(1), w.project().unsaved);
    QCOMPARE(w.isWindowModified(), w.project().unsaved);
    QCOMPARE(editor->EngineLine().section('\n', 0, 1),
             QString::fromUtf8("built on the session\nvolume  25600 mm\u00B3"));
    QCOMPARE(w.voice().infoLine->text(), QStringLiteral("Editing Side bracket.cadspec.json"));

    editor->Type(QString::fromUtf8(EditorSaveSpec(90)));
    editor->SettleNow();
    QTRY_COMPARE(DocumentsTestKit::SaidShort(w).value(1),
                 QStringLiteral("Side bracket\tpart on the kernel\thistory 2, saved at 1"));
    QVERIFY(w.docs().documentTabs->Unsaved(1));
    // Typed back, the text is built again: the session held the other length.
    editor->Type(QString::fromUtf8(EditorSaveSpec(80)));
    editor->SettleNow();
    QTRY_COMPARE(DocumentsTestKit::SaidShort(w).value(1),
                 QStringLiteral("Side bracket\tpart on the kernel\thistory 3, saved at 1"));
    QTRY_VERIFY(!editor->waiting);
    QCOMPARE(editor->EngineLine().section('\n', 0, 1),
             QString::fromUtf8("built on the session\nvolume  25600 mm\u00B3"));
  }

  // The editor's own Save writes the spec alone, and the line says so: the part's STEP
  // stays as built before, and Build Part then builds it from the file saved.
  void editorSaveSaysThePartIsBuiltWhenAsked() {
    MainWindow w;
    QVERIFY(OpenInTheEditor(w));
    SpecEditor* editor = w.specPage().specEditor;
    const QString step = QDir(folder).filePath(kEditorSavePart + ".step");
    QVERIFY(QFileInfo(step).isFile());
    auto stepBytes = [&step] {
      QFile file(step);
      return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray built = stepBytes();
    const QByteArray typed = EditorSaveSpec(90);
    editor->Type(QString::fromUtf8(typed));
    editor->SettleNow();
    QTRY_VERIFY(!editor->waiting);
    QTRY_VERIFY(w.partSession().EngineIdle());
    QTest::mouseClick(editor->saveButton, Qt::LeftButton);
    QVERIFY(!editor->dirty);
    QTRY_COMPARE(w.voice().infoLine->text(),
                 QStringLiteral("Saved Side bracket.cadspec.json, %1 bytes. The save builds nothing: Build Part "
                                "builds Side bracket.step from it.")
                 .arg(typed.size()));
    QCOMPARE(stepBytes(), built);
    // Build Part, as the editor's button offers it, builds the STEP from the file saved.
    QVERIFY(editor->buildButton->isEnabled());
    const int answered = w.runs().buildsAnswered;
    QTest::mouseClick(editor->buildButton, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(w.runs().buildsAnswered > answered, 60000);
    QVERIFY(stepBytes() != built);
    QFile record(QDir(folder).filePath(kEditorSavePart + ".cadbuild.json"));
    QVERIFY(record.open(QIODevice::ReadOnly));
    const QJsonArray size =
        QJsonDocument::fromJson(record.readAll()).object().value("measured").toObject().value("sizeMm").toArray();
    QCOMPARE(size.at(0).toInt(), 90);
  }

  // Ctrl+S there writes the project, and the text typed in the editor first; the info
  // line names what was written.
  void saveFromTheEditorSaysWhatItWrote_data() {
    QTest::addColumn<bool>("typed");
    QTest::addColumn<bool>("named");  // the project has its file already
    QTest::addColumn<QString>("said");
    QTest::newRow("nothing typed") << false << true << "Saved Bench in %1";
    QTest::newRow("a length typed") << true << true << "Saved Side bracket.cadspec.json and Bench in %1";
    QTest::newRow("a length typed, asked where")
        << true << false << "Saved Side bracket.cadspec.json and Bench in %1";
  }
  void saveFromTheEditorSaysWhatItWrote() {
    QFETCH(bool, typed);
    QFETCH(bool, named);
    QFETCH(QString, said);
    said = said.arg(QDir::cleanPath(folder));
    MainWindow w;
    QVERIFY(OpenInTheEditor(w));
    const QString projectFile = QDir(folder).filePath("Bench.keskproj.json");
    if (named)
      w.project().workingSet.path = projectFile;
    else
      SpecEditorSaveAnswerFile(&w, projectFile);
    SpecEditor* editor = w.specPage().specEditor;
    if (typed) {
      // Typed, and shown built on the session, as a person sees it before saving.
      editor->Type(QString::fromUtf8(EditorSaveSpec(90)));
      editor->SettleNow();
      QTRY_VERIFY(!editor->waiting);
      QTRY_VERIFY(w.partSession().EngineIdle());
      QVERIFY(editor->dirty);
    }
    QAction* save = w.Command("file.save-project");
    QVERIFY(save);
    QCOMPARE(save->shortcut(), QKeySequence(QKeySequence::Save));
    w.project().unsaved = true;
    save->trigger();
    QTRY_VERIFY(!w.project().unsaved);
    QTRY_COMPARE(w.voice().infoLine->text(), said);
    // And it stays said once the part's own work after the save is done.
    QTRY_VERIFY(w.partSession().EngineIdle());
    QCOMPARE(w.voice().infoLine->text(), said);
    // Everything is in its file: the part's tab is saved.
    QVERIFY2(!w.docs().documentTabs->Unsaved(1), qPrintable(w.docs().DocumentsSaid().join(" | ")));
    QVERIFY(!editor->dirty);
    QFile file(spec);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonArray size =
        QJsonDocument::fromJson(file.readAll()).object().value("solid").toObject().value("sizeMm").toArray();
    QCOMPARE(size.at(0).toInt(), typed ? 90 : 80);
    QVERIFY(QFileInfo(projectFile).isFile());
  }
};

KESK_GL_TEST(MainWindowSpecEditorSaveTest)
#include "MainWindowSpecEditorSaveTest.moc"
