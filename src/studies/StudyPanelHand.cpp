// The stress panel as the model's hand and the assistant's study acts reach it: the load
// and run rows they name, controls set by object name, faces taken by token, a material
// given by card name, the subject measured and the material library read.

#include "studies/StudyPanel.h"

#include "common/HandId.h"
#include "common/MaterialsRecord.h"
#include "studies/PanelControls.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonObject>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {

const QString kStudySideTexts[6] = {QStringLiteral("-x"), QStringLiteral("+x"), QStringLiteral("-y"),
                                    QStringLiteral("+y"), QStringLiteral("-z"), QStringLiteral("+z")};

QDoubleSpinBox* StudyForceBox(QWidget* parent, int axis) {
  const QString letter = QString(QLatin1Char("xyz"[axis]));
  auto* box = new QDoubleSpinBox(parent);
  HandId(box, QStringLiteral("study.case-1.f%1").arg(letter));
  box->setObjectName(QStringLiteral("StudyCase1F%1").arg(letter));
  box->setRange(-1e8, 1e8);
  box->setDecimals(1);
  box->setSuffix(QStringLiteral(" N"));
  box->setMinimumWidth(48);
  return box;
}

// A card carries what a stress study needs when it names the stiffness and the contraction.
bool StudyCardIsStructural(const MaterialEntry& entry) {
  bool youngs = false;
  bool poisson = false;
  for (const MaterialFieldValue& field : entry.fields) {
    youngs = youngs || field.key == QLatin1String("YoungsModulus");
    poisson = poisson || field.key == QLatin1String("PoissonRatio");
  }
  return youngs && poisson;
}

}  // namespace

