// The stress panel's supports and loads: the faces picked in the viewport for each
// role, the faces given by token, the sides of the part in the two face choosers, the
// support kind, the force and the pressure written into the load case, the faces line
// and the markers the viewport draws.

#include "studies/StudyPanel.h"

#include <algorithm>
#include "studies/BodyMaterials.h"
#include "studies/StudySetup.h"

#include "common/Figures.h"
#include "common/Style.h"
#include "partfacts/PartSession.h"

#include <QSignalBlocker>
#include <QSpinBox>
#include <QStandardItemModel>

#include <cmath>

namespace {

const QString kFacesSetupRunning = QStringLiteral("A study is running. Its setup is not changed under it.");

QString NamesOf(const QList<StudyPanel::PickedFace>& faces) {
  QStringList names;
  for (const StudyPanel::PickedFace& face : faces) names.append(face.name);
  return names.join(QStringLiteral(", "));
}

QString TokensOf(const QList<StudyPanel::PickedFace>& faces) {
  QStringList tokens;
  for (const StudyPanel::PickedFace& face : faces) tokens.append(face.token);
  return tokens.join(QLatin1Char('\n'));
}

// One face of the part, however the two picks wrote it: by the same token, by the same
// figures (two listings of one part can write them apart in their last digits), or by
// the same number on the same body, as the part numbers its faces while it is the subject.
bool SameFacePicked(const StudyPanel::PickedFace& a, const StudyPanel::PickedFace& b) {
  if (a.token == b.token) return true;
  if (a.index >= 1 && a.index == b.index && a.solid == b.solid) return true;
  PartSubshape first;
  PartSubshape second;
  return SubshapeOfToken(a.token, first) && SubshapeOfToken(b.token, second) && SameSubshape(first, second);
}

QString PickedNameOf(const QList<StudyPanel::PickedFace>& faces) {
  return faces.size() == 1 ? faces.first().name : QStringLiteral("%1 faces").arg(faces.size());
}

// A side written for the faces line: its axis letter and where it lies.
QString FacesSide(int side, const std::array<double, 3>& minimum, const std::array<double, 3>& size) {
  const int axis = side / 2;
  const double at = minimum[size_t(axis)] + (side % 2 == 1 ? size[size_t(axis)] : 0);
  return QStringLiteral("%1 = %2").arg(QString(QLatin1Char("xyz"[axis])), FigureLength(at));
}

// The faces a side's chooser item names, each as its token describes it (its number,
// geometry, area and centre), facing out of the side; a face whose token tells nothing
// of it goes by the engine's name for it and sits at the side's centre. A face is named
// with its body, as a pick of it is: body 1 on a part of one body, else the one the
// bodies' listing puts it on.
QList<StudyPanel::PickedFace> FacesOnSide(const QStringList& tokens, int side, const MeasuredBox& box,
                                          const BodyMaterials* bodies) {
  QList<StudyPanel::PickedFace> faces;
  const size_t axis = size_t(side / 2);
  for (const QString& token : tokens) {
    StudyPanel::PickedFace face;
    face.token = token;
    face.planar = true;
    face.normal = {0, 0, 0};
    face.normal[axis] = side % 2 == 1 ? 1 : -1;
    PartSubshape shape;
    if (SubshapeOfToken(token, shape) && shape.index > 0) {
      const int body = box.solids == 1 ? 1 : bodies ? bodies->BodyOfFace(token) : 0;
      face.name = body >= 1 ? QStringLiteral("Face %1 (Body %2)").arg(shape.index).arg(body)
                            : QStringLiteral("Face %1").arg(shape.index);
      face.geometry = shape.geometry;
      face.size = shape.sizeMm;
      face.centre = shape.centreMm;
      face.index = shape.index;
      face.solid = body;
    } else {
      face.name = token;
      for (size_t i = 0; i < 3; ++i) face.centre[i] = box.atMm[i] + box.sizeMm[i] / 2;
      face.centre[axis] = box.atMm[axis] + (side % 2 == 1 ? box.sizeMm[axis] : 0);
    }
    faces.append(face);
  }
  return faces;
}

// The role's row in the roles' table, or -1.
int RoleNumber(const QString& role) {
  const QList<StudyPanel::Role> roles = StudyPanel::StudyRoles();
  for (qsizetype i = 0; i < roles.size(); ++i)
    if (role == QLatin1String(roles[i].word)) return int(i);
  return -1;
}

// The side a filled chooser stands on, or -1.
int SideOfChooser(const QComboBox* chooser) {
  const int at = chooser && chooser->count() > 0 ? chooser->currentIndex() : -1;
  return at >= 0 && at <= 5 ? at : -1;
}

}  // namespace

