/*
 * Runs the dialog that picks a standard part by family, size and length, and allows building only
 * once the engine has given figures for that choice. The answers come in a chain: the families
 * lead to AskSizes, the sizes to ComposeDesignation, and a designation to AskFigures, while the
 * table check runs beside it. Replies are stored in members, from which DrawFigures rebuilds the
 * rows and CanBuild judges the Build button. Because replies arrive later, every callback first
 * checks that the dialog still exists, and those for sizes and figures also check that their
 * question is still the current one.
 */
#include "forms/StandardParts.h"

#include "common/Explain.h"
#include "common/FigureBox.h"
#include "common/Figures.h"
#include "common/HandId.h"
#include "engine/Engine.h"
#include "sheets/SheetRows.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

// CanBuild and DrawFigures share these sentences, so the button's tip and the explanation of the
// empty figures row agree on what is missing.
const QString kNoFamily = QStringLiteral("no family is chosen, so there is nothing to take a size from");
const QString kNoSize = QStringLiteral("no size is chosen, so there is no designation to look up");
const QString kAsking = QStringLiteral("the shelf has not answered yet");

namespace {

// Two minutes, given to each of the four engine runs.
constexpr int kShelfTimeoutMs = 120000;

// A run that never started and one that ended with a non-zero code are treated alike: the callers
// then show the reply's own sentence instead of reading its JSON.
bool ShelfAnswered(const EngineReply& reply) {
  return reply.ran && reply.exitCode == 0;
}

}  // namespace

// The widgets are all made before the first request, since DrawFigures and NoteReadiness use the
// rows, the info label and the Build button. The signals are connected after the starting values
// are set, so filling the form asks the engine nothing.
StandardPartChooser::StandardPartChooser(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Standard Part"));
  resize(760, 620);
  auto* layout = new QVBoxLayout(this);
  auto* note = new QLabel(QStringLiteral("ISO standard part, built from the standard's own tables."), this);
  note->setWordWrap(true);
  note->setStyleSheet(QStringLiteral("color: %1;").arg(SheetRows::kPale.name()));
  layout->addWidget(note);

  auto* form = new QFormLayout;
  familyBox = new QComboBox(this);
  familyBox->setObjectName(QStringLiteral("StandardPartFamily"));
  HandId(familyBox, QStringLiteral("standard-part.family"));
  sizeBox = new QComboBox(this);
  sizeBox->setObjectName(QStringLiteral("StandardPartSize"));
  HandId(sizeBox, QStringLiteral("standard-part.size"));
  // A length typed with its unit ("2 in") is taken in it; a bare one in the unit shown.
  auto* length = new FigureBox(QStringLiteral("mm"), this);
  lengthBox = length;
  lengthBox->setObjectName(QStringLiteral("StandardPartLength"));
  HandId(lengthBox, QStringLiteral("standard-part.length"));
  // The minimum doubles as "no length": a spin box shows its special text only at its minimum, and
  // ComposeDesignation leaves the length out at 0. Raising the minimum would break both.
  lengthBox->setRange(0, 1000);
  length->SetPlaces(1);
  lengthBox->setSpecialValueText(QStringLiteral("not set"));
  lengthBox->setValue(0);
  nameBox = new QLineEdit(this);
  nameBox->setObjectName(QStringLiteral("StandardPartName"));
  HandId(nameBox, QStringLiteral("standard-part.name"));
  // True while the name in the box came from the engine's figures. Such a name is replaced when
  // the next designation is answered, and so is an empty one whatever this flag says.
  nameBox->setProperty("fromLibrary", false);
  designationLabel = new QLabel(QStringLiteral("-"), this);
  designationLabel->setObjectName(QStringLiteral("StandardPartDesignation"));
  designationLabel->setTextFormat(Qt::PlainText);
  designationLabel->setStyleSheet(SheetRows::Ink(SheetRows::kWhite));
  form->addRow(QStringLiteral("Family"), familyBox);
  form->addRow(QStringLiteral("Size"), sizeBox);
  form->addRow(FigureBox::Caption(QStringLiteral("Length, mm")), lengthBox);
  form->addRow(QStringLiteral("Designation"), designationLabel);
  form->addRow(QStringLiteral("Name"), nameBox);
  layout->addLayout(form);

  auto* page = new QWidget(this);
  const SheetRows::Page built = SheetRows::BuildPage(page, "StandardPartInfo");
  rowsWidget = built.body;
  rows = built.rows;
  info = built.info;
  layout->addWidget(page, 1);

  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // Only the label changes: the button keeps its Ok role, so a click still reaches QDialog::accept
  // through the box's accepted signal.
  build = box->button(QDialogButtonBox::Ok);
  build->setObjectName(QStringLiteral("StandardPartBuild"));
  build->setText(QStringLiteral("Build"));
  build->setProperty("primary", true);
  HandIdButtons(box, QStringLiteral("standard-part"));
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(box);

  // Only a person's edit makes the name the person's own; the program's fills are silent.
  connect(nameBox, &QLineEdit::textEdited, this, [this] {
    nameBox->setProperty("fromLibrary", false);
    NoteReadiness();
  });
  connect(familyBox, &QComboBox::currentIndexChanged, this, [this] { AskSizes(); });
  connect(sizeBox, &QComboBox::currentIndexChanged, this, [this] { ComposeDesignation(); });
  connect(lengthBox, &QDoubleSpinBox::valueChanged, this, [this] { ComposeDesignation(); });

  AskFamilies();
  AskTables();
  DrawFigures();
  NoteReadiness();
}

