// The fillers of the two side panels for what the engine built, imported, sectioned
// and patterned: every row of the Model Tree and the Properties, in their order. The
// head pass arranges the Properties after each of them.

#include "window/workbenches/AnswersFamily.h"
#include "window/workbenches/AnswersContext.h"
#include "window/PartOnSession.h"
#include "window/docks/PagesFamily.h"

#include "common/Figures.h"
#include "common/ImportRecord.h"
#include "common/RecordFields.h"
#include "project/OutlinerPanel.h"
#include "sheets/ImportSheet.h"
#include "sheets/SectionView.h"
#include "viewport/ViewportWidget.h"
#include "window/docks/DetailRows.h"
#include "partfacts/PartSession.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QTreeWidget>

namespace {

// A row with a tooltip on column 1 (none when empty) and, when valid, a value colour.
QTreeWidgetItem* FillerRow(QTreeWidget* tree, const QString& label, const QString& value, const QString& tip,
                           const QColor& ink = QColor()) {
  QTreeWidgetItem* row = DetailRow(tree, label, value);
  if (!tip.isEmpty()) row->setToolTip(1, tip);
  // A default QColor is invalid and means no colour was asked for, so the row keeps the ink
  // DetailRow gave it. Callers rely on this by passing QColor() or an unset colour for ordinary
  // values.
  if (ink.isValid()) row->setForeground(1, ink);
  return row;
}

// The same tooltip on both columns.
QTreeWidgetItem* FillerRowBoth(QTreeWidget* tree, const QString& label, const QString& value, const QString& tip,
                               const QColor& ink = QColor()) {
  QTreeWidgetItem* row = FillerRow(tree, label, value, tip, ink);
  // Column 0 gets the tip even when it is empty, while column 1 was set by FillerRow only if there
  // was text.
  row->setToolTip(0, tip);
  return row;
}

// The import row: its reason as column 1's tooltip, or the value when there is none.
QTreeWidgetItem* ImportRow(QTreeWidget* tree, const QString& label, const QString& value, const QString& reason,
                           const QColor& ink = QColor()) {
  // Because an empty reason falls back to the value, a row made here with a non-empty value has
  // something to read on hover. A count of 1200 with no reason has that same count as its tooltip.
  return FillerRow(tree, label, value, reason.isEmpty() ? value : reason, ink);
}

// The member is expected to be an object with a "path" inside. A missing or differently typed
// member becomes an empty object, so Text is asked for a path that is not there rather than the
// call failing.
QString FillerPath(const QJsonObject& record, const char* member) {
  return RecordFields::Text(record.value(QLatin1String(member)).toObject(), "path");
}

QStringList FillerTexts(const QJsonObject& record, const char* member) {
  QStringList texts;
  // A missing member reads as an empty array, so callers looping over the result add no rows. An
  // entry that is not a string still counts, as an empty text.
  for (const QJsonValue& value : record.value(QLatin1String(member)).toArray()) texts << value.toString();
  return texts;
}

// The model tree after its rows were put in by hand: every row open, origins folded.
void OpenFilledModelTree(QTreeWidget* tree) {
  // The order matters: expandAll opens the origin rows too, so they can be folded only after it. A
  // tree that is not an OutlinerPanel is left fully open.
  tree->expandAll();
  if (auto* panel = qobject_cast<OutlinerPanel*>(tree)) panel->FoldOrigins();
}

}  // namespace

// Called by the import, section and pattern fillers before they add rows by hand. The build filler
// does not need it, since it hands the whole tree to OutlinerPanel::Show.
void AnswersFamily::EmptyModelTreePlain() {
  QTreeWidget* tree = window.ModelTree();
  if (!tree) return;
  if (auto* panel = qobject_cast<OutlinerPanel*>(tree)) {
    // The geometry check of what the tree drew goes with it: a section, pattern or
    // import is not headed by an earlier build's check.
    panel->rowOf.clear();
    // What the panel remembers of its rows is emptied before clear() below deletes the row items,
    // so that no record of a deleted row outlives it.
    panel->drawnRows.clear();
    // The flag has to fall along with the list: NoteDetailsHead takes a set flag with an empty
    // mismatch list as "Passed", so clearing the list alone would turn an old failure into a pass
    // for something never checked.
    panel->sawMismatch = false;
    panel->mismatches.clear();
    panel->mismatchNote.clear();
  }
  tree->clear();
}

