#include "studies/PanelControls.h"

#include <QLabel>

#include "common/Explain.h"
#include "common/FigureBox.h"
#include "common/HandId.h"
#include "common/MaterialsRecord.h"
#include "common/Sentences.h"
#include "common/WheelHold.h"
#include "engine/Engine.h"
#include "sheets/SheetRows.h"

#include <QAbstractScrollArea>
#include <QLabel>
#include <QAbstractSlider>
#include <QChildEvent>
#include <QScrollBar>
#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QCheckBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QComboBox>
#include <QCursor>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

QString PanelNumber(double value, bool shortest) {
  return shortest ? QString::number(value, 'g', QLocale::FloatingPointShortest) : QStringLiteral("%1").arg(value);
}

bool SetDoubleBox(QDoubleSpinBox* box, const QString& name, const QString& value, QString& reason, bool shortest) {
  bool number = false;
  const double asked = value.toDouble(&number);
  // "nan" reads as a double; a box would take it for its top and hold that.
  if (!number || std::isnan(asked)) {
    reason = QStringLiteral("%1 takes a number and %2 is not one").arg(name, value);
    return false;
  }
  box->setValue(asked);
  if (box->value() == asked) return true;
  reason = QStringLiteral("%1 takes %2 to %3 and %4 is outside it, so it was clamped to %5")
               .arg(name, PanelNumber(box->minimum(), shortest), PanelNumber(box->maximum(), shortest),
                    PanelNumber(asked, shortest), PanelNumber(box->value(), shortest));
  return false;
}

bool SetWholeBox(QSpinBox* box, const QString& name, const QString& value, QString& reason) {
  bool whole = false;
  const int asked = value.toInt(&whole, 10);
  if (!whole) {
    reason = QStringLiteral("%1 takes a whole number and %2 is not one").arg(name, value);
    return false;
  }
  box->setValue(asked);
  if (box->value() == asked) return true;
  reason = QStringLiteral("%1 takes %2 to %3 and %4 is outside it")
               .arg(name, QString::number(box->minimum()), QString::number(box->maximum()), QString::number(asked));
  return false;
}

bool SetChooser(QComboBox* box, const QString& name, const QString& value, QString& reason,
                const QComboBox* greyRefuses) {
  QStringList offered;
  for (int i = 0; i < box->count(); ++i) {
    const QString text = box->itemText(i);
    offered.append(text);
    if (text != value && !text.startsWith(value) && box->itemData(i, Qt::UserRole).toString() != value) continue;
    if (box == greyRefuses) {
      const auto* model = box->model();
      if (!(model->flags(model->index(i, 0)) & Qt::ItemIsEnabled)) {
        // A greyed item without a tooltip is a note on the library's state, not a card.
        QString why = box->itemData(i, Qt::ToolTipRole).toString();
        if (why.isEmpty())
          why = QStringLiteral("it is a note on the material library, not a card a study can be given");
        reason = QStringLiteral("%1 is disabled: %2").arg(text, why);
        return false;
      }
    }
    box->setCurrentIndex(i);
    return true;
  }
  reason = QStringLiteral("%1 has no choice starting \"%2\"; it offers %3")
               .arg(name, value, offered.isEmpty() ? QStringLiteral("nothing yet") : offered.join(QStringLiteral(" | ")));
  return false;
}

void BarKeeperWatch(QWidget* viewport, QWidget* panel, QWidget* bar);
void KeepBarInViewAfter(QWidget* panel, QWidget* bar, bool areaResized);

// Keeps a panel's bar in view when the scroll area round the panel is made shorter: a
// panel already at its least height is not resized then, so its own resize cannot tell.
class BarKeeper final : public QObject {
 public:
  BarKeeper(QWidget* viewport, QWidget* panel, QWidget* bar) : QObject(viewport), panel(panel), bar(bar) {
    viewport->installEventFilter(this);
  }

