/*
 * Implements the controls the property dialogs share: colour conversions, button rows, hints,
 * focus and placement helpers, the two gradient lists, a spin box, the colour box and its picker
 * button, a font box with samples, a size box tied to a font box and an eliding file-name label.
 * Each control that reports entering calls IsEntering in its focusInEvent and emits entered. The
 * colour box keeps its list in step with its stored colour through Store. The size box rebuilds
 * its sizes whenever its font box changes family, and the file label elides its stored name again
 * on every resize.
 */
#include "app/ui/widgets/dialog_widgets.h"

#include <QPushButton>

#include <QHBoxLayout>

#include <QAbstractItemView>
#include <QColorDialog>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>

#include "engine/kinds/effects/gradient_effect.h"

namespace kartolino {

// --- colours ------------------------------------------------------------------------------

QColor ToQColor(dtp::TColor color) {
  const auto rgb = static_cast<uint32_t>(dtp::ColorToRGB(color));
  // Red is the low byte: 0x00336699 gives red 0x99, green 0x66, blue 0x33.
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

dtp::TColor FromQColor(const QColor& color) {
  // toRgb runs first, so a colour held as HSV or CMYK still yields red, green and blue; the alpha
  // is never read.
  const QColor c = color.toRgb();
  return static_cast<dtp::TColor>(static_cast<uint32_t>(c.red()) |
                                  (static_cast<uint32_t>(c.green()) << 8) |
                                  (static_cast<uint32_t>(c.blue()) << 16));
}

dtp::TColor32 ToColor32(dtp::TColor color) {
  return dtp::Color32FromColor(color);
}

dtp::TColor FromColor32(dtp::TColor32 color) {
  // Bits 16 to 23 are red and bits 24 and up are dropped, so 0xFF112233 becomes 0x00332211.
  const uint32_t r = (color >> 16) & 0xFF, g = (color >> 8) & 0xFF, b = color & 0xFF;
  return static_cast<dtp::TColor>(r | (g << 8) | (b << 16));
}

QHBoxLayout* FootButtons(QWidget* parent, const char* okText, QPushButton*& ok,
                         QPushButton** cancel) {
  auto* row = new QHBoxLayout;
  row->addStretch();
  ok = new QPushButton(QCoreApplication::translate("Dialogs", okText), parent);
  ok->setObjectName("okButton");
  // Enter triggers OK; Cancel has autoDefault turned off so that it does not become the Enter
  // button when it has focus.
  ok->setDefault(true);
  row->addWidget(ok);
  if (cancel) {
    *cancel = new QPushButton(QCoreApplication::translate("Dialogs", "Abbrechen"), parent);
    (*cancel)->setObjectName("cancelButton");
    (*cancel)->setAutoDefault(false);
    row->addWidget(*cancel);
  }
  return row;
}

void SetHint(QWidget* widget, QString hint) {
  // Rich text ignores newlines, so a hint that starts with a tag gets <br> for each CR LF; a plain
  // hint gets a newline.
  if (hint.startsWith('<'))
    hint.replace("\r\n", "<br>");
  else
    hint.replace("\r\n", "\n");
  widget->setToolTip(hint);
}

QString TiledHint() {
  return QCoreApplication::translate(
      "Dialogs", "<b>Nebeneinander anordnen</b><br><br>Falls die gewählte Textur kleiner als das "
                 "Objekt ist, werden weitere<br>Grafiken eingefügt. Andernfalls wird die Grafik "
                 "auf die benötigte Größe<br>vergrößert.");
}

bool IsEntering(const QFocusEvent* event) {
  // Window activation and a closing popup return focus without the user moving to the control, so
  // only the other reasons count.
  return event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
}

namespace {

class EnterWatcher : public QObject {
public:
  EnterWatcher(QWidget* widget, std::function<void()> entered)
      : QObject(widget), m_Entered(std::move(entered)) {
    // The watcher is a child of the widget, so it and its callback are deleted together with the
    // widget.
    widget->installEventFilter(this);
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn && watched == parent() &&
        IsEntering(static_cast<QFocusEvent*>(event)))
      m_Entered();
    return false;
  }

private:
  std::function<void()> m_Entered;
};

} // namespace

void OnEntered(QWidget* widget, std::function<void()> entered) {
  new EnterWatcher(widget, std::move(entered));
}

Qt::WindowFlags ToolWindowFlags(bool closeButton) {
  Qt::WindowFlags flags =
      Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (closeButton) flags |= Qt::WindowCloseButtonHint;
  return flags;
}

namespace {

// Remembers where the dialog's contents were when it was hidden and puts them there again
// before it is shown. The contents' place is taken, not the frame's: window managers tell
// the frame late or not at all, and a frame position taken for a contents position moves
// the dialog down by its title bar each time it opens.
class PlaceKeeper : public QObject {
public:
  explicit PlaceKeeper(QWidget& dialog) : QObject(&dialog), m_Dialog(dialog) {
    setObjectName("placeKeeper");
    dialog.installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != &m_Dialog) return false;
    // Recorded only while the dialog is a top-level window, whose geometry is the contents without
    // the frame; restoring that rectangle does not shift the dialog down by its title bar.
    if (event->type() == QEvent::Hide && m_Dialog.isWindow()) {
      m_Place = m_Dialog.geometry().topLeft();
      m_Known = true;
    } else if (event->type() == QEvent::Show) {
      // Every show after the first recorded hide goes back to the recorded place at the current
      // size; before that the dialog is centred.
      m_Known ? m_Dialog.setGeometry(QRect(m_Place, m_Dialog.size())) : Centre();
    }
    return false;
  }

private:
  void Centre() {
    // A dialog given a size of its own keeps it.
    if (!m_Dialog.testAttribute(Qt::WA_Resized)) m_Dialog.adjustSize();
    // Wide enough for its whole title: the title bar's font is taken as the bold dialog
    // font, its buttons and margins as a fixed width.
    constexpr int kTitleBarExtra = 110;
    QFont titleFont = m_Dialog.font();
    titleFont.setBold(true);
    const int titleWidth =
        QFontMetrics(titleFont).horizontalAdvance(m_Dialog.windowTitle()) + kTitleBarExtra;
    // Example: a 200 pixel dialog whose bold title measures 150 pixels is widened to 260.
    if (m_Dialog.width() < titleWidth) m_Dialog.resize(titleWidth, m_Dialog.height());
    const QWidget* parent = m_Dialog.parentWidget() ? m_Dialog.parentWidget()->window() : nullptr;
    QRect over;
    // The parent window counts only when it is visible; otherwise the dialog uses the parent's
    // screen, or the primary screen without a parent, and with no screen at all it stays where it
    // is.
    if (parent && parent->isVisible()) {
      over = parent->geometry();
    } else {
      QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
      if (!screen) return;
      over = screen->availableGeometry();
    }
    // Example: over a rectangle centred at 600, 400, a 260 by 180 dialog gets its top-left corner
    // at 470, 310.
    m_Dialog.setGeometry(QRect(over.center() - QPoint(m_Dialog.width() / 2, m_Dialog.height() / 2),
                               m_Dialog.size()));
  }