// Fills the Model Tree through OutlinerPanel::Show and writes the Properties rows itself from the
// record's "measured" object. Missing numbers in that object read as 0, so their rows still
// appear.
void AnswersFamily::ShowBuildInPanels(const QJsonObject& record, const QString& mesh, const QJsonObject& spec) {
  const QJsonObject measured = record.value(QLatin1String("measured")).toObject();
  const QString name = RecordFields::Text(record, "name");
  // The spec goes to the tree only if its name equals the record's, so that a build is not drawn
  // with another part's features. With a record named "plate", a part in hand named "bracket" and
  // a passed spec named "plate", the passed spec is used. If both match, the part in hand wins; if
  // neither does, treeSpec stays empty.
  QJsonObject treeSpec;
  const QJsonObject& handSpec = window.PartInHand().spec;
  if (name == RecordFields::Text(handSpec, "name"))
    treeSpec = handSpec;
  else if (name == RecordFields::Text(spec, "name"))
    treeSpec = spec;
  // This comes before the check on the Properties tree, so the Model Tree is filled even in a
  // window without one.
  if (auto* panel = qobject_cast<OutlinerPanel*>(window.ModelTree())) panel->Show(record, QString(), treeSpec);
  QTreeWidget* tree = window.PropertiesTree();
  if (!tree) return;
  // clear() deletes the rows along with whatever the head pass added or regrouped among them, so
  // the new rows start flat and the pass can arrange them afresh.
  tree->clear();
  const double volume = measured.value(QLatin1String("volumeMm3")).toDouble();
  const double area = measured.value(QLatin1String("areaMm2")).toDouble();
  // The labels double as keys for the head pass, which compares them exactly, case included.
  // "Triangles" and "Mesh" below are not its lower-case technical keys, so they stay in the main
  // list; renaming one to "triangles" would move it into the Technical group.
  DetailRow(tree, QStringLiteral("Name"), name);
  DetailRow(tree, QStringLiteral("Solids"), QString::number(measured.value(QLatin1String("solids")).toInt()));
  DetailRow(tree, QStringLiteral("Overall size"), window.ThreeMmTrimmed(measured.value(QLatin1String("sizeMm")).toArray()));
  // The row asks for the figure with 4 and its tooltip with 6 and zeros kept, so the finer value
  // is there on hover without crowding the column. The surface area below does the same.
  FillerRow(tree, QStringLiteral("Volume"), Figure(volume, QStringLiteral("mm3"), 4),
            FigureOfRecord(volume, QStringLiteral("mm3"), 6, Figures::Zeros::Keep));
  FillerRow(tree, QStringLiteral("Surface area"), Figure(area, QStringLiteral("mm2"), 4),
            FigureOfRecord(area, QStringLiteral("mm2"), 6, Figures::Zeros::Keep));
  DetailRow(tree, QStringLiteral("Centre of mass"),
            window.ThreeMmTrimmed(measured.value(QLatin1String("centreOfMassMm")).toArray()));
  const ViewportWidget* viewport = window.Viewport();
  // This count comes from the viewport, not from the record, so the mesh must already be loaded
  // there when this method is called. Without a viewport it reads 0.
  DetailRow(tree, QStringLiteral("Triangles"), Figures::Whole(viewport ? viewport->TriangleCount() : 0));
  // Said as a designer reads them: who built the part, and the short fingerprint of
  // the part file it was built from.
  DetailRow(tree, QStringLiteral("Built by"), RecordFields::Text(record, "engine"));
  DetailRow(tree, QStringLiteral("Part file checksum"), ShortDigest(RecordFields::Text(record, "specSha256")));
  DetailRow(tree, QStringLiteral("STEP file"), FillerPath(record, "step"));
  DetailRow(tree, QStringLiteral("Mesh"), QFileInfo(mesh).fileName());
  for (const QJsonValue& mismatch : record.value(QLatin1String("mismatches")).toArray())
    FillerRow(tree, QStringLiteral("mismatch"), mismatch.toString(), QString(), DetailInk::Red());
}