// The runs belong to this dialog: the engine link stops them with it, unanswered.
StandardPartChooser::~StandardPartChooser() = default;

QString StandardPartChooser::Designation() const {
  return designation;
}

QString StandardPartChooser::NameForFile() const {
  return nameBox->text().trimmed();
}

// The checks run from the start of the chain to its end and the first failure gives the reason, so
// a missing name is mentioned only once the figures have been read. The table check is not
// consulted: its failure does not hold a build back.
bool StandardPartChooser::CanBuild(QString& reason) const {
  if (!shelfReason.isEmpty()) {
    reason = shelfReason;
    return false;
  }
  if (designation.isEmpty()) {
    reason = familyBox->count() > 0 ? kNoSize : kNoFamily;
    return false;
  }
  // Must come before the look at figures.read, because the previous designation's figures stay in
  // place until the new reply arrives. Without it, Build would be enabled on figures of another
  // size.
  if (askingFigures) {
    reason = kAsking;
    return false;
  }
  if (!figures.read) {
    reason = figuresReason.isEmpty() ? kAsking : figuresReason;
    return false;
  }
  if (NameForFile().isEmpty()) {
    reason = QStringLiteral("no name is set, so there is nothing to call the files this writes");
    return false;
  }
  reason.clear();
  return true;
}

// Goes through the button, so the dialog closes by the same path as a person's click. The check
// comes first because clicking a disabled button does nothing, and this would still report
// success.
bool StandardPartChooser::PressBuild(QString& reason) {
  if (!CanBuild(reason)) return false;
  build->click();
  return true;
}

// Takes the stored id in full or any part of the shown text, and the first match in list order
// wins. A true result means only that the family is selected: its sizes arrive later, so a caller
// waits for Settled before calling ChooseSize.
bool StandardPartChooser::ChooseFamily(const QString& name, QString& reason) {
  for (int i = 0; i < familyBox->count(); ++i) {
    if (familyBox->itemData(i).toString() != name && !familyBox->itemText(i).contains(name)) continue;
    // The current family is asked nothing again: the box announces no change.
    familyBox->setCurrentIndex(i);
    reason.clear();
    return true;
  }
  reason = QStringLiteral("there is no family called %1 on the shelf this dialog was handed").arg(name);
  return false;
}

// The text must match in full, unlike a family's. While the sizes are still being asked for the
// box is empty, so every size is refused.
bool StandardPartChooser::ChooseSize(const QString& size, QString& reason) {
  for (int i = 0; i < sizeBox->count(); ++i) {
    if (sizeBox->itemText(i) != size) continue;
    sizeBox->setCurrentIndex(i);
    reason.clear();
    return true;
  }
  reason = QStringLiteral("there is no size called %1 in this family").arg(size);
  return false;
}

bool StandardPartChooser::SetLength(double mm, QString& reason) {
  // Written as a negated range test so that NaN, for which both comparisons are false, is refused
  // too.
  if (!(mm >= lengthBox->minimum() && mm <= lengthBox->maximum())) {
    reason = QStringLiteral("%1 is outside the %2 to %3 mm this box carries")
                 .arg(SheetRows::Trimmed(mm, 6), SheetRows::Trimmed(lengthBox->minimum(), 6),
                      SheetRows::Trimmed(lengthBox->maximum(), 6));
    return false;
  }
  lengthBox->setValue(mm);
  reason.clear();
  return true;
}

QString StandardPartChooser::InfoLine() const {
  return info ? info->text() : QString();
}

