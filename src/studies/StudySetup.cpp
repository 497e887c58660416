#include "studies/StudySetup.h"

#include "common/Explain.h"
#include "common/FigureBox.h"
#include "common/Figures.h"
#include "common/HandId.h"
#include "common/MaterialsRecord.h"
#include "common/Style.h"
#include "render/WholeRowsScroll.h"
#include "studies/PanelControls.h"
#include "studies/StudyPanel.h"
#include "studies/StudyStageBox.h"
#include "studies/StudyStepsHead.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QColor kSetupWhite(0xff, 0xff, 0xff);
const QColor kSetupLight(0xc0, 0xc0, 0xc0);
const QColor kSetupSlate(0x8a, 0x8f, 0x98);

struct SetupGroupName {
  const char* title;
  const char* name;
};
constexpr SetupGroupName kSetupGroups[4] = {{"Material", "study-setup-material"},
                                            {"Fixed Support", "study-setup-fixed"},
                                            {"Force", "study-setup-force"},
                                            {"Pressure", "study-setup-pressure"}};

QString SetupNumber(double value) {
  return QString::number(value, 'g', 6);
}

QString SetupFlag(bool on) {
  return on ? QStringLiteral("1") : QStringLiteral("0");
}

// A saved result's set-up is changed on its part's tab, where it can be solved again.
const QString& SetupOfAResult() {
  static const QString sentence =
      QStringLiteral("this tab shows a saved result; switch to its part's tab to change the set-up");
  return sentence;
}

QLabel* SetupLine(QWidget* parent, const QString& text) {
  auto* line = new QLabel(text, parent);
  line->setTextFormat(Qt::PlainText);
  line->setWordWrap(true);
  line->setStyleSheet(Style::Ink(kSetupLight, false));
  return line;
}

}  // namespace

namespace {

// The input a person typed in or chose with stays where it stood in the view round the
// set-up, under the pointer: what an edit sets going (the rows made anew, the steps and
// the result marked out of date) changed where the view's last whole row ends, and the
// area scrolled back to a row above, so that the box moved down by a row or two.
class SetupHold {
 public:
  explicit SetupHold(QWidget* setup) {
    QWidget* focused = QApplication::focusWidget();
    if (!focused || !setup->isAncestorOf(focused)) return;
    for (QWidget* up = setup->parentWidget(); up && !area; up = up->parentWidget())
      area = qobject_cast<QScrollArea*>(up);
    if (!area) return;
    input = focused;
    top = input->mapTo(area->viewport(), QPoint(0, 0)).y();
  }
  ~SetupHold() {
    if (!input) return;
    Back(area, input, top);
    // Again once the rows made anew have their places.
    QTimer::singleShot(0, input, [area = area, input = input, top = top] {
      for (int round = 0; round < 8; ++round) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
      Back(area, input, top);
    });
  }
  SetupHold(const SetupHold&) = delete;
  SetupHold& operator=(const SetupHold&) = delete;

 private:
  static void Back(const QPointer<QScrollArea>& area, const QPointer<QWidget>& input, int top) {
    if (!area || !input || !input->isVisible() || !area->widget() || !area->widget()->isAncestorOf(input)) return;
    const int moved = input->mapTo(area->viewport(), QPoint(0, 0)).y() - top;
    if (moved != 0) area->verticalScrollBar()->setValue(area->verticalScrollBar()->value() + moved);
  }
  QPointer<QScrollArea> area;
  QPointer<QWidget> input;
  int top = 0;
};

}  // namespace

