/*
 * Draws one render as a column of headings, two-cell rows, free text and a picture, rebuilt from
 * nothing on every Show. Show takes a RenderShown and passes through Row, Words and Picture, which
 * add widgets to the shared layout and lines to said, so said reads in the same order as the page.
 * What gets drawn depends on how far the render came: the subject comes first, then a reason if
 * there is one, and the record's sections only when a record was read. Row also gives each value
 * an object name and a reason tied to the info label, and FocusControl later reaches rows by that
 * name.
 */
#include "render/RenderSheet.h"

#include "common/FileNames.h"
#include "common/Figures.h"
#include "render/FittedPicture.h"
#include "sheets/SheetRows.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Light is for values the page states; slate is for reasons, mismatches and what is absent or left
// out.
const QColor kRenderSheetLight{192, 192, 192};
const QColor kRenderSheetSlate{138, 143, 152};
// A picture file larger than this is not read: the page would stall on it.
constexpr qint64 kRenderSheetPictureCap = qint64(512) << 20;

QString RenderSheetThree(const std::array<double, 3>& mm) {
  return FigureJoined3(mm[0], mm[1], mm[2], QStringLiteral(", "), QStringLiteral("mm"), 3, Figures::Zeros::Trim);
}

// What Cycles ran on, and what was asked only where it differs.
QString RenderSheetDevice(const QString& asked, const QString& cycles) {
  // The comparison ignores case, so "cpu" asked and "CPU" used count as the same and only the
  // device is shown. An empty request has nothing to differ from and gives the same result.
  if (asked.isEmpty() || asked.compare(cycles, Qt::CaseInsensitive) == 0) return cycles;
  if (asked.compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0)
    return QStringLiteral("%1, as Blender chose").arg(cycles);
  // For example, "gpu" asked and "CPU" used reads "CPU, where GPU was asked for".
  return QStringLiteral("%1, where %2 was asked for").arg(cycles, asked.toUpper());
}

}  // namespace

// The layout, its host and the info label must be in place before Show, because every row is built
// into them. Showing a default RenderShown gives the page its first content before any render is
// handed to it.
RenderSheet::RenderSheet(QWidget* parent) : QWidget(parent) {
  const SheetRows::Page page = SheetRows::BuildPage(this, "RenderSheetInfo");
  host = page.body;
  rows = page.rows;
  info = page.info;
  Show(RenderShown());
}

RenderSheet::~RenderSheet() = default;

QString RenderSheet::PicturePath(const QString& folder, const QString& recorded) {
  if (recorded.isEmpty()) return QString();
  const bool relative = QFileInfo(recorded).isRelative();
  const QString path = relative ? QDir(folder).absoluteFilePath(recorded) : recorded;
  const QFileInfo file(path);
  // isFile() also turns away folders and names that do not exist. A file of exactly 512 MiB still
  // passes.
  if (!file.isFile() || file.size() > kRenderSheetPictureCap) return QString();
  if (relative) {
    // Both paths are made canonical, so ".." and symbolic links are resolved before they are
    // compared: a link in the folder that points elsewhere is refused. The added slash stops a
    // folder "out" from matching "out-old/a.png". A folder that does not exist has an empty
    // canonical path and is refused too.
    const QString inside = QDir(folder).canonicalPath();
    const QString at = file.canonicalFilePath();
    if (inside.isEmpty() || !at.startsWith(inside + QLatin1Char('/'))) return QString();
  }
  return path;
}

// The value cell carries the object name, so names must differ within one drawing of the page or
// FocusControl cannot tell the rows apart.
void RenderSheet::Row(const QString& objectName, const QString& name, const QString& value, const QColor& colour,
                      const QString& reason) {
  QLabel* cell = SheetRows::TwoCellRow(host, rows, said, name, value, colour, false);
  SheetRows::MarkReasoned(cell, info, objectName, reason);
}

