/*
 * Shows the macros of one project as rows and keeps the buttons below them in step with the
 * selection, the typed name and the recording and playing state. Refresh rereads the macros from
 * the project folder, NoteState stores the state pushed in from outside, and both end in
 * NoteDoors, which works out from the stored members which buttons are able and the reason when
 * one is not. Button clicks leave as signals, some with the chosen path or typed name; the page
 * changes its own recording and playing state only when NoteState is called.
 */
#include "assist/MacrosPage.h"
#include "common/Figures.h"

#include "common/HandId.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kMacrosPageNoProject = QStringLiteral("no project is open");
const QString kMacrosPageChoose = QStringLiteral("choose a macro in the list");

// Enabled exactly when there is no reason; the reason is the tooltip and the hand's why.
void MacrosPageDoor(QPushButton* door, const QString& reason) {
  door->setEnabled(reason.isEmpty());
  // Escaped because Qt renders a tooltip that looks like markup as rich text; the handWhy property
  // below keeps the plain sentence.
  door->setToolTip(reason.toHtmlEscaped());
  door->setProperty("handWhy", reason);
}

// Reads the reason back from handWhy, so the line carries the unescaped text: with no row chosen,
// Play gives "door", "Play", "greyed" and "choose a macro in the list", parted by tabs.
QString MacrosPageDoorLine(const QPushButton* door) {
  return QStringLiteral("door\t%1\t%2\t%3")
      .arg(door->text(), door->isEnabled() ? QStringLiteral("able") : QStringLiteral("greyed"),
           door->property("handWhy").toString());
}

}  // namespace

MacrosPage::MacrosPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("MacrosPage"));
  HandId(this, QStringLiteral("macros"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 8, 12, 8);
  layout->setSpacing(6);

  auto* title = new QLabel(QStringLiteral("Macros"), this);
  title->setStyleSheet(QStringLiteral("background: transparent; color: %1;%2")
                           .arg(QStringLiteral("#c8c8c8"), QStringLiteral(" font-weight: bold;")));
  layout->addWidget(title);

  rows = new QTreeWidget(this);
  rows->setObjectName(QStringLiteral("MacroRows"));
  HandId(rows, QStringLiteral("macros.rows"));
  rows->setColumnCount(3);
  rows->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Steps"), QStringLiteral("Recorded")});
  rows->setRootIsDecorated(false);
  rows->setSelectionMode(QAbstractItemView::SingleSelection);
  rows->setUniformRowHeights(true);
  rows->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  rows->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  rows->header()->setSectionResizeMode(2, QHeaderView::Stretch);
  layout->addWidget(rows, 1);

  reasonLine = new QLabel(this);
  reasonLine->setWordWrap(true);
  // Plain text, so a project path or name inside the sentence is never taken for markup.
  reasonLine->setTextFormat(Qt::PlainText);
  reasonLine->setStyleSheet(
      QStringLiteral("background: transparent; color: %1; border: 0; border-left: 3px solid %2; padding-left: 6px;")
          .arg(QStringLiteral("#c0c0c0"), QStringLiteral("#8a8f98")));
  layout->addWidget(reasonLine);

  stateLine = new QLabel(this);
  HandId(stateLine, QStringLiteral("macros.state"));
  stateLine->setWordWrap(true);
  stateLine->setTextFormat(Qt::PlainText);
  stateLine->setStyleSheet(
      QStringLiteral("background: transparent; color: %1;%2").arg(QStringLiteral("#8a8f98"), QString()));
  layout->addWidget(stateLine);

  auto* row = new QWidget(this);
  auto* rowLayout = new QHBoxLayout(row);
  rowLayout->setContentsMargins(0, 4, 0, 0);
  back = new QPushButton(QStringLiteral("Back"), row);
  HandId(back, QStringLiteral("macros.back"));
  name = new QLineEdit(row);
  name->setObjectName(QStringLiteral("MacroName"));
  HandId(name, QStringLiteral("macros.name"));
  name->setPlaceholderText(QStringLiteral("plate-with-hole"));
  record = new QPushButton(QStringLiteral("Record"), row);
  HandId(record, QStringLiteral("macros.record"));
  open = new QPushButton(QStringLiteral("Open"), row);
  HandId(open, QStringLiteral("macros.open"));
  play = new QPushButton(QStringLiteral("Play"), row);
  HandId(play, QStringLiteral("macros.play"));
  rowLayout->addWidget(back);
  rowLayout->addStretch(1);
  rowLayout->addWidget(new QLabel(QStringLiteral("Name"), row));
  rowLayout->addWidget(name);
  rowLayout->addWidget(record);
  rowLayout->addWidget(open);
  rowLayout->addWidget(play);
  layout->addWidget(row);

  // Play and Open depend on the selected row and Record on the typed name, so a change of either
  // has to work the doors out again.
  connect(rows, &QTreeWidget::itemSelectionChanged, this, &MacrosPage::NoteDoors);
  connect(name, &QLineEdit::textChanged, this, &MacrosPage::NoteDoors);
  connect(back, &QPushButton::clicked, this, &MacrosPage::BackWanted);
  // One button both starts and stops. The flag is read at the click, not when connected, and the
  // handler leaves it alone: the label turns to Stop only once NoteState reports the recording.
  connect(record, &QPushButton::clicked, this, [this] {
    if (recording)
      emit StopWanted();
    else
      emit RecordWanted(TypedName());
  });
  connect(open, &QPushButton::clicked, this, [this] { emit OpenWanted(ChosenPath()); });
  connect(play, &QPushButton::clicked, this, [this] { emit PlayWanted(ChosenPath()); });
  // A double click does not go through the Play button, so the button's state is asked here;
  // otherwise it would play during a recording.
  connect(rows, &QTreeWidget::itemDoubleClicked, this, [this] {
    if (play->isEnabled()) emit PlayWanted(ChosenPath());
  });
  // Comes last because it reaches the rows, both labels, the name field and the buttons, which are
  // null until created above.
  Refresh();
}

