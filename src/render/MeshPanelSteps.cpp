// The mesh edit panel's steps: one step object built from the controls, its line in
// the list, the list itself, the rows of the chosen operation and the edit's name.

#include "render/MeshPanel.h"

#include "common/FiguresTyped.h"
#include "sheets/SheetRows.h"

#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>

#include <cmath>

// One leading character and up to 31 more make the limit of 32. The leading class leaves out "-"
// and "_", which is why SuggestedEditName strips them from the front.
const QRegularExpression kEditName(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9_-]{0,31}$"));
// At most 200 characters, with "/" as the only separator. A leading "/" and a drive colon both
// fail to match, so an absolute path is refused, as are spaces and backslashes. A leading "." does
// match, hence the separate test for ".." in StepFromControls.
const QRegularExpression kRelPath(QStringLiteral("^[A-Za-z0-9._][A-Za-z0-9._/-]{0,199}$"));

QString SuggestedEditName(const QString& stlFileName) {
  // Only the last extension goes: "part.v2.stl" leaves "part.v2", whose dot then becomes a hyphen,
  // giving "part-v2".
  const qsizetype dot = stlFileName.lastIndexOf(QLatin1Char('.'));
  QString name = dot >= 0 ? stlFileName.left(dot) : stlFileName;
  for (QChar& c : name) {
    const char16_t u = c.unicode();
    const bool plain = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_' ||
                       u == '-';
    // Each refused UTF-16 unit turns into one hyphen, so the length stays the same: " my part"
    // becomes "-my-part", and the loop below trims it to "my-part".
    if (!plain) c = QLatin1Char('-');
  }
  while (!name.isEmpty() && (name.front() == QLatin1Char('-') || name.front() == QLatin1Char('_'))) name.remove(0, 1);
  // Reached for ".stl" or a name made wholly of refused characters, where nothing is left after
  // the trimming.
  if (name.isEmpty()) return QStringLiteral("edited");
  // The cut comes after the trimming, so the 32 characters kept begin with a letter or a digit.
  return name.left(32);
}

// Reads the keys that StepFromControls writes, so a key renamed there must be renamed here too; a
// missing one shows as 0 or as empty text rather than failing. Any op not named in the tests is
// described as a boolean.
QString MeshStepLine(const QJsonObject& step) {
  const QString op = step.value(QLatin1String("op")).toString();
  auto number = [&step](const char* key) { return SheetRows::Trimmed(step.value(QLatin1String(key)).toDouble(), 6); };
  auto whole = [&step](const char* key) { return QString::number(step.value(QLatin1String(key)).toInt()); };
  if (op == QLatin1String("decimate")) return QStringLiteral("decimate, ratio %1").arg(number("ratio"));
  if (op == QLatin1String("remesh")) return QStringLiteral("remesh, voxel %1 mm").arg(number("voxelMm"));
  if (op == QLatin1String("smooth"))
    return QStringLiteral("smooth, factor %1, %2 times").arg(number("factor"), whole("iterations"));
  if (op == QLatin1String("subdivide"))
    return QStringLiteral("subdivide, %1, %2 %3")
        .arg(step.value(QLatin1String("kind")).toString(), whole("levels"),
             whole("levels") == QLatin1String("1") ? QStringLiteral("level") : QStringLiteral("levels"));
  const QJsonArray at = step.value(QLatin1String("atMm")).toArray();
  return QStringLiteral("boolean %1 with %2 at %3, %4, %5 mm")
      .arg(step.value(QLatin1String("operation")).toString(), step.value(QLatin1String("with")).toString(),
           SheetRows::Trimmed(at.at(0).toDouble(), 6), SheetRows::Trimmed(at.at(1).toDouble(), 6),
           SheetRows::Trimmed(at.at(2).toDouble(), 6));
}

// at is written only once all three figures have been read, so a failed call leaves the caller's
// position alone. refused is left untouched when only the form is wrong, so the caller should pass
// it in empty.
bool MeshToolAt(const QString& text, std::array<double, 3>& at, QString* refused) {
  QList<double> numbers;
  for (const QString& piece : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    double value = 0;
    QString why;
    // "nan" and "inf" are no number the reader takes: they name no place, and JSON would
    // write them as null.
    if (!Figures::ReadTyped(piece, QStringLiteral("mm"), Figures::System::Millimetres, value, why)) {
      Figures::TypedFigure typed;
      // Numbers spaced without commas ("0 0 0") are no figure with a unit, but a slip of form.
      if (refused && Figures::SplitTyped(piece.trimmed(), typed) && !typed.unit.isEmpty() &&
          !typed.unit.front().isDigit())
        *refused = why;
      // The first piece that cannot be read ends the reading, so refused speaks of that piece and
      // later ones are not looked at.
      return false;
    }
    numbers << value;
  }
  // Empty pieces were dropped by the split, so "10, 0, 5," still counts as three figures, while
  // "10, 0" fails here with no sentence in refused.
  if (numbers.size() != 3) return false;
  at = {numbers[0], numbers[1], numbers[2]};
  return true;
}