  QWidget& m_Dialog;
  QPoint m_Place;
  bool m_Known = false;
};

} // namespace

void KeepPlace(QWidget& dialog) {
  // The object name that PlaceKeeper sets marks one already installed, so a second call adds no
  // second filter.
  if (dialog.findChild<QObject*>("placeKeeper", Qt::FindDirectChildrenOnly)) return;
  new PlaceKeeper(dialog);
}

// The engine's captions of the two gradient lists, for lupdate: shown translated in the
// context "Gradient" (a caption without a translation is shown as it is).
[[maybe_unused]] const char* const kGradientCaptions[] = {
    QT_TRANSLATE_NOOP("Gradient", "links"),
    QT_TRANSLATE_NOOP("Gradient", "oben"),
    QT_TRANSLATE_NOOP("Gradient", "diagonal oben"),
    QT_TRANSLATE_NOOP("Gradient", "diagonal unten"),
    QT_TRANSLATE_NOOP("Gradient", "links oben"),
    QT_TRANSLATE_NOOP("Gradient", "rechts oben"),
    QT_TRANSLATE_NOOP("Gradient", "links unten"),
    QT_TRANSLATE_NOOP("Gradient", "rechts unten"),
    QT_TRANSLATE_NOOP("Gradient", "Mitte"),
    QT_TRANSLATE_NOOP("Gradient", "Farbe1 -> Farbe2"),
    QT_TRANSLATE_NOOP("Gradient", "Farbe2 -> Farbe1"),
    QT_TRANSLATE_NOOP("Gradient", "Farbe1 -> Farbe2 -> Farbe1"),
    QT_TRANSLATE_NOOP("Gradient", "Farbe2 -> Farbe1 -> Farbe2"),
};

