/*
 * Shows one thermal study as a scrolling column of rows above an info strip, or a short page in
 * its place while there is no record, after a refusal or after a stop. Each of these states begins
 * with Clear, so they replace one another and can follow in any order. Heading, Row and
 * ReasonedRow hand their text to the SheetRows toolkit together with said, the list that
 * WhatItSays joins. The out-of-date mark outlives the records: it is kept through refills and
 * shows while stale, recordShown and solvedShown hold together. Show lays the blocks out in
 * reading order, and some blocks have no heading of their own and stand under the one before.
 */
#include "sheets/ThermalSheet.h"

#include "common/Figures.h"
#include "common/MaterialsRecord.h"
#include "common/RecordFields.h"
#include "records/StudySentences.h"
#include "sheets/ResultFigure.h"

#include <QColor>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLocale>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The page's colours: a value as read; a missing value, a "None" row or a figure that
// is not a converged answer; a qualification or a limit; the solved peak at the top.
const QColor kThermalNormal{192, 192, 192};
// Muted covers more than absence: a peak held by a fixed face, a heat balance past its limit and a
// factor of safety under 1 take it too, so a dim figure is not a missing one.
const QColor kThermalMuted{138, 143, 152};
const QColor kThermalQualification{200, 200, 200};
const QColor kThermalHeadline{255, 255, 255};

}  // namespace

// The build order matters. BuildPage yields the body, rows and strip that the later calls work on,
// and the mark has to be laid in while the column is still empty to be its first row.
ThermalSheet::ThermalSheet(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ThermalSheet"));
  // Made before any row exists, because DrawBodies dereferences it for the field rows. As a child
  // of the sheet it is deleted with the sheet.
  fieldPick = new SheetRows::FieldPick(this);
  const SheetRows::Page parts = SheetRows::BuildPage(this, "ThermalSheetInfo");
  page = parts.body;
  rows = parts.rows;
  info = parts.info;
  scroll = parts.scroll;
  connect(fieldPick, &SheetRows::FieldPick::Picked, this, &ThermalSheet::FieldPicked);
  staleMark = SheetRows::OutOfDateMark(page, rows, QStringLiteral("thermal-sheet.out-of-date"));
  // Comes last because it runs Clear, which hands staleMark to ClearRowsBut as the row to keep.
  SayNoRecordYet();
}

// Keeps staleness apart from what is on the page. Over a refusal or an unsolved record the mark
// stays hidden, yet stale is remembered, and the next solved record shown puts the mark up again
// unless the host has called this with false in between.
void ThermalSheet::SetOutOfDate(bool outOfDate) {
  // Worked out before stale is overwritten, since it looks for the change from false to true. A
  // second call with true on the same result is no news and leaves the reader's scroll position
  // alone.
  const bool news = outOfDate && !stale && recordShown && solvedShown;
  stale = outOfDate;
  staleMark->setVisible(stale && recordShown && solvedShown);
  // The mark scrolls with the rows it heads: a result that has just gone out of date
  // is shown from its top, where the mark says so.
  if (news && scroll) scroll->verticalScrollBar()->setValue(0);
}

// isHidden asks for the mark's own state, not whether it can be seen now. isVisible would say no
// whenever the sheet or a parent of it is off the screen, even with the mark set.
bool ThermalSheet::OutOfDateSaid() const { return !staleMark->isHidden(); }

ThermalSheet::~ThermalSheet() = default;

QString ThermalSheet::Plural(int n, const QString& one, const QString& many) {
  return Count(n, one, many);
}

// Being static, it can be called from the lambda in DrawBoundaries that captures nothing. The unit
// is read as Latin-1, so the keys passed in have to stay plain ASCII, as "W/m2/K" does.
QString ThermalSheet::In(double value, const char* unit) {
  return FigureSheet(value, QLatin1String(unit));
}

QString ThermalSheet::Vector(const ThermalTriple& point) {
  return FigureJoined3(point[0], point[1], point[2], QStringLiteral(", "), QStringLiteral("mm"), 4,
                       Figures::Zeros::Keep);
}

// ---- rows ----

QLabel* ThermalSheet::Heading(const QString& text) {
  return SheetRows::Heading(rows, page, said, text, true);
}

// The toolkit returns the value cell; its parent is handed on instead, so a caller gets the widget
// that holds the cell.
QWidget* ThermalSheet::Row(const QString& name, const QString& value, const QColor& colour) {
  return SheetRows::TwoCellRow(page, rows, said, name, value, colour, false)->parentWidget();
}

// The row is made first, because the reason is attached to the cell that comes back. The list of
// said lines goes to the first call alone, so the reason is read on the strip and is not part of
// WhatItSays.
void ThermalSheet::ReasonedRow(const QString& rowName, const QString& name, const QString& value,
                               const QString& reason, const QColor& colour) {
  QLabel* cell = SheetRows::TwoCellRow(page, rows, said, name, value, colour, false);
  SheetRows::MarkReasoned(cell, info, rowName, reason);
}

