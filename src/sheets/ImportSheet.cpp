/*
 * Fills one page with name and value rows for an import record and keeps a plain text copy of what
 * it wrote. Show clears the page and then draws from the record in a fixed order: the file and its
 * units, mesh or solid figures, measurements, cautions, open questions, fields without a row, and
 * what can be done next. SayRefused replaces the same page with a short failure notice. Value rows
 * go through Row, which also remembers their names, and the caution check in Show reads that
 * memory, so the rows it may refer to must be drawn before it runs.
 */
#include "sheets/ImportSheet.h"

#include "common/Figures.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using SheetRows::kMuted;
using SheetRows::kPale;
using SheetRows::kPlain;
using SheetRows::kRed;

QString Plural(int n, const QString& one, const QString& many) {
  return Count(n, one, many);
}

// Zero and negative figures go straight to FigureAt in millimetres. Positive ones are converted
// first and their digits are chosen from the converted size, so a small tolerance keeps about
// three significant figures in whichever unit is shown. A NaN fails the first test, because
// comparisons with NaN are false, and ends as a dash.
QString Tol(double mm) {
  if (mm <= 0) return FigureAt(mm, QStringLiteral("mm"), 0, Figures::Zeros::Trim);
  const Figures::Converted c = Figures::InSystem(mm, QStringLiteral("mm"), Figures::Now().system);
  const double v = c.value;
  QString number;
  if (!std::isfinite(v)) {
    number = QStringLiteral("-");
  } else if (v == 0) {
    number = QStringLiteral("0");
  } else if (std::fabs(v) < 1e-4) {
    number = Figures::TrimZeros(Figures::Exponent(v, 3));
  } else {
    // The floor of log10 is the power of ten of the first digit, and two more digits follow it.
    // For 0.0123 that is -2, giving 4 places and 0.0123; for 12.34 it is 1, giving 1 place and
    // 12.3; for 1234 the sum is negative and max holds it at 0 places. Zero has no logarithm and
    // was answered above.
    const int places = std::max(0, 2 - static_cast<int>(std::floor(std::log10(std::fabs(v)))));
    number = Figures::Grouped(Figures::TrimZeros(QString::number(v, 'f', places)));
  }
  return QStringLiteral("%1 %2").arg(number, c.unit);
}

namespace {

QString Joined(const QList<int>& indexes) {
  QStringList texts;
  for (const int i : indexes) texts << QString::number(i);
  return texts.join(QStringLiteral(", "));
}

QString YesNo(bool yes) {
  return yes ? QStringLiteral("yes") : QStringLiteral("no");
}

}  // namespace

ImportSheet::ImportSheet(QWidget* parent) : QWidget(parent) {
  // The page has to exist before Clear, which works on its row layout and info label.
  page_ = SheetRows::BuildPage(this, "ImportSheetInfo");
  Clear();
}

ImportSheet::~ImportSheet() = default;

// Empties the three records of the page together. Names left in drawnRows_ from an earlier import
// would let the caution check in Show count rows that are no longer there, and lines left in said_
// would still come out of WhatItSays.
void ImportSheet::Clear() {
  SheetRows::ClearRows(page_.rows, page_.info);
  said_.clear();
  drawnRows_.clear();
}

void ImportSheet::Heading(const QString& text) {
  SheetRows::Heading(page_.rows, page_.body, said_, text, false);
}

QLabel* ImportSheet::Row(const QString& name, const QString& value, const QColor& colour) {
  QLabel* cell = SheetRows::TwoCellRow(page_.body, page_.rows, said_, name, value, colour, false);
  // Rows with an empty name continue the row above them, such as a caution printed in full, and
  // are no field a caution could be matched to.
  if (!name.isEmpty()) drawnRows_.insert(name);
  return cell;
}

