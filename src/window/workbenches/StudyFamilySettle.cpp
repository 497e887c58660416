#include "window/workbenches/StudyFamily.h"

#include "common/EngineWords.h"
#include "common/Figures.h"
#include "common/Samples.h"
#include "common/HandId.h"
#include "records/MeshAnswer.h"
#include "records/StudyPlan.h"
#include "records/ThermalPlan.h"
#include "records/StudySentences.h"
#include "sheets/ResultFigure.h"
#include "sheets/ThermalSheet.h"
#include "studies/RecordDock.h"
#include "studies/StudyBeside.h"
#include "studies/ResultPanel.h"
#include "studies/StudyPanel.h"
#include "studies/StudyResultFigures.h"
#include "studies/StudySheet.h"
#include "studies/StudyStepsView.h"
#include "studies/ThermalPanel.h"
#include "commands/ToolRow.h"
#include "viewport/ViewportWidget.h"
#include "partfacts/PartSession.h"
#include "window/PartOnSession.h"
#include "window/workbenches/StudyContext.h"
#include "window/workbenches/StudyFaceDoors.h"

#include <QAction>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <utility>

// The results pages of the stress and thermal studies in the Results dock, and what the
// window shows when a solve settles.

namespace {

// A set-up without the faces it names: what a set-up read back on a part whose faces were
// found again under other tokens still holds as it was written.
QJsonValue SetUpBesideItsFaces(const QJsonValue& value) {
  if (value.isArray()) {
    QJsonArray each;
    for (const QJsonValue& item : value.toArray()) each.append(SetUpBesideItsFaces(item));
    return each;
  }
  if (!value.isObject()) return value;
  QJsonObject rest;
  const QJsonObject object = value.toObject();
  for (auto it = object.constBegin(); it != object.constEnd(); ++it)
    if (it.key() != QLatin1String("faces")) rest.insert(it.key(), SetUpBesideItsFaces(it.value()));
  return rest;
}

// Whether the set-up is the study a sample's copy ships, as the panel read it back: its
// faces by the names the part's session gives them, its load, material and mesh as the
// shipped spec has them. Kept nowhere else yet, it is no one's edit, and the shipped spec
// holds it already.
bool SampleStudyAsShipped(const QString& subject, const QJsonObject& kept) {
  const QFileInfo part(subject);
  const Sample* sample = Samples::CopiedAt(part.absolutePath(), Samples::CopyParent());
  const QString specName = sample ? Samples::StudySpecOf(*sample, QStringLiteral("stress")) : QString();
  if (specName.isEmpty()) return false;
  const QJsonObject shipped = ReadStudyFiles(subject, specName, QString()).spec;
  if (shipped.isEmpty()) return false;
  const auto same = [&](const QJsonObject& a, const QJsonObject& b, std::initializer_list<const char*> keys) {
    return std::all_of(keys.begin(), keys.end(), [&](const char* key) {
      return a.value(QLatin1String(key)) == b.value(QLatin1String(key));
    });
  };
  const auto facesAlike = [&](const char* block) {
    const QJsonObject a = kept.value(QLatin1String(block)).toObject();
    const QJsonObject b = shipped.value(QLatin1String(block)).toObject();
    return same(a, b, {"kind", "forceN", "pressureMPa", "holds"}) &&
           a.value(QLatin1String("faces")).toArray().size() == b.value(QLatin1String("faces")).toArray().size();
  };
  return same(kept, shipped, {"name", "of", "material", "meshSizeMm", "loadCases", "materials"}) &&
         facesAlike("restraint") && facesAlike("load");
}

// The folder a settled record lies in: the run folder, else the folder of its part.
QString SettledRecordFolder(const QString& runFolder, const QString& partPath) {
  if (!runFolder.isEmpty()) return runFolder;
  return QFileInfo(partPath).absolutePath();
}

// A failed run shows what the engine printed, else the panel's own sentence.
// The engine's own lines are the refusal when they are what the panel said (an engine
// that refused and wrote no record); after a crash they are only its progress, and the
// window's sentence says what happened.
QString SettledFailureText(const QStringList& engineLines, const QString& said) {
  return !engineLines.isEmpty() && engineLines.join(QLatin1Char(' ')) == said ? engineLines.join(QLatin1Char('\n'))
                                                                               : said;
}

// What of a part's spec a stress result was solved from: its shape. The part's material
// is the card the study panel gave it, which the study carries in its own set-up, so a
// material written into the part after the solve leaves the result as it was.
// What the part in hand measures now, as its session last said.
QJsonObject PartMeasuredNow(StudyContext& window) {
  return window.PartInHand().lastAnswer.value(QLatin1String("measured")).toObject();
}

// Whether the heat set-up stands as the person made it, to hold a result against.
bool HeatSetUpStands(const ThermalPanel& panel) {
  return !panel.RestoringSetup() && (panel.Measured() || panel.SubjectPath().isEmpty());
}

// Figures alike within what a unit shown and typed back can leave (68 °F is 20 °C).
bool HeatValuesDiffer(const QJsonValue& a, const QJsonValue& b) {
  if (a.isDouble() && b.isDouble())
    return std::abs(a.toDouble() - b.toDouble()) > 1e-9 * std::max({1.0, std::abs(a.toDouble()), std::abs(b.toDouble())});
  if (a.isObject() && b.isObject()) {
    const QJsonObject x = a.toObject();
    const QJsonObject y = b.toObject();
    if (x.keys() != y.keys()) return true;
    for (auto it = x.begin(); it != x.end(); ++it)
      if (HeatValuesDiffer(it.value(), y.value(it.key()))) return true;
    return false;
  }
  if (a.isArray() && b.isArray()) {
    const QJsonArray x = a.toArray();
    const QJsonArray y = b.toArray();
    if (x.size() != y.size()) return true;
    for (qsizetype i = 0; i < x.size(); ++i)
      if (HeatValuesDiffer(x.at(i), y.at(i))) return true;
    return false;
  }
  return a != b;
}

// Whether the heat set-up now is another than a result was solved with: every figure and
// choice of it counts, but not the study's name nor the part's path, which name the
// result and do not make it.
bool HeatSetUpDiffers(QJsonObject now, QJsonObject solved) {
  for (const char* key : {"name", "of"}) {
    now.remove(QLatin1String(key));
    solved.remove(QLatin1String(key));
  }
  return HeatValuesDiffer(now, solved);
}

// Figures alike as a record and a set-up carry them: the engine writes fewer digits.
bool HeatFiguresAlike(double a, double b) {
  return std::abs(a - b) <= 1e-6 * std::max({1.0, std::abs(a), std::abs(b)});
}

// Whether the heat set-up now asks for other than a result read back from beside its part
// was solved with, as far as its record tells: the temperatures held, the films, the heat
// put in, the card of the part or of each body (known by the point inside it), the mesh
// and the time. The set-up beside the part is kept as it is edited, so it may be newer
// than the record saved with it, as the stress result is judged by its record's own load
// and materials.
bool HeatSetUpOtherThanRecorded(const QJsonObject& now, const ThermalRecord& record) {
  const auto figure = [](const QJsonObject& block, const char* key) { return block.value(QLatin1String(key)).toDouble(); };
  const QJsonArray holds = now.value(QLatin1String("holds")).toArray();
  if (holds.size() != record.holds.size()) return true;
  for (qsizetype i = 0; i < holds.size(); ++i)
    if (!HeatFiguresAlike(figure(holds.at(i).toObject(), "temperatureC"), record.holds.at(i).temperatureC)) return true;
  const QJsonArray films = now.value(QLatin1String("films")).toArray();
  if (films.size() != record.films.size()) return true;
  for (qsizetype i = 0; i < films.size(); ++i)
    if (!HeatFiguresAlike(figure(films.at(i).toObject(), "filmWm2K"), record.films.at(i).filmWm2K) ||
        !HeatFiguresAlike(figure(films.at(i).toObject(), "ambientC"), record.films.at(i).ambientC))
      return true;
  const QJsonArray fluxes = now.value(QLatin1String("fluxes")).toArray();
  if (fluxes.size() != record.fluxes.size()) return true;
  for (qsizetype i = 0; i < fluxes.size(); ++i)
    if (!HeatFiguresAlike(figure(fluxes.at(i).toObject(), "fluxWm2"), record.fluxes.at(i).fluxWm2)) return true;
  const QJsonObject power = now.value(QLatin1String("power")).toObject();
  if (power.isEmpty() == record.hasPower) return true;
  if (record.hasPower && !HeatFiguresAlike(figure(power, "powerW"), record.askedW)) return true;
  const QJsonArray bodies = now.value(QLatin1String("materials")).toArray();
  if (!bodies.isEmpty() || record.bodies.size() > 1) {
    if (bodies.size() != record.bodies.size()) return true;
    for (const QJsonValue& each : bodies) {
      const QJsonObject body = each.toObject();
      const QJsonArray inside = body.value(QLatin1String("insideMm")).toArray();
      const QString card = body.value(QLatin1String("material")).toObject().value(QLatin1String("name")).toString();
      const auto solved = std::find_if(record.bodies.begin(), record.bodies.end(), [&inside](const ThermalBody& was) {
        return was.hasInside && inside.size() == 3 && HeatFiguresAlike(inside.at(0).toDouble(), was.insideMm[0]) &&
               HeatFiguresAlike(inside.at(1).toDouble(), was.insideMm[1]) &&
               HeatFiguresAlike(inside.at(2).toDouble(), was.insideMm[2]);
      });
      if (solved == record.bodies.end() || card.isEmpty() || solved->materialName != card) return true;
    }
  } else if (!record.bodies.isEmpty()) {
    const QJsonObject material = now.value(QLatin1String("material")).toObject();
    const ThermalBody& solved = record.bodies.first();
    if (material.contains(QLatin1String("name"))) {
      if (solved.named && material.value(QLatin1String("name")).toString() != solved.materialName) return true;
    } else if (!HeatFiguresAlike(figure(material, "conductivityWmK"), solved.conductivityWmK)) {
      return true;
    }
  }
  if (record.sizeMm > 0 && !HeatFiguresAlike(figure(now, "meshSizeMm"), record.sizeMm)) return true;
  if (record.order > 0 && now.value(QLatin1String("elementOrder")).toInt() != record.order) return true;
  const QJsonObject timed = now.value(QLatin1String("transient")).toObject();
  if (timed.isEmpty() == record.hasTransient) return true;
  return record.hasTransient && !HeatFiguresAlike(figure(timed, "seconds"), record.seconds);
}

QJsonObject SettledShapeOf(QJsonObject spec) {
  spec.remove(QStringLiteral("material"));
  return spec;
}

// The element size and order a record says its mesh was made at. A series of meshes
// names its finest, not the size the study is set to, so only its order is told.
QJsonObject SettledMeshOf(const StudyRecord& record) {
  QJsonObject mesh;
  if (record.mesh.sizeMm > 0 && !record.hasConvergence)
    mesh.insert(QStringLiteral("meshSizeMm"), record.mesh.sizeMm);
  if (record.mesh.order > 0) mesh.insert(QStringLiteral("elementOrder"), record.mesh.order);
  return mesh;
}

// Whether the mesh set now is another than a result was made on: only what is known of
// the result's mesh is held against it, numbers as numbers (a size of 8 read back as
// 8.0 is the same size).
bool SettledMeshDiffers(const QJsonObject& now, const QJsonObject& solved) {
  for (auto it = solved.begin(); it != solved.end(); ++it) {
    const QJsonValue there = now.value(it.key());
    if (it.value().isDouble() ? !there.isDouble() || there.toDouble() != it.value().toDouble()
                              : there != it.value())
      return true;
  }
  return false;
}

// A material as a record states it: its name and the figures a solve takes from it.
QJsonObject SettledMaterialStated(const StudyMaterialRow::Material& material) {
  QJsonObject stated{{QStringLiteral("name"), material.name.trimmed()},
                     {QStringLiteral("youngsModulusMPa"), material.youngsModulusMPa},
                     {QStringLiteral("poissonsRatio"), material.poissonsRatio}};
  if (material.hasYield && material.yieldMPa > 0) stated.insert(QStringLiteral("yieldMPa"), material.yieldMPa);
  return stated;
}

// What a record says its solve took of the set-up: the load, where it is one case (every
// solve writes its load as one; a record of several tells none), and, with materials,
// the material of the part or of each body, known by the point inside it.
QJsonObject SettledStatedOf(const StudyRecord& record, bool materials) {
  QJsonObject stated;
  if (record.hasLoad && record.cases.size() <= 1) {
    const StudyTriple& force = record.load.askedForceN;
    stated.insert(QStringLiteral("load"),
                  record.load.hasPressure
                      ? QJsonObject{{QStringLiteral("pressureMPa"), record.load.pressure.pressureMPa}}
                      : QJsonObject{{QStringLiteral("forceN"), QJsonArray{force[0], force[1], force[2]}}});
  }
  if (!materials) return stated;
  if (record.materials.size() <= 1 && record.material.hasModulus) {
    StudyMaterialRow::Material whole;
    whole.name = record.material.name;
    whole.youngsModulusMPa = record.material.youngsModulusMPa;
    whole.poissonsRatio = record.material.poissonsRatio;
    whole.hasYield = record.material.hasYield;
    whole.yieldMPa = record.material.yieldMPa;
    stated.insert(QStringLiteral("material"), SettledMaterialStated(whole));
  } else if (record.materials.size() > 1) {
    QJsonArray bodies;
    for (const StudyMaterialRow& row : record.materials)
      if (row.hasInsideMm)
        bodies.append(QJsonObject{{QStringLiteral("insideMm"), QJsonArray{row.insideMm[0], row.insideMm[1], row.insideMm[2]}},
                                  {QStringLiteral("material"), SettledMaterialStated(row.material)}});
    stated.insert(QStringLiteral("materials"), bodies);
  }
  return stated;
}

// A figure as the form's box of that hand id holds it.
double SettledHeld(const StudyPanel& panel, const char* handId, double value) {
  for (const QDoubleSpinBox* box : panel.findChildren<QDoubleSpinBox*>()) {
    if (box->property("handId").toString() != QLatin1String(handId)) continue;
    const double scale = std::pow(10.0, box->decimals());
    return std::clamp(std::round(value * scale) / scale, box->minimum(), box->maximum());
  }
  return value;
}

// The set-up a result was solved with, with what its record states in place of the
// set-up's own. A material stated with the name and the figures the form holds now is the
// material now, card or typed, so that a card solved and chosen again answers it; any
// other is the figures the record states. What the record does not state is as given.
QJsonObject SettledSetUpOf(QJsonObject solved, const QJsonObject& stated, const StudyPanel& panel) {
  if (stated.isEmpty()) return solved;
  if (stated.contains(QLatin1String("load"))) {
    QJsonObject load = solved.value(QLatin1String("load")).toObject();
    const QJsonObject took = stated.value(QLatin1String("load")).toObject();
    for (auto it = took.begin(); it != took.end(); ++it) load.insert(it.key(), it.value());
    solved.insert(QStringLiteral("load"), load);
  }
  const QJsonObject now = panel.SetupNow();
  constexpr const char* kUnstated[] = {"densityKgM3", "ultimateTensileMPa", "enduranceLimitMPa", "snMPa"};
  const QJsonObject material = stated.value(QLatin1String("material")).toObject();
  if (!material.isEmpty() && solved.value(QLatin1String("material")).isObject() &&
      now.value(QLatin1String("material")).isObject()) {
    const StudyPlan form = panel.PlanNow();
    const auto figure = [&material](const char* key) { return material.value(QLatin1String(key)).toDouble(0); };
    // Until the library answers, a card's figures are not in the form yet: its name alone
    // tells it.
    const bool cardUnlisted =
        !now.value(QLatin1String("material")).toObject().contains(QLatin1String("youngsModulusMPa")) &&
        !panel.LibraryAnswered();
    const bool theFormsOwn =
        material.value(QLatin1String("name")).toString() == form.materialName.trimmed() &&
        (cardUnlisted || (SettledHeld(panel, "study.youngs", figure("youngsModulusMPa")) == form.youngsModulusMPa &&
                          SettledHeld(panel, "study.poisson", figure("poissonsRatio")) == form.poissonsRatio &&
                          SettledHeld(panel, "study.yield", figure("yieldMPa")) == form.yieldMPa));
    const QJsonObject given = solved.value(QLatin1String("material")).toObject();
    QJsonObject took = theFormsOwn ? now.value(QLatin1String("material")).toObject() : given;
    if (theFormsOwn) {
      for (const char* key : kUnstated) {
        if (given.contains(QLatin1String(key)))
          took.insert(QLatin1String(key), given.value(QLatin1String(key)));
        else
          took.remove(QLatin1String(key));
      }
    } else {
      for (const char* key : {"name", "youngsModulusMPa", "poissonsRatio", "yieldMPa"}) took.remove(QLatin1String(key));
      for (auto it = material.begin(); it != material.end(); ++it)
        if (!(it.key() == QLatin1String("name") && it.value().toString().isEmpty())) took.insert(it.key(), it.value());
    }
    solved.insert(QStringLiteral("material"), took);
  }
  // Each body's card, known by the point inside the body: a row of another name is
  // another material than the card the body has now.
  const QJsonArray rows = stated.value(QLatin1String("materials")).toArray();
  QJsonArray bodies = solved.value(QLatin1String("materials")).toArray();
  for (qsizetype i = 0; i < bodies.size() && !rows.isEmpty(); ++i) {
    QJsonObject body = bodies.at(i).toObject();
    const QJsonValue inside = body.value(QLatin1String("insideMm"));
    const auto row = std::find_if(rows.begin(), rows.end(), [&inside](const QJsonValue& each) {
      return each.toObject().value(QLatin1String("insideMm")) == inside;
    });
    if (row == rows.end()) continue;
    const QJsonObject took = row->toObject().value(QLatin1String("material")).toObject();
    if (took.value(QLatin1String("name")) == body.value(QLatin1String("material")).toObject().value(QLatin1String("name")))
      continue;
    body.insert(QStringLiteral("material"), took);
    bodies.replace(i, body);
  }
  if (!rows.isEmpty()) solved.insert(QStringLiteral("materials"), bodies);
  return solved;
}

// The thermal steps tree's result lines.
void NoteThermalAnswerInTree(ThermalPanel* panel, const ThermalRecord* solved) {
  if (!panel || !panel->StepsView()) return;
  // Only a solved record has temperatures to name; any other ending leaves the study
  // not solved, whatever an earlier run had shown.
  if (!solved) {
    panel->StepsView()->SetResults({});
    return;
  }
  // Made from the part's own record, so that new units or the part's return remake them
  // from its figures, not from whichever part was solved last.
  const double peakC = solved->temperature.peakC;
  const double minC = solved->temperature.minC;
  panel->StepsView()->SetResultsMadeBy([peakC, minC] {
    const QString celsius = QStringLiteral("C");
    return QStringList{QStringLiteral("Max Temperature\t%1").arg(Figure(peakC, celsius, 4)),
                       QStringLiteral("Min Temperature\t%1").arg(Figure(minC, celsius, 4))};
  });
}

// The nodal peak of the field drawn, when it has one of its own (not of a load case).
std::optional<double> StressNodalPeakMPa(const FieldRecord& fieldRecord) {
  const int nodal = LastFieldColumnNamed(fieldRecord, QStringLiteral("vonMisesMPa"), false);
  if (fieldRecord.read && nodal >= 0 && !fieldRecord.columns[nodal].hasCase) return fieldRecord.columns[nodal].max;
  return std::nullopt;
}

// The least of the field of factors drawn on the part, when it has one of its own. A least
// at the cap is no figure of the part's: every node stands at or past it.
std::optional<double> NodalFactorLeast(const FieldRecord& fieldRecord) {
  const int factors = fieldRecord.read ? fieldRecord.ColumnNamed(QStringLiteral("factorOfSafety")) : -1;
  if (factors < 0 || fieldRecord.columns[factors].values.isEmpty() || fieldRecord.columns[factors].hasCase ||
      !(fieldRecord.columns[factors].min < kFactorOfSafetyCap))
    return std::nullopt;
  return fieldRecord.columns[factors].min;
}

// The stress steps tree's result lines of a record, with the nodal peak of its field and
// the least of its field of factors.
QStringList StressResultLines(const StudyRecord& record, bool answered, std::optional<double> nodalMPa,
                              std::optional<double> nodalFactor) {
  QStringList lines;
  // A solve that did not stand names no figure: the steps say it is not solved.
  if (!answered) return lines;
  // "Peak" goes with the figure, as "max" does on the nodal row, so that the title is
  // no longer than the dock has room for at 1366 x 768.
  lines.append(QStringLiteral("Von Mises Stress (Element)\tpeak %1")
                   .arg(FigureRounded(record.stress.vonMisesMaxMPa, QStringLiteral("MPa"), 4)));
  if (record.displacement.hasPeak)
    lines.append(QStringLiteral("Displacement\tmax %1")
                     .arg(FigurePlain(record.displacement.peakMagnitudeMm, QStringLiteral("mm"), 4)));
  // Yield over the element peak. Where the nodal top stands above that peak, the field of
  // factors drawn on the part goes lower than it: "min 12.8" beside a nodal 11.4 was read
  // as the least and it is not, so it is then named for the peak it divides, and the
  // lowest factor is given on its own line, which draws that field.
  const bool lowerAtNodes = nodalFactor && *nodalFactor < record.stress.factorOfSafety;
  if (record.stress.hasFactorOfSafety)
    lines.append(QStringLiteral("Factor of Safety (Element)\t%1 %2")
                     .arg(lowerAtNodes ? QStringLiteral("at peak") : QStringLiteral("min"),
                          StudyFactorSaid(record.stress.factorOfSafety)));
  if (record.stress.hasFactorOfSafety && lowerAtNodes)
    lines.append(QStringLiteral("Factor of Safety (Nodal)\tmin %1").arg(StudyFactorSaid(*nodalFactor)));
  if (nodalMPa)
    lines.prepend(
        QStringLiteral("Von Mises Stress (Nodal)\tmax %1").arg(FigureRounded(*nodalMPa, QStringLiteral("MPa"), 4)));
  return lines;
}

// The solve's sentence for the info line: the convergence check's bound, which the
// Simulation panel's outcome line carries whole, goes on a line of its own, so that the
// status bar shows the solve itself and never a sentence cut halfway through the bound.
QString SolveSaidOnTheInfoLine(const StudyPanel::Settlement& settled) {
  const QString& bound = settled.bound.said;
  if (bound.isEmpty() || !settled.said.endsWith(QLatin1Char(' ') + bound)) return settled.said;
  return settled.said.chopped(bound.size() + 1) + QLatin1Char('\n') + bound;
}

// The members of a kept stress set-up that stand for a choice the person made.
constexpr const char* kKeptChoices[] = {"material", "materials", "restraint", "load", "loadCases"};

}  // namespace

