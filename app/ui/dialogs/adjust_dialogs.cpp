/*
 * Four property dialogs act on the selection: the wave and the curve of text, brightness and
 * colour effects of pictures, and opacity. Each dialog opens through RunOpener, whose Load fills
 * the boxes from the first selected shape. After that, each change of a box writes to every
 * suitable selected shape. Loading happens while the update guard is set, so the box signals it
 * fires reach RunGuarded and do nothing. The opacity box skips the guard and is loaded with its
 * signal blocked instead. The wave dialog also saves its target's values when shown and puts them
 * back on "Abbrechen".
 */
#include "app/ui/dialogs/adjust_dialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <exception>
#include <vector>

#include "app/card/card_objects.h"
#include "app/ui/widgets/dialog_widgets.h"
#include "engine/kinds/effects/color_effects.h"
#include "engine/kinds/text/polygon_text.h"
#include "engine/model/document.h"
#include "engine/model/shape.h"

namespace kartolino {

namespace {

// Shows the error box directly, outside RunGuarded and RunOpener.
void ReportError(DialogHost& host, const std::exception& e) {
  host.ShowError(DescribeError(e));
}

// The arguments follow SpinBox's constructor: range, step, number of decimals, then the starting
// value.
SpinBox* MakeBox(const char* name, double minimum, double maximum, double step, int decimals,
                 double initial, QWidget* parent) {
  auto* box = new SpinBox(minimum, maximum, step, decimals, initial, parent);
  box->setObjectName(name);
  return box;
}

} // namespace

// ---------------------------------------------------------------------------------------
// "Wellenförmiger Text"

WaveDialog::WaveDialog(DialogHost& host, QWidget* parent)
    : QDialog(parent, ToolWindowFlags(false)), m_Host(host) {
  setObjectName("waveDialog");
  setWindowTitle(tr("Wellenförmiger Text"));
  setModal(false);
  // Amplitudes run from 0 to 10 and lengths from 0 to 200, with two decimals. A new dialog starts
  // with a wave in X only (amplitude 2, length 20).
  m_XAmplitude = MakeBox("waveXAmplitude", 0, 10, 1, 2, 2, this);
  m_XLength = MakeBox("waveXLength", 0, 200, 1, 2, 20, this);
  m_YAmplitude = MakeBox("waveYAmplitude", 0, 10, 1, 2, 0, this);
  m_YLength = MakeBox("waveYLength", 0, 200, 1, 2, 0, this);
  QHBoxLayout* buttons = FootButtons(this, QT_TRANSLATE_NOOP("Dialogs", "OK"), m_Ok, &m_Cancel);
  // A change in any one of the four boxes writes all four values, so each selected wavy text gets
  // the whole wave at once.
  for (SpinBox* box : {m_XAmplitude, m_XLength, m_YAmplitude, m_YLength})
    connect(box, &SpinBox::valueChanged, this, [this] { Apply(); });
  connect(m_Ok, &QPushButton::clicked, this, &QDialog::accept);
  // Cancel goes through the overridden reject so the saved values come back; OK only closes,
  // keeping what was applied.
  connect(m_Cancel, &QPushButton::clicked, this, &WaveDialog::reject);

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(tr("Amplitude:"), this), 0, 1);
  grid->addWidget(new QLabel(tr("Länge:"), this), 0, 2);
  grid->addWidget(new QLabel(tr("Welle in X:"), this), 1, 0);
  grid->addWidget(m_XAmplitude, 1, 1);
  grid->addWidget(m_XLength, 1, 2);
  grid->addWidget(new QLabel(tr("Welle in Y:"), this), 2, 0);
  grid->addWidget(m_YAmplitude, 2, 1);
  grid->addWidget(m_YLength, 2, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);
}

void WaveDialog::Open() {
  RunOpener(
      m_Host, *this, [this](dtp::TdtpShape* s) { return Load(s); }, ShowWhen::Loaded);
}

bool WaveDialog::Load(dtp::TdtpShape* shape) {
  auto* wavy = dynamic_cast<dtp::TdtpWavyText*>(shape);
  if (!wavy) return false;
  // The target is kept before the boxes are set, because showEvent, which follows a successful
  // load in RunOpener, reads its values from this target.
  m_Target = ShapeRef(wavy);
  // These setValue calls fire valueChanged, but RunOpener holds the update guard, so Apply returns
  // at once and nothing is written back.
  m_XAmplitude->setValue(wavy->WaveX().Amplitude());
  m_XLength->setValue(wavy->WaveX().WaveLength());
  m_YAmplitude->setValue(wavy->WaveY().Amplitude());
  m_YLength->setValue(wavy->WaveY().WaveLength());
  return true;
}

void WaveDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return; // the window coming back, not the dialog being shown
  // Showing saves the wave target's values for "Abbrechen".
  m_HasSaved = false;
  // If the target has left the page, nothing is saved and Cancel restores nothing.
  if (const auto* wavy = dynamic_cast<dtp::TdtpWavyText*>(m_Target.Get(m_Host.Card()))) {
    m_Saved = {wavy->WaveX().Amplitude(), wavy->WaveX().WaveLength(), wavy->WaveY().Amplitude(),
               wavy->WaveY().WaveLength()};
    m_HasSaved = true;
  }
}

void WaveDialog::Apply() {
  RunGuarded(m_Host, [this] {
    // The values are read from the boxes at the moment of the change. Shapes that are not wavy
    // text are skipped.
    const auto xAmplitude = static_cast<float>(m_XAmplitude->value());
    const auto xLength = static_cast<float>(m_XLength->value());
    const auto yAmplitude = static_cast<float>(m_YAmplitude->value());
    const auto yLength = static_cast<float>(m_YLength->value());
    dtp::card::ForEachSelected(m_Host.Card(), [&](dtp::TdtpShape* s) {
      auto* wavy = dynamic_cast<dtp::TdtpWavyText*>(s);
      if (!wavy) return;
      wavy->WaveX().SetAmplitude(xAmplitude);
      wavy->WaveX().SetWaveLength(xLength);
      wavy->WaveY().SetAmplitude(yAmplitude);
      wavy->WaveY().SetWaveLength(yLength);
    });
  });
}

void WaveDialog::Restore() {
  if (!m_HasSaved) return;
  // Only a target still on the page is touched.
  auto* wavy = dynamic_cast<dtp::TdtpWavyText*>(m_Target.Get(m_Host.Card()));
  if (!wavy) return;
  try {
    dtp::TUpdateGuard update(m_Host.Card());
    // The indices follow the order of m_Saved in showEvent: X amplitude, X length, Y amplitude, Y
    // length.
    wavy->WaveX().SetAmplitude(m_Saved[0]);
    wavy->WaveX().SetWaveLength(m_Saved[1]);
    wavy->WaveY().SetAmplitude(m_Saved[2]);
    wavy->WaveY().SetWaveLength(m_Saved[3]);
  } catch (const std::exception& e) {
    ReportError(m_Host, e);
  }
}

void WaveDialog::reject() {
  Restore();
  QDialog::reject();
}

// ---------------------------------------------------------------------------------------
// "Runder Text"

