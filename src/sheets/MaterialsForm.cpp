// The card form of the materials page (adding and editing cards of the user's own)
// and the MatML import. The engine writes the cards; the page starts it, reports,
// and reads the library again.
#include "sheets/MaterialsSheet.h"

#include "common/FigureBox.h"
#include "common/EngineWords.h"
#include "common/Explain.h"
#include "common/HandId.h"
#include "common/Style.h"
#include "engine/Engine.h"
#include "common/ModelHand.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace {

const QColor kFormBack(0x2f, 0x2f, 0x2f);
const QColor kLabelInk(0xc0, 0xc0, 0xc0);
const QColor kStatusInk(0x8a, 0x8f, 0x98);
const QString kNoEngine = QStringLiteral("Kesk command line not found. Reinstall Kesk.");
const QString kNotBeside = QStringLiteral("the Kesk command line is not beside this window");

bool EngineFound() {
  return !Engine::Locate().isEmpty();
}

QString FirstLine(const QString& text) {
  return text.section(u'\n', 0, 0);
}

// A value for the engine: C locale, shortest text that reads back the same, in the
// field's own unit. Display rounding would turn an expansion of 1.2e-5 into 0.
QString ValueText(double value, const MaterialField& field) {
  const QString number = QLocale::c().toString(value, 'g', QLocale::FloatingPointShortest);
  const QString unit = QLatin1String(field.unit);
  return unit.isEmpty() ? number : QStringLiteral("%1 %2").arg(number, unit);
}

// A stored value in the unit its list entry names, brought into the box's unit.
// False when the unit is not one this window can convert.
bool IntoBoxUnit(double value, const QString& from, const QString& to, double& out) {
  // An entry without a unit counts as already in the box's unit. out is written only when the
  // answer is true.
  const QString f = from.trimmed();
  if (f.isEmpty() || f == to) {
    out = value;
    return true;
  }
  struct Factor {
    const char* from;
    const char* to;
    double times;
  };
  // Each pair is matched by its exact spelling and in this one direction. A density of 7.85 g/cm^3
  // becomes 7850 kg/m^3 and a modulus of 200 GPa becomes 200000 MPa. The factor from 1/C to 1/K is
  // 1 because expansion counts temperature differences, in which the offset between the two scales
  // drops out.
  static const Factor factors[] = {
      {"GPa", "MPa", 1000},      {"kPa", "MPa", 1e-3},        {"Pa", "MPa", 1e-6},
      {"N/mm^2", "MPa", 1},      {"N/mm2", "MPa", 1},         {"g/cm^3", "kg/m^3", 1000},
      {"kg/m3", "kg/m^3", 1},    {"t/mm^3", "kg/m^3", 1e12},  {"W/mK", "W/m/K", 1},
      {"W/(m*K)", "W/m/K", 1},   {"kJ/kg/K", "J/kg/K", 1000}, {"J/kgK", "J/kg/K", 1},
      {"1/C", "1/K", 1},         {"1/degC", "1/K", 1},        {"um/m/K", "1/K", 1e-6},
      {"1", "", 1},
  };
  for (const Factor& factor : factors) {
    if (f == QLatin1String(factor.from) && to == QLatin1String(factor.to)) {
      out = value * factor.times;
      return true;
    }
  }
  return false;
}

// Returns an empty text when the name may be passed on and a sentence when it may not. It matters
// for editing, where BuildEditArgs puts the name in the command with no option before it.
QString CardOperandRefusal(const QString& name) {
  if (!name.startsWith(u'-')) return QString();
  return QStringLiteral("%1 was not handed to the engine: it begins with \"-\", so the engine would read it as an "
                        "option")
      .arg(name);
}

}  // namespace

