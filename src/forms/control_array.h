#pragma once
// A control array: element 0 (and any other designed element) comes from the form's design;
// Load(i) creates element i at run time as a copy of element 0's settings, hidden, stacked just
// above the element before it, so created elements stay low in the design's stacking. The elements are
// widgets owned by their container; the array only names them by index.

#include <QPointer>
#include <QtGlobal>
#include <algorithm>
#include <functional>
#include <vector>

#include "forms/control.h"

namespace forms {

template <class T>
class ControlArray {
 public:
  ControlArray() = default;
  ControlArray(const ControlArray&) = delete;
  ControlArray& operator=(const ControlArray&) = delete;

  // Adds a designed element (element 0, or another one the design carries).
  T& Design(int index, T* element) {
    Q_ASSERT(element && index >= 0 && !Exists(index));
    element->SetIndex(index);
    Slot(index) = {true, element, element};
    Wire(*element);
    return *element;
  }

  // Creates element index as a copy of element 0, hidden. Loading an element that exists returns it.
  T& Load(int index) {
    if (T* e = Find(index)) {
      qWarning("ControlArray::Load: element %d exists already", index);
      return *e;
    }
    T& first = at(0);
    if (index < 0) qFatal("ControlArray::Load: negative element %d", index);
    auto* e = new T(first.container());
    e->CopySettingsFrom(first);
    e->SetVisible(false);
    e->SetIndex(index);
    e->StackAbove(*Below(index));
    Slot(index) = {true, e, e};
    Wire(*e);
    return *e;
  }

  // Removes a created element; the widget is deleted once control returns to the event loop, so an
  // element may be removed from its own event handler.
  void Unload(int index) {
    if (index <= 0 || index >= static_cast<int>(elements_.size()) || !elements_[index].present) return;
    if (T* e = elements_[index].get()) {
      e->SetVisible(false);
      e->deleteLater();
    }
    elements_[index] = {};
  }

  bool Exists(int index) const { return Find(index) != nullptr; }
  T* Find(int index) const {
    if (index < 0 || index >= static_cast<int>(elements_.size())) return nullptr;
    return elements_[index].get();
  }
  // The element; asking for one that does not exist is a programming error (callers holding an
  // index from outside check it with Exists first), so it stops the program rather than guess.
  T& at(int index) const {
    T* e = Find(index);
    if (!e) qFatal("ControlArray: no element %d", index);
    return *e;
  }
  T& operator()(int index) const { return at(index); }
  int Count() const {
    int n = 0;
    for (const ElementSlot& s : elements_) n += s.present ? 1 : 0;
    return n;
  }
  int UBound() const {
    for (int i = static_cast<int>(elements_.size()) - 1; i >= 0; --i)
      if (elements_[i].present) return i;
    return -1;
  }

  // The array's event handlers, given the element's index; they reach every element, loaded ones too.
  void OnClick(std::function<void(int)> f) {
    click_ = std::move(f);
    RewireAll();
  }
  void OnMouseDown(std::function<void(int, int, int, double, double)> f) {
    down_ = std::move(f);
    RewireAll();
  }
  void OnMouseMove(std::function<void(int, int, int, double, double)> f) {
    move_ = std::move(f);
    RewireAll();
  }
  void OnMouseUp(std::function<void(int, int, int, double, double)> f) {
    up_ = std::move(f);
    RewireAll();
  }

 private:
  // The element a new one is stacked on: the nearest one with a lower index.
  T* Below(int index) const {
    for (int i = std::min(index, static_cast<int>(elements_.size())) - 1; i >= 0; --i)
      if (T* e = elements_[i].get()) return e;
    return &at(0);
  }
  void RewireAll() {
    for (ElementSlot& s : elements_)
      if (T* e = s.get()) Wire(*e);
  }
  void Wire(T& e) {
    const int i = e.Index();
    if (click_) e.Click = [f = click_, i] { f(i); };
    auto mouse = [i](const std::function<void(int, int, int, double, double)>& f) -> Control::MouseHandler {
      if (!f) return {};
      return [f, i](int b, int s, double x, double y) { f(i, b, s, x, y); };
    };
    if (down_) e.MouseDown = mouse(down_);
    if (move_) e.MouseMove = mouse(move_);
    if (up_) e.MouseUp = mouse(up_);
  }

  // An element that was loaded and not unloaded is present; its widget may have gone with its
  // container, and the index then names no control but still counts. The element is kept as
  // itself beside its guard, so that the many lookups of a hand need no cast back from QObject.
  struct ElementSlot {
    bool present = false;
    T* element = nullptr;
    QPointer<QObject> alive;
    T* get() const { return alive ? element : nullptr; }
  };
  ElementSlot& Slot(int index) {
    if (index >= static_cast<int>(elements_.size())) elements_.resize(index + 1);
    return elements_[index];
  }

  // Indexed by element number: looking an element up needs no search.
  std::vector<ElementSlot> elements_;
  std::function<void(int)> click_;
  std::function<void(int, int, int, double, double)> down_, move_, up_;
};

}  // namespace forms
