// The thermal panel as the model's hand and the assistant's study acts reach it: the
// boundary, heat flow and run rows they name, controls set by object name, faces taken
// by token under a role, a material card given by name, the subject measured, the
// material library and the chosen card read, and the solve.

#include "studies/ThermalPanel.h"

#include "common/EngineWords.h"
#include "common/Explain.h"
#include "common/HandId.h"
#include "common/MaterialsRecord.h"
#include "studies/PanelControls.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonObject>
#include <QSpinBox>
#include <QStandardItemModel>

namespace {

const QString kThermalSideTexts[6] = {QStringLiteral("-x"), QStringLiteral("+x"), QStringLiteral("-y"),
                                      QStringLiteral("+y"), QStringLiteral("-z"), QStringLiteral("+z")};
const char* const kThermalRoles[5] = {"hold", "power", "flux", "radiate", "film"};

bool ThermalCardConducts(const MaterialEntry& entry) {
  for (const MaterialFieldValue& field : entry.fields)
    if (field.key == QLatin1String("ThermalConductivity")) return true;
  return false;
}

}  // namespace

QWidget* ThermalPanel::Row(QFormLayout* form, const QString& objectName, const QString& label, QWidget* control) {
  auto* row = new QWidget(this);
  row->setObjectName(objectName);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(6);
  control->setParent(row);
  layout->addWidget(control, 1);
  form->addRow(label, row);
  return row;
}

void ThermalPanel::BuildHandRows(QFormLayout* form) {
  firstFace = new QComboBox(this);
  HandId(firstFace, QStringLiteral("thermal.boundary-1.on"));
  Row(form, QStringLiteral("ThermalBoundary1Face"), QStringLiteral("On"), firstFace);

  secondKind = new QComboBox(this);
  HandId(secondKind, QStringLiteral("thermal.boundary-2.kind"));
  secondKind->addItems({QStringLiteral("None"), QStringLiteral("Temperature"), QStringLiteral("Convection")});
  Row(form, QStringLiteral("ThermalBoundary2Kind"), QStringLiteral("Kind"), secondKind);
  secondFace = new QComboBox(this);
  HandId(secondFace, QStringLiteral("thermal.boundary-2.on"));
  Row(form, QStringLiteral("ThermalBoundary2Face"), QStringLiteral("On"), secondFace);
  secondWithin = PanelControls::NumberBox(this, QStringLiteral("thermal.boundary-2.held-within"), 0.0001, 100, 4, 0.01);
  Row(form, QStringLiteral("ThermalBoundary2Tolerance"), QStringLiteral("Selection tolerance, mm"), secondWithin);
  secondAt = PanelControls::NumberBox(this, QStringLiteral("thermal.boundary-2.held-at"), -273.15, 100000, 4, 20);
  Row(form, QStringLiteral("ThermalBoundary2Temperature"), QStringLiteral("Temperature, C"), secondAt);
  secondFilm = PanelControls::NumberBox(this, QStringLiteral("thermal.boundary-2.film"), 0.001, 1000000, 4, 500);
  Row(form, QStringLiteral("ThermalBoundary2Film"), QStringLiteral("Heat Transfer Coefficient, W/m2/K"), secondFilm);
  secondAmbient = PanelControls::NumberBox(this, QStringLiteral("thermal.boundary-2.ambient"), -273.15, 100000, 4, 20);
  Row(form, QStringLiteral("ThermalBoundary2Ambient"), QStringLiteral("Ambient, C"), secondAmbient);

  power = PanelControls::NumberBox(this, QStringLiteral("thermal.power"), -1000000000, 1000000000, 3, 0);
  power->setObjectName(QStringLiteral("ThermalPowerW"));
  Row(form, QStringLiteral("ThermalPower"), QStringLiteral("Heat Flow, W"), power);
  powerFace = new QComboBox(this);
  HandId(powerFace, QStringLiteral("thermal.power-on"));
  Row(form, QStringLiteral("ThermalPowerFace"), QStringLiteral("Heat Source face"), powerFace);

  givesUpAt = new QSpinBox(this);
  HandId(givesUpAt, QStringLiteral("thermal.window-gives-up-at"));
  givesUpAt->setRange(10, 7200);
  givesUpAt->setSuffix(QStringLiteral(" s"));
  givesUpAt->setValue(900);
  Row(form, QStringLiteral("ThermalGiveUpAfter"), QStringLiteral("Solver time limit"), givesUpAt)->hide();

  auto* bar = new QWidget(this);
  auto* barLayout = new QHBoxLayout(bar);
  barLayout->setContentsMargins(0, 0, 0, 0);
  barLayout->setSpacing(6);
  auto* runHolder = new QWidget(bar);
  runHolder->setObjectName(QStringLiteral("ThermalRun"));
  auto* runLayout = new QHBoxLayout(runHolder);
  runLayout->setContentsMargins(0, 0, 0, 0);
  solveButton = new QPushButton(QStringLiteral("Solve"), runHolder);
  HandId(solveButton, QStringLiteral("thermal.run"));
  solveButton->setProperty("primary", true);
  runLayout->addWidget(solveButton);
  auto* stopHolder = new QWidget(bar);
  stopHolder->setObjectName(QStringLiteral("ThermalStop"));
  auto* stopLayout = new QHBoxLayout(stopHolder);
  stopLayout->setContentsMargins(0, 0, 0, 0);
  stopButton = new QPushButton(QStringLiteral("Stop"), stopHolder);
  HandId(stopButton, QStringLiteral("thermal.give-up"));
  stopLayout->addWidget(stopButton);
  barLayout->addWidget(runHolder, 1);
  barLayout->addWidget(stopHolder);
  form->addRow(bar);
  outcomeLine = new QLabel(QStringLiteral("Last run  None"), this);
  HandId(outcomeLine, QStringLiteral("thermal.outcome"));
  outcomeLine->setTextFormat(Qt::PlainText);
  outcomeLine->setWordWrap(true);
  form->addRow(outcomeLine);

  FillFaceChoosers();
  connect(boundaryKind, &QComboBox::activated, this, [this] { boundarySet[0] = true; });
  connect(secondKind, &QComboBox::activated, this, [this] { boundarySet[1] = true; });
  connect(material, &QComboBox::currentIndexChanged, this, &ThermalPanel::MaterialPicked);
  connect(solveButton, &QPushButton::clicked, this, [this] {
    QString why;
    if (!Start(why)) SettleWith(Refused, why);
  });
  connect(stopButton, &QPushButton::clicked, this, &ThermalPanel::Stop);
}

