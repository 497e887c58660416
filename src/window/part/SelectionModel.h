#pragma once

// What is selected in one main window: bodies, faces, edges and vertices of bodies,
// sketch entities and model tree items, with the thing under the pointer as the
// preselection and a stack of kind filters that a tool may narrow for a while.

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

enum class SelectionKind { Body = 0, Face = 1, Edge = 2, Vertex = 3, SketchEntity = 4, TreeItem = 5 };

struct SelectionRef {
  SelectionKind kind = SelectionKind::Body;
  QString name;    // the body, the sketch, or the tree item's address
  int index = -1;  // face, edge, vertex or entity number; -1 for a body or tree item

  static SelectionRef Body(const QString& name);
  static SelectionRef Face(const QString& body, int number);
  static SelectionRef Edge(const QString& body, int number);
  static SelectionRef Vertex(const QString& body, int number);
  static SelectionRef SketchEntity(const QString& sketch, int number);
  static SelectionRef TreeItem(const QString& address);

  // "Bracket.Face3", "tree:<address>", ...
  QString Name() const;

  friend bool operator==(const SelectionRef& a, const SelectionRef& b) {
    return a.kind == b.kind && a.index == b.index && a.name == b.name;
  }
};

class SelectionModel : public QObject {
  Q_OBJECT

 public:
  enum class Pick { Replace = 0, Add = 1, Toggle = 2 };

  static constexpr int kAllKinds = 31;

  // The window's own model, made on first use as its direct child; null for null.
  static SelectionModel* For(QObject* window);
  // The filter bit of a kind; 0 for a kind that passes every filter.
  static int FilterBit(SelectionKind kind);
  static QString FilterName(int mask);

  explicit SelectionModel(QObject* parent = nullptr);

  const QList<SelectionRef>& Selection() const { return selection; }
  const std::optional<SelectionRef>& Preselection() const { return preselection; }
  int Filter() const { return filter; }
  const QList<int>& FilterStack() const { return filterStack; }

  bool Accepts(SelectionKind kind) const;
  // False, with nothing changed, when the filter refuses the reference's kind.
  bool Apply(const SelectionRef& ref, Pick pick);
  void Replace(const QList<SelectionRef>& refs);
  // Drops every selected reference, and the preselection, that the predicate refuses.
  void Keep(const std::function<bool(const SelectionRef&)>& keep);
  bool Remove(const SelectionRef& ref);
  void Clear();
  int CountOf(SelectionKind kind) const;
  bool SetPreselection(const SelectionRef& ref);
  void ClearPreselection();
  void SetFilter(int mask);
  void PushFilter(int mask);
  void PopFilter();
  // The selection in counted words ("1 body, 3 faces"); empty when nothing is selected.
  QString Summary() const;

 signals:
  void selectionChanged();
  void preselectionChanged();
  void filterChanged();

 private:
  QList<SelectionRef> selection;
  std::optional<SelectionRef> preselection;
  int filter = kAllKinds;
  QList<int> filterStack;
};
