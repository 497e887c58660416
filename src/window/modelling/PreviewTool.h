#pragma once

// A preview tool: a small window-modal panel over the viewport that previews an edit of
// the part in hand on its session and loads the previewed spec on Apply. Held by shared
// pointers only: the tool's connections and its pending answers keep it.

#include <QByteArray>
#include <QDialog>
#include <QJsonObject>
#include <QPointer>

class EngineSession;
class QFormLayout;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QVBoxLayout;

struct PreviewTool {
  QPointer<QDialog> dialog;
  QVBoxLayout* column = nullptr;
  QFormLayout* form = nullptr;
  QPlainTextEdit* report = nullptr;
  QPushButton* apply = nullptr;
  QTimer* timer = nullptr;
  QPointer<EngineSession> session;
  QByteArray specBytes;
  qint32 sequence = 0;
  bool waiting = false;
  bool closed = false;
  bool applied = false;
  QJsonObject candidate;
};
