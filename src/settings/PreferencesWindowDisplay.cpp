/*
 * Builds the Graphics page from the stored look and writes each edit straight back to the store.
 * The controls are filled from one copy of the look read at the start, while every edit goes
 * through DisplayEdit, which reads the store afresh, changes one part and stores the whole look
 * again. Colour rows carry their own handlers and report a picked colour through a callback; the
 * other controls are filled first and connected at the end, so that filling them writes nothing.
 * Reset puts the stored group back and then has the page built anew.
 */
#include "common/FigureBox.h"
#include "common/Figures.h"
#include "common/HandId.h"
#include "common/Preferences.h"
#include "settings/PreferencesWindow.h"
#include "settings/PreferencesWindowKit.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSurfaceFormat>
#include <QToolButton>

#include <functional>

namespace {

// Used twice for the top colour row: as the line under it, and as the reason passed to Grey while
// the background is plain.
const QString kPlainBackground = QStringLiteral("A plain background is the bottom colour alone.");

// The colour goes into the style sheet as #rrggbb, so any transparency it has does not show on the
// swatch.
void DisplayPaintSwatch(QToolButton* swatch, const QColor& colour) {
  swatch->setStyleSheet(QStringLiteral("background: %1; border: 1px solid %2;")
                            .arg(colour.name(QColor::HexRgb), QColor(56, 56, 56).name(QColor::HexRgb)));
}

// Every edit starts from the look the store holds now, not the copy read at build, so
// a change made elsewhere meanwhile is not undone.
void DisplayEdit(const std::function<void(ViewLook&)>& change) {
  // SetLook takes a whole look, so the change is made on a full copy and the fields it leaves
  // alone go back as they were read.
  ViewLook look = Preferences::The()->look;
  change(look);
  Preferences::The()->SetLook(look);
}

// Raises the first letter only, so "stress" would give "Stress"; an empty kind stays empty. The
// result is for the row label, while hand ids and stored keys use the kind unchanged.
QString DisplayKindTitle(const QString& kind) {
  return kind.left(1).toUpper() + kind.mid(1);
}

}  // namespace

// A swatch that opens the colour dialog beside the colour's text, which takes any form
// the toolkit reads (hex or a colour name) and is left as typed.
QWidget* PreferencesWindowKit::ColourRow(const QString& handId, const QColor& colour,
                                         const std::function<void(const QColor&)>& onPick) {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(6);
  auto* swatch = new QToolButton(row);
  swatch->setFixedSize(24, 24);
  swatch->setToolTip(QStringLiteral("Pick a colour"));
  // The text field takes the plain hand id and the swatch the same id with ".pick", so the two
  // controls of one row stay distinct.
  HandId(swatch, handId + QStringLiteral(".pick"));
  DisplayPaintSwatch(swatch, colour);
  layout->addWidget(swatch);
  auto* edit = new QLineEdit(colour.name(QColor::HexRgb), row);
  edit->setFixedWidth(90);
  HandId(edit, handId);
  layout->addWidget(edit);
  layout->addStretch(1);

  QObject::connect(edit, &QLineEdit::editingFinished, row, [edit, swatch, onPick] {
    const QColor typed = QColor::fromString(edit->text().trimmed());
    // Unreadable text stops here: the text stays in the field, while the swatch and the store keep
    // the last valid colour.
    if (!typed.isValid()) return;
    DisplayPaintSwatch(swatch, typed);
    onPick(typed);
  });
  QObject::connect(swatch, &QToolButton::clicked, row, [row, edit, swatch, onPick] {
    const QColor chosen =
        QColorDialog::getColor(QColor::fromString(edit->text().trimmed()), row, QStringLiteral("Colour"));
    // Cancelling the dialog gives an invalid colour, which leaves the row as it was.
    if (!chosen.isValid()) return;
    // Setting the text from code does not emit editingFinished, so the swatch and the callback
    // must be served here as well.
    edit->setText(chosen.name(QColor::HexRgb));
    DisplayPaintSwatch(swatch, chosen);
    onPick(chosen);
  });
  return row;
}