void StudyFamily::BuildStudySheets() {
  RecordDock* resultsDock = window.ResultsDock();
  if (!resultsDock) return;
  // The stress sheet's page: the sheet over a bar that holds its info strip.
  auto* studyPage = new QWidget(resultsDock->PageParent());
  auto* studyLayout = new QVBoxLayout(studyPage);
  studyLayout->setContentsMargins(0, 0, 0, 0);
  studyLayout->setSpacing(0);
  studySheet = new StudySheet(studyPage);
  studyLayout->addWidget(studySheet, 1);
  auto* studyBar = new QWidget(studyPage);
  auto* studyBarLayout = new QHBoxLayout(studyBar);
  // No band of its own: the strip shows only while a reason is read on it, and the rows
  // take the room down to the dock's foot the rest of the time.
  studyBarLayout->setContentsMargins(0, 0, 0, 0);
  if (QWidget* strip = studySheet->TakeStrip()) {
    strip->setParent(studyBar);
    studyBarLayout->addWidget(strip, 1);
  } else {
    studyBarLayout->addStretch(1);
  }
  studyLayout->addWidget(studyBar, 0);
  studySheetPage = resultsDock->AddPage(studyPage);
  connect(studySheet, &StudySheet::FieldPicked, this, [this](int column) {
    QString why;
    if (!PickFieldColumn(column, why)) window.SayEngine(why, true);
  });
  // The thermal sheet's page, built the same way.
  auto* thermalPage = new QWidget(resultsDock->PageParent());
  auto* thermalLayout = new QVBoxLayout(thermalPage);
  thermalLayout->setContentsMargins(0, 0, 0, 0);
  thermalLayout->setSpacing(0);
  thermalSheet = new ThermalSheet(thermalPage);
  HandId(thermalSheet, QStringLiteral("thermal-sheet"));
  thermalLayout->addWidget(thermalSheet, 1);
  auto* thermalBar = new QWidget(thermalPage);
  auto* thermalBarLayout = new QHBoxLayout(thermalBar);
  // As the stress page's bar: no band of its own.
  thermalBarLayout->setContentsMargins(0, 0, 0, 0);
  if (QWidget* strip = thermalSheet->TakeStrip()) {
    strip->setParent(thermalBar);
    thermalBarLayout->addWidget(strip, 1);
  } else {
    thermalBarLayout->addStretch(1);
  }
  thermalLayout->addWidget(thermalBar, 0);
  thermalSheetPage = resultsDock->AddPage(thermalPage);
  connect(thermalSheet, &ThermalSheet::FieldPicked, this, [this](int column) {
    QString why;
    if (!PickFieldColumn(column, why)) window.SayEngine(why, true);
  });
  // Opened from the Window menu, the dock shows the study of the workspace in front, not
  // whichever page was on top when it was last closed: a heat solve looked at under
  // Thermal never shows the stress answer in its place.
  connect(resultsDock->toggleViewAction(), &QAction::triggered, this, [this](bool shown) {
    RecordDock* dock = window.ResultsDock();
    if (!shown || !dock) return;
    const QString now = Workspace();
    const int page = now == QLatin1String("Strength") ? studySheetPage
                     : now == QLatin1String("Thermal") ? thermalSheetPage
                                                        : -1;
    if (page < 0 || dock->CurrentPage() == page) return;
    dock->ShowPage(page);
    window.NoteSubjectNow();
  });
}

