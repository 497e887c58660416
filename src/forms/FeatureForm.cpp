/*
 * Gathers the figures of one modelling feature and turns them into a part-spec node. The current
 * row of the kind list decides which KindForm is shown, and ShowKind builds a new one each time it
 * runs. Every edit in that form leads to Refresh, which asks it for its node and shows either what
 * would be added or why nothing can be. Press asks once more before it accepts the dialog, and
 * Node gives the result. The free functions translate feature names into the kind words of the
 * spec and set opening values.
 */
#include "forms/FeatureForm.h"

#include "common/WheelHold.h"
#include "common/HandId.h"
#include "partfacts/FieldLabel.h"
#include "forms/FormParts.h"
#include "common/ModelHand.h"
#include "project/SpecNames.h"

#include <QDialogButtonBox>
#include <QJsonDocument>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// The order here is the order FeatureKinds returns. Both patterns share the kind "pattern", so a
// kind cannot be turned back into one name.
const QList<std::pair<QString, QString>>& FeatureSeamKinds() {
  static const QList<std::pair<QString, QString>> table{
      {QStringLiteral("Hole"), QStringLiteral("hole")},
      {QStringLiteral("Boss"), QStringLiteral("boss")},
      {QStringLiteral("Dome"), QStringLiteral("dome")},
      {QStringLiteral("Rib"), QStringLiteral("rib")},
      {QStringLiteral("Thickness"), QStringLiteral("shell")},
      {QStringLiteral("Thicken"), QStringLiteral("thicken")},
      {QStringLiteral("Split Face"), QStringLiteral("split")},
      {QStringLiteral("Draft"), QStringLiteral("draft")},
      {QStringLiteral("Groove"), QStringLiteral("groove")},
      {QStringLiteral("Mirrored"), QStringLiteral("mirror")},
      {QStringLiteral("3D Offset"), QStringLiteral("offset")},
      {QStringLiteral("Scaled"), QStringLiteral("scale")},
      {QStringLiteral("Linear Pattern"), QStringLiteral("pattern")},
      {QStringLiteral("Circular Pattern"), QStringLiteral("pattern")},
  };
  return table;
}

}  // namespace

QStringList FeatureKinds() {
  QStringList names;
  for (const auto& [name, kind] : FeatureSeamKinds()) names.append(name);
  return names;
}

// The table comes first because its kinds may differ from the name: "Thickness" gives "shell".
// Variable Fillet resolves here but is not in FeatureKinds. Any other name is only lowered, so
// "Chamfer" gives "chamfer" and an unknown name is not reported.
QString FeatureSeamKind(const QString& featureName) {
  for (const auto& [name, kind] : FeatureSeamKinds())
    if (name == featureName) return kind;
  if (featureName == QLatin1String("Variable Fillet")) return QStringLiteral("fillet");
  return featureName.toLower();
}

void FeatureOpensOn(const QString& featureName, KindForm* form) {
  if (!form) return;
  if (featureName != QLatin1String("Circular Pattern")) return;
  // A circular pattern is the pattern kind turned about Z instead of stepped along it.
  QString ignored;
  // Four steps of 90 degrees make one full turn of 360. Whatever Set puts in its last argument is
  // dropped; ShowKind calls Refresh afterwards, which reports on the node as a whole.
  form->Set(QStringLiteral("stepMm"), QString(), ignored);
  form->Set(QStringLiteral("axis"), QStringLiteral("0, 0, 1"), ignored);
  form->Set(QStringLiteral("stepDeg"), QStringLiteral("90"), ignored);
  form->Set(QStringLiteral("count"), QStringLiteral("4"), ignored);
}