int ThermalPanel::RoleIndex(const QString& role) {
  for (int i = 0; i < 5; ++i)
    if (role == QLatin1String(kThermalRoles[i])) return i;
  return -1;
}

QComboBox* ThermalPanel::ChooserFor(int role) const {
  switch (role) {
    case 0: return firstFace;
    case 1: return powerFace;
    case 4: return secondFace;
    default: return nullptr;
  }
}

QString ThermalPanel::FaceHeldFor(const QString& role) const {
  const QComboBox* chooser = ChooserFor(RoleIndex(role));
  return chooser && chooser->currentIndex() == 6 ? chooser->currentData().toString() : QString();
}

void ThermalPanel::FillFaceChoosers() {
  FillFaceChooser(firstFace, picked[0]);
  FillFaceChooser(secondFace, picked[4]);
  FillFaceChooser(powerFace, picked[1]);
}

void ThermalPanel::FillFaceChooser(QComboBox* chooser, PickedFace& face) {
  if (!chooser) return;
  const int before = chooser->count() > 0 ? chooser->currentIndex() : -1;
  const QSignalBlocker quiet(chooser);
  chooser->clear();
  // The engine names no sides to this panel, so the sides are offered greyed with the reason.
  for (const QString& side : kThermalSideTexts) {
    chooser->addItem(side, QString());
    const int at = chooser->count() - 1;
    chooser->setItemData(at, QStringList(), Qt::UserRole + 2);
    chooser->setItemData(at, QStringLiteral("the engine did not name the faces on this side of the part"),
                         Qt::ToolTipRole);
    if (auto* model = qobject_cast<QStandardItemModel*>(chooser->model())) model->item(at)->setEnabled(false);
  }
  if (!face.token.isEmpty()) chooser->addItem(QStringLiteral("Selected face, %1").arg(face.name), face.token);
  if (face.selectOnFill && chooser->count() > 6) {
    chooser->setCurrentIndex(6);
    face.selectOnFill = false;
  } else {
    chooser->setCurrentIndex(before >= 0 && before < chooser->count() ? before : 0);
  }
}

void ThermalPanel::PlaceFrom(const QComboBox* chooser, int role, ThermalPlaceOn& place) const {
  place.face.clear();
  place.faces.clear();
  place.atMm = {0, 0, 0};
  place.normal = {1, 0, 0};
  if (!chooser || chooser->currentIndex() != 6 || role < 0 || role > 4) return;
  const PickedFace& face = picked[size_t(role)];
  if (face.token.isEmpty()) return;
  place.atMm = face.point;
  place.normal = face.normal;
  const QStringList parts = face.token.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  if (parts.size() < 2)
    place.face = face.token;
  else
    place.faces = parts;
}

