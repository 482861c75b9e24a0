#pragma once
// What the property dialogs need of the main window: the card, the update guard that keeps
// commands quiet while controls are being set, the enabling rule, the error box, the
// picture dialog for textures, and switching the document view's input off and on.

#include <QString>
#include <cstdint>

namespace dtp {
class TdtpDocument;
class TdtpShape;
} // namespace dtp

namespace kartolino {

class DialogHost {
public:
  virtual ~DialogHost() = default;
  virtual dtp::TdtpDocument& Card() = 0;
  // The update guard: while it is set, commands and guarded dialog actions do nothing.
  virtual bool UpdateGuard() const = 0;
  virtual void SetUpdateGuard(bool on) = 0;
  virtual void UpdateControls() = 0;
  virtual void ShowError(const QString& text) = 0;
  // The picture dialog for textures; an empty name when the user cancelled.
  virtual QString ChooseTexture() = 0;
  // Mouse and keyboard input of the document view.
  virtual void SetDocumentEnabled(bool enabled) = 0;
};

// Sets the update guard for a scope and clears it at the end, also when an error leaves it.
class GuardScope {
public:
  explicit GuardScope(DialogHost& host) : m_Host(host) { m_Host.SetUpdateGuard(true); }
  ~GuardScope() { m_Host.SetUpdateGuard(false); }
  GuardScope(const GuardScope&) = delete;
  GuardScope& operator=(const GuardScope&) = delete;

private:
  DialogHost& m_Host;
};

// A shape kept across events by its ID: found again on the current page of the same card, or
// null when it is no longer there (dialogs never touch a shape that left the page, nor a
// shape of another card that happens to have the same ID).
class ShapeRef {
public:
  ShapeRef() = default;
  explicit ShapeRef(const dtp::TdtpShape* shape);
  dtp::TdtpShape* Get(dtp::TdtpDocument& doc) const;
  bool IsSet() const { return m_ID != 0; }

private:
  int32_t m_ID = 0;
  uint64_t m_Card = 0;
};

} // namespace kartolino