// Changes nothing on the panel, and fills step only when it returns true. The first four
// operations cannot fail, since their values come from boxes that hold their own ranges; whatever
// else is chosen is built as a boolean, which has to pass the checks on its tool and position.
bool MeshPanel::StepFromControls(QJsonObject& step, QString& why) const {
  const QString chosen = opBox->currentText();
  if (chosen == QLatin1String("Decimate")) {
    step = QJsonObject{{QStringLiteral("op"), QStringLiteral("decimate")}, {QStringLiteral("ratio"), ratioBox->value()}};
    return true;
  }
  if (chosen == QLatin1String("Remesh")) {
    step = QJsonObject{{QStringLiteral("op"), QStringLiteral("remesh")}, {QStringLiteral("voxelMm"), voxelBox->value()}};
    return true;
  }
  if (chosen == QLatin1String("Smooth")) {
    step = QJsonObject{{QStringLiteral("op"), QStringLiteral("smooth")},
                       {QStringLiteral("factor"), factorBox->value()},
                       {QStringLiteral("iterations"), iterationsBox->value()}};
    return true;
  }
  if (chosen == QLatin1String("Subdivide")) {
    step = QJsonObject{{QStringLiteral("op"), QStringLiteral("subdivide")},
                       {QStringLiteral("levels"), levelsBox->value()},
                       {QStringLiteral("kind"), kindBox->currentText()}};
    return true;
  }
  if (toolPath.isEmpty()) {
    why = QStringLiteral("No tool STL selected. Select a second mesh to cut with.");
    return false;
  }
  // The mesh's folder: the STL's, or the working folder before any STL was chosen.
  const QDir meshFolder(shown.folder.isEmpty() ? QDir::currentPath() : shown.folder);
  // cleanPath folds any inner ".." first, so a path that leaves the folder shows it at the start.
  // From "/work/part", the tool "/work/part/tools/pin.stl" gives "tools/pin.stl" and passes;
  // "/work/pin.stl" gives "../pin.stl" and is refused.
  const QString relative = meshFolder.relativeFilePath(QDir::cleanPath(toolPath));
  if (relative.startsWith(QLatin1String("..")) || !kRelPath.match(relative).hasMatch()) {
    why = QStringLiteral("Tool STL must be in the mesh folder and have a plain file name.");
    return false;
  }
  std::array<double, 3> at{};
  QString refused;
  if (!MeshToolAt(toolAtBox->text(), at, &refused)) {
    // An empty refused means that the form was wrong, such as two figures instead of three;
    // otherwise the reader's own sentence about the unit is passed on.
    why = refused.isEmpty() ? QStringLiteral("Tool position must be X, Y, Z in mm.")
                            : QStringLiteral("Tool at  %1").arg(refused);
    return false;
  }
  // The step holds copies, with the tool's path relative to the mesh's folder, so choosing another
  // tool or moving a box later does not alter steps already added.
  step = QJsonObject{{QStringLiteral("op"), QStringLiteral("boolean")},
                     {QStringLiteral("operation"), booleanBox->currentText()},
                     {QStringLiteral("with"), relative},
                     {QStringLiteral("atMm"), QJsonArray{at[0], at[1], at[2]}}};
  return true;
}

// On refusal neither steps nor the list has been touched, and why carries the reason from
// StepFromControls.
bool MeshPanel::AddStep(QString& why) {
  QJsonObject step;
  if (!StepFromControls(step, why)) return false;
  steps.append(step);
  // The size is read after the append, so the first step is numbered 1.
  stepsList->addItem(QStringLiteral("%1. %2").arg(QString::number(steps.size()), MeshStepLine(step)));
  Note();
  return true;
}

bool MeshPanel::RemoveLast(QString& why) {
  if (steps.isEmpty()) {
    why = QStringLiteral("No step to remove.");
    return false;
  }
  steps.removeLast();
  // takeItem hands the item over to the caller, so it must be deleted here. Its row is the last
  // step's, as both lists grow only at the end; removing only from there also keeps the written
  // numbers without gaps.
  delete stepsList->takeItem(stepsList->count() - 1);
  Note();
  return true;
}

// Shows the rows of the chosen operation and hides those of the others, finding each by its object
// name. A name with no widget is passed over without a word, so a renamed row would simply stop
// following the choice. Each name may stand under one operation only, or the later entry would
// undo what the earlier one showed.
void MeshPanel::ShowOpRows() {
  static const QList<QPair<QString, QStringList>> rowsOf{
      {QStringLiteral("Decimate"), {QStringLiteral("MeshRatio")}},
      {QStringLiteral("Remesh"), {QStringLiteral("MeshVoxel")}},
      {QStringLiteral("Smooth"), {QStringLiteral("MeshFactor"), QStringLiteral("MeshIterations")}},
      {QStringLiteral("Subdivide"), {QStringLiteral("MeshLevels"), QStringLiteral("MeshKind")}},
      {QStringLiteral("Boolean"),
       {QStringLiteral("MeshBoolean"), QStringLiteral("MeshChooseTool"), QStringLiteral("MeshTool"),
        QStringLiteral("MeshToolAt")}}};
  const QString chosen = opBox->currentText();
  for (const auto& [entry, names] : rowsOf)
    for (const QString& name : names)
      if (QWidget* row = findChild<QWidget*>(name)) row->setVisible(entry == chosen);
}
