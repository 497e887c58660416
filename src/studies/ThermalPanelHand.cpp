// The thermal panel as the model's hand and the assistant's study acts reach it: the
// boundary, heat flow and run rows they name, the panel said line by line, the focus moved
// to a named row, controls set by object name, faces taken by token under a role, a
// material card given by name, the subject measured, the material library and the chosen
// card read, and the solve.

#include "studies/ThermalPanel.h"

#include "common/ElidedCombo.h"
#include "common/EngineWords.h"
#include "engine/LinesBelow.h"
#include "common/Explain.h"
#include "common/Figures.h"
#include "common/HandId.h"
#include "common/MaterialsRecord.h"
#include "common/Preferences.h"
#include "common/Samples.h"
#include "common/Sentences.h"
#include "common/Sidecar.h"
#include "common/Style.h"
#include "partfacts/FaceWords.h"
#include "partfacts/PartSession.h"
#include "studies/BodyMaterials.h"
#include "records/MaterialShelf.h"
#include "studies/PanelControls.h"
#include "records/PartSides.h"
#include "studies/StudyStepsView.h"
#include "render/RenderRunHere.h"
#include "sheets/SheetRows.h"
#include "viewport/ViewportWidget.h"

#include <QAbstractItemView>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QScopedValueRollback>
#include <QRegularExpression>
#include <QShowEvent>
#include <QSpinBox>
#include <QStandardItemModel>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace {

const char* const kThermalRoles[5] = {"hold", "power", "flux", "radiate", "film"};

// The typed flag of a material chooser's item: the values below are the study's own.
constexpr int kThermalTypedRole = Qt::UserRole + 1;

}  // namespace

int ThermalPanel::RoleIndex(const QString& role) {
  for (int i = 0; i < 5; ++i)
    if (role == QLatin1String(kThermalRoles[i])) return i;
  return -1;
}

QComboBox* ThermalPanel::ChooserFor(int role) const {
  switch (role) {
    case 0: return boundaries[0].face;
    case 1: return powerFace;
    case 2: return fluxFace;
    case 3: return radiatesFace;
    case 4: return boundaries[1].face;
    default: return nullptr;
  }
}

QString ThermalPanel::FaceHeldFor(const QString& role) const {
  const QComboBox* chooser = ChooserFor(RoleIndex(role));
  return chooser && chooser->currentIndex() == 6 ? chooser->currentData().toString() : QString();
}

QList<StudyGlyph> ThermalPanel::Glyphs(const QList<PartSubshape>& shown) const {
  QList<StudyGlyph> glyphs;
  if (subjectPath.isEmpty() || !measured) return glyphs;
  const ThermalPlan plan = PlanNow();
  // Each face of a place is found by its token, which carries its number and centre, or
  // among the faces of the part shown, by its token or by the name a study spec gives it
  // ("Face5"); a side whose faces the engine has not named has nothing to draw on.
  static const QRegularExpression named(QStringLiteral("^Face(\\d+)$"));
  const auto faceOf = [&shown](const QString& token, const std::array<double, 3>& atMm, PartSubshape& shape) {
    if (SubshapeOfToken(token, shape)) {
      if (shape.kind != QLatin1String("face") || shape.index < 1) return false;
      const auto sameWay = [&shape](const PartSubshape& each) {
        return each.kind == QLatin1String("face") && each.geometry == shape.geometry &&
               (!shape.hasAxis || !each.hasAxis ||
                shape.axis[0] * each.axis[0] + shape.axis[1] * each.axis[1] + shape.axis[2] * each.axis[2] >= 0.999);
      };
      // The token tells where the face stood when it was taken; the part shown is the
      // part as it is now (made taller since, say): its face of that number, of the same
      // geometry and facing the same way, is where the symbols stand.
      for (const PartSubshape& each : shown) {
        if (each.index != shape.index || !sameWay(each)) continue;
        shape = each;
        return true;
      }
      // The study measures the part as its own file reads back, which may number the
      // faces otherwise than the part shown: the face shown standing where the token's
      // stood, facing its way, is the face the line names.
      const auto near = [](double a, double b) { return std::abs(a - b) <= 1e-3 + 1e-6 * std::abs(b); };
      for (const PartSubshape& each : shown) {
        if (!sameWay(each) || !near(each.centreMm[0], shape.centreMm[0]) || !near(each.centreMm[1], shape.centreMm[1]) ||
            !near(each.centreMm[2], shape.centreMm[2]))
          continue;
        shape = each;
        return true;
      }
      // Where the part shown has another face of that number, the number would put the
      // symbols on that face: nothing is drawn rather than a wrong face.
      return std::none_of(shown.begin(), shown.end(), [&shape](const PartSubshape& each) {
        return each.kind == QLatin1String("face") && each.index == shape.index;
      });
    }
    const QRegularExpressionMatch match = named.match(token);
    for (const PartSubshape& each : shown) {
      if (each.kind != QLatin1String("face")) continue;
      if (each.token == token || (match.hasMatch() && each.index == match.captured(1).toInt())) {
        shape = each;
        return each.index >= 1;
      }
    }
    // A part opened from its file has no faces listed: the number is the face, and the
    // place the study holds it by is where its symbols start.
    if (!match.hasMatch()) return false;
    shape = PartSubshape();
    shape.index = match.captured(1).toInt();
    shape.centreMm = atMm;
    return shape.index >= 1;
  };
  const auto add = [&glyphs, &faceOf](int kind, const QString& face, const QStringList& faces,
                                      const std::array<double, 3>& atMm, const QString& label) {
    QStringList tokens = faces;
    if (tokens.isEmpty() && !face.isEmpty()) tokens << face;
    for (const QString& token : tokens) {
      PartSubshape shape;
      if (!faceOf(token, atMm, shape)) continue;
      StudyGlyph glyph;
      glyph.kind = kind;
      glyph.face = shape.index;
      for (size_t i = 0; i < 3; ++i) glyph.centreMm[i] = shape.centreMm[i];
      glyph.sizeMm = shape.sizeMm;
      glyph.label = label;
      glyphs.append(glyph);
    }
  };
  for (const ThermalBoundary& boundary : plan.boundaries) {
    if (boundary.kind == 1)
      add(10, boundary.face, boundary.faces, boundary.atMm, FigureSignificant(boundary.temperatureC, QStringLiteral("C")));
    else if (boundary.kind != 0)
      add(13, boundary.face, boundary.faces, boundary.atMm,
          QStringLiteral("%1, %2").arg(FigureSignificant(boundary.filmWm2K, QStringLiteral("W/m2/K")),
                                       FigureSignificant(boundary.ambientC, QStringLiteral("C"))));
  }
  // A heat load of zero is written as none, so it is drawn as none.
  if (plan.powerW != 0)
    add(11, plan.powerOn.face, plan.powerOn.faces, plan.powerOn.atMm, FigureSignificant(plan.powerW, QStringLiteral("W")));
  if (plan.fluxWm2 != 0)
    add(12, plan.fluxOn.face, plan.fluxOn.faces, plan.fluxOn.atMm, FigureSignificant(plan.fluxWm2, QStringLiteral("W/m2")));
  if (plan.emissivity > 0)
    add(14, plan.radiationOn.face, plan.radiationOn.faces, plan.radiationOn.atMm,
        QStringLiteral("\u03B5 %1, %2").arg(Figures::TrimZeros(Figures::Number(plan.emissivity, 3)),
                                             FigureSignificant(plan.surroundC, QStringLiteral("C"))));
  return glyphs;
}

void ThermalPanel::FillFaceChoosers() {
  FillFaceChooser(boundaries[0].face, &picked[0]);
  FillFaceChooser(boundaries[1].face, &picked[4]);
  FillFaceChooser(powerFace, &picked[1]);
  FillFaceChooser(fluxFace, &picked[2]);
  FillFaceChooser(radiatesFace, &picked[3]);
  NoteTheFaces();
  FillFaceChooser(heldFace, nullptr);
  FillFaceChooser(pushedFace, nullptr);
}