StudySetup::StudySetup(QWidget* parent) : QWidget(parent) {
  HandId(this, QStringLiteral("study.setup"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(8, 6, 8, 6);
  column->setSpacing(4);
  for (int g = 0; g < 4; ++g) {
    auto* header = new QWidget(this);
    auto* line = new QHBoxLayout(header);
    line->setContentsMargins(0, 6, 0, 0);
    auto* title = new QLabel(QString::fromLatin1(kSetupGroups[g].title), header);
    title->setStyleSheet(Style::Ink(kSetupWhite, true));
    line->addWidget(title, 1);
    states[g] = new QLabel(header);
    states[g]->setObjectName(QString::fromLatin1(kSetupGroups[g].name) + QStringLiteral("-state"));
    line->addWidget(states[g]);
    // A group's title never ends the view without its first row under it.
    header->setProperty(WholeRowsScroll::kKeptWithNext, true);
    // Its rows scrolled up under the study's held line are said to be the group's there.
    header->setProperty(StudyStepsHead::kHeading, title->text());
    column->addWidget(header);
    auto* body = new QWidget(this);
    body->setObjectName(QString::fromLatin1(kSetupGroups[g].name));
    // A group taller than the room left under the one above still shows its first rows.
    body->setProperty(WholeRowsScroll::kRowsWithin, true);
    groups[g] = new QVBoxLayout(body);
    groups[g]->setContentsMargins(0, 0, 0, 0);
    groups[g]->setSpacing(3);
    column->addWidget(body);
  }
  filterBox = new QLineEdit(this);
  filterBox->setPlaceholderText(QStringLiteral("Search materials"));
  filterBox->setClearButtonEnabled(true);
  HandId(filterBox, QStringLiteral("study.material-filter"));
  column->insertWidget(1, filterBox);
  connect(filterBox, &QLineEdit::textChanged, this, [this] {
    shownKey.clear();
    Show(last);
  });
  stageBox = new StudyStageBox(QStringLiteral("study"), this);
  column->addWidget(stageBox);
  column->addStretch(1);

  // The four inputs belong to the summary for its whole life; each rebuild moves them
  // into their group again.
  auto* force = new FigureBox(QStringLiteral("N"), this);
  force->setRange(0, 100000000);
  force->SetPlaces(1);
  force->SetUnitAfter(true);
  // The force reads as the steps, its glyph and the set-up line write it.
  force->SetFollowsFigures(true);
  forceBox = force;
  forceBox->setMinimumWidth(70);
  forceBox->setKeyboardTracking(false);
  HandId(forceBox, QStringLiteral("study.force-value"));
  directionBox = new QComboBox(this);
  directionBox->addItems({QStringLiteral("Normal to face"), QStringLiteral("+X"), QStringLiteral("-X"),
                          QStringLiteral("+Y"), QStringLiteral("-Y"), QStringLiteral("+Z"), QStringLiteral("-Z")});
  HandId(directionBox, QStringLiteral("study.force-direction"));
  reverseBox = new QCheckBox(QStringLiteral("Reverse"), this);
  HandId(reverseBox, QStringLiteral("study.force-reverse"));
  auto* pressure = new FigureBox(QStringLiteral("MPa"), this);
  pressure->setRange(0, 1000000);
  pressure->SetPlaces(3);
  pressure->SetUnitAfter(true);
  pressureBox = pressure;
  pressureBox->setMinimumWidth(70);
  pressureBox->setKeyboardTracking(false);
  HandId(pressureBox, QStringLiteral("study.pressure-value"));
  for (QWidget* input : {static_cast<QWidget*>(forceBox), static_cast<QWidget*>(directionBox),
                         static_cast<QWidget*>(reverseBox), static_cast<QWidget*>(pressureBox)})
    input->hide();
  // Once a figure is entered it is a step of the set-up: Ctrl+Z with the box still
  // focused undoes that step, as Edit > Undo does, and only typing not yet entered is the
  // box's own to take back.
  for (QDoubleSpinBox* box : {forceBox, pressureBox}) box->installEventFilter(this);
  const auto forceEdited = [this] {
    if (filling) return;
    const SetupHold hold(this);
    emit ForceEdited(forceBox->value(), directionBox->currentIndex(), reverseBox->isChecked());
  };
  connect(forceBox, &QDoubleSpinBox::valueChanged, this, forceEdited);
  connect(directionBox, &QComboBox::currentIndexChanged, this, forceEdited);
  connect(reverseBox, &QCheckBox::toggled, this, forceEdited);
  connect(pressureBox, &QDoubleSpinBox::valueChanged, this, [this](double value) {
    if (filling) return;
    const SetupHold hold(this);
    emit PressureEdited(value);
  });
}

StudySetup::~StudySetup() = default;

void StudySetup::SetStage(const QString& stage) {
  stageBox->Set(stage);
}

QString StudySetup::Stage() const {
  return stageBox->Stage();
}

bool StudySetup::BusyShown() const {
  return stageBox->BusyShown();
}

void StudySetup::Clear(QVBoxLayout* layout) {
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      widget->hide();
      // Out of the summary at once, so that nothing finds a row of the last rebuild by
      // its hand id; deleted later, since its own click may be what rebuilds.
      widget->setParent(nullptr);
      widget->deleteLater();
    }
    delete item;
  }
}