  static void Watch(QWidget* viewport, QWidget* panel, QWidget* bar) {
    // findChildren would match every child here: a class without its own meta-object
    // shares QObject's, so only the C++ type tells a keeper from the viewport's others.
    for (QObject* child : viewport->children())
      if (const auto* keeper = dynamic_cast<const BarKeeper*>(child); keeper && keeper->panel == panel) return;
    new BarKeeper(viewport, panel, bar);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Resize && panel && bar) KeepBarInViewAfter(panel, bar, true);
    return false;
  }

 private:
  QPointer<QWidget> panel;
  QPointer<QWidget> bar;
};

void BarKeeperWatch(QWidget* viewport, QWidget* panel, QWidget* bar) { BarKeeper::Watch(viewport, panel, bar); }

// The bar brought into view once the area has set its ranges for the new size. A panel
// that grew or shrank (a face row added or removed) while the area kept its size keeps
// its scroll position instead, wherever the pointer is: a face is picked in the view, and
// scrolled to the bar the panel left the rows the person was filling in, and under the
// pointer the next click would land on another control than the one aimed at.
void KeepBarInViewAfter(QWidget* panel, QWidget* bar, bool areaResized) {
  QScrollArea* around = nullptr;
  for (QWidget* up = panel->parentWidget(); up && !around; up = up->parentWidget())
    around = qobject_cast<QScrollArea*>(up);
  if (!around || !bar) return;
  BarKeeperWatch(around->viewport(), panel, bar);
  if (!areaResized || panel->height() <= around->viewport()->height()) return;
  QTimer::singleShot(0, panel, [around = QPointer<QScrollArea>(around), bar = QPointer<QWidget>(bar)] {
    if (around && bar) around->ensureWidgetVisible(bar, 0, 0);
  });
}

}  // namespace