QWidget* StudyPanel::Row(QFormLayout* form, const QString& objectName, const QString& label, QWidget* control) {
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

void StudyPanel::BuildLoadRows(QFormLayout* form) {
  heldOn = new QComboBox(this);
  HandId(heldOn, QStringLiteral("study.held-on"));
  Row(form, QStringLiteral("StudyRestraintFace"), QStringLiteral("Fixed"), heldOn);
  pushedOn = new QComboBox(this);
  HandId(pushedOn, QStringLiteral("study.pushed-on"));
  Row(form, QStringLiteral("StudyLoadFace"), QStringLiteral("Load face"), pushedOn);
  loadKind = new QComboBox(this);
  HandId(loadKind, QStringLiteral("study.load-kind"));
  loadKind->addItems({QStringLiteral("a force"), QStringLiteral("a pressure"),
                      QStringLiteral("a force and moment through a coupling")});
  Row(form, QStringLiteral("StudyLoadKind"), QStringLiteral("Load kind"), loadKind);
  pressure = new QDoubleSpinBox(this);
  HandId(pressure, QStringLiteral("study.pressure"));
  pressure->setObjectName(QStringLiteral("StudyPressure"));
  pressure->setRange(0, 1000000);
  pressure->setDecimals(4);
  pressure->setValue(1);
  Row(form, QStringLiteral("StudyPressureRow"), QStringLiteral("Pressure, MPa"), pressure);

  auto* caseRow = new QWidget(this);
  caseRow->setObjectName(QStringLiteral("StudyCase1"));
  auto* caseLayout = new QVBoxLayout(caseRow);
  caseLayout->setContentsMargins(0, 0, 0, 0);
  caseLayout->setSpacing(3);
  caseName = new QLineEdit(QStringLiteral("lifting"), caseRow);
  HandId(caseName, QStringLiteral("study.case-1.name"));
  caseName->setObjectName(QStringLiteral("StudyCase1Name"));
  caseLayout->addWidget(caseName);
  for (int axis = 0; axis < 3; ++axis) {
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(new QLabel(QString(QLatin1Char("XYZ"[axis])), caseRow));
    caseBoxes[size_t(axis)] = StudyForceBox(caseRow, axis);
    line->addWidget(caseBoxes[size_t(axis)], 1);
    caseLayout->addLayout(line);
  }
  caseBoxes[2]->setValue(-200);
  form->addRow(QStringLiteral("Case 1, N"), caseRow);

  FillFaceChooser(heldOn, QString(), QString(), false);
  FillFaceChooser(pushedOn, QString(), QString(), false);
  connect(material, &QComboBox::activated, this, [this] { NoteChosenBy(QStringLiteral("StudyMaterialChoice")); });
  connect(heldOn, &QComboBox::activated, this, [this] { NoteChosenBy(QStringLiteral("StudyRestraintFace")); });
  connect(pushedOn, &QComboBox::activated, this, [this] { NoteChosenBy(QStringLiteral("StudyLoadFace")); });
  connect(loadKind, &QComboBox::activated, this, [this] { NoteChosenBy(QStringLiteral("StudyLoadKind")); });
  connect(pressure, &QDoubleSpinBox::editingFinished, this, [this] { NoteChosenBy(QStringLiteral("StudyPressure")); });
  for (QDoubleSpinBox* box : caseBoxes)
    connect(box, &QDoubleSpinBox::editingFinished, this, [this] { NoteChosenBy(QStringLiteral("StudyForce")); });
}

void StudyPanel::BuildRunRows(QVBoxLayout* outer) {
  givesUpAt = new QSpinBox(this);
  HandId(givesUpAt, QStringLiteral("study.window-gives-up-at"));
  givesUpAt->setRange(10, 7200);
  givesUpAt->setSuffix(QStringLiteral(" s"));
  givesUpAt->setValue(900);
  auto* limitRow = new QWidget(this);
  limitRow->setObjectName(QStringLiteral("StudyGiveUpAfter"));
  auto* limitLayout = new QHBoxLayout(limitRow);
  limitLayout->setContentsMargins(0, 0, 0, 0);
  limitLayout->addWidget(new QLabel(QStringLiteral("Solver time limit"), limitRow));
  givesUpAt->setParent(limitRow);
  limitLayout->addWidget(givesUpAt);
  limitRow->hide();
  outer->addWidget(limitRow);

  auto* strip = new QHBoxLayout;
  strip->setContentsMargins(0, 0, 0, 0);
  strip->setSpacing(6);
  auto* runHolder = new QWidget(this);
  runHolder->setObjectName(QStringLiteral("StudyRun"));
  auto* runLayout = new QHBoxLayout(runHolder);
  runLayout->setContentsMargins(0, 0, 0, 0);
  solveButton = new QPushButton(QStringLiteral("Solve"), runHolder);
  HandId(solveButton, QStringLiteral("study.run"));
  solveButton->setProperty("primary", true);
  runLayout->addWidget(solveButton);
  auto* stopHolder = new QWidget(this);
  stopHolder->setObjectName(QStringLiteral("StudyStop"));
  auto* stopLayout = new QHBoxLayout(stopHolder);
  stopLayout->setContentsMargins(0, 0, 0, 0);
  stopButton = new QPushButton(QStringLiteral("Stop"), stopHolder);
  HandId(stopButton, QStringLiteral("study.give-up"));
  stopLayout->addWidget(stopButton);
  strip->addWidget(runHolder, 1);
  strip->addWidget(stopHolder);
  outer->addLayout(strip);

  outcomeLine = new QLabel(this);
  HandId(outcomeLine, QStringLiteral("study.outcome"));
  outcomeLine->setTextFormat(Qt::PlainText);
  outcomeLine->setWordWrap(true);
  outer->addWidget(outcomeLine);
  elapsedLine = new QLabel(this);
  HandId(elapsedLine, QStringLiteral("study.elapsed"));
  elapsedLine->setTextFormat(Qt::PlainText);
  elapsedLine->hide();
  outer->addWidget(elapsedLine);

  connect(solveButton, &QPushButton::clicked, this, [this] {
    QString why;
    if (!Start(why)) SettleWith(Failed, why);
  });
  connect(stopButton, &QPushButton::clicked, this, &StudyPanel::Stop);
}

void StudyPanel::FillFaceChooser(QComboBox* chooser, const QString& tokens, const QString& pickedName, bool select) {
  if (!chooser) return;
  const int before = chooser->count() > 0 ? chooser->currentIndex() : -1;
  const int fallback = chooser == pushedOn ? 1 : 0;
  const QSignalBlocker quiet(chooser);
  chooser->clear();
  // The engine names no sides to this panel, so the sides are offered greyed with the reason.
  for (const QString& side : kStudySideTexts) {
    chooser->addItem(side);
    const int at = chooser->count() - 1;
    chooser->setItemData(at, QStringList(), Qt::UserRole + 2);
    chooser->setItemData(at, QStringLiteral("the engine did not name the faces on this side of the part"),
                         Qt::ToolTipRole);
    if (auto* model = qobject_cast<QStandardItemModel*>(chooser->model())) model->item(at)->setEnabled(false);
  }
  if (!tokens.isEmpty()) {
    chooser->addItem(QStringLiteral("Selected face, %1").arg(pickedName), tokens);
    if (chooser == pushedOn)
      chooser->setItemData(6, QVariantList{loadPoint[0], loadPoint[1], loadPoint[2]}, Qt::UserRole + 1);
  }
  if (select && !tokens.isEmpty())
    chooser->setCurrentIndex(6);
  else if (before < 0)
    chooser->setCurrentIndex(tokens.isEmpty() ? fallback : 6);
  else
    chooser->setCurrentIndex(before < chooser->count() ? before : fallback);
}

void StudyPanel::MeasureSubject() {
  measured = false;
  solids = 0;
  measuring = !subjectPath.isEmpty();
  if (!measuring) return;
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
              "the part was measured without a size, so there are no faces of this part to hold and push on"));
          return;
        }
        measured = true;
        solids = box.value(QStringLiteral("solids")).toInt();
        FillFaceChooser(heldOn, fixedTokens, fixedPickedName, false);
        FillFaceChooser(pushedOn, loadTokens, loadPickedName, false);
      },
      120000);
}