bool StudySetup::eventFilter(QObject* watched, QEvent* event) {
  auto* box = qobject_cast<QDoubleSpinBox*>(watched);
  if (event->type() == QEvent::ShortcutOverride && box && (box == forceBox || box == pressureBox)) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool undoKey = key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo);
    const bool entered = box->text() == box->prefix() + box->textFromValue(box->value()) + box->suffix();
    if (undoKey && entered) {
      // Not taken by the box: the window's Undo or Redo shortcut has the key.
      event->ignore();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void StudySetup::Show(const Snapshot& snapshot) {
  last = snapshot;
  QStringList key{filterBox->text()};
  for (const BodyRow& body : snapshot.bodies) key << body.name << body.material;
  // What the Material header shows is in the key too: a material chosen by a person
  // turns it ready without changing any text of the rows.
  key << snapshot.materialNames << snapshot.materialIds << QString::number(snapshot.currentBody)
      << SetupFlag(snapshot.materialReady) << snapshot.materialMissing << SetupFlag(snapshot.result)
      << snapshot.materialSolved;
  for (const Group* group : {&snapshot.fixed, &snapshot.force, &snapshot.pressure}) {
    key << group->rows << SetupFlag(group->removable) << SetupFlag(group->ready) << group->missing
        << SetupFlag(group->canAdd) << group->note << SetupFlag(group->noteSaid) << group->unused << group->instead << group->solved << QStringLiteral("|");
  }
  key << SetupNumber(snapshot.forceValue) << QString::number(snapshot.forceDirection)
      << SetupFlag(snapshot.forceReversed) << SetupFlag(snapshot.directionKnown) << snapshot.directionNote
      << SetupNumber(snapshot.pressureValue);
  // The rows' figures are written in the units of the moment.
  key << QString::number(int(Figures::Now().system)) << QString::number(Figures::Now().decimals);
  const QString joined = key.join(QChar(31));
  if (joined == shownKey) return;
  shownKey = joined;
  said.clear();
  filling = true;

  // An input that holds the keyboard keeps it through the rebuild. Hidden with the focus,
  // it would hand the focus on, and the scroll area round the panel would scroll to the
  // next control: after Enter in the force box the view jumped away from the box.
  QWidget* typedIn = nullptr;
  // While its rows are made anew the summary keeps its height: a layout asked for in
  // between would shrink the scrolled panel round it and pull its scroll bar back.
  const int leastHeight = minimumHeight();
  if (isVisible()) setMinimumHeight(height());
  for (QWidget* input : {static_cast<QWidget*>(forceBox), static_cast<QWidget*>(directionBox),
                         static_cast<QWidget*>(reverseBox), static_cast<QWidget*>(pressureBox)}) {
    if (const QWidget* focused = QApplication::focusWidget(); focused && (focused == input || input->isAncestorOf(focused))) {
      typedIn = input;
      input->clearFocus();
    }
    input->hide();
    input->setParent(this);
  }
  // So does a control of the rows made anew (Add Selected Faces, a face's remove, a
  // body's chooser): it goes with its row, and the keyboard goes to the same control of
  // the new rows rather than on to the next one, which the area would have scrolled to.
  QString pressed;
  if (QWidget* focused = QApplication::focusWidget())
    for (QVBoxLayout* group : groups)
      if (group->parentWidget()->isAncestorOf(focused)) {
        pressed = focused->property("handId").toString();
        focused->clearFocus();
        break;
      }

  // Material: a row per body with its chooser; a result's, the material it was solved with.
  Clear(groups[0]);
  filterBox->setVisible(!snapshot.result);
  const QString filter = filterBox->text().trimmed();
  QWidget* materialBody = groups[0]->parentWidget();
  QWidget* firstBodyRow = nullptr;
  QWidget* lastBodyRow = nullptr;
  if (snapshot.result && !snapshot.materialSolved.isEmpty())
    groups[0]->addWidget(SetupLine(materialBody, snapshot.materialSolved));
  for (qsizetype i = 0; i < snapshot.bodies.size() && !snapshot.result; ++i) {
    const BodyRow& body = snapshot.bodies[i];
    auto* row = new QWidget(materialBody);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    auto* name = new QPushButton(body.name, row);
    name->setFlat(true);
    name->setMinimumWidth(56);
    HandId(name, QStringLiteral("study.body-%1").arg(i + 1));
    const bool current = i == snapshot.currentBody && snapshot.bodies.size() >= 2;
    name->setStyleSheet(QStringLiteral("QPushButton { text-align: left; border: 0; padding: 2px 4px; color: %1; %2 }")
                            .arg(kSetupWhite.name(), current ? QStringLiteral("background: %1;").arg(QStringLiteral("#2a3a4f"))
                                                             : QString()));
    const int index = int(i);
    connect(name, &QPushButton::clicked, this, [this, index] { emit BodyChosen(index); });
    line->addWidget(name);
    auto* chooser = new QComboBox(row);
    chooser->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // A card's name is read whole ("Aluminium-6061-T6").
    chooser->setMinimumContentsLength(18);
    chooser->setPlaceholderText(QStringLiteral("Select material..."));
    HandId(chooser, QStringLiteral("study.body-%1.material").arg(i + 1));
    {
      const QSignalBlocker quiet(chooser);
      const QString grade = QStringLiteral("std:%1").arg(body.material);
      for (qsizetype m = 0; m < snapshot.materialNames.size() && m < snapshot.materialIds.size(); ++m) {
        const QString& shown = snapshot.materialNames[m];
        const QString& id = snapshot.materialIds[m];
        // A filter keeps the body's own material whatever it reads.
        const bool own = !body.material.isEmpty() && (id == body.material || id == grade);
        if (!filter.isEmpty() && !shown.contains(filter, Qt::CaseInsensitive) && !own) continue;
        chooser->addItem(shown, id);
      }
      // The body's card as listed, else as the grade it is written from (its card not
      // written in this data folder), else by its name with why it is not offered: a
      // chooser never reads as if the body had none.
      int at = -1;
      for (const QString& id : {body.material, grade})
        if (at < 0 && !body.material.isEmpty())
          at = chooser->findData(id, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
      if (at < 0 && !body.material.isEmpty() && !snapshot.materialIds.isEmpty()) {
        chooser->addItem(QStringLiteral("%1 (not in the materials library)").arg(MaterialCardShown(body.material)),
                         body.material);
        at = chooser->count() - 1;
      }
      chooser->setCurrentIndex(at);
    }
    chooser->setToolTip(snapshot.materialNames.isEmpty() ? QStringLiteral("The material library has not been read")
                                                         : QString());
    connect(chooser, &QComboBox::activated, this, [this, index, chooser](int item) {
      emit MaterialChosen(index, chooser->itemData(item).toString());
    });
    line->addWidget(chooser, 1);
    groups[0]->addWidget(row);
    if (!firstBodyRow) firstBodyRow = row;
    lastBodyRow = row;
    said << QStringLiteral("Body\t%1\t%2").arg(body.name,
                                               body.material.isEmpty() ? QStringLiteral("not set") : body.material);
  }
  if (snapshot.result)
    HeaderSolved(states[0], snapshot.materialSolved, QString(), QStringLiteral("Material"));
  else
    HeaderState(states[0], snapshot.materialReady, snapshot.materialMissing, QStringLiteral("Material"));

  Clear(groups[1]);
  Fill(groups[1], 0, snapshot.fixed, snapshot.result);
  HeaderState(states[1], snapshot.fixed, QStringLiteral("Fixed Support"));

  Clear(groups[2]);
  Fill(groups[2], 1, snapshot.force, snapshot.result);
  // A result's load is the one it was solved with: there is nothing to type.
  if (!snapshot.result) {
    if (forceBox->value() != snapshot.forceValue) {
      const QSignalBlocker quiet(forceBox);
      forceBox->setValue(snapshot.forceValue);
    }
    ValueRow(groups[2], QStringLiteral("Value"), forceBox);
    {
      const QSignalBlocker quiet(directionBox);
      directionBox->setCurrentIndex(snapshot.forceDirection);
    }
    ValueRow(groups[2], QStringLiteral("Direction"), directionBox);
    {
      const QSignalBlocker quiet(reverseBox);
      reverseBox->setChecked(snapshot.forceReversed);
    }
    groups[2]->addWidget(reverseBox);
    reverseBox->show();
    directionBox->setItemData(0, snapshot.directionKnown ? QString() : PlainTip(snapshot.directionNote),
                              Qt::ToolTipRole);
  }
  HeaderState(states[2], snapshot.force, QStringLiteral("Force"));

  Clear(groups[3]);
  Fill(groups[3], 2, snapshot.pressure, snapshot.result);
  if (!snapshot.result) {
    if (pressureBox->value() != snapshot.pressureValue) {
      const QSignalBlocker quiet(pressureBox);
      pressureBox->setValue(snapshot.pressureValue);
    }
    ValueRow(groups[3], QStringLiteral("Value"), pressureBox);
  }
  HeaderState(states[3], snapshot.pressure, QStringLiteral("Pressure"));
  // The rows made here are shown now, not when the event loop next comes round: until
  // then the groups measure without them, and the area round the summary takes its
  // height and its last whole row from a summary with no force rows in it.
  for (QVBoxLayout* group : groups)
    for (int i = 0; i < group->count(); ++i)
      if (QWidget* row = group->itemAt(i)->widget()) row->show();
  setMinimumHeight(leastHeight);
  // A list of bodies begun in sight is shown whole: a summary line above it that grew a
  // line (a body's material named) took the last body's row below the view's foot, and
  // the body lit in the view had no row to be given its material in.
  if (!typedIn && firstBodyRow && lastBodyRow != firstBodyRow)
    QTimer::singleShot(0, lastBodyRow, [first = QPointer<QWidget>(firstBodyRow), last = QPointer<QWidget>(lastBodyRow)] {
      if (!first || !last || !first->isVisible()) return;
      for (QWidget* up = first->parentWidget(); up; up = up->parentWidget())
        if (auto* around = qobject_cast<QScrollArea*>(up); around && around->widget() && around->widget()->isAncestorOf(last)) {
          const int top = first->mapTo(around->viewport(), QPoint(0, 0)).y();
          if (top < 0 || top >= around->viewport()->height()) return;
        }
      PanelControls::KeepRowsInView(first, last);
    });
  if (typedIn && typedIn->isVisible()) {
    typedIn->setFocus(Qt::OtherFocusReason);
    // Lines under the summary may grow with what was typed and take the view's foot, where
    // the pressure's box stands: once the layouts have answered, the box is brought back.
    QTimer::singleShot(0, typedIn, [typedIn] { PanelControls::KeepRowsInView(typedIn, typedIn); });
  }
  if (!pressed.isEmpty())
    for (QWidget* control : findChildren<QWidget*>())
      if (control->property("handId").toString() == pressed && control->isVisible()) {
        control->setFocus(Qt::OtherFocusReason);
        break;
      }
  filling = false;
}

void StudySetup::KeepInputsInView(int role) {
  if (role != 1 && role != 2) return;
  // After the rebuild's layouts have given the new rows their places; the inputs are
  // looked up then, since a later rebuild makes their rows anew.
  QTimer::singleShot(0, this, [this, role] {
    if (role == 1)
      PanelControls::KeepRowsInView(forceBox->parentWidget(), reverseBox);
    else
      PanelControls::KeepRowsInView(pressureBox->parentWidget(), pressureBox->parentWidget());
  });
}

QWidget* StudySetup::ValueRow(QVBoxLayout* layout, const QString& label, QWidget* input) {
  auto* row = new QWidget(layout->parentWidget());
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(4);
  auto* caption = new QLabel(label, row);
  caption->setStyleSheet(Style::Ink(kSetupLight, false));
  caption->setMinimumWidth(52);
  line->addWidget(caption);
  input->setParent(row);
  line->addWidget(input, 1);
  input->show();
  layout->addWidget(row);
  return row;
}

void StudySetup::Fill(QVBoxLayout* layout, int role, const Group& group, bool result) {
  const StudyPanel::Role each = StudyPanel::StudyRoles().at(role);
  const QString engineName = QString::fromLatin1(each.word);
  const QString handWord = QString::fromLatin1(each.kind);
  QWidget* body = layout->parentWidget();
  if (result) {
    if (!group.solved.isEmpty()) layout->addWidget(SetupLine(body, group.solved));
    return;
  }
  // An empty list keeps the room of one face's row: the first face taken fills it, and
  // the groups below stay where they were, their buttons under the pointer aimed at them.
  const bool none = group.rows.isEmpty();
  for (qsizetype k = 0; k < std::max<qsizetype>(group.rows.size(), 1); ++k) {
    auto* row = new QWidget(body);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    auto* text = new QLabel(none ? QStringLiteral("No faces added yet") : group.rows[k], row);
    text->setTextFormat(Qt::PlainText);
    text->setStyleSheet(Style::Ink(none ? kSetupSlate : kSetupLight, false));
    text->setMinimumWidth(40);
    line->addWidget(text, 1);
    layout->addWidget(row);
    if (none) {
      row->setObjectName(QStringLiteral("study-setup-no-faces"));
      // As tall as a row with its remove button, which it stands in for.
      auto* room = new QPushButton(QStringLiteral("x"), row);
      room->setFlat(true);
      room->setFixedWidth(22);
      room->setStyleSheet(QStringLiteral("QPushButton { border: 0; padding: 0; }"));
      room->setFocusPolicy(Qt::NoFocus);
      QSizePolicy kept = room->sizePolicy();
      kept.setRetainSizeWhenHidden(true);
      room->setSizePolicy(kept);
      line->addWidget(room);
      room->hide();
      continue;
    }
    if (!group.removable) continue;
    auto* remove = new QPushButton(QStringLiteral("x"), row);
    remove->setFlat(true);
    remove->setFixedWidth(22);
    // No padding: the window's own sheet pads buttons wider than this one is.
    remove->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: 0; padding: 0; }").arg(kSetupWhite.name()));
    remove->setToolTip(PlainTip(QStringLiteral("Remove %1").arg(group.rows[k])));
    HandId(remove, QStringLiteral("study.%1.remove-%2").arg(handWord, QString::number(k + 1)));
    const int index = int(k);
    connect(remove, &QPushButton::clicked, this, [this, engineName, index] { emit RemoveFaceWanted(engineName, index); });
    line->addWidget(remove);
  }
  auto* add = new QPushButton(QStringLiteral("Add Selected Faces"), body);
  add->setEnabled(group.canAdd);
  add->setToolTip(group.canAdd ? QStringLiteral("Add the faces picked in the view") : PlainTip(group.note));
  HandId(add, QStringLiteral("study.%1.add").arg(handWord));
  connect(add, &QPushButton::clicked, this, [this, engineName] { emit AddFacesWanted(engineName); });
  layout->addWidget(add);
  // The line under the button is there whether or not it says anything: a face picked
  // empties it without moving the rows below, so the next click lands where it was aimed.
  auto* note = new QLabel(group.canAdd || !group.noteSaid ? QString() : group.note, body);
  note->setTextFormat(Qt::PlainText);
  note->setWordWrap(true);
  note->setStyleSheet(Style::Ink(kSetupSlate, false));
  note->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::MinimumExpanding);
  note->setMinimumHeight(note->fontMetrics().lineSpacing());
  layout->addWidget(note);
}