QComboBox* GradientMethodList(QWidget* parent) {
  auto* list = new QComboBox(parent);
  // Items follow the order of kGradientFillMethods, so a list index is an index into that array.
  for (const auto& choice : dtp::kGradientFillMethods)
    list->addItem(QCoreApplication::translate("Gradient", choice.Caption));
  return list;
}

QComboBox* GradientDirectionList(QWidget* parent) {
  auto* list = new QComboBox(parent);
  // Items follow the order of kGradientDirections, so a list index is an index into that array.
  for (const auto& choice : dtp::kGradientDirections)
    list->addItem(QCoreApplication::translate("Gradient", choice.Caption));
  return list;
}

// --- spin box -----------------------------------------------------------------------------

SpinBox::SpinBox(double minimum, double maximum, double step, int decimals, double initial,
                 QWidget* parent)
    : QDoubleSpinBox(parent) {
  setRange(minimum, maximum);
  setSingleStep(step);
  setDecimals(decimals);
  // The initial value is set last, so it is clamped into the range and rounded to the number of
  // decimals set just before.
  setValue(initial);
  // Typed numbers act at once, as the arrows do.
  setKeyboardTracking(true);
  // Text that is invalid or out of range when editing ends is replaced by the nearest allowed
  // value.
  setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

void SpinBox::focusInEvent(QFocusEvent* event) {
  QDoubleSpinBox::focusInEvent(event);
  if (IsEntering(event)) emit entered();
}

// --- colour box ---------------------------------------------------------------------------

namespace {

constexpr int kColorRole = Qt::UserRole;

QIcon Swatch(dtp::TColor color) {
  QPixmap pixmap(24, 14);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setPen(Qt::black);
  p.setBrush(ToQColor(color));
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
  // Each entry keeps its colour as item data under Qt::UserRole, the role that kColorRole reads.
  for (const auto& [color, name] : StandardColors()) addItem(Swatch(color), name, color);
  if (m_CustomEntry) addItem(tr("Weitere Farben …"));
  // One row more than the entries made here, so the list still opens without scrolling once Store
  // inserts an other-colour entry at the top.
  setMaxVisibleItems(count() + 1);
  // SetColor would return early because m_Color starts as clBlack, so Store is called directly to
  // select the matching entry. The connect comes after it, so IndexChosen does not run here.
  Store(dtp::clBlack);
  connect(this, &QComboBox::currentIndexChanged, this, &ColorBox::IndexChosen);
}

int ColorBox::CustomEntryIndex() const {
  // An other-colour entry is only ever inserted at index 0, so the custom entry always stays last.
  return m_CustomEntry ? count() - 1 : -1;
}

void ColorBox::Store(dtp::TColor color) {
  m_Color = color;
  // Blocks currentIndexChanged while entries are changed and selected, so Store never calls back
  // into IndexChosen.
  const QSignalBlocker block(this);
  int index = -1;
  // Entry 0 is skipped while it is the other-colour entry; the custom entry has no data and fails
  // isValid.
  for (int i = m_HasOther ? 1 : 0; i < count(); ++i) {
    const QVariant data = itemData(i, kColorRole);
    if (data.isValid() && data.toInt() == color) {
      index = i;
      break;
    }
  }
  if (index >= 0) {
    if (m_HasOther) {
      // A standard colour no longer needs the top entry. Removing it moves every entry up by one,
      // so a match found at 5 is selected at 4.
      removeItem(0);
      m_HasOther = false;
      --index;
    }
  } else if (m_HasOther) {
    // The existing top entry is reused for the new other colour, so there is never a second one.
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
  // Equal colours return before Store, so colorChanged fires only when the colour really changes.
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
  // Every entry except the custom one carries a colour, so toInt gives the colour of the chosen
  // entry.
  SetColor(itemData(index, kColorRole).toInt());
}

bool ColorBox::ChooseColor() {
  m_Choosing = true;
  // The dialog starts from the box's colour, and the copy changes only on OK.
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
  // On Cancel `color` stays as it was passed in.
  if (dialog.exec() != QDialog::Accepted) return false;
  color = FromQColor(dialog.selectedColor());
  return true;
}

ColorPicker::ColorPicker(ColorBox* box, QWidget* parent) : QToolButton(parent), m_Box(box) {
  setText("...");
  setToolTip(tr("Farbe wählen"));
  // The button is reached by Tab but a click does not focus it, so clicking leaves focus on the
  // control beside it.
  setFocusPolicy(Qt::TabFocus);
  connect(this, &QToolButton::clicked, this, [this] { Pick(); });
}

bool ColorPicker::Pick() {
  dtp::TColor color = m_Box->Color();
  if (!RunColorDialog(this, color)) return false;
  // SetColor emits colorChanged only when the colour differs, while picked is emitted after every
  // OK.
  m_Box->SetColor(color);
  emit picked();
  return true;
}

// --- fonts --------------------------------------------------------------------------------

namespace {

// Point size of the "Abc" sample drawn for each family; paint and sizeHint both use it, so each
// row is tall enough for its sample.
constexpr int kExamplePoints = 16;

// Each family: its name in the dialog's font, then "Abc" in the family itself.
class FontFamilyDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString family = opt.text;
    // The text is cleared so the style draws only the item's background and selection; the name
    // and the sample are drawn by hand below.
    opt.text.clear();
    QStyle* style = opt.widget ? opt.widget->style() : nullptr;
    if (style) style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
    painter->save();
    const bool selected = option.state & QStyle::State_Selected;
    // The pen follows the selection state, so the text stays readable on the highlight.
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    // Inset by 4 pixels on each side; the name is left-aligned and the sample right-aligned within
    // the same rectangle.
    QRect r = option.rect.adjusted(4, 0, -4, 0);
    painter->setFont(option.font);
    painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter, family);
    QFont example(family);
    example.setPointSize(kExamplePoints);
    painter->setFont(example);
    painter->drawText(r, Qt::AlignRight | Qt::AlignVCenter, "Abc");
    // Restores the painter's pen and font before the next item is drawn.
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    QFont example(index.data(Qt::DisplayRole).toString());
    example.setPointSize(kExamplePoints);
    const QFontMetrics metrics(example);
    // Each row is at least as tall as the sample line plus 2 pixels, and wider by the sample's
    // width plus 16 pixels, so the name and the sample do not overlap.
    size.setHeight(std::max(size.height(), metrics.height() + 2));
    size.setWidth(size.width() + metrics.horizontalAdvance("Abc") + 16);
    return size;
  }
};

} // namespace