MacrosPage::~MacrosPage() = default;

void MacrosPage::SetProject(const QString& folder) {
  project = folder;
  Refresh();
}

void MacrosPage::Refresh() {
  // Taken before the clear, which deletes the items and the selection with them. The path
  // identifies the macro again among the new rows; if it is gone, nothing is selected.
  const QString chosen = ChosenPath();
  rows->clear();
  listed = ListMacros(project, listedWhy);
  for (const MacroListed& macro : listed) {
    auto* item = new QTreeWidgetItem(rows);
    item->setText(0, macro.name);
    // The path travels with the row itself, so ChosenPath needs no index into the listed macros.
    item->setData(0, Qt::UserRole, macro.path);
    item->setText(1, QString::number(macro.steps));
    // The column headed Recorded shows the macro's note, with a dash standing for none.
    item->setText(2, macro.note.isEmpty() ? QStringLiteral("-") : macro.note);
    item->setToolTip(2, macro.note.isEmpty() ? QStringLiteral("the file's first line carries no note")
                                             : macro.path.toHtmlEscaped());
    if (!chosen.isEmpty() && macro.path == chosen) item->setSelected(true);
  }
  reasonLine->setVisible(listed.isEmpty());
  reasonLine->setText(listedWhy);
  // Called outright because a list with no selection before and after sends no selection signal,
  // yet the project may have changed.
  NoteDoors();
}

// playerSaid is the state line's text when nothing is recorded, and during play it is also the
// reason that greys Play and Record. It must not be empty while isPlaying is true, since
// MacrosPageDoor enables a button whose reason is empty.
void MacrosPage::NoteState(bool isRecording, int recorded, bool isPlaying, const QString& playerSaid) {
  recording = isRecording;
  steps = recorded;
  playing = isPlaying;
  said = playerSaid;
  NoteDoors();
}

void MacrosPage::NoteDoors() {
  const bool chosen = !ChosenPath().isEmpty();
  const bool withProject = !project.isEmpty();
  QString nameWhy;
  const bool nameFits = MacroNameFits(TypedName(), nameWhy);

  QString playWhy;
  // The first matching case wins: a recording outranks a playing macro, and the choice of a row
  // matters only when neither runs and a project is open.
  if (recording)
    playWhy = QStringLiteral("a macro is being recorded (%1 so far); Stop it first")
                  .arg(Count(steps, QStringLiteral("step"), QString()));
  else if (playing)
    playWhy = said;
  else if (withProject)
    playWhy = chosen ? QString() : kMacrosPageChoose;
  else
    playWhy = kMacrosPageNoProject;
  MacrosPageDoor(play, playWhy);

  QString recordWhy;
  if (playing)
    recordWhy = said;
  else if (withProject)
    recordWhy = (!recording && !nameFits) ? nameWhy : QString();
  else
    recordWhy = QStringLiteral("no project is open, and a macro is written into the project's macros/ folder");
  MacrosPageDoor(record, recordWhy);
  record->setText(recording ? QStringLiteral("Stop  %1").arg(steps) : QStringLiteral("Record"));

  // Asks only for a selected row, so a macro can be opened while another is recorded or played.
  MacrosPageDoor(open, chosen ? QString() : kMacrosPageChoose);

  // Locked during a recording because the state line below takes the macro's name from this field.
  name->setEnabled(!recording && !playing);
  stateLine->setText(recording ? QStringLiteral("recording into %1, %2").arg(TypedName(), Count(steps, QStringLiteral("step"), QString()))
                               : said);
}

QString MacrosPage::ChosenPath() const {
  const QList<QTreeWidgetItem*> selected = rows->selectedItems();
  return selected.isEmpty() ? QString() : selected.first()->data(0, Qt::UserRole).toString();
}

QString MacrosPage::ChosenName() const {
  const QList<QTreeWidgetItem*> selected = rows->selectedItems();
  return selected.isEmpty() ? QString() : selected.first()->text(0);
}

// Trimmed in one place, so the name NoteDoors checks is the same one RecordWanted sends.
QString MacrosPage::TypedName() const { return name->text().trimmed(); }

// setText works on a disabled field too, and a changed text sends textChanged, so NoteDoors renews
// the state line without a further call.
void MacrosPage::SetTypedName(const QString& typed) { name->setText(typed); }

int MacrosPage::Rows() const { return rows->topLevelItemCount(); }

QStringList MacrosPage::Said() const {
  QStringList lines;
  for (const MacroListed& macro : listed)
    lines << QStringLiteral("%1\t%2\t%3").arg(macro.name, QString::number(macro.steps), macro.note);
  if (listed.isEmpty()) lines << QStringLiteral("nothing\t%1").arg(listedWhy);
  // The record door appears under its current label: with 4 steps recorded it reads "Stop  4"
  // instead of "Record".
  for (const QPushButton* door : {play, record, open, back}) lines << MacrosPageDoorLine(door);
  lines << QStringLiteral("state\t%1").arg(stateLine->text());
  return lines;
}
