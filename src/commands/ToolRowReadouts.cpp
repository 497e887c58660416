// The tool row described in plain lines: what it offers, what can act now and why not,
// for the subject it follows or for one given as text.

#include "commands/ToolRow.h"

#include <QAction>
#include <QMenu>
#include <QSet>
#include <QToolButton>

namespace {

QString ToolRowStateWord(bool able) { return able ? QStringLiteral("able to act") : QStringLiteral("greyed"); }

QString ToolRowLineOf(const ToolRowButton& entry) {
  return QStringLiteral("%1\t%2\t%3").arg(ToolRowStateWord(entry.ready), entry.label, entry.why);
}

}  // namespace

// A menu entry's line: its reason shows only while it is greyed.
QString ToolRow::MenuLine(const QAction* action, const QString& suffix) {
  const bool able = action->isEnabled();
  return QStringLiteral("%1\t%2%3\t%4")
      .arg(ToolRowStateWord(able), action->text(), suffix, able ? QString() : TipSet(action));
}

QStringList ToolRow::Said() const {
  MakeAllWaiting();
  QStringList lines;
  for (const ToolRowButton& entry : buttons) {
    if (!entry.members.isEmpty()) continue;
    // A ready entry that what is selected now greys on the row says so, with the reason
    // its face gives, as a person sees it: not able to act on this selection.
    const QString notHere = entry.ready && entry.button ? WhyNotHereNow(entry) : QString();
    lines << (notHere.isEmpty() ? ToolRowLineOf(entry)
                                : QStringLiteral("%1\t%2\t%3").arg(ToolRowStateWord(false), entry.label, notHere));
  }
  for (const ToolRowButton& entry : views) lines << ToolRowLineOf(entry);
  return lines;
}

QStringList ToolRow::SaidFor(const QString& text) const {
  Subject subject;
  if (!ParseSubject(text, subject)) return {};
  MakeAllWaiting();
  // Only the assembly kinds tell their two workspaces apart by the space given.
  const bool assembly = subject.kind == SubjectKind::Assembly || subject.kind == SubjectKind::Joint;
  const QString subjectSpace = assembly ? SpaceOf(subject) : QString();
  QStringList lines;
  for (const ToolRowButton& entry : buttons) {
    // A drawing's tools are its sheet's, never a subject's.
    if (!entry.members.isEmpty() || !Applies(entry, subject) || entry.space == QLatin1String("Drawing")) continue;
    if (assembly && !InSpace(entry, subject, subjectSpace)) continue;
    lines << ToolRowLineOf(entry);
  }
  return lines;
}

QStringList ToolRow::RowFor(const QString& text) const {
  Subject subject;
  if (!ParseSubject(text, subject)) return {};
  MakeAllWaiting();
  QStringList labels;
  for (const ToolRowButton& entry : buttons)
    if (entry.members.isEmpty() && Applies(entry, subject) && entry.space != QLatin1String("Drawing"))
      labels << entry.label;
  return labels;
}

QStringList ToolRow::FacesFor(const QString& text) const {
  Subject subject;
  if (!ParseSubject(text, subject)) return {};
  MakeAllWaiting();
  QStringList labels;
  for (const ToolRowButton& entry : buttons) {
    if (!entry.action && entry.panel < 0) continue;
    if (FaceDrawnFor(entry, subject)) labels << entry.label;
  }
  return labels;
}

QStringList ToolRow::PanelsFor(const QString& text) const {
  Subject subject;
  if (!ParseSubject(text, subject)) return {};
  // What waits to be made may bring panels of its own.
  MakeAllWaiting();
  if (panels.isEmpty()) return {};
  QList<QStringList> items(panels.size());
  QList<bool> shown(panels.size(), false);
  for (const ToolRowButton& entry : buttons) {
    if (entry.panel < 0 || entry.panel >= panels.size()) continue;
    if (FaceDrawnFor(entry, subject)) {
      items[entry.panel] << entry.label;
      shown[entry.panel] = true;
    } else if (Applies(entry, subject)) {
      // Kept off the row for this subject, though it serves it.
      items[entry.panel] << QStringLiteral("(%1)").arg(entry.label);
    }
  }
  QStringList lines;
  for (qsizetype i = 0; i < panels.size(); ++i)
    if (shown[i]) lines << QStringLiteral("%1: %2").arg(panels[i].name, items[i].join(QStringLiteral(", ")));
  return lines;
}

QStringList ToolRow::PanelListSaid(const QString& panelName) {
  MakeAllWaiting();
  QStringList lines;
  for (int i = 0; i < panels.size(); ++i) {
    if (panels[i].name != panelName) continue;
    FillPanelList(i);
    for (const QAction* action : panels[i].title->menu()->actions()) {
      if (action->isSeparator())
        lines << (action->text().isEmpty() ? QStringLiteral("-") : QStringLiteral("[%1]").arg(action->text()));
      else
        lines << action->text();
    }
  }
  return lines;
}

QStringList ToolRow::SubjectsWithARow() const {
  MakeAllWaiting();
  QStringList texts;
  QSet<QString> met;
  for (const ToolRowButton& entry : buttons) {
    for (SubjectKind kind : entry.kinds) {
      QString text = SubjectKindName(kind);
      if (!entry.space.isEmpty()) text += QLatin1Char('/') + entry.space;
      if (met.contains(text)) continue;
      met.insert(text);
      texts << text;
    }
  }
  return texts;
}

QStringList ToolRow::Labels() const {
  MakeAllWaiting();
  QStringList labels;
  for (const ToolRowButton& entry : buttons)
    if (entry.members.isEmpty()) labels << entry.label;
  return labels;
}

QStringList ToolRow::ViewLabels() const {
  QStringList labels;
  for (const ToolRowButton& entry : views) labels << entry.label;
  return labels;
}

QStringList ToolRow::BodyMenuSaid() const {
  const ToolRowButton* entry = Find(QStringLiteral("New Body"));
  if (!entry || !entry->button || !entry->button->menu()) return {};
  QStringList lines;
  for (const QAction* action : entry->button->menu()->actions()) {
    if (action->isSeparator()) continue;
    if (const QMenu* numbers = action->menu()) {
      for (const QAction* each : numbers->actions()) lines << MenuLine(each, QStringLiteral(", by numbers"));
      continue;
    }
    lines << MenuLine(action, QString());
  }
  return lines;
}

bool ToolRow::Overflowing() const {
  const QToolButton* more = MoreButton();
  // The row's layout can hide the button from within a show of it that it began for an
  // older, narrower row, which leaves it flagged visible though hidden and not drawn.
  return more && more->isVisible() && !more->isHidden();
}