void RenderSheet::Words(const QString& text, const QColor& colour) {
  auto* label = new QLabel(text, host);
  // The text comes from records and messages. Without this, QLabel would guess the format and
  // could render anything resembling markup instead of showing it as written.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  label->setStyleSheet(QStringLiteral("background: transparent; color: %1;%2").arg(colour.name(), QString()));
  label->setProperty("engineWords", true);
  rows->addWidget(label);
  said << text;
}

// Draws the picture, or a row saying why there is none. A path PicturePath refused, a file Qt
// cannot decode and a failed conversion all leave the pixmap null and end in the same row, so the
// rest of the sheet is still drawn.
void RenderSheet::Picture(const RenderShown& shown) {
  const RenderFacts& f = shown.facts;
  const QString path = PicturePath(shown.folder, f.imagePath);
  QPixmap pixmap;
  if (!path.isEmpty()) {
    QImageReader reader(path);
    const QImage image = reader.read();
    if (!image.isNull()) pixmap = QPixmap::fromImage(image);
  }
  if (pixmap.isNull()) {
    Row(QStringLiteral("RenderSheetPictureMissing"), QStringLiteral("Picture"), QStringLiteral("not readable"),
        kRenderSheetSlate,
        QStringLiteral("the record names %1 and this window could not load it as a picture").arg(f.imagePath));
    return;
  }
  auto* picture = new FittedPicture(pixmap, host);
  picture->setObjectName(QStringLiteral("RenderSheetPicture"));
  // Show does not clear this, so it stays true when a later render has no picture.
  pictureShown = true;
  rows->addSpacing(6);
  rows->addWidget(picture);
  // The size is that of the loaded picture, not of the widget it is fitted into.
  said << QStringLiteral("picture drawn: %1 x %2 px").arg(pixmap.width()).arg(pixmap.height());
}

