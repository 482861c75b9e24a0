#pragma once
// "Form": the outlines a photo can be cut to, each shown with a little drawing of itself,
// as a submenu of the page's right-click menu and as a row of buttons in a dialog. Choosing
// one cuts every selected photo to it as one undo step; clip-art keeps its box.

#include <QGroupBox>
#include <QIcon>
#include <span>

#include "engine/kinds/picture/picture_outline.h"

class QButtonGroup;
class QMenu;

namespace kartolino {

class DialogHost;

struct OutlineChoice {
  dtp::TPictureOutline Kind;
  const char* Name; // context "Outline"
};
// Every outline in the order the menu shows them, the plain rectangle first.
std::span<const OutlineChoice> OutlineChoices();

// The outline drawn small: filled in a soft colour with a dark edge, on a clear square.
QIcon OutlineIcon(dtp::TPictureOutline kind, int size = 32);

// Appends the submenu (object name "outlineMenu") to `menu`. Each time `menu` opens, the
// submenu is enabled only while a photo is selected and checks the first one's outline.
QMenu* AddOutlineMenu(QMenu* menu, DialogHost& host);

// The outlines as a row of checkable buttons showing their drawings, the name as tooltip
// (object names "outline0" … in the order of OutlineChoices()). A click cuts the selected
// photos, with the host's update guard honoured and held.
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