void ThermalPanel::FillFaceChooser(QComboBox* chooser, PickedFace* face) {
  if (!chooser) return;
  const int before = chooser->count() > 0 ? chooser->currentIndex() : -1;
  const QSignalBlocker quiet(chooser);
  chooser->clear();
  auto* model = qobject_cast<QStandardItemModel*>(chooser->model());
  for (int side = 0; side < 6; ++side) {
    chooser->addItem(SideSaid(side));
    chooser->setItemData(side, QStringList(sideFaces[side]), Qt::UserRole + 2);
    // The closed box in a narrow column names the side and its face rather than half the place.
    chooser->setItemData(side, SideSaid(side, true), ElidedCombo::kShortRole);
    if (!sidesNamed || sideFaces[side].isEmpty()) {
      chooser->setItemData(side, SideWhy(sidesNamed), Qt::ToolTipRole);
      if (model) model->item(side)->setEnabled(false);
    }
  }
  // The role's own picked face, or else the face the viewport has picked now.
  const PickedFace* offered = face && !face->token.isEmpty()          ? face
                              : face && !selectedNow.token.isEmpty() ? &selectedNow
                                                                      : nullptr;
  if (offered) chooser->addItem(QStringLiteral("Selected face, %1").arg(offered->name), offered->token);
  // The list opens wide enough to read each choice whole, however narrow the box stands.
  int widest = 0;
  for (int i = 0; i < chooser->count(); ++i)
    widest = std::max(widest, chooser->fontMetrics().horizontalAdvance(chooser->itemText(i)));
  chooser->view()->setMinimumWidth(widest + 2 * chooser->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 24);
  if (face && face->selectOnFill && chooser->count() > 6) {
    chooser->setCurrentIndex(6);
    face->selectOnFill = false;
  } else {
    chooser->setCurrentIndex(before >= 0 && before < chooser->count() ? before : 0);
  }
}

QString ThermalPanel::SideSaid(int side, bool shortly) const {
  if (side < 0 || side > 5) return QString();
  const QString said = SideText(side, shortly ? false : sidesNamed, sideFaces[side], sidePositions[side]);
  if (!sidesNamed || sideFaces[side].isEmpty()) return said;
  QList<int> numbers;
  for (const QString& token : sideFaces[side]) {
    PartSubshape shape;
    if (SubshapeOfToken(token, shape) && shape.index > 0)
      numbers.append(shape.index);
    else if (FaceRefNumber(token) > 0)
      numbers.append(FaceRefNumber(token));
    else
      return said;
  }
  // "the -z side" and, unless short, " at z = 0 mm" after the faces' count.
  const QString place = SideText(side, false, sideFaces[side], sidePositions[side]);
  if (shortly) return QStringLiteral("%1, %2").arg(place, FacesWords(numbers));
  const qsizetype at = said.lastIndexOf(QLatin1String(" at "));
  return QStringLiteral("%1, %2%3").arg(place, FacesWords(numbers), at < 0 ? QString() : said.mid(at));
}

void ThermalPanel::OfferSelectedFace(const PickedFace& face) {
  if (face.token == selectedNow.token && face.name == selectedNow.name) return;
  selectedNow = face;
  selectedNow.selectOnFill = false;
  if (measured) FillFaceChoosers();
}

namespace {

// A face's key for telling whether two conditions stand on it: its number where the
// token carries one (a listed face, "face:f5", "Face5"), else the token itself.
QString ThermalFaceKey(const QString& token) {
  PartSubshape shape;
  if (SubshapeOfToken(token, shape)) return QString::number(shape.index);
  static const QRegularExpression numbered(QStringLiteral("^(?:face:f|Face ?|f)(\\d+)$"));
  const QRegularExpressionMatch match = numbered.match(token);
  return match.hasMatch() ? match.captured(1) : token;
}

}  // namespace

bool ThermalPanel::RoleActs(int role) const {
  switch (role) {
    case 0: return boundaries[0].kind != nullptr;
    case 1: return power && power->value() != 0;
    case 2: return flux && flux->value() != 0;
    case 3: return emissivity && emissivity->value() > 0;
    case 4: return boundaries[1].kind && boundaries[1].kind->currentIndex() > 0;
    default: return false;
  }
}

QStringList ThermalPanel::FaceKeysOf(int role) const {
  const QComboBox* chooser = ChooserFor(role);
  const int index = chooser ? chooser->currentIndex() : -1;
  QStringList tokens;
  if (index >= 0 && index < 6)
    tokens = chooser->itemData(index, Qt::UserRole + 2).toStringList();
  else if (index == 6)
    tokens = chooser->itemData(6).toString().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  QStringList keys;
  for (const QString& token : tokens) keys << ThermalFaceKey(token);
  return keys;
}

void ThermalPanel::TakeOfferedFace(int role, int index) {
  if (index != 6 || role < 0 || role > 4 || !picked[size_t(role)].token.isEmpty() || selectedNow.token.isEmpty())
    return;
  picked[size_t(role)] = selectedNow;
  picked[size_t(role)].part = subjectPath;
}

