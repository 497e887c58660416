#pragma once

// The media page of the centre stack: row by row, what the engine answered about the
// file chosen on the Media panel, the loudness measured from it and the time-lapse
// film assembled from a folder of frames. Every value says whether it was measured,
// only read from a header, or is absent, and each block names the members of its
// answer that it draws no row for. It has no controls: the rows that carry a reason
// take the keyboard focus, so that Tab and the model's hand reach them.
//
// The facts block is drawn here (MediaSheet.cpp), the loudness block in
// MediaSheetLoudness.cpp and the film block in MediaSheetFilm.cpp.

#include "media/MediaPanel.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QVBoxLayout;

class MediaSheet : public QWidget {
  Q_OBJECT

 public:
  explicit MediaSheet(QWidget* parent);
  ~MediaSheet() override;

  // Rebuilds every heading and row from the panel's state; nothing of it is kept.
  void Show(const MediaShown& shown);
  void Clear();

  QString InfoLine() const;
  QString WhatItSays() const;
  bool FocusControl(const QString& name, QString& reason);

  // "%1 %2": n and one when n is 1, else many.
  static QString Plural(qint64 n, const QString& one, const QString& many);
  // One part per channel, "ch%1 ..." counted from 1, joined by three blanks.
  static QString PerChannel(const MediaChannels& channels, const QString& unit);

 private:
  void DrawFacts(const MediaShown& shown);
  void DrawFactsRead(const MediaShown& shown);
  void DrawLoudness(const MediaShown& shown);
  void DrawFilm(const MediaShown& shown);
  void DrawFilmWritten(const MediaFilm& film);

  void Heading(const QString& text);
  QLabel* Row(const QString& label, const QString& value, const QColor& colour);
  QLabel* ReasonedRow(const QString& name, const QString& label, const QString& value, const QString& reason,
                      const QColor& colour);
  void Refusal(const QString& name, const QString& heading, const QString& text);
  void Unshown(const QString& name, const QStringList& keys, const QString& what);

  QWidget* host = nullptr;
  QVBoxLayout* rows = nullptr;
  QLabel* info = nullptr;
  QStringList said;
};
