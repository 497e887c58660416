/*
 * Drives the engine in two ways and checks that its answers can be read and, for measurements,
 * datums and fields, shown in a ViewportWidget. One test keeps a session open and asks it request
 * after request, so later answers build on the part loaded first. The others start the engine for
 * a single run that writes a file into a temporary folder, then read that file back. The drawing
 * check paints into an image and looks at pixels, so it depends on the image and the view having
 * the same size.
 */
#include "KeskTest.h"
#include "../engine/EngineTestSupport.h"

#include "common/FieldRecord.h"
#include "engine/Engine.h"
#include "engine/EngineSession.h"
#include "viewport/ViewportWidget.h"

#include <QDir>
#include <QImage>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

using EngineTestSupport::AskAndWait;

// Blocks until the engine ends. The folder is the working directory, so files the engine writes by
// relative path land there. A failed start, a run past 20 s, a crash and a non-zero exit code all
// give false, so a false result does not tell them apart.
bool Run(const QString& folder, const QStringList& args) {
  QProcess engine;
  engine.setWorkingDirectory(folder);
  engine.start(Engine::Locate(), args);
  return engine.waitForFinished(20000) && engine.exitStatus() == QProcess::NormalExit && engine.exitCode() == 0;
}

// Gives an empty string when nothing matches, which then goes out as the token of the request. An
// entry without an index reads as index 0, because toInt falls back to 0.
QString TokenOf(const QJsonArray& listed, const QString& kind, int index) {
  for (const QJsonValue& v : listed) {
    const QJsonObject o = v.toObject();
    if (o.value("kind").toString() == kind && o.value("index").toInt() == index) return o.value("token").toString();
  }
  return QString();
}

}  // namespace

// What the stand-in answers for the overlays, read as the window reads it and shown.
class ViewportStandinOverlayTest : public QObject {
  Q_OBJECT

