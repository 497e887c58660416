#include "common/Figures.h"
#include "common/HandId.h"
#include "common/Preferences.h"
#include "common/Style.h"
#include "settings/PreferencesWindow.h"
#include "settings/PreferencesWindowKit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

namespace {

struct UnitsExample {
  const char* name;
  double value;
  const char* unit;
};

// Four figures a person meets on the sheets, shown live in the chosen form. The volume
// has more digits than four significant figures keep and no zeros of its own, so that
// what a choice gives reads plainly: a volume of 192,000 read alike under four figures
// and under six.
const UnitsExample kUnitsExamples[] = {
    {"Length", 12.5, "mm"},
    {"Volume", 1923.68, "mm3"},
    {"Stress", 49.3703, "MPa"},
    {"Temperature", 100, "C"},
};

void UnitsShowExamples(const QList<QLabel*>& labels) {
  for (int i = 0; i < labels.size(); ++i)
    labels[i]->setText(Figure(kUnitsExamples[i].value, QString::fromLatin1(kUnitsExamples[i].unit), 4));
}

}  // namespace

QWidget* PreferencesWindow::BuildUnits() {
  using namespace PreferencesWindowKit;
  Preferences* store = Preferences::The();
  PageMade made = StartPage(QStringLiteral("Units"), QStringLiteral("Files keep millimetres, newtons and megapascals; only what is shown changes."));

  auto* system = new QComboBox;
  HandId(system, QStringLiteral("preferences.units.system"));
  system->addItem(QStringLiteral("Millimetre, kilogram, second"), QStringLiteral("mm"));
  system->addItem(QStringLiteral("Metre, kilogram, second"), QStringLiteral("m"));
  system->addItem(QStringLiteral("Inch, pound"), QStringLiteral("in"));
  system->setCurrentIndex(std::max(0, system->findData(store->UnitSystem())));
  Row(made.form, QStringLiteral("Unit system"), system, QString());

  auto* decimals = new QComboBox;
  HandId(decimals, QStringLiteral("preferences.units.decimals"));
  decimals->addItem(QStringLiteral("4 significant figures"), -1);
  for (int n = 0; n <= 6; ++n)
    decimals->addItem(n == 1 ? QStringLiteral("1 place") : QStringLiteral("%1 places").arg(n), n);
  decimals->setCurrentIndex(std::max(0, decimals->findData(store->Decimals())));
  Row(made.form, QStringLiteral("Decimals"), decimals, QString());

  QList<QLabel*> examples;
  for (const UnitsExample& example : kUnitsExamples) {
    auto* label = new QLabel;
    label->setStyleSheet(Style::Ink(QColor(255, 255, 255), false));
    // The stored figure, as saved: the same whatever system is shown.
    label->setToolTip(QStringLiteral("Stored value: %1 %2")
                          .arg(QString::number(example.value, 'g', QLocale::FloatingPointShortest),
                               QString::fromLatin1(example.unit)));
    Row(made.form, QString::fromLatin1(example.name), label, QString());
    examples << label;
  }
  UnitsShowExamples(examples);

  QPushButton* reset = ResetButton(made, QStringLiteral("units"), QString());

  // The lists hold their stored items already; only now do the handlers listen.
  connect(system, &QComboBox::currentIndexChanged, this, [system, examples] {
    QString ignored;
    Preferences::The()->SetUnitSystem(system->currentData().toString(), ignored);
    UnitsShowExamples(examples);
  });
  connect(decimals, &QComboBox::currentIndexChanged, this, [decimals, examples] {
    Preferences::The()->SetDecimals(decimals->currentData().toInt());
    UnitsShowExamples(examples);
  });
  connect(reset, &QPushButton::clicked, this, [this] {
    Preferences::The()->Reset(QStringLiteral("units"));
    Rebuild(QStringLiteral("units"));
  });
  return made.page;
}