void StudyFamily::NoteStudyRecordOpen(int kind, const QString& path) {
  if (kind != 0 && kind != 1) return;
  (kind == 0 ? stressRecordPath : thermalRecordPath) = path;
  studyRecordOpenedLast = kind;
  NoteStudyReport();
}

void StudyFamily::StudySettled() {
  if (!studyPanel || !studySheet) return;
  const StudyPanel::Settlement& settled = studyPanel->LastSettlement();
  const int outcome = settled.outcome;
  if (outcome < StudyPanel::Running || outcome > StudyPanel::Unreadable) return;
  if (outcome == StudyPanel::Running) {
    window.SayEngine(settled.said, false);
    return;
  }
  const StudyRecord& record = settled.record;
  if (outcome == StudyPanel::Solved || outcome == StudyPanel::Failed) {
    const QString folder = SettledRecordFolder(settled.runFolder, record.of.path);
    shownStudyKind = QStringLiteral("Strength");
    // A record that says its solve did not stand is never drawn as an answer.
    const bool answered = outcome == StudyPanel::Solved;
    ReadFieldBeside(folder, record.of.path, answered && record.hasField, record.field);
    const QString recordPath = QDir(folder).filePath(record.name + QStringLiteral(".cadstress.json"));
    NoteStudyRecordOpen(0, recordPath);
    ResultPanel* resultPanel = window.TheResultPanel();
    PinTwoPeaks(record, window.ShownField(), resultPanel, window.Viewport());
    window.SetProbeYield(StudyYieldMPa(record));
    const QStringList notes = NotesOf(record, settled.converge, settled.convergenceRun);
    if (resultPanel) {
      resultPanel->SetNotes(notes);
      const int notesCount = int(EngineCaveats(record, settled.converge, settled.convergenceRun).size() +
                                 WindowQualifications(record).size());
      if (answered)
        resultPanel->ShowStudy(record, notesCount);
      else
        resultPanel->ShowNotSolved(record, notesCount);
    }
    NoteStudyAnswerInTree(record, answered);
    if (resultPanel) resultPanel->NoteRevision(window.RevisionSaid(record.of.sha256));
    window.ShowResultPanel(!settled.readBack);
    studySheet->Show(record, settled.converge, settled.convergenceRun, settled.convergenceWhy, window.ShownField(),
                     fieldReason);
    // Shown again later (the units changed) with the field it was shown with: by then the
    // view may show another study's field, which has no stress to head the summary.
    stressSheetAgain = [this, record, series = settled.converge, haveSeries = settled.convergenceRun,
                        whyNoSeries = settled.convergenceWhy, field = window.ShownField(), whyNoField = fieldReason] {
      if (studySheet) studySheet->Show(record, series, haveSeries, whyNoSeries, field, whyNoField);
    };
    if (outcome == StudyPanel::Failed) ShowStudySheet(true);
    // Settled while the heat study's workspace is in front: the answer waits on its own.
    KeepANewResultToItsWorkspace();
    window.NoteStudyAnswer(recordPath, answered, record.mismatches, settled.said);
  } else {
    stressSheetAgain = nullptr;
    // The field, the summary and the tree keep the result before this run: each says it
    // is that one, with the Results dock, so that none reads as this run's answer.
    const QString earlier = StressEarlierResultSaid(outcome);
    if (outcome == StudyPanel::Refused) {
      studySheet->SayRefused(QStringLiteral("Solve failed"), SettledFailureText(settled.engineLines, settled.said),
                             earlier);
    } else if (outcome == StudyPanel::Stopped || outcome == StudyPanel::RanOut) {
      studySheet->SayStopped(outcome == StudyPanel::Stopped ? QStringLiteral("Study stopped")
                                                             : QStringLiteral("This window stopped this study"),
                             settled.said, settled.engineLines, earlier);
    } else {
      studySheet->SayRefused(QStringLiteral("Results could not be read"), settled.said, earlier);
    }
    NoteResultContext();
    ShowStudySheet(true);
  }
  window.SayEngine(SolveSaidOnTheInfoLine(settled), outcome != StudyPanel::Solved);
  if (outcome == StudyPanel::Solved) SayStudyOutOfDate();
  stressLineSaid = window.LastMessage();
}