// Builds the form, leaves it hidden and connects the field signals last. NoteWriteReadiness reads
// the boxes, the button and the status lines, so a change raised while these are still being made
// must not reach it.
void MaterialsSheet::BuildForm(QVBoxLayout* column) {
  form_ = new QWidget(column->parentWidget());
  QPalette palette = form_->palette();
  palette.setColor(QPalette::All, QPalette::Window, kFormBack);
  form_->setPalette(palette);
  form_->setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(form_);
  layout->setContentsMargins(18, 8, 18, 8);
  layout->setSpacing(3);

  formHeading_ = new QLabel(QStringLiteral("New Material"), form_);
  // The heading later carries a card's name, and plain text keeps characters such as < in it from
  // being read as markup.
  formHeading_->setTextFormat(Qt::PlainText);
  formHeading_->setStyleSheet(Style::Ink(QColor(0xff, 0xff, 0xff), true));
  HandId(formHeading_, QStringLiteral("materials.form-heading"));
  layout->addWidget(formHeading_);

  const auto textRow = [&](const char* objectName, const QString& label, const QString& placeholder,
                           const QString& handId, const QString& reason) {
    auto* row = new QWidget(form_);
    row->setObjectName(QLatin1String(objectName));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    auto* name = new QLabel(label, row);
    name->setFixedWidth(160);
    name->setStyleSheet(Style::Ink(kLabelInk, false));
    auto* edit = new QLineEdit(row);
    edit->setPlaceholderText(placeholder);
    HandId(edit, handId);
    line->addWidget(name);
    line->addWidget(edit, 1);
    TakesTabFocusForItsReason(row);
    Explain::For(row, info_, reason);
    layout->addWidget(row);
    return edit;
  };
  name_ = textRow("MaterialAddName", QStringLiteral("Name"), QStringLiteral("Name"),
                  QStringLiteral("materials.add.name"), QStringLiteral("Required; fixed while editing"));
  description_ = textRow("MaterialAddDescription", QStringLiteral("Description"), QStringLiteral("optional"),
                         QStringLiteral("materials.add.description"), QStringLiteral("One line, up to 200 characters"));

  // The index is shared: boxes_, boxRows_ and loaded_ hold at i what belongs to
  // kMaterialFields[i], and the methods below rely on that to find the key, option and unit of a
  // box.
  for (int i = 0; i < static_cast<int>(kMaterialFields.size()); ++i) {
    const MaterialField& f = kMaterialFields[i];
    const QString label = QLatin1String(f.label);
    const QString unit = f.unit[0] ? QLatin1String(f.unit) : QStringLiteral("<ratio>");
    boxRows_[i] = SpinRow(layout, QLatin1String(f.rowName), label.left(1).toUpper() + label.mid(1), boxes_[i],
                          QLatin1String(f.unit), f.maximum, f.decimals,
                          (f.required ? QStringLiteral("Required, in %1") : QStringLiteral("Optional, in %1")).arg(unit));
  }

  auto* buttons = new QWidget(form_);
  auto* buttonLine = new QHBoxLayout(buttons);
  buttonLine->setContentsMargins(0, 0, 0, 0);
  auto* spacer = new QLabel(buttons);
  spacer->setFixedWidth(160);
  buttonLine->addWidget(spacer);
  // A disabled button takes neither focus nor mouse input, so the holder around it carries the
  // reason why saving is not possible; NoteWriteReadiness keeps that reason current.
  saveHolder_ = new QWidget(buttons);
  saveHolder_->setObjectName(QStringLiteral("MaterialAddButton"));
  auto* holderLine = new QHBoxLayout(saveHolder_);
  holderLine->setContentsMargins(0, 0, 0, 0);
  save_ = new QPushButton(QStringLiteral("Save Material"), saveHolder_);
  save_->setProperty("primary", true);
  HandId(save_, QStringLiteral("materials.write-card"));
  holderLine->addWidget(save_);
  TakesTabFocusForItsReason(saveHolder_);
  buttonLine->addWidget(saveHolder_);
  cancel_ = new QPushButton(QStringLiteral("Cancel"), buttons);
  HandId(cancel_, QStringLiteral("materials.cancel-edit"));
  cancel_->setToolTip(QStringLiteral("Closes the form; nothing is saved"));
  buttonLine->addWidget(cancel_);
  buttonLine->addStretch(1);
  layout->addWidget(buttons);

  writeStatusLine_ = new QLabel(form_);
  writeStatusLine_->setTextFormat(Qt::PlainText);
  writeStatusLine_->setWordWrap(true);
  writeStatusLine_->setStyleSheet(Style::Ink(kStatusInk, false));
  HandId(writeStatusLine_, QStringLiteral("materials.write-status"));
  layout->addWidget(writeStatusLine_);
  writtenLine_ = new QLabel(form_);
  writtenLine_->setTextFormat(Qt::PlainText);
  writtenLine_->setWordWrap(true);
  writtenLine_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  writtenLine_->setStyleSheet(Style::Ink(kStatusInk, false));
  HandId(writtenLine_, QStringLiteral("materials.written"));
  layout->addWidget(writtenLine_);

  column->addWidget(form_);
  form_->hide();

  for (QDoubleSpinBox* box : boxes_)
    connect(box, &QDoubleSpinBox::valueChanged, this, &MaterialsSheet::NoteWriteReadiness);
  connect(name_, &QLineEdit::textChanged, this, &MaterialsSheet::NoteWriteReadiness);
  connect(description_, &QLineEdit::textChanged, this, &MaterialsSheet::NoteWriteReadiness);
  connect(save_, &QPushButton::clicked, this, &MaterialsSheet::PressWrite);
  connect(cancel_, &QPushButton::clicked, this, &MaterialsSheet::CancelEdit);
}