QList<StudyPanel::Role> StudyPanel::StudyRoles() {
  return {{"restraint", "Fixed Support", "fixed"}, {"load", "Force", "force"}, {"pressure", "Pressure", "pressure"}};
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

bool StudyPanel::TakeFaceNow(const QString& role, const QString& token, const QString& name,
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
  if (FaceHeldFor(restraint ? QStringLiteral("load") : QStringLiteral("restraint")) == token) {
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
    // A coupling stays a coupling when a force face is taken.
    if (role == QLatin1String("pressure"))
      loadKind->setCurrentIndex(1);
    else if (loadKind->currentIndex() == 1)
      loadKind->setCurrentIndex(0);
  } else {
    reason = QStringLiteral("Face role \"%1\" is not valid. Use Fixed, Force or Pressure.").arg(role);
    return false;
  }
  (restraint ? stoodFixed : stoodLoad) = Stood();
  if (measured) FillFaceChoosers(role);
  PersonSetRole(restraint ? 0 : 1);
  NoteChosenBy(restraint ? QStringLiteral("StudyRestraintFace") : QStringLiteral("StudyLoadFace"));
  if (!restraint)
    for (int i = 0; i < 3; ++i)
      if (couplingAt[i]) couplingAt[i]->setValue(point[size_t(i)]);
  NoteTheCases();
  NoteTheBlocks();
  NoteTheCost();
  NoteWhatCanBeRun();
  return true;
}

bool StudyPanel::AddFacesAcrossTheRebuild(const QString& role, const QList<PickedFace>& faces, QString& reason) {
  if (!subjectPath.isEmpty() || stoodPath.isEmpty()) return AddFaces(role, faces, reason);
  const int list = role == QLatin1String("restraint") ? 0 : role == QLatin1String("load") ? 1
                   : role == QLatin1String("pressure")  ? 2
                                                        : -1;
  if (list < 0) {
    reason = QStringLiteral("Face role \"%1\" is not valid.").arg(role);
    return false;
  }
  if (faces.isEmpty()) {
    reason = QStringLiteral("No face is picked.");
    return false;
  }
  const auto holds = [](const QList<PickedFace>& held, const PickedFace& face) {
    return std::any_of(held.cbegin(), held.cend(),
                       [&face](const PickedFace& each) { return each.token == face.token; });
  };
  // As on a part that stands: a face another role holds refuses the whole pick.
  for (const PickedFace& face : faces) {
    if (face.token.isEmpty()) continue;
    for (int other = 0; other < 3; ++other) {
      if (other == list || !holds(stoodFaces[other], face)) continue;
      reason = QStringLiteral("%1 is already a %2 face. Select a different face.")
                   .arg(face.name, other == 0 ? QStringLiteral("Fixed")
                                              : QString::fromLatin1(StudyRoles()[other].label));
      return false;
    }
  }
  // No file holds the part until it is rebuilt: the faces wait with those taken before
  // the edit, and are found again on the rebuilt part with them.
  for (const PickedFace& face : faces)
    if (!face.token.isEmpty() && !holds(stoodFaces[list], face)) stoodFaces[list].append(face);
  return true;
}

bool StudyPanel::AddFacesNow(const QString& role, const QList<PickedFace>& faces, QString& reason) {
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
  // A face another role holds refuses the whole pick, before any face is taken: several
  // faces picked at once are one act, and the load, its markers and its step then all
  // stand as they were, rather than on the faces that happened to come before it.
  for (const PickedFace& face : faces) {
    if (face.token.isEmpty()) continue;
    for (const Role& each : StudyRoles()) {
      const QString word = QString::fromLatin1(each.word);
      if (word == role) continue;
      const QList<PickedFace>& holding = *ListOf(word);
      const auto same = [&face](const PickedFace& held) { return SameFacePicked(held, face); };
      if (std::none_of(holding.cbegin(), holding.cend(), same)) continue;
      reason = QStringLiteral("%1 is already a %2 face. Select a different face.")
                   .arg(face.name, word == QLatin1String("restraint") ? QStringLiteral("Fixed")
                                                                      : QString::fromLatin1(each.label));
      return false;
    }
  }
  const int side = role == QLatin1String("restraint") ? 0 : 1;
  bool appended = false;
  QStringList already;
  for (const PickedFace& face : faces) {
    if (face.token.isEmpty()) continue;
    const auto same = [&face](const PickedFace& held) { return SameFacePicked(held, face); };
    if (std::any_of(target->cbegin(), target->cend(), same)) {
      if (!already.contains(face.name)) already.append(face.name);
      continue;
    }
    target->append(face);
    appended = true;
  }
  // A face is taken once: picked again for the role that holds it, it is said, not listed twice.
  if (!appended && !already.isEmpty()) {
    const QString roleName = role == QLatin1String("restraint") ? QStringLiteral("Fixed")
                             : role == QLatin1String("load")    ? QStringLiteral("Force")
                                                                : QStringLiteral("Pressure");
    reason = already.size() == 1
                 ? QStringLiteral("%1 is already a %2 face.").arg(already.first(), roleName)
                 : QStringLiteral("%1 are already %2 faces.").arg(already.join(QStringLiteral(", ")), roleName);
    return false;
  }
  if (appended) rolePicked = RoleNumber(role);
  if (appended) SyncRole(side);
  // The load's faces taken, its value is what the person sets next.
  if (appended && setup && side == 1) setup->KeepInputsInView(role == QLatin1String("load") ? 1 : 2);
  return true;
}

bool StudyPanel::RemoveFaceNow(const QString& role, int index, QString& reason) {
  QList<PickedFace>* list = ListOf(role);
  // A side's faces are listed as the role's: one taken off leaves the others as faces
  // taken for it, and the last leaves the role on no face.
  bool onSide = false;
  const QList<PickedFace> held = list ? FacesHeld(RoleNumber(role), onSide) : QList<PickedFace>();
  const bool offSide = list && onSide && index >= 0 && index < held.size();
  if (!offSide && (!list || index < 0 || index >= list->size())) {
    reason = QStringLiteral("No such face in the list.");
    return false;
  }
  if (SolveHereUnderWay()) {
    reason = kFacesSetupRunning;
    return false;
  }
  if (offSide) *list = held;
  list->removeAt(index);
  rolePicked = RoleNumber(role);
  SyncRole(role == QLatin1String("restraint") ? 0 : 1);
  return true;
}

void StudyPanel::SyncRole(int side) {
  if (side == 1) {
    const QList<PickedFace>& source = pressureFaces.isEmpty() ? forceFaces : pressureFaces;
    loadTokens = TokensOf(source);
    loadPickedName = PickedNameOf(source);
    loadFaceLabel = NamesOf(source);
    if (!source.isEmpty()) loadPoint = source.first().centre;
    // Setting the kind runs its handler: a coupling or further cases are chosen again.
    if (loadKind) loadKind->setCurrentIndex(pressureFaces.isEmpty() ? 0 : 1);
    stoodLoad = Stood();
    if (measured) FillFaceChoosers(source.isEmpty() ? QString() : QStringLiteral("load"));
    if (!source.isEmpty())
      for (int i = 0; i < 3; ++i)
        if (couplingAt[i]) couplingAt[i]->setValue(loadPoint[size_t(i)]);
    PersonSetRole(1);
    // The load's last face taken off leaves no load: the side the chooser falls back to
    // is no face anybody chose, and the force would push it along the old face's normal.
    if (source.isEmpty()) loadChosen = false;
    ApplyLoadValues();
  } else {
    fixedTokens = TokensOf(restraintFaces);
    fixedPickedName = PickedNameOf(restraintFaces);
    fixedChosen = !restraintFaces.isEmpty();
    fixedFaceLabel = NamesOf(restraintFaces);
    if (holds) holds->setCurrentIndex(0);
    stoodFixed = Stood();
    if (measured) FillFaceChoosers(restraintFaces.isEmpty() ? QString() : QStringLiteral("restraint"));
    PersonSetRole(0);
  }
  NoteTheWholeSetUp();
}

void StudyPanel::NoteTheWholeSetUp() {
  NoteTheFaces();
  NoteTheCases();
  NoteTheBlocks();
  NoteTheCost();
  NoteWhatCanBeRun();
  emit LoadsChanged();
}

void StudyPanel::ApplyLoadValues() {
  if (!forceFaces.isEmpty()) {
    std::array<double, 3> direction{};
    std::array<double, 3> push{};
    QString why;
    // Moved onto a side of the part, the force pushes on that side's faces, not on the
    // faces still listed for it.
    const bool onSide = SideForceVector(direction, push);
    if ((onSide || ForceVector(direction, why)) && forceValue > 0) {
      SetForce({forceValue * direction[0], forceValue * direction[1], forceValue * direction[2]}, NamesOf(forceFaces));
      loadChosen = true;
    } else {
      SetForce({0, 0, 0}, NamesOf(forceFaces));
      loadChosen = false;
    }
  } else if (!pressureFaces.isEmpty()) {
    if (pressure) pressure->setValue(pressureValue);
    loadChosen = pressureValue > 0;
  } else {
    // A side chosen for the load holds it as the first case's vector, which stays chosen
    // whatever figure the force or pressure box was given last.
    std::array<double, 3> along{};
    std::array<double, 3> push{};
    if (!SideForceVector(along, push)) loadChosen = false;
    else ForceAlongItsFace();
    loadFaceLabel.clear();
  }
  NoteTheForceDirection();
}

void StudyPanel::ForceAlongItsFace() {
  // Only a force normal to its face depends on the face: one along an axis reads the
  // same on any face.
  if (forceDirection != 0 || !(forceValue > 0)) return;
  std::array<double, 3> along{};
  std::array<double, 3> push{};
  QString why;
  if (SideForceVector(along, push))
    SetForce({forceValue * along[0], forceValue * along[1], forceValue * along[2]}, QString());
  else if (!forceFaces.isEmpty() && (!loadKind || loadKind->currentIndex() == 0) && ForceVector(along, why))
    SetForce({forceValue * along[0], forceValue * along[1], forceValue * along[2]}, NamesOf(forceFaces));
}

void StudyPanel::NoteTheForceDirection() {
  if (!caseOneForces || !caseOneDirection) return;
  std::array<double, 3> direction{};
  QString why;
  // A force held as a vector (a study reopened at a slant) has its direction in its boxes.
  const bool none = !forceFaces.isEmpty() && !loadChosen && !ForceVector(direction, why);
  const QString said = !none            ? QString()
                       : forceValue > 0 ? QStringLiteral("%1 with no direction set. %2")
                                              .arg(FigureSignificant(forceValue, QStringLiteral("N")), why)
                                        : QStringLiteral("No direction set. %1").arg(why);
  caseOneDirection->setText(said);
  caseOneDirection->setVisible(none);
  caseOneForces->setVisible(!none);
}

void StudyPanel::SetForce(const std::array<double, 3>& forceN, const QString& name) {
  loadFaceLabel = name;
  if (loadKind) loadKind->setCurrentIndex(0);
  if (loadCases) loadCases->setValue(1);
  for (int i = 0; i < 3; ++i)
    if (caseForces[0][i]) caseForces[0][i]->setValue(forceN[size_t(i)]);
  if (caseNames[0]) caseNames[0]->setText(name.isEmpty() ? QStringLiteral("Force1") : name);
  NoteTheCost();
  NoteWhatCanBeRun();
}

void StudyPanel::SetHeldPlace(const QString& name) {
  fixedFaceLabel = name;
  NoteWhatCanBeRun();
}

void StudyPanel::SetSupportKind(const QString& kind, const std::array<double, 3>& axis,
                                const std::array<double, 3>& point) {
  if (!holds) return;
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
  if (!holds) return QString();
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
  if (SolveHereUnderWay()) {
    reason = kFacesSetupRunning;
    return false;
  }
  forceDirection = direction;
  forceReversed = reversed;
  forceValue = value > 0 ? value : 0;
  // On a side chosen the load is the first case's vector: the box's figure goes there, so
  // that the force the box reads is the one solved, saved and read back.
  std::array<double, 3> along{};
  std::array<double, 3> push{};
  const bool onASide = SideForceVector(along, push);
  ApplyLoadValues();
  if (onASide && forceValue > 0) {
    SetForce({forceValue * along[0], forceValue * along[1], forceValue * along[2]}, QString());
    loadChosen = true;
  }
  NoteTheCost();
  NoteWhatCanBeRun();
  emit LoadsChanged();
  return true;
}

QJsonObject StudyPanel::LoadValuesNow() const {
  return QJsonObject{{QStringLiteral("force"), forceValue},
                     {QStringLiteral("direction"), forceDirection},
                     {QStringLiteral("reversed"), forceReversed},
                     {QStringLiteral("pressure"), pressureValue}};
}

bool StudyPanel::PutLoadValues(const QJsonObject& values, QString& reason) {
  return SetForceValue(values.value(QLatin1String("force")).toDouble(), values.value(QLatin1String("direction")).toInt(),
                       values.value(QLatin1String("reversed")).toBool(), reason) &&
         SetPressureValue(values.value(QLatin1String("pressure")).toDouble(), reason);
}

bool StudyPanel::SetPressureValue(double value, QString& reason) {
  if (SolveHereUnderWay()) {
    reason = kFacesSetupRunning;
    return false;
  }
  pressureValue = value > 0 ? value : 0;
  ApplyLoadValues();
  NoteTheCost();
  NoteWhatCanBeRun();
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
  if (!PushNormalToTheFaces(direction, reason)) return false;
  if (forceReversed)
    for (double& each : direction) each = -each;
  return true;
}

bool StudyPanel::SideForceVector(std::array<double, 3>& direction, std::array<double, 3>& push) const {
  direction = {0, 0, 0};
  push = {0, 0, 0};
  const int side = SideHeld(1);
  if (side < 0 || !pressureFaces.isEmpty() || (loadKind && loadKind->currentIndex() != 0)) return false;
  // The sides run -x, +x, -y, +y, -z, +z: a push into the side is along its axis, inwards.
  push[size_t(side / 2)] = side % 2 == 0 ? 1 : -1;
  if (forceDirection >= 1 && forceDirection <= 6)
    direction[size_t((forceDirection - 1) / 2)] = forceDirection % 2 == 1 ? 1 : -1;
  else
    direction = push;
  if (forceReversed)
    for (double& each : direction) each = -each;
  return true;
}

bool StudyPanel::PushNormalToTheFaces(std::array<double, 3>& direction, QString& reason) const {
  direction = {0, 0, 0};
  if (forceFaces.isEmpty()) {
    reason = QStringLiteral("No face");
    return false;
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
    // About 5 degrees apart.
    if (dot < 0.9962) {
      reason = QStringLiteral("The faces are not parallel. Choose an axis.");
      return false;
    }
  }
  for (size_t i = 0; i < 3; ++i) direction[i] = -reference->normal[i];
  return true;
}

void StudyPanel::FillFaceChoosers(const QString& role) {
  FillFaceChooser(heldOn, fixedTokens, fixedPickedName, 0, role == QLatin1String("restraint"));
  FillFaceChooser(pushedOn, loadTokens, loadPickedName, 1, !role.isEmpty() && role != QLatin1String("restraint"));
  NoteTheFaces();
}

void StudyPanel::FillFaceChooser(QComboBox* chooser, const QString& tokens, const QString& pickedName, int fallback,
                                 bool select) {
  if (!chooser) return;
  const int before = chooser->count() > 0 ? chooser->currentIndex() : -1;
  const QSignalBlocker quiet(chooser);
  chooser->clear();
  auto* model = qobject_cast<QStandardItemModel*>(chooser->model());
  for (int side = 0; side < 6; ++side) {
    chooser->addItem(SideText(side, sidesNamed, sideFaces[side], sideAtMm[side]));
    chooser->setItemData(side, QStringList(sideFaces[side]), Qt::UserRole + 2);
    if (!sidesNamed || sideFaces[side].isEmpty()) {
      chooser->setItemData(side, SideWhy(sidesNamed), Qt::ToolTipRole);
      if (model) model->item(side)->setEnabled(false);
    }
  }
  if (!tokens.isEmpty()) {
    chooser->addItem(QStringLiteral("Selected face, %1").arg(pickedName), tokens);
    if (chooser == pushedOn)
      chooser->setItemData(6, QVariantList{loadPoint[0], loadPoint[1], loadPoint[2]}, Qt::UserRole + 1);
  }
  // A side no face reaches is not where a chooser starts while the part has a face
  // elsewhere (a round part's sides): Solve would be refused for a side nobody chose. The
  // load starts clear of the side the restraint took.
  const int start = StartingSide(sideFaces, fallback, chooser == pushedOn && heldOn ? heldOn->currentIndex() : -1);
  if (select && !tokens.isEmpty())
    chooser->setCurrentIndex(6);
  else if (before < 0)
    chooser->setCurrentIndex(tokens.isEmpty() ? start : 6);
  else
    chooser->setCurrentIndex(before < chooser->count() ? before : start);
}

void StudyPanel::ChooserChanged(QComboBox* chooser) {
  facesSentence.clear();
  NoteTheFaces();
  if (chooser->currentIndex() >= 0) PersonSetRole(chooser == heldOn ? 0 : 1);
  // A force normal to the face pushes into the face it is moved to, not the one it left.
  if (chooser == pushedOn && !puttingSetUp && !RestoringSetup()) ForceAlongItsFace();
  // The markers are drawn on what the study now holds: a side chosen, or the picked faces
  // once the chooser is back on them.
  emit LoadsChanged();
}

int StudyPanel::SideHeld(int side) const {
  const int at = SideOfChooser(side == 0 ? heldOn : pushedOn);
  if (at < 0) return -1;
  // A side the chooser stands on by default holds nothing yet: its step asks for the role.
  const bool taken = side == 0 ? fixedChosen || !restraintFaces.isEmpty()
                               : loadChosen || !forceFaces.isEmpty() || !pressureFaces.isEmpty();
  return taken ? at : -1;
}

QList<StudyPanel::PickedFace> StudyPanel::FacesHeld(int role, bool& onSide) const {
  const int side = SideHeld(role == 0 ? 0 : 1);
  onSide = side >= 0;
  if (!onSide) return FacesOf(QString::fromLatin1(StudyRoles().value(role).word));
  // The load on a side is of the load kind: a pressure there, or a force.
  const bool pressing = loadKind && loadKind->currentIndex() == 1;
  if (role != 0 && (role == 2) != pressing) return {};
  const QComboBox* chooser = role == 0 ? heldOn : pushedOn;
  return FacesOnSide(chooser->itemData(side, Qt::UserRole + 2).toStringList(), side, box, bodies);
}

QString StudyPanel::LabelHeld(int side) const {
  // A side chosen names itself on its chooser; the picked faces' names come back with them.
  if (SideHeld(side) >= 0) return QString();
  return side == 0 ? fixedFaceLabel : loadFaceLabel;
}

void StudyPanel::CouplingToTheLoadFace() {
  if (!pushedOn || !measured) return;
  const int index = pushedOn->currentIndex();
  if (index < 0) return;
  std::array<double, 3> at{};
  if (index > 5) {
    const QVariantList point = pushedOn->itemData(index, Qt::UserRole + 1).toList();
    if (point.size() != 3) return;
    for (int i = 0; i < 3; ++i) at[size_t(i)] = point[i].toDouble();
  } else {
    for (size_t i = 0; i < 3; ++i) at[i] = box.atMm[i] + box.sizeMm[i] / 2;
    const size_t axis = size_t(index / 2);
    at[axis] = box.atMm[axis] + (index % 2 == 1 ? box.sizeMm[axis] : 0);
  }
  for (int i = 0; i < 3; ++i)
    if (couplingAt[i]) couplingAt[i]->setValue(at[size_t(i)]);
}

void StudyPanel::NoteTheFaces() {
  if (!facesLine || !heldOn || !pushedOn) return;
  const QColor slate(138, 143, 152);
  if (!facesSentence.isEmpty()) {
    facesLine->setText(facesSentence);
    facesLine->setStyleSheet(Style::Barred(slate));
  } else if (measured && heldOn->count() > 0 && pushedOn->count() > 0) {
    const int a = heldOn->currentIndex();
    const int b = pushedOn->currentIndex();
    facesLine->setText(FacesShareSentence(a, b, box.atMm, box.sizeMm));
    facesLine->setStyleSheet(FacesShareAnEdge(a, b) ? Style::Barred(slate) : Style::Ink(QColor(192, 192, 192), false));
  } else {
    facesLine->setText(QStringLiteral("-"));
    facesLine->setStyleSheet(Style::Ink(QColor(192, 192, 192), false));
  }
}

bool StudyPanel::FacesShareAnEdge(int a, int b) {
  return a >= 0 && a <= 5 && b >= 0 && b <= 5 && (a == b || a / 2 != b / 2);
}

QString StudyPanel::FacesShareSentence(int a, int b, const std::array<double, 3>& minimum,
                                       const std::array<double, 3>& size) {
  const QString picked = QStringLiteral("%1. Node count is reported after the solve.");
  if (a > 5 && b > 5) return picked.arg(QStringLiteral("both faces are picked faces"));
  if (a > 5) return picked.arg(QStringLiteral("Fixed face is a selected face"));
  if (b > 5) return picked.arg(QStringLiteral("Load face is a selected face"));
  if (a < 0 || b < 0) return QStringLiteral("-");
  const QString fixed = FacesSide(a, minimum, size);
  if (a == b) return QStringLiteral("Fixed and load faces are the same face (%1). Select different faces.").arg(fixed);
  const QString load = FacesSide(b, minimum, size);
  if (a / 2 == b / 2) return QStringLiteral("Fixed face (%1) and load face (%2) are opposite.").arg(fixed, load);
  return QStringLiteral("Fixed face (%1) and load face (%2) share an edge (%1, %2). Reaction excludes the shared nodes.")
      .arg(fixed, load);
}

void StudyPanel::PlaneFromFace(int index, std::array<double, 3>& point, std::array<double, 3>& normal) const {
  point = box.atMm;
  normal = {0, 0, 0};
  if (index >= 0 && index <= 5) {
    const size_t axis = size_t(index / 2);
    if (index % 2 == 1) point[axis] += box.sizeMm[axis];
    normal[axis] = 1;
  } else {
    normal = {1, 0, 0};
  }
}

QString StudyPanel::FaceHeldFor(const QString& role) const {
  const QComboBox* chooser = role == QLatin1String("restraint") ? heldOn : pushedOn;
  if (!chooser || chooser->currentIndex() != 6) return QString();
  return chooser->currentData().toString();
}

QString StudyPanel::FacesSaidByTheRecord(const StudyRecord& record) {
  for (const QString& sentence : record.mismatches)
    if (sentence.contains(QLatin1String("of this study are also loaded ones"))) return sentence;
  return QString();
}

QString StudyPanel::SideNotNamed() const {
  const auto unnamed = [](const QComboBox* chooser) {
    const int at = chooser ? chooser->currentIndex() : -1;
    return at >= 0 && at <= 5 && chooser->itemData(at, Qt::UserRole + 2).toStringList().isEmpty();
  };
  if (unnamed(heldOn)) return QStringLiteral("%1: %2").arg(QStringLiteral("Fixed"), SideWhy(sidesNamed));
  if (unnamed(pushedOn) && !PlanNow().ModalOnly())
    return QStringLiteral("%1: %2").arg(QStringLiteral("Load face"), SideWhy(sidesNamed));
  return QString();
}

QList<StudyGlyph> StudyPanel::Glyphs() const {
  std::array<double, 3> direction{};
  QString why;
  const bool known = ForceVector(direction, why);
  QList<StudyGlyph> glyphs;
  for (int kind = 0; kind < 3; ++kind) {
    bool onSide = false;
    for (const PickedFace& face : FacesHeld(kind, onSide)) {
      StudyGlyph glyph;
      glyph.kind = kind;
      glyph.face = face.index;
      for (size_t i = 0; i < 3; ++i) glyph.centreMm[i] = face.centre[i];
      glyph.sizeMm = face.size;
      if (kind == 0) {
        glyph.label = QStringLiteral("Fixed");
      } else if (kind == 1) {
        // The study is written with the first case's vector as its rows give it, however
        // it was typed (a figure over the faces or the rows themselves): the arrow points
        // along it and says its size.
        std::array<double, 3> typed{};
        for (int i = 0; i < 3; ++i) typed[size_t(i)] = caseForces[0][i] ? caseForces[0][i]->value() : 0;
        const double size = std::sqrt(typed[0] * typed[0] + typed[1] * typed[1] + typed[2] * typed[2]);
        if (size > 0) {
          glyph.hasDirection = true;
          for (size_t i = 0; i < 3; ++i) glyph.direction[i] = typed[i] / size;
          glyph.label = FigureSignificant(size, QStringLiteral("N"));
        } else if (!onSide && known) {
          // A force with no size yet, or no direction (its case is zero and Solve waits
          // for an axis), marks the faces it is to act on and claims no size.
          glyph.hasDirection = true;
          for (size_t i = 0; i < 3; ++i) glyph.direction[i] = direction[i];
        }
      } else {
        const double pressing = pressure ? pressure->value() : pressureValue;
        if (pressing > 0) glyph.label = FigureAt(pressing, QStringLiteral("MPa"), 3, Figures::Zeros::Trim);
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
  RefreshSetup();
}