void StudyFamily::ThermalStudySettled() {
  if (!thermalPanel || !thermalSheet) return;
  const ThermalPanel::Settlement& settled = thermalPanel->LastSettlement();
  const int outcome = settled.outcome;
  if (outcome < ThermalPanel::Solving || outcome > ThermalPanel::Unreadable) return;
  if (outcome == ThermalPanel::Solving) {
    window.SayEngine(settled.said, false);
    thermalLineSaid = window.LastMessage();
    return;
  }
  // A failed run's record is never shown as figures, whatever the reader filled.
  ThermalRecord record = settled.record;
  if (outcome == ThermalPanel::Failed) record.solved = false;
  // A result read back from beside its part was solved on the part as it was saved then:
  // its record's bodies and its field tell that shape. One solved here is of the part now.
  // Noted before the new field is weighed against the part: the shape of the result it
  // replaces would take a field solved on the part as it is off the part.
  const auto noteWhatWasSolvedOn = [&] {
    thermalShownShape = SolvedShape();
    if (outcome == ThermalPanel::Solved && settled.readBack) {
      QList<double> volumes;
      for (const ThermalBody& body : record.bodies) volumes << body.volumeMm3;
      thermalShownShape = SolvedShapeOf(volumes, window.ShownField());
    }
    thermalShownPart = thermalPanel->SubjectPath();
    thermalShownSpec = window.PartSpec();
    // A solve started here answers the set-up it was written with; a result read back or
    // handed in answers the set-up as it stands once the panel has its own set-up again.
    thermalShownSetup = outcome == ThermalPanel::Solved ? settled.setup : QJsonObject();
    thermalReadBack = outcome == ThermalPanel::Solved && settled.readBack && settled.setup.isEmpty()
                          ? std::make_shared<const ThermalRecord>(record)
                          : nullptr;
    if (outcome == ThermalPanel::Solved && thermalShownSetup.isEmpty() && HeatSetUpStands(*thermalPanel))
      thermalShownSetup = thermalPanel->PlanNow().ToJson();
    MarkThermalOutOfDate();
  };
  if (outcome == ThermalPanel::Solved || outcome == ThermalPanel::Failed) {
    const QString folder = SettledRecordFolder(settled.runFolder, record.ofPath);
    shownStudyKind = QStringLiteral("Thermal");
    ReadFieldBeside(folder, record.ofPath, record.hasField, record.field, record.solved ? &record.temperature : nullptr);
    noteWhatWasSolvedOn();
    NoteStudyRecordOpen(1, QDir(folder).filePath(record.name + QStringLiteral(".cadthermal.json")));
    if (ResultPanel* resultPanel = window.TheResultPanel()) {
      resultPanel->ShowThermal(record);
      resultPanel->NoteRevision(window.RevisionSaid(record.ofSha256));
    }
    NoteResultContext();
    window.ShowResultPanel(!settled.readBack);
    thermalSheet->Show(record, window.ShownField(), fieldReason);
    thermalSheetAgain = [this, record] {
      if (thermalSheet) thermalSheet->Show(record, window.ShownField(), fieldReason);
    };
    if (outcome == ThermalPanel::Failed) ShowThermalSheet(true);
    // Settled while the stress study's workspace is in front: the answer waits on its own.
    KeepANewResultToItsWorkspace();
  } else {
    thermalSheetAgain = nullptr;
    if (outcome == ThermalPanel::Refused) {
      thermalSheet->SayRefused(QStringLiteral("Solve failed"), SettledFailureText(settled.engineLines, settled.said));
    } else if (outcome == ThermalPanel::Stopped) {
      thermalSheet->SayStopped(QStringLiteral("Study stopped"), settled.said);
    } else if (outcome == ThermalPanel::TimedOut) {
      thermalSheet->SayStopped(QStringLiteral("This window stopped this study"), settled.said);
    } else {
      thermalSheet->SayRefused(QStringLiteral("Results could not be read"), settled.said);
    }
    ShowThermalSheet(true);
  }
  NoteThermalAnswerInTree(thermalPanel, outcome == ThermalPanel::Solved ? &record : nullptr);
  treeThermal = outcome == ThermalPanel::Solved ? std::make_shared<const ThermalRecord>(record) : nullptr;
  if (outcome != ThermalPanel::Solved && outcome != ThermalPanel::Failed) noteWhatWasSolvedOn();
  NoteResultContext();
  // Temperatures that did not settle are a warning however the solver ended.
  window.SayEngine(settled.said, outcome != ThermalPanel::Solved || (record.solved && ThermalOutOfBalance(record)));
  // Said after the result's own line, so that the last word read is not that it is current.
  if (outcome == ThermalPanel::Solved && thermalPanel->StepsView() && thermalPanel->StepsView()->OutOfDate())
    SayStudyOutOfDate();
  thermalLineSaid = window.LastMessage();
  // The solve's sentence writes its peak once; a new unit system rewrites that figure.
  thermalSolvedSaid = outcome == ThermalPanel::Solved ? window.LastMessage() : QString();
  thermalSolvedPeak =
      outcome == ThermalPanel::Solved ? Figure(record.temperature.peakC, QStringLiteral("C"), 4) : QString();
}