QWidget* MaterialsSheet::SpinRow(QVBoxLayout* layout, const QString& objectName, const QString& label,
                                 QDoubleSpinBox*& box, const QString& unit, double maximum, int decimals,
                                 const QString& reason) {
  auto* row = new QWidget(layout->parentWidget());
  row->setObjectName(objectName);
  TakesTabFocusForItsReason(row);
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(6);
  auto* name = new QLabel(label, row);
  name->setWordWrap(true);
  name->setFixedWidth(160);
  name->setStyleSheet(Style::Ink(kLabelInk, false));
  // The card keeps each figure in its field's own unit, which the row's reason names and
  // the box shows as it is; a figure typed with another unit of that kind ("7.85 g/cm3",
  // "200 GPa", "30 ksi") is converted, one of another kind refused with a sentence.
  auto* figure = new FigureBox(unit, row);
  figure->SetShowsEngineUnit(true);
  figure->setRange(0, maximum);
  figure->SetPlaces(decimals);
  box = figure;
  // The special text is shown whenever the box is at its minimum, here 0. The methods that read
  // the boxes treat that minimum as no value, so range, text and those tests have to change
  // together.
  box->setSpecialValueText(QStringLiteral("not set"));
  // label is captured by copy, because the connection outlives the argument it came from.
  connect(figure, &FigureBox::Refused, this, [this, label](const QString& why) {
    figureRefused_ = QStringLiteral("%1  %2").arg(label, why);
    NoteWriteReadiness();
  });
  // textEdited reports typing and not text set by the program, so a refusal stays on view until
  // the person changes the figure.
  if (auto* edit = figure->findChild<QLineEdit*>())
    connect(edit, &QLineEdit::textEdited, this, [this] {
      if (figureRefused_.isEmpty()) return;
      figureRefused_.clear();
      NoteWriteReadiness();
    });
  HandId(box, QStringLiteral("materials.add.%1").arg(ModelHand::Slug(label)));
  box->setValue(0);
  line->addWidget(name);
  line->addWidget(box, 1);
  layout->addWidget(row);
  Explain::For(row, info_, reason);
  return row;
}

// Showing also scrolls to the save button. The content is resized and its waiting layout requests
// are delivered first, since ensureWidgetVisible works from the present geometry and would
// otherwise use the one from before the form appeared.
void MaterialsSheet::ShowForm(bool show) {
  if (!form_) return;
  form_->setVisible(show);
  if (!show) return;
  detailContent_->adjustSize();
  QApplication::sendPostedEvents(detailContent_, QEvent::LayoutRequest);
  if (detailScroll_ && saveHolder_) detailScroll_->ensureWidgetVisible(saveHolder_, 50, 50);
}

void MaterialsSheet::OpenNewForm() {
  // CancelEdit drops a card being edited and empties the fields, but it also hides the form, so
  // ShowForm has to come after it.
  CancelEdit();
  ShowForm(true);
  if (name_) name_->setFocus();
}

// Uses the enabled state that NoteButtons set as its gate, so this path and the button agree. why
// is written only when the answer is false.
bool MaterialsSheet::PressEditCard(QString& why) {
  const MaterialEntry* entry = Chosen();
  if (edit_ && edit_->isEnabled() && entry) {
    EnterEdit(*entry);
    return true;
  }
  if (!EngineFound())
    why = kNoEngine;
  else if (!chosen_.isEmpty())
    why = writing_ ? QStringLiteral("Material is being saved") : QStringLiteral("No material selected");
  else
    why = QStringLiteral("No material selected");
  return false;
}