// Redraws the whole page. It may be called any number of times, as nothing from the previous
// drawing is kept except pictureShown.
void RenderSheet::Show(const RenderShown& shown) {
  SheetRows::WipeLayout(rows);
  // The info label may still speak of a row that has just been wiped, so it is reset along with
  // the layout.
  SheetRows::ResetInfo(info);
  said.clear();
  const RenderFacts& f = shown.facts;
  SheetRows::Heading(rows, host, said, QStringLiteral("Render"), false);
  if (shown.subject.isEmpty())
    Row(QStringLiteral("RenderSheetSubject"), QStringLiteral("Subject"), QStringLiteral("none"), kRenderSheetLight,
        QStringLiteral("nothing has been chosen on the Render panel"));
  else
    Row(QStringLiteral("RenderSheetSubject"), QStringLiteral("Subject"), QFileInfo(shown.subject).fileName(),
        kRenderSheetLight, QStringLiteral("in %1").arg(shown.folder));
  // Drawn whether or not a record was read, so a render that left a record and also a reason shows
  // both.
  if (!shown.reason.isEmpty()) {
    SheetRows::Heading(rows, host, said,
                       shown.verdict.isEmpty() ? QStringLiteral("Not rendered") : shown.verdict, true);
    Words(shown.reason, kRenderSheetSlate);
  }
  // Without a record, the facts below would be default values posing as results, so the page ends
  // here. The "None" row appears only when no reason has already explained the absence.
  if (!f.read) {
    if (shown.reason.isEmpty())
      Row(QStringLiteral("RenderSheetState"), QStringLiteral("Record"), QStringLiteral("None"), kRenderSheetSlate,
          QStringLiteral("no render has answered in this window; Render on the panel starts one"));
    // The stretch takes up the spare height and keeps the rows at the top; the full page ends with
    // one as well.
    rows->addStretch(1);
    return;
  }
  Picture(shown);
  // Changes only the explanations: where the render was sent from, and whether the wall time
  // includes copying files both ways.
  const bool ssh = f.ranOnWhere == QLatin1String("ssh");

  SheetRows::Heading(rows, host, said, QStringLiteral("Image"), true);
  Row(QStringLiteral("RenderSheetImage"), QStringLiteral("File"), f.imagePath, kRenderSheetLight,
      QStringLiteral("Checksum %1").arg(f.imageSha256));
  Row(QStringLiteral("RenderSheetSize"), QStringLiteral("Size"),
      QStringLiteral("%1 x %2 px").arg(QString::number(f.width), QString::number(f.height)), kRenderSheetLight,
      QStringLiteral("the image's own size, read from the PNG by the engine"));
  Row(QStringLiteral("RenderSheetBytes"), QStringLiteral("File size"), FileSizeSaid(double(f.bytes)), kRenderSheetLight,
      QStringLiteral("%1 bytes on disk").arg(f.bytes));

  SheetRows::Heading(rows, host, said, QStringLiteral("Runs On"), true);
  Row(QStringLiteral("RenderSheetRanOn"), QStringLiteral("Ran on"), f.ranOnSaid, kRenderSheetLight,
      ssh ? QStringLiteral("sent over ssh by render.host, from %1").arg(f.ranOnFrom)
          : QStringLiteral("this machine: no render.host sent it anywhere"));
  Row(QStringLiteral("RenderSheetDevice"), QStringLiteral("Device"), RenderSheetDevice(f.deviceAsked, f.deviceCycles),
      kRenderSheetLight, QStringLiteral("what Cycles ran on, beside what the render asked for"));
  Row(QStringLiteral("RenderSheetUsed"), QStringLiteral("Used"), f.deviceUsed.join(QStringLiteral(", ")),
      kRenderSheetLight,
      QStringLiteral("the devices Cycles names, which is the card or the processor that made this file"));
  // The flag, not the number, decides: a missing count shows as "-" rather than as a 0 that looks
  // measured.
  Row(QStringLiteral("RenderSheetThreads"), QStringLiteral("Threads"),
      f.threadsGiven ? QString::number(f.threads) : QStringLiteral("-"), kRenderSheetLight,
      f.threadsGiven ? QStringLiteral("processor threads Cycles used")
                     : QStringLiteral("a GPU render states no thread count"));

  SheetRows::Heading(rows, host, said, QStringLiteral("Time"), true);
  Row(QStringLiteral("RenderSheetRender"), QStringLiteral("Render"),
      QStringLiteral("%1 s").arg(SheetRows::Trimmed(f.renderSeconds, 3)), kRenderSheetLight,
      QStringLiteral("Blender's own clock around the render call"));
  Row(QStringLiteral("RenderSheetWall"), QStringLiteral("Wall"),
      QStringLiteral("%1 s").arg(SheetRows::Trimmed(f.wallSeconds, 3)), kRenderSheetLight,
      ssh ? QStringLiteral("with the copy out, Blender's start, the scene and the copy back")
          : QStringLiteral("with Blender's start and the scene"));

  SheetRows::Heading(rows, host, said, QStringLiteral("Method"), true);
  Row(QStringLiteral("RenderSheetEngine"), QStringLiteral("Engine"), f.engine, kRenderSheetLight,
      QStringLiteral("the Blender that answered, as it named itself"));
  Row(QStringLiteral("RenderSheetTessellated"), QStringLiteral("STEP meshed by"),
      f.tessellatedWithGiven ? f.tessellatedWith : QStringLiteral("-"), kRenderSheetLight,
      f.tessellatedWithGiven ? QStringLiteral("FreeCAD tessellated every STEP here before anything travelled")
                             : QStringLiteral("no STEP was in the scene; an STL is handed to Blender as it is"));
  Row(QStringLiteral("RenderSheetRecorded"), QStringLiteral("Recorded"), f.recordedAt, kRenderSheetLight,
      QStringLiteral("by the clock of the machine that wrote it"));
  Row(QStringLiteral("RenderSheetSpec"), QStringLiteral("Definition checksum"), f.specSha256, kRenderSheetLight,
      QStringLiteral("of the spec as the seam parsed it"));
  Row(QStringLiteral("RenderSheetOnline"), QStringLiteral("Network"), QStringLiteral("off"), kRenderSheetLight,
      QStringLiteral("onlineAccess false: Blender ran with --offline-mode and read its own switch back as off"));

  SheetRows::Heading(rows, host, said, QStringLiteral("Scene"), true);
  // A named view reads as its name plus " view", a free camera as "placed"; both are followed by
  // the position, so the two kinds can be compared.
  Row(QStringLiteral("RenderSheetCamera"), QStringLiteral("Camera"),
      QStringLiteral("%1 at %2")
          .arg(f.viewGiven ? f.view + QStringLiteral(" view") : QStringLiteral("placed"), RenderSheetThree(f.atMm)),
      kRenderSheetLight,
      QStringLiteral("looking at %1 through a %2 lens")
          .arg(RenderSheetThree(f.lookAtMm), SheetRows::Trimmed(f.lensMm, 3) + QStringLiteral(" mm")));
  Row(QStringLiteral("RenderSheetLight"), QStringLiteral("Lighting"), f.lighting, kRenderSheetLight,
      QStringLiteral("the engine's preset by name"));
  Row(QStringLiteral("RenderSheetBackground"), QStringLiteral("Background"), f.background, kRenderSheetLight,
      QStringLiteral("with the %1 colour transform").arg(f.viewTransform));
  Row(QStringLiteral("RenderSheetSamples"), QStringLiteral("Samples"),
      QStringLiteral("%1, seed %2, denoise %3")
          .arg(QString::number(f.samples), QString::number(f.seed),
               f.denoise ? QStringLiteral("on") : QStringLiteral("off")),
      kRenderSheetLight, QStringLiteral("adaptive sampling is off on every render this seam makes"));
  Row(QStringLiteral("RenderSheetTriangles"), QStringLiteral("Triangles"), QString::number(f.triangles),
      kRenderSheetLight, QStringLiteral("in the scene, as Blender counted them"));
  // The index goes into the object name because two parts may share a name; the first part is
  // RenderSheetPart0.
  for (int i = 0; i < f.parts.size(); ++i) {
    const RenderPartRow& part = f.parts[i];
    // Passing the strings to one arg() call fills all the places in a single pass, so a "%1"
    // inside a part's path or colour is left as it is.
    Row(QStringLiteral("RenderSheetPart%1").arg(i), part.name,
        QStringLiteral("%1, %2, %3 triangles").arg(part.materialKind, part.colour, QString::number(part.triangles)),
        kRenderSheetLight,
        QStringLiteral("%1 (%2) at %3, sha256 %4").arg(part.path, part.mesh, RenderSheetThree(part.atMm), part.sha256));
  }
  // This section and the mismatches below get a heading only when they have lines, so an empty
  // heading never appears.
  if (!f.askedFor.isEmpty()) {
    SheetRows::Heading(rows, host, said, QStringLiteral("Asked for"), true);
    for (const QString& line : f.askedFor) Words(line, kRenderSheetLight);
  }
  if (!f.mismatches.isEmpty()) {
    SheetRows::Heading(rows, host, said, QStringLiteral("Mismatches"), true);
    for (const QString& line : f.mismatches) Words(line, kRenderSheetSlate);
  }
  SheetRows::Heading(rows, host, said, QStringLiteral("Same image"), true);
  Words(f.sameImageWhen, kRenderSheetSlate);
  // Unlike the two lists above, this row is drawn even when empty, so "none" is said outright.
  Row(QStringLiteral("RenderSheetUnshown"), QStringLiteral("Not Shown"),
      f.notShown.isEmpty() ? QStringLiteral("none") : f.notShown.join(QStringLiteral(", ")), kRenderSheetSlate,
      QStringLiteral("keys of the record this page draws no row for"));
  rows->addStretch(1);
}

// Only rows of the latest Show can be reached: "RenderSheetThreads", for one, exists only while a
// record is shown. The two words passed along are how Reach names the thing and the place.
bool RenderSheet::FocusControl(const QString& name, QString& reply) {
  return SheetRows::Reach(this, info, "row", "render page", name, reply);
}
