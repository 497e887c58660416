// The render panel's subject and the request composed for it: which file becomes the
// subject, the name proposed for its render, the request read off the form and the
// viewport, and whether a render can start now.
#include "render/RenderPanel.h"

#include "render/BlenderState.h"
#include "render/RenderSheet.h"

#include <QComboBox>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QSpinBox>

namespace {

const QRegularExpression& RenderRecordName() {
  static const QRegularExpression kRecordName(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9_-]{0,31}$"));
  return kRecordName;
}

// The render name a subject's file proposes: its stem, with every character the engine
// does not take made a dash and leading ones that are no letter or digit dropped.
QString RenderProposedName(const QString& fileName) {
  const int dot = fileName.indexOf(QLatin1Char('.'));
  QString name = dot > 0 ? fileName.left(dot) : fileName;
  for (QChar& c : name) {
    const char16_t u = c.unicode();
    const bool kept = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_' ||
                      u == '-';
    if (!kept) c = QLatin1Char('-');
  }
  while (!name.isEmpty()) {
    const char16_t u = name.front().unicode();
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9')) break;
    name.remove(0, 1);
  }
  if (name.isEmpty()) return QStringLiteral("render");
  return name.left(32);
}

// The STEP a part spec was exported to, which is the same part under another name: the
// file beside the spec with the spec's stem and ".step" or ".stp". Empty when the path
// is no spec or no such file is there.
QString RenderStepOfSpec(const QString& path) {
  if (!path.endsWith(QLatin1String(".json"), Qt::CaseInsensitive) || !RenderPanel::Kind(path).isEmpty())
    return QString();
  const QFileInfo spec(path);
  const QString name = spec.fileName();
  const qsizetype dot = name.indexOf(QLatin1Char('.'));
  if (dot <= 0) return QString();
  for (const char* suffix : {".step", ".stp"}) {
    const QFileInfo step(spec.dir(), name.left(dot) + QLatin1String(suffix));
    if (step.isFile()) return step.absoluteFilePath();
  }
  return QString();
}

// What is read of a folder for an earlier render: a folder of thousands of records is
// no project's, and a record larger than this is none the engine wrote.
constexpr int kRenderEarlierRecordsRead = 64;
constexpr qint64 kRenderEarlierRecordCap = qint64(16) << 20;
constexpr qint64 kRenderEarlierHashCap = qint64(512) << 20;

// Whether the file holds the bytes a record's checksum names; a file too large to
// hash here is taken as changed, so that its old picture is never said to be of it.
bool RenderSameBytes(const QString& path, const QString& sha256) {
  QFile file(path);
  if (sha256.isEmpty() || file.size() > kRenderEarlierHashCap || !file.open(QIODevice::ReadOnly)) return false;
  QCryptographicHash hash(QCryptographicHash::Sha256);
  if (!hash.addData(&file)) return false;
  return QString::fromLatin1(hash.result().toHex()).compare(sha256, Qt::CaseInsensitive) == 0;
}

// The newest render record beside the subject that is of it and whose picture is still
// there: read strictly, as an opened record is, and named path.
bool RenderEarlierOf(const QFileInfo& subject, RenderFacts& facts, QString& path) {
  const QDir folder = subject.absoluteDir();
  const QFileInfoList records = folder.entryInfoList({QStringLiteral("*.render.json")}, QDir::Files, QDir::Time);
  const QString wanted = subject.canonicalFilePath();
  for (qsizetype i = 0; i < records.size() && i < kRenderEarlierRecordsRead; ++i) {
    const QFileInfo& record = records.at(i);
    QFile file(record.absoluteFilePath());
    if (!record.isFile() || record.size() > kRenderEarlierRecordCap || !file.open(QIODevice::ReadOnly)) continue;
    RenderFacts read;
    QString why;
    if (!ReadRenderRecord(QJsonDocument::fromJson(file.readAll()).object(), read, why)) continue;
    const QString of = read.ofGiven ? read.ofPath : read.parts.isEmpty() ? QString() : read.parts.first().path;
    if (of.isEmpty() || QFileInfo(folder, of).canonicalFilePath() != wanted) continue;
    if (RenderSheet::PicturePath(folder.absolutePath(), read.imagePath).isEmpty()) continue;
    facts = read;
    path = record.absoluteFilePath();
    return true;
  }
  return false;
}

}  // namespace

