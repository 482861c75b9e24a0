/*
 * Converts between platform colours, QColor and gradient colours, and implements ColorBox, a combo
 * box of standard colours whose selection follows its stored colour. Store is the one place that
 * brings the list in line with m_Color: it adds, reuses or drops a top entry for a non-standard
 * colour, with signals blocked. SetColor and ShowColor call Store only when the colour changes,
 * and only SetColor emits colorChanged. A choice the user makes reaches IndexChosen, which either
 * takes the entry's colour or, for the custom entry, restores the list and runs the colour dialog
 * through ChooseColor.
 */
#include "app/ui/widgets/color_box.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>

#include "app/ui/widgets/dialog_helpers.h"

namespace kartolino {

QColor ToQColor(dtp::TColor color) {
  const auto rgb = static_cast<uint32_t>(dtp::ColorToRGB(color));
  // The low byte is red: 0x00336699 gives red 0x99, green 0x66, blue 0x33.
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

dtp::TColor FromQColor(const QColor& color) {
  const QColor c = color.toRgb();
  return static_cast<dtp::TColor>(static_cast<uint32_t>(c.red()) |
                                  (static_cast<uint32_t>(c.green()) << 8) |
                                  (static_cast<uint32_t>(c.blue()) << 16));
}

dtp::TColor32 ToColor32(dtp::TColor color) {
  return dtp::Color32FromColor(color);
}

dtp::TColor FromColor32(dtp::TColor32 color) {
  // Red is read from bits 16 to 23 and bits 24 and up are dropped, so 0xFF112233 becomes
  // 0x00332211.
  const uint32_t r = (color >> 16) & 0xFF, g = (color >> 8) & 0xFF, b = color & 0xFF;
  return static_cast<dtp::TColor>(r | (g << 8) | (b << 16));
}

namespace {

// Must stay Qt::UserRole, the role that addItem and insertItem store their userData under.
constexpr int kColorRole = Qt::UserRole;

QIcon Swatch(dtp::TColor color) {
  QPixmap pixmap(24, 14);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setPen(Qt::black);
  p.setBrush(ToQColor(color));
  // The outline stops one pixel short of the right and bottom edges so it fits inside the 24 by 14
  // pixmap, the same size setIconSize gives the list.
  p.drawRect(0, 0, pixmap.width() - 1, pixmap.height() - 1);
  return QIcon(pixmap);
}

QString OtherColorText(dtp::TColor color) {
  return ToQColor(color).name(QColor::HexRgb).toUpper();
}

} // namespace

QList<QPair<dtp::TColor, QString>> ColorBox::StandardColors() {
  // Translated on every call: the names follow the language loaded when a box is made.
  return {
      {0x000000, tr("Schwarz")},  {0x000080, tr("Kastanienbraun")}, {0x008000, tr("Grün")},
      {0x008080, tr("Olivgrün")}, {0x800000, tr("Marineblau")},     {0x800080, tr("Purpur")},
      {0x808000, tr("Blaugrün")}, {0x808080, tr("Grau")},           {0xC0C0C0, tr("Silber")},
      {0x0000FF, tr("Rot")},      {0x00FF00, tr("Hellgrün")},       {0x00FFFF, tr("Gelb")},
      {0xFF0000, tr("Blau")},     {0xFF00FF, tr("Fuchsia")},        {0xFFFF00, tr("Aquamarin")},
      {0xFFFFFF, tr("Weiß")},
  };
}

ColorBox::ColorBox(QWidget* parent, bool customEntry)
    : QComboBox(parent), m_CustomEntry(customEntry) {
  setIconSize(QSize(24, 14));
  for (const auto& [color, name] : StandardColors()) addItem(Swatch(color), name, color);
  if (m_CustomEntry) addItem(tr("Weitere Farben …"));
  // One row more than the entries made here, so the list still opens without scrolling once Store
  // puts an other-colour entry at the top.
  setMaxVisibleItems(count() + 1);
  // Called directly because m_Color already starts as clBlack, so SetColor would return early and
  // select nothing. It also runs before the connect, so IndexChosen is not called.
  Store(dtp::clBlack);
  connect(this, &QComboBox::currentIndexChanged, this, &ColorBox::IndexChosen);
}

int ColorBox::CustomEntryIndex() const {
  return m_CustomEntry ? count() - 1 : -1;
}

void ColorBox::Store(dtp::TColor color) {
  m_Color = color;
  const QSignalBlocker block(this);
  int index = -1;
  // Entry 0 is skipped while it holds an other colour, so a standard colour is found in its own
  // entry; the custom entry has no data and fails isValid.
  for (int i = m_HasOther ? 1 : 0; i < count(); ++i) {
    const QVariant data = itemData(i, kColorRole);
    if (data.isValid() && data.toInt() == color) {
      index = i;
      break;
    }
  }
  if (index >= 0) {
    if (m_HasOther) {
      removeItem(0);
      m_HasOther = false;
      // Removing entry 0 moves every entry up by one, so a match found at 5 is selected at 4.
      --index;
    }
  } else if (m_HasOther) {
    setItemText(0, OtherColorText(color));
    setItemIcon(0, Swatch(color));
    setItemData(0, color, kColorRole);
    index = 0;
  } else {
    insertItem(0, Swatch(color), OtherColorText(color), color);
    m_HasOther = true;
    index = 0;
  }
  setCurrentIndex(index);
}

void ColorBox::SetColor(dtp::TColor color) {
  if (color == m_Color) return;
  Store(color);
  emit colorChanged(color);
}

void ColorBox::ShowColor(dtp::TColor color) {
  if (color != m_Color) Store(color);
}

void ColorBox::IndexChosen(int index) {
  if (index < 0) return;
  if (index == CustomEntryIndex()) {
    // The list goes back to the box's colour; the dialog decides the new one.
    Store(m_Color);
    // m_Choosing stops a second dialog from opening if the custom entry is chosen again while one
    // is running.
    if (!m_Choosing) ChooseColor();
    return;
  }
  SetColor(itemData(index, kColorRole).toInt());
}

bool ColorBox::ChooseColor() {
  m_Choosing = true;
  dtp::TColor color = m_Color;
  const bool ok = RunColorDialog(this, color);
  m_Choosing = false;
  if (ok) SetColor(color);
  return ok;
}

void ColorBox::focusInEvent(QFocusEvent* event) {
  QComboBox::focusInEvent(event);
  if (IsEntering(event)) emit entered();
}

bool RunColorDialog(QWidget* parent, dtp::TColor& color) {
  QColorDialog dialog(ToQColor(color), parent);
  dialog.setWindowTitle(QCoreApplication::translate("Dialogs", "Farbe"));
  // On Cancel `color` is left as it was passed in.
  if (dialog.exec() != QDialog::Accepted) return false;
  color = FromQColor(dialog.selectedColor());
  return true;
}

} // namespace kartolino