// ---- states ----

void ThermalSheet::Clear() {
  // Every state of the page starts here. Both flags fall, so SetOutOfDate cannot bring the mark up
  // over a page without a solved record. stale itself is left standing, for it belongs to the
  // host's set-up and Show needs it again. field and fieldWhy are left too, and Show overwrites
  // them before DrawBodies reads them.
  said.clear();
  recordShown = false;
  solvedShown = false;
  if (staleMark) staleMark->hide();
  // The mark belongs to the page, not to one record.
  SheetRows::ClearRowsBut(rows, info, staleMark);
}

void ThermalSheet::SayNoRecordYet() {
  Clear();
  Heading(QStringLiteral("No results"));
  const QString text = QStringLiteral("Solve the study to see results.");
  // This label is built by hand and not as a row, so its text has to be added to said by hand as
  // well; without that, WhatItSays would give the heading alone.
  auto* label = new QLabel(text, page);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setStyleSheet(SheetRows::Ink(kThermalMuted));
  rows->addWidget(label);
  said << text;
  // The stretch takes up the spare height below, so that a short page keeps its rows at the top.
  // It has to be added after the last row.
  rows->addStretch(1);
}

// The caller's sentence is the value of the row and is shown as given. As recordShown stays false
// after Clear, a refusal does not carry the out-of-date mark, even while stale is set.
void ThermalSheet::SayRefused(const QString& title, const QString& why) {
  Clear();
  Heading(title);
  ReasonedRow(QStringLiteral("ThermalRefused"), QStringLiteral("Solve Failed"), why,
              QStringLiteral("Solver message."), kThermalMuted);
  rows->addStretch(1);
}

// Differs from a refusal in who ended the solve, so the reason is this page's own and why says
// what the caller has to add. The mark stays hidden here too.
void ThermalSheet::SayStopped(const QString& title, const QString& why) {
  Clear();
  Heading(title);
  ReasonedRow(QStringLiteral("ThermalStopped"), QStringLiteral("Stopped"), why,
              QStringLiteral("This window stopped the solve before the engine answered, so there is no temperature "
                             "field."),
              kThermalMuted);
  rows->addStretch(1);
}

// Takes the record for the length of the call and keeps just the field, the reason for its absence
// and two flags. The flags are set after Clear, which would otherwise wipe them.
void ThermalSheet::Show(const ThermalRecord& record, const FieldRecord& fieldShown, const QString& whyNoField) {
  Clear();
  recordShown = true;
  solvedShown = record.solved;
  staleMark->setVisible(stale && record.solved);
  // Kept as members because DrawBodies reads them there and not from an argument. They have to be
  // set before it runs.
  field = fieldShown;
  fieldWhy = whyNoField;
  if (!record.solved) {
    // A field that never came has no temperatures to show: what the reader filled is
    // zeros. The page says the run failed and why, and what it was run on.
    Heading(QStringLiteral("Not solved"));
    ReasonedRow(QStringLiteral("ThermalNotSolved"), QStringLiteral("Solve Failed"),
                ThermalWhyNotSolved(record).join(u' '),
                QStringLiteral("Why the solve did not stand, from the engine's record."), kThermalMuted);
    // Both of these run for a solved and an unsolved record alike, so whatever is added to them
    // has to hold without a temperature field. The early return keeps the blocks that print
    // temperatures from running.
    DrawDetails(record);
    DrawUnshown(record);
    rows->addStretch(1);
    ShowFromTop();
    return;
  }
  // The order decides which heading some rows stand under. DrawPower and DrawBalance write none,
  // so their rows follow on from Transient, or from Temperature in a steady study; the melting row
  // likewise falls under Strength at Temperature where that block is drawn, and under Mesh and
  // Bodies where it is not.
  DrawSummary(record);
  DrawTemperature(record);
  DrawTransient(record);
  DrawPower(record);
  DrawBalance(record);
  DrawBodies(record);
  DrawStrength(record);
  DrawMelting();
  DrawBoundaries(record);
  DrawDetails(record);
  DrawUnshown(record);
  rows->addStretch(1);
  // A record just shown is read from its summary, wherever the last one was left.
  ShowFromTop();
}

void ThermalSheet::ShowFromTop() {
  if (!scroll) return;
  scroll->verticalScrollBar()->setValue(0);
  // Rows laid out later move the bar again: once more when they have settled.
  QTimer::singleShot(0, this, [guarded = QPointer<QScrollArea>(scroll)] {
    // The sheet is the timer's context, so the call is dropped if the sheet is gone by then. The
    // guarded pointer covers a scroll area deleted ahead of its sheet.
    if (guarded) guarded->verticalScrollBar()->setValue(0);
  });
}