QWidget* PreferencesWindow::BuildDisplay() {
  using namespace PreferencesWindowKit;
  const ViewLook look = Preferences::The()->look;
  PageMade made = StartPage(QStringLiteral("Graphics"), QString());

  auto* background = new QComboBox;
  HandId(background, QStringLiteral("preferences.display.background"));
  background->addItems({QStringLiteral("Gradient"), QStringLiteral("Plain")});
  // Index 0 is the gradient and 1 the plain background; the handler below relies on the same
  // order.
  background->setCurrentIndex(look.gradient ? 0 : 1);
  Row(made.form, QStringLiteral("Background"), background, QString());

  QWidget* top = ColourRow(QStringLiteral("preferences.display.top"), look.top,
                           [](const QColor& c) { DisplayEdit([c](ViewLook& l) { l.top = c; }); });
  Row(made.form, QStringLiteral("Top colour"), top, QString());
  QLabel* topReason = UnderRow(made.form, kPlainBackground, true);
  Grey(top, topReason, look.gradient ? QString() : kPlainBackground);

  Row(made.form, QStringLiteral("Bottom colour"),
      ColourRow(QStringLiteral("preferences.display.bottom"), look.bottom,
                [](const QColor& c) { DisplayEdit([c](ViewLook& l) { l.bottom = c; }); }),
      QString());
  Row(made.form, QStringLiteral("Edge colour"),
      ColourRow(QStringLiteral("preferences.display.edge"), look.edge,
                [](const QColor& c) { DisplayEdit([c](ViewLook& l) { l.edge = c; }); }),
      QString());

  // Pixels are no unit of the tables: "2 px" reads as 2, a length or any other unit is
  // refused with a sentence.
  auto* width = new FigureBox(QStringLiteral("px"));
  HandId(width, QStringLiteral("preferences.display.edge-width"));
  // The range comes before the value, which the box clamps to it: a stored 6.0 would show as 4.0,
  // and the store keeps 6.0 until the width is edited, as no handler is connected yet.
  width->setRange(0.5, 4.0);
  width->SetStep(0.25);
  width->SetPlaces(2);
  width->setSuffix(QStringLiteral(" px"));
  width->setValue(look.edgeWidth);
  Row(made.form, QStringLiteral("Edge width"), width, QString());

  auto* samples = new QComboBox;
  HandId(samples, QStringLiteral("preferences.display.anti-aliasing"));
  samples->addItem(QStringLiteral("Off"), 0);
  for (int n : {2, 4, 8}) samples->addItem(QStringLiteral("%1 samples").arg(n), n);
  // The item data is the sample count, so a stored 4 selects index 2. A count not in the list
  // makes findData return -1, which becomes 0 and shows Off.
  samples->setCurrentIndex(std::max(0, samples->findData(look.samples)));
  Row(made.form, QStringLiteral("Anti-aliasing"), samples, QString());
  // What the running window was given at start; a new choice waits for the next start.
  const int started = QSurfaceFormat::defaultFormat().samples();
  UnderRow(made.form,
           QStringLiteral("Takes effect at next start. Current: %1.")
               .arg(started < 1 ? QStringLiteral("none") : Count(started, QStringLiteral("sample"), QString())),
           false);

  // The pointer to member names the field of the look that a row reads and writes, so one loop
  // serves all three colours.
  struct Tinted {
    const char* label;
    const char* id;
    const char* tip;
    QColor ViewLook::*member;
  };
  const Tinted tinted[] = {
      {"Selection colour", "preferences.display.selected", "Picked faces and their outline", &ViewLook::selected},
      {"Preselection colour", "preferences.display.preselected", "The face under the pointer", &ViewLook::preselected},
      {"Tree selection", "preferences.display.node", "The selected row in the model tree", &ViewLook::node},
  };
  for (const Tinted& one : tinted) {
    // Copied out of the array because the handler outlives this function, and the array does not.
    QColor ViewLook::*member = one.member;
    QWidget* row = ColourRow(QString::fromLatin1(one.id), look.*member, [member](const QColor& c) {
      DisplayEdit([member, c](ViewLook& l) { l.*member = c; });
    });
    row->setToolTip(QString::fromLatin1(one.tip));
    Row(made.form, QString::fromLatin1(one.label), row, QString());
  }

  QList<QComboBox*> scales;
  for (const QString& kind : ViewLook::FieldKinds()) {
    auto* scale = new QComboBox;
    HandId(scale, QStringLiteral("preferences.display.scale.") + kind);
    scale->addItem(QStringLiteral("Engineering"), QStringLiteral("engineering"));
    scale->addItem(QStringLiteral("Warm"), QStringLiteral("warm"));
    // A kind with no stored scale, or with a name not listed, shows Engineering, the first item.
    scale->setCurrentIndex(std::max(0, scale->findData(look.scale.value(kind))));
    Row(made.form, QStringLiteral("%1 scale").arg(DisplayKindTitle(kind)), scale, QString());
    scales << scale;
  }
  UnderRow(made.form, QStringLiteral("Engineering: blue to red. Warm: violet to yellow, readable in greyscale."), false);

  QPushButton* reset = ResetButton(made, QStringLiteral("display"), QString());

  // Every control holds its stored value; only now do the handlers listen.
  connect(background, &QComboBox::currentIndexChanged, this, [top, topReason](int index) {
    DisplayEdit([index](ViewLook& l) { l.gradient = index == 0; });
    Grey(top, topReason, index == 0 ? QString() : kPlainBackground);
  });
  connect(width, &QDoubleSpinBox::valueChanged, this,
          [](double value) { DisplayEdit([value](ViewLook& l) { l.edgeWidth = float(value); }); });
  connect(samples, &QComboBox::currentIndexChanged, this, [samples] {
    const int count = samples->currentData().toInt();
    DisplayEdit([count](ViewLook& l) { l.samples = count; });
  });
  for (int i = 0; i < scales.size(); ++i) {
    QComboBox* scale = scales[i];
    // Pairs each box with its kind by position, so FieldKinds must give the same order here as in
    // the loop that made the boxes.
    const QString kind = ViewLook::FieldKinds().at(i);
    connect(scale, &QComboBox::currentIndexChanged, this, [scale, kind] {
      const QString name = scale->currentData().toString();
      DisplayEdit([kind, name](ViewLook& l) { l.scale.insert(kind, name); });
    });
  }
  connect(reset, &QPushButton::clicked, this, [this] {
    // The reset must come before the rebuild, which reads the store; the other way round the page
    // would show the old values.
    Preferences::The()->Reset(QStringLiteral("display"));
    Rebuild(QStringLiteral("display"));
  });
  return made.page;
}