void StudyFamily::RedrawStudyFigures() {
  if (StudyPanel* panel = studyPanel.Made()) {
    // The solve line on the info line is said again with the panel's, while nothing has
    // been said since.
    const QString before = WindowWords(SolveSaidOnTheInfoLine(panel->LastSettlement()));
    panel->SayAgainInUnits();
    const QString again = WindowWords(SolveSaidOnTheInfoLine(panel->LastSettlement()));
    if (again != before) {
      if (window.LastMessage() == before) window.SayEngine(again, false);
      // Kept to come back with its workspace, it comes back in the units of then.
      if (stressLineSaid == before) stressLineSaid = again;
      if (lineSetAside == before) lineSetAside = again;
    }
  }
  // The steps write the element size in the units of the moment they were made: a new
  // unit system writes them again, so no row keeps the old unit.
  if (StudyPanel* panel = studyPanel.Made()) panel->NoteWhatCanBeRun();
  if (ThermalPanel* panel = thermalPanel.Made()) panel->NoteWhatCanBeRun();
  // The rows of the part in front, made again from its own record: the last record noted
  // may be another part's.
  if (studyPanel.Made() && studyPanel.Made()->StepsView()) studyPanel.Made()->StepsView()->MakeResultsAgain();
  if (thermalPanel.Made() && thermalPanel.Made()->StepsView()) thermalPanel.Made()->StepsView()->MakeResultsAgain();
  if (ResultPanel* resultPanel = window.TheResultPanel()) {
    const int kind = resultPanel->SlotInFront();
    if (kind == 0 || kind == 1) resultPanel->ShowAgain(kind == 0 ? QStringLiteral("Strength") : QStringLiteral("Thermal"));
  }
  // The Results dock's sheet writes its figures as it is filled.
  SheetsAgain();
  NoteResultContext();
  // The load's label on its glyph is written when the glyphs are handed over, so they are
  // handed over again in the new units.
  NoteStudyGlyphs();
  // The faces' areas in the sentence that took them are written again, while nothing
  // has been said since.
  if (thermalTakenFaces && !thermalTakenSaid.isEmpty() && window.LastMessage() == thermalTakenSaid) {
    window.KeepOnInfoLine(ThermalTakenSentence(thermalTakenRole, *thermalTakenFaces));
    thermalTakenSaid = window.LastMessage();
  }
  // The solve's sentence is rewritten wherever it is kept: on the line, or set aside to
  // come back with its workspace, where it would bring back the units it was said in.
  if (!thermalSolvedSaid.isEmpty() && thermalSolvedSaid.contains(thermalSolvedPeak)) {
    const QString peak = treeThermal ? Figure(treeThermal->temperature.peakC, QStringLiteral("C"), 4) : thermalSolvedPeak;
    QString said = thermalSolvedSaid;
    said.replace(thermalSolvedPeak, peak);
    if (window.LastMessage() == thermalSolvedSaid) {
      window.SayEngine(said, false);
      said = window.LastMessage();
    }
    if (thermalLineSaid == thermalSolvedSaid) thermalLineSaid = said;
    if (lineSetAside == thermalSolvedSaid) lineSetAside = said;
    thermalSolvedSaid = said;
    thermalSolvedPeak = peak;
  }
}

void StudyFamily::NoteStudyPick() {
  ViewportWidget* viewport = window.Viewport();
  if (!studyPanel || !viewport) return;
  const QString reason = WhyNoFaceDoor(QStringLiteral("restraint"));
  studyPanel->SetPickState(reason.isEmpty(), reason);
  const PartSubshape* face = FaceByIndex(window.Subshapes(), viewport->LitFace());
  if (face && face->solidIndex >= 1) studyPanel->SelectBodySolid(face->solidIndex);
}

void StudyFamily::NoteStudyGlyphs() {
  ViewportWidget* viewport = window.Viewport();
  if (!viewport) return;
  // Each study's glyphs are drawn in its own workspace; a panel not made yet holds no
  // loads to draw.
  const QString workspace = Workspace();
  const StudyPanel* stress = studyPanel.Available() ? studyPanel.Made() : nullptr;
  const ThermalPanel* heat = thermalPanel.Available() ? thermalPanel.Made() : nullptr;
  if (stress && workspace == QLatin1String("Strength"))
    viewport->SetStudyGlyphs(stress->Glyphs());
  else if (heat && workspace == QLatin1String("Thermal"))
    viewport->SetStudyGlyphs(heat->Glyphs(window.Subshapes()));
  else
    viewport->SetStudyGlyphs({});
}

void StudyFamily::NoteStudyMarks() {
  if (ViewportWidget* viewport = window.Viewport()) viewport->SetStudyMarks({});
  NoteStudyGlyphs();
}

QString StudyFamily::ShownResultPartNow() {
  const PartOnSession& hand = window.PartInHand();
  return hand.name.isEmpty() ? QString() : QDir(hand.folder).filePath(hand.name);
}

void StudyFamily::KeepStudySetupBeside() { KeepStressSetupBeside(false); }

void StudyFamily::KeepStudySetupAtClose() {
  if (studyPanel && studyPanel->Meshing()) KeepStressSetupBeside(true);
  if (thermalPanel && thermalPanel->Meshing()) KeepHeatSetupBeside(true);
}

void StudyFamily::KeepStressSetupBeside(bool meshGoing) {
  if (!studyPanel) return;
  const QString subject = studyPanel->SubjectPath();
  const QJsonObject kept = studyPanel->SetUpKept();
  const QString fileName = QStringLiteral("%1.study.json").arg(kept.value(QLatin1String("name")).toString());
  // A set-up that cannot be solved yet is the person's work all the same, kept with the
  // choices made so far. A part only looked at, with nothing chosen, is left without
  // one; one whose choices were all taken away has its kept set-up emptied.
  const bool nothingChosen = std::none_of(std::begin(kKeptChoices), std::end(kKeptChoices), [&kept](const char* key) {
    return kept.contains(QLatin1String(key));
  });
  const QString whyNot =
      kept.value(QLatin1String("name")).toString().isEmpty() ? QStringLiteral("the study has no name")
      : nothingChosen && !QFileInfo(QFileInfo(subject).absoluteDir().filePath(fileName)).isFile()
          ? QStringLiteral("nothing is chosen")
          : QString();
  const bool fileThere = QFileInfo(QFileInfo(subject).absoluteDir().filePath(fileName)).isFile();
  KeepSetupBeside(subject,
                  (!fileThere && SampleStudyAsShipped(subject, kept)) || studyPanel->RestoringSetup() ||
                      studyPanel->SolveRunning() ||
                      (studyPanel->Meshing() && !meshGoing) || studyPanel->LeavingThePart(),
                  whyNot, fileName, kept, [this](QString& why) { return studyPanel->WriteSetUpKept(why); },
                  nothingChosen || SampleStudyAsShipped(subject, kept),
                  studyPanel->FoundAgainOnReopen() && window.PartAsSaved(subject));
}

void StudyFamily::KeepThermalSetupBeside() { KeepHeatSetupBeside(false); }

void StudyFamily::KeepHeatSetupBeside(bool meshGoing) {
  if (!thermalPanel) return;
  ThermalPlan plan = thermalPanel->PlanNow();
  plan.of = QFileInfo(thermalPanel->SubjectPath()).fileName();
  // The form always holds a first boundary, the panel's starting hold, which is no one's
  // choice until it is set; read back, a written hold is one the person set. The second
  // is left out only where the first is too, since the boundaries read back in the order
  // they were written.
  ThermalPlan chosen = plan;
  if (!thermalPanel->BoundarySet(1)) chosen.boundaries[1].kind = 0;
  if (!thermalPanel->BoundarySet(0) && chosen.boundaries[1].kind == 0) chosen.boundaries[0].kind = 0;
  QJsonObject kept = chosen.ToJson();
  QString whyNot = plan.WhyItCannotBeWritten();
  // Boundaries set or heat put in with no material chosen yet are the person's work all
  // the same: kept without a material, which reads back as none chosen.
  ThermalPlan carded = plan;
  carded.fromCard = true;
  carded.card = QStringLiteral("card");
  carded.bodies.clear();
  const bool set = thermalPanel->BoundarySet(0) || thermalPanel->BoundarySet(1) || !(plan.powerW == 0) ||
                   !(plan.fluxWm2 == 0);
  if (!whyNot.isEmpty() && set && carded.WhyItCannotBeWritten().isEmpty()) {
    for (const char* key : {"material", "materials"}) kept.remove(QLatin1String(key));
    // The bodies given a card are kept with it while another still has none.
    QJsonArray given;
    for (const QJsonValue& body : chosen.ToJson().value(QLatin1String("materials")).toArray())
      if (!body.toObject().value(QLatin1String("material")).toObject().value(QLatin1String("name")).toString().isEmpty())
        given.append(body);
    if (!given.isEmpty()) kept.insert(QStringLiteral("materials"), given);
    whyNot.clear();
  }
  const QString folder = QFileInfo(thermalPanel->SubjectPath()).absolutePath();
  // A part only looked at keeps no set-up: the panel's starting hold with the part's own
  // card offered is no one's work, and a sample's folder is not written by opening it.
  const QString fileName = QStringLiteral("%1.thermalstudy.json").arg(plan.name);
  if (whyNot.isEmpty() && !set && !QFileInfo(QDir(folder).filePath(fileName)).isFile())
    whyNot = QStringLiteral("nothing is set");
  // Until its part is measured the panel's choosers are empty, and the conditions it
  // stands to put back (the part's tab come forward again) are on none of them yet: what
  // it holds then is no one's set-up, and would take the faces out of the file.
  KeepSetupBeside(thermalPanel->SubjectPath(),
                  !thermalPanel->Measured() || thermalPanel->RestoringSetup() || thermalPanel->SolveRunning() ||
                      (thermalPanel->Meshing() && !meshGoing) || thermalPanel->LeavingThePart(),
                  whyNot, fileName, kept,
                  [folder, name = plan.name, kept](QString& why) {
                    QString fileName;
                    QString operand;
                    return WriteStudySpec(folder, name, QStringLiteral(".thermalstudy.json"), kept, fileName,
                                          operand, why);
                  },
                  !set);
}