FontBox::FontBox(QWidget* parent) : QFontComboBox(parent) {
  // The delegate is parented to the box, which deletes it along with itself.
  view()->setItemDelegate(new FontFamilyDelegate(this));
}

bool FontBox::SetFamily(const QString& family) {
  // The match ignores case, and the font is set with the database's own spelling; with no match
  // the current font stays and the call returns false.
  for (const QString& f : QFontDatabase::families()) {
    if (f.compare(family, Qt::CaseInsensitive) == 0) {
      setCurrentFont(QFont(f));
      return true;
    }
  }
  return false;
}

void FontBox::focusInEvent(QFocusEvent* event) {
  QFontComboBox::focusInEvent(event);
  if (IsEntering(event)) emit entered();
}

SizeBox::SizeBox(FontBox* font, QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  // Sizes the user types are not added to the list.
  setInsertPolicy(QComboBox::NoInsert);
  // Without a font box, the empty family makes SetFamily fall back to the standard sizes.
  SetFamily(font ? font->Family() : QString());
  SetSize(10);
  if (font)
    connect(font, &QFontComboBox::currentFontChanged, this,
            [this](const QFont& f) { SetFamily(f.family()); });
}

void SizeBox::SetFamily(const QString& family) {
  // A family for which the database gives no sizes also gets the standard sizes.
  QList<int> sizes = family.isEmpty() ? QList<int>() : QFontDatabase::pointSizes(family);
  if (sizes.isEmpty()) sizes = QFontDatabase::standardSizes();
  const QString text = currentText();
  // Signals stay blocked while the list is rebuilt, so clearing and refilling it report no
  // changes.
  const QSignalBlocker block(this);
  clear();
  for (int s : sizes) addItem(QString::number(s));
  setCurrentIndex(findText(text));
  // The earlier text is put back, so a typed size missing from the new list is kept; findText
  // returns -1 for it, so no entry is selected.
  setEditText(text);
}

