#pragma once

// The engine's answers about how the project's files hang together: the files a change
// to one file reaches or that it depends on ("relate affects", "relate needs"), and
// every edge the machine has recorded ("relate list"). The readers take any array,
// keep the elements that carry their key members, and name the members they did not
// read; only a reply of another shape is refused, with one sentence.

#include <QList>
#include <QString>
#include <QStringList>

class QJsonDocument;

// One file an affects or needs answer names.
struct RelationTouched {
  QString id;       // the file as the record names it; never empty once read
  QString through;  // the file it is reached through
  int hops = 0;     // how many relations away; 0 when the answer gave no whole number
  QString why;
  QStringList unread;
};

// One recorded edge between two files.
struct RelationEdge {
  QString from;  // never empty once read
  QString kind;
  QString to;  // never empty once read
  QString at;
  QString by;
  QStringList unread;
};

// who names the question in the refusal ("relate affects", "relate needs"). The list is
// emptied first, also when the reply is refused.
bool ReadRelationTouched(const QJsonDocument& reply, const QString& who, QList<RelationTouched>& list, QString& why);
bool ReadRelationEdges(const QJsonDocument& reply, QList<RelationEdge>& list, QString& why);

// "directly" for one hop, else "%1 steps away".
QString RelationHopsText(const RelationTouched& touched);