void StudySetup::HeaderState(QLabel* state, const Group& group, const QString& title) {
  if (last.result) {
    HeaderSolved(state, group.solved, group.unused, title);
    return;
  }
  if (!group.instead.isEmpty() && group.unused.isEmpty()) {
    state->setText(QStringLiteral("Instead of a force"));
    state->setStyleSheet(Style::Ink(kSetupSlate, false));
    state->setToolTip(PlainTip(group.instead));
    said << QStringLiteral("%1	instead of a force: %2").arg(title, group.instead);
    return;
  }
  if (group.unused.isEmpty()) {
    HeaderState(state, group.ready, group.missing, title);
    return;
  }
  state->setText(QStringLiteral("Not used"));
  state->setStyleSheet(Style::Ink(kSetupSlate, false));
  state->setToolTip(PlainTip(group.unused));
  said << QStringLiteral("%1\tnot used: %2").arg(title, group.unused);
}

void StudySetup::HeaderState(QLabel* state, bool ready, const QString& missing, const QString& title) {
  state->setText(ready ? QStringLiteral("Ready") : QStringLiteral("Needs input"));
  state->setStyleSheet(Style::Ink(ready ? kSetupLight : kSetupSlate, false));
  state->setToolTip(ready ? QString() : PlainTip(missing));
  said << QStringLiteral("%1\t%2%3").arg(title, ready ? QStringLiteral("ready") : QStringLiteral("needs input"),
                                         !ready && !missing.isEmpty() ? QStringLiteral(": ") + missing : QString());
}

void StudySetup::HeaderSolved(QLabel* state, const QString& solved, const QString& unused, const QString& title) {
  if (solved.isEmpty()) {
    state->setText(QStringLiteral("Not used"));
    state->setStyleSheet(Style::Ink(kSetupSlate, false));
    const QString why = unused.isEmpty() ? QStringLiteral("The result was solved without one") : unused;
    state->setToolTip(PlainTip(why));
    said << QStringLiteral("%1\tnot used: %2").arg(title, why);
    return;
  }
  state->setText(QStringLiteral("As solved"));
  state->setStyleSheet(Style::Ink(kSetupLight, false));
  state->setToolTip(PlainTip(SetupOfAResult()));
  said << QStringLiteral("%1\tas solved: %2").arg(title, solved);
}