// Hands the info strip to a host that wants it in its own bar. The strip is found as the parent of
// the info label, so the label has to stay inside it. A repeated call gives the same strip.
QWidget* ThermalSheet::TakeStrip() {
  if (!info) return nullptr;
  // Room for two lines of text, so that a reason of one line and one of two give the strip the
  // same height. With a line spacing of 16 pixels the least height is 32.
  info->setMinimumHeight(2 * info->fontMetrics().lineSpacing());
  // The watcher needs a host, so it is made on the first call at which the sheet has a parent, and
  // made once: a second one would watch the same strip twice. Calling this before the sheet is
  // placed still returns the strip, but leaves it unwatched until a later call.
  if (parentWidget() && !asked) asked = new SheetRows::AskedStrip(info->parentWidget(), info, parentWidget(), rows);
  return info->parentWidget();
}

QString ThermalSheet::InfoLine() const {
  return info ? info->text() : QString();
}

// One line for each entry, in the order the rows were drawn, since said is appended to while the
// page is filled.
QString ThermalSheet::WhatItSays() const {
  return said.join(QLatin1Char('\n'));
}

bool ThermalSheet::FocusControl(const QString& name, QString& reason) {
  return SheetRows::Reach(this, info, "row", "thermal sheet", name, reason);
}

// ---- blocks ----

void ThermalSheet::DrawSummary(const ThermalRecord& record) {
  const ThermalField& t = record.temperature;
  // A peak that sits on a fixed temperature is an input coming back, not a result, so it loses the
  // headline colour and is shown muted.
  const bool given = t.peakIsHeld;
  Heading(QStringLiteral("Summary"));
  // Temperatures whose heat does not balance are no settled answer: said before them.
  if (const QString unsettled = ThermalNotSettledSaid(record); !unsettled.isEmpty())
    ReasonedRow(QStringLiteral("ThermalNotSettled"), QStringLiteral("Warning"), unsettled,
                ThermalNotSettledWhy(record), QColor(239, 53, 53));
  ReasonedRow(QStringLiteral("ThermalSummaryPeak"), QStringLiteral("Max Temperature"), ThermalPeakValueText(t),
              QStringLiteral("Hottest node in the mesh. See Temperature below for convergence."),
              given ? kThermalMuted : kThermalHeadline);
  // Beside the peak, at the peak's four significant figures: "43 °C" by "65.95 °C" read as
  // two rules for one kind of figure.
  Row(QStringLiteral("Mean Temperature"), t.hasMeanC ? Figure(t.meanC, QStringLiteral("C"), 4) : RecordFields::kNone,
      kThermalNormal);
  // These two rows and the limits row take their wording from shared sentence functions, not from
  // text built here, so a change of wording belongs there.
  Row(QStringLiteral("Load Case"), ThermalLoadCaseSaid(record), kThermalNormal);
  Row(QStringLiteral("Model"), ThermalModelSaid(record), kThermalNormal);
  ReasonedRow(QStringLiteral("ThermalSummaryLimits"), QStringLiteral("Limits"), ThermalLimitsSaid(record),
              QStringLiteral("Results are valid for this mesh. Refine the mesh to check convergence."),
              kThermalMuted);
}

void ThermalSheet::DrawTemperature(const ThermalRecord& record) {
  const ThermalField& t = record.temperature;
  Heading(QStringLiteral("Temperature"));
  // The same function words this row and the peak in the summary, so the two cannot show different
  // figures for one peak. Here an unheld peak has the plain colour, as the headline colour is kept
  // for the top of the page.
  ReasonedRow(QStringLiteral("ThermalPeak"), QStringLiteral("Max"), ThermalPeakValueText(t),
              QStringLiteral("Hottest node in the mesh. A peak on a fixed face is the temperature it is held at, "
                             "not a solved value."),
              t.peakIsHeld ? kThermalMuted : kThermalNormal);
  ReasonedRow(QStringLiteral("ThermalMin"), QStringLiteral("Min"), Figure(t.minC, QStringLiteral("C"), 4),
              QStringLiteral("Coldest node in the mesh."), kThermalNormal);
  // The flag is asked and not the number, since 0 °C is a possible mean. The dash comes with its
  // own reason.
  if (t.hasMeanC)
    ReasonedRow(QStringLiteral("ThermalMean"), QStringLiteral("Mean"), Figure(t.meanC, QStringLiteral("C"), 4),
                QStringLiteral("Mean over mesh nodes, not a volume average."), kThermalNormal);
  else
    ReasonedRow(QStringLiteral("ThermalMean"), QStringLiteral("Mean"), RecordFields::kNone,
                QStringLiteral("No node temperatures were returned."), kThermalMuted);
}