int SizeBox::Size() const {
  const QString text = currentText().trimmed();
  bool ok = false;
  // The window's number form first ("10,5" in German), then the point form.
  double value = locale().toDouble(text, &ok);
  // Example: "10,5" under a German locale is 10.5, which qRound makes 11. Text that fails both
  // parsers, empty text included, gives -1.
  if (!ok) value = QLocale::c().toDouble(text, &ok);
  if (!ok) return -1;
  return qRound(value);
}

void SizeBox::SetSize(int size) {
  const QString text = QString::number(size);
  const int index = findText(text);
  // A size that is not in the list only sets the edit text.
  if (index >= 0) setCurrentIndex(index);
  setEditText(text);
}

void SizeBox::focusInEvent(QFocusEvent* event) {
  QComboBox::focusInEvent(event);
  if (IsEntering(event)) emit entered();
}

// --- file label ---------------------------------------------------------------------------

FileLabel::FileLabel(QWidget* parent) : QLabel(parent) {
  // Plain text, so a file name containing '<' is never taken as rich text.
  setTextFormat(Qt::PlainText);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void FileLabel::SetFileName(const QString& fileName) {
  m_FileName = fileName;
  setToolTip(fileName);
  // The size hint depends on the file name, so the layout is told to ask for it again.
  updateGeometry();
  Elide();
}

QSize FileLabel::minimumSizeHint() const {
  const QFontMetrics metrics = fontMetrics();
  // Room for the "..." elision marker plus 4 pixels.
  return QSize(metrics.horizontalAdvance("...") + 4, metrics.height());
}

QSize FileLabel::sizeHint() const {
  const QFontMetrics metrics = fontMetrics();
  const int wanted = metrics.horizontalAdvance(m_FileName) + 4;
  // Example: a name 300 pixels wide asks for 240, and one 50 pixels wide asks for 100.
  return QSize(std::clamp(wanted, 100, 240), metrics.height());
}

void FileLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  Elide();
}

void FileLabel::Elide() {
  // Elides in the middle to the current contents width, with max keeping the width from going
  // below 0; the full name stays available as the tooltip.
  const int room = std::max(0, contentsRect().width());
  setText(fontMetrics().elidedText(m_FileName, Qt::ElideMiddle, room));
}

} // namespace kartolino
