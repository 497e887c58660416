#include "studies/StudyPanel.h"

#include "common/Figures.h"
#include "common/HandId.h"
#include "studies/StudyStepsView.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>

namespace {

struct StudyRoleRow {
  const char* word;
  const char* holder;  // how a sentence names the role that holds a face
};
constexpr StudyRoleRow kStudyRoles[] = {{"restraint", "Fixed"}, {"load", "Force"}, {"pressure", "Pressure"}};

const QString kStudySetupRunning = QStringLiteral("A study is running. Its setup is not changed under it.");

QString StudyFaceNames(const QList<StudyPanel::PickedFace>& faces) {
  QStringList names;
  for (const StudyPanel::PickedFace& face : faces) names.append(face.name);
  return names.join(QStringLiteral(", "));
}

}  // namespace

StudyPanel::StudyPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("StudyPanel"));
  auto* outer = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  outer->addLayout(form);
  partLine = new QLabel(QStringLiteral("No part open."), this);
  partLine->setObjectName(QStringLiteral("StudyPartLine"));
  partLine->setTextFormat(Qt::PlainText);
  form->addRow(QStringLiteral("Part"), partLine);
  named = new QLineEdit(QStringLiteral("study"), this);
  HandId(named, QStringLiteral("study.named"));
  form->addRow(QStringLiteral("Study name"), named);

  holds = new QComboBox(this);
  HandId(holds, QStringLiteral("study.holds"));
  holds->addItems({QStringLiteral("x, y, z"), QStringLiteral("x, y"), QStringLiteral("y, z"), QStringLiteral("x, z"),
                   QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z"), QStringLiteral("radial, axial")});
  form->addRow(QStringLiteral("Constrained"), holds);

  // Without the engine's material library the chooser offers typed figures only.
  material = new QComboBox(this);
  HandId(material, QStringLiteral("study.material"));
  material->addItem(QStringLiteral("Custom"), QString());
  Row(form, QStringLiteral("StudyMaterialChoice"), QStringLiteral("Material"), material);
  materialName = new QLineEdit(this);
  HandId(materialName, QStringLiteral("study.material-name"));
  form->addRow(QStringLiteral("Name"), materialName);

  auto* addRow = new QHBoxLayout;
  addRole = new QComboBox(this);
  HandId(addRole, QStringLiteral("study.add-role"));
  for (const StudyRoleRow& role : kStudyRoles) addRole->addItem(QString::fromLatin1(role.holder), QString::fromLatin1(role.word));
  addFaces = new QPushButton(QStringLiteral("Add Selected Faces"), this);
  HandId(addFaces, QStringLiteral("study.add-faces"));
  addRow->addWidget(addRole);
  addRow->addWidget(addFaces, 1);
  outer->addLayout(addRow);
  connect(addFaces, &QPushButton::clicked, this, [this] { emit FacesWanted(addRole->currentData().toString()); });

  facesLine = new QLabel(QStringLiteral("-"), this);
  facesLine->setObjectName(QStringLiteral("StudyFacesLine"));
  facesLine->setTextFormat(Qt::PlainText);
  facesLine->setWordWrap(true);
  outer->addWidget(facesLine);
  pickLine = new QLabel(this);
  pickLine->setObjectName(QStringLiteral("StudyPickLine"));
  pickLine->setTextFormat(Qt::PlainText);
  pickLine->setWordWrap(true);
  outer->addWidget(pickLine);

  auto* loadForm = new QFormLayout;
  outer->addLayout(loadForm);
  BuildLoadRows(loadForm);

  auto* meshForm = new QFormLayout;
  outer->addLayout(meshForm);
  BuildMeshRows(meshForm);
  BuildRunRows(outer);

  steps = new StudyStepsView(this);
  outer->addWidget(steps, 1);
}

void StudyPanel::SetSubject(const QString& partPath, const QString& note) {
  // The same unchanged file, measured or being measured, is still the subject.
  const QString stamp = FileStamp(partPath);
  if (!partPath.isEmpty() && partPath == subjectPath && note == subjectNote && stamp == measuredStamp &&
      (measured || measuring))
    return;
  measuredStamp = stamp;
  const bool another = partPath != subjectPath;
  subjectPath = partPath;
  subjectNote = note;
  partLine->setText(partPath.isEmpty() ? (note.isEmpty() ? QStringLiteral("No part open.") : note) : partPath);
  if (!partPath.isEmpty()) named->setText(StudyNameOf(QFileInfo(partPath).completeBaseName(), QStringLiteral("study")));
  if (another && !(restraintFaces.isEmpty() && forceFaces.isEmpty() && pressureFaces.isEmpty())) {
    restraintFaces.clear();
    forceFaces.clear();
    pressureFaces.clear();
    fixedFaceLabel.clear();
    loadFaceLabel.clear();
    fixedChosen = false;
    loadChosen = false;
    emit LoadsChanged();
  }
  // Faces given by token belong to the part they were named on.
  if (another) {
    fixedTokens.clear();
    fixedPickedName.clear();
    loadTokens.clear();
    loadPickedName.clear();
    FillFaceChooser(heldOn, fixedTokens, fixedPickedName, false);
    FillFaceChooser(pushedOn, loadTokens, loadPickedName, false);
  }
  MeasureSubject();
}

void StudyPanel::Settle(const Settlement& settled) {
  settlement = settled;
  emit Settled();
}

QList<StudyPanel::PickedFace>* StudyPanel::ListOf(const QString& role) {
  if (role == QLatin1String("restraint")) return &restraintFaces;
  if (role == QLatin1String("load")) return &forceFaces;
  if (role == QLatin1String("pressure")) return &pressureFaces;
  return nullptr;
}

QList<StudyPanel::PickedFace> StudyPanel::FacesOf(const QString& role) const {
  if (role == QLatin1String("restraint")) return restraintFaces;
  if (role == QLatin1String("load")) return forceFaces;
  if (role == QLatin1String("pressure")) return pressureFaces;
  return {};
}

bool StudyPanel::AddFaces(const QString& role, const QList<PickedFace>& faces, QString& reason) {
  QList<PickedFace>* target = ListOf(role);
  if (!target) {
    reason = QStringLiteral("Face role \"%1\" is not valid.").arg(role);
    return false;
  }
  if (subjectPath.isEmpty()) {
    reason = subjectNote.isEmpty() ? QStringLiteral("No part open.") : subjectNote;
    return false;
  }
  if (faces.isEmpty()) {
    reason = QStringLiteral("No face is picked.");
    return false;
  }
  if (role == QLatin1String("load") && !pressureFaces.isEmpty()) {
    reason = QStringLiteral("The study has a pressure. Remove its faces to add a force.");
    return false;
  }
  if (role == QLatin1String("pressure") && !forceFaces.isEmpty()) {
    reason = QStringLiteral("The study has a force. Remove its faces to add a pressure.");
    return false;
  }
  bool appended = false;
  for (const PickedFace& face : faces) {
    if (face.token.isEmpty()) continue;
    bool there = false;
    for (const StudyRoleRow& each : kStudyRoles) {
      const QString word = QString::fromLatin1(each.word);
      for (const PickedFace& held : *ListOf(word)) {
        if (held.token != face.token) continue;
        if (word != role) {
          // Faces before this one stay added, and their side is brought up to date.
          if (appended) SyncRole(role == QLatin1String("restraint") ? 0 : 1);
          reason = QStringLiteral("%1 is already a %2 face. Select a different face.")
                       .arg(face.name, QString::fromLatin1(each.holder));
          return false;
        }
        there = true;
      }
    }
    if (there) continue;
    target->append(face);
    appended = true;
  }
  if (appended) SyncRole(role == QLatin1String("restraint") ? 0 : 1);
  return true;
}

bool StudyPanel::RemoveFace(const QString& role, int index, QString& reason) {
  QList<PickedFace>* list = ListOf(role);
  if (!list || index < 0 || index >= list->size()) {
    reason = QStringLiteral("No such face in the list.");
    return false;
  }
  if (SolveRunning()) {
    reason = kStudySetupRunning;
    return false;
  }
  list->removeAt(index);
  SyncRole(role == QLatin1String("restraint") ? 0 : 1);
  return true;
}

void StudyPanel::SyncRole(int side) {
  if (side == 0) {
    fixedFaceLabel = StudyFaceNames(restraintFaces);
    fixedChosen = !restraintFaces.isEmpty();
  } else {
    ApplyLoadValues();
  }
  const QString fixed = fixedFaceLabel.isEmpty() ? QStringLiteral("-") : fixedFaceLabel;
  const QString load = loadFaceLabel.isEmpty() ? QStringLiteral("-") : loadFaceLabel;
  facesLine->setText(QStringLiteral("Fixed  %1  Load  %2").arg(fixed, load));
  emit LoadsChanged();
}

void StudyPanel::ApplyLoadValues() {
  caseForce = {0, 0, 0};
  if (!forceFaces.isEmpty() || !pressureFaces.isEmpty()) {
    // The picked load faces make the load case 1, a force or a pressure, on them.
    loadKind->setCurrentIndex(pressureFaces.isEmpty() ? 0 : 1);
    if (!pressureFaces.isEmpty()) pressure->setValue(pressureValue);
  }
  if (!forceFaces.isEmpty()) {
    loadFaceLabel = StudyFaceNames(forceFaces);
    std::array<double, 3> direction{};
    QString why;
    if (ForceVector(direction, why)) {
      for (int i = 0; i < 3; ++i) caseForce[size_t(i)] = direction[size_t(i)] * forceValue;
      loadChosen = forceValue > 0;
    } else {
      loadChosen = false;
    }
    for (size_t i = 0; i < 3; ++i) caseBoxes[i]->setValue(caseForce[i]);
  } else if (!pressureFaces.isEmpty()) {
    loadFaceLabel = StudyFaceNames(pressureFaces);
    loadChosen = pressureValue > 0;
  } else {
    loadChosen = false;
    loadFaceLabel.clear();
  }
}

void StudyPanel::SetSupportKind(const QString& kind, const std::array<double, 3>& axis,
                                const std::array<double, 3>& point) {
  heldAxis = false;
  if (kind == QLatin1String("pin")) {
    heldAxisDirection = axis;
    heldAxisPoint = point;
    heldAxis = true;
    holds->setCurrentText(QStringLiteral("radial, axial"));
  } else if (kind == QLatin1String("frictionless")) {
    const double x = std::fabs(axis[0]), y = std::fabs(axis[1]), z = std::fabs(axis[2]);
    QString letter = y > x ? QStringLiteral("y") : QStringLiteral("x");
    if (z > std::max(x, y)) letter = QStringLiteral("z");
    holds->setCurrentText(letter);
  } else {
    holds->setCurrentIndex(0);
  }
}

QString StudyPanel::SupportKind() const {
  const QString text = holds->currentText();
  if (text == QLatin1String("x, y, z")) return QStringLiteral("fixed");
  if (text == QLatin1String("radial, axial")) return QStringLiteral("pin");
  if (text.size() == 1) return QStringLiteral("frictionless");
  return QStringLiteral("partial");
}

bool StudyPanel::SetForceValue(double value, int direction, bool reversed, QString& reason) {
  if (direction < 0 || direction > 6) {
    reason = QStringLiteral("No such direction.");
    return false;
  }
  if (SolveRunning()) {
    reason = kStudySetupRunning;
    return false;
  }
  forceDirection = direction;
  forceReversed = reversed;
  forceValue = value > 0 ? value : 0;
  ApplyLoadValues();
  emit LoadsChanged();
  return true;
}

bool StudyPanel::SetPressureValue(double value, QString& reason) {
  if (SolveRunning()) {
    reason = kStudySetupRunning;
    return false;
  }
  pressureValue = value > 0 ? value : 0;
  ApplyLoadValues();
  emit LoadsChanged();
  return true;
}

bool StudyPanel::ForceVector(std::array<double, 3>& direction, QString& reason) const {
  direction = {0, 0, 0};
  if (forceFaces.isEmpty()) {
    reason = QStringLiteral("No face");
    return false;
  }
  if (forceDirection >= 1 && forceDirection <= 6) {
    const int axis = (forceDirection - 1) / 2;
    double sign = forceDirection % 2 == 1 ? 1 : -1;
    if (forceReversed) sign = -sign;
    direction[size_t(axis)] = sign;
    return true;
  }
  const PickedFace* reference = nullptr;
  for (const PickedFace& face : forceFaces) {
    if (!face.planar) {
      reason = QStringLiteral("A curved face has no single normal. Choose an axis.");
      return false;
    }
    if (!reference) {
      reference = &face;
      continue;
    }
    double dot = 0;
    for (size_t i = 0; i < 3; ++i) dot += face.normal[i] * reference->normal[i];
    if (dot < 0.9962) {
      reason = QStringLiteral("The faces are not parallel. Choose an axis.");
      return false;
    }
  }
  for (size_t i = 0; i < 3; ++i) direction[i] = forceReversed ? reference->normal[i] : -reference->normal[i];
  return true;
}

QList<StudyGlyph> StudyPanel::Glyphs() const {
  std::array<double, 3> direction{};
  QString why;
  const bool known = ForceVector(direction, why);
  QList<StudyGlyph> glyphs;
  const QList<PickedFace>* lists[] = {&restraintFaces, &forceFaces, &pressureFaces};
  for (int kind = 0; kind < 3; ++kind) {
    for (const PickedFace& face : *lists[kind]) {
      StudyGlyph glyph;
      glyph.kind = kind;
      glyph.face = face.index;
      for (size_t i = 0; i < 3; ++i) glyph.centreMm[i] = face.centre[i];
      glyph.sizeMm = face.size;
      if (kind == 0) {
        glyph.label = QStringLiteral("Fixed");
      } else if (kind == 1) {
        if (known) {
          glyph.hasDirection = true;
          for (size_t i = 0; i < 3; ++i) glyph.direction[i] = direction[i];
        }
        if (forceValue > 0)
          glyph.label = QStringLiteral("%1 N").arg(Figures::Places(forceValue, 3, Figures::Zeros::Trim));
      } else if (pressureValue > 0) {
        glyph.label = QStringLiteral("%1 MPa").arg(Figures::Places(pressureValue, 3, Figures::Zeros::Trim));
      }
      glyphs.append(glyph);
    }
  }
  return glyphs;
}

void StudyPanel::SetPickState(bool ready, const QString& note) {
  if (ready == pickReady && note == pickNote) return;
  pickReady = ready;
  pickNote = note;
  pickLine->setText(note);
}

bool StudyPanel::SelectBodySolid(int solid) {
  Q_UNUSED(solid);
  return false;
}

QStringList StudyPanel::UsableMaterials() const {
  QStringList usable;
  for (int i = 1; i < material->count(); ++i) {
    const QString data = material->itemData(i).toString();
    if (!data.isEmpty()) usable.append(data);
  }
  return usable;
}

QString StudyPanel::MaterialChosenName() const {
  if (material->currentIndex() <= 0) return materialName->text().trimmed();
  return material->currentText();
}

QString StudyPanel::ContextLine() const {
  double force = 0;
  for (const QDoubleSpinBox* box : caseBoxes)
    if (box) force += box->value() * box->value();
  force = std::sqrt(force);
  const QString chosen = MaterialChosenName();
  if (loadFaceLabel.isEmpty() || fixedFaceLabel.isEmpty() || chosen.isEmpty() || !(force > 0)) return QString();
  return QStringLiteral("%1 N at %2, fixed at %3, %4")
      .arg(Figures::Places(force, 3, Figures::Zeros::Trim), loadFaceLabel, fixedFaceLabel, chosen);
}