// Shows one import in three places: the import sheet, the Model Tree and the Properties. Each is
// skipped if the window does not have it, and the status is refreshed in every case.
void AnswersFamily::ShowImportInPanels(const ImportRecord& record, const QString& path, const QString& state) {
  const QFileInfo file(path);
  window.ShowStartPage(false);
  // The sheet is filled before it is brought up, so it does not come into view still holding an
  // earlier import.
  if (ImportSheet* importSheet = window.TheImportSheet()) importSheet->Show(record, file.absolutePath(), state);
  window.ShowImportSheet(true);
  const int cautions = int(record.cautions.size());
  const QString cautionsSaid = record.cautions.join(QLatin1Char('\n'));
  if (QTreeWidget* model = window.ModelTree()) {
    EmptyModelTreePlain();
    // completeBaseName drops only the last suffix: "bracket.v2.step" gives "bracket.v2".
    auto* top = new QTreeWidgetItem(
        QStringList{file.completeBaseName(), QStringLiteral("import, %1").arg(record.format)});
    top->setToolTip(1, record.engine);
    model->addTopLevelItem(top);
    if (cautions > 0) {
      auto* child = new QTreeWidgetItem(QStringList{QStringLiteral("cautions"), QString::number(cautions)});
      child->setToolTip(1, cautionsSaid);
      child->setForeground(1, DetailInk::Muted());
      top->addChild(child);
    }
    OpenFilledModelTree(model);
    // Making a row current can set off selection listeners. It is done before the Properties are
    // cleared below, so anything a listener writes there at this moment is replaced by the
    // import's own rows.
    model->setCurrentItem(top);
  }
  if (QTreeWidget* tree = window.PropertiesTree()) {
    tree->clear();
    // Left invalid on purpose: it is the "no special colour" side of the conditions below.
    const QColor none;
    ImportRow(tree, QStringLiteral("file"), file.fileName(), path);
    ImportRow(tree, QStringLiteral("format"), record.format, QStringLiteral("read by the %1 reader").arg(record.reader));
    ImportRow(tree, QStringLiteral("engine"), record.engine, QStringLiteral("the kernel that opened it, in its own words"));
    // An STL header is free text and not a claim of authorship, so it gets a label of its own. The
    // second branch tests for text again because an STL with an empty header also falls through to
    // it; with no text neither row is written.
    if (WriterIsStlHeader(record) && !record.writtenBy.isEmpty())
      ImportRow(tree, QStringLiteral("header"), record.writtenBy,
                QStringLiteral("the text at the head of the STL file, which names no program that wrote it"));
    else if (!record.writtenBy.isEmpty())
      ImportRow(tree, QStringLiteral("written by"), record.writtenBy, QStringLiteral("what the file says wrote it"));
    // The column shows the short digest and the tooltip the whole one, for comparing against
    // another file.
    ImportRow(tree, QStringLiteral("sha256"), ShortDigest(record.sha256), record.sha256);
    ImportRow(tree, QStringLiteral("bytes"), QString::number(record.bytes), QStringLiteral("the bytes that were read"));
    // The reader decides which facts exist. A mesh is described by triangles, closedness and
    // pieces; anything else by its solids and the faces left over. The volume row below depends on
    // the same flag.
    const bool mesh = record.reader == QLatin1String("mesh");
    if (mesh) {
      ImportRow(tree, QStringLiteral("triangles"), Figures::Whole(record.facets), QString());
      ImportRow(tree, QStringLiteral("closed"), record.meshClosed ? QStringLiteral("yes") : QStringLiteral("no"),
                record.meshClosed ? QStringLiteral("a closed mesh bounds a volume")
                                  : QStringLiteral("an open mesh has a surface and no volume"),
                record.meshClosed ? none : DetailInk::Muted());
      ImportRow(tree, QStringLiteral("pieces"), QString::number(record.components),
                QStringLiteral("separate connected pieces of the mesh"));
    } else {
      // Zero solids is muted and explained. For 2 solids the reason is empty, so ImportRow uses
      // "2" as the tooltip.
      ImportRow(tree, QStringLiteral("solids"), QString::number(record.solids),
                record.solids == 0 ? QStringLiteral("no solid came out of this file") : QString(),
                record.solids == 0 ? DetailInk::Muted() : none);
      ImportRow(tree, QStringLiteral("loose surfaces"), QString::number(record.freeFaces),
                QStringLiteral("faces no solid and no shell owns; they closed into nothing"),
                record.freeFaces >= 1 ? DetailInk::Muted() : none);
    }
    // Only a mesh can be open in this sense. Its volume is shown as kNone rather than a number,
    // and the tooltip, the same for open and closed meshes, tells why: the sum is stated only for
    // a closed one.
    const bool openMesh = mesh && !record.meshClosed;
    ImportRow(tree, QStringLiteral("volume"),
              openMesh ? RecordFields::kNone
                       : FigureOfRecord(record.volumeMm3, QStringLiteral("mm3"), 2, Figures::Zeros::Keep),
              mesh ? QStringLiteral("summed over a closed mesh, and stated for nothing else")
                   : QStringLiteral("summed over the solids and nothing else"),
              openMesh ? DetailInk::Muted() : none);
    // The field is both flag and factor: 0 means the lengths are right, and 1000 makes the tooltip
    // say that every length is 1000 times smaller than the model.
    const bool outBy = record.lengthsAreOutBy != 0;
    // The tooltip adds an "s" to unitsTakenAs, so the field must hold a singular name:
    // "millimetre" reads "millimetres". The value is muted both when no unit was declared and when
    // the lengths are out.
    ImportRow(tree, QStringLiteral("units"),
              record.unitsDeclared.isEmpty() ? QStringLiteral("none declared") : record.unitsDeclared,
              outBy ? QStringLiteral("the reader did not convert it, so every length here is %1 times smaller than "
                                     "the model")
                          .arg(QString::number(record.lengthsAreOutBy))
                    : QStringLiteral("every number here is in %1s").arg(record.unitsTakenAs),
              outBy || record.unitsDeclared.isEmpty() ? DetailInk::Muted() : none);
    ImportRow(tree, QStringLiteral("cautions"), QString::number(cautions),
              cautions > 0 ? cautionsSaid : QStringLiteral("No problems found"),
              cautions > 0 ? DetailInk::Muted() : none);
    // Counted in the import sheet's words, questions left open, so that the two agree.
    const qsizetype open = record.notTold.size();
    const QString unanswered =
        open == 0   ? QStringLiteral("every question answered")
        : open == 1 ? QStringLiteral("1 question not answered")
                    : QStringLiteral("%1 questions not answered").arg(open);
    // The open questions are listed one to a line on hover. When there are none the joined text is
    // empty, and ImportRow repeats "every question answered" instead.
    ImportRow(tree, QStringLiteral("unknown"), unanswered, record.notTold.join(QLatin1Char('\n')));
  }
  window.RefreshStatus();
}

