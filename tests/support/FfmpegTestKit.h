#pragma once

// A stand-in ffmpeg for the video tests: "-encoders" prints the given listing; any
// other run reads its standard input to the end, writes it (keep) or the two bytes
// "v\n" to its last argument, and ends with the given code.

#include <QFile>
#include <QString>
#include <QTemporaryDir>

inline QString WriteTestFfmpeg(const QTemporaryDir& folder, const QString& listing, int code, bool keep) {
  const QString path = folder.filePath(QStringLiteral("ffmpeg"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return QString();
  file.write(QStringLiteral("#!/bin/sh\n"
                            "if [ \"$2\" = \"-encoders\" ]; then printf '%1\\n'; exit 0; fi\n"
                            "for last; do :; done\n"
                            "%2\n"
                            "exit %3\n")
                 .arg(listing, keep ? QStringLiteral("cat > \"$last\"") : QStringLiteral("cat > /dev/null; echo v > \"$last\""))
                 .arg(code)
                 .toUtf8());
  file.close();
  file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
  return path;
}

// What the real ffprobe, found beside the real ffmpeg on the PATH, says of a video's
// video streams: one object per stream with "codec_name", "width", "height",
// "avg_frame_rate" and "nb_read_frames" (frames are counted by decoding them). Empty
// when ffprobe is not there or does not answer; why says which.
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

inline QJsonArray ProbeVideoStreams(const QString& path, QString& why) {
  const QString ffprobe = QStandardPaths::findExecutable(QStringLiteral("ffprobe"));
  if (ffprobe.isEmpty()) {
    why = QStringLiteral("ffprobe is not on the PATH; ./dev installs ffmpeg, which brings it");
    return {};
  }
  QProcess probe;
  probe.start(ffprobe, {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
                        QStringLiteral("-select_streams"), QStringLiteral("v"), QStringLiteral("-show_entries"),
                        QStringLiteral("stream=codec_name,width,height,avg_frame_rate,nb_read_frames"),
                        QStringLiteral("-of"), QStringLiteral("json"), path});
  if (!probe.waitForFinished(120000) || probe.exitCode() != 0) {
    why = QStringLiteral("ffprobe did not read %1: %2").arg(path, QString::fromUtf8(probe.readAllStandardError()));
    return {};
  }
  return QJsonDocument::fromJson(probe.readAllStandardOutput()).object().value(QStringLiteral("streams")).toArray();
}

inline QString Sha256OfFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QString();
  QCryptographicHash hash(QCryptographicHash::Sha256);
  hash.addData(&file);
  return QString::fromLatin1(hash.result().toHex());
}
