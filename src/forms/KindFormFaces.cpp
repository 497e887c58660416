// The face rows of a kind form: the entries that name a face, the shape they come
// from, and a pick from the viewport taken into the form.

#include "forms/KindForm.h"

#include "forms/KindTable.h"
#include "project/SpecNames.h"

#include <QComboBox>
#include <QFile>
#include <QJsonDocument>

// The comparison is case sensitive, so "topFace" counts while "surface" and "faces" do not.
bool IsFaceField(const QString& name) {
  return name == QLatin1String("face") || name.endsWith(QLatin1String("Face"));
}

// Eight significant digits keep 1200 as "1200", while 123456789 turns into "1.2345679e+08".
QString FaceRowText(const PartSubshape& face) {
  return QStringLiteral("Face %1, %2, %3 mm²")
      .arg(QString::number(face.index), face.geometry, QString::number(face.sizeMm, 'g', 8));
}

// A parent is listed before its children, and a child's path is its parent's plus the member name:
// "tool" under "solid.of" becomes "solid.of.tool". A member that is not an object converts to an
// empty one, has no kind and ends that branch.
void Walk(const QJsonObject& node, const QString& path, QList<QPair<QString, QJsonObject>>& out) {
  if (node.value(QStringLiteral("kind")).toString().isEmpty()) return;
  out.append({path, node});
  for (const QString& member : ShapeMembersOf(node))
    Walk(node.value(member).toObject(), path + QLatin1Char('.') + member, out);
}

// The order matters, as FillFaces falls back to the first entry: a picked face leads, then roles,
// then node faces, then flat faces. With 6 roles and 3 nodes the middle groups give 6 + 18
// entries.
QList<FaceChoice> FaceChoices(const QJsonObject& shape, const QString& path, const QStringList& roles,
                              const QList<PartSubshape>& subshapes, const QString& pickedFace,
                              bool withRoles) {
  QList<FaceChoice> choices;
  if (!pickedFace.isEmpty()) {
    for (const PartSubshape& face : subshapes) {
      // The picked face is listed whatever its geometry, and gets no entry when its token is not
      // among the subshapes.
      if (face.kind != QLatin1String("face") || face.token != pickedFace) continue;
      choices.append({FaceRowText(face) + QStringLiteral(", picked"), face.token,
                      QStringLiteral("the face picked in the viewport, by its token")});
    }
  }
  if (withRoles) {
    for (const QString& role : roles) {
      choices.append(
          {role, role,
           QStringLiteral("the flat face of the shape under it that faces %1 most, and of those the one "
                          "standing furthest that way; it is found again on every build")
               .arg(role)});
    }
    if (!roles.isEmpty()) {
      QList<QPair<QString, QJsonObject>> nodes;
      Walk(shape, path, nodes);
      for (const auto& [nodePath, node] : nodes) {
        const QString name = SolidRowName(node);
        for (const QString& role : roles) {
          choices.append(
              {QStringLiteral("%1, %2").arg(name, role), QStringLiteral("node:%1:%2").arg(nodePath, role),
               QStringLiteral("the %1 face of %2 as that node made it, at %3").arg(role, name, nodePath)});
        }
      }
    }
  }
  for (const PartSubshape& face : subshapes) {
    // The picked face is skipped here because it already leads the list.
    if (face.kind != QLatin1String("face") || face.geometry != QLatin1String("Plane") ||
        face.token == pickedFace)
      continue;
    choices.append(
        {FaceRowText(face), face.token,
         QStringLiteral("a flat face by its token, which names it until the shape under it changes")});
  }
  return choices;
}

// Outside feature mode the chosen spec is read from disk on each call, so a changed file is
// noticed. No choice, an unreadable file and broken JSON all end in an empty object.
QJsonObject KindForm::ChildUnder() const {
  if (place.mode == KindFormPlace::Feature) return place.spec.value(QStringLiteral("solid")).toObject();
  const Row* of = RowOf(QStringLiteral("of"));
  if (!of || !of->box) return {};
  QFile file(of->box->currentData().toString());
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("solid")).toObject();
}

void KindForm::FillFaces(const Row& row) {
  QComboBox* box = row.box;
  if (!box) return;
  const bool withRoles = row.field.name == QLatin1String("face");
  const QString shown = box->currentText();
  const QList<FaceChoice> choices =
      FaceChoices(ChildUnder(), QStringLiteral("solid.of"), KindTable::Shared().faceRoles, place.subshapes,
                  place.pickedFace, withRoles);
  // Clearing and refilling would otherwise signal changes nobody made. The earlier blocking state
  // is restored at the end, in case a caller had already blocked the box.
  const bool blocked = box->blockSignals(true);
  box->clear();
  for (const FaceChoice& choice : choices) {
    box->addItem(choice.text, choice.value);
    box->setItemData(box->count() - 1, choice.explanation, Qt::ToolTipRole);
  }
  const int again = box->findText(shown, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (again >= 0) {
    box->setCurrentIndex(again);
  } else if (box->count() > 0) {
    box->setCurrentIndex(0);
  } else {
    // With no entries left, the old text is cleared too, so that an editable box does not keep
    // naming a face of the previous shape.
    box->setCurrentIndex(-1);
    box->setEditText(QString());
  }
  box->blockSignals(blocked);
}

// The pick is stored first because FillFaces builds its entries from place. Only a row named
// exactly "face" follows the pick; names ending in "Face" keep their choice.
void KindForm::TakePick(const QString& token, const std::array<double, 3>& pointMm) {
  place.pickedFace = token;
  place.hasPick = true;
  place.pickMm = pointMm;
  for (const Row& row : rows) {
    if (row.field.name != QLatin1String("face") || !row.box) continue;
    FillFaces(row);
    // FillFaces keeps the entry shown before, so the picked one has to be selected afterwards, by
    // token and not by text.
    const int picked = row.box->findData(token, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (picked >= 0) row.box->setCurrentIndex(picked);
  }
  QString ignored;
  // A kind without a point row is no error here, so the refusal is dropped. The row gets the
  // rounded text while place keeps the full figures.
  Set(QStringLiteral("pointMm"), PointText(pointMm), ignored);
  AddEdgeDistances();
}

QString KindForm::FaceValue(const QString& name) const {
  const Row* row = RowOf(name);
  if (!row || !row->box) return {};
  // Goes by the text, not the current index, since typing in an editable box can leave the index
  // on an older entry. A listed text gives its stored value; other text is returned as typed,
  // which lets a token be entered by hand.
  const QString typed = row->box->currentText().trimmed();
  const int entry = row->box->findText(typed, Qt::MatchExactly | Qt::MatchCaseSensitive);
  return entry >= 0 ? row->box->itemData(entry).toString() : typed;
}

QStringList KindForm::FaceTexts(const QString& name) const {
  const Row* row = RowOf(name);
  QStringList texts;
  if (!row || !row->box) return texts;
  for (int i = 0; i < row->box->count(); ++i) texts.append(row->box->itemText(i));
  return texts;
}