// Draws the section first and writes the rows afterwards, because the last Properties row reports
// how the drawing went. A failed drawing does not stop the method: the sheet is still shown and
// the figures are still listed.
void AnswersFamily::ShowSectionInPanels(const QJsonObject& record, const QString& folder) {
  QString why;
  SectionView* sectionView = window.TheSectionView();
  // Without a view the second half is not run, so drawn is also a promise that sectionView is not
  // null. The last row of the Properties relies on that when it asks for the points and loops.
  const bool drawn = sectionView && sectionView->Show(record, folder, why);
  if (!sectionView) why = QStringLiteral("this window has no section view to draw it in");
  window.ShowSectionSheet(true);
  const QJsonArray loops = record.value(QLatin1String("loops")).toArray();
  if (QTreeWidget* model = window.ModelTree()) {
    EmptyModelTreePlain();
    auto* top = new QTreeWidgetItem(QStringList{RecordFields::Text(record, "name"), QStringLiteral("section")});
    model->addTopLevelItem(top);
    int n = 0;
    for (const QJsonValue& value : loops) {
      const QJsonObject loop = value.toObject();
      // A missing "closed" reads as false, so such a loop is listed as open and muted.
      const bool closed = loop.value(QLatin1String("closed")).toBool();
      auto* row = new QTreeWidgetItem(
          QStringList{QStringLiteral("loop %1").arg(++n),
                      QStringLiteral("%1, %2 round, %3 points in the drawing")
                          .arg(closed ? QStringLiteral("closed") : QStringLiteral("open, no bounded area"),
                               FigureOfRecord(loop.value(QLatin1String("lengthMm")).toDouble(),
                                              QStringLiteral("mm"), 3, Figures::Zeros::Keep),
                               QString::number(loop.value(QLatin1String("outlinePoints")).toInt()))});
      if (!closed) row->setForeground(1, DetailInk::Muted());
      top->addChild(row);
    }
    OpenFilledModelTree(model);
  }
  QTreeWidget* tree = window.PropertiesTree();
  if (tree) {
    tree->clear();
    // Mismatches are written before the name so that they head the panel. The full text is also
    // the tooltip, since a sentence may not fit the column.
    for (const QString& mismatch : FillerTexts(record, "mismatches"))
      FillerRow(tree, QStringLiteral("mismatch"), mismatch, mismatch, DetailInk::Red());
    const QJsonObject plane = record.value(QLatin1String("plane")).toObject();
    DetailRow(tree, QStringLiteral("name"), RecordFields::Text(record, "name"));
    DetailRow(tree, QStringLiteral("cut from"), FillerPath(record, "of"));
    DetailRow(tree, QStringLiteral("plane at"), ThreeMmOrNotGiven(plane.value(QLatin1String("atMm")).toArray()));
    // The normal is a direction, not a length: its three numbers are shown as they are,
    // never converted to the preferred length unit.
    const QJsonArray normal = plane.value(QLatin1String("normal")).toArray();
    // Fewer than three numbers cannot be a direction and read "not given"; a normal of [0, 0, 1]
    // is written as its three numbers joined by commas.
    DetailRow(tree, QStringLiteral("plane normal"),
              normal.size() <= 2 ? QStringLiteral("not given")
                                 : QStringList{Figures::Places(normal.at(0).toDouble(), 3, Figures::Zeros::Keep),
                                               Figures::Places(normal.at(1).toDouble(), 3, Figures::Zeros::Keep),
                                               Figures::Places(normal.at(2).toDouble(), 3, Figures::Zeros::Keep)}
                                       .join(QStringLiteral(", ")));
    DetailRow(tree, QStringLiteral("plane offset"),
              QStringLiteral("%1 along that normal")
                  .arg(FigureOfRecord(plane.value(QLatin1String("offsetMm")).toDouble(), QStringLiteral("mm"),
                                      3, Figures::Zeros::Keep)));
    const QJsonArray reach = record.value(QLatin1String("reachMm")).toArray();
    // Keeps only what stands before the first space, so that the unit is said once: "12.5 mm"
    // becomes "12.5" and the row reads "12.5 to 40 mm along the same normal". This needs a figure
    // with no space inside its number. A missing reach reads as zero at both ends, as at() past
    // the end gives an undefined value.
    const QString from = FigureOfRecord(reach.at(0).toDouble(), QStringLiteral("mm"), 3, Figures::Zeros::Keep)
                             .section(QLatin1Char(' '), 0, 0);
    DetailRow(tree, QStringLiteral("solid reaches"),
              QStringLiteral("%1 to %2 along the same normal")
                  .arg(from, FigureOfRecord(reach.at(1).toDouble(), QStringLiteral("mm"), 3,
                                            Figures::Zeros::Keep)));
    // Null is an open section; a missing figure reads as zero.
    if (record.value(QLatin1String("areaMm2")).isNull())
      FillerRowBoth(tree, QStringLiteral("area"), QStringLiteral("N/A"), QStringLiteral("Section is open. No area."),
                    DetailInk::Muted());
    else
      DetailRow(tree, QStringLiteral("area"),
                FigureOfRecord(record.value(QLatin1String("areaMm2")).toDouble(), QStringLiteral("mm2"), 4,
                               Figures::Zeros::Keep));
    DetailRow(tree, QStringLiteral("perimeter"),
              FigureOfRecord(record.value(QLatin1String("perimeterMm")).toDouble(), QStringLiteral("mm"), 4,
                             Figures::Zeros::Keep));
    DetailRow(tree, QStringLiteral("loops"), QString::number(loops.size()));
    const QJsonArray extents = record.value(QLatin1String("extentsMm")).toArray();
    // Anything but exactly two extents leaves the row out altogether, unlike the plane's rows,
    // which say "not given".
    if (extents.size() == 2)
      DetailRow(tree, QStringLiteral("extents in the plane"),
                FigureOfRecordJoined2(extents.at(0).toDouble(), extents.at(1).toDouble(),
                                      QStringLiteral(" by "), QStringLiteral("mm"), 3, Figures::Zeros::Keep));
    // Only an explicit null means an open section here. A missing member is undefined, not null,
    // so it goes to the other branch as an empty array.
    if (record.value(QLatin1String("centroidMm")).isNull())
      FillerRowBoth(tree, QStringLiteral("centroid"), QStringLiteral("N/A"),
                    QStringLiteral("Section is open. No centroid."), DetailInk::Muted());
    else
      DetailRow(tree, QStringLiteral("centroid"),
                ThreeMmOrNotGiven(record.value(QLatin1String("centroidMm")).toArray()));
    // Written only when true; a false or missing flag adds no row.
    if (record.value(QLatin1String("onTheBoundary")).toBool())
      FillerRowBoth(tree, QStringLiteral("on the boundary"), QStringLiteral("yes"),
                    QStringLiteral("the plane lies on the solid's own face, so this outline is that face and not a "
                                   "cut through material"),
                    DetailInk::Muted());
    DetailRow(tree, QStringLiteral("outline deflection"),
              QStringLiteral("%1, for the drawing only")
                  .arg(Figure(record.value(QLatin1String("outlineDeflectionMm")).toDouble(), QStringLiteral("mm"), 4)));
    DetailRow(tree, QStringLiteral("drawing"), FillerPath(record, "svg"));
    // "engine" and "spec sha256" are spelt exactly as the head pass's technical keys, which is
    // what sends these two rows to the Technical group.
    DetailRow(tree, QStringLiteral("engine"), RecordFields::Text(record, "engine"));
    DetailRow(tree, QStringLiteral("spec sha256"), ShortDigest(RecordFields::Text(record, "specSha256")));
    // On success the counts come from the view, so they tell what was really drawn and can be held
    // against the "loops" row above, which counts the record. On failure the row carries the
    // reason in muted ink.
    FillerRow(tree, QStringLiteral("outline drawn"),
              drawn ? QStringLiteral("%1 points in %2 loops, read from the kernel's own drawing")
                          .arg(QString::number(sectionView->PointsDrawn()), QString::number(sectionView->LoopsDrawn()))
                    : why,
              QString(), drawn ? QColor() : DetailInk::Muted());
  }
  window.SayEngine(RecordFields::Text(record, "engine"), false);
}