// Loads a card into the form. edited_ keeps a copy of it, and loaded_ the figures as the boxes
// took them; BuildEditArgs later compares against both to send changes only.
void MaterialsSheet::EnterEdit(const MaterialEntry& entry) {
  // editing_ and edited_ are set before the texts, because setText raises textChanged and
  // NoteWriteReadiness then already needs to know the card.
  editing_ = true;
  edited_ = entry;
  name_->setText(entry.name);
  description_->setText(entry.description);
  for (int i = 0; i < static_cast<int>(kMaterialFields.size()); ++i) {
    const MaterialField& f = kMaterialFields[i];
    QDoubleSpinBox* box = boxes_[i];
    const QSignalBlocker blocker(box);
    // NaN stands for a figure the box was not given: the card has none, its unit cannot be
    // converted here, or it lies outside the range. Any value typed then counts as a change.
    loaded_[i] = std::numeric_limits<double>::quiet_NaN();
    box->setValue(0);
    for (const MaterialFieldValue& field : entry.fields) {
      if (field.key != QLatin1String(f.key)) continue;
      double inBox = 0;
      // A value the box cannot hold is not clamped into the card: the field stays
      // as the card has it unless the person types a new one.
      if (IntoBoxUnit(field.value, field.unit, QLatin1String(f.unit), inBox) && inBox > box->minimum() &&
          inBox <= box->maximum()) {
        box->setValue(inBox);
        // The value is read back from the box, which can round it to its places. A ratio of
        // 0.28571 in a box of four places comes back as 0.2857, and compared with the stored
        // figure it would look like a change nobody made.
        loaded_[i] = box->value();
      }
      break;
    }
  }
  ShowForm(true);
  NoteWriteReadiness();
}

// Returns the form to the state of an empty new card and hides it. OpenNewForm and a successful
// save use it as their reset too. The null tests let it run when the form has not been built.
void MaterialsSheet::CancelEdit() {
  editing_ = false;
  edited_ = MaterialEntry();
  loaded_.fill(std::numeric_limits<double>::quiet_NaN());
  if (name_) name_->clear();
  if (description_) description_->clear();
  for (QDoubleSpinBox* box : boxes_) {
    if (!box) continue;
    const QSignalBlocker blocker(box);
    box->setValue(0);
  }
  ShowForm(false);
  NoteWriteReadiness();
}

QString MaterialsSheet::NameRefusal() const {
  const QString name = editing_ ? edited_.name : (name_ ? name_->text().trimmed() : QString());
  return CardOperandRefusal(name);
}

// Works out in one place whether saving is possible and sets the button, the fields, the heading
// and the sentences from it. Whatever changes writing_, editing_ or a field has to lead here, or
// the form shows an old state.
void MaterialsSheet::NoteWriteReadiness() {
  if (!save_) return;
  QList<QString> changed;
  QStringList missing;
  if (editing_) {
    // Called for its list of changed labels; the arguments are dropped. Saving builds them through
    // the same method, so the two agree on what counts as changed.
    BuildEditArgs(changed);
  } else {
    if (name_->text().trimmed().isEmpty()) missing << QStringLiteral("name");
    for (int i = 0; i < static_cast<int>(kMaterialFields.size()); ++i) {
      const MaterialField& f = kMaterialFields[i];
      // A required box still at its minimum is missing. The text names the unit where there is
      // one, as in "density (kg/m^3)", and uses the label alone for "poisson ratio".
      if (!f.required || boxes_[i]->value() > boxes_[i]->minimum()) continue;
      missing << (f.unit[0] ? QStringLiteral("%1 (%2)").arg(QLatin1String(f.label), QLatin1String(f.unit))
                            : QString::fromLatin1(f.label));
    }
  }
  QString reason;
  // The first reason that applies is the one shown, so a running save hides the rest and the name
  // is looked at last.
  if (writing_)
    reason = QStringLiteral("saving");
  else if (!EngineFound())
    reason = kNoEngine;
  else if (editing_ && changed.isEmpty())
    reason = QStringLiteral("nothing changed");
  else if (!editing_ && !missing.isEmpty())
    reason = QStringLiteral("required: %1").arg(missing.join(QStringLiteral(", ")));
  else
    reason = NameRefusal();

  save_->setEnabled(reason.isEmpty());
  for (QDoubleSpinBox* box : boxes_) box->setEnabled(!writing_);
  description_->setEnabled(!writing_);
  // The edit command finds the card by its name, so the name is locked while editing.
  name_->setEnabled(!writing_ && !editing_);
  formHeading_->setText(editing_ ? QStringLiteral("Edit %1").arg(edited_.name) : QStringLiteral("New Material"));
  QString holderWhy;
  if (!reason.isEmpty())
    holderWhy = QStringLiteral("Cannot save: %1").arg(reason);
  else if (editing_)
    holderWhy = QStringLiteral("Saves %1: %2").arg(edited_.name, changed.join(QStringLiteral(", ")));
  else
    holderWhy = QStringLiteral("Saves a new material of your own");
  Explain::For(saveHolder_, info_, holderWhy);
  writeStatusLine_->setText(!figureRefused_.isEmpty() ? figureRefused_
                            : reason.isEmpty()          ? QString()
                                                        : QStringLiteral("Cannot save: %1").arg(reason));
  NoteButtons();
}