void ThermalPanel::DefaultOntoAFreeFace(int role, bool asMeasured) {
  QComboBox* chooser = ChooserFor(role);
  if (!chooser || !measured || RestoringSetup() || faceChosen[size_t(role)] || !RoleActs(role)) return;
  QSet<QString> held;
  for (int other = 0; other < 5; ++other)
    if (other != role && RoleActs(other))
      for (const QString& key : FaceKeysOf(other)) held.insert(key);
  const auto clear = [&held](const QStringList& keys) {
    return std::none_of(keys.begin(), keys.end(), [&held](const QString& key) { return held.contains(key); });
  };
  const auto free = [&clear](const QStringList& keys) { return !keys.isEmpty() && clear(keys); };
  const QStringList now = FaceKeysOf(role);
  const bool standsClear = chooser->currentIndex() >= 0 && clear(now);
  QStringList selected;
  for (const QString& token : selectedNow.token.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
    selected << ThermalFaceKey(token);
  const bool pickFree = picked[size_t(role)].token.isEmpty() && free(selected) && chooser->count() > 6;
  // A face picked in the view when the condition starts acting is the face meant for it,
  // over the side it waited on: on a part of several bodies no side may reach the body
  // the person means to hold.
  if (pickFree && !asMeasured) {
    chooser->setCurrentIndex(6);
    return;
  }
  if (standsClear && !now.isEmpty()) return;
  const auto* model = qobject_cast<const QStandardItemModel*>(chooser->model());
  const int first = role == 0 ? 0 : 1;
  for (int step = 0; step < 6; ++step) {
    const int side = step == 0 ? first : (step - 1 < first ? step - 1 : step);
    if (model && !model->item(side)->isEnabled()) continue;
    QStringList keys;
    for (const QString& token : chooser->itemData(side, Qt::UserRole + 2).toStringList()) keys << ThermalFaceKey(token);
    if (free(keys)) {
      chooser->setCurrentIndex(side);
      return;
    }
  }
  if (pickFree) {
    chooser->setCurrentIndex(6);
    return;
  }
  // A side with no face, and no face free elsewhere, is refused for that.
  if (!standsClear) chooser->setCurrentIndex(-1);
}

QString ThermalPanel::BoundaryFacesWhy(QString& shortReason) const {
  static const char* const kNames[5] = {"the first boundary", "the heat source", "the heat flux", "the radiation",
                                        "the second boundary"};
  for (const int role : {0, 4, 1, 2, 3}) {
    const QComboBox* chooser = ChooserFor(role);
    if (!chooser || !RoleActs(role) || chooser->currentIndex() >= 0 || chooser->count() == 0) continue;
    shortReason = QStringLiteral("%1 has no face").arg(QLatin1String(kNames[role]));
    return QStringLiteral("%1 has no face: every side of the part that has one holds another condition, so pick a "
                          "face in the viewport and choose Selected face in its On list")
        .arg(QLatin1String(kNames[role]));
  }
  // Heat put into a face held at a temperature goes nowhere: said here, since the heat
  // is not moved off a face a boundary was later put on.
  for (const int heat : {1, 2}) {
    if (!RoleActs(heat)) continue;
    const QStringList heated = FaceKeysOf(heat);
    for (const int hold : {0, 4}) {
      const QComboBox* kind = boundaries[hold == 4 ? 1 : 0].kind;
      if (!RoleActs(hold) || !kind || kind->currentText() != QLatin1String("Temperature")) continue;
      for (const QString& key : FaceKeysOf(hold)) {
        if (!heated.contains(key)) continue;
        bool number = false;
        key.toInt(&number);
        const QString heatSaid = heat == 1 ? QStringLiteral("heat source") : QStringLiteral("heat flux");
        shortReason = QStringLiteral("the %1 is on a held face").arg(heatSaid);
        return QStringLiteral("the %1 and the %2 both stand on %3, and heat put into a face held at a temperature "
                              "goes nowhere; move one of them to another face")
            .arg(heatSaid, hold == 0 ? QStringLiteral("first boundary") : QStringLiteral("second boundary"),
                 number ? QStringLiteral("Face %1").arg(key) : QStringLiteral("one face"));
      }
    }
  }
  if (!RoleActs(4)) return QString();
  const QStringList first = FaceKeysOf(0);
  for (const QString& key : FaceKeysOf(4)) {
    if (!first.contains(key)) continue;
    bool number = false;
    key.toInt(&number);
    shortReason = QStringLiteral("two boundaries on one face");
    return QStringLiteral("the first and second boundaries both stand on %1, and a face takes one boundary; move one "
                          "of them to another face")
        .arg(number ? QStringLiteral("Face %1").arg(key) : QStringLiteral("one face"));
  }
  return QString();
}

void ThermalPanel::HoldOnTheSamplesFace() {
  QComboBox* chooser = boundaries[0].face;
  if (!chooser || !sidesNamed || !picked[0].token.isEmpty()) return;
  const int side = chooser->currentIndex();
  if (side < 0 || side > 5 || !sideFaces[side].isEmpty()) return;
  // A sample's part whose side has no face (a rounded end) is held on the face its own
  // study names, so that its first solve is not refused for a side nobody chose.
  const QFileInfo part(subjectPath);
  const Sample* sample = Samples::CopiedAt(part.absolutePath(), Samples::CopyParent());
  if (!sample) return;
  for (const char* kind : {"thermal", "stress"}) {
    const QString specName = Samples::StudySpecOf(*sample, QLatin1String(kind));
    if (specName.isEmpty()) continue;
    QJsonObject spec;
    QString why;
    if (!Sidecar::OpenObject(part.absoluteDir().filePath(specName), spec, why) ||
        spec.value(QLatin1String("of")).toString() != part.fileName())
      continue;
    const QJsonObject held = QLatin1String(kind) == QLatin1String("thermal")
                                 ? spec.value(QLatin1String("holds")).toArray().first().toObject()
                                 : spec.value(QLatin1String("restraint")).toObject();
    const QString face = held.value(QLatin1String("faces")).toArray().first().toString();
    if (face.isEmpty()) continue;
    if (RestoredChooserIndex(QJsonObject{{QStringLiteral("faces"), QJsonArray{face}}}, 0) != 6) continue;
    picked[0].selectOnFill = true;
    FillFaceChoosers();
    return;
  }
}

void ThermalPanel::PlaneFromFace(int side, std::array<double, 3>& point, std::array<double, 3>& normal) const {
  point = boxCorner;
  normal = {0, 0, 0};
  const int axis = side / 2;
  if (axis < 0 || axis > 2) return;
  // Both ends of an axis take its positive direction: the engine finds the nodes on the
  // plane, whichever way it faces.
  if (side % 2 == 1) point[size_t(axis)] = boxCorner[size_t(axis)] + boxSize[size_t(axis)];
  normal[size_t(axis)] = 1;
}

void ThermalPanel::PlaceFrom(const QComboBox* chooser, int role, ThermalPlaceOn& place) const {
  place.face.clear();
  place.faces.clear();
  const int index = chooser ? chooser->currentIndex() : -1;
  if (index < 0) {
    PlaneFromFace(0, place.atMm, place.normal);
    return;
  }
  if (index == 6 && role >= 0 && role < 5 && !picked[size_t(role)].token.isEmpty()) {
    const PickedFace& face = picked[size_t(role)];
    place.atMm = face.point;
    place.normal = face.normal;
    const QStringList parts = face.token.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (parts.size() < 2)
      place.face = face.token;
    else
      place.faces = parts;
    return;
  }
  if (index >= 6) {
    PlaneFromFace(5, place.atMm, place.normal);
    return;
  }
  PlaneFromFace(index, place.atMm, place.normal);
  place.faces = chooser->itemData(index, Qt::UserRole + 2).toStringList();
  // The engine's position of the side stands, not the box's.
  place.atMm[size_t(index / 2)] = sidePositions[index];
}

void ThermalPanel::PersonSetRole(int role) {
  if (role < 0 || role > 4 || !lost[size_t(role)]) return;
  lost[size_t(role)] = false;
  if (std::none_of(lost.begin(), lost.end(), [](bool gone) { return gone; }) && !carriedSentence.isEmpty())
    carriedSentence.clear();
  NoteWhatCanBeRun();
}

namespace {

// The held face against the face one heat load goes in at. A flow and a flux are both
// put on nodes, and a held temperature discards what lands on its own nodes either way;
// only the flow is refused there by the heat study, which the flux's sentences do not say.
QString HeldAndHeatedSentence(int held, int heated, bool flux, const double* corner, const double* size) {
  const auto sideAt = [corner, size](int i) {
    const int axis = i / 2;
    const double at = corner[axis] + (i % 2 == 1 ? size[axis] : 0);
    return QStringLiteral("%1 = %2").arg(QLatin1String(kSides[i]).mid(1), FigureLength(at));
  };
  if (heated < 0) return QStringLiteral("no power is put in, so there is no heat flow face for a held one to meet");
  if (held < 0)
    return flux ? QStringLiteral("no boundary holds a temperature, so no node the heat flux enters is a held one")
                : QStringLiteral("no boundary holds a temperature, so no powered node is a held one and the engine "
                                 "has nothing to refuse");
  if (held > 5 || heated > 5) {
    const QString which = held > 5 && heated > 5 ? QStringLiteral("both faces are picked faces")
                          : held > 5             ? QStringLiteral("the temperature boundary face is a picked face")
                          : flux                 ? QStringLiteral("the heat flux face is a picked face")
                                                 : QStringLiteral("the heat flow face is a picked face");
    return flux ? QStringLiteral("%1, whose edges this panel does not know from the box, so the mesh is what counts "
                                 "the nodes: the heat flux put on a held node leaves through the hold at once")
                      .arg(which)
                : QStringLiteral("%1, whose edges this panel does not know from the box, so the mesh is what counts "
                                 "the nodes: the heat study refuses the study and says how many of them were both, "
                                 "and nothing is drawn")
                      .arg(which);
  }
  if (held == heated)
    return flux ? QStringLiteral("Fixed temperature and heat flux faces are the same face (%1).").arg(sideAt(heated))
                : QStringLiteral("Fixed temperature and heat source faces are the same face (%1).").arg(sideAt(heated));
  if (held / 2 == heated / 2)
    return (flux ? QStringLiteral("Fixed temperature face (%1) and heat flux face (%2) are opposite.")
                 : QStringLiteral("Fixed temperature face (%1) and heat source face (%2) are opposite."))
        .arg(sideAt(held), sideAt(heated));
  return (flux ? QStringLiteral("Fixed temperature face (%1) and heat flux face (%2) share an edge (%1, %2).")
               : QStringLiteral("Fixed temperature face (%1) and heat source face (%2) share an edge (%1, %2)."))
      .arg(sideAt(held), sideAt(heated));
}

// Whether the held face and a heated one meet: the same side, sides across an edge, or a
// picked face whose edges the box cannot tell.
bool HeldMeetsHeated(int held, int heated) {
  return held >= 0 && heated >= 0 && !(held <= 5 && heated <= 5 && held / 2 == heated / 2 && held != heated);
}

}  // namespace

QString ThermalPanel::HeldAndPoweredSentence(int held, int powered, const double* corner, const double* size) {
  return HeldAndHeatedSentence(held, powered, false, corner, size);
}

QString ThermalPanel::HeldAndFluxSentence(int held, int fluxed, const double* corner, const double* size) {
  return HeldAndHeatedSentence(held, fluxed, true, corner, size);
}

void ThermalPanel::NoteTheFaces() {
  if (!facesLine || !powerFace) return;
  const QColor light(192, 192, 192);
  if (!measured || powerFace->count() == 0) {
    facesLine->setText(QStringLiteral("-"));
    facesLine->setStyleSheet(Style::Ink(light, false));
    return;
  }
  int held = -1;
  for (const BoundaryRow& boundary : boundaries) {
    if (!boundary.kind || !boundary.face) continue;
    const int temperature = boundary.kind->count() == 3 ? 1 : 0;
    if (boundary.kind->currentIndex() == temperature) {
      held = boundary.face->currentIndex();
      break;
    }
  }
  const int powered = power && power->value() != 0 ? powerFace->currentIndex() : -1;
  const int fluxed = flux && fluxFace && flux->value() != 0 ? fluxFace->currentIndex() : -1;
  // Each heat load on a face is weighed against the held face, one line each; with no
  // temperature held one line says so for both.
  QStringList lines;
  if (powered >= 0 || fluxed < 0) lines << HeldAndPoweredSentence(held, powered, boxCorner.data(), boxSize.data());
  if (fluxed >= 0 && (held >= 0 || powered < 0))
    lines << HeldAndFluxSentence(held, fluxed, boxCorner.data(), boxSize.data());
  facesLine->setText(lines.join(QLatin1Char('\n')));
  const bool plain = !HeldMeetsHeated(held, powered) && !HeldMeetsHeated(held, fluxed);
  facesLine->setStyleSheet(plain ? Style::Ink(light, false) : Style::Barred(QColor(138, 143, 152)));
}

void ThermalPanel::NoteBoundary(int b) {
  if (b < 0 || b > 1 || !boundaries[size_t(b)].kind) return;
  BoundaryRow& boundary = boundaries[size_t(b)];
  const int n = boundary.kind->count();
  const int i = boundary.kind->currentIndex();
  const int t = n == 3 ? 1 : 0;
  const int c = n == 3 ? 2 : 1;
  const bool active = n != 3 || i != 0;
  boundary.face->setEnabled(active);
  boundary.within->setEnabled(active);
  boundary.at->setEnabled(i == t);
  boundary.film->setEnabled(i == c);
  boundary.ambient->setEnabled(i == c);
  // Only the rows of the kind chosen are shown: a film coefficient beside a held
  // temperature reads as if it acted on the face too.
  for (QWidget* row : {boundary.faceRow, boundary.withinRow})
    if (row) row->setVisible(active);
  if (boundary.atRow) boundary.atRow->setVisible(i == t);
  for (QWidget* row : {boundary.filmRow, boundary.ambientRow})
    if (row) row->setVisible(i == c);
  const QString none = QStringLiteral("this boundary is None, so nothing here reaches the spec");
  Explain::For(boundary.faceRow, info,
               active ? QStringLiteral("which side of the part, or which picked face, this boundary stands on") : none);
  Explain::For(boundary.withinRow, info,
               active ? QStringLiteral("how far from this face a node may be and still count") : none);
  Explain::For(boundary.atRow, info,
               i == t ? QStringLiteral("the temperature this face is held at")
                      : QStringLiteral("this boundary is %1, so a prescribed temperature is not written")
                            .arg(active ? QStringLiteral("Convection") : QStringLiteral("None")));
  const QString other = active ? QStringLiteral("Temperature") : QStringLiteral("None");
  Explain::For(boundary.filmRow, info,
               i == c ? QStringLiteral("how readily this face gives heat to the fluid around it")
                      : QStringLiteral("this boundary is %1, so a heat transfer coefficient is not written").arg(other));
  Explain::For(boundary.ambientRow, info,
               i == c ? QStringLiteral("the temperature of the fluid convection transfers heat to")
                      : QStringLiteral("this boundary is %1, so an ambient temperature is not written").arg(other));
  NoteTheCost();
  NoteTheFaces();
  NoteWhatCanBeRun();
}

QString ThermalPanel::SideNotNamed() const {
  const std::pair<const QComboBox*, const char*> choosers[7] = {
      {boundaries[0].face, "First boundary"}, {boundaries[1].face, "Second boundary"}, {powerFace, "Power on"},
      {fluxFace, "Heat Flux face"},           {radiatesFace, "Radiation face"},        {heldFace, "Fixed Temperature face"},
      {pushedFace, "Force face"}};
  for (const auto& chooser : choosers) {
    const QComboBox* box = chooser.first;
    if (!box || !box->isEnabled()) continue;
    const int index = box->currentIndex();
    if (index < 0 || index > 5) continue;
    if (box->itemData(index, Qt::UserRole + 2).toStringList().isEmpty())
      return QStringLiteral("%1: %2").arg(QLatin1String(chooser.second), SideWhy(sidesNamed));
  }
  return QString();
}

void ThermalPanel::MeasureSubject() {
  measuring = true;
  const QFileInfo part(subjectPath);
  measuredLine->setText(QStringLiteral("Measuring %1...").arg(part.fileName()));
  NoteWhatCanBeRun();
  const int number = measuredAsk;
  const auto answered = [this, askedOf = subjectPath, number](const EngineReply& reply) {
    // A measuring asked before the latest one, of this path or another, says nothing
    // of the part as it is now. One asked before the project folder moved is of the
    // part where it now is, and carries or restores its conditions there.
    const QString path = MovedSince(askedOf);
    if (number != measuredAsk || path != subjectPath) return;
    const bool failed = !reply.ran || reply.exitCode != 0 || !reply.json.isObject();
    if (FailedWhereItStoodBefore(askedOf, failed)) {
      ++measuredAsk;
      MeasureSubject();
      return;
    }
    measuring = false;
    if (failed) {
      measureWhy = QStringLiteral("the part could not be measured: %1").arg(reply.sentence());
      measuredLine->setText(measureWhy);
      // A part not measured has no faces to find its spec's on.
      restoringFor.clear();
      NoteTheCost();
      NoteWhatCanBeRun();
      TellUnshown();
      return;
    }
    const QJsonObject answer = reply.json.object();
    MeasuredBox box;
    if (!ReadMeasuredBox(answer, box)) {
      measureWhy =
          QStringLiteral("the part was measured without a size, so there are no faces of this part to hold or cool");
      measuredLine->setText(measureWhy);
    } else {
      measuredBox = box;
      boxCorner = box.atMm;
      boxSize = box.sizeMm;
      solids = box.solids;
      faceCount = box.faces;
      // One body is named too: the body box shows the part and its material.
      if (solids >= 1) bodies->Ask(path, solids, faceCount);
      measured = true;
      ReadSides(answer, sidesNamed, sideFaces, sidePositions);
      ShowMeasuredBox(measuredLine, box);
      // The choosers take their defaults one by one before the conditions read back or
      // carried across are put on them: the set-up is told of once it stands, not at each
      // default, which would write the study file with faces nobody chose.
      const QScopedValueRollback<bool> filling(fillingChoosers, true);
      // A part studied afresh has no face chosen yet; one whose study is read back or
      // carried across a revision gets its faces from that.
      if (path != stoodPart) faceChosen = {};
      FillFaceChoosers();
      if (picked[0].token.isEmpty()) boundaries[0].face->setCurrentIndex(0);
      if (picked[4].token.isEmpty()) boundaries[1].face->setCurrentIndex(1);
      // Heat put into or radiated from the face held at a temperature goes straight
      // through the hold and changes nothing, so heat goes in and out at the far end of
      // the part, the +x side, until a face is chosen for it.
      if (picked[1].token.isEmpty() && powerFace) powerFace->setCurrentIndex(1);
      if (picked[2].token.isEmpty() && fluxFace) fluxFace->setCurrentIndex(1);
      if (picked[3].token.isEmpty() && radiatesFace) radiatesFace->setCurrentIndex(1);
      HoldOnTheSamplesFace();
      for (const int role : {0, 4, 1, 2, 3}) DefaultOntoAFreeFace(role, true);
      // A condition not acting yet still shows where it would go: a round part's +x side
      // reaches no face, so it starts on a side that has one, clear of the first boundary.
      for (const int role : {4, 1, 2, 3}) {
        QComboBox* chooser = ChooserFor(role);
        const int at = chooser ? chooser->currentIndex() : -1;
        if (at < 0 || at > 5 || RoleActs(role) || faceChosen[size_t(role)] || !picked[size_t(role)].token.isEmpty() ||
            !sideFaces[at].isEmpty())
          continue;
        chooser->setCurrentIndex(StartingSide(sideFaces, at, boundaries[0].face->currentIndex()));
      }
      setUpHere.insert(path);
      if (path == stoodPart)
        CarryAcrossTheRevision(path);
      else if (path == restoringFor)
        RestoreTheConditions(path);
    }
    if (!measured) restoringFor.clear();
    NoteTheCost();
    NoteWhatCanBeRun();
    TellUnshown();
  };
  // The file is the person's: a name the engine would read as an option never reaches it,
  // and its refusal comes back through the event loop as any answer does.
  QString operand;
  QString refused;
  if (!Engine::Operand(part.fileName(), operand, refused)) {
    EngineReply never;
    never.reason = refused;
    QMetaObject::invokeMethod(this, [answered, never] { answered(never); }, Qt::QueuedConnection);
  } else {
    Engine::RunJsonAsyncIn(this, part.absolutePath(), {QStringLiteral("cad"), QStringLiteral("import"), operand},
                           answered, 120000);
  }
  NoteTheCost();
}

void ThermalPanel::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A library that could not be read is asked again each time the panel comes forward.
  if (!libraryAsked || (libraryAnswered && !libraryRefusal.isEmpty())) {
    AskTheMaterialLibrary();
    return;
  }
  if (!libraryAnswered) return;
  // A later show reads the library again, so that a card added meanwhile is offered;
  // a read that fails leaves the library as it was.
  const int number = ++libraryAsk;
  Engine::RunJsonAsync(
      this, {QStringLiteral("materials"), QStringLiteral("list")},
      [this, number](const EngineReply& reply) {
        if (number != libraryAsk || !reply.ran || reply.exitCode != 0) return;
        QList<MaterialEntry> read;
        QString refused;
        if (!ReadMaterialEntries(reply.json, read, refused)) return;
        library = read;
        NoteMaterialChoice();
      },
      120000);
}

