// The chat's question field.

#include "assist/AssistChatInput.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>

namespace {

// Pasted images are kept in a folder of this process that only its user may enter,
// not under a name anyone could guess in the shared temporary folder. The folder and
// its images stay when the window closes, as an attachment's file must outlive it.
QString PastedImageFolder() {
  static const QString folder = [] {
    QTemporaryDir made(QDir(QDir::tempPath()).filePath(QStringLiteral("kesk-pasted-XXXXXX")));
    if (!made.isValid()) return QString();
    made.setAutoRemove(false);
    return made.path();
  }();
  return folder;
}

// A free path for a pasted image: the time to the second names it, and a second image
// pasted within the same second gets " (2)", " (3)" ... so the first is not replaced.
QString PastedImagePath() {
  const QString folder = PastedImageFolder();
  if (folder.isEmpty()) return QString();
  const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HHmmss"));
  const QString first = QDir(folder).filePath(QStringLiteral("Pasted image %1.png").arg(stamp));
  if (!QFileInfo::exists(first)) return first;
  for (int n = 2;; ++n) {
    const QString next =
        QDir(folder).filePath(QStringLiteral("Pasted image %1 (%2).png").arg(stamp, QString::number(n)));
    if (!QFileInfo::exists(next)) return next;
  }
}

}  // namespace

ChatInput::ChatInput(QWidget* parent) : QPlainTextEdit(parent) {
  setTabChangesFocus(true);
  setPlaceholderText(QStringLiteral("Ask about the project, or describe a change"));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setStyleSheet(QStringLiteral("QPlainTextEdit { background: %1; color: %2; border: 0; padding: 2px; }")
                    .arg(QStringLiteral("#0f0f0f"), QStringLiteral("#c0c0c0")));
  connect(document(), &QTextDocument::contentsChanged, this, &ChatInput::Fit);
  Fit();
}

void ChatInput::Fit() {
  const int lines = std::clamp(document()->lineCount(), 3, 8);
  setFixedHeight(lines * QFontMetrics(font()).lineSpacing() + 12);
}

QSize ChatInput::sizeHint() const { return QSize(200, height()); }

bool ChatInput::event(QEvent* event) {
  // Escape stops the running answer: the field keeps the key from the window's own
  // Escape, which would leave a mode instead.
  if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    event->accept();
    return true;
  }
  return QPlainTextEdit::event(event);
}

void ChatInput::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && !(event->modifiers() & Qt::ShiftModifier)) {
    event->accept();
    emit SendWanted();
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    emit StopWanted();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

bool ChatInput::canInsertFromMimeData(const QMimeData* source) const {
  if (source->hasImage() || source->hasUrls()) return true;
  return QPlainTextEdit::canInsertFromMimeData(source);
}

void ChatInput::insertFromMimeData(const QMimeData* source) {
  QStringList paths;
  for (const QUrl& url : source->urls())
    if (url.isLocalFile()) paths.append(url.toLocalFile());
  if (!paths.isEmpty()) {
    emit FilesGiven(paths);
    return;
  }
  if (source->hasImage()) {
    const QImage image = qvariant_cast<QImage>(source->imageData());
    const QString path = image.isNull() ? QString() : PastedImagePath();
    if (!path.isEmpty() && image.save(path, "PNG")) {
      emit FilesGiven({path});
      return;
    }
  }
  QPlainTextEdit::insertFromMimeData(source);
}