QStringList StandardPartChooser::Said() const {
  return said;
}

int StandardPartChooser::SizesListed() const {
  return int(sizes.size());
}

// Each step of the chain raises its own flag within the callback that lowers the one before, so
// there is no moment between families, sizes and figures at which this wrongly turns true.
bool StandardPartChooser::Settled() const {
  return !askingFamilies && !askingSizes && !askingFigures && !askingTables;
}

void StandardPartChooser::AskFamilies() {
  askingFamilies = true;
  shelfReason.clear();
  QPointer<StandardPartChooser> self(this);
  Engine::RunJsonAsync(
      this, {QStringLiteral("parts"), QStringLiteral("families")},
      [self](const EngineReply& reply) {
        if (!self) return;
        self->askingFamilies = false;
        if (!ShelfAnswered(reply)) {
          self->shelfReason = reply.sentence();
        } else if (ReadStandardPartFamilies(reply.json, self->families, self->shelfReason)) {
          const QSignalBlocker quiet(self->familyBox);
          self->familyBox->clear();
          for (const StandardPartFamily& family : self->families)
            self->familyBox->addItem(QStringLiteral("%1  %2").arg(family.standard, family.title), family.id);
          // The blocked box announces no change, so its first family is asked here.
          self->AskSizes();
          // AskSizes has already redrawn the rows and judged the button, so only a refusal goes on
          // to the two calls below.
          return;
        }
        self->DrawFigures();
        self->NoteReadiness();
      },
      kShelfTimeoutMs);
}

// Stands apart from the chain of families, sizes and figures. Its answer changes only the last
// section of the rows, which is why the callback redraws but does not judge the button again.
void StandardPartChooser::AskTables() {
  askingTables = true;
  tablesReason.clear();
  QPointer<StandardPartChooser> self(this);
  Engine::RunJsonAsync(
      this, {QStringLiteral("parts"), QStringLiteral("check")},
      [self](const EngineReply& reply) {
        if (!self) return;
        self->askingTables = false;
        if (!ShelfAnswered(reply))
          self->tablesReason = reply.sentence();
        else if (!ReadStandardPartCheck(reply.json.object(), self->check, self->tablesReason))
          self->check = StandardPartCheck();
        self->DrawFigures();
      },
      kShelfTimeoutMs);
}

// Everything that depended on the old family is cleared before the new question goes out, so no
// size, designation or figure of one family is shown under another.
void StandardPartChooser::AskSizes() {
  const QString id = familyBox->currentData().toString();
  sizes.clear();
  sizesReason.clear();
  {
    // Emptying the box changes its index, which would otherwise call ComposeDesignation in the
    // middle of this reset.
    const QSignalBlocker quiet(sizeBox);
    sizeBox->clear();
  }
  designation.clear();
  // A figure set still on its way for the designation just cleared is dropped unread,
  // so it cannot put its name into the box after the family has changed.
  askedDesignation.clear();
  figures = StandardPartFigures();
  figuresReason.clear();
  // The reply being waited for will be dropped by its callback before it reaches the line that
  // lowers this flag. It has to be lowered here, or Settled could stay false for good.
  askingFigures = false;
  designationLabel->setText(QStringLiteral("-"));
  DrawFigures();
  NoteReadiness();
  if (id.isEmpty()) {
    askingSizes = false;
    ComposeDesignation();
    return;
  }
  askingSizes = true;
  askedFamily = id;
  QPointer<StandardPartChooser> self(this);
  Engine::RunJsonAsync(
      this, {QStringLiteral("parts"), QStringLiteral("list"), id},
      [self, id](const EngineReply& reply) {
        // If family A is left for B before A has answered, A's reply stops here. It leaves
        // askingSizes raised, since B's answer is still awaited.
        if (!self || id != self->askedFamily) return;
        self->askingSizes = false;
        if (!ShelfAnswered(reply)) {
          self->sizesReason = reply.sentence();
        } else if (ReadStandardPartList(reply.json, self->sizes, self->sizesReason)) {
          // Adding the first item selects it, which would start a figures run, and the call below
          // would then start a second one.
          const QSignalBlocker quiet(self->sizeBox);
          self->sizeBox->addItems(self->sizes);
        }
        // Runs after a refusal as well: the box is then empty, and ComposeDesignation takes its
        // empty path, which redraws with the reason.
        self->ComposeDesignation();
      },
      kShelfTimeoutMs);
}