void StudyPanel::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!libraryAsked) AskTheMaterialLibrary();
}

void StudyPanel::AskTheMaterialLibrary() {
  libraryAsked = true;
  libraryAnswered = false;
  libraryRefusal.clear();
  Engine::RunJsonAsync(
      this, {QStringLiteral("materials"), QStringLiteral("list")},
      [this](const EngineReply& reply) {
        libraryAnswered = true;
        PanelControls::ReadLibraryCards(reply, StudyCardIsStructural, libraryCards, libraryRefusal);
        NoteMaterialChoice();
      },
      120000);
}

void StudyPanel::NoteMaterialChoice() { PanelControls::FillMaterialChooser(material, libraryCards); }

bool StudyPanel::SetControl(const QString& name, const QString& value, QString& reason) {
  if (!findChild<QWidget*>(name)) {
    reason = QStringLiteral("there is no control called %1 on the study panel").arg(name);
    return false;
  }
  NoteChosenBy(name);
  PanelControls::Way way;
  way.place = QStringLiteral("study panel");
  return PanelControls::Set(this, name, value, reason, way);
}

void StudyPanel::NoteChosenBy(const QString& name) {
  if (name.contains(QLatin1String("Material")) || name == QLatin1String("StudyYoungs")) {
    materialChosen = true;
  } else if (name == QLatin1String("StudyRestraintFace")) {
    fixedChosen = true;
  } else if (name == QLatin1String("StudyLoadFace") || name == QLatin1String("StudyLoadKind") ||
             name.startsWith(QLatin1String("StudyPressure")) || name.startsWith(QLatin1String("StudyForce")) ||
             name.startsWith(QLatin1String("StudyCase"))) {
    loadChosen = true;
  }
}

bool StudyPanel::TakeFace(const QString& role, const QString& token, const QString& name,
                          const std::array<double, 3>& point, QString& reason) {
  if (subjectPath.isEmpty()) {
    reason = subjectNote.isEmpty() ? QStringLiteral("No part open.") : subjectNote;
    return false;
  }
  if (token.isEmpty()) {
    reason = QStringLiteral("Selected face cannot be used.");
    return false;
  }
  const bool restraint = role == QLatin1String("restraint");
  QComboBox* other = restraint ? pushedOn : heldOn;
  const QString otherHolds = other && other->currentIndex() == 6 ? other->currentData().toString() : QString();
  if (otherHolds == token) {
    reason = QStringLiteral("%1 is already the %2 face. Select a different face.")
                 .arg(name, restraint ? QStringLiteral("Force") : QStringLiteral("Fixed"));
    return false;
  }
  if (restraint) {
    fixedTokens = token;
    fixedPickedName = name;
  } else if (role == QLatin1String("load") || role == QLatin1String("pressure")) {
    loadTokens = token;
    loadPickedName = name;
    loadPoint = point;
    if (role == QLatin1String("pressure"))
      loadKind->setCurrentIndex(1);
    else if (loadKind->currentIndex() == 1)
      loadKind->setCurrentIndex(0);
  } else {
    reason = QStringLiteral("Face role \"%1\" is not valid. Use Fixed, Force or Pressure.").arg(role);
    return false;
  }
  // The picked item shows at once when the part is measured; otherwise with the measurement.
  if (measured) {
    if (restraint)
      FillFaceChooser(heldOn, fixedTokens, fixedPickedName, true);
    else
      FillFaceChooser(pushedOn, loadTokens, loadPickedName, true);
  }
  NoteChosenBy(restraint ? QStringLiteral("StudyRestraintFace") : QStringLiteral("StudyLoadFace"));
  if (restraint)
    fixedFaceLabel = name;
  else
    loadFaceLabel = name;
  return true;
}

bool StudyPanel::SetBodyMaterial(const QString& body, const QString& card, QString& reason) {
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
    reason = libraryAnswered ? QStringLiteral("%1 is not a structural material. Choose another material.").arg(card)
                             : QStringLiteral("Loading material library...");
    return false;
  }
  material->setCurrentIndex(at);
  NoteChosenBy(QStringLiteral("StudyMaterialChoice"));
  return true;
}

void StudyPanel::SetHeldPlace(const QString& name) {
  fixedFaceLabel = name;
}

void StudyPanel::SetForce(const std::array<double, 3>& forceN, const QString& name) {
  loadFaceLabel = name;
  loadKind->setCurrentIndex(0);
  for (size_t i = 0; i < 3; ++i) caseBoxes[i]->setValue(forceN[i]);
  caseName->setText(name.isEmpty() ? QStringLiteral("Force1") : name);
}
