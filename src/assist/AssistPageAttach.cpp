// Attachments of the Assist page: a link typed in the question field, a file chosen in
// a dialog, and files or links dropped on the page or on the field.

#include "assist/AssistPage.h"

#include "assist/GroundColumn.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>

void AssistPage::Attach(const QString& pathOrLink) {
  if (project.isEmpty()) {
    info->setText(QStringLiteral("%1  not attached  project -").arg(pathOrLink));
    return;
  }
  ground->AddPending(pathOrLink);
}

void AssistPage::AttachPressed() {
  const QString typed = question ? question->text().trimmed() : QString();
  const bool link = typed.startsWith(QLatin1String("http://")) || typed.startsWith(QLatin1String("https://"));
  if (question && link && !typed.contains(u' ')) {
    Attach(typed);
    ClearQuestion();
    return;
  }
  const QString chosen = QFileDialog::getOpenFileName(this, QStringLiteral("Attach"), project, QString());
  if (!chosen.isEmpty()) Attach(chosen);
}

void AssistPage::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void AssistPage::dropEvent(QDropEvent* event) {
  for (const QUrl& url : event->mimeData()->urls()) Attach(url.isLocalFile() ? url.toLocalFile() : url.toString());
  event->acceptProposedAction();
}

bool AssistPage::eventFilter(QObject* watched, QEvent* event) {
  // Files and links dropped on the question field are attachments; a plain text drop
  // still lands in the field.
  if (watched == question && (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove)) {
    auto* enter = static_cast<QDragMoveEvent*>(event);
    if (enter->mimeData()->hasUrls()) {
      enter->acceptProposedAction();
      return true;
    }
  }
  if (watched == question && event->type() == QEvent::Drop) {
    auto* drop = static_cast<QDropEvent*>(event);
    if (drop->mimeData()->hasUrls()) {
      dropEvent(drop);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}