// place and opensOn are set before the body runs because its last line already shows the first
// kind, and ShowKind uses both.
FeatureForm::FeatureForm(QWidget* parent, const QString& title, const QStringList& kinds,
                         const KindFormPlace& placeGiven, const QString& opensOnName)
    : QDialog(parent), place(placeGiven), opensOn(opensOnName) {
  setWindowTitle(title);
  const bool many = kinds.size() > 1;
  // The dialog stays 60 below the parent's height within 360 to 620: a parent 500 high gives 440,
  // one of 300 gives 360 and one of 900 gives 620.
  const int height = parent ? std::clamp(parent->height() - 60, 360, 620) : 620;
  resize(many ? 900 : 640, height);
  HandId(this, QStringLiteral("feature"));

  auto* layout = new QVBoxLayout(this);
  auto* splitter = new QSplitter(Qt::Horizontal, this);
  kindList = new QListWidget(splitter);
  HandId(kindList, QStringLiteral("feature.kinds"));
  for (const QString& kind : kinds) {
    auto* item = new QListWidgetItem(KindTitle(kind), kindList);
    // The row shows a title for reading; ChooseKind and ShowKind go by the kind word stored here.
    item->setData(Qt::UserRole, kind);
    item->setToolTip(KindBlurb(kind));
  }
  // With a single kind the list is hidden but still holds its row, as the current row is what
  // brings up the form.
  kindList->setVisible(many);

  auto* pane = new QWidget(splitter);
  auto* paneLayout = new QVBoxLayout(pane);
  paneLayout->setContentsMargins(0, 0, 0, 0);
  blurb = new QLabel(pane);
  blurb->setWordWrap(true);
  blurb->setTextFormat(Qt::PlainText);
  blurb->setStyleSheet(QStringLiteral("color: %1;").arg(QStringLiteral("#8a8f98")));
  paneLayout->addWidget(blurb);
  scroll = new QScrollArea(pane);
  WheelOnlyWhenFocused(scroll);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  paneLayout->addWidget(scroll, 1);
  splitter->addWidget(kindList);
  splitter->addWidget(pane);
  splitter->setSizes({many ? 200 : 0, 680});
  layout->addWidget(splitter, 1);

  nodeLine = new QLabel(this);
  nodeLine->setWordWrap(true);
  nodeLine->setTextFormat(Qt::PlainText);
  nodeLine->setTextInteractionFlags(Qt::TextSelectableByMouse);
  nodeLine->setStyleSheet(QStringLiteral("background: %1; color: %2; padding: 4px 6px;")
                              .arg(QStringLiteral("#0f0f0f"), QStringLiteral("#c0c0c0")));
  HandId(nodeLine, QStringLiteral("feature.node"));
  layout->addWidget(nodeLine);

  trouble = FormParts::TroubleLine(QStringLiteral("feature.trouble"));
  trouble->setParent(this);
  layout->addWidget(trouble);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
  applyButton = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  applyButton->setProperty("primary", true);
  applyButton->setDefault(true);
  HandIdButtons(buttons, QStringLiteral("feature"));
  HandId(applyButton, QStringLiteral("feature.apply"));
  layout->addWidget(buttons);

  // OK goes through Press rather than straight to accept, so a form without a node keeps the
  // dialog open. The reason can be dropped here because Press also shows it in the trouble line.
  connect(applyButton, &QPushButton::clicked, this, [this] {
    QString why;
    Press(why);
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(kindList, &QListWidget::currentRowChanged, this, &FeatureForm::ShowKind);

  // This must follow the connection to ShowKind, or no form would be built. With no kinds at all
  // form stays null, and Node answers "no kind is chosen".
  if (kindList->count() > 0) kindList->setCurrentRow(0);  // shows the first kind
}

FeatureForm::~FeatureForm() = default;

// Takes the stored kind word, not the title. When the row is already current, setCurrentRow would
// send no signal, so ShowKind is called directly; either way a new form replaces what was typed.
// An unknown kind returns false and leaves the form alone.
bool FeatureForm::ChooseKind(const QString& kindName) {
  for (int i = 0; i < kindList->count(); ++i) {
    if (kindList->item(i)->data(Qt::UserRole).toString() != kindName) continue;
    if (kindList->currentRow() == i)
      ShowKind(i);
    else
      kindList->setCurrentRow(i);
    return true;
  }
  return false;
}

// An empty object means there is no node, and callers test for that.
QJsonObject FeatureForm::Node(QString& why) const {
  if (!form) {
    why = QStringLiteral("no kind is chosen");
    return {};
  }
  return form->Node(why);
}

QString FeatureForm::Said() const {
  QString why;
  const QJsonObject node = Node(why);
  return node.isEmpty() ? QString() : SolidRowName(node);
}

// Code can call this without the button, so the node is asked for again instead of relying on the
// last Refresh. On success why is left empty unless Node wrote to it.
bool FeatureForm::Press(QString& why) {
  why.clear();
  const QJsonObject node = Node(why);
  if (node.isEmpty()) {
    trouble->setText(why);
    trouble->setVisible(true);
    return false;
  }
  accept();
  return true;
}

void FeatureForm::Refresh() {
  QString why;
  const QJsonObject node = Node(why);
  if (node.isEmpty()) {
    nodeLine->setText(QString());
    nodeLine->setToolTip(QString());
  } else {
    nodeLine->setText(QStringLiteral("Adds  %1").arg(SolidRowName(node)));
    nodeLine->setToolTip(QString::fromUtf8(QJsonDocument(node).toJson(QJsonDocument::Compact)));
  }
  trouble->setText(why);
  trouble->setVisible(!why.isEmpty());
  // OK follows the reason, not the node: any text in why turns it off and becomes its tool tip.
  applyButton->setEnabled(why.isEmpty());
  applyButton->setToolTip(why);
}

void FeatureForm::ShowKind(int row) {
  // The list reports row -1 when it has no current row.
  if (row < 0 || row >= kindList->count()) return;
  const QString kind = kindList->item(row)->data(Qt::UserRole).toString();
  blurb->setText(KindBlurb(kind));
  form = new KindForm(kind, place, QStringLiteral("feature"));
  // The opening values go in before Edited is connected, so they do not each run Refresh; the one
  // call at the end covers them.
  FeatureOpensOn(opensOn, form);
  connect(form, &KindForm::Edited, this, &FeatureForm::Refresh);
  scroll->setWidget(form);  // deletes the form shown before
  Refresh();
}

// Only a form that is a window of its own is moved or resized; one embedded in another widget is
// left to its layout.
void FeatureForm::KeepOnScreen() {
  if (!(windowFlags() & Qt::Window)) return;
  QScreen* shown = screen();
  if (!shown) return;
  const QRect area = shown->availableGeometry();
  const int decoration = std::max(0, frameGeometry().height() - height());
  // The limit leaves room for the title bar and a margin of 16. On a screen area 600 high with a
  // 30 high title bar it is 554, so a dialog of 620 shrinks to 554. It never falls below 240.
  const int heightLimit = std::max(240, area.height() - decoration - 16);
  const int widthLimit = std::max(320, area.width() - 16);
  // When both sides are too large, the first branch limits the width as well, so one resize is
  // enough.
  if (height() > heightLimit)
    resize(std::min(width(), widthLimit), heightLimit);
  else if (width() > widthLimit)
    resize(widthLimit, height());

  // Read after the resize, so the position is worked out from the new size. The right and bottom
  // edges are pulled in first and the left and top last, so a window larger than the area keeps
  // its top left corner in view.
  const QRect frame = frameGeometry();
  QPoint at = frame.topLeft();
  if (frame.bottom() > area.bottom()) at.ry() -= frame.bottom() - area.bottom();
  if (frame.right() > area.right()) at.rx() -= frame.right() - area.right();
  at.setX(std::max(at.x(), area.left()));
  at.setY(std::max(at.y(), area.top()));
  if (at != frame.topLeft()) move(at);
}

void FeatureForm::showEvent(QShowEvent* event) {
  // QDialog may place the window in its own handler, so the correction has to come after it.
  QDialog::showEvent(event);
  KeepOnScreen();
}

FeatureForm* FeatureForm::Docked() {
  // The hand keeps the one record of the docked form, as it counts it as the open dialog.
  auto* dialog = qobject_cast<FeatureForm*>(ModelHand::DockedDialog());
  // Null stands for no docked dialog, one of another type, or a form that is hidden.
  return dialog && dialog->isVisible() ? dialog : nullptr;
}

void FeatureForm::SetDocked(FeatureForm* dialog) {
  ModelHand::SetDockedDialog(dialog);
}