QString RenderPanel::Kind(const QString& path) {
  const QString lower = path.toLower();
  if (lower.endsWith(QLatin1String(".cadasm.json"))) return QStringLiteral("assembly");
  if (lower.endsWith(QLatin1String(".step")) || lower.endsWith(QLatin1String(".stp"))) return QStringLiteral("STEP");
  if (lower.endsWith(QLatin1String(".stl"))) return QStringLiteral("STL");
  return QString();
}

const QString RenderPanel::kRenderOneAtATime =
    QStringLiteral("One render runs at a time from this panel; Stop in the footer gives up on the one running.");

bool RenderPanel::OnServer() const { return whereBox && whereBox->currentIndex() == 1; }

bool RenderPanel::Choose(const QString& path, QString& why) {
  // A running render's end writes its facts under the subject and finds its picture in
  // the subject's folder, so neither may change until it settles.
  if (running.Alive()) {
    why = kRenderOneAtATime;
    return false;
  }
  const QFileInfo file(path);
  if (!file.isFile()) {
    why = QStringLiteral("%1 is not a file on this machine, so there is nothing to render").arg(file.fileName());
    return false;
  }
  if (Kind(path).isEmpty()) {
    why = QStringLiteral(
              "%1 is not a STEP, an STL or a .cadasm.json assembly record, which are the three things a render draws")
              .arg(file.fileName());
    return false;
  }
  shown = RenderShown();
  shown.subject = file.absoluteFilePath();
  shown.folder = file.absolutePath();
  {
    // A proposed name is not the person's edit.
    const QSignalBlocker quiet(nameBox);
    nameBox->setText(RenderProposedName(file.fileName()));
  }
  TakeEarlierRender();
  ReadCardsOfSubject();
  Note();
  emit Changed();
  return true;
}

void RenderPanel::TakeEarlierRender() {
  // A project opened again shows the picture its part was last rendered to, as its
  // studies show their saved results: the panel's record of it is the record file.
  RenderFacts facts;
  QString record;
  if (!RenderEarlierOf(QFileInfo(shown.subject), facts, record)) {
    if (earlierOnLine) outcomeLine->setText(lineBeforeEarlier);
    earlierOnLine = false;
    return;
  }
  shown.facts = facts;
  shown.recordPath = record;
  if (!earlierOnLine) lineBeforeEarlier = outcomeLine->text();
  earlierOnLine = true;
  // The picture is of the part as it was when it was rendered: a part changed since is
  // not what it shows.
  const bool same = facts.ofGiven ? RenderSameBytes(shown.subject, facts.ofSha256)
                                  : !facts.parts.isEmpty() && RenderSameBytes(shown.subject, facts.parts.first().sha256);
  const QString picture = QFileInfo(facts.imagePath).fileName();
  const QString size = QStringLiteral("%1 x %2").arg(QString::number(facts.width), QString::number(facts.height));
  outcomeLine->setText(same ? QStringLiteral("Last render: %1, %2").arg(picture, size)
                            : QStringLiteral("Last render: %1, %2, of the part before its last change; Render draws "
                                             "it as it is now")
                                  .arg(picture, size));
}

void RenderPanel::FollowFront(const QString& path) {
  // A part spec in front is rendered as the STEP it was exported to.
  const QString file = Kind(path).isEmpty() ? RenderStepOfSpec(path) : path;
  if (file.isEmpty() || running.Alive()) return;
  if (file == shown.subject) {
    // A material chosen for the part since it was taken is in its spec now; the card
    // the panel names must be the one a render would draw.
    ReadCardsOfSubject();
    Note();
    return;
  }
  QString ignored;
  Choose(file, ignored);
}

