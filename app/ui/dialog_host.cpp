/*
 * Runs the actions and openers of property dialogs under the update guard, and finds a shape again
 * by its ID and its card's serial. Both runners build the error report while the guard is held but
 * show it only after the guard is cleared.
 */
#include "app/ui/dialog_host.h"

#include <QDialog>

#include "app/card/card_objects.h"
#include "app/ui/widgets/dialog_helpers.h"
#include "engine/model/document.h"
#include "engine/model/shape.h"

namespace kartolino {

bool RunGuarded(DialogHost& host, const std::function<void()>& action) {
  if (host.UpdateGuard()) return false;
  ErrorReport error;
  try {
    GuardScope guard(host);
    action();
  } catch (const std::exception& e) {
    error = DescribeError(e);
  }
  // Success is judged by the report's text alone.
  if (error.Text.isEmpty()) return true;
  host.ShowError(error);
  return false;
}

void RunOpener(DialogHost& host, QDialog& dialog, const std::function<bool(dtp::TdtpShape*)>& load,
               ShowWhen when) {
  if (host.UpdateGuard() || dialog.isVisible()) return;
  ErrorReport error;
  {
    GuardScope guard(host);
    bool loaded = false;
    try {
      dtp::TdtpDocument& doc = host.Card();
      // Only the first selected shape is passed on; with nothing selected, load gets null.
      loaded = load(doc.SelectedCount() > 0 ? doc.SelectedShapes(0) : nullptr);
    } catch (const std::exception& e) {
      error = DescribeError(e);
    }
    if ((loaded && error.Text.isEmpty()) || when == ShowWhen::Always) {
      KeepPlace(dialog);
      dialog.show();
      dialog.raise();
    }
  }
  if (!error.Text.isEmpty()) host.ShowError(error);
}

ShapeRef::ShapeRef(const dtp::TdtpShape* shape)
    : m_ID(shape ? shape->ID() : 0),
      m_Card(shape && shape->Document() ? shape->Document()->Serial() : 0) {}

dtp::TdtpShape* ShapeRef::Get(dtp::TdtpDocument& doc) const {
  // For example, a shape with ID 7 kept on a card of serial 3 gives null once the document reports
  // serial 4, even if a shape with ID 7 is there.
  return doc.Serial() == m_Card ? dtp::card::FindShape(doc, m_ID) : nullptr;
}

} // namespace kartolino