void StandardPartChooser::ComposeDesignation() {
  const QString size = sizeBox->currentText();
  if (size.isEmpty()) {
    designation.clear();
    askedDesignation.clear();
    figures = StandardPartFigures();
    figuresReason.clear();
    askingFigures = false;
    designationLabel->setText(QStringLiteral("-"));
    DrawFigures();
    NoteReadiness();
    return;
  }
  const double length = lengthBox->value();
  // With size M8, a length of 30 gives M8x30 and a length of 0 gives plain M8. The exact
  // comparison with 0 holds because 0 is the end of the box's range, not a computed value.
  designation = length == 0 ? size : QStringLiteral("%1x%2").arg(size, SheetRows::Trimmed(length, 6));
  designationLabel->setText(designation);
  AskFigures();
}

// The old figures stay on show until the reply comes, so the rows do not go blank at each step of
// the length. The raised flag keeps Build disabled meanwhile.
void StandardPartChooser::AskFigures() {
  askingFigures = true;
  figuresReason.clear();
  askedDesignation = designation;
  const QString asked = designation;
  QPointer<StandardPartChooser> self(this);
  Engine::RunJsonAsync(
      this, {QStringLiteral("parts"), QStringLiteral("show"), asked},
      [self, asked](const EngineReply& reply) {
        // Stepping the length through 30, 31 and 32 starts three runs, and only the reply for the
        // last designation gets past this line, in whatever order they come back.
        if (!self || asked != self->askedDesignation) return;
        self->askingFigures = false;
        self->figures = StandardPartFigures();
        if (!ShelfAnswered(reply)) {
          self->figuresReason = reply.sentence();
        } else if (!ReadStandardPartFigures(reply.json.object(), self->figures, self->figuresReason)) {
          // Puts back an empty record, so that nothing a refused read left behind is drawn or
          // built from.
          self->figures = StandardPartFigures();
        } else if (self->nameBox->text().trimmed().isEmpty() || self->nameBox->property("fromLibrary").toBool()) {
          // A name the person typed is never replaced.
          const QSignalBlocker quiet(self->nameBox);
          self->nameBox->setText(self->figures.defaultName);
          // Marks the name as replaceable, so the next size brings its own default instead of
          // keeping this one.
          self->nameBox->setProperty("fromLibrary", true);
        }
        self->DrawFigures();
        self->NoteReadiness();
      },
      kShelfTimeoutMs);
  // Drawn at once as well as on the reply, so the waiting state shows and the button goes grey
  // without delay.
  DrawFigures();
  NoteReadiness();
}

// Has to follow each change to something CanBuild reads, as nothing else updates the button. The
// status tip carries the same reason as the tool tip.
void StandardPartChooser::NoteReadiness() {
  QString reason;
  const bool can = CanBuild(reason);
  build->setEnabled(can);
  // The reason may be the engine's own sentence: a tool tip shows it as typed.
  build->setToolTip(can ? QString() : PlainTip(reason));
  build->setStatusTip(can ? QString() : reason);
}

void StandardPartChooser::Heading(const QString& text) {
  SheetRows::Heading(rows, rowsWidget, said, text, true);
}

QLabel* StandardPartChooser::Row(const QString& name, const QString& value, const QColor& colour) {
  return SheetRows::TwoCellRow(rowsWidget, rows, said, name, value, colour, true);
}

QLabel* StandardPartChooser::ReasonedRow(const QString& objectName, const QString& name, const QString& value,
                                         const QString& explanation, const QColor& colour) {
  QLabel* cell = Row(name, value, colour);
  SheetRows::MarkReasoned(cell, info, objectName, explanation);
  return cell;
}