 private slots:
  void measuresAndDatumsFromThePartSession() {
    QTemporaryDir folder;
    Engine::SetProjectRoot(folder.path());
    QObject owner;
    EngineSession* session = Engine::OpenSession(&owner, {"cad", "part", "--session"});
    QVERIFY(session->alive);
    const QJsonObject spec{{"name", "block"}, {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{40, 20, 10}}}}};
    QVERIFY(AskAndWait(session, {{"op", "part.load"}, {"spec", spec}}).done);
    // Tokens are taken from the session's own listing after the load, so the test fixes only the
    // kind and index of a face and not how a token is spelled.
    const QJsonArray listed = AskAndWait(session, {{"op", "part.subshapes"}}).answer.value("listed").toArray();
    // Faces 1 and 2 are the box's -X and +X sides, 40 mm apart.
    const EngineSession::Answer measured = AskAndWait(
        session,
        {{"op", "part.measure"}, {"what", "distance"}, {"a", TokenOf(listed, "face", 1)}, {"b", TokenOf(listed, "face", 2)}});
    QVERIFY2(measured.done, qPrintable(measured.reason));
    PartMeasured read;
    QVERIFY(ReadPartMeasured(measured.answer, read));
    // The box spans x from 0 to 40, so its two X sides are 40 apart. The nearest points expected
    // below sit in the middle of those 20 by 10 sides, at y 10 and z 5, and the arrays are
    // compared exactly, without the tolerance QCOMPARE gives a plain double.
    QCOMPARE(read.value, 40.0);
    QVERIFY(read.hasNearest);
    QCOMPARE(read.nearestMm[0], (std::array<double, 3>{0, 10, 5}));
    QCOMPARE(read.nearestMm[1], (std::array<double, 3>{40, 10, 5}));
    const EngineSession::Answer wrong = AskAndWait(
        session, {{"op", "part.measure"}, {"what", "distance"}, {"a", "nothing"}, {"b", TokenOf(listed, "face", 2)}});
    QVERIFY(!wrong.done);

    // Overwritten on each pass: every answer carries the whole list so far, so the last one must
    // hold all four datums.
    QJsonArray datums;
    for (const char* kind : {"plane", "axis", "cs", "point"}) {
      const EngineSession::Answer added = AskAndWait(session, {{"op", "part.datum"}, {"kind", kind}});
      QVERIFY2(added.done, qPrintable(added.reason));
      datums = added.answer.value("datums").toArray();
    }
    QCOMPARE(datums.size(), 4);
    // The number counts datums of every kind: this is the first axis but the second datum, hence
    // 2.
    QCOMPARE(datums[1].toObject().value("name").toString(), QString("axis 2"));
    // Kinds are case-sensitive, so the capital letter alone gets this refused.
    QVERIFY(!AskAndWait(session, {{"op", "part.datum"}, {"kind", "Plane"}}).done);

    // Shown: the measurement's dimension line and the datums paint over the view.
    ViewportWidget view;
    view.resize(400, 300);
    view.PutEyeOn({0, -1, 0});
    // The middle of the box, which is also halfway between the two nearest points, so the measured
    // line is centred in the view.
    view.CameraNow().target = {20, 10, 5};
    view.CameraNow().distance = 100;
    view.SetDatums(datums);
    view.ShowMeasurement(read);
    QImage image(400, 300, QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels. Filling it with black gives the checks below a
    // known background.
    image.fill(Qt::black);
    QPainter painter(&image);
    view.PaintLabels(painter);
    painter.end();
    QPointF a;
    QVERIFY(view.PixelForGround({0, 10, 5}, a));
    // The dot at the first nearest point, filled beside its extension line.
    bool dot = false;
    // Searches the 7 by 7 pixels around the projected point, which leaves room for rounding and
    // for another line drawn across the centre. The colour itself must match exactly.
    for (int dx = -3; dx <= 3; ++dx)
      for (int dy = -3; dy <= 3; ++dy)
        if (image.pixelColor(a.toPoint() + QPoint(dx, dy)) == QColor("#0070e0")) dot = true;
    QVERIFY(dot);
    QPointF far;
    // On the measured line carried 20 mm past its first point, where nothing may be painted.
    QVERIFY(view.PixelForGround({-20, 10, 5}, far));
    QCOMPARE(image.pixelColor(far.toPoint()), QColor(Qt::black));
  }

  void theFieldSidecarShowsAndAnimates() {
    QTemporaryDir folder;
    QVERIFY(Run(folder.path(), {"standin", "write-field", "plate", "--json"}));
    // A name that leads out of the folder must make the run fail.
    QVERIFY(!Run(folder.path(), {"standin", "write-field", "../plate"}));
    FieldRecord record;
    QString why;
    QVERIFY2(ReadFieldRecordFile(QDir(folder.path()).filePath("plate.field.json"), record, why), qPrintable(why));
    QCOMPARE(record.vertices.size(), 12);
    QCOMPARE(record.triangles.size(), 6);
    QCOMPARE(record.columns.size(), 8);
    ViewportWidget view;
    QVERIFY(view.ShowField(record, 0, why));
    QCOMPARE(view.FieldShown()->caseName, QString("0.5 s"));
    QVERIFY(!view.DeformationSaid().isEmpty());
    QVERIFY(view.StartFieldAnimation(why));
    QCOMPARE(view.FieldAnimationKind(), QString("grow"));
    // The kind of animation follows the column shown: column 0 grows and column 4 swings as a
    // mode. The column has to be shown before the animation is started.
    QVERIFY(view.ShowField(record, 4, why));
    QVERIFY(view.StartFieldAnimation(why));
    QCOMPARE(view.FieldAnimationKind(), QString("mode"));
  }

  void thePosesRecordIsWritten() {
    QTemporaryDir folder;
    QVERIFY(Run(folder.path(), {"standin", "write-poses", "slide"}));
    QFile file(QDir(folder.path()).filePath("slide.poses.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Unreadable JSON would give an empty object here, and the frame count would then read 0 and
    // fail the next check.
    const QJsonObject poses = QJsonDocument::fromJson(file.readAll()).object();
    QCOMPARE(poses.value("frames").toInt(), 3);
    QCOMPARE(poses.value("track").toArray().size(), 21);
    QCOMPARE(poses.value("bodies").toArray()[0].toObject().value("source").toString(), QString("box 10 20 30"));
  }
};

KESK_TEST(ViewportStandinOverlayTest)

#include "ViewportStandinOverlayTest.moc"
