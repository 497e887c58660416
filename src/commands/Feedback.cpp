#include "commands/Feedback.h"
#include "common/Explain.h"

#include "commands/PlainText.h"
#include "common/HandId.h"
#include "common/Sentences.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const char* const kObjectName = "KeskFeedback";

// A tree measures its rows as if their columns had no width, so a message that wraps is
// given the height of one line and drawn cut short with "...": each row is measured at
// the width of its column, and measured again when the columns change width.
class MessagesRowHeights : public QStyledItemDelegate {
 public:
  explicit MessagesRowHeights(QTreeView* view) : QStyledItemDelegate(view), view(view) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem measured(option);
    measured.rect = QRect(0, 0, view->columnWidth(index.column()), std::max(1, option.rect.height()));
    return QStyledItemDelegate::sizeHint(measured, index);
  }

 private:
  QTreeView* view;
};

void Fill(QTreeWidget* list, const QList<Feedback::Entry>& entries) {
  list->clear();
  if (entries.isEmpty()) {
    list->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("No messages.")}));
    return;
  }
  for (qsizetype i = entries.size() - 1; i >= 0; --i) {
    const Feedback::Entry& entry = entries.at(i);
    // The whole message, wrapped to the column: the window is where a line cut short on
    // the info line is read in full.
    const QString whole = entry.detail.isEmpty() ? entry.text : entry.detail;
    auto* row = new QTreeWidgetItem(
        QStringList{whole, Feedback::LevelName(entry.level), entry.when.toString(QStringLiteral("HH:mm:ss"))});
    row->setToolTip(0, PlainTip(whole));
    list->addTopLevelItem(row);
  }
}

}  // namespace

Feedback* Feedback::For(QObject* owner) {
  if (!owner) return nullptr;
  for (QObject* child : owner->children()) {
    auto* log = qobject_cast<Feedback*>(child);
    if (log && log->objectName() == QLatin1String(kObjectName)) return log;
  }
  return new Feedback(owner);
}

QString Feedback::LevelName(Level level) {
  switch (level) {
    case Info: return QStringLiteral("Info");
    case Warning: return QStringLiteral("Warning");
    case Done: return QStringLiteral("Done");
    case Error: return QStringLiteral("Error");
  }
  return {};
}

Feedback::Feedback(QObject* parent) : QObject(parent) {
  setObjectName(QLatin1String(kObjectName));
}

void Feedback::Note(Level level, const QString& text, const QString& detail) { Note(level, text, detail, {}); }

void Feedback::Note(Level level, const QString& text, const QString& detail, const QStringList& ownNames) {
  // A note that is nothing but the machinery's words says nothing to a person unless it
  // tells of a failure; whatever is kept is kept whole. The status line may shorten a
  // sentence, the log never: a file name or a path is often the very reason.
  if (PlainText::ForPerson(text, level == Warning || level == Error).isEmpty()) return;
  const qsizetype feed = text.indexOf(QLatin1Char('\n'));
  // Each note stands alone in the list: a reason written to follow "Cannot x: " opens
  // with a capital there, unless it opens with a name of the person's.
  const bool opensWithAName = std::any_of(ownNames.begin(), ownNames.end(), [&text](const QString& name) {
    return !name.isEmpty() && text.trimmed().startsWith(name);
  });
  const auto shaped = [opensWithAName](const QString& said) {
    return opensWithAName ? said : Sentences::StandingAlone(said);
  };
  const QString sentence = shaped((feed < 0 ? text : text.left(feed)).trimmed());
  if (!entries.isEmpty() && entries.back().level == level && entries.back().text == sentence) return;
  Entry entry;
  entry.when = QDateTime::currentDateTime();
  entry.level = level;
  entry.text = sentence;
  // The lines after the first stay reachable behind the note.
  const QString whole = shaped(text.trimmed());
  entry.detail = !detail.isEmpty() ? shaped(detail) : (whole != sentence ? whole : QString());
  entries.append(entry);
  while (entries.size() > kMostEntries) entries.removeFirst();
  ++unread;
  emit entriesChanged();
}

void Feedback::Status(const QString& text) {
  const QString plain = Sentences::StandingAlone(PlainText::ForPerson(text, false));
  if (plain == status) return;
  status = plain;
  emit statusChanged(status);
}

void Feedback::Block(QWidget* parent, const QString& title, const QString& text, const QString& informative,
                     const QString& detail) {
  Note(Error, informative.isEmpty() ? text : QStringLiteral("%1 %2").arg(text, informative), detail);
  if (nobodyHere) return;
  QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, parent);
  box.setTextFormat(Qt::PlainText);
  box.setInformativeText(PlainTip(informative));
  if (!detail.isEmpty()) box.setDetailedText(detail);
  box.exec();
}

void Feedback::MarkRead() {
  if (unread == 0) return;
  unread = 0;
  emit entriesChanged();
}

void Feedback::ClearList() {
  entries.clear();
  unread = 0;
  emit entriesChanged();
}

QDialog* Feedback::ShowList(QWidget* parent) {
  auto* window = new QDialog(parent, Qt::Window);
  window->setObjectName(QStringLiteral("MessagesWindow"));
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowTitle(QStringLiteral("Messages"));
  window->resize(760, 360);
  auto* layout = new QVBoxLayout(window);

  auto* list = new QTreeWidget(window);
  list->setObjectName(QStringLiteral("MessagesList"));
  list->setHeaderLabels({QStringLiteral("Message"), QStringLiteral("Type"), QStringLiteral("Time")});
  list->setRootIsDecorated(false);
  list->setAlternatingRowColors(true);
  list->setWordWrap(true);
  list->setUniformRowHeights(false);
  list->setTextElideMode(Qt::ElideNone);
  list->setItemDelegate(new MessagesRowHeights(list));
  list->header()->setStretchLastSection(false);
  list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  list->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  list->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
  layout->addWidget(list, 1);
  Fill(list, entries);
  QPointer<QTreeWidget> guarded(list);
  connect(list->header(), &QHeaderView::sectionResized, list, [guarded] {
    if (guarded) guarded->doItemsLayout();
  });
  connect(this, &Feedback::entriesChanged, list, [this, guarded] {
    if (guarded) Fill(guarded, entries);
  });

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, window);
  QPushButton* clear = buttons->addButton(QStringLiteral("Clear"), QDialogButtonBox::ResetRole);
  HandIdButtons(buttons, QStringLiteral("messages"));
  HandId(list, QStringLiteral("messages.list"));
  connect(clear, &QPushButton::clicked, this, &Feedback::ClearList);
  connect(buttons, &QDialogButtonBox::rejected, window, &QDialog::close);
  layout->addWidget(buttons);

  MarkRead();
  window->show();
  return window;
}
