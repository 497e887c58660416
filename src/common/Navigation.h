#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <Qt>

// What a trackpad gesture does.
enum class Gesture : int { Nothing = 0, Orbit = 1, Pan = 2, Zoom = 3 };

QString Say(Gesture gesture);

// Buttons, modifiers and a held key that together start one kind of drag.
struct Chord {
  Qt::MouseButtons buttons;
  Qt::MouseButtons anyOf;
  Qt::KeyboardModifiers modifiers;
  Qt::KeyboardModifiers ignored;
  int key = 0;

  bool Holds(Qt::MouseButtons held, Qt::KeyboardModifiers mods, int heldKey) const;
  int Weight() const;
  QString Say() const;
};

// One way of driving the viewport with mouse, wheel, keys and trackpad.
struct NavPreset {
  QString id;
  QString label;
  Chord orbit;
  Chord pan;
  Chord dragZoom;
  Chord orbitAlt;
  Chord panAlt;
  Chord dragZoomAlt;
  Gesture twoFingers = Gesture::Orbit;
  Gesture shiftTwoFingers = Gesture::Pan;
  Gesture leftHeldTwoFingers = Gesture::Nothing;
  bool pinchTowardPointer = true;
  bool wheelZooms = true;
  bool zoomAtCursor = false;
  QString frameKeys = QStringLiteral("F");
  QString note;
  QString source = QStringLiteral("convention");
  QStringList conventional;
};

QString Describe(const NavPreset& preset, const QString& prefix);

// Holds which preset is in use and remembers it in the layout settings.
class Navigation : public QObject {
  Q_OBJECT

 public:
  // The() holds the program's one object; a test may make its own to see a fresh start.
  explicit Navigation(QObject* parent = nullptr);

  static Navigation* The();
  static const QList<NavPreset>& Presets();
  static QString NameOf(const QString& id);

  const NavPreset& Now() const;
  QString Current() const { return current; }
  bool Use(const QString& id, QString& reason);

 signals:
  void Changed();

 private:
  QString current;
};
