#pragma once
// What the property dialogs need of the main window: the card, the update guard that keeps
// commands quiet while controls are being set, the enabling rule, the error box, the
// picture dialog for textures, and switching the document view's input off and on.

#include <QString>
#include <cstdint>
#include <functional>

#include "app/ui/error_messages.h"

class QDialog;
class QWidget;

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
  virtual void ShowError(const ErrorReport& error) = 0;
  // The picture dialog for textures, on top of `over` (the dialog asking); an empty name
  // when the user cancelled.
  virtual QString ChooseTexture(QWidget* over) = 0;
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

// An action of a property dialog that honours the update guard: nothing while it is set,
// else `action` runs holding it. What it raises goes to the error box once the guard is
// cleared; false then, and when the guard kept it from running.
bool RunGuarded(DialogHost& host, const std::function<void()>& action);

// The opener of a property dialog: nothing while the guard is set or the dialog is visible;
// else, holding the guard, `load` gets the first selected shape (null without one) and says
// whether it loaded it. The dialog is shown when it did, or in any case with `always`. An
// error of loading goes to the error box once the guard is cleared.
enum class ShowWhen { Loaded, Always };
void RunOpener(DialogHost& host, QDialog& dialog, const std::function<bool(dtp::TdtpShape*)>& load,
               ShowWhen when);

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