void StudyFamily::KeepResultAsSaved(const QString& subject, const QString& name, bool heat) {
  // A solve's record outlives a Discard of the set-up it answered, and was then read back
  // beside the set-up the last save left, as if the project held it: the record and the
  // files it names go back with the set-up, or go when the save had none.
  if (subject.isEmpty() || name.isEmpty()) return;
  const QDir folder = QFileInfo(subject).absoluteDir();
  const QString record = folder.filePath(name + (heat ? QStringLiteral(".cadthermal.json") : QStringLiteral(".cadstress.json")));
  QStringList paths{record, folder.filePath(name + (heat ? QStringLiteral(".thermal.field.json")
                                                         : QStringLiteral(".stress.field.json")))};
  if (!heat) paths << folder.filePath(name + QStringLiteral(".cadconverge.json"));
  // The set-up the solve writes for itself, when no edit wrote it first: it goes back with
  // the record, and is no set-up change of its own.
  paths << folder.filePath(name + (heat ? QStringLiteral(".thermalstudy.json") : QStringLiteral(".study.json")));
  // The files the record beside the part names now, whatever their names.
  QFile file(record);
  if (QFileInfo(record).isFile() && file.size() < (1 << 22) && file.open(QIODevice::ReadOnly)) {
    const QJsonObject recorded = QJsonDocument::fromJson(file.readAll()).object();
    for (const QJsonValue& named : {recorded.value(QLatin1String("field")),
                                    recorded.value(QLatin1String("convergence")).toObject().value(QLatin1String("record"))}) {
      const QString given = named.toString();
      if (!given.isEmpty() && !paths.contains(folder.filePath(given))) paths << folder.filePath(given);
    }
  }
  resultsKept.insert(record, ResultKept{subject, heat});
  window.KeepResultAsSaved(paths, QStringLiteral("the %1 result of %2")
                                      .arg(heat ? QStringLiteral("Thermal") : QStringLiteral("Static Stress"),
                                           QFileInfo(subject).completeBaseName()));
}

bool StudyFamily::ResultOutOfDate(const QString& recordPath) const {
  const auto kept = resultsKept.constFind(recordPath);
  if (kept == resultsKept.cend()) return false;
  if (kept->heat) {
    const ThermalPanel* heat = thermalPanel.Made();
    return heat && heat->OutOfDateOf(kept->subject);
  }
  const StudyPanel* stress = studyPanel.Made();
  return stress && stress->OutOfDateOf(kept->subject);
}

void StudyFamily::KeepSetUpBeforeMesh(const QString& subject, const QString& fileName) {
  // The file is kept as the last open or save left it before the mesh writes over it, so
  // that Discard puts it back, and the set-up written again once the engine has read it is
  // judged against what was saved rather than against the mesh's own.
  if (subject.isEmpty()) return;
  const QString path = QFileInfo(subject).absoluteDir().filePath(fileName);
  window.KeepSetUpAsSaved(path, subject);
  if (!meshedSetUps.contains(path)) meshedSetUps << path;
}

void StudyFamily::KeepSetupBeside(const QString& subject, bool busy, const QString& whyNot, const QString& fileName,
                                  const QJsonObject& written, const std::function<bool(QString& why)>& write,
                                  bool standsForNone, bool reworded) {
  // A study's set-up is kept in its spec beside the part, which a reopened part reads
  // back and the engine's mesh and solve read. An edit is written as it is made, as the
  // part's edits are: the file is kept first as the last open or save left it, so that
  // the project is marked unsaved while the file differs from that, Save keeps it, and
  // Discard puts it back. A set-up with a reason not to keep it, or one still being read
  // back, or a run under way (which wrote its own), writes nothing.
  if (subject.isEmpty() || busy || !whyNot.isEmpty()) return;
  QFile kept(QFileInfo(subject).absoluteDir().filePath(fileName));
  QJsonObject onFile;
  if (QFileInfo(kept).isFile() && kept.size() < (1 << 22) && kept.open(QIODevice::ReadOnly)) {
    onFile = QJsonDocument::fromJson(kept.readAll()).object();
    if (onFile == written) return;
  }
  kept.close();
  // Taken back to what stood when there was no file (an edit undone, say), the set-up is
  // what was saved: the file written since goes, rather than hold it as a change.
  if (standsForNone && QFileInfo(kept).isFile() && window.SetUpNotThereAtSave(kept.fileName()) &&
      !meshedSetUps.contains(kept.fileName())) {
    if (!kept.remove())
      window.SayRefused(QStringLiteral("Keeping the study set-up"),
                        QStringLiteral("%1 could not be removed: %2").arg(QFileInfo(kept).fileName(), kept.errorString()));
    window.MarkChanged();
    return;
  }
  // Faces a saved set-up names, found again on the saved part of a project just opened
  // (the part's shape changed after the study was last written), are the same set-up in
  // the tokens of the shape that stands: nothing the person did, so nothing to mark or
  // take back, unless the file had changed since the save already.
  // Only the faces' tokens: a material or a load written otherwise than the file held is
  // a change like any other, which Save keeps and Discard takes back.
  const bool asSaved = reworded && !window.SetUpChangedSinceSave(kept.fileName()) &&
                       SetUpBesideItsFaces(onFile) == SetUpBesideItsFaces(written);
  window.KeepSetUpAsSaved(kept.fileName(), subject);
  QString why;
  const bool wrote = write(why);
  if (!wrote) window.SayRefused(QStringLiteral("Keeping the study set-up"), why);
  if (wrote && asSaved)
    window.SetUpRewordedAsSaved(kept.fileName());
  else
    window.MarkChanged();
}

void StudyFamily::NoteThermalRecordOpened(const ThermalRecord& record) {
  ThermalPanel* panel = thermalPanel;
  if (!panel) return;
  panel->ShowOpenedRecord(record);
  NoteThermalAnswerInTree(panel, record.solved ? &record : nullptr);
  // The stress record opened on another tab is not this tab's study.
  if (StudyPanel* stress = studyPanel.Made()) stress->LetTheOpenedRecordGo();
}

void StudyFamily::NoteStudyOutOfDate() {
  const bool heat = MarkThermalOutOfDate();
  if (MarkStudyOutOfDate() || heat)
    SayStudyOutOfDate();
  else
    NoteOutOfDateLine();
}

bool StudyFamily::MarkThermalOutOfDate() {
  ThermalPanel* panel = thermalPanel.Made();
  if (!panel || !panel->StepsView()) return false;
  // Judged only beside the part the result is of: another part's result keeps its mark
  // with that part.
  if (panel->SubjectPath() != thermalShownPart) return false;
  // A part edited in this session since the result was noted is another shape than it
  // was solved on, as the stress result judges it. A save writes the part's file anew,
  // so its bytes cannot tell a rebuilt part read back; its measured size and volume
  // against the record's bodies and field can.
  const bool partKnown = !thermalShownSpec.isEmpty() && !window.PartSpec().isEmpty();
  // The set-up is judged only once it is the person's: faces being found again or
  // carried across a revision, or a part not measured yet, read a set-up nobody made.
  const bool setUpStands = HeatSetUpStands(*panel);
  if (setUpStands && thermalShownSetup.isEmpty() && panel->LastSettlement().outcome == ThermalPanel::Solved)
    thermalShownSetup = panel->PlanNow().ToJson();
  if (!setUpStands && !thermalShownSetup.isEmpty()) return false;
  // A result read back is held against what its record says it was solved with, once the
  // bodies have their cards again and the library names the card chosen.
  const bool recordTells = thermalReadBack && setUpStands && panel->LibraryAnswered() && !panel->ReadingCard() &&
                           !panel->ListingBodies() && (panel->SolidCount() < 2 || panel->BodiesListed() == panel->SolidCount());
  const bool stale = panel->LastSettlement().outcome == ThermalPanel::Solved &&
                     (panel->LastSettlement().setUpGone ||
                      (recordTells && HeatSetUpOtherThanRecorded(panel->PlanNow().ToJson(), *thermalReadBack)) ||
                      (!thermalShownSetup.isEmpty() && HeatSetUpDiffers(panel->PlanNow().ToJson(), thermalShownSetup)) ||
                      (partKnown && SettledShapeOf(thermalShownSpec) != SettledShapeOf(window.PartSpec())) ||
                      SolvedOnAnotherShape(thermalShownShape, PartMeasuredNow(window)));
  const bool was = panel->StepsView()->OutOfDate();
  panel->StepsView()->SetOutOfDate(stale);
  return stale && !was;
}