// A steady study gets no heading either, so nothing on its page hints at time steps.
void ThermalSheet::DrawTransient(const ThermalRecord& record) {
  if (!record.hasTransient) return;
  Heading(QStringLiteral("Transient"));
  ReasonedRow(QStringLiteral("ThermalTransientQualification"), QStringLiteral("Limits"),
              ThermalTransientQualification(record), QStringLiteral("Transient analysis limits."),
              kThermalQualification);
  ReasonedRow(QStringLiteral("ThermalTransientRun"), QStringLiteral("Time Stepping"),
              QStringLiteral("%1 s, %2 s steps, from %3")
                  .arg(Figures::Places(record.seconds, 4, Figures::Zeros::Keep),
                       Figures::Places(record.stepSeconds, 4, Figures::Zeros::Keep), In(record.initialC, "C")),
              QStringLiteral("End time, time step and initial temperature, as entered."), kThermalNormal);
  // One row for each recorded time, numbered from 1 in the record's order. A point has flags of
  // its own for a held peak and for its mean, so one row can be muted or carry a dash while its
  // neighbours do not.
  for (qsizetype i = 0; i < record.transientPoints.size(); ++i) {
    const ThermalTransientPoint& point = record.transientPoints[i];
    ReasonedRow(QStringLiteral("ThermalTransientPoint%1").arg(i + 1),
                QStringLiteral("t=%1 s").arg(Figures::Places(point.timeS, 4, Figures::Zeros::Keep)),
                // Figure first and at the peak's four significant figures, as the steady rows.
                QStringLiteral("Max %1   %2, mean %3")
                    .arg(Figure(point.peakC, QStringLiteral("C"), 4), ThermalTransientPointQualifier(point),
                         point.hasMeanC ? Figure(point.meanC, QStringLiteral("C"), 4) : RecordFields::kNone),
                QStringLiteral("Same limits as the steady-state peak. A single time step has no mesh convergence "
                               "figure."),
                point.peakIsHeld ? kThermalMuted : kThermalNormal);
  }
}

// The return after the None row also leaves out the heat source mean, which would have no face to
// refer to.
void ThermalSheet::DrawPower(const ThermalRecord& record) {
  if (!record.hasPower) {
    ReasonedRow(QStringLiteral("ThermalPower"), QStringLiteral("Heat Source"), QStringLiteral("None"),
                QStringLiteral("No heat source in this study."), kThermalMuted);
    return;
  }
  // Total, node count and share are printed as the record gives them; nothing is divided here. For
  // 10 W over 50 nodes an even share is 0.2 W each, a quick check when the row is in doubt.
  ReasonedRow(QStringLiteral("ThermalPower"), QStringLiteral("Heat Source"),
              QStringLiteral("%1 over %2, %3 each")
                  .arg(In(record.askedW, "W"), Plural(record.powerNodeCount, QStringLiteral("node"),
                                                      QStringLiteral("nodes")),
                       In(record.perNodeW, "W")),
              QStringLiteral("Total power divided evenly over the face nodes."), kThermalNormal);
  if (record.hasPowerMeanC)
    ReasonedRow(QStringLiteral("ThermalPowerMean"), QStringLiteral("Heat Source Mean"), In(record.powerMeanC, "C"),
                QStringLiteral("Mean temperature on the heat source face. Use this value when the peak is on this "
                               "face."),
                kThermalNormal);
  else
    ReasonedRow(QStringLiteral("ThermalPowerMean"), QStringLiteral("Heat Source Mean"), RecordFields::kNone,
                QStringLiteral("No temperature was returned for the heat source face."), kThermalMuted);
}

// A record without a balance and one that balances exactly must not look alike: the first gets a
// dash and its reason, the second goes on to the comparison below with an offset of 0.
void ThermalSheet::DrawBalance(const ThermalRecord& record) {
  if (!record.hasBalanceOffW) {
    ReasonedRow(QStringLiteral("ThermalBalance"), QStringLiteral("Heat Balance Error"), RecordFields::kNone,
                QStringLiteral("The record states no heat balance, so heat in and out were not compared."),
                kThermalMuted);
    return;
  }
  // Above 0 this is the allowed offset in watts. 0 or less means that no limit applies, and the
  // row then says why the figure is no balance.
  const double limit = ThermalBalanceToleranceW(record);
  const double off = record.balanceOffW;
  QString reason;
  bool normal = false;
  if (limit > 0) {
    reason = QStringLiteral("Heat in through all loads plus heat out through fixed temperatures, against the %1 "
                            "balance limit.")
                 .arg(ThermalBalanceAllowedSaid(record));
    // The offset is signed, so its size is compared. With a limit of 0.5 W, -0.3 W is normal,
    // while 0.5 W itself is muted because the test is strict. An offset that is not a number fails
    // the test and is muted too.
    normal = limit > std::fabs(off);
  } else {
    reason = QStringLiteral("Heat in through all loads plus heat out through fixed temperatures. A transient study "
                            "stores heat, so this is not a balance.");
    // With no limit to hold it against, the figure counts as normal when it is nought but for
    // rounding, under a billionth of a watt.
    normal = std::fabs(off) < 1e-9;
  }
  // In the words of the Result Summary and the report: a figure beside "0 W within
  // tolerance" read as two answers, and a bare "0 W" as if no heat flowed.
  ReasonedRow(QStringLiteral("ThermalBalance"), QStringLiteral("Heat Balance Error"), ThermalBalanceSaid(record),
              reason, normal ? kThermalNormal : kThermalMuted);
}