void ThermalPanel::MeasureSubject() {
  measured = false;
  solids = 0;
  measuring = !subjectPath.isEmpty();
  if (!measuring) return;
  if (!libraryAsked) AskTheMaterialLibrary();
  const QFileInfo part(subjectPath);
  const QString path = subjectPath;
  Engine::RunJsonAsyncIn(
      this, part.absolutePath(), {QStringLiteral("cad"), QStringLiteral("import"), part.fileName()},
      [this, path](const EngineReply& reply) {
        // A reply for a part that is no longer the subject says nothing about this one.
        if (path != subjectPath) return;
        measuring = false;
        if (!reply.ran || reply.exitCode != 0 || !reply.json.isObject()) {
          info->setText(QStringLiteral("the part could not be measured: %1").arg(reply.sentence()));
          return;
        }
        const QJsonObject box = reply.json.object();
        if (box.value(QStringLiteral("sizeMm")).toArray().size() != 3) {
          info->setText(QStringLiteral(
              "the part was measured without a size, so there are no faces of this part to hold or cool"));
          return;
        }
        measured = true;
        solids = box.value(QStringLiteral("solids")).toInt();
        FillFaceChoosers();
      },
      120000);
}

void ThermalPanel::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!libraryAsked) AskTheMaterialLibrary();
}

void ThermalPanel::AskTheMaterialLibrary() {
  libraryAsked = true;
  libraryAnswered = false;
  libraryRefusal.clear();
  Engine::RunJsonAsync(
      this, {QStringLiteral("materials"), QStringLiteral("list")},
      [this](const EngineReply& reply) {
        libraryAnswered = true;
        PanelControls::ReadLibraryCards(reply, ThermalCardConducts, libraryCards, libraryRefusal);
        NoteMaterialChoice();
      },
      120000);
}

void ThermalPanel::NoteMaterialChoice() { PanelControls::FillMaterialChooser(material, libraryCards); }

void ThermalPanel::MaterialPicked() {
  const QString card = material->currentData().toString();
  conductivity->setEnabled(card.isEmpty());
  if (card.isEmpty()) {
    reading = false;
    cardBeingRead.clear();
    return;
  }
  // The card's conductivity is this window's preview; the engine reads the card itself.
  cardBeingRead = card;
  reading = true;
  Engine::RunJsonAsync(
      this, {QStringLiteral("materials"), QStringLiteral("show"), card},
      [this, card](const EngineReply& reply) {
        if (card != cardBeingRead) return;
        reading = false;
        if (reply.ran && reply.exitCode == 0 && reply.json.isObject())
          conductivity->setValue(reply.json.object().value(QStringLiteral("thermalConductivityWmK")).toDouble());
      },
      120000);
}

bool ThermalPanel::SetControl(const QString& name, const QString& value, QString& reason) {
  if (name.startsWith(QLatin1String("ThermalBoundary1"))) boundarySet[0] = true;
  if (name.startsWith(QLatin1String("ThermalBoundary2"))) boundarySet[1] = true;
  PanelControls::Way way;
  way.place = QStringLiteral("thermal panel");
  way.selfCounts = false;
  way.shortestNumbers = true;
  way.checkBoxes = false;
  way.greyRefuses = material;
  return PanelControls::Set(this, name, value, reason, way);
}

bool ThermalPanel::TakeFace(const QString& role, const QString& token, const QString& name,
                            const std::array<double, 3>& point, const std::array<double, 3>& normal,
                            QString& reason) {
  if (role == QLatin1String("hold") || role == QLatin1String("film")) boundarySet[0] = true;
  if (subjectPath.isEmpty()) {
    reason = subjectNote.isEmpty() ? QStringLiteral("No part open.") : subjectNote;
    return false;
  }
  if (token.isEmpty()) {
    reason = QStringLiteral("Selected face cannot be used.");
    return false;
  }
  const int r = RoleIndex(role);
  if (r < 0) {
    reason = QStringLiteral("Face role \"%1\" is not valid. Use Temperature, Convection, Heat Source, Heat Flux or "
                            "Radiation.")
                 .arg(role);
    return false;
  }
  const auto heldHere = [this, &token](int at) {
    return picked[size_t(at)].token == token && picked[size_t(at)].part == subjectPath;
  };
  if (r == 1) {
    if ((heldHere(0) && boundaryKind->currentText() == QLatin1String("Temperature")) ||
        (heldHere(4) && secondKind->currentText() == QLatin1String("Temperature"))) {
      reason = QStringLiteral("%1 is held at a Temperature, and a Heat Flow there would be discarded").arg(name);
      return false;
    }
  }
  if (r == 0 && heldHere(1) && power->value() != 0) {
    reason = QStringLiteral("%1 carries the Heat Flow, and a Temperature held there would discard it").arg(name);
    return false;
  }
  int s = r;
  if (r == 0) {
    const PickedFace& first = picked[0];
    s = !first.token.isEmpty() && first.token != token && first.part == subjectPath ? 4 : 0;
  }
  PickedFace& face = picked[size_t(s)];
  face.token = token;
  face.name = name;
  face.point = point;
  face.normal = normal;
  face.selectOnFill = true;
  face.part = subjectPath;
  if (measured) FillFaceChoosers();
  if (s == 0) boundaryKind->setCurrentIndex(0);
  if (s == 4) secondKind->setCurrentIndex(role == QLatin1String("film") ? 2 : 1);
  return true;
}