bool StudyFamily::ShownResultOfAnotherShape() { return ResultOfAnotherShape(shownStudyKind); }

void StudyFamily::TakeFieldOffForShape() {
  fieldOffForShape = window.ShownFieldColumn();
  if (ViewportWidget* viewport = window.Viewport()) viewport->HideField();
}

bool StudyFamily::ResultOfAnotherShape(const QString& kind) {
  // A record's own tab draws the mesh it was solved on and no part beside it: there the
  // field is the whole picture, and the part in hand is not the one it is held against.
  if (window.DocumentInFrontKind() != QLatin1String("part on the kernel")) return false;
  const QJsonObject& partNow = window.PartSpec();
  const QJsonObject measured = PartMeasuredNow(window);
  if (kind == QLatin1String("Thermal")) {
    const ThermalPanel* heat = thermalPanel.Made();
    if (!heat || !heat->StepsView() || !heat->StepsView()->OutOfDate()) return false;
    return (!thermalShownSpec.isEmpty() && !partNow.isEmpty() &&
            SettledShapeOf(thermalShownSpec) != SettledShapeOf(partNow)) ||
           SolvedOnAnotherShape(thermalShownShape, measured);
  }
  if (kind == QLatin1String("Strength")) {
    if (!studyPanel || !studyPanel->StepsView() || !studyPanel->StepsView()->OutOfDate()) return false;
    return (!shownResultSpec.isEmpty() && !partNow.isEmpty() &&
            SettledShapeOf(shownResultSpec) != SettledShapeOf(partNow)) ||
           SolvedOnAnotherShape(shownResultShape, measured);
  }
  return false;
}

QString StudyFamily::WhyResultLeftOff() {
  if (!ShownResultOfAnotherShape()) return QString();
  return QStringLiteral("The result was solved on the part before it changed shape. Solve again to see it on the "
                        "part as it is.");
}

void StudyFamily::NoteCarriedStudyOutOfDate() {
  // The rebuild's line on the part came after any word the study said while it ran: a
  // result still out of date says so again after it, as the last word on the part.
  const bool newly = MarkStudyOutOfDate();
  const QString line = OutOfDateLineNow();
  if (newly || (!line.isEmpty() && window.LastMessage() != line))
    SayStudyOutOfDate();
  else
    NoteOutOfDateLine();
}

QString StudyFamily::OutOfDateLineNow() {
  // The line is of the study the person is looking at: its workspace's own, and outside
  // both study workspaces the one whose workspace was last in front. The other study's
  // stale result said there reads as if the result in front were stale.
  const QString here = Workspace();
  const QString thermal = QStringLiteral("Thermal");
  const QString strength = QStringLiteral("Strength");
  QString looked = here == thermal || here == strength ? here : studyArrivedAt;
  if (looked.isEmpty()) looked = shownStudyKind;
  if (looked == thermal) {
    const ThermalPanel* heat = thermalPanel.Made();
    if (heat && heat->StepsView() && heat->StepsView()->OutOfDate() && heat->SubjectPath() == thermalShownPart)
      return QStringLiteral("%1: Out of date - Solve again").arg(heat->StepsView()->StudyNameShown());
    return QString();
  }
  if (!studyPanel || !studyPanel->StepsView() || !studyPanel->StepsView()->OutOfDate()) return QString();
  if (ShownResultPartNow() != shownResultPart || studyPanel->PartLeftBehind()) return QString();
  return QStringLiteral("%1: Out of date - Solve again").arg(studyPanel->StepsView()->StudyNameShown());
}

void StudyFamily::SayStudyOutOfDate() {
  const QString line = OutOfDateLineNow();
  if (line.isEmpty()) return;
  // The line opens with the study's name, which stays as the person wrote it.
  window.NameOnInfoLine(line, {line.left(line.lastIndexOf(QLatin1String(": Out of date - Solve again")))});
  window.SayEngine(line, false);
}

void StudyFamily::NoteOutOfDateLine() {
  QString& said = window.LastMessage();
  if (!said.endsWith(QLatin1String(": Out of date - Solve again"))) return;
  const QString now = OutOfDateLineNow();
  if (now == said) return;
  said = now;
  if (!now.isEmpty())
    window.NameOnInfoLine(now, {now.left(now.lastIndexOf(QLatin1String(": Out of date - Solve again")))});
  window.ShowOnInfoLine(said);
}

bool StudyFamily::MarkStudyOutOfDate() {
  if (!studyPanel || !studyPanel->StepsView()) return false;
  // A result is out of date only beside the part it was made on: another part in hand
  // has results of its own, or none, and never the word that this one is stale.
  if (ShownResultPartNow() != shownResultPart) {
    // A result noted while no part was in hand (its record's own tab in front, as a
    // sample opens) is of the part now in hand when its record names that part's file.
    const bool ofThisPart = shownResultPart.isEmpty() && treeStress && !studyPanel->SubjectPath().isEmpty() &&
                            StudyRecordIsOf(treeStress->of.path, studyPanel->SubjectPath());
    if (!ofThisPart) return false;
    shownResultPart = ShownResultPartNow();
  }
  // While another tab is in front the part stays in hand, but the panel has put its
  // set-up away with it and reads the form's bare side: that is nobody's set-up to hold
  // a result against. The mark the part had is kept with it, and its own set-up is
  // judged again once its tab is back.
  if (studyPanel->PartLeftBehind()) return false;
  // A result noted while the panel read the form's bare side (its record's tab in front)
  // was held against no one's set-up: with the part back, the set-up it comes back with
  // is the one to hold the record's load and materials against, or the settlement of its
  // solve when the panel kept one with the part.
  if (shownResultSetupBare) {
    if (studyPanel->Carrying() || !studyPanel->Measured()) return false;
    const QJsonObject settled = studyPanel->LastSettlement().setup;
    shownResultSetup = settled.isEmpty() ? studyPanel->SetupNow() : settled;
    shownResultSetupBare = false;
  }
  // Faces still being carried onto the part just opened, or not measured on it yet (the
  // set-up then reads a bare place where the result names faces), are not the person's
  // set-up: judging it then would call a result that came back whole out of date.
  if (studyPanel->Carrying() || (!studyPanel->Measured() && studyPanel->SetupNow() != shownResultSetup &&
                                 studyPanel->SetupNow().value(QStringLiteral("restraint")).toObject().contains(
                                     QStringLiteral("atMm")) &&
                                 shownResultSetup.value(QStringLiteral("restraint")).toObject().contains(
                                     QStringLiteral("faces"))))
    return false;
  // Another part than the result was made on, or another material, support or load than
  // it was solved with: either way the result beside them is not theirs. A card and the
  // figures it filled the form with are one material.
  const bool partKnown = !shownResultSpec.isEmpty() && !window.PartSpec().isEmpty();
  const bool setupKnown = !shownResultSetup.isEmpty();
  if (!partKnown && !setupKnown && !SolvedOnAnotherShape(shownResultShape, PartMeasuredNow(window))) return false;
  const QJsonObject solvedWith = SettledSetUpOf(shownResultSetup, shownResultLoad, *studyPanel);
  // A result of a 9 mm mesh does not answer a study now set to 2 mm, even when the solve
  // at 2 mm was stopped before it answered.
  const bool stale = (partKnown && SettledShapeOf(shownResultSpec) != SettledShapeOf(window.PartSpec())) ||
                     (setupKnown && studyPanel->SetUpByCard(studyPanel->SetupNow()) !=
                                        studyPanel->SetUpByCard(solvedWith)) ||
                     SettledMeshDiffers(studyPanel->MeshNow(), shownResultMesh) ||
                     SolvedOnAnotherShape(shownResultShape, PartMeasuredNow(window));
  const bool was = studyPanel->StepsView()->OutOfDate();
  studyPanel->StepsView()->SetOutOfDate(stale);
  return stale && !was;
}