namespace {
// The row keeps the solver's code, as the record and the report name it; the reason says
// the shape a designer reads, as the stress sheet's mesh row does beside its code.
QString ThermalMeshWhy(const QString& elementType) {
  // A code without a known shape leaves the general sentence by itself, so the strip does not show
  // an unfinished "elements are".
  const QString why = QStringLiteral("Mesh statistics before the solve.");
  const QString shape = ElementShapeSaid(elementType);
  return shape.isEmpty() ? why : QStringLiteral("%1 %2 elements are %3.").arg(why, elementType, shape);
}
}  // namespace

void ThermalSheet::DrawBodies(const ThermalRecord& record) {
  Heading(QStringLiteral("Mesh and Bodies"));
  ReasonedRow(QStringLiteral("ThermalMesh"), QStringLiteral("Mesh"),
              QStringLiteral("%1, %2 (%3), %4, order %5")
                  .arg(Plural(record.meshNodes, QStringLiteral("node"), QStringLiteral("nodes")),
                       Plural(record.meshElements, QStringLiteral("element"), QStringLiteral("elements")),
                       record.elementType, FigureSheet(record.sizeMm, QStringLiteral("mm")),
                       QString::number(record.order)),
              ThermalMeshWhy(record.elementType), kThermalNormal);
  // The field and its reason come from the members Show has set, while hasField is the record's
  // own word. The pick object is passed by reference so that the rows can be armed for colouring,
  // and a click on one comes back through FieldPicked.
  SheetRows::FieldRows(page, rows, said, info, QStringLiteral("Thermal"), record.hasField, field, fieldWhy,
                       *fieldPick);
  // One body has nothing to be bonded to: a bare "no" beside it read as a fault.
  ReasonedRow(QStringLiteral("ThermalFragmented"), QStringLiteral("Bonded"),
              QStringLiteral("%1, %2")
                  .arg(Plural(record.meshBodies, QStringLiteral("body"), QStringLiteral("bodies")),
                       record.meshBodies <= 1 ? QStringLiteral("nothing to bond to")
                       : record.fragmented    ? QStringLiteral("yes")
                                              : QStringLiteral("no")),
              QStringLiteral("Whether bodies share nodes. Unbonded bodies do not exchange heat."), kThermalNormal);
  // Each shared face pair becomes one piece of a single row, such as "Body 1 / Body 2: 120", with
  // semicolons between them. The body numbers are the record's own.
  if (!record.interfaces.isEmpty()) {
    QStringList shared;
    for (const ThermalInterface& interface : record.interfaces)
      shared << QStringLiteral("Body %1 / Body %2: %3")
                    .arg(QString::number(interface.first), QString::number(interface.second),
                         Figures::Whole(interface.sharedNodes));
    ReasonedRow(QStringLiteral("ThermalShared"), QStringLiteral("Shared Nodes"), shared.join(QStringLiteral("; ")),
                QStringLiteral("Mesh nodes on both sides of a shared face."), kThermalNormal);
  } else if (record.meshBodies > 1) {  // one body shares nodes with nothing: no row of "-" for it
    ReasonedRow(QStringLiteral("ThermalShared"), QStringLiteral("Shared Nodes"), QStringLiteral("0"),
                QStringLiteral("Two bodies without shared nodes are refused, so this study has one body."),
                kThermalMuted);
  }

  for (qsizetype i = 0; i < record.bodies.size(); ++i) {
    const ThermalBody& body = record.bodies[i];
    // Bodies count from 1 on the page and in the row names: index 0 is "Body 1" and ThermalBody1,
    // and the rows of its tables begin with the same name.
    const QString k = QString::number(i + 1);
    // A figure the record leaves out is not a zero of this body's. A steady study reads no
    // density or specific heat, so the engine need not write them, whatever the form held;
    // a transient one without them was refused, and a dash stands for what is missing.
    const QString unused = record.hasTransient ? RecordFields::kNone : QStringLiteral("not used in a steady study");
    const QString density = body.hasDensity ? In(body.densityKgM3, "kg/m3") : unused;
    const QString heat = body.hasSpecificHeat ? In(body.specificHeatJkgK, "J/kg/K") : unused;
    // The engine gives a body's volume where it cuts the part into several; a part of one
    // body is its whole, whose volume the part's own facts say.
    const QString volume =
        body.hasVolume ? QStringLiteral("%1   ").arg(FigureSheet(body.volumeMm3, QStringLiteral("mm3"))) : QString();
    // Two templates joined by the plus sign, each with numbering of its own, so %1 in the second
    // is the density and not the material. The volume brings its own trailing spaces, which is why
    // %5 and %6 touch: an empty volume leaves no hole. Each template is filled in one call, so a
    // percent sign in a material name is not taken for a place to fill.
    const QString value =
        QStringLiteral("%1, %2   %3, %4   %5%6 to %7, mean %8")
            .arg(body.materialName.isEmpty() ? QStringLiteral("(typed, no card)") : MaterialCardShown(body.materialName),
                 In(body.conductivityWmK, "W/m/K"),
                 Plural(body.elements, QStringLiteral("element"), QStringLiteral("elements")),
                 Plural(body.nodes, QStringLiteral("node"), QStringLiteral("nodes")),
                 volume, In(body.minC, "C"), In(body.maxC, "C"),
                 body.hasMeanC ? In(body.meanC, "C") : RecordFields::kNone) +
        QStringLiteral("   density %1, specific heat %2").arg(density, heat);
    ReasonedRow(QStringLiteral("ThermalBody%1").arg(k), QStringLiteral("Body %1").arg(k), value,
                QStringLiteral("Measured over this body's nodes and elements. Density and specific heat apply to "
                               "transient studies only."),
                kThermalNormal);
    if (body.hasConductivityByC)
      ReasonedRow(QStringLiteral("ThermalBody%1ConductivityByC").arg(k), QStringLiteral("Body %1  k(T)").arg(k),
                  ThermalConductivityByCValueText(body.conductivityByC), ThermalConductivityQualification(record),
                  kThermalNormal);
    // A small table for the three optional material curves, so one loop draws them alike. The
    // entries refer to the tables inside body and do not outlive this turn of the loop. A further
    // curve needs one more line, with a row name suffix that is not yet in use.
    const struct {
      const ThermalTable& table;
      const char* rowName;
      const char* symbol;
      const char* unit;
    } tables[] = {{body.youngsModulusByC, "ModulusByC", "E(T)", "MPa"},
                  {body.expansionByC, "ExpansionByC", "alpha(T)", "1/K"},
                  {body.yieldByC, "YieldByC", "Yield(T)", "MPa"}};
    for (const auto& each : tables) {
      // A curve the body does not have gets no row, unlike a missing mean or heat flow: it is an
      // extra of some materials, and a dash for it on every body would fill the page.
      if (!each.table.present) continue;
      ReasonedRow(QStringLiteral("ThermalBody%1%2").arg(k, QLatin1String(each.rowName)),
                  QStringLiteral("Body %1  %2").arg(k, QLatin1String(each.symbol)),
                  ThermalMaterialTableValueText(each.table, QLatin1String(each.unit)),
                  ThermalMaterialQualification(record), kThermalNormal);
    }
  }
}