// Sets the edit, import and new buttons from the engine, the chosen card and the two running
// flags. A save holds back editing and new cards but not an import, and an import holds back only
// another import.
void MaterialsSheet::NoteButtons() {
  if (!edit_ || !import_) return;
  const bool engine = EngineFound();
  QString editWhy;
  if (!engine)
    editWhy = kNotBeside;
  else if (chosen_.isEmpty())
    editWhy = QStringLiteral("no material is chosen");
  else if (writing_)
    editWhy = QStringLiteral("a material is being saved");
  edit_->setEnabled(editWhy.isEmpty());
  if (!editWhy.isEmpty()) {
    Explain::For(editHolder_, info_, QStringLiteral("cannot edit: %1").arg(editWhy));
  } else {
    const MaterialEntry* entry = Chosen();
    const bool own = entry && entry->library == QLatin1String("own");
    Explain::For(editHolder_, info_,
                 QStringLiteral("Opens %1 in the form below; %2")
                     .arg(chosen_, own ? QStringLiteral("saving changes your material")
                                       : QStringLiteral("saving makes your own copy, the shipped one is kept")));
  }
  QString importWhy;
  if (!engine)
    importWhy = kNotBeside;
  else if (importing_)
    importWhy = QStringLiteral("an import is running");
  import_->setEnabled(importWhy.isEmpty());
  if (newCard_) newCard_->setEnabled(engine && !writing_);
  Explain::For(importHolder_, info_,
               importWhy.isEmpty() ? QStringLiteral("Reads a MatML file into materials of your own")
                                   : QStringLiteral("cannot import: %1").arg(importWhy));
}

QList<QString> MaterialsSheet::BuildAddArgs() const {
  QList<QString> args{QStringLiteral("materials"), QStringLiteral("add"), QStringLiteral("--name"),
                      name_ ? name_->text().trimmed() : QString()};
  for (int i = 0; i < static_cast<int>(kMaterialFields.size()); ++i) {
    const QDoubleSpinBox* box = boxes_[i];
    if (!box || box->value() <= box->minimum()) continue;
    args << QLatin1String(kMaterialFields[i].option) << ValueText(box->value(), kMaterialFields[i]);
  }
  const QString description = description_ ? description_->text().trimmed() : QString();
  if (!description.isEmpty()) args << QStringLiteral("--description") << description;
  return args;
}