namespace PanelControls {

int StackedHeight(const QLayout* outer, int width, const std::function<int(QLayoutItem* item, int inside)>& heightOf) {
  const QMargins margins = outer->contentsMargins();
  const int inside = width - margins.left() - margins.right();
  int height = margins.top() + margins.bottom();
  int shown = 0;
  for (int i = 0; i < outer->count(); ++i) {
    QLayoutItem* item = outer->itemAt(i);
    if (item->isEmpty()) continue;
    if (shown++ > 0) height += std::max(0, outer->spacing());
    height += heightOf(item, inside);
  }
  return height;
}

void KeepBarInView(QWidget* panel, QWidget* bar) { KeepBarInViewAfter(panel, bar, false); }

void KeepRowsInView(QWidget* first, QWidget* last) {
  if (!first || !last) return;
  // Rows just rebuilt have their places only once every layout round them has answered
  // its request, and each answer can ask the layout above it again.
  for (int round = 0; round < 8; ++round) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  for (QWidget* up = first->parentWidget(); up; up = up->parentWidget()) {
    auto* around = qobject_cast<QScrollArea*>(up);
    if (!around || !around->widget() || !around->widget()->isAncestorOf(last)) continue;
    around->ensureWidgetVisible(last, 0, 0);
    around->ensureWidgetVisible(first, 0, 0);
  }
}

void HoldWheelUntilFocused(QWidget* panel) {
  WheelOnlyWhenFocused(panel);
}

bool Set(QWidget* panel, const QString& name, const QString& value, QString& reason, const Way& way) {
  auto* widget = panel->findChild<QWidget*>(name);
  if (!widget) {
    reason = QStringLiteral("there is no control called %1 on the %2").arg(name, way.place);
    return false;
  }
  if (way.selfCounts) {
    if (auto* box = qobject_cast<QDoubleSpinBox*>(widget)) return SetDoubleBox(box, name, value, reason, way.shortestNumbers);
    if (auto* box = qobject_cast<QSpinBox*>(widget)) return SetWholeBox(box, name, value, reason);
    if (auto* line = qobject_cast<QLineEdit*>(widget)) {
      line->setText(value);
      return true;
    }
  }
  if (auto* box = widget->findChild<QDoubleSpinBox*>()) return SetDoubleBox(box, name, value, reason, way.shortestNumbers);
  if (auto* box = widget->findChild<QSpinBox*>()) return SetWholeBox(box, name, value, reason);
  if (auto* box = widget->findChild<QComboBox*>()) return SetChooser(box, name, value, reason, way.greyRefuses);
  if (way.checkBoxes) {
    if (auto* check = widget->findChild<QCheckBox*>()) {
      check->setChecked(value == QLatin1String("on") || value == QLatin1String("true") || value == QLatin1String("1"));
      return true;
    }
  }
  if (auto* line = widget->findChild<QLineEdit*>()) {
    line->setText(value);
    return true;
  }
  reason = QStringLiteral("%1 is on the panel but is not a control this window can set from outside").arg(name);
  return false;
}

QString NoEngineReason() {
  return QStringLiteral("the Kesk command line is not beside this window");
}

QString StepTitleOf(const QWidget* control, const QString& given) {
  const QString name = control ? control->objectName() : QString();
  // A chooser set by what it carries ("Aluminium-6061-T6") is said by what it then
  // shows ("Aluminium 6061-T6"), as a person's own pick of it is; the row's boxes of
  // figures come first, as they do when it is set.
  QString value = given;
  const auto* chooser = qobject_cast<const QComboBox*>(control);
  if (!chooser && control && !control->findChild<QAbstractSpinBox*>()) chooser = control->findChild<QComboBox*>();
  if (chooser && chooser->currentIndex() >= 0) value = chooser->currentText();
  // The control, the group it may stand in, and the row: no higher, where the page's
  // own headings stand.
  int levels = 3;
  for (const QWidget* at = control; at && levels-- > 0; at = at->parentWidget()) {
    for (QObject* child : at->children()) {
      const auto* caption = qobject_cast<const QLabel*>(child);
      if (!caption || caption->text().isEmpty()) continue;
      // "Element size, mm" set to 4 is "Element size 4 mm"; a caption of several figures
      // keeps its name only. The word joiners that keep a caption's unit whole on its
      // label are no part of a step's words.
      const QStringList parts = QString(caption->text()).remove(QChar(0x2060)).split(QLatin1Char(','));
      const QString unit = parts.size() == 2 ? parts.at(1).trimmed() : QString();
      bool figure = false;
      value.toDouble(&figure);
      if (figure && !unit.isEmpty() && !unit.contains(QLatin1Char(' ')))
        return QStringLiteral("%1 %2 %3").arg(parts.at(0).trimmed(), value, unit);
      return QStringLiteral("%1 %2").arg(parts.at(0).trimmed(), value);
    }
  }
  return QStringLiteral("%1 %2").arg(name, value);
}

QString ReasonOf(const QWidget* row) {
  if (!row) return QString();
  for (QObject* child : row->children()) {
    if (child->objectName() != QLatin1String("Explain")) continue;
    if (const auto* explain = dynamic_cast<const Explain*>(child)) return explain->reason;
  }
  return QString();
}

bool CarriesReason(const QWidget* row) {
  if (!row) return false;
  for (QObject* child : row->children())
    if (child->objectName() == QLatin1String("Explain") && dynamic_cast<const Explain*>(child)) return true;
  return false;
}

bool ReadLibraryCards(const EngineReply& reply, const std::function<bool(const MaterialEntry&)>& keep,
                      QStringList& cards, QString& refusal) {
  cards.clear();
  refusal.clear();
  if (!reply.ran) {
    refusal = reply.reason;
    return false;
  }
  if (reply.exitCode != 0) {
    refusal = reply.sentence();
    return false;
  }
  QList<MaterialEntry> entries;
  QString why;
  if (!ReadMaterialEntries(reply.json, entries, why)) {
    refusal = why.isEmpty() ? reply.reason : why;
    return false;
  }
  for (const MaterialEntry& entry : entries)
    if (keep(entry) && !cards.contains(entry.name)) cards.append(entry.name);
  return true;
}

QDoubleSpinBox* NumberBox(QWidget* parent, const QString& id, double low, double high, int decimals, double value,
                          const QString& unit) {
  // A box of no unit holds a count or a ratio: a unit typed after it is refused with a
  // sentence, not dropped.
  auto* box = new FigureBox(unit, parent);
  box->setRange(low, high);
  box->SetPlaces(decimals);
  // The panels write every length of the part one way; their boxes show lengths so too.
  if (!unit.isEmpty()) box->SetLengthAsPanels(true);
  HandId(box, id);
  box->setValue(value);
  return box;
}

QString RunTimeSaid(qint64 ms) {
  if (ms < 1000) return QStringLiteral("under a second");
  return QStringLiteral("%1 s").arg(SheetRows::Trimmed(double(ms) / 1000.0, 1));
}

QString RunTookSaid(qint64 ms) { return QStringLiteral("in %1").arg(RunTimeSaid(ms)); }

QString RunAfterSaid(qint64 ms) {
  return ms < 1000 ? QStringLiteral("within a second") : QStringLiteral("after %1").arg(RunTimeSaid(ms));
}

QString UnsolvedSaid(const QString& head, const QStringList& reasons) {
  QStringList said;
  for (const QString& reason : reasons)
    if (!reason.trimmed().isEmpty()) said.append(reason.trimmed());
  if (said.isEmpty()) return QStringLiteral("%1: the record says it did not stand, and gives no reason").arg(head);
  const QString joined = said.join(QStringLiteral("; "));
  return joined.endsWith(QLatin1Char('.')) ? QStringLiteral("%1: %2").arg(head, joined)
                                           : QStringLiteral("%1: %2.").arg(head, joined);
}

QString LineOnItsOwn(const QString& text) {
  QString shown = Sentences::StandingAlone(text.trimmed());
  if (shown.isEmpty()) return shown;
  static const QString ends = QStringLiteral(".!?\u2026");
  if (!ends.contains(shown.back())) shown += QLatin1Char('.');
  return shown;
}

QString OutOfDateOutcome(const QString& shown) {
  const QString mark = QStringLiteral("Out of date - Solve again");
  // A figure's point is never followed by a space, so the first ". " ends the sentence.
  const qsizetype end = shown.indexOf(QLatin1String(". "));
  return end < 0 ? mark : QStringLiteral("%1. %2").arg(mark, shown.mid(end + 2));
}

void FillMaterialChooser(QComboBox* chooser, const QStringList& cards) {
  const QString kept = chooser->currentData().toString();
  const QSignalBlocker quiet(chooser);
  chooser->clear();
  chooser->addItem(QStringLiteral("Custom"), QString());
  for (const QString& card : cards) chooser->addItem(card, card);
  const int again = kept.isEmpty() ? -1 : chooser->findData(kept);
  chooser->setCurrentIndex(again > 0 ? again : 0);
}

SolveEnd SettleSolve(const EngineReply& reply, int givesUpS, const QString& kind,
                     const std::function<bool(const QJsonObject&, QString& why, bool& solved, QString& name)>& read) {
  SolveEnd end;
  if (reply.stopped) {
    end = {kStopped, QStringLiteral("Study stopped")};
  } else if (reply.ranOut) {
    end = {kTimedOut, QStringLiteral("This window stopped the study after %1 s").arg(givesUpS)};
  } else if (!reply.ran || reply.exitCode != 0) {
    end = {kRefused, reply.sentence()};
  } else if (const QJsonDocument answer = QJsonDocument::fromJson(reply.out.toUtf8()); !answer.isObject()) {
    end = {kUnreadable, QStringLiteral("the engine's answer is not a JSON object")};
  } else {
    QString why;
    bool solved = false;
    QString name;
    if (!read(answer.object(), why, solved, name))
      end = {kUnreadable, QStringLiteral("the %1 record could not be read: %2").arg(kind, why)};
    else if (solved)
      end = {kSolved, QStringLiteral("Solved %1").arg(name)};
    else
      end = {kNotSolved, QStringLiteral("%1 was not solved").arg(name)};
  }
  return end;
}

}  // namespace PanelControls