// Goes in three stages: no stress, no block; stress without a factor of safety, just the two rows
// of limits; with one, the factor and its place as well. The second stage still says in its reason
// why strength was not checked.
void ThermalSheet::DrawStrength(const ThermalRecord& record) {
  if (!record.hasStress) return;
  Heading(QStringLiteral("Strength at Temperature"));
  ReasonedRow(QStringLiteral("ThermalMaterialQualification"), QStringLiteral("Limits"),
              ThermalMaterialQualification(record), QStringLiteral("Temperature-dependent material limits."),
              kThermalQualification);
  ReasonedRow(QStringLiteral("ThermalYieldQualification"), QStringLiteral("Yield"), ThermalYieldQualification(record),
              record.hasFactorOfSafety
                  ? QStringLiteral("Compared node by node: the yield strength at each node's temperature against its "
                                   "von Mises stress.")
                  : QStringLiteral("No temperature-dependent yield strength defined. Strength not checked."),
              kThermalQualification);
  if (!record.hasFactorOfSafety) return;
  const ThermalFactorOfSafetyAtTemperature& factor = record.factorOfSafetyAtTemperature;
  // A factor under 1 means that stress is above yield at that node: 200 MPa of yield against 250
  // MPa gives 0.8 and a muted row. Exactly 1 keeps the plain colour.
  ReasonedRow(QStringLiteral("ThermalFactorOfSafety"), QStringLiteral("Factor of Safety"),
              ThermalFactorOfSafetyValueText(factor),
              QStringLiteral("Smallest ratio of yield strength at the node temperature to von Mises stress at that "
                             "node."),
              factor.min < 1 ? kThermalMuted : kThermalNormal);
  // The place has its own flag, so a factor can be shown without one. A position of 0, 0, 0 is a
  // real point of the part and could not stand for a missing place.
  if (factor.hasAt)
    ReasonedRow(QStringLiteral("ThermalFactorOfSafetyAt"), QStringLiteral("Location"), Vector(factor.atMm),
                QStringLiteral("Location of the smallest ratio, in the part's own axes."), kThermalNormal);
  else
    ReasonedRow(QStringLiteral("ThermalFactorOfSafetyAt"), QStringLiteral("Location"), RecordFields::kNone,
                QStringLiteral("Location not available."), kThermalMuted);
}

void ThermalSheet::DrawMelting() {
  ReasonedRow(QStringLiteral("ThermalMelting"), QStringLiteral("Melting"), ThermalMeltingValue(),
              ThermalMeltingReason(), kThermalMuted);
}