// Builds the edit command from the differences between the form and the loaded card, and names
// each difference in changed. The first three arguments are there even when nothing differs, so
// callers judge by changed and not by the returned list.
QList<QString> MaterialsSheet::BuildEditArgs(QList<QString>& changed) const {
  changed.clear();
  QList<QString> args{QStringLiteral("materials"), QStringLiteral("edit"), edited_.name};
  for (int i = 0; i < static_cast<int>(kMaterialFields.size()); ++i) {
    const MaterialField& f = kMaterialFields[i];
    const QDoubleSpinBox* box = boxes_[i];
    // A box at "not set" is never sent, so editing cannot clear a value.
    if (!box || box->value() <= box->minimum()) continue;
    // The margin of 1e-12 absorbs floating point noise and is far below 1e-8, the finest step in
    // kMaterialFields. With NaN in loaded_ the test is skipped and the figure is sent.
    if (!std::isnan(loaded_[i]) && std::fabs(box->value() - loaded_[i]) < 1e-12) continue;
    // mid(2) cuts the two dashes from the option, so --poisson at 0.3 becomes --set poisson=0.3.
    args << QStringLiteral("--set")
         << QStringLiteral("%1=%2").arg(QLatin1String(f.option).mid(2), ValueText(box->value(), f));
    changed << QLatin1String(f.label);
  }
  const QString description = description_ ? description_->text().trimmed() : QString();
  // Unlike a box, a description that was emptied counts as a change and is sent as an empty text.
  if (description != edited_.description && !(description.isEmpty() && edited_.description.isEmpty())) {
    args << QStringLiteral("--description") << description;
    changed << QStringLiteral("description");
  }
  return args;
}

// Starts a save; the outcome arrives in the callback. The enabled state of the button is the check
// on the input, so NoteWriteReadiness must have run since the last change.
void MaterialsSheet::PressWrite() {
  if (writing_ || !save_ || !save_->isEnabled()) return;
  writing_ = true;
  // CancelEdit can reset editing_ and edited_ before the answer comes, so the mode and the name
  // are held apart from the form for the callback.
  const bool edit = editing_;
  writingName_ = edit ? edited_.name : name_->text().trimmed();
  writeStatus_ = QStringLiteral("Saving %1...").arg(writingName_);
  writtenLine_->setText(writeStatus_);
  NoteWriteReadiness();
  QList<QString> changed;
  const QList<QString> args = edit ? BuildEditArgs(changed) : BuildAddArgs();
  const QString written = writingName_;
  // The page may be gone when the engine answers; the QPointer is then null and the callback
  // leaves without touching it.
  QPointer<MaterialsSheet> self(this);
  Engine::RunJsonAsync(
      this, args,
      [self, written, edit](const EngineReply& reply) {
        if (!self) return;
        MaterialsSheet& page = *self;
        page.writing_ = false;
        if (!reply.ran) {
          page.writeStatus_ = reply.reason;
        } else if (reply.exitCode != 0 || !reply.json.isObject()) {
          page.writeStatus_ = WindowWords(FirstLine(reply.sentence()));
        } else {
          const QJsonObject answer = reply.json.object();
          const QJsonObject cardJson =
              answer.contains(QLatin1String("card")) ? answer.value(QLatin1String("card")).toObject() : answer;
          MaterialCard card;
          QString why;
          // The engine has already reported success here, so an unreadable card changes only the
          // message, and the form stays open with its entries.
          if (ReadMaterialCard(cardJson, card, why)) {
            const QString file = !card.file.isEmpty() ? card.file : QFileInfo(card.source).fileName();
            if (edit) {
              QStringList changedNames;
              for (const QJsonValue& v : answer.value(QLatin1String("changed")).toArray())
                changedNames << v.toString();
              page.writeStatus_ =
                  QStringLiteral("Saved %1%2%3")
                      .arg(file,
                           changedNames.isEmpty()
                               ? QString()
                               : QStringLiteral("  changed %1").arg(changedNames.join(QStringLiteral(", "))),
                           answer.value(QLatin1String("copiedFromShipped")).toBool()
                               ? QStringLiteral("  (your own copy; the shipped one is kept)")
                               : QString());
            } else {
              page.writeStatus_ = QStringLiteral("Saved %1").arg(file);
            }
            // The saved card becomes the chosen and held one here, without waiting for the library
            // to be read again. CancelEdit then empties and hides the form; in the failing
            // branches it is not called, so the entries stay and can be sent again.
            page.chosen_ = written;
            page.heldCard_ = written;
            page.card_ = card;
            page.cardWaiting_ = false;
            page.cardRefusal_.clear();
            page.CancelEdit();
          } else {
            page.writeStatus_ = QStringLiteral("Saved, and this window could not read what came back: %1").arg(why);
          }
        }
        // These steps run for every outcome. NoteWriteReadiness has to follow the reset of
        // writing_, or the fields would stay disabled.
        page.writtenLine_->setText(page.writeStatus_);
        page.NoteWriteReadiness();
        page.DrawDetail();
        page.AskLibrary();
      },
      120000);
}

