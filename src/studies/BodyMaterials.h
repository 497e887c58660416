#pragma once

// The per-body material chooser of a study panel: for a part of two or more solids it
// lists the bodies through the engine's face listing, names each Solid<n> by a point
// inside it, lets a body be chosen and given its own card, says why the study cannot
// run yet, and hands the study plan one body per row. With one body it stands aside:
// the panel's material is for the whole part.

#include "records/BodyMaterial.h"
#include "records/LooseBodies.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>

class QComboBox;
class QLabel;
class QWidget;

class BodyMaterials : public QObject {
  Q_OBJECT

 public:
  struct Row {
    int number = 0;
    QString name;
    bool found = false;
    std::array<double, 3> insideMm{};
    QString why;
    QString card;
    // Where a card came from when it was not chosen here ("the stress study"); empty for
    // a card chosen in this study.
    QString cardFrom;
  };

  // The body box and the bodies line are made in the form widget, with hand ids from
  // the prefix (".material-body", ".bodies"); placing them is the panel's work.
  BodyMaterials(QWidget* form, QLabel* infoLine, QComboBox* materialBox, const QString& prefix, QObject* owner);

  void Reset();
  // The parts of a project left: their bodies go, and the cards kept for them with them;
  // opened again, the cards are the ones their study files give.
  void Forget();
  // The cards a listing of that part gives its bodies, each body known by its point
  // inside, as a study file read back names them; bodies listed already take theirs now.
  void KeepCards(const QString& part, const QList<BodyMaterial>& cards);
  // The cards another study of that part gives its bodies (from names it, as "the stress
  // study"): a body takes one only while it has none here, and only once, so that a card
  // taken away here stays away; the bodies line says where each came from.
  void OfferCards(const QString& part, const QList<BodyMaterial>& cards, const QString& from);
  // The project's folder renamed (an untitled project saved under its name): the parts
  // listed and kept are the same parts where they now are, and keep their bodies' cards.
  void FolderMoved(const QString& from, const QString& to);
  // A new subject: with more than one body the engine lists them (at most faces faces,
  // at least 1); one body is shown as the part, with the material box's choice.
  void Ask(const QString& part, int bodies, int faces);
  bool Pick(int n, QString& reason);
  bool PickByName(const QString& name, QString& reason);
  bool SelectRow(int row);
  int At() const;
  // Gives the chosen body the card; an empty card takes it away. With one body the box
  // shows the material box's choice again.
  void TakeCard(const QString& card);
  // The material box was filled again without a pick: one body's box shows its choice anew.
  void MaterialShown();
  // Whether the material box offers the card, as written or as the grade it is written from.
  bool CardOffered(const QString& card) const;
  QString Blocking(const QString& partName) const;
  QString StepText() const;
  // While some bodies have a card and others none: one line a body, its card or "not
  // set", so that the steps say which body still lacks one; empty otherwise.
  QStringList StepLinesPartly() const;
  QStringList Said() const;
  QList<BodyMaterial> Plan() const;
  // The bodies, by number, that none of the faces given by token reaches, through the
  // bodies touching it as the listing tells; empty when every body is reached or the
  // listing cannot tell (a face not in it, no listing).
  QList<int> Unreached(const QStringList& tokens) const;
  // The number (from 1) of the body a face given by token lies on, as the listing tells;
  // 0 when it cannot tell.
  int BodyOfFace(const QString& token) const;

  bool Listing() const { return listing; }
  int BodyCount() const { return bodyCount; }
  int RowCount() const { return int(rows.size()); }
  Row RowAt(int index) const { return index >= 0 && index < rows.size() ? rows[index] : Row(); }
  QComboBox* BodyBox() const { return bodyBox; }
  QLabel* BodiesLine() const { return bodiesLabel; }

 signals:
  void Changed();

 private:
  void Picked();
  void Note();
  // The listed bodies' cards, kept with their part before the rows are let go: a part
  // listed again (measured anew, or come back to) has the same bodies with the same cards.
  void KeepTheRowsCards();
  // Gives each row the card kept for the body with its point inside; true when one changed.
  bool TakeKeptCards();
  // The material box shows the chosen row's card again, the rows are noted and told of.
  void ShowTheRowsCard();

  QList<Row> rows;
  LooseListing listedFaces;
  int bodyCount = 0;
  bool listing = false;
  QString reason;
  QString part;
  QHash<QString, QList<BodyMaterial>> keptCards;
  // The bodies, by part and point inside, another study has offered a card to already.
  QHash<QString, QList<std::array<double, 3>>> offeredTo;
  // The folder renames since the start, in order: a listing asked before one answers of
  // the part where it now is.
  QList<QPair<QString, QString>> foldersMoved;
  // Each listing is numbered; only the latest one's answer is read, so a part revised
  // while its first listing ran never gets the older bodies back.
  int asked = 0;
  // The material box is being turned to the chosen body's card: what it then says is
  // that body's card shown, never a card given to it.
  bool showingCard = false;
  QComboBox* bodyBox = nullptr;
  QPointer<QComboBox> materialBox;
  QLabel* bodiesLabel = nullptr;
  QPointer<QLabel> infoLabel;
};