// The four kinds of boundary follow one pattern: the heading, then either a None row with its
// reason or one row for each entry, numbered from 1. No return is needed after the None row, as
// the loop over an empty list does nothing.
void ThermalSheet::DrawBoundaries(const ThermalRecord& record) {
  // The value is turned to text just where the flag holds, so what stands in an unset field does
  // not reach the page.
  auto orNone = [](bool has, double value, const char* unit) { return has ? In(value, unit) : RecordFields::kNone; };
  // Name and reason are read as Latin-1, so the sentences passed here have to stay plain ASCII.
  auto none = [this](const QString& name, const char* rowName, const char* reason) {
    ReasonedRow(QLatin1String(rowName), name, QStringLiteral("None"), QLatin1String(reason), kThermalMuted);
  };

  Heading(QStringLiteral("Fixed Temperatures"));
  if (record.holds.isEmpty())
    none(QStringLiteral("Fixed Temperatures"), "ThermalHolds",
         "No fixed temperature: the field is set by convection or radiation.");
  for (qsizetype i = 0; i < record.holds.size(); ++i) {
    // The heat is worded as heat out, where the other three kinds say heat in, so signs are not to
    // be compared across these sections without turning one of them.
    const ThermalHold& hold = record.holds[i];
    ReasonedRow(QStringLiteral("ThermalHold%1").arg(i + 1), QStringLiteral("Fixed Temperature %1").arg(i + 1),
                // A hold the record places nowhere ends at its heat, not at a dangling "at -".
                QStringLiteral("%1, %2, heat out %3%4")
                    .arg(In(hold.temperatureC, "C"),
                         Plural(hold.nodeCount, QStringLiteral("node"), QStringLiteral("nodes")),
                         In(hold.heatOutW, "W"),
                         hold.hasAt ? QStringLiteral(", at %1").arg(Vector(hold.atMm)) : QString()),
                QStringLiteral("Mesh nodes on this face, held at this temperature."), kThermalNormal);
  }

  Heading(QStringLiteral("Convection"));
  if (record.films.isEmpty()) none(QStringLiteral("Convection"), "ThermalFilms", "No convection in this study.");
  for (qsizetype i = 0; i < record.films.size(); ++i) {
    const ThermalFilm& film = record.films[i];
    // Carries its own leading spaces, so a film that shares no face ends at its mean.
    const QString shared = film.sharedWith.isEmpty()
                               ? QString()
                               : QStringLiteral("   shared with %1").arg(film.sharedWith.join(QStringLiteral(", ")));
    // Where loads share faces the solver's heat cannot be split between them, so hasHeatInW turns
    // both the figure into a dash and the reason into the cause. The two tests have to stay on the
    // same flag.
    ReasonedRow(QStringLiteral("ThermalFilm%1").arg(i + 1), QStringLiteral("Convection %1").arg(i + 1),
                QStringLiteral("%1 at %2, %3, %4, heat in %5, mean %6%7")
                    .arg(In(film.filmWm2K, "W/m2/K"), In(film.ambientC, "C"),
                         Plural(film.faces, QStringLiteral("face"), QStringLiteral("faces")),
                         FigureSheet(film.areaMm2, QStringLiteral("mm2")), orNone(film.hasHeatInW, film.heatInW, "W"),
                         orNone(film.hasMeanC, film.meanC, "C"), shared),
                film.hasHeatInW
                    ? QStringLiteral("Heat flow from the solver section output.")
                    : QStringLiteral("Another load shares these faces, so only the combined heat is available."),
                kThermalNormal);
  }

  Heading(QStringLiteral("Heat Flux"));
  if (record.fluxes.isEmpty()) none(QStringLiteral("Heat Flux"), "ThermalFluxes", "No heat flux in this study.");
  for (qsizetype i = 0; i < record.fluxes.size(); ++i) {
    const ThermalFlux& flux = record.fluxes[i];
    // Puts the heat found beside the heat asked for and leaves the judgement to the reader. As a
    // check by hand, 1000 W/m2 over 500 mm2, which is 0.0005 m2, comes to 0.5 W.
    ReasonedRow(QStringLiteral("ThermalFlux%1").arg(i + 1), QStringLiteral("Heat Flux %1").arg(i + 1),
                QStringLiteral("%1, %2, %3, heat in %4 against %5 asked, mean %6")
                    .arg(In(flux.fluxWm2, "W/m2"),
                         Plural(flux.faces, QStringLiteral("face"), QStringLiteral("faces")),
                         FigureSheet(flux.areaMm2, QStringLiteral("mm2")), orNone(flux.hasHeatInW, flux.heatInW, "W"),
                         In(flux.askedW, "W"), orNone(flux.hasMeanC, flux.meanC, "C")),
                QStringLiteral("Heat flux per unit area, positive into the part."), kThermalNormal);
  }

  Heading(QStringLiteral("Radiation"));
  if (record.radiations.isEmpty())
    none(QStringLiteral("Radiation"), "ThermalRadiations", "No radiation in this study.");
  for (qsizetype i = 0; i < record.radiations.size(); ++i) {
    const ThermalRadiation& radiation = record.radiations[i];
    ReasonedRow(QStringLiteral("ThermalRadiation%1").arg(i + 1), QStringLiteral("Radiation %1").arg(i + 1),
                QStringLiteral("Emissivity %1   ambient %2, %3, %4, heat in %5, mean %6")
                    .arg(ThermalEmissivityValueText(radiation.emissivity), In(radiation.surroundC, "C"),
                         Plural(radiation.faces, QStringLiteral("face"), QStringLiteral("faces")),
                         FigureSheet(radiation.areaMm2, QStringLiteral("mm2")),
                         orNone(radiation.hasHeatInW, radiation.heatInW, "W"),
                         orNone(radiation.hasMeanC, radiation.meanC, "C")),
                QStringLiteral("Emissivity as entered; the material library has none."), kThermalNormal);
  }
}

