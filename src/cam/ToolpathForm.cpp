// The Profile Toolpath dialog and the toolpath spec read out of it.
#include "cam/ToolpathForm.h"

#include "cam/CamWorkspace.h"
#include "cam/CamWorkspaceControls.h"
#include "common/FigureBox.h"
#include "common/HandId.h"
#include "common/Style.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <memory>

namespace {

// Plain pointers, none of them owning: the dialog is the Qt parent of the widgets, so destroying
// it destroys them too. A copy of this struct is cheap, but its pointers dangle once the dialog is
// gone.
struct ToolpathDialog {
  QDialog* dialog = nullptr;
  QLineEdit* nameEdit = nullptr;
  QDoubleSpinBox* diameterBox = nullptr;
  QDoubleSpinBox* stepDownBox = nullptr;
  QCheckBox* stopShortCheck = nullptr;
  QDoubleSpinBox* finalDepthBox = nullptr;
  QDoubleSpinBox* feedBox = nullptr;
  QDoubleSpinBox* plungeBox = nullptr;
  QSpinBox* spindleBox = nullptr;
  QComboBox* postChoice = nullptr;
};

// Shown and typed in the unit system chosen, kept in millimetres.
QDoubleSpinBox* ToolpathLength(QWidget* parent, const QString& id, double low, double high, int decimals,
                               const QString& unit, double value) {
  // The helper takes the starting value before the unit and decimals, while this wrapper takes it
  // last, so the arguments change places here.
  return CamControls::Millimetres(parent, id, low, high, value, unit, decimals);
}

// Builds the dialog and its widgets without showing it, and hands back the pointers that
// ToolpathSpecFrom later reads. The parent may be null, in which case nothing but the caller will
// delete the dialog.
ToolpathDialog BuildToolpathDialog(QWidget* parent, const QString& partPath) {
  ToolpathDialog d;
  d.dialog = new QDialog(parent);
  QDialog* dialog = d.dialog;
  dialog->setWindowTitle(QStringLiteral("Profile Toolpath"));
  HandId(dialog, QStringLiteral("toolpath"));
  auto* layout = new QVBoxLayout(dialog);

  auto* about = new QLabel(QStringLiteral("Mill %1 round its outside with one end mill, in passes, and post the path as "
                                          "G-code. The lengths, the time and the clearance are read back out of the "
                                          "G-code file.")
                               .arg(QFileInfo(partPath).fileName()),
                           dialog);
  // The text holds a file name, which may contain characters such as < or &; plain text keeps the
  // label from reading them as markup.
  about->setTextFormat(Qt::PlainText);
  about->setWordWrap(true);
  about->setStyleSheet(QStringLiteral("color: %1;").arg(QStringLiteral("#c8c8c8")));
  layout->addWidget(about);

  auto* form = new QFormLayout;
  d.nameEdit = new QLineEdit(DialogStem(partPath, QStringLiteral(" profile")), dialog);
  HandId(d.nameEdit, QStringLiteral("toolpath.name"));
  form->addRow(QStringLiteral("Name"), d.nameEdit);
  const QString mm = QStringLiteral("mm");
  d.diameterBox = ToolpathLength(dialog, QStringLiteral("toolpath.tool-diameter"), 0.1, 200, 3, mm, 6);
  form->addRow(QStringLiteral("End mill diameter"), d.diameterBox);
  d.stepDownBox = ToolpathLength(dialog, QStringLiteral("toolpath.step-down"), 0.01, 200, 3, mm, 2.5);
  form->addRow(QStringLiteral("Depth per pass"), d.stepDownBox);
  d.stopShortCheck = new QCheckBox(QStringLiteral("Stop above the bottom"), dialog);
  HandId(d.stopShortCheck, QStringLiteral("toolpath.stop-short"));
  form->addRow(d.stopShortCheck);
  // The range runs to both sides of zero because this is a signed height and not a distance cut.
  // The field starts at 0 and is read only when the check box above it is ticked.
  d.finalDepthBox = ToolpathLength(dialog, QStringLiteral("toolpath.final-depth"), -10000, 10000, 3, mm, 0);
  form->addRow(QStringLiteral("Final depth"), d.finalDepthBox);
  // The two feeds go through the same helper as the lengths, with a unit per minute and no
  // decimals.
  const QString perMin = QStringLiteral("mm/min");
  d.feedBox = ToolpathLength(dialog, QStringLiteral("toolpath.feed"), 1, 100000, 0, perMin, 600);
  form->addRow(QStringLiteral("Feed"), d.feedBox);
  d.plungeBox = ToolpathLength(dialog, QStringLiteral("toolpath.plunge"), 1, 100000, 0, perMin, 200);
  form->addRow(QStringLiteral("Plunge"), d.plungeBox);
  d.spindleBox = new QSpinBox(dialog);
  d.spindleBox->setRange(1, 200000);
  d.spindleBox->setSuffix(QStringLiteral(" rpm"));
  d.spindleBox->setValue(12000);
  HandId(d.spindleBox, QStringLiteral("toolpath.spindle"));
  form->addRow(QStringLiteral("Spindle"), d.spindleBox);
  d.postChoice = new QComboBox(dialog);
  // The label is what the user sees, and the post's own identifier travels as the item's data.
  // ToolpathSpecFrom reads the data, so a label can be reworded without changing the spec.
  for (const QString& post : Cam::Posts()) d.postChoice->addItem(Cam::PostLabel(post), post);
  HandId(d.postChoice, QStringLiteral("toolpath.post"));
  form->addRow(QStringLiteral("Post processor"), d.postChoice);
  layout->addLayout(form);

  // Only what cannot be milled here is named as such: the other operations the milling
  // runs are a page away in the CAM dock.
  auto* reason = new QLabel(QStringLiteral("One outside profile around the whole part. Pocket Shape, Face and Drilling "
                                           "are run from the CAM dock's Operations page; Adaptive, Helix, Slot and the "
                                           "other operations greyed there cannot be run yet."),
                            dialog);
  HandId(reason, QStringLiteral("toolpath.reason"));
  reason->setWordWrap(true);
  reason->setStyleSheet(Style::Barred(QColor(QStringLiteral("#8a8f98"))));
  layout->addWidget(reason);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  // Only the caption changes: the button keeps its accept role, so pressing it still emits
  // accepted and ends the dialog as Accepted.
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Post"));
  HandIdButtons(buttons, QStringLiteral("toolpath"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  layout->addWidget(buttons);

  // The final depth counts only while the profile stops short of the bottom.
  QDoubleSpinBox* finalDepth = d.finalDepthBox;
  // Captures the spin box pointer by value, because the lambda is called long after this
  // function's local struct has gone.
  const auto follow = [finalDepth](bool stopShort) {
    finalDepth->setEnabled(stopShort);
    // The dialog's spec keeps the engine's 1 mm stock margin.
    finalDepth->setToolTip(stopShort ? QString()
                                     : QStringLiteral("the profile runs through the stock's bottom, 1 mm under the "
                                                      "part's, so the part comes free"));
  };
  // The signal fires on a change only, and the check box starts clear. Without this first call the
  // depth would be editable, with no tooltip, until the box had been ticked and cleared once.
  follow(false);
  // The spin box is the connection's context object, so the connection ends with it and the lambda
  // cannot run on a deleted widget.
  QObject::connect(d.stopShortCheck, &QCheckBox::toggled, finalDepth, follow);
  return d;
}

// Reads the widgets' present values, so the dialog must still exist. It does not matter whether
// the dialog was ever shown: a freshly built one gives the starting values.
QJsonObject ToolpathSpecFrom(const ToolpathDialog& d, const QString& partPath) {
  QJsonObject cut{{QStringLiteral("stepDownMm"), d.stepDownBox->value()},
                  {QStringLiteral("feedMmPerMin"), d.feedBox->value()},
                  {QStringLiteral("plungeMmPerMin"), d.plungeBox->value()},
                  {QStringLiteral("spindleRpm"), d.spindleBox->value()}};
  // A disabled spin box still has a value, so the check box decides and not the number. If -3 is
  // typed and the box is then cleared, the key is left out, and its absence is what says that the
  // profile runs through the bottom.
  if (d.stopShortCheck->isChecked()) cut.insert(QStringLiteral("finalDepthMm"), d.finalDepthBox->value());
  // The part is named by its file name alone, without the folder. The tool and cut settings are
  // nested objects, and the post is the identifier stored with the chosen item.
  return QJsonObject{{QStringLiteral("name"), d.nameEdit->text().trimmed()},
                     {QStringLiteral("of"), QFileInfo(partPath).fileName()},
                     {QStringLiteral("tool"), QJsonObject{{QStringLiteral("diameterMm"), d.diameterBox->value()}}},
                     {QStringLiteral("cut"), cut},
                     {QStringLiteral("post"), d.postChoice->currentData().toString()}};
}

}  // namespace

bool AskForToolpath(QWidget* parent, const QString& partPath, QJsonObject& spec) {
  const ToolpathDialog d = BuildToolpathDialog(parent, partPath);
  // Guarded: a parent closed while the dialog runs takes the dialog with it.
  const QPointer<QDialog> dialog(d.dialog);
  // The order matters: exec() blocks in its own event loop, and the pointer is tested after it
  // returns, when the dialog may already have been destroyed. Reading the spec through the raw
  // pointers in d is allowed only if that test passes.
  const bool posted = dialog->exec() == QDialog::Accepted && dialog;
  if (posted) spec = ToolpathSpecFrom(d, partPath);
  // If the parent took the dialog down first, the guarded pointer is null and this delete does
  // nothing, so the dialog is never deleted twice.
  delete dialog.data();
  return posted;
}

// The struct of pointers is dropped here, but the widgets live on as children of the returned
// dialog.
QDialog* ToolpathDialogForShot(QWidget* parent, const QString& partPath) {
  return BuildToolpathDialog(parent, partPath).dialog;
}

QJsonObject ToolpathSpecForShot(const QString& partPath) {
  const ToolpathDialog d = BuildToolpathDialog(nullptr, partPath);
  // With no parent, this pointer is the dialog's sole owner. The returned spec is built before
  // locals are destroyed, so the widgets are still there while they are read.
  const std::unique_ptr<QDialog> owned(d.dialog);
  return ToolpathSpecFrom(d, partPath);
}
