#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

// Facts about the part in hand, as free functions over plain values: the spec tree's
// addresses and number fields, the subshapes and faces the part session names, its
// measurements and the body kinds. Nothing here keeps state or shows anything.

// ---------------------------------------------------------------------------
// Spec tree addresses and node fields
//
// A part spec holds its tree of nodes in "solid". A node is an object with a
// non-empty text "kind"; its node members ("a", "b", "of" and any other key holding
// a node) are addressed by dotted keys: solid, solid.a, solid.a.of. A field is
// addressed by its node's address and its key (solid.a.radiusMm), with the element's
// index for a list of numbers (solid.a.sizeMm[2]). A search that finds nothing gives
// an empty result, never a message.

// One number field of a node.
struct PartField {
  QString label;    // radiusMm, or sizeMm[0] for a list element
  QString address;  // solid.a.radiusMm, solid.a.sizeMm[0]
  QString value;    // the number with at most 12 significant digits
};

// True for an object whose "kind" is a non-empty text.
bool IsSolidNode(const QJsonValue& value);

// The node at a node address, or an empty object.
QJsonObject NodeAt(const QJsonObject& spec, const QString& address);

// The keys of the node's node members: a, b, of first, then the others in code-unit
// order.
QStringList ShapeMembersOf(const QJsonObject& node);

// The leftmost leaf under a node whose address is known, or an empty text.
QString FirstBodyUnder(const QJsonObject& node, const QString& address);
// The address of the spec's first body, or an empty text.
QString FirstBodyAddress(const QJsonObject& spec);

// The address of the first node (pre-order) under node equal to target, or empty.
QString AddressUnder(const QJsonObject& node, const QJsonObject& target, const QString& address);
// The address of the first node of the spec equal to node, or an empty text.
QString AddressOfNode(const QJsonObject& spec, const QJsonObject& node);

// The number fields of one node, its own fields first (in key order), then atMm and
// rotateDeg.
QList<PartField> FieldsOfNode(const QJsonObject& node, const QString& address);