bool RenderPanel::ComposeAsk(RenderAsk& ask, QString& why) const {
  ask = RenderAsk();
  ask.name = nameBox->text().trimmed();
  const QString subjectName = QFileInfo(shown.subject).fileName();
  if (Kind(shown.subject) == QLatin1String("assembly"))
    ask.assembly = subjectName;
  else
    ask.of = subjectName;
  ask.width = widthBox->value();
  ask.height = heightBox->value();
  ask.samples = samplesBox->value();
  ask.device = deviceBox->currentText();
  ask.denoise = denoiseBox->isChecked();
  ask.lighting = lightsBox->currentText().toLower();
  ask.background = backgroundBox->currentIndex() == 1 ? QStringLiteral("transparent") : QStringLiteral("#ffffff");
  if (worldBox->currentIndex() > 0) {
    ask.preset = worldBox->currentText().toLower();
    if (ask.preset != QLatin1String("studio") && groundBox->currentIndex() > 0)
      ask.ground = groundBox->currentText().toLower();
    ask.elevationDeg = sunHeightBox->value();
    ask.azimuthDeg = sunBearingBox->value();
  }
  if (viewBox->currentIndex() > 0) {
    ask.fromView = true;
    ask.view = viewBox->currentText().toLower();
  } else {
    const RenderViewNow view = viewNow ? viewNow() : RenderViewNow();
    if (!viewNow || !view.hasCamera) {
      why = QStringLiteral("the viewport has no camera to read, so Current View has nothing to copy");
      return false;
    }
    const QString front = view.frontPath.isEmpty() ? QString() : QFileInfo(view.frontPath).absoluteFilePath();
    if (front.isEmpty() || (front != shown.subject && RenderStepOfSpec(front) != shown.subject)) {
      // The file names come last, after a break: the info line cuts a sentence at the
      // first file name, and what is before it must still say what to do.
      why = QStringLiteral(
                "the viewport does not show the subject, so its camera does not show what would render; choose a "
                "named view or open the subject: the viewport shows %1 and the subject is %2")
                .arg(front.isEmpty() ? QStringLiteral("nothing") : QFileInfo(front).fileName(), subjectName);
      return false;
    }
    if (view.triangles <= 0) {
      why = QStringLiteral(
                "the viewport draws nothing of the subject, so its camera frames nothing; a named view is fitted to "
                "the model's box by the render itself: the subject is %1")
                .arg(subjectName);
      return false;
    }
    ask.camera = RenderCameraFromView(view.eyeMm, view.targetMm, view.fovDeg, view.orthographic, view.halfHeightMm,
                                      ask.width, ask.height);
    // The viewport's framing is of its own shape, and a flat view's framing at the pivot
    // lets perspective swell the near corners: the picture would cut the part that the
    // viewport showed whole. The camera stands back until the parts fit.
    if (view.hasBounds && view.boundsShownWhole)
      ask.camera = RenderCameraTakingIn(ask.camera, view.boundsMinMm, view.boundsMaxMm, ask.width, ask.height);
  }
  if (lookBox->currentIndex() > 0) {
    ask.materials.insert(QStringLiteral("*"), lookBox->currentText().toLower());
  } else {
    for (auto it = cardOfPart.cbegin(); it != cardOfPart.cend(); ++it) {
      const QString look = RenderLookForFamily(familyOfCard.value(it.value()));
      if (!look.isEmpty()) ask.materials.insert(it.key(), look);
    }
  }
  return true;
}

bool RenderPanel::CanRender(QString& why, QString& title) const {
  if (Engine::Locate().isEmpty()) {
    why = QStringLiteral("The Kesk command line is not beside this window, so no render can be started.");
    title = why;
    return false;
  }
  if (running.Alive()) {
    title = QStringLiteral("A render is running.");
    why = kRenderOneAtATime;
    return false;
  }
  if (shown.subject.isEmpty()) {
    title = QStringLiteral("Nothing to render.");
    why = QStringLiteral("No part or assembly is open in front and none was chosen, so there is nothing to render.");
    return false;
  }
  if (!RenderRecordName().match(nameBox->text().trimmed()).hasMatch()) {
    title = QStringLiteral("The name is not one the engine takes.");
    why = QStringLiteral(
        "The render name is 1 to 32 letters, digits, dashes and underscores, starting with a letter or digit; that is "
        "blenderrender RECORD_NAME, and the engine refuses anything else.");
    return false;
  }
  RenderAsk scratch;
  QString composeWhy;
  if (!ComposeAsk(scratch, composeWhy)) {
    title = QStringLiteral("The view is not of the subject.");
    why = composeWhy;
    return false;
  }
  if (OnServer()) {
    if (!blender->ServerNamed()) {
      title = QStringLiteral("No server is named.");
      why = QStringLiteral(
          "No render server is named, so there is no server to send the render to; Render > Render Server "
          "Settings names one.");
      return false;
    }
    return true;
  }
  if (!blender->blenderRow || !blender->found) {
    QString missing = blender->MissingHere();
    if (missing.isEmpty()) missing = QStringLiteral("The engine's doctor found no Blender here.");
    why = missing;
    title = missing;
    return false;
  }
  return true;
}
