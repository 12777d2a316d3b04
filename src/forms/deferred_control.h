#pragma once
// A windowed control built the first time it is used rather than with its window: building some
// controls costs what the window's start-up need not wait for (a line edit lays its text out in a
// resolved font, which sets up the whole font database).

#include <QWidget>
#include <functional>

#include "forms/control.h"

namespace forms {

// Keeps a windowed control's place until the control is built: its geometry, its visibility and
// its rank in the stacking. A bare widget that draws nothing and takes no mouse.
class StandIn : public ControlWidget<QWidget> {
 public:
  explicit StandIn(Container* container) : ControlWidget<QWidget>(container, Layer::Windowed) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  // The control built in this one's place takes over its geometry, visibility and stacking.
  void HandOver(Control& built) {
    built.Move(Left(), Top(), Width(), Height());
    built.SetVisible(Visible());
    built.StackAbove(*this);
  }

 protected:
  void ApplyColors() override {}
};

// Reads like a pointer to the control; any use through it builds the control first.
template <class T>
class Deferred {
 public:
  Deferred() = default;
  Deferred(const Deferred&) = delete;
  Deferred& operator=(const Deferred&) = delete;

  // Where the control will stand and what is done to it once built (its design settings).
  void Prepare(Container* container, std::function<void(T&)> setup) {
    container_ = container;
    setup_ = std::move(setup);
    stand_in_ = new StandIn(container);
  }
  bool Built() const { return built_ != nullptr; }
  // The place, size and visibility set here reach the control without building it.
  Control& Slot() const {
    if (built_) return *built_;
    return *stand_in_;
  }

  T* get() const {
    if (!built_) Build();
    return built_;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  operator T*() const { return get(); }

 private:
  void Build() const {
    built_ = new T(container_);
    if (setup_) setup_(*built_);
    stand_in_->HandOver(*built_);
    delete stand_in_;
    stand_in_ = nullptr;
  }

  Container* container_ = nullptr;
  std::function<void(T&)> setup_;
  // Owned by the container's widget, as the control is once built.
  mutable StandIn* stand_in_ = nullptr;
  mutable T* built_ = nullptr;
};

}  // namespace forms