void ThermalPanel::AskTheMaterialLibrary() {
  libraryAsked = true;
  libraryAnswered = false;
  libraryRefusal.clear();
  NoteMaterialChoice();
  const int number = ++libraryAsk;
  Engine::RunJsonAsync(
      this, {QStringLiteral("materials"), QStringLiteral("list")},
      [this, number](const EngineReply& reply) {
        // Only the latest ask answers for the library as it is now.
        if (number != libraryAsk) return;
        libraryAnswered = true;
        QList<MaterialEntry> read;
        QString refused;
        if (!reply.ran)
          libraryRefusal = reply.reason;
        else if (reply.exitCode != 0)
          libraryRefusal = reply.sentence();
        else if (!ReadMaterialEntries(reply.json, read, refused))
          libraryRefusal = refused;
        else
          library = read;
        NoteMaterialChoice();
        const QString grade = std::exchange(gradeToChoose, QString());
        const int found =
            grade.isEmpty() ? -1 : material->findData(grade, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (found >= 0) material->setCurrentIndex(found);
        NoteTheCost();
        NoteWhatCanBeRun();
      },
      120000);
}

void ThermalPanel::NoteMaterialChoice() {
  if (!material) return;
  const bool wanted = !pendingCard.isEmpty();
  const QString kept = wanted ? pendingCard : material->currentData().toString();
  const bool wasTyped = !wanted && material->count() > 0 && material->currentIndex() == 0;
  const QSignalBlocker quiet(material);
  material->clear();
  material->addItem(QStringLiteral("Custom"), QString());
  material->setItemData(0, true, kThermalTypedRole);
  int chosen = -1;
  MaterialShelf shelf;
  const bool read = libraryAnswered && libraryRefusal.isEmpty();
  if (read) {
    shelf = ShelfFor(library, StudyNeeds::Thermal);
    const auto addCard = [&](const MaterialEntry& card) {
      material->addItem(MaterialCardShown(card.name), card.name);
      const int at = material->count() - 1;
      material->setItemData(at, false, kThermalTypedRole);
      for (const MaterialFieldValue& field : card.fields) {
        if (field.key != QLatin1String("ThermalConductivity")) continue;
        material->setItemData(
            at, PlainTip(QStringLiteral("conductivity %1 %2, %3").arg(Figures::Shortest(field.value), field.unit, card.family)),
            Qt::ToolTipRole);
        break;
      }
      if (card.name == kept) chosen = at;
    };
    // The same EN 10025-2 steels the stress study offers, first and in the same order,
    // written as cards when chosen.
    for (const OfferedMaterial& offered : OfferedInOrder(shelf, library, kept)) {
      if (offered.card) {
        addCard(*offered.card);
        continue;
      }
      const QString key = QStringLiteral("std:%1").arg(offered.grade);
      material->addItem(MaterialCardShown(offered.grade), key);
      material->setItemData(material->count() - 1, false, kThermalTypedRole);
      material->setItemData(material->count() - 1,
                            QStringLiteral("EN 10025-2 structural steel; the card is written when chosen"),
                            Qt::ToolTipRole);
      // A grade the part names as its card, not on this shelf yet, is that grade.
      if (key == kept || (wanted && kept == offered.grade)) chosen = material->count() - 1;
    }
  } else if (libraryAsked) {
    material->addItem(libraryAnswered ? QStringLiteral("(no material library: %1)").arg(libraryRefusal)
                                      : QStringLiteral("(reading the material library...)"));
    if (materialModel) materialModel->item(1)->setEnabled(false);
  }
  // A card the library no longer offers leaves nothing chosen; the refill picks nothing.
  material->setCurrentIndex(wasTyped ? 0 : chosen);
  material->setPlaceholderText(QStringLiteral("Select material..."));
  material->setToolTip(read ? PlainTip(shelf.Said()) : QString());
  const QString line = !libraryAsked      ? materialLine->text()
                       : !libraryAnswered ? QStringLiteral("Reading materials...")
                       : !libraryRefusal.isEmpty() ? QStringLiteral("Materials not read: %1").arg(libraryRefusal)
                                                   : QString();
  materialLine->setText(line);
  materialLine->setVisible(!line.isEmpty());
  const bool refused = libraryAnswered && !libraryRefusal.isEmpty();
  if (askLibraryAgain) askLibraryAgain->setVisible(refused);
  if (materialStatus) materialStatus->setVisible(!line.isEmpty() || refused);
  Explain::For(materialLine, info, line);
  if (bodies) bodies->MaterialShown();
  // A part's own card, listed only now, is read as a pick of it is.
  if (wanted && chosen > 0) {
    pendingCard.clear();
    MaterialPicked();
  }
}

void ThermalPanel::MaterialPicked() {
  if (!material) return;
  const bool typed = material->currentIndex() < 0 || material->currentData(kThermalTypedRole).toBool();
  cardWhy.clear();
  // Any pick makes an answer for an earlier card stale.
  const int number = ++cardAsk;
  QWidget* nameRow = materialName->parentWidget();
  QWidget* conductivityRow = conductivity->parentWidget();
  if (typed) {
    if (bodies) bodies->TakeCard(QString());
    cardBeingRead.clear();
    reading = false;
    cardNamed.clear();
    materialName->clear();
    materialName->setEnabled(false);
    Explain::For(nameRow, info,
                 QStringLiteral("empty: a typed conductivity has no card name. An invented name would send the engine "
                                "looking for a card that does not exist: the card path and the typed path are one or "
                                "the other)"));
    conductivity->setEnabled(true);
    Explain::For(conductivityRow, info,
                 QStringLiteral("typed; this is the conductivity the study carries, since a typed material has no card "
                                "behind it to read one off"));
    NoteTheCost();
    NoteWhatCanBeRun();
    return;
  }
  const QString card = material->currentData().toString();
  if (card.startsWith(QLatin1String("std:"))) {
    const QString grade = card.mid(4);
    cardBeingRead.clear();
    reading = false;
    cardNamed.clear();
    materialName->clear();
    materialLine->setText(QStringLiteral("Adding %1...").arg(grade));
    materialLine->setVisible(true);
    if (materialStatus) materialStatus->setVisible(true);
    Engine::RunJsonAsync(
        this, {QStringLiteral("materials"), QStringLiteral("add"), QStringLiteral("--standard"), grade},
        [this, grade](const EngineReply& added) {
          if (!added.ran || added.exitCode != 0) {
            materialLine->setText(added.sentence());
            return;
          }
          gradeToChoose = grade;
          AskTheMaterialLibrary();
        },
        120000);
    NoteWhatCanBeRun();
    return;
  }
  if (bodies) bodies->TakeCard(card);
  cardNamed = card;
  materialName->setText(MaterialCardShown(card));
  materialName->setEnabled(false);
  Explain::For(nameRow, info,
               QStringLiteral("this name is what reaches the spec; the heat study reads %1's conductivity off the card "
                              "by this name at run time, on the machine running it")
                   .arg(card));
  conductivity->setEnabled(false);
  Explain::For(conductivityRow, info,
               QStringLiteral("this window's own preview of %1's card, read by the card reader; the number never "
                              "reaches the spec. The card is written by name, and the engine reads its conductivity "
                              "from it at run time")
                   .arg(card));
  // A card name is not a file, so nothing makes one beginning with "-" safe to hand over:
  // it is refused as the card's failure, and nothing is read.
  if (!Engine::ValueOperand(card, cardWhy)) {
    cardBeingRead.clear();
    reading = false;
    conductivity->setValue(0);
    NoteTheCost();
    NoteWhatCanBeRun();
    return;
  }
  cardBeingRead = card;
  reading = true;
  NoteWhatCanBeRun();
  Engine::RunJsonAsync(
      this, {QStringLiteral("materials"), QStringLiteral("show"), card},
      [this, number, card](const EngineReply& reply) {
        // A card picked after this one is the one being read now.
        if (number != cardAsk || card != cardBeingRead) return;
        reading = false;
        if (!reply.ran)
          cardWhy = reply.reason;
        else if (reply.exitCode != 0 || !reply.json.isObject())
          cardWhy = reply.sentence();
        if (cardWhy.isEmpty()) {
          const QJsonValue conducts = reply.json.object().value(QStringLiteral("thermalConductivityWmK"));
          if (conducts.isDouble())
            conductivity->setValue(conducts.toDouble());
          else
            cardWhy = QStringLiteral("%1's card carries no thermalConductivityWmK, though the survey said it answers "
                                     "thermal")
                          .arg(card);
        }
        // The card's other figures are shown as the card holds them, each box left empty
        // ("-") where it holds none; the study itself reads the card by its name.
        const QJsonObject held = cardWhy.isEmpty() ? reply.json.object() : QJsonObject();
        const std::pair<QDoubleSpinBox*, const char*> shown[] = {{density, "densityKgM3"},
                                                                {specificHeat, "specificHeatJkgK"},
                                                                {youngs, "youngsModulusMPa"},
                                                                {poisson, "poissonsRatio"},
                                                                {expansion, "thermalExpansionPerK"}};
        for (const auto& [box, key] : shown)
          if (box) box->setValue(held.value(QLatin1String(key)).toDouble(0));
        if (!cardWhy.isEmpty()) conductivity->setValue(0);
        NoteTheCost();
        NoteWhatCanBeRun();
      },
      120000);
}

QString ThermalPanel::WhatItSays() const {
  QStringList lines;
  if (partLine) lines << QStringLiteral("part: %1").arg(partLine->text());
  if (measuredLine) lines << QStringLiteral("measured: %1").arg(measuredLine->text());
  if (carriedLine)
    for (const QString& note : carryNotes) lines << QStringLiteral("after the edit: %1").arg(note);
  if (materialLine) lines << QStringLiteral("material library: %1").arg(materialLine->text());
  if (material) lines << QStringLiteral("material chosen: %1").arg(material->currentText());
  for (const QString& body : BodiesSaid()) lines << QStringLiteral("body: %1").arg(body);
  if (conductivity)
    lines << QStringLiteral("conductivity: %1 W/m/K").arg(SheetRows::Trimmed(conductivity->value(), 4));
  for (int b = 0; b < 2; ++b)
    if (const QComboBox* kind = boundaries[size_t(b)].kind)
      lines << QStringLiteral("boundary %1: %2").arg(QString::number(b + 1), kind->currentText());
  static const char* const kThermalCostRows[4] = {"ThermalCostSolves", "ThermalCostEngineCeiling",
                                                  "ThermalCostRefusedPast", "ThermalCostWrites"};
  for (size_t i = 0; i < 4; ++i) {
    if (!costRows[i] || !costValues[i]) continue;
    lines << QStringLiteral("cost: %1  ->  %2").arg(QLatin1String(kThermalCostRows[i]), costValues[i]->text());
    lines << QStringLiteral("      because: %1").arg(PanelControls::ReasonOf(costRows[i]));
  }
  if (givesUpAt) lines << QStringLiteral("cost: this window gives up at %1 s").arg(givesUpAt->value());
  if (solveButton)
    lines << QStringLiteral("the run button is: %1")
                 .arg(solveButton->isEnabled() ? QStringLiteral("able to act") : QStringLiteral("greyed"));
  if (cannotLine) lines << QStringLiteral("and the line under it says: %1").arg(cannotLine->text());
  if (PanelControls::CarriesReason(solveHolder))
    lines << QStringLiteral("and its reason box says: %1").arg(PanelControls::ReasonOf(solveHolder));
  if (outcomeLine) lines << QStringLiteral("outcome: %1").arg(outcomeLine->text());
  if (elapsedLine) lines << QStringLiteral("clock: %1").arg(elapsedLine->text());
  lines << QStringLiteral("the engine's own lines, %1:").arg(progressLines.size());
  for (const QString& line : progressLines) lines << QStringLiteral("  %1").arg(line);
  if (runHereButton && !runHereButton->isHidden())
    lines << QStringLiteral("Run Locally: offered under the server's refusal");
  return lines.join(QLatin1Char('\n'));
}

bool ThermalPanel::FocusControl(const QString& name, QString& reason) {
  return SheetRows::Reach(this, info, "control", "thermal panel", name, reason);
}

QStringList ThermalPanel::StepsSaid() const {
  return stepsView ? stepsView->Said() : QStringList();
}

bool ThermalPanel::SetControlNow(const QString& name, const QString& value, QString& reason) {
  if (name.startsWith(QLatin1String("ThermalBoundary1"))) boundarySet[0] = true;
  if (name.startsWith(QLatin1String("ThermalBoundary2"))) boundarySet[1] = true;
  // A face set by name is chosen, as one chosen in its list is.
  static const char* const kFaceRows[5] = {"ThermalBoundary1Face", "ThermalPowerFace", "ThermalFluxFace",
                                           "ThermalRadiatesFace", "ThermalBoundary2Face"};
  for (size_t role = 0; role < 5; ++role)
    if (name == QLatin1String(kFaceRows[role])) faceChosen[role] = true;
  PanelControls::Way way;
  way.place = QStringLiteral("thermal panel");
  way.selfCounts = false;
  way.shortestNumbers = true;
  way.checkBoxes = false;
  way.greyRefuses = material;
  const bool set = PanelControls::Set(this, name, value, reason, way);
  // A face set where its chooser already stood is chosen all the same, and the study's
  // readiness may read it.
  if (set) NoteWhatCanBeRun();
  return set;
}

bool ThermalPanel::TakeFaceNow(const QString& role, const QString& token, const QString& name,
                            const std::array<double, 3>& point, const std::array<double, 3>& normal,
                            QString& reason) {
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
  // Several faces come one token a line: a face of them shared with another role counts,
  // not only the same set of faces.
  const QStringList tokens = token.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  const auto heldHere = [this, &tokens](int at) {
    const PickedFace& had = picked[size_t(at)];
    if (had.part != subjectPath || had.token.isEmpty()) return false;
    for (const QString& each : had.token.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
      if (tokens.contains(each)) return true;
    return false;
  };
  // The refusal names the one face shared: the face being given when it is one, else the
  // other role's when that is one.
  const auto namedHere = [this, &tokens, &name](int at) {
    const PickedFace& had = picked[size_t(at)];
    const bool single = !had.token.contains(QLatin1Char('\n')) && !had.name.isEmpty();
    return tokens.size() > 1 && single ? had.name : name;
  };
  const auto heldAtTemperature = [this, &heldHere](int at) {
    const int boundary = at == 4 ? 1 : 0;
    return heldHere(at) && boundaries[size_t(boundary)].kind->currentText() == QLatin1String("Temperature");
  };
  if (r == 1 || r == 2) {
    // A held temperature discards whatever heat is put on its face, a flux as much as a flow.
    const QString heat = r == 1 ? QStringLiteral("Heat Flow") : QStringLiteral("Heat Flux");
    for (const int at : {0, 4}) {
      if (!heldAtTemperature(at)) continue;
      reason =
          QStringLiteral("%1 is held at a Temperature, and a %2 there would be discarded").arg(namedHere(at), heat);
      return false;
    }
  }
  if (r == 0) {
    if (heldHere(1) && power && power->value() != 0) {
      reason = QStringLiteral("%1 carries the Heat Flow, and a Temperature held there would discard it")
                   .arg(namedHere(1));
      return false;
    }
    if (heldHere(2) && flux && flux->value() != 0) {
      reason = QStringLiteral("%1 carries the Heat Flux, and a Temperature held there would discard it")
                   .arg(namedHere(2));
      return false;
    }
  }
  int s = r;
  if (r == 0) {
    const PickedFace& first = picked[0];
    s = !first.token.isEmpty() && first.token != token && first.part == subjectPath ? 4 : 0;
  }
  // The boundary the face went to is the one the person set, the second as much as the
  // first.
  if (s == 0 || s == 4) boundarySet[s == 4 ? 1 : 0] = true;
  PickedFace& face = picked[size_t(s)];
  face.token = token;
  face.name = name;
  face.point = point;
  face.normal = normal;
  face.selectOnFill = true;
  face.part = subjectPath;
  faceChosen[size_t(s)] = true;
  // The newer face stands: a later carry leaves this role alone.
  stood[size_t(s)].index = -1;
  if (measured) FillFaceChoosers();
  PersonSetRole(s);
  QComboBox* kind = boundaries[s == 4 ? 1 : 0].kind;
  const int offset = kind->count() == 3 ? 1 : 0;
  if (s == 0) kind->setCurrentIndex(0);
  if (s == 4) kind->setCurrentIndex(offset + (role == QLatin1String("film") ? 1 : 0));
  NoteBoundary(s == 4 ? 1 : 0);
  NoteTheBlocks();
  NoteTheCost();
  NoteWhatCanBeRun();
  // The heat's figure and the face just taken for it stand in view together: the face
  // shown only on the status line left the person guessing where the heat would go.
  // Once the form is laid out anew and whoever took the face has moved the focus.
  if (s == 1 || s == 2)
    QTimer::singleShot(0, this, [this, s] {
      PanelControls::KeepRowsInView(
          findChild<QWidget*>(s == 1 ? QStringLiteral("ThermalPower") : QStringLiteral("ThermalFlux")),
          findChild<QWidget*>(s == 1 ? QStringLiteral("ThermalPowerFace") : QStringLiteral("ThermalFluxFace")));
    });
  return true;
}

bool ThermalPanel::SetBodyMaterialNow(const QString& body, const QString& card, QString& reason) {
  if (solids > 1 && !bodies->PickByName(body, reason)) return false;
  for (int i = 0; i < material->count(); ++i) {
    if (material->itemData(i).toString() != card || (i > 0 && card.isEmpty())) continue;
    material->setCurrentIndex(i);
    return true;
  }
  reason = libraryAnswered ? QStringLiteral("%1 has no thermal conductivity. Choose another material.").arg(card)
                           : QStringLiteral("Loading material library...");
  return false;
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
  // Faces still being found again after a revision, or lost in it, would put the
  // conditions somewhere the person did not pick.
  if (!carriedSentence.isEmpty()) {
    why = carriedSentence;
    return false;
  }
  if (!cardWhy.isEmpty()) {
    why = cardWhy;
    return false;
  }
  if (meshRun.Alive()) {
    why = QStringLiteral("Meshing in progress.");
    return false;
  }
  // Whoever starts the solve (Solve, Run Locally, the assistant) is held back by what
  // greys Solve: a part being measured, or never measured, would be studied on a
  // default plane with another part's mesh size.
  QString blockedShort;
  QString blocked;
  WhatBlocks(blockedShort, blocked);
  if (!blocked.isEmpty()) {
    why = blocked;
    return false;
  }
  QString folder;
  QString fileName;
  QString operand;
  emit SolveWriting();
  if (!WriteSpecBeside(folder, fileName, operand, why)) return false;
  progressLines.clear();
  progress->setText(QStringLiteral("Solving %1...").arg(fileName));
  settlement.record = ThermalRecord();
  runClock->start();
  tick->start();
  elapsedLine->setText(QStringLiteral("Elapsed: 0 s"));
  Settle(Solving, QStringLiteral("solving the heat study on %1").arg(QFileInfo(subjectPath).fileName()));
  settlement.runFolder = folder;
  settlement.setup = PlanNow().ToJson();
  runPath = subjectPath;
  const int limitMs = givesUpAt ? givesUpAt->value() * 1000 : Preferences::The()->SolverTimeLimitSeconds() * 1000;
  QList<QString> arguments{QStringLiteral("cad"), QStringLiteral("thermal"), operand, QStringLiteral("--json")};
  if (runHere) arguments << QStringLiteral("--host") << QStringLiteral("local");
  // The run goes in the part's folder; the window's project root stays where it is, so
  // a verb started meanwhile does not land in this folder.
  solveRun = Engine::RunStreamingIn(
      this, folder, arguments, [this](const QString& line) { SayProgress(line); },
      [this](const EngineReply& reply) {
        if (!runPath.isEmpty() && runPath != outcomeOf)
          ReadWhatCameBackAway(reply);
        else
          ReadWhatCameBack(reply);
      },
      limitMs);
  NoteWhatCanBeRun();
  return true;
}

qint64 ThermalPanel::RunMs() const {
  if (runReading) return runReading();
  return runClock->isValid() ? runClock->elapsed() : 0;
}

void ThermalPanel::ReadRunTimeWith(std::function<qint64()> read) { runReading = std::move(read); }

void ThermalPanel::Stop() {
  if (meshRun.Alive()) meshRun.Stop();
  if (solveRun.Alive()) solveRun.Stop();
}

void ThermalPanel::ReadWhatCameBack(const EngineReply& reply) {
  const qint64 ms = RunMs();
  const QString seconds = QString::number(ms / 1000);
  const QString after = PanelControls::RunAfterSaid(ms);
  if (reply.stopped) {
    const QString said = EngineLinesBelow(progressLines.size());
    Settle(Stopped, QStringLiteral("Thermal Study stopped %1, as you asked; no result, %2").arg(after, said));
    return;
  }
  if (reply.ranOut) {
    Settle(TimedOut, QStringLiteral("stopped by this window's limit after %1 s. The engine was still working, under a "
                                    "longer limit of its own")
                         .arg(seconds));
    return;
  }
  if (reply.killed || reply.crashed) {
    // Stopped from outside this window, or ended by a crash before it answered: the study
    // stopped, and what the engine had said is its progress, not a refusal.
    const QString said = progressLines.isEmpty()
                             ? QStringLiteral("the engine had said nothing yet")
                             : QStringLiteral("what the engine had said is below (%1)")
                                   .arg(Count(progressLines.size(), QStringLiteral("line"), QString()));
    Settle(Stopped, reply.killed ? QStringLiteral("Thermal Study stopped from outside Kesk by a signal (%1) %2; "
                                                  "no result, %3")
                                       .arg(reply.signal, after, said)
                                 : QStringLiteral("Thermal Study stopped %1: the engine crashed (%2); no "
                                                  "result, %3")
                                       .arg(after, reply.signal, said));
    return;
  }
  if (!reply.ran) {
    Settle(Refused, reply.reason);
    return;
  }
  if (reply.out.trimmed().isEmpty()) {
    Settle(Refused, progressLines.isEmpty() ? QStringLiteral("the engine refused %1, wrote no record and said "
                                                             "nothing at all")
                                                  .arg(after)
                                            : progressLines.join(QLatin1Char(' ')));
    return;
  }
  QJsonParseError parsed;
  const QJsonDocument document = QJsonDocument::fromJson(reply.out.toUtf8(), &parsed);
  if (parsed.error != QJsonParseError::NoError || !document.isObject()) {
    Settle(Unreadable, QStringLiteral("the heat solve stopped with code %1 and answered with something that is not "
                                      "JSON: %2. Nothing on this screen is a measurement")
                           .arg(QString::number(reply.exitCode), parsed.errorString()));
    return;
  }
  // The record is read straight into the last result: after a refusal it holds what the
  // reader filled, and an exit code alone decides nothing.
  QString why;
  if (!ReadCadThermalRecord(document.object(), settlement.record, why)) {
    Settle(Unreadable, QStringLiteral("the heat solve stopped with code %1 and answered with a record this window "
                                      "could not read: %2")
                           .arg(QString::number(reply.exitCode), why));
    return;
  }
  const QString took = PanelControls::RunTimeSaid(ms);
  if (settlement.record.solved) {
    solvedPeakShown = Figure(settlement.record.temperature.peakC, QStringLiteral("C"), 4);
    // A field whose heat does not balance is no settled answer: the line that says it
    // solved says so from its first words, never as a plain success with a caveat after.
    const ThermalRecord& record = settlement.record;
    const bool unbalanced = ThermalOutOfBalance(record);
    QString said = QStringLiteral("%1: max %2, %3 nodes, %4")
                       .arg(unbalanced ? QStringLiteral("Solved, out of balance") : QStringLiteral("Solved"),
                            solvedPeakShown, Figures::Whole(record.meshNodes), took);
    if (unbalanced)
      said += QStringLiteral("; heat in and out differ by %1, more than the %2 allowed, so these temperatures are not "
                             "a settled solution")
                  .arg(ThermalBalanceOffSaid(record), ThermalBalanceAllowedSaid(record));
    Settle(Solved, said);
    return;
  }
  Settle(Failed, PanelControls::UnsolvedSaid(QStringLiteral("Heat solve failed"), settlement.record.mismatches));
}

void ThermalPanel::SolvedSentenceFollowsUnits() {
  if (settlement.outcome != Solved || solvedPeakShown.isEmpty() || !settlement.said.contains(solvedPeakShown)) return;
  const QString peak = Figure(settlement.record.temperature.peakC, QStringLiteral("C"), 4);
  settlement.said.replace(solvedPeakShown, peak);
  solvedPeakShown = peak;
  ShowOutcomeWords();
}

QString ThermalPanel::OutcomeWords() const {
  const QString words = WindowWords(settlement.said);
  QString shown =
      settlement.said.contains(QLatin1String("on a held node"))
          ? QStringLiteral("%1 / fix: heat a face that shares no edge with a temperature boundary face").arg(words)
          : words;
  // The reason a run ended comes as a clause from the engine link, the engine or the
  // readiness check, written to follow "Cannot solve: "; alone on the line it reads as a
  // sentence. The solved line is a row of figures and the running one a caption.
  shown = settlement.outcome != Solving && settlement.outcome != Solved ? PanelControls::LineOnItsOwn(shown)
                                                                        : Sentences::StandingAlone(shown);
  if (settlement.outcome != Solved || !stepsView || !stepsView->OutOfDate()) return shown;
  return PanelControls::OutOfDateOutcome(shown);
}

void ThermalPanel::ShowOutcomeWords() {
  if (settlingAway || !outcomeLine || settlement.outcome == NotRun) return;
  const QString shown = OutcomeWords();
  outcomeLine->setText(shown);
  outcomeLine->setToolTip(PlainTip(shown));
  // A line saying the solve came through stands for a current result: under the mark
  // that it is out of date it would be the last word read.
  if (settlement.outcome == Solved && elapsedLine)
    elapsedLine->setText(stepsView && stepsView->OutOfDate() ? QString() : solvedTookSaid);
}

bool ThermalPanel::OutOfDateOf(const QString& part) const {
  if (part.isEmpty()) return false;
  if (part == outcomeOf) return stepsView && stepsView->OutOfDate();
  return keptOutcomes.value(part).outOfDate;
}

void ThermalPanel::TradeOutcomeFor(const QString& path) {
  // A run under way goes on for the part it was started on: it is kept with that part,
  // its lines gathered there, and it settles there as it ends.
  if (!outcomeOf.isEmpty())
    keptOutcomes.insert(outcomeOf, KeptOutcome{settlement, progressLines,
                                               stepsView ? stepsView->Results() : QStringList(),
                                               stepsView ? stepsView->ResultsMaker() : nullptr, solvedPeakShown,
                                               unshownNow, stepsView && stepsView->OutOfDate()});
  outcomeOf = path;
  const KeptOutcome back = keptOutcomes.value(path);
  settlement = back.settlement;
  progressLines = back.progressLines;
  solvedPeakShown = back.solvedPeakShown;
  unshownNow = back.unshown;
  // Rows made from a record are made again: the units may have changed while away.
  if (stepsView && back.resultsMaker)
    stepsView->SetResultsMadeBy(back.resultsMaker);
  else if (stepsView)
    stepsView->SetResults(back.results);
  if (stepsView) stepsView->SetOutOfDate(back.outOfDate);
  const QString shown = settlement.outcome == NotRun ? QString() : OutcomeWords();
  outcomeLine->setText(shown);
  outcomeLine->setToolTip(PlainTip(shown));
  outcomeLine->setStyleSheet(Style::Ink(settlement.outcome == Solved || settlement.outcome == Solving
                                            ? QColor(192, 192, 192)
                                        : settlement.outcome == Failed ? QColor(239, 53, 53)
                                                                       : QColor(138, 143, 152),
                                        false));
  elapsedLine->clear();
  solvedTookSaid.clear();
  if (progress) {
    if (settlement.outcome == Solving)
      progress->setText(progressLines.mid(qMax(0, int(progressLines.size()) - 4)).join(QLatin1Char('\n')));
    else
      progress->clear();
  }
  runHereButton->setVisible(settlement.outcome == Refused && RunHere::FromTheServer(settlement.said));
  if (unshownNow) {
    // What settled while the part was away is shown now, as if it had just settled;
    // once the part is the subject, so that the window reads it for this part.
    QMetaObject::invokeMethod(
        this,
        [this, path] {
          if (subjectPath != path || !unshownNow) return;
          unshownNow = false;
          emit Settled();
        },
        Qt::QueuedConnection);
  }
}

void ThermalPanel::ReadWhatCameBackAway(const EngineReply& reply) {
  KeptOutcome kept = keptOutcomes.value(runPath);
  const QStringList frontLines = progressLines;
  const QString frontPeak = solvedPeakShown;
  std::swap(settlement, kept.settlement);
  progressLines = kept.progressLines;
  solvedPeakShown = kept.solvedPeakShown;
  settlingAway = true;
  ReadWhatCameBack(reply);
  settlingAway = false;
  std::swap(settlement, kept.settlement);
  kept.progressLines = progressLines;
  kept.solvedPeakShown = solvedPeakShown;
  // The window makes the result rows when it is told, once the part is back.
  kept.results.clear();
  kept.resultsMaker = nullptr;
  kept.unshown = true;
  kept.outOfDate = false;
  keptOutcomes.insert(runPath, kept);
  progressLines = frontLines;
  solvedPeakShown = frontPeak;
  NoteWhatCanBeRun();
}

void ThermalPanel::Settle(Outcome outcome, const QString& sentence) {
  if (outcome != Solved) solvedPeakShown.clear();
  settlement.outcome = outcome;
  settlement.said = sentence;
  settlement.readBack = false;
  settlement.setUpGone = false;
  settlement.engineLines = progressLines;
  if (outcome != Solving) tick->stop();
  if (outcome == Refused) LearnTheNodeLimit(sentence);
  // Settled for a part not in front: kept with that part, and nothing of it shown here.
  if (settlingAway) return;
  unshownNow = false;
  runHereButton->setVisible(outcome == Refused && RunHere::FromTheServer(sentence));
  const QString shown = OutcomeWords();
  outcomeLine->setText(shown);
  outcomeLine->setToolTip(PlainTip(shown));
  const QColor colour = outcome == Solving || outcome == Solved ? QColor(192, 192, 192)
                        : outcome == Failed                     ? QColor(239, 53, 53)
                                                                : QColor(138, 143, 152);
  outcomeLine->setStyleSheet(Style::Ink(colour, false));
  if (outcome != Solving && outcome != Solved && progress && !progressLines.isEmpty()) ShowTheLastLines(sentence);
  if (outcome != Solving) {
    // What the run came to and how long it took, each so: a refusal is no stop, and a run
    // of a few milliseconds took under a second, not none.
    const qint64 ms = RunMs();
    const QString after = PanelControls::RunAfterSaid(ms);
    solvedTookSaid = outcome != Solved ? QString()
                     : ThermalOutOfBalance(settlement.record)
                         ? QStringLiteral("Solved, out of balance, %1").arg(PanelControls::RunTookSaid(ms))
                         : QStringLiteral("Solved %1").arg(PanelControls::RunTookSaid(ms));
    elapsedLine->setText(outcome == Solved    ? (stepsView && stepsView->OutOfDate() ? QString() : solvedTookSaid)
                         : outcome == Failed  ? QStringLiteral("Not solved, %1").arg(after)
                         : outcome == Refused ? QStringLiteral("Refused %1").arg(after)
                         : outcome == Unreadable ? QStringLiteral("Ended %1").arg(after)
                                                 : QStringLiteral("Stopped %1").arg(after));
  }
  NoteWhatCanBeRun();
  emit Settled();
}