bool ThermalPanel::SetBodyMaterial(const QString& body, const QString& card, QString& reason) {
  if (solids > 1) {
    bool numbered = false;
    const int n = body.startsWith(QLatin1String("Solid")) ? body.mid(5).toInt(&numbered) : 0;
    if (!numbered || n < 1 || n > solids) {
      reason = QStringLiteral("the part has %1 bodies and %2 is none of them").arg(QString::number(solids), body);
      return false;
    }
  }
  const int at = card.isEmpty() ? -1 : material->findData(card);
  if (at < 1) {
    reason = libraryAnswered ? QStringLiteral("%1 has no thermal conductivity. Choose another material.").arg(card)
                             : QStringLiteral("Loading material library...");
    return false;
  }
  material->setCurrentIndex(at);
  return true;
}

bool ThermalPanel::Start(QString& why) {
  if (solveRun.Alive()) {
    why = QStringLiteral("A study is already solving.");
    return false;
  }
  if (reading) {
    why = QStringLiteral("%1's card is still being read").arg(cardBeingRead);
    return false;
  }
  why = PlanNow().WhyItCannotBeWritten();
  if (!why.isEmpty()) return false;
  if (meshRun.Alive()) {
    why = QStringLiteral("Meshing in progress.");
    return false;
  }
  QString folder;
  QString fileName;
  QString operand;
  if (!WriteSpecBeside(folder, fileName, operand, why)) return false;
  progressLines.clear();
  progress->setText(QStringLiteral("Solving %1...").arg(fileName));
  solveStarted = QDateTime::currentMSecsSinceEpoch();
  SettleWith(Solving, QStringLiteral("Solving..."));
  // The run goes in the part's folder; the window's project root stays where it is.
  solveRun = Engine::RunStreamingIn(
      this, folder, {QStringLiteral("cad"), QStringLiteral("thermal"), operand, QStringLiteral("--json")},
      [this](const QString& line) { SayProgress(line); },
      [this, folder](const EngineReply& reply) { ReadWhatCameBack(reply, folder); }, givesUpAt->value() * 1000);
  return true;
}

void ThermalPanel::Stop() {
  if (meshRun.Alive()) meshRun.Stop();
  if (solveRun.Alive()) solveRun.Stop();
}

// The solve's end is settled by the helper both study panels share, in its numbering.
static_assert(ThermalPanel::Solved == PanelControls::kSolved && ThermalPanel::SolveFailed == PanelControls::kNotSolved &&
              ThermalPanel::Refused == PanelControls::kRefused && ThermalPanel::Stopped == PanelControls::kStopped &&
              ThermalPanel::TimedOut == PanelControls::kTimedOut && ThermalPanel::Unreadable == PanelControls::kUnreadable);

void ThermalPanel::ReadWhatCameBack(const EngineReply& reply, const QString& folder) {
  Settlement settled;
  settled.engineLines = progressLines;
  settled.runFolder = folder;
  const PanelControls::SolveEnd end = PanelControls::SettleSolve(
      reply, givesUpAt->value(), QStringLiteral("thermal"),
      [&settled](const QJsonObject& answer, QString& why, bool& solved, QString& name) {
        if (!ReadCadThermalRecord(answer, settled.record, why)) return false;
        solved = settled.record.solved;
        name = settled.record.name;
        return true;
      });
  settled.outcome = end.outcome;
  settled.said = end.said;
  settlement = settled;
  SettleWith(settled.outcome, settled.said);
}

void ThermalPanel::SettleWith(int outcome, const QString& text) {
  if (outcome != settlement.outcome || text != settlement.said) {
    Settlement next;
    next.outcome = outcome;
    next.said = text;
    next.engineLines = progressLines;
    settlement = next;
  }
  outcomeLine->setText(WindowWords(text));
  outcomeLine->setToolTip(PlainTip(WindowWords(text)));
  emit Settled();
}
