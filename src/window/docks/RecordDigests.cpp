#include "window/docks/RecordDigests.h"

#include "common/Explain.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QTimer>
#include <QVariant>

namespace {

constexpr const char* kDigestOriginal = "keskDigestOriginal";

// A caption that names a digest: the word sha256, digest or checksum, alone or after a
// blank. A checksum row left on the page with its digest folded away would read empty.
bool NamesADigest(const QString& text) {
  static const QRegularExpression digest(QStringLiteral("(^|\\s)(sha256|digest|checksum)$"),
                                         QRegularExpression::CaseInsensitiveOption);
  return digest.match(text.trimmed()).hasMatch();
}

}  // namespace

DigestFold::DigestFold(QWidget* watched, QAbstractButton* details)
    : QObject(watched), page(watched), button(details) {
  watched->installEventFilter(this);
  if (details) {
    details->setCheckable(true);
    connect(details, &QAbstractButton::toggled, this, &DigestFold::Apply);
  }
}

bool DigestFold::eventFilter(QObject* object, QEvent* event) {
  if (object == page && page && !pending &&
      (event->type() == QEvent::Show || event->type() == QEvent::LayoutRequest)) {
    pending = true;
    QTimer::singleShot(0, this, [this] {
      pending = false;
      Apply();
    });
  }
  return QObject::eventFilter(object, event);
}

void DigestFold::Apply() {
  if (!page) return;
  const bool shown = button && button->isChecked();
  // Lower-case hexadecimal only: the blanks before a digest and a word sha256 in front
  // of it go with it.
  static const QRegularExpression inValue(QStringLiteral("\\s*(sha256\\s+)?[0-9a-f]{64}"));
  const QList<QLabel*> labels = page->findChildren<QLabel*>();
  for (QLabel* label : labels) {
    if (!label->property(kDigestOriginal).isValid()) label->setProperty(kDigestOriginal, label->text());
    const QString kept = label->property(kDigestOriginal).toString();
    QWidget* row = label->parentWidget();
    const auto* rowLayout = row ? qobject_cast<QHBoxLayout*>(row->layout()) : nullptr;
    if (row && row != page && rowLayout && rowLayout->count() < 5 && NamesADigest(kept)) {
      row->setVisible(shown);
      continue;
    }
    if (!kept.contains(inValue)) continue;
    if (shown) {
      label->setText(kept);
    } else {
      QString folded = kept;
      folded.remove(inValue);
      label->setText(folded);
      label->setToolTip(PlainTip(kept));
    }
  }
}