// Also runs for a record that was not solved, so each row here has words for that case or for a
// value left empty.
void ThermalSheet::DrawDetails(const ThermalRecord& record) {
  Heading(QStringLiteral("Details"));
  Row(QStringLiteral("Name"), record.name, kThermalNormal);
  // Takes off the folder and the last suffix alone: "parts/bracket.v2.step" is shown as
  // "bracket.v2". An empty path gives an empty name, and the row then shows a dash.
  const QString part = QFileInfo(record.ofPath).completeBaseName();
  ReasonedRow(QStringLiteral("ThermalOf"), QStringLiteral("Part"), part.isEmpty() ? RecordFields::kNone : part,
              QStringLiteral("Part this study was solved on."), kThermalNormal);
  Row(QStringLiteral("Solver"), record.engine, kThermalQualification);
  // The tools the engine ran, named as the stress page names them.
  QStringList tools;
  // A tool whose version the record leaves empty is not named, and with neither of them there is
  // no row. With both, they are joined by a comma, CalculiX first.
  if (!record.ranOnCcx.isEmpty()) tools << QStringLiteral("CalculiX %1").arg(record.ranOnCcx);
  if (!record.ranOnGmsh.isEmpty()) tools << QStringLiteral("gmsh %1").arg(record.ranOnGmsh);
  if (!tools.isEmpty())
    ReasonedRow(QStringLiteral("ThermalTools"), QStringLiteral("Tools"), tools.join(QStringLiteral(", ")),
                QStringLiteral("The mesher and solver the engine ran, by the versions it says."), kThermalQualification);
  // One row says whether the solve stood, and when where the record says so: a time the
  // record lacks beside a "yes" read as two answers to the one question.
  const bool timed = record.solved && !record.recordedAt.isEmpty();
  // A solve that ran to a field whose heat does not balance is no settled answer.
  const bool unsettled = record.solved && ThermalOutOfBalance(record);
  // Three answers: the recorded time, "yes" for a solve without one, "no" for a failed one. A time
  // on an unsolved record is not shown, because timed asks for solved as well.
  const QString solvedSaid = timed ? record.recordedAt : record.solved ? QStringLiteral("yes") : QStringLiteral("no");
  // An unbalanced solve is told before the time, in value and reason both: a solved record without
  // a time reads "yes, not settled: heat in and out differ by" and the offset. The colour looks at
  // solved alone, so here the words carry the warning.
  ReasonedRow(QStringLiteral("ThermalSolved"), QStringLiteral("Solved"),
              unsettled ? QStringLiteral("%1, not settled: heat in and out differ by %2")
                              .arg(solvedSaid, ThermalBalanceOffSaid(record))
                        : solvedSaid,
              unsettled       ? ThermalNotSettledWhy(record)
              : timed         ? QStringLiteral("Date and time of the solve.")
              : record.solved ? QStringLiteral("The solve stood; the record does not say when it ran.")
                              : QStringLiteral("Lists the mismatches that prevented a solution."),
              record.solved ? kThermalNormal : kThermalMuted);
}

void ThermalSheet::DrawUnshown(const ThermalRecord& record) {
  QStringList names = record.notDrawn;
  // The prefix tells a member of the mesh or stress part from one of the same name at the top: a
  // name x becomes "mesh.x". It is added before the sort, so that each part's members stand
  // together.
  for (const QString& name : record.meshNotDrawn) names << QStringLiteral("mesh.%1").arg(name);
  for (const QString& name : record.stressNotDrawn) names << QStringLiteral("stress.%1").arg(name);
  // With everything shown there is nothing to list: "Not Shown: None" read as a fact
  // about the study rather than about this page.
  if (names.isEmpty()) return;
  // By character code, so a capitalised member stands before the lower-case ones.
  std::sort(names.begin(), names.end());
  // Written after the empty check, since a heading once drawn would stay on the page with no row
  // under it.
  Heading(QStringLiteral("Not Shown"));
  ReasonedRow(QStringLiteral("ThermalUnshown"), QStringLiteral("Not Shown"), names.join(QStringLiteral(", ")),
              QStringLiteral("Result fields without a row on this page."), kThermalQualification);
}
