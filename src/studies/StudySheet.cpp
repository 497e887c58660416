#include "studies/StudySheet.h"

#include "common/Figures.h"
#include "common/HandId.h"
#include "studies/StudyResultFigures.h"

#include <QVBoxLayout>

StudyPage::StudyPage(const QString& objectName, QWidget* parent) : QWidget(parent) {
  setObjectName(objectName);
  auto* layout = new QVBoxLayout(this);
  title = new QLabel(this);
  title->setObjectName(objectName + QStringLiteral("Title"));
  title->setTextFormat(Qt::PlainText);
  title->setWordWrap(true);
  layout->addWidget(title);
  lines = new QListWidget(this);
  lines->setObjectName(objectName + QStringLiteral("Lines"));
  lines->setWordWrap(true);
  layout->addWidget(lines, 1);
  info = new QLabel(this);
  info->setObjectName(objectName + QStringLiteral("Info"));
  info->setTextFormat(Qt::PlainText);
  info->setWordWrap(true);
  info->setStyleSheet(QStringLiteral("color: #8a8f98;"));
  layout->addWidget(info);
  SayNoRecordYet();
}

void StudyPage::Fill(const QString& heading, const QStringList& text) {
  holding = false;
  title->setText(heading);
  lines->clear();
  lines->addItems(text);
  info->clear();
}

void StudyPage::FillResult(const QString& heading, const QStringList& text) {
  Fill(heading, text);
  holding = true;
}

QString StudyPage::InfoLine() const { return info->text(); }

void StudyPage::SayNoRecordYet() {
  Fill(QStringLiteral("No record yet"), {QStringLiteral("Run the study, or open a record, to see its results here.")});
}

void StudyPage::SayRefused(const QString& heading, const QString& text) {
  Fill(heading, text.split(QLatin1Char('\n')));
}

void StudyPage::SayStopped(const QString& heading, const QString& said, const QStringList& engineLines) {
  QStringList text{said};
  text.append(engineLines);
  Fill(heading, text);
}

QString StudyPage::Title() const { return title->text(); }

QStringList StudyPage::Lines() const {
  QStringList text;
  for (int i = 0; i < lines->count(); ++i) text.append(lines->item(i)->text());
  return text;
}

QStringList StudyPage::FieldLines(const FieldRecord& field, const QString& fieldWhy) {
  if (!field.read) {
    return {QStringLiteral("Field  %1").arg(fieldWhy.isEmpty() ? QStringLiteral("-") : fieldWhy)};
  }
  QStringList text;
  for (const FieldColumn& column : field.columns) {
    text.append(QStringLiteral("%1  min %2  max %3").arg(FieldDisplayName(column.name),
                                                          Figure(column.min, column.unit, 4),
                                                          Figure(column.max, column.unit, 4)));
  }
  return text;
}

StudySheet::StudySheet(QWidget* parent) : StudyPage(QStringLiteral("StudySheet"), parent) {
  HandId(this, QStringLiteral("study-sheet"));
}

void StudySheet::Show(const StudyRecord& record, const StudyConverge& series, bool convergenceRun,
                      const QString& convergenceWhy, const FieldRecord& field, const QString& fieldWhy) {
  QStringList text;
  text.append(QStringLiteral("Part  %1").arg(record.of.path.isEmpty() ? QStringLiteral("-") : record.of.path));
  text.append(QStringLiteral("Peak von Mises stress  %1")
                  .arg(Figure(record.stress.vonMisesMaxMPa, QStringLiteral("MPa"), 4)));
  if (record.stress.hasFactorOfSafety)
    text.append(QStringLiteral("Factor of safety  %1").arg(Figures::Number(record.stress.factorOfSafety, 4)));
  text.append(record.mismatches);
  if (convergenceRun) {
    text.append(convergenceWhy.isEmpty()
                    ? QStringLiteral("Convergence  %1 meshes").arg(series.meshes.size())
                    : QStringLiteral("Convergence  %1").arg(convergenceWhy));
  }
  text.append(FieldLines(field, fieldWhy));
  notes = NotesOf(record, series, convergenceRun);
  notesRow = -1;
  if (!notes.isEmpty()) {
    notesRow = int(text.size());
    text.append(QStringLiteral("Engine notes  %1").arg(notes.size()));
  }
  FillResult(record.name, text);
}

bool StudySheet::ShowNotes(QString& reason) {
  if (!HoldsResult() || notes.isEmpty()) {
    reason = QStringLiteral("no study with notes is on this page");
    return false;
  }
  if (notesRow < 0 || notesRow >= LineList()->count()) {
    reason = QStringLiteral("the notes row is not on this page");
    return false;
  }
  LineList()->scrollToItem(LineList()->item(notesRow), QAbstractItemView::PositionAtTop);
  LineList()->setCurrentRow(notesRow);
  Info()->setText(notes.join(QStringLiteral("  ")));
  reason = Info()->text();
  return true;
}

ThermalSheet::ThermalSheet(QWidget* parent) : StudyPage(QStringLiteral("ThermalSheet"), parent) {
  HandId(this, QStringLiteral("thermal-sheet"));
}

void ThermalSheet::Show(const ThermalRecord& record, const FieldRecord& field, const QString& fieldWhy) {
  QStringList text;
  text.append(QStringLiteral("Part  %1").arg(record.ofPath.isEmpty() ? QStringLiteral("-") : record.ofPath));
  text.append(QStringLiteral("Peak temperature  %1").arg(Figure(record.temperature.peakC, QStringLiteral("C"), 4)));
  text.append(QStringLiteral("Lowest temperature  %1").arg(Figure(record.temperature.minC, QStringLiteral("C"), 4)));
  text.append(FieldLines(field, fieldWhy));
  FillResult(record.name, text);
}
