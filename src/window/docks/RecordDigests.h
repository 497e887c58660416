#pragma once

// Digest folding on a record page: SHA-256 digests make a sheet hard to read, so while
// the page's "Details" button is not checked every row captioned as a digest is hidden
// and every digest inside another label is cut out (the whole text kept as its
// tooltip). Checking the button shows everything again. It works on the labels as
// they stand on the page, whoever built them.

#include <QAbstractButton>
#include <QObject>
#include <QPointer>
#include <QWidget>

class DigestFold : public QObject {
  Q_OBJECT

 public:
  // Becomes the page's child and watches it; a button given is made checkable and
  // folds or unfolds the page at once when toggled. Without one the digests stay folded.
  DigestFold(QWidget* page, QAbstractButton* button);

  // Folds or unfolds the page now.
  void Apply();

  // A show or a layout request of the page queues one application, however many
  // arrive before the event loop runs it; never consumes an event.
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  QPointer<QWidget> page;
  QPointer<QAbstractButton> button;
  bool pending = false;
};
