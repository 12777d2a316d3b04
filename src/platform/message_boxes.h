#pragma once
#include <QString>

namespace platform {

// Modal OK boxes. Tests record them instead.
class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  virtual void Show(const QString& text, const QString& title = QString()) = 0;
};

class RealMessageBoxes final : public MessageBoxes {
 public:
  void Show(const QString& text, const QString& title) override;
};

}  // namespace platform