// Rebuilds the whole page from the members and asks the engine nothing, so it can be called after
// any change of state. The list behind Said is emptied together with the rows, so the two start
// over as one.
void StandardPartChooser::DrawFigures() {
  said.clear();
  SheetRows::ClearRows(rows, info);
  const QString unchanged = SheetRows::kEngineSentenceUnchanged;
  Heading(QStringLiteral("The figures"));
  // A shelf refusal hides a sizes refusal, since without families there are no sizes to ask for.
  if (!shelfReason.isEmpty())
    ReasonedRow(QStringLiteral("StandardPartShelfRefused"), QStringLiteral("shelf"), shelfReason, unchanged,
                SheetRows::kMuted);
  else if (!sizesReason.isEmpty())
    ReasonedRow(QStringLiteral("StandardPartSizesRefused"), QStringLiteral("sizes"), sizesReason, unchanged,
                SheetRows::kMuted);
  // Three cases: figures were read, the engine refused them, or there are none yet. The last
  // covers both waiting and nothing chosen, and the explanation on its row tells them apart.
  if (figures.read) {
    Row(QStringLiteral("designation"), figures.designation, SheetRows::kWhite);
    Row(QStringLiteral("title"), figures.title, SheetRows::kPlain);
    Row(QStringLiteral("standard"), figures.standard, SheetRows::kPale);
    for (const PartBuildDimension& dimension : figures.dimensions)
      ReasonedRow(QStringLiteral("StandardPartFigure%1").arg(dimension.symbol), dimension.symbol,
                  PartDimensionText(dimension),
                  dimension.hasClause
                      ? QStringLiteral("the figure, the limit it is and the standard it belongs to")
                      : QStringLiteral("the figure, the limit it is and the standard it belongs to; no clause "
                                       "number is claimed, because no copy of the standard was read"),
                  SheetRows::kPlain);
    Heading(QStringLiteral("Asked For"));
    ReasonedRow(QStringLiteral("StandardPartExpectSolids"), QStringLiteral("solids"),
                figures.hasExpect ? QString::number(figures.solids) : RecordFields::kNone,
                QStringLiteral("what the build holds the kernel's own answer against, out of the standard's figures"),
                SheetRows::kPlain);
    Row(QStringLiteral("size"),
        figures.hasSize ? FigureJoined3(figures.sizeMm[0], figures.sizeMm[1], figures.sizeMm[2], QStringLiteral(" x "),
                                        QStringLiteral("mm"), 6, Figures::Zeros::Trim)
                        : RecordFields::kNone,
        SheetRows::kPlain);
    Row(QStringLiteral("volume"),
        figures.hasVolume ? FigureOfRecord(figures.volumeMm3, QStringLiteral("mm3"), 6, Figures::Zeros::Trim)
                          : RecordFields::kNone,
        SheetRows::kPlain);
    Heading(QStringLiteral("Limits"));
    ReasonedRow(QStringLiteral("StandardPartGeometryIs"), QStringLiteral("geometry"), figures.geometryIs, unchanged,
                SheetRows::kPlain);
    // Numbered from 1, so the first limit's object name ends in Not1.
    for (qsizetype i = 0; i < figures.geometryIsNot.size(); ++i)
      ReasonedRow(QStringLiteral("StandardPartNot%1").arg(i + 1), QStringLiteral("not"), figures.geometryIsNot.at(i),
                  unchanged, SheetRows::kMuted);
    if (!figures.extra.isEmpty() || !figures.dimensionsExtra.isEmpty()) {
      Heading(QStringLiteral("Not shown"));
      Row(QStringLiteral("keys"), (figures.extra + figures.dimensionsExtra).join(QStringLiteral(", ")), SheetRows::kMuted);
    }
  } else if (!figuresReason.isEmpty()) {
    ReasonedRow(QStringLiteral("StandardPartFiguresRefused"), QStringLiteral("refused"), figuresReason, unchanged,
                SheetRows::kMuted);
  } else {
    ReasonedRow(QStringLiteral("StandardPartNothingChosen"), QStringLiteral("figures"), RecordFields::kNone,
                askingFigures ? kAsking : (familyBox->count() > 0 ? kNoSize : kNoFamily), SheetRows::kMuted);
  }
  Heading(QStringLiteral("Standard Tables"));
  if (check.read) {
    // If 38 of 40 checks agree, the row reads "38 of 40" in the muted colour and the two that
    // disagree follow by name. With full agreement it is in the plain colour and no rows follow.
    const int agreed = check.AgreedCount();
    ReasonedRow(QStringLiteral("StandardPartAgreed"), QStringLiteral("Checked against FreeCAD"),
                QStringLiteral("%1 of %2").arg(QString::number(agreed), QString::number(check.checks.size())),
                QStringLiteral("every figure of this library held against FreeCAD's own transcription of the same "
                               "standards, on this machine"),
                agreed == check.checks.size() ? SheetRows::kPlain : SheetRows::kMuted);
    for (const StandardPartAgreement& entry : check.checks)
      if (!entry.agreed)
        ReasonedRow(QStringLiteral("StandardPartDisagreed"), entry.what, entry.detail, unchanged, SheetRows::kMuted);
  } else {
    ReasonedRow(QStringLiteral("StandardPartTablesRefused"), QStringLiteral("agreed"), RecordFields::kNone,
                askingTables || tablesReason.isEmpty() ? kAsking : tablesReason, SheetRows::kMuted);
  }
  // Has to come last: it takes up the spare height, which keeps the rows together at the top.
  rows->addStretch(1);
}