AngleDialog::AngleDialog(DialogHost& host, QWidget* parent)
    : QDialog(parent, ToolWindowFlags(false)), m_Host(host) {
  setObjectName("angleDialog");
  setWindowTitle(tr("Runder Text"));
  setModal(false);
  // The angle runs from 0 to 180 with two decimals and starts at 20. The dialog has no Cancel
  // button.
  m_Angle = MakeBox("curveAngle", 0, 180, 1, 2, 20, this);
  QHBoxLayout* buttons = FootButtons(this, QT_TRANSLATE_NOOP("Dialogs", "OK"), m_Ok);
  connect(m_Angle, &SpinBox::valueChanged, this, [this] { Apply(); });
  connect(m_Ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(tr("Winkel:"), this));
  row->addWidget(m_Angle, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addLayout(buttons);
}

void AngleDialog::Open() {
  RunOpener(
      m_Host, *this, [this](dtp::TdtpShape* s) { return Load(s); }, ShowWhen::Loaded);
}

bool AngleDialog::Load(dtp::TdtpShape* shape) {
  const auto* curved = dynamic_cast<const dtp::TdtpCurvedText*>(shape);
  if (!curved) return false;
  // No target is kept; Apply writes to whatever curved texts are selected when a change happens.
  m_Angle->setValue(curved->CurveAngle());
  return true;
}

void AngleDialog::Apply() {
  RunGuarded(m_Host, [this] {
    const auto angle = static_cast<float>(m_Angle->value());
    dtp::card::ForEachSelected(m_Host.Card(), [&](dtp::TdtpShape* s) {
      if (auto* curved = dynamic_cast<dtp::TdtpCurvedText*>(s)) curved->SetCurveAngle(angle);
    });
  });
}

void OpenRounding(DialogHost& host, WaveDialog& wave, AngleDialog& angle) {
  // The first selected shape picks the dialog. Wavy text is tested first, then curved text; for
  // any other shape neither dialog opens.
  if (host.UpdateGuard()) return;
  const dtp::TdtpShape* s = host.Card().SelectedShapes(0);
  if (dynamic_cast<const dtp::TdtpWavyText*>(s))
    wave.Open();
  else if (dynamic_cast<const dtp::TdtpCurvedText*>(s))
    angle.Open();
}

// ---------------------------------------------------------------------------------------
// "Helligkeit und Farbe"

namespace {

struct TRowInfo {
  const char* Name;
  const char* Label;
  double Minimum, Maximum, Step;
  int Decimals;
  double Initial, Reset;
};

// The constructor casts the row index i to Row, and Load indexes m_Boxes by Row, so the entries
// must stay in the enum's order. Initial is the box's starting value and Reset is what the row's
// reset button sets: brightness starts at 20 but resets to 0.
constexpr TRowInfo kRows[BrightnessDialog::RowCount] = {
    {"brightness", QT_TRANSLATE_NOOP("kartolino::BrightnessDialog", "Helligkeit:"), -200, 200, 1, 2,
     20, 0},
    {"contrast", QT_TRANSLATE_NOOP("kartolino::BrightnessDialog", "Kontrast:"), 0, 5, 0.1, 2, 1, 1},
    {"hue", QT_TRANSLATE_NOOP("kartolino::BrightnessDialog", "Farbton:"), -1, 1, 0.01, 3, 0, 0},
    {"saturation", QT_TRANSLATE_NOOP("kartolino::BrightnessDialog", "Farbsättigung:"), -1, 1, 0.01,
     3, 0, 0},
    {"lightness", QT_TRANSLATE_NOOP("kartolino::BrightnessDialog", "Farbhelligkeit:"), -1, 1, 0.01,
     3, 0, 0},
};

} // namespace

BrightnessDialog::BrightnessDialog(DialogHost& host, QWidget* parent)
    : QDialog(parent, ToolWindowFlags(true)), m_Host(host) {
  setObjectName("brightnessDialog");
  setWindowTitle(tr("Helligkeit und Farbe"));
  setModal(false);
  auto* grid = new QGridLayout;
  const QIcon resetIcon = style()->standardIcon(QStyle::SP_BrowserReload);
  for (int i = 0; i < RowCount; ++i) {
    const TRowInfo& rowInfo = kRows[i];
    const auto row = static_cast<Row>(i);
    SpinBox* box = MakeBox(rowInfo.Name, rowInfo.Minimum, rowInfo.Maximum, rowInfo.Step,
                           rowInfo.Decimals, rowInfo.Initial, this);
    auto* reset = new QToolButton(this);
    reset->setObjectName(QString(rowInfo.Name) + "Reset");
    reset->setIcon(resetIcon);
    // Without a themed icon, the button shows "0" as its text.
    if (resetIcon.isNull()) reset->setText("0");
    reset->setToolTip(tr("Zurücksetzen"));
    reset->setAccessibleName(tr("Zurücksetzen"));
    // The labels are marked with this class's context, so tr here finds their translations.
    auto* label = new QLabel(tr(rowInfo.Label), this);
    label->setBuddy(box);
    grid->addWidget(label, i, 0);
    grid->addWidget(box, i, 1);
    grid->addWidget(reset, i, 2);
    // Each box carries its own row, so a change writes only that one setting and leaves the other
    // settings of each selected picture as they are.
    connect(box, &SpinBox::valueChanged, this, [this, row] { Apply(row); });
    // The box's own action runs when the reset changes it.
    connect(reset, &QToolButton::clicked, box,
            [box, value = rowInfo.Reset] { box->setValue(value); });
    m_Boxes[i] = box;
    m_Resets[i] = reset;
  }
  QHBoxLayout* buttons = FootButtons(this, QT_TRANSLATE_NOOP("Dialogs", "OK"), m_Ok);
  connect(m_Ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);
}

void BrightnessDialog::Open() {
  RunOpener(
      m_Host, *this, [this](dtp::TdtpShape* s) { return Load(s); }, ShowWhen::Loaded);
}

bool BrightnessDialog::Load(dtp::TdtpShape* shape) {
  // Any picture counts as loaded, even one that lacks an effect; the boxes of a missing effect
  // keep their previous values.
  if (!dtp::card::IsPicture(shape)) return false;
  using dtp::card::SlotEffect;
  if (const auto* bc =
          SlotEffect<dtp::TdtpBrightContrEffect>(shape, dtp::card::TPictureSlot::BrightContr)) {
    m_Boxes[Brightness]->setValue(bc->Brightness());
    m_Boxes[Contrast]->setValue(bc->Contrast());
  }
  if (const auto* hsl = SlotEffect<dtp::TdtpHSLAdjustEffect>(shape, dtp::card::TPictureSlot::HSL)) {
    m_Boxes[Hue]->setValue(hsl->Hue());
    m_Boxes[Saturation]->setValue(hsl->Saturation());
    m_Boxes[Lightness]->setValue(hsl->Lightness());
  }
  return true;
}

void BrightnessDialog::Apply(Row row) {
  RunGuarded(m_Host, [this, row] {
    const auto value = static_cast<float>(m_Boxes[row]->value());
    using dtp::card::SlotEffect;
    // Bitmap pictures and clip-art: both carry the two effects (TPictureSlot).
    dtp::card::ForEachSelected(m_Host.Card(), [&](dtp::TdtpShape* s) {
      if (!dtp::card::IsPicture(s)) return;
      // Brightness and contrast live in the BrightContr slot, and the three colour rows in the HSL
      // slot. A picture without the needed slot is skipped.
      if (row == Brightness || row == Contrast) {
        auto* bc = SlotEffect<dtp::TdtpBrightContrEffect>(s, dtp::card::TPictureSlot::BrightContr);
        if (!bc) return;
        if (row == Brightness)
          bc->SetBrightness(value);
        else
          bc->SetContrast(value);
        return;
      }
      auto* hsl = SlotEffect<dtp::TdtpHSLAdjustEffect>(s, dtp::card::TPictureSlot::HSL);
      if (!hsl) return;
      if (row == Hue)
        hsl->SetHue(value);
      else if (row == Saturation)
        hsl->SetSaturation(value);
      else
        hsl->SetLightness(value);
    });
  });
}

void BrightnessDialog::done(int result) {
  QDialog::done(result);
  // Closing in any way, by OK, Escape or the window's close button, switches the document view's
  // input back on.
  m_Host.SetDocumentEnabled(true);
}

// ---------------------------------------------------------------------------------------
// "Deckkraft"

OpacityDialog::OpacityDialog(DialogHost& host, QWidget* parent)
    : QDialog(parent, ToolWindowFlags(true)), m_Host(host) {
  setObjectName("opacityDialog");
  setWindowTitle(tr("Deckkraft"));
  setModal(false);
  // The alpha runs from 0 to 255 with no decimals and starts at 20.
  m_Alpha = MakeBox("masterAlpha", 0, 255, 1, 0, 20, this);
  m_Alpha->setToolTip(tr("Die Deckkraft bestimmt, ob und wie deutlich Objekte hinter dem "
                         "gewählten\nObjekt durchscheinen. Je kleiner der Wert, umso deutlicher "
                         "werden\nHintergrundobjekte sichtbar."));
  QHBoxLayout* buttons = FootButtons(this, QT_TRANSLATE_NOOP("Dialogs", "OK"), m_Ok);
  // The box's action ignores the update guard: loading a new value gives it to every
  // selected shape (errors raised there belong to the opener, so it is called directly).
  connect(m_Alpha, &SpinBox::valueChanged, this, [this] {
    try {
      Apply();
    } catch (const std::exception& e) {
      ReportError(m_Host, e);
    }
  });
  connect(m_Ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(tr("Deckkraft (0 bis 255):"), this);
  label->setBuddy(m_Alpha);
  layout->addWidget(label);
  layout->addWidget(m_Alpha);
  layout->addLayout(buttons);
}

void OpacityDialog::Open() {
  RunOpener(
      m_Host, *this, [this](dtp::TdtpShape* s) { return Load(s); }, ShowWhen::Loaded);
}

bool OpacityDialog::Load(dtp::TdtpShape* shape) {
  if (!shape) return false;
  // Example: the box shows 20 and the shape's alpha is 128. The box is set to 128 in silence, the
  // two values differ, and Apply gives 128 to every selected shape. Had the shape held 20, nothing
  // would be written.
  const double before = m_Alpha->value();
  {
    const QSignalBlocker quiet(m_Alpha);
    m_Alpha->setValue(shape->MasterAlpha());
  }
  // The action runs as it would from the box, but what it raises fails the loading.
  if (m_Alpha->value() != before) Apply();
  // An exception from Apply leaves before this line, so after a failed load the view's input stays
  // on.
  m_Host.SetDocumentEnabled(false);
  return true;
}

void OpacityDialog::Apply() {
  // std::lround rounds halves away from zero; for example, 127.5 becomes 128.
  const int alpha = static_cast<int>(std::lround(m_Alpha->value()));
  // Every selected shape gets the alpha, whatever its kind, and no guard is checked here.
  dtp::card::ForEachSelected(m_Host.Card(),
                             [alpha](dtp::TdtpShape* s) { s->SetMasterAlpha(alpha); });
}

void OpacityDialog::done(int result) {
  // This pairs with SetDocumentEnabled(false) in Load: any way of closing runs done and turns the
  // view's input back on.
  QDialog::done(result);
  m_Host.SetDocumentEnabled(true);
}

} // namespace kartolino
