/*
 * Turns a list of candidates into pairs of widgets, a row and a sentence under it, and writes a
 * tab-separated line into said for each pair. Show starts by dropping the previous widgets and
 * lines, so the two stay in step. An empty list ends early with a single "none" row whose reason
 * goes to the info label. A press leaves as the Chosen signal and changes nothing here: the mark
 * of the chosen candidate moves only when Show is called with new candidates.
 */
#include "assist/RouteExplainTable.h"

#include "assist/AssistCells.h"
#include "common/Explain.h"
#include "common/HandId.h"
#include "common/Style.h"
#include "sheets/SheetRows.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QColor kExplainDim(0x8a, 0x8f, 0x98);
const QColor kExplainValue(0xc0, 0xc0, 0xc0);
const QColor kExplainChosen(0xff, 0xff, 0xff);

}  // namespace

RouteExplainTable::RouteExplainTable(QLabel* infoLabel, const QString& prefix, QWidget* parent)
    : QWidget(parent), info(infoLabel), handPrefix(prefix) {
  setObjectName(QStringLiteral("RouteExplainTable"));
  rows = new QVBoxLayout(this);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(0);
}

RouteExplainTable::~RouteExplainTable() = default;

void RouteExplainTable::Show(const QList<AskRecord::Candidate>& candidates, const QString& reasonWhenEmpty) {
  said.clear();
  AssistCells::Wipe(rows);
  if (candidates.isEmpty()) {
    QLabel* none = AssistCells::Pairs(this, rows, said, QStringLiteral("candidates"), QStringLiteral("candidates"),
                                      {QStringLiteral("none")}, {kExplainDim}, false);
    // The row gets a reason even when the caller gives none.
    SheetRows::MarkReasoned(none, info, QStringLiteral("RouteExplainNone"),
                            reasonWhenEmpty.isEmpty() ? QStringLiteral("candidates []") : reasonWhenEmpty);
    return;
  }

  // The figures 12, 58 and 56 and the stretch of 1 are repeated by the cells of each candidate row
  // below; changing one alone puts the headings out of line with their columns.
  QHBoxLayout* head = nullptr;
  QWidget* headRow = AssistCells::Row(this, head);
  head->addWidget(SheetRows::HeadCell(headRow, QString(), 12, false));
  head->addWidget(SheetRows::HeadCell(headRow, QStringLiteral("Model"), 0, false), 1);
  head->addWidget(SheetRows::HeadCell(headRow, QStringLiteral("Mode"), 58, false));
  head->addWidget(SheetRows::HeadCell(headRow, QStringLiteral("USD/1M"), 56, true));
  rows->addWidget(headRow);
  said << QStringLiteral("candidates\tModel\tMode\tUSD/1M");

  int number = 0;
  for (const AskRecord::Candidate& candidate : candidates) {
    ++number;
    QHBoxLayout* line = nullptr;
    QWidget* row = AssistCells::Row(this, line);
    // An ignored width keeps a long model name from widening the table; the button below is set
    // the same way.
    row->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    // Chosen is tested first: a candidate both chosen and refused shows ">", though its ink is dim
    // and its button greyed.
    const QString mark = candidate.chosen ? QStringLiteral(">") : candidate.refused ? QStringLiteral("x") : QString();
    line->addWidget(SheetRows::TextCell(row, mark, candidate.refused ? kExplainDim : kExplainValue, 12));

    const QString named = QStringLiteral("%1/%2").arg(candidate.provider, candidate.model);
    // A button takes "&" for a shortcut mark; a model's name shows as it is.
    auto* button = new QPushButton(QString(named).replace(QLatin1Char('&'), QStringLiteral("&&")), row);
    button->setFlat(true);
    // Numbers start at 1 on each Show, so a hand id such as "p.2" names the second row and not a
    // fixed model.
    HandId(button, QStringLiteral("%1.%2").arg(handPrefix, QString::number(number)));
    button->setStyleSheet(
        QStringLiteral("QPushButton { %1 text-align: left; padding: 0; border: 0; background: transparent; }")
            .arg(Style::Ink(candidate.chosen ? kExplainChosen : kExplainValue, false)));
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // A refused candidate cannot be pressed, so Chosen is not emitted for it; the tooltip says
    // what blocks it.
    button->setEnabled(!candidate.refused);
    button->setToolTip(PlainTip(candidate.refused ? QStringLiteral("This model is blocked: %1.").arg(candidate.blockKind)
                                                  : QStringLiteral("Use %1 for this question.").arg(named)));
    connect(button, &QPushButton::clicked, this, [this, named] { emit Chosen(named); });
    line->addWidget(button, 1);

    QLabel* mode = SheetRows::TextCell(row, candidate.mode, kExplainDim, 58);
    mode->setToolTip(PlainTip(QStringLiteral("plan %1").arg(candidate.planId.isEmpty() ? QStringLiteral("-")
                                                                                      : candidate.planId)));
    line->addWidget(mode);

    // hasPrice separates a price of 0, shown as a number, from a missing one, shown as "-".
    const QString price = candidate.hasPrice ? SheetRows::Trimmed(candidate.pricePer1M, 4) : QStringLiteral("-");
    line->addWidget(SheetRows::NumberCell(row, price, candidate.hasPrice ? kExplainValue : kExplainDim, 56));
    rows->addWidget(row);

    // The sentence is its own entry in the column, indented by the 12 of the mark cell so that it
    // starts under the model's name.
    auto* say = new QLabel(candidate.say.isEmpty() ? QStringLiteral("-") : candidate.say, this);
    say->setObjectName(QStringLiteral("RouteExplainSay_%1").arg(number));
    say->setTextFormat(Qt::PlainText);
    say->setWordWrap(true);
    say->setTextInteractionFlags(Qt::TextSelectableByMouse);
    say->setContentsMargins(12, 0, 0, 3);
    say->setStyleSheet(Style::Ink(kExplainDim, false) + QStringLiteral(" font-size: %1px;").arg(11));
    rows->addWidget(say);

    // An absent mark is said as one space, which keeps the field filled. An empty sentence is said
    // as empty here, although its label shows "-".
    said << QStringLiteral("candidate\t%1\t%2\t%3\t%4\t%5")
                .arg(mark.isEmpty() ? QStringLiteral(" ") : mark, named, candidate.mode, price, candidate.say);
  }
}