void StudyFamily::NoteStudyAnswerInTree(const StudyRecord& record, bool answered) {
  if (!studyPanel || !studyPanel->StepsView()) return;
  StudyStepsView* steps = studyPanel->StepsView();
  FieldRecord& fieldRecord = window.ShownField();
  // The nodal peak is kept with the record: a new unit system writes the lines again
  // while the field may be put aside on another workspace.
  const std::optional<double> nodalMPa = StressNodalPeakMPa(fieldRecord);
  treeStress = std::make_shared<const StudyRecord>(record);
  treeStressAnswered = answered;
  treeStressNodalMPa = nodalMPa;
  const int nodal = LastFieldColumnNamed(fieldRecord, QStringLiteral("vonMisesMPa"), false);
  // The one yield of a shown result: with two materials no column is added.
  if (fieldRecord.read && nodal >= 0) {
    AddFactorOfSafetyColumn(fieldRecord, StudyYieldMPa(record));
    QString refused;
    // A drawing's tab works on the part it was drawn of, whose study may settle as the tab
    // comes forward: the answer is drawn behind the sheet, which stays in front. So with
    // Home in front: a project opened again as it was left, over Home, reads its part's
    // study back once the part's faces are listed, after Home came forward, and the answer
    // drawn in front stood the part over Home's tab.
    const QString front = window.DocumentInFrontKind();
    // Put away as it arrived, over a workspace that shows the part itself (a study read
    // back as its project opens again over the Part workspace), the answer stays away:
    // its column is the one its study's workspace draws when it comes back.
    if (const Workspaces* spaces = window.TheWorkspaces(); spaces && spaces->started && window.FieldPutAwayColumn() >= 0)
      window.PutTheFieldAway(nodal);
    else
      PickFieldColumn(nodal, refused, !front.isEmpty() && front != QLatin1String("drawing"));
  }
  const std::optional<double> nodalFactor = NodalFactorLeast(fieldRecord);
  window.NoteResultStrip();
  steps->picked = [this](const QString& title) {
    const FieldRecord& field = window.ShownField();
    for (int i = 0; i < field.columns.size(); ++i) {
      if (FieldDisplayName(field.columns[i].name) != title) continue;
      QString reason;
      if (!PickFieldColumn(i, reason)) window.SayRefused(title, reason);
      return;
    }
  };
  steps->SetResultsMadeBy([record, answered, nodalMPa, nodalFactor] {
    return StressResultLines(record, answered, nodalMPa, nodalFactor);
  });
  steps->SetOutOfDate(false);
  // A result shown anew is the last word of its study: no earlier one is kept over it.
  stressEarlierMark.clear();
  steps->SetEarlierResult(QString());
  {
    const QFileInfo recordFile(stressRecordPath);
    const QDateTime at = recordFile.exists() ? recordFile.lastModified() : QDateTime::currentDateTime();
    const QLocale c = QLocale::c();
    shownResultAt = at.date() == QDate::currentDate() ? c.toString(at, QStringLiteral("HH:mm"))
                                                      : c.toString(at, QStringLiteral("d MMM yyyy, HH:mm"));
  }
  studyPanel->NameTheStudyShown(record.name);
  shownResultSpec = window.PartSpec();
  // A result shown again as its part comes back answers the set-up it was solved with,
  // which the panel may not hold again yet; one read back from beside the part has none
  // kept, and answers the set-up read with it.
  const QJsonObject solvedWith = studyPanel->LastSettlement().setup;
  shownResultSetup = solvedWith.isEmpty() ? studyPanel->SetupNow() : solvedWith;
  shownResultSetupBare = solvedWith.isEmpty() && studyPanel->PartLeftBehind();
  // The set-up beside the part is kept as it is edited, so one read back with such a
  // result may be newer than it: the record's own load and materials tell what it was
  // solved with, held against the set-up at each judgement (a card's figures are in the
  // form only once the library has listed it).
  // With no part of its own in hand the form's material is nobody's choice: a record
  // opened so is held against its load alone.
  shownResultLoad = solvedWith.isEmpty() && record.solved
                        ? SettledStatedOf(record, StudyRecordIsOf(record.of.path, studyPanel->SubjectPath()))
                        : QJsonObject();
  // A result read back from beside the part was not meshed at a size chosen here: its
  // record says what it was meshed at.
  shownResultMesh = studyPanel->LastSettlement().mesh;
  if (shownResultMesh.isEmpty()) shownResultMesh = SettledMeshOf(record);
  // Nor was it solved on the part as it is now, only on one of the part's name: a part
  // rebuilt after the solve and saved comes back with the result of its old shape.
  QList<double> volumes;
  for (const StudyMaterialRow& row : record.materials) volumes << row.volumeMm3;
  shownResultShape = solvedWith.isEmpty() ? SolvedShapeOf(volumes, fieldRecord) : SolvedShape();
  shownResultPart = ShownResultPartNow();
  if (ResultPanel* resultPanel = window.TheResultPanel()) resultPanel->SetContext(StudyContextSaid(record));
  NoteResultContext();
  // A result read back beside a set-up edited after its solve is out of date as it is
  // shown, before anything is changed again. Who shows it says so after its own line on
  // the result, so that the last word read is not that the result is current.
  if ((!shownResultLoad.isEmpty() || SolvedOnAnotherShape(shownResultShape, PartMeasuredNow(window))) &&
      !studyPanel->RestoringSetup())
    MarkStudyOutOfDate();
}

QString StudyFamily::StressEarlierResultSaid(int outcome) {
  // Only a result of the part in hand that stands as an answer is kept over a solve that
  // gave none; a later solve of another part says nothing of it.
  const bool kept = treeStress && treeStressAnswered && shownStudyKind == QLatin1String("Strength") &&
                    !stressRecordPath.isEmpty() && ShownResultPartNow() == shownResultPart;
  if (!kept) {
    stressEarlierMark.clear();
    return QString();
  }
  const bool stopped = outcome == StudyPanel::Stopped || outcome == StudyPanel::RanOut;
  stressEarlierMark = QStringLiteral("Last solve %1: this is the result of %2")
                          .arg(stopped ? QStringLiteral("stopped") : QStringLiteral("failed"), shownResultAt);
  return QStringLiteral("the result of %1 stays shown").arg(shownResultAt);
}

void StudyFamily::NoteResultContext() {
  // The steps are not alone in showing the stress result: the summary and the field's
  // legend say it is of an earlier set-up while the steps do. The glyphs on the part
  // keep marking the set-up being made, which the legend's context does not name.
  const bool stale = studyPanel && studyPanel->StepsView() && studyPanel->StepsView()->OutOfDate();
  const ThermalPanel* heat = thermalPanel.Made();
  const bool heatStale = heat && heat->StepsView() && heat->StepsView()->OutOfDate();
  window.NoteStudyRecordOutOfDate(stressRecordPath, stale);
  ResultPanel* resultPanel = window.TheResultPanel();
  const QString earlier = shownStudyKind == QLatin1String("Strength") ? stressEarlierMark : QString();
  if (resultPanel) resultPanel->SetEarlierResult(earlier);
  if (studyPanel && studyPanel->StepsView()) studyPanel->StepsView()->SetEarlierResult(stressEarlierMark);
  if (resultPanel) resultPanel->SetOutOfDate(stale);
  if (resultPanel) resultPanel->SetThermalOutOfDate(heatStale);
  // Nor the Results dock's page, which lists the same result line by line.
  if (studySheet) studySheet->SetOutOfDate(stale);
  if (thermalSheet) thermalSheet->SetOutOfDate(heatStale);
  // Nor is the status bar: its word that the result is out of date goes with the mark,
  // whichever way the mark went (a set-up set back by hand or by Undo, a part read back),
  // and the line the frame below draws is what holds now.
  if (!stale) NoteOutOfDateLine();
  ViewportWidget* viewport = window.Viewport();
  if (!viewport) return;
  // The field is the old part's mesh: drawn, it stands over the part as if the part were
  // still that shape. Taken off, the part and its set-up show as they are, while the
  // summary, the steps and the Results dock keep saying the result is out of date.
  if (viewport->FieldShown() && ShownResultOfAnotherShape()) {
    TakeFieldOffForShape();
  } else if (fieldOffForShape >= 0 && !viewport->FieldShown() && window.ShownField().read &&
             Workspace() == shownStudyKind &&
             !(shownStudyKind == QLatin1String("Strength") ? stale : heatStale) &&
             (fieldSpecStamp.isEmpty() || FieldStampOf(window.PartInHand().spec, shownStudyKind) == fieldSpecStamp)) {
    // The change taken back (by Undo, or by hand), the result is of the part as it is
    // again: the field it showed is drawn again, as the person had picked it.
    QString refused;
    PickFieldColumn(std::exchange(fieldOffForShape, -1), refused, false);
  }
  // The result's tools say why the result is off the part, not that none was solved.
  if (const ToolRow* row = window.ToolRowMade();
      row && row->ResultAway() != (viewport->FieldShown() ? QString() : WhyResultLeftOff()))
    window.NoteResultStrip();
  viewport->fieldOutOfDate = (stale && shownStudyKind == QLatin1String("Strength")) ||
                             (heatStale && shownStudyKind == QLatin1String("Thermal"));
  // The context names the set-up the field was solved with. Out of date, it stood
  // beside the load's label of the set-up now ("500 N at Face 1" by "800 N") as if it
  // were that set-up's: it says whose figures these are.
  viewport->legendContext = resultPanel ? resultPanel->ContextSaid() : QString();
  if (viewport->fieldOutOfDate && !viewport->legendContext.isEmpty())
    viewport->legendContext = QStringLiteral("Solved with %1").arg(viewport->legendContext);
  viewport->legendMark = viewport->fieldOutOfDate ? QStringLiteral("Out of date - Solve again") : QString();
  if (!earlier.isEmpty())
    viewport->legendMark =
        viewport->legendMark.isEmpty() ? earlier : QStringLiteral("%1. %2").arg(viewport->legendMark, earlier);
  viewport->update();
}
