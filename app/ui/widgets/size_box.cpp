/*
 * A font-size combo box whose list is refilled from the font database whenever the linked font box
 * changes family, while the text the user typed is kept. Size reads that text as a number in the
 * window's locale first, then in the C locale. Gaining the focus is reported through entered().
 */
#include "app/ui/widgets/size_box.h"

#include <QFocusEvent>
#include <QFontDatabase>
#include <QLocale>
#include <QSignalBlocker>

#include "app/ui/widgets/dialog_helpers.h"
#include "app/ui/widgets/font_box.h"

namespace kartolino {

SizeBox::SizeBox(FontBox* font, QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  // The list is filled before SetSize so that SetSize can select the matching item; with no font
  // box the empty family falls back to the standard sizes.
  SetFamily(font ? font->Family() : QString());
  SetSize(10);
  if (font)
    connect(font, &QFontComboBox::currentFontChanged, this,
            [this](const QFont& f) { SetFamily(f.family()); });
}

void SizeBox::SetFamily(const QString& family) {
  QList<int> sizes = family.isEmpty() ? QList<int>() : QFontDatabase::pointSizes(family);
  if (sizes.isEmpty()) sizes = QFontDatabase::standardSizes();
  const QString text = currentText();
  // The text is read before clear() wipes it and then restored, so a typed 11 stays even when the
  // family offers only 10 and 12 (findText gives -1 and no item is selected). The blocker keeps
  // the refill from emitting change signals.
  const QSignalBlocker block(this);
  clear();
  for (int s : sizes) addItem(QString::number(s));
  setCurrentIndex(findText(text));
  setEditText(text);
}

int SizeBox::Size() const {
  const QString text = currentText().trimmed();
  bool ok = false;
  // The window's number form first ("10,5" in German), then the point form.
  double value = locale().toDouble(text, &ok);
  if (!ok) value = QLocale::c().toDouble(text, &ok);
  if (!ok) return -1;
  // With a German locale "10,5" parses to 10.5, and qRound turns that into 11.
  return qRound(value);
}

void SizeBox::SetSize(int size) {
  const QString text = QString::number(size);
  const int index = findText(text);
  if (index >= 0) setCurrentIndex(index);
  setEditText(text);
}

void SizeBox::focusInEvent(QFocusEvent* event) {
  QComboBox::focusInEvent(event);
  if (IsEntering(event)) emit entered();
}

} // namespace kartolino