bool MaterialsSheet::PressWriteCard(QString& why) {
  if (save_ && save_->isEnabled()) {
    save_->click();
    return true;
  }
  why = writeStatusLine_ ? writeStatusLine_->text() : QStringLiteral("the write button is not on this page");
  return false;
}

// ---- MatML import ----

void MaterialsSheet::PressImport() {
  if (!import_ || !import_->isEnabled()) return;
  const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Import MatML"), QString(),
                                                    QStringLiteral("MatML (*.xml);;All files (*)"));
  if (path.isEmpty()) return;
  QString why;
  if (!ImportMatml(path, why)) SetInfo(why, kStatusInk);
}

// Checks what can be known beforehand and starts the import. True means only that it was started;
// what became of it is written to importStatus_ and the imported_ line by the callback.
bool MaterialsSheet::ImportMatml(const QString& path, QString& why) {
  if (importing_) {
    why = QStringLiteral("Import already running.");
    return false;
  }
  if (!EngineFound()) {
    why = kNoEngine;
    return false;
  }
  const QFileInfo file(path);
  if (!file.exists()) {
    why = QStringLiteral("%1 not found.").arg(path);
    return false;
  }
  const QString fileName = file.fileName();
  QString operand;
  if (!Engine::Operand(fileName, operand, why)) return false;
  importing_ = true;
  importStatus_ = QStringLiteral("Importing %1...").arg(fileName);
  imported_->setText(importStatus_);
  NoteButtons();
  QPointer<MaterialsSheet> self(this);
  // The engine runs in the file's folder, so the operand is made from the bare file name and not
  // from the whole path.
  Engine::RunJsonAsyncIn(
      this, file.absolutePath(), {QStringLiteral("materials"), QStringLiteral("import"), operand},
      [self, fileName](const EngineReply& reply) {
        if (!self) return;
        MaterialsSheet& page = *self;
        page.importing_ = false;
        QStringList lines;
        // The answer is read as an array whatever the exit code: cards the engine
        // refused come back beside the ones it added.
        const QJsonDocument answer = QJsonDocument::fromJson(reply.out.toUtf8());
        bool failed = false;
        if (!reply.ran) {
          lines << reply.reason;
          failed = true;
        } else if (answer.isArray()) {
          for (const QJsonValue& value : answer.array()) {
            const QJsonObject element = value.toObject();
            // A refused element adds a line and leaves failed alone, so a file with one card added
            // and one refused is still reported as imported, with both outcomes listed.
            if (element.contains(QLatin1String("refused"))) {
              lines << QStringLiteral("refused: %1")
                           .arg(WindowWords(element.value(QLatin1String("refused")).toString()));
              continue;
            }
            const QJsonObject card = element.contains(QLatin1String("card"))
                                         ? element.value(QLatin1String("card")).toObject()
                                         : element;
            QString name = card.value(QLatin1String("name")).toString();
            if (name.isEmpty()) name = QFileInfo(element.value(QLatin1String("written")).toString()).fileName();
            QStringList placed;
            for (const QJsonValue& place : element.value(QLatin1String("placed")).toArray())
              placed << place.toString();
            lines << QStringLiteral("added %1%2").arg(
                name, placed.isEmpty() ? QString()
                                       : QStringLiteral("  (%1)").arg(placed.join(QStringLiteral(", "))));
          }
          // An empty array is still an answer, so it counts as an import that found nothing and
          // not as a failure.
          if (answer.array().isEmpty()) lines << QStringLiteral("no material found in that file");
        } else {
          lines << WindowWords(FirstLine(reply.sentence()));
          failed = true;
        }
        // An import that did not run, or whose answer is no array, imported nothing.
        page.importStatus_ =
            (failed ? QStringLiteral("Import of %1 failed: %2") : QStringLiteral("Imported %1: %2"))
                .arg(fileName, lines.join(QStringLiteral("; ")));
        page.imported_->setText(page.importStatus_);
        page.NoteButtons();
        page.AskLibrary();
      },
      120000);
  return true;
}