// The viewport draws the pattern before any row is written, because several rows below read their
// counts back from it. The record's own figures are listed whether or not the drawing succeeded.
void AnswersFamily::ShowPatternInPanels(const QJsonObject& record, const QString& folder) {
  QString sentence;
  ViewportWidget* viewport = window.Viewport();
  const bool drawn = viewport && viewport->ShowPattern(record, folder, sentence);
  // The pattern is shown in the viewport and not on a page, so the section sheet and the start
  // page are both put away.
  window.ShowSectionSheet(false);
  window.ShowStartPage(false);
  const QJsonArray copies = record.value(QLatin1String("copies")).toArray();
  if (QTreeWidget* model = window.ModelTree()) {
    EmptyModelTreePlain();
    // The number here is the record's "count", not the length of its "copies" array: kind "linear"
    // with count 6 reads "linear pattern of 6".
    auto* top = new QTreeWidgetItem(QStringList{
        RecordFields::Text(record, "name"),
        QStringLiteral("%1 pattern of %2")
            .arg(RecordFields::Text(record, "kind"), QString::number(record.value(QLatin1String("count")).toInt()))});
    model->addTopLevelItem(top);
    for (const QJsonValue& value : copies) {
      const QJsonObject copy = value.toObject();
      const QJsonArray centre = copy.value(QLatin1String("centreOfMassMm")).toArray();
      const QString centreSaid =
          centre.size() > 2 ? QStringLiteral("centre of mass %1")
                                  .arg(FigureOfRecordJoined3(centre.at(0).toDouble(), centre.at(1).toDouble(),
                                                             centre.at(2).toDouble(), QStringLiteral(", "),
                                                             QStringLiteral("mm"), 3, Figures::Zeros::Keep))
                            : QString();
      QString said;
      // The presence of "offsetMm" decides the wording, not its value: a copy moved by [0, 0, 0]
      // is still "moved". A copy without the member, say with turnedDeg 60, is described by its
      // turn.
      if (copy.contains(QLatin1String("offsetMm"))) {
        const QJsonArray offset = copy.value(QLatin1String("offsetMm")).toArray();
        said = QStringLiteral("moved %1, %2")
                   .arg(FigureOfRecordJoined3(offset.at(0).toDouble(), offset.at(1).toDouble(),
                                              offset.at(2).toDouble(), QStringLiteral(", "),
                                              QStringLiteral("mm"), 3, Figures::Zeros::Keep),
                        centreSaid);
      } else {
        said = QStringLiteral("turned %1 degrees, %2")
                   .arg(Figures::Places(copy.value(QLatin1String("turnedDeg")).toDouble(), 3, Figures::Zeros::Keep),
                        centreSaid);
      }
      // The number is the record's own index, shown as it stands, while the section filler counts
      // its loops itself from 1.
      top->addChild(new QTreeWidgetItem(
          QStringList{QStringLiteral("copy %1").arg(copy.value(QLatin1String("index")).toInt()), said}));
    }
    OpenFilledModelTree(model);
  }
  if (QTreeWidget* tree = window.PropertiesTree()) {
    tree->clear();
    // Overlaps come first, then mismatches, both in red above the name, so trouble is read before
    // the figures.
    for (const QString& overlap : FillerTexts(record, "overlaps"))
      FillerRow(tree, QStringLiteral("overlap"), overlap, overlap, DetailInk::Red());
    for (const QString& mismatch : FillerTexts(record, "mismatches"))
      FillerRow(tree, QStringLiteral("mismatch"), mismatch, mismatch, DetailInk::Red());
    // Asked for after ShowPattern has run. With no viewport the list is empty and the row is left
    // out.
    const QStringList unturned = viewport ? viewport->PartsNotDrawn() : QStringList();
    if (!unturned.isEmpty()) {
      const QString n = QString::number(unturned.size());
      const QString of = QString::number(copies.size());
      // All three texts go into one arg call, which fills the places in a single pass. Chained
      // calls would also replace a "%2" that happened to stand in one of the listed texts.
      FillerRowBoth(tree, QStringLiteral("drawn how"), QStringLiteral("%1 of %2 copies drawn unturned").arg(n, of),
                    QStringLiteral("%1 of %2 copies have a turn angle with no axis. Each is drawn unturned at its "
                                   "measured centre of mass\n%3")
                        .arg(n, of, unturned.join(QLatin1Char('\n'))),
                    DetailInk::Muted());
    }
    const QJsonObject measured = record.value(QLatin1String("measured")).toObject();
    DetailRow(tree, QStringLiteral("name"), RecordFields::Text(record, "name"));
    DetailRow(tree, QStringLiteral("repeats"), FillerPath(record, "of"));
    DetailRow(tree, QStringLiteral("kind"), RecordFields::Text(record, "kind"));
    DetailRow(tree, QStringLiteral("copies"), QString::number(record.value(QLatin1String("count")).toInt()));
    for (const QString& asked : FillerTexts(record, "askedFor")) DetailRow(tree, QStringLiteral("asked for"), asked);
    DetailRow(tree, QStringLiteral("solids measured"), QString::number(measured.value(QLatin1String("solids")).toInt()));
    // Expected and measured volume are written side by side with the same unit and the same
    // settings, so that a difference between them comes from the values and not from the
    // formatting.
    DetailRow(tree, QStringLiteral("volume expected"),
              FigureOfRecord(record.value(QLatin1String("expectedVolumeMm3")).toDouble(),
                             QStringLiteral("mm3"), 4, Figures::Zeros::Keep));
    DetailRow(tree, QStringLiteral("volume measured"),
              FigureOfRecord(measured.value(QLatin1String("volumeMm3")).toDouble(), QStringLiteral("mm3"), 4,
                             Figures::Zeros::Keep));
    // Null is a pattern with no closed form; a missing member is "not given".
    DetailRow(tree, QStringLiteral("centre of mass expected"),
              record.value(QLatin1String("expectedCentreOfMassMm")).isNull()
                  ? QStringLiteral("none: this pattern has no closed form for it")
                  : ThreeMmOrNotGiven(record.value(QLatin1String("expectedCentreOfMassMm")).toArray()));
    DetailRow(tree, QStringLiteral("centre of mass measured"),
              ThreeMmOrNotGiven(measured.value(QLatin1String("centreOfMassMm")).toArray()));
    DetailRow(tree, QStringLiteral("size"), ThreeMmOrNotGiven(measured.value(QLatin1String("sizeMm")).toArray()));
    DetailRow(tree, QStringLiteral("written"), FillerPath(record, "step"));
    DetailRow(tree, QStringLiteral("engine"), RecordFields::Text(record, "engine"));
    DetailRow(tree, QStringLiteral("spec sha256"), ShortDigest(RecordFields::Text(record, "specSha256")));
    // drawn implies a viewport, so it can be used here without another check. The "triangles" row
    // below has a technical key and ends up in the Technical group.
    if (drawn) {
      DetailRow(tree, QStringLiteral("copies drawn"),
                QStringLiteral("%1 of %2").arg(QString::number(viewport->Parts().size()), QString::number(copies.size())));
      DetailRow(tree, QStringLiteral("triangles"), Figures::Whole(viewport->TriangleCount()));
    }
    // Written whenever ShowPattern left a sentence, drawn or not, so a pattern that could not be
    // drawn can still say something here in place of the two rows above.
    if (!sentence.isEmpty()) DetailRow(tree, QStringLiteral("viewport"), sentence);
  }
  window.SayEngine(RecordFields::Text(record, "engine"), false);
}
