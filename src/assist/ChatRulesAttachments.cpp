// What the chat attaches to a question: a file is classified by its suffix, and its
// chip names it, its kind and its size.

#include "assist/ChatRules.h"

#include <QFileInfo>

namespace ChatRules {

// The caller's attachment is written only on success and reason only on failure, so a refused file
// leaves an earlier attachment as it was.
bool Classify(const QString& path, Attachment& attachment, QString& reason) {
  const QFileInfo info(path);
  if (!info.exists() || !info.isFile()) {
    reason = QStringLiteral("The file was not found. Choose it again.");
    return false;
  }
  // Only the part after the last dot counts, in any case: "bracket.v2.STEP" has the suffix "step"
  // and keeps "bracket.v2" as its name.
  const QString suffix = info.suffix().toLower();
  QString label;
  if (suffix == QLatin1String("png") || suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
    label = QStringLiteral("Image");
  else if (suffix == QLatin1String("step") || suffix == QLatin1String("stp"))
    label = QStringLiteral("STEP");
  else if (suffix == QLatin1String("pdf"))
    label = QStringLiteral("PDF");
  else if (suffix == QLatin1String("csv"))
    label = QStringLiteral("CSV");
  else if (suffix == QLatin1String("txt") || suffix == QLatin1String("md") || suffix == QLatin1String("json"))
    label = QStringLiteral("Text");
  if (label.isEmpty()) {
    reason = QStringLiteral("This file type cannot be attached. Attach an image, STEP, PDF, CSV or text file.");
    return false;
  }
  // Starting from a fresh value clears what an earlier use left and sets kind back to 0, a file.
  attachment = Attachment();
  attachment.path = info.absoluteFilePath();
  attachment.name = info.completeBaseName();
  attachment.label = label;
  attachment.bytes = info.size();
  return true;
}

QString ChipSaid(const Attachment& attachment) {
  QStringList pieces{attachment.name, attachment.label};
  const QString size = SizeSaid(attachment.bytes);
  // Without a size text the chip ends after the label, with no trailing gap.
  if (!size.isEmpty()) pieces << size;
  return pieces.join(QStringLiteral("  "));
}

}  // namespace ChatRules
