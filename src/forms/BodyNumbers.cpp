/*
 * Builds a dialog of number boxes for one kind of body, seeded from a JSON node, and turns the
 * boxes back into such a node. The constructor fills rows in display order, and Node and Said read
 * the figures straight from those boxes, so no second copy has to be kept in step. The reason line
 * is written through Show from three sides: a box refusing typed text, a caller's SayWhy, and the
 * check of Node. judging keeps that check off until a first reason has been shown, and boxSaid
 * keeps it from overwriting a box's own refusal.
 */
#include "forms/BodyNumbers.h"

#include "common/Explain.h"
#include "common/FigureBox.h"
#include "common/HandId.h"
#include "common/ModelHand.h"
#include "partfacts/PartSession.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

BodyNumbers::BodyNumbers(const QString& kindGiven, const QJsonObject& start, QWidget* parent)
    : QDialog(parent), kind(kindGiven.toLower()) {
  setWindowTitle(QStringLiteral("New %1").arg(kindGiven));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  QStringList members = MembersOfKind(kind);
  members.append(QStringLiteral("atMm"));
  for (const QString& member : members) {
    // The shape of the start value decides the row: an array gives one box per element, anything
    // else a single box. A member the start lacks reads as 0.
    const QJsonValue value = start.value(member);
    const QString slug = ModelHand::Slug(member);
    auto* field = new QWidget(this);
    auto* line = new QHBoxLayout(field);
    line->setContentsMargins(0, 0, 0, 0);
    const auto add = [&](const QString& id, double number, int index) {
      // Lengths are read and typed in the person's unit, angles in degrees or as typed
      // with their unit; a count takes a bare number and refuses any unit.
      auto* box = new FigureBox(MemberSuffix(member).trimmed(), field);
      HandId(box, id);
      Dress(box, member);
      // Dress must come first, as a spin box cuts and rounds a value to the range and decimals it
      // has at that moment.
      box->setValue(number);
      // The form's line says which number was refused, as the box's own tip goes with
      // the next move of the pointer.
      const QString name = index < 0 ? member : QStringLiteral("%1[%2]").arg(member).arg(index);
      connect(box, &FigureBox::Refused, this, [this, name](const QString& why) {
        Show(QStringLiteral("%1  %2").arg(name, why));
        boxSaid = true;
      });
      connect(box, &QDoubleSpinBox::valueChanged, this, [this] {
        if (judging && !boxSaid) JudgeTheNumbers();
      });
      // textEdited comes from the person's typing and not from text set by the program, so a box
      // restoring its old value leaves boxSaid raised.
      if (auto* edit = box->findChild<QLineEdit*>())
        connect(edit, &QLineEdit::textEdited, this, [this] {
          boxSaid = false;
          if (judging) JudgeTheNumbers();
        });
      line->addWidget(box);
      rows.append(Row{member, index, box});
    };
    if (value.isArray()) {
      const QJsonArray list = value.toArray();
      for (int i = 0; i < list.size(); ++i)
        add(QStringLiteral("new-body.%1-%2").arg(slug).arg(i + 1), list.at(i).toDouble(0), i);
    } else {
      add(QStringLiteral("new-body.%1").arg(slug), value.toDouble(0), -1);
    }
    form->addRow(member, field);
  }
  reasonLine = new QLabel(this);
  reasonLine->setWordWrap(true);
  reasonLine->setTextFormat(Qt::PlainText);
  HandId(reasonLine, QStringLiteral("new-body.why"));
  reasonLine->hide();
  layout->addWidget(reasonLine);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QStringLiteral("Place"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QDialogButtonBox::Cancel);
  HandIdButtons(buttons, QStringLiteral("new-body"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

BodyNumbers::~BodyNumbers() = default;

void BodyNumbers::Dress(QDoubleSpinBox* box, const QString& member) {
  // Decimals go before the range because a QDoubleSpinBox rounds its bounds to the decimals in
  // force.
  box->setDecimals(MemberIsWholeNumber(member) ? 0 : 3);
  box->setSingleStep(1);
  double low = 0;
  double high = 0;
  MemberRange(member, low, high);
  box->setRange(low, high);
  auto* figure = qobject_cast<FigureBox*>(box);
  if (figure) figure->SetPlaces(box->decimals());
  // A length's unit follows the unit system; degrees and a count keep their own word.
  if (figure && figure->Unit() == QLatin1String("mm"))
    figure->SetUnitAfter(true);
  else
    box->setSuffix(MemberSuffix(member));
}

QJsonObject BodyNumbers::Node() const {
  QJsonObject node{{QStringLiteral("kind"), kind}};
  QHash<QString, QJsonArray> lists;
  QStringList order;
  for (const Row& row : rows) {
    if (row.index < 0) {
      node.insert(row.member, row.box->value());
    } else {
      // This test has to precede the lists[...] below, which creates the entry. Rows atMm[0] to
      // atMm[2] holding 5, 0 and 10 end as one member atMm of [5, 0, 10].
      if (!lists.contains(row.member)) order.append(row.member);
      lists[row.member].append(row.box->value());
    }
  }
  for (const QString& member : order) node.insert(member, lists.value(member));
  return node;
}

QStringList BodyNumbers::Said() const {
  QStringList lines;
  for (const Row& row : rows) {
    const QString name =
        row.index < 0 ? row.member : QStringLiteral("%1[%2]").arg(row.member, QString::number(row.index));
    lines.append(QStringLiteral("%1\t%2%3")
                     .arg(name, QString::number(row.box->value(), 'f', row.box->decimals()),
                          MemberSuffix(row.member)));
  }
  if (reasonLine->isVisible()) lines.append(QStringLiteral("refused\t%1").arg(reasonLine->text()));
  return lines;
}

// A reason the numbers give themselves is not kept, since JudgeTheNumbers finds it again and drops
// it once the numbers are mended. Another reason is kept and returns whenever the numbers are in
// order.
void BodyNumbers::SayWhy(const QString& why) {
  boxSaid = false;
  placingWhy = why == WhyMembersRefused(Node()) ? QString() : why;
  Show(why);
}

void BodyNumbers::JudgeTheNumbers() {
  const QString numbers = WhyMembersRefused(Node());
  Show(numbers.isEmpty() ? placingWhy : numbers);
}

void BodyNumbers::Show(const QString& why) {
  // The line opens hidden, as the form itself refuses nothing; once it has said why,
  // it follows the numbers.
  judging = judging || !why.isEmpty();
  reasonLine->setText(why);
  reasonLine->setToolTip(PlainTip(why));
  reasonLine->setStyleSheet(QStringLiteral("color: %1;").arg(QStringLiteral("#8a8f98")));
  reasonLine->setVisible(!why.isEmpty());
}
