// The mesh edit panel reached by name: the model's hand and the Mesh menu set its
// controls, move the focus to them and read the panel as plain lines.

#include "render/MeshPanel.h"

#include "common/FigureBox.h"
#include "common/FiguresTyped.h"

#include "sheets/SheetRows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

// Finds the control by its object name, then picks the way to set it by the widget's real class.
// Each refusal returns before the Note() at the end, with the reason in why and the control as it
// was; each success passes through Note(), so the panel is brought up to date after every value
// taken.
bool MeshPanel::SetControl(const QString& name, const QString& value, QString& why) {
  if (name == QLatin1String("MeshToolFile")) {
    // A relative value is resolved against the mesh's folder, or the working folder while no STL
    // is chosen: with the folder "/parts", "cut.stl" becomes "/parts/cut.stl", while an absolute
    // path stays as given. Nothing is judged here; StepFromControls decides later whether the tool
    // may be used.
    const QDir meshFolder(shown.folder.isEmpty() ? QDir::currentPath() : shown.folder);
    toolPath = QFileInfo(meshFolder, value).absoluteFilePath();
    Note();
    return true;
  }
  const QString notAvailable = QStringLiteral("Control %1 not available.").arg(name);
  QWidget* control = findChild<QWidget*>(name);
  // A greyed control is refused just as an unknown name is, so a value set by name cannot get past
  // a state in which a person could not change the box.
  if (!control || !control->isEnabled()) {
    why = notAvailable;
    return false;
  }
  if (auto* chooser = qobject_cast<QComboBox*>(control)) {
    // The entry must match whole and in its case: "Decimate" is found, "decimate" is refused.
    // StepFromControls and ShowOpRows compare the same texts.
    const int index = chooser->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
      why = QStringLiteral("%1 does not offer %2").arg(name, value);
      return false;
    }
    chooser->setCurrentIndex(index);
  } else if (Figures::TypedFigure typed; qobject_cast<FigureBox*>(control) && Figures::SplitTyped(value, typed)) {
    // A figure is read as the box reads what a person types: a bare number in the unit
    // shown, a unit of its kind converted, another kind refused with the box's sentence.
    auto* figure = static_cast<FigureBox*>(control);
    double number = 0;
    QString refused;
    if (!figure->ReadTypedText(value, number, refused)) {
      if (!typed.unit.isEmpty()) {
        why = QStringLiteral("%1: %2").arg(name, refused);
        return false;
      }
      // A bare number past the box's range is held at its end, as the box holds one.
      number = Figures::FromSystem(typed.number.toDouble(), figure->Unit(), Figures::Now().system);
    }
    figure->setValue(number);
  } else if (auto* decimal = qobject_cast<QDoubleSpinBox*>(control)) {
    bool ok = false;
    const double number = value.toDouble(&ok);
    // Text that is no number counts as 0, and setValue then holds the figure to the box's range:
    // in a box that starts at 10, both "abc" and "3" end as 10.
    decimal->setValue(ok ? number : 0);
  } else if (auto* whole = qobject_cast<QSpinBox*>(control)) {
    bool ok = false;
    const int number = value.toInt(&ok, 10);
    whole->setValue(ok ? number : 0);
  } else if (auto* check = qobject_cast<QCheckBox*>(control)) {
    // Only the exact word "true" ticks the box; any other value, "True" and "1" included, clears
    // it.
    check->setChecked(value == QLatin1String("true"));
  } else if (auto* text = qobject_cast<QLineEdit*>(control)) {
    text->setText(value);
  } else {
    why = notAvailable;
    return false;
  }
  Note();
  return true;
}

bool MeshPanel::FocusControl(const QString& name, QString& why) {
  return SheetRows::Reach(this, info, "control", "mesh panel", name, why);
}

// Reads the labels, boxes and buttons themselves, so the answer matches what the panel displays.
// The widgets are used without a null test, so they must have been built first.
QString MeshPanel::WhatItSays() const {
  auto able = [](const QPushButton* button) {
    return button->isEnabled() ? QStringLiteral("able to act") : QStringLiteral("greyed");
  };
  QStringList lines;
  lines << QStringLiteral("mesh: %1").arg(stlValue->text());
  lines << QStringLiteral("operation: %1").arg(opBox->currentText());
  // The count comes from steps but the lines below it from stepsList; they agree because AddStep
  // and RemoveLast change both together.
  lines << QStringLiteral("steps, %1:").arg(steps.size());
  for (int i = 0; i < stepsList->count(); ++i) lines << QStringLiteral("  %1").arg(stepsList->item(i)->text());
  lines << QStringLiteral("name: %1, overwrite %2")
               .arg(nameBox->text(), overwriteBox->isChecked() ? QStringLiteral("on") : QStringLiteral("off"));
  lines << QStringLiteral("blender: %1").arg(blenderValue->text());
  lines << QStringLiteral("      because: %1").arg(BlenderDoor::ReasonOf(const_cast<MeshPanel*>(this), "MeshBlender"));
  lines << QStringLiteral("the Add Step button is: %1").arg(able(addButton));
  lines << QStringLiteral("the Edit Mesh button is: %1").arg(able(goButton));
  // isHidden() is true only when the note itself was hidden. isVisible() would also be false
  // whenever a parent is out of view, and the note would then be lost from the answer while the
  // dock is closed.
  lines << QStringLiteral("and the line under it says: %1")
               .arg(!cannotNote->isHidden() ? cannotNote->text()
                                                                           : QStringLiteral("nothing"));
  lines << QStringLiteral("and its reason box says: %1").arg(BlenderDoor::ReasonOf(const_cast<MeshPanel*>(this), "MeshGo"));
  lines << QStringLiteral("outcome: %1").arg(footer.outcome->text());
  lines << QStringLiteral("clock: %1").arg(footer.elapsed->text());
  lines << QStringLiteral("progress: %1").arg(footer.progress->text());
  for (const QString& line : progressLines) lines << QStringLiteral("  %1").arg(line);
  if (!lastArguments.isEmpty()) lines << QStringLiteral("argv: kesk %1").arg(lastArguments.join(QLatin1Char(' ')));
  return lines.join(QLatin1Char('\n'));
}
