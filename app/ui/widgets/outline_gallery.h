#pragma once
// "Form": the outlines a photo can be cut to, each shown with a little drawing of itself.
// The right-click menu lists them as commands (OutlineEntries); the picture dialog shows
// them as a row of buttons.

#include <QGroupBox>
#include <QIcon>

#include "engine/kinds/picture/picture_outline.h"

class QButtonGroup;

namespace kartolino {

class DialogHost;

// The outline drawn small: filled in a soft colour with a dark edge, on a clear square.
QIcon OutlineIcon(dtp::TPictureOutline kind, int size = 32);

// The outlines as a row of checkable buttons showing their drawings, the command's menu
// text as tooltip (object names "outline0" … by TPictureOutline). A click cuts every
// selected photo, as one undo step, with the host's update guard honoured and held.
class OutlineGallery : public QGroupBox {
  Q_OBJECT
public:
  OutlineGallery(DialogHost& host, QWidget* parent = nullptr);
  // Shows the first selected photo's outline, or hides the row when no photo is selected.
  void Load();

private:
  DialogHost& m_Host;
  QButtonGroup* m_Buttons;
};

} // namespace kartolino
