#pragma once

// A transparent layer over the window that shows for a moment what the model's hand
// just did: a frame around the control, a drag's track, a mark where it pointed, and
// a caption at the viewport's top left saying who did what to which control. It never
// takes the mouse or the focus.

#include "common/ModelHand.h"

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

class QTimer;
class QVariantAnimation;

class HandOverlay : public QWidget {
  Q_OBJECT

 public:
  // Covers parent; the caption is drawn at watched's top left.
  HandOverlay(QWidget* parent, QWidget* watched);

  void Show(const HandAct& act);
  void SetEnabled(bool on);

  // The caption's three words, also used where acts are listed without an overlay.
  static QString VerbOf(const HandAct& act);
  static QString WhoOf(const HandAct& act);
  static QString WhatOf(const HandAct& act);

  bool eventFilter(QObject* object, QEvent* event) override;

  // Set where the platform asks for still pictures: the marks then vanish at the end
  // instead of fading.
  bool reduceMotion = false;

  QPointer<QWidget> watched;
  QVariantAnimation* animation = nullptr;
  QTimer* captionTimer = nullptr;
  HandAct act;
  QRect target;
  QPointF point;
  QList<QPointF> path;
  QString caption;
  bool refusedAct = false;
  bool enabled = true;
  double fade = 0.0;

  // How long the caption stays after an act.
  static constexpr int kCaptionMs = 4000;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void ShowWhileDrawing();
};
