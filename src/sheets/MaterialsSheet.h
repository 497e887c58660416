#pragma once

// The materials library page: every material card the engine knows on this
// machine, grouped as the library groups them, with a search, a filter to the cards
// the study in front can use, the detail of the chosen card, the form that adds or
// edits a card of the user's own, and the MatML import. The window never writes a
// card itself: the engine does, and the page reads the library again.

#include "common/MaterialsRecord.h"
#include "sheets/MaterialFields.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>

struct EngineReply;
class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;

class MaterialsSheet : public QWidget {
  Q_OBJECT

 public:
  explicit MaterialsSheet(QWidget* parent);
  ~MaterialsSheet() override;

  // Library list, tree and filters.
  void SetStudy(const QString& label, const QStringList& names);
  bool StudyFilterOn() const;
  void SetStudyFilter(bool on);
  void Find(const QString& text);
  const MaterialEntry* Chosen() const;
  int CardsAnswerNothing() const;
  int CardsThermalNotElastic() const;
  int CardsOwn() const;
  int CardsShown() const;
  int FamiliesShown() const;
  void AskLibrary();
  // The answer to the latest list: read, listed and filtered.
  void TakeLibrary(const EngineReply& reply);
  void PopulateList();
  void ApplyFilter();

  // The chosen card's detail.
  void SelectCard(const QString& name);
  void AskCard(const QString& name);
  void DrawDetail();

  // For the model's hand.
  QString InfoLine() const;
  QString WhatItSays() const;
  bool FocusControl(const QString& name, QString& said);
  bool SetControl(const QString& name, const QString& value, QString& said);
  bool PickCard(const QString& card, QString& said);

  // The card form.
  void OpenNewForm();
  bool PressEditCard(QString& why);
  void EnterEdit(const MaterialEntry& entry);
  void CancelEdit();
  void ShowForm(bool show);
  void NoteWriteReadiness();
  void NoteButtons();
  QList<QString> BuildAddArgs() const;
  QList<QString> BuildEditArgs(QList<QString>& changed) const;
  void PressWrite();
  bool PressWriteCard(QString& why);

  // The MatML import.
  void PressImport();
  bool ImportMatml(const QString& path, QString& why);

  // State a test or the window reads.
  bool LibraryAnswered() const { return libraryAnswered_; }
  QString LibraryReason() const { return libraryReason_; }
  const QList<MaterialEntry>& Entries() const { return entries_; }
  bool CardWaiting() const { return cardWaiting_; }
  const MaterialCard& Card() const { return card_; }
  QString CardRefusal() const { return cardRefusal_; }
  QString ChosenCard() const { return chosen_; }
  bool Writing() const { return writing_; }
  bool Importing() const { return importing_; }
  QString WriteStatus() const { return writeStatus_; }
  QString ImportStatus() const { return importStatus_; }
  QStringList DetailSaid() const { return detailSaid_; }

 signals:
  void AssignWanted(const QString& card);

 private:
  void BuildForm(QVBoxLayout* column);
  QWidget* SpinRow(QVBoxLayout* layout, const QString& objectName, const QString& label, QDoubleSpinBox*& box,
                   const QString& unit, double maximum, int decimals, const QString& reason);
  void OnCurrentRow(QTreeWidgetItem* item);
  void SetInfo(const QString& text, const QColor& colour);
  void Refusal(QVBoxLayout* layout, const QString& objectName, const QString& heading, const QString& sentence);
  void Heading(QVBoxLayout* layout, const QString& text);
  QLabel* Row(QVBoxLayout* layout, const QString& name, const QString& value, const QColor& colour);
  QLabel* ReasonedRow(QVBoxLayout* layout, const QString& objectName, const QString& name, const QString& value,
                      const QString& reason, const QColor& colour);
  // The name being written refused as an operand, or empty when it may go to the engine.
  QString NameRefusal() const;
  const MaterialEntry* FirstEntryNamed(const QString& name) const;
  // The list's column is at least as wide as every column of the card tree with its header.
  void FitListColumn();

  // Widgets.
  QLabel* summary_ = nullptr;
  QLineEdit* search_ = nullptr;
  QCheckBox* studyOnly_ = nullptr;
  QWidget* listColumn_ = nullptr;
  QTreeWidget* tree_ = nullptr;
  QPushButton* assign_ = nullptr;
  QScrollArea* detailScroll_ = nullptr;
  QWidget* detailContent_ = nullptr;
  QPushButton* newCard_ = nullptr;
  QWidget* editHolder_ = nullptr;
  QPushButton* edit_ = nullptr;
  QWidget* importHolder_ = nullptr;
  QPushButton* import_ = nullptr;
  QLabel* imported_ = nullptr;
  QWidget* detail_ = nullptr;
  QVBoxLayout* detailRows_ = nullptr;
  QLabel* info_ = nullptr;

  // Form widgets.
  QWidget* form_ = nullptr;
  QLabel* formHeading_ = nullptr;
  QLineEdit* name_ = nullptr;
  QLineEdit* description_ = nullptr;
  std::array<QDoubleSpinBox*, 9> boxes_{};
  std::array<QWidget*, 9> boxRows_{};
  QWidget* saveHolder_ = nullptr;
  QPushButton* save_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QLabel* writeStatusLine_ = nullptr;
  QLabel* writtenLine_ = nullptr;

  // Library state.
  QList<MaterialEntry> entries_;
  QHash<QString, int> firstByName_;
  bool libraryAnswered_ = false;
  QString libraryReason_;
  QString searchText_;
  QString chosen_;
  QStringList studyNames_;
  // Each list ask is numbered; only the answer to the latest is drawn.
  int listAsk_ = 0;

  // Card state.
  QString heldCard_;
  bool cardWaiting_ = false;
  MaterialCard card_;
  QString cardRefusal_;
  QStringList detailSaid_;

  // Form state.
  bool editing_ = false;
  MaterialEntry edited_;
  // The value each box held right after EnterEdit loaded it; NaN where the card has
  // no such field or its value does not fit the box (that field is then left alone).
  std::array<double, 9> loaded_{};
  bool writing_ = false;
  QString writingName_;
  QString writeStatus_;
  // The last figure a box of the form refused, said until the person types again.
  QString figureRefused_;

  // Import state.
  bool importing_ = false;
  QString importStatus_;
};