// Draws an ordinary row and then ties a reason to its value cell, so the row enters said_ and
// drawnRows_ on the same path as one without a reason.
QLabel* ImportSheet::ReasonedRow(const QString& objectName, const QString& name, const QString& value,
                                 const QString& reason, const QColor& colour) {
  QLabel* cell = Row(name, value, colour);
  SheetRows::MarkReasoned(cell, page_.info, objectName, reason);
  return cell;
}

void ImportSheet::Show(const ImportRecord& r, const QString& folder, const QString& drawn) {
  Clear();
  QString writer;
  if (!r.writtenBy.isEmpty())
    writer = WriterIsStlHeader(r) ? QStringLiteral(", header \"%1\"").arg(r.writtenBy)
                                  : QStringLiteral(" by %1").arg(r.writtenBy);
  // All four texts go into one arg call, which replaces the markers in a single pass. With chained
  // calls a path containing "%2" would be taken for a marker.
  Row(QStringLiteral("file"), QStringLiteral("%1   %2%3   %4 B").arg(r.path, r.format, writer, QString::number(r.bytes)),
      kPlain);
  Row(QStringLiteral("engine"), r.engine, kPlain);
  Row(QStringLiteral("sha256"), r.sha256, kMuted);
  Row(QStringLiteral("folder"), folder, kMuted);

  // Equality is tested before converted, so a file declared and read in mm says only "mm
  // declared". With "in" declared and mm taken, converted decides between "in declared, converted
  // to mm" and the warning that carries the factor lengthsAreOutBy.
  QString units;
  if (r.unitsDeclared.isEmpty())
    units = QStringLiteral("none declared, read as %1").arg(r.unitsTakenAs);
  else if (r.unitsDeclared == r.unitsTakenAs)
    units = QStringLiteral("%1 declared").arg(r.unitsDeclared);
  else if (r.converted)
    units = QStringLiteral("%1 declared, converted to %2").arg(r.unitsDeclared, r.unitsTakenAs);
  else
    units = QStringLiteral("%1 declared, NOT converted, lengths %2x small")
                .arg(r.unitsDeclared, SheetRows::Trimmed(r.lengthsAreOutBy, 3));
  ReasonedRow(QStringLiteral("ImportUnits"), QStringLiteral("units"), units,
              QStringLiteral("the B-rep readers convert a declared unit and the mesh readers do not, on FreeCAD "
                             "1.1.3 with OpenCASCADE 7.8.1"),
              r.lengthsAreOutBy != 0 || r.unitsDeclared.isEmpty() ? kMuted : kPlain);

  const bool mesh = r.reader == QLatin1String("mesh");
  if (mesh) {
    Row(QStringLiteral("mesh"),
        QStringLiteral("%1, %2, %3, %4")
            .arg(Plural(r.facets, QStringLiteral("triangle"), QStringLiteral("triangles")),
                 Plural(r.points, QStringLiteral("point"), QStringLiteral("points")),
                 Plural(r.components, QStringLiteral("piece"), QStringLiteral("pieces")),
                 r.meshClosed ? QStringLiteral("closed") : QStringLiteral("NOT closed")),
        r.meshClosed && r.components < 2 ? kPlain : kMuted);
    // The flag and not the count decides on the row, so a declared count of 0 is still printed.
    if (r.declaredFacetsTold)
      Row(QStringLiteral("declared"), Plural(r.declaredFacets, QStringLiteral("triangle"), QStringLiteral("triangles")),
          kPlain);
    // A negative figure means the check was not made. Only when all three are negative does one
    // row stand for them; a single figure of 0 or more leads to the split below.
    if (r.meshSelfIntersecting < 0 && r.meshNonManifold < 0 && r.meshFlippedFacets < 0) {
      ReasonedRow(QStringLiteral("ImportMeshTests"), QStringLiteral("tests"), QStringLiteral("Not measured"),
                  QStringLiteral("vedazuror runs these below 200000 facets only, and not measured is not clean"),
                  kMuted);
    } else {
      // What was checked is said with its outcome and what was not is named as such, so
      // that a check the engine left out never reads as measured, nor one it made as not.
      QStringList checked;
      QStringList notChecked;
      if (r.meshSelfIntersecting < 0)
        notChecked << QStringLiteral("crossing itself");
      else
        checked << QStringLiteral("crossing itself %1").arg(YesNo(r.meshSelfIntersecting == 1));
      // The figure counts against the mesh while the word speaks for it, so the answer is turned
      // round: 1 prints "manifold no" and 0 prints "manifold yes".
      if (r.meshNonManifold < 0)
        notChecked << QStringLiteral("manifold");
      else
        checked << QStringLiteral("manifold %1").arg(YesNo(r.meshNonManifold != 1));
      if (r.meshFlippedFacets < 0)
        notChecked << QStringLiteral("facing the wrong way");
      else
        checked << QStringLiteral("%1 facing the wrong way").arg(r.meshFlippedFacets);
      // Testing for exactly 0 keeps an unmeasured -1 from passing as clean. With figures of -1, 0
      // and 3 the row reads "manifold yes, 3 facing the wrong way; not checked: crossing itself"
      // and is muted.
      const bool clean = r.meshSelfIntersecting == 0 && r.meshNonManifold == 0 && r.meshFlippedFacets == 0;
      QString value = checked.join(QStringLiteral(", "));
      if (!notChecked.isEmpty())
        value += QStringLiteral("; not checked: %1").arg(notChecked.join(QStringLiteral(", ")));
      ReasonedRow(QStringLiteral("ImportMeshTests"), QStringLiteral("tests"), value,
                  notChecked.isEmpty()
                      ? QStringLiteral("%1 checked all three on this file").arg(r.engine)
                      : QStringLiteral("%1 checked only what is named first on this file; what it did not check is "
                                       "not clean")
                            .arg(r.engine),
                  clean ? kPlain : kMuted);
    }
  } else {
    if (r.solids > 0) {
      Row(QStringLiteral("solids"),
          QStringLiteral("%1, %2%3")
              .arg(QString::number(r.solids),
                   r.openSolids.isEmpty() ? QStringLiteral("all closed")
                                          : QStringLiteral("%1 closed").arg(r.closedSolids),
                   r.shapeType.isEmpty() ? QString() : QStringLiteral(", handed back as %1").arg(r.shapeType)),
          r.openSolids.isEmpty() ? kPlain : kMuted);
    } else {
      Row(QStringLiteral("solids"), QStringLiteral("none"), kMuted);
    }
    if (r.declaredSolidsTold)
      Row(QStringLiteral("declared"), Plural(r.declaredSolids, QStringLiteral("solid"), QStringLiteral("solids")),
          kPlain);
    // Each list is printed on its own, so an index in both is named twice. With 2 open and 2 and 5
    // invalid the row reads "not closed 2   invalid 2, 5"; an empty list leaves its part out.
    if (!r.openSolids.isEmpty() || !r.invalidSolids.isEmpty()) {
      Row(QStringLiteral("faulty"),
          QStringLiteral("%1%2").arg(
              r.openSolids.isEmpty() ? QString() : QStringLiteral("not closed %1   ").arg(Joined(r.openSolids)),
              r.invalidSolids.isEmpty() ? QString() : QStringLiteral("invalid %1").arg(Joined(r.invalidSolids))),
          kRed);
    }
    Row(QStringLiteral("topology"),
        QStringLiteral("%1 faces, %2 edges, %3 vertices, %4 loose shells, %5 loose surfaces")
            .arg(QString::number(r.faces), QString::number(r.edges), QString::number(r.vertices),
                 QString::number(r.freeShells), QString::number(r.freeFaces)),
        r.freeShells >= 1 || r.freeFaces >= 1 ? kMuted : kPlain);
  }

  // An open mesh encloses no definite volume, so that figure is replaced by a dash, while its
  // surface is still a sum of triangles and is printed.
  const bool openMesh = mesh && !r.meshClosed;
  // A scan's or a part's volume, surface and box read as Properties reads a part's: four
  // figures for the volume and the surface, the places every length has for the box.
  ReasonedRow(QStringLiteral("ImportVolume"), QStringLiteral("volume"),
              QStringLiteral("%1        surface %2")
                  .arg(openMesh ? QStringLiteral("-") : FigureSignificant(r.volumeMm3, QStringLiteral("mm3")),
                       FigureSignificant(r.areaMm2, QStringLiteral("mm2"))),
              mesh ? QStringLiteral("summed over a closed mesh, and stated for nothing else")
                   : QStringLiteral("summed over the solids only; OpenCASCADE returns a figure for loose faces too"),
              openMesh ? kMuted : kPlain);
  if (r.boxTold) {
    Row(QStringLiteral("box"),
        QStringLiteral("%1 at %2")
            .arg(FigureLengths3(r.sizeMm[0], r.sizeMm[1], r.sizeMm[2], QStringLiteral(" x ")),
                 FigureLengths3(r.atMm[0], r.atMm[1], r.atMm[2], QStringLiteral(", "))),
        kPlain);
  }
  if (r.healingTold) {
    ReasonedRow(QStringLiteral("ImportTolerance"), QStringLiteral("tolerance"),
                QStringLiteral("%1 max, %2 mean, file promises %3, geometry moved %4")
                    .arg(Tol(r.maxToleranceMm), Tol(r.meanToleranceMm),
                         r.declaredToleranceTold ? Tol(r.declaredToleranceMm) : QStringLiteral("none"),
                         YesNo(r.widened)),
                QStringLiteral("tolerances wider than the file promises are geometry the kernel moved; OpenCASCADE "
                               "keeps no repair log"),
                r.widened ? kMuted : kPlain);
  } else {
    ReasonedRow(QStringLiteral("ImportTolerance"), QStringLiteral("tolerance"), QStringLiteral("Not measured"),
                QStringLiteral("only the B-rep readers hand back tolerances; a mesh is triangles and has none"),
                kMuted);
  }

  // The caution check sees the rows drawn so far (file to tolerance) only.
  const int n = static_cast<int>(r.cautions.size());
  QStringList named;
  QString why;
  const bool accounted = ImportCautionsAreAllRows(r, drawnRows_, named, why);
  if (n == 0) {
    ReasonedRow(QStringLiteral("ImportCautions"), QStringLiteral("cautions"), QStringLiteral("none"),
                QStringLiteral("%1 answered and its cautions list was empty, which is not a file nobody checked")
                    .arg(r.engine),
                kPlain);
  } else if (accounted) {
    ReasonedRow(QStringLiteral("ImportCautions"), QStringLiteral("cautions"),
                QStringLiteral("%1, and every one of them is a row above: %2")
                    .arg(QString::number(n), named.join(QStringLiteral(", "))),
                QStringLiteral("the engine sent %1, and this window accounts for each by its field, not its "
                               "wording; a caution about a field with no row here would be printed in full instead")
                    .arg(n),
                kMuted);
  } else {
    Row(QStringLiteral("cautions"),
        QStringLiteral("%1, and this window cannot account for them: %2. Every one is printed below in full.")
            .arg(QString::number(n), why),
        kRed);
    // The object names count from 1, which keeps the rows apart, and the empty row name leaves
    // them out of drawnRows_.
    for (int i = 0; i < n; ++i)
      ReasonedRow(QStringLiteral("ImportCaution%1").arg(i + 1), QString(), r.cautions[i],
                  QStringLiteral("Solver message."), kMuted);
  }

  if (!r.notTold.isEmpty()) {
    // The count says what it counts, so that the engine's sentences under it read as
    // the questions it left open.
    Row(QStringLiteral("unknown"),
        QStringLiteral("%1 %2 could not answer")
            .arg(Plural(int(r.notTold.size()), QStringLiteral("question"), QStringLiteral("questions")), r.engine),
        kPale);
    for (int i = 0; i < r.notTold.size(); ++i)
      ReasonedRow(QStringLiteral("ImportNotTold%1").arg(i + 1), QString(), r.notTold[i],
                  QStringLiteral("the engine's own sentence about a question it could not answer"), kMuted);
  }

  QStringList unshown = r.unshown + r.unshownInside;
  std::sort(unshown.begin(), unshown.end());
  if (!unshown.isEmpty())
    ReasonedRow(QStringLiteral("ImportUnshown"), QStringLiteral("Not Shown"), unshown.join(QStringLiteral(", ")),
                QStringLiteral("fields the answer carries that this page draws no row for, named rather than "
                               "dropped; a measurement the reader never sees looks like evidence and is not"),
                kPale);
  else
    ReasonedRow(QStringLiteral("ImportUnshown"), QStringLiteral("Not Shown"),
                QStringLiteral("nothing: every fact %1 sent about the file is on this sheet").arg(r.engine),
                QStringLiteral("every field this answer carries has a row above"), kPlain);

  page_.rows->addSpacing(12);
  // The item is said by what it is: the import is listed in the project as an item of
  // its own, which a save keeps and the question about unsaved work counts.
  ReasonedRow(QStringLiteral("ImportJoined"), QStringLiteral("project"),
              mesh ? QStringLiteral("an imported mesh, listed in the project")
                   : QStringLiteral("an imported %1 file, listed in the project").arg(r.format.toUpper()),
              QStringLiteral("importing reads the file and writes none; the project lists the file it read, and "
                             "importing it again brings this page back"),
              kPlain);

  // With a folder of /data and a path of part.step the verbs are asked about /data/part.step;
  // without a folder the path is used as it stands.
  const QString full = folder.isEmpty() ? r.path : QStringLiteral("%1/%2").arg(folder, r.path);
  const QList<ImportVerb> verbs = VerbsForImport(full);
  for (const ImportVerb& verb : verbs) {
    const QColor colour = verb.offered ? kPlain : kMuted;
    // The verb about drawing is shown as the viewport row with the caller's sentence as its value,
    // so the loop moves on before the yes or no row is made.
    if (verb.verb.startsWith(QLatin1String("Drawn"))) {
      ReasonedRow(QStringLiteral("ImportDrawn"), QStringLiteral("viewport"),
                  drawn.isEmpty() ? QStringLiteral("not said") : drawn, verb.why, colour);
      continue;
    }
    // The name is what follows the last ">" of a menu path. "File > Save As..." gives the name
    // "Save As" and the object name ImportVerbSaveAs. Without a ">" lastIndexOf returns -1, and
    // adding 1 starts the cut at 0, so the whole text is kept.
    QString name = verb.verb.mid(verb.verb.lastIndexOf(u'>') + 1).trimmed();
    name.remove(QStringLiteral("..."));
    QString objectName = name;
    objectName.remove(u' ');
    ReasonedRow(QStringLiteral("ImportVerb%1").arg(objectName), name,
                verb.offered ? QStringLiteral("yes") : QStringLiteral("no"), verb.why, colour);
  }
  page_.rows->addStretch(1);
}

// Draws a failure page in place of whatever was shown. Clear runs first, so no figure of an
// earlier import stays beside the refusal.
void ImportSheet::SayRefused(const QString& heading, const QString& reason) {
  Clear();
  Heading(heading);
  page_.rows->addSpacing(8);
  Row(QStringLiteral("Import Failed"), reason, kMuted);
  Row(QStringLiteral("Imported"), QStringLiteral("None"), kPlain);
  Row(QStringLiteral("Project"), QStringLiteral("Unchanged"), kPlain);
  page_.rows->addStretch(1);
}

QString ImportSheet::InfoLine() const {
  return page_.info ? page_.info->text() : QString();
}

QString ImportSheet::WhatItSays() const {
  return said_.join(u'\n');
}

bool ImportSheet::FocusControl(const QString& name, QString& text) {
  return SheetRows::Reach(this, page_.info, "row", "import sheet", name, text);
}
