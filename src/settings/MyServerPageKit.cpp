/*
 * Supplies the fixed lists, display names and small widget helpers that the server page is put
 * together from. Both lists are function-local statics, made on the first call and handed out by
 * reference, so callers share one copy.
 */
#include "settings/MyServerPageKit.h"

#include "common/Style.h"

#include <QFormLayout>
#include <QLabel>
#include <QVariant>
#include <QWidget>

namespace MyServerPageKit {

const QStringList& Keys() {
  static const QStringList keys{QStringLiteral("compute.host"),   QStringLiteral("compute.gmsh"),
                                QStringLiteral("compute.ccx"),    QStringLiteral("compute.python"),
                                QStringLiteral("render.host"),    QStringLiteral("render.blender")};
  return keys;
}

QString Called(const QString& tool) {
  if (tool == QLatin1String("ccx")) return QStringLiteral("CalculiX");
  if (tool == QLatin1String("python")) return QStringLiteral("MuJoCo");
  if (tool == QLatin1String("blender")) return QStringLiteral("Blender");
  // A key not matched above reads as gmsh, so a new tool needs a line of its own here.
  return QStringLiteral("gmsh");
}

const QStringList& Tools() {
  static const QStringList tools{QStringLiteral("gmsh"), QStringLiteral("ccx"), QStringLiteral("python"),
                                 QStringLiteral("blender")};
  return tools;
}

void Row(QFormLayout* form, const QString& label, QWidget* field) {
  auto* name = new QLabel(label);
  name->setMinimumWidth(150);
  name->setStyleSheet(Style::Ink(kLabelInk, false));
  field->setProperty("prefLabel", label);
  form->addRow(name, field);
}

void Grey(QWidget* control, QLabel* reasonLine, const QString& why) {
  control->setEnabled(why.isEmpty());
  // An invalid QVariant removes the dynamic property, so a freed control keeps no old reason.
  control->setProperty("handWhy", why.isEmpty() ? QVariant() : QVariant(why));
  if (!reasonLine) return;
  reasonLine->setText(why);
  reasonLine->setVisible(!why.isEmpty());
}

QString LastLine(const QString& text) {
  // Text of "a", an empty line and "b" gives "b"; blank text leaves no parts and gives an empty
  // string.
  const QStringList parts = text.trimmed().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  return parts.isEmpty() ? QString() : parts.last().trimmed();
}

}  // namespace MyServerPageKit
