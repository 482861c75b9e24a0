#pragma once
// "Helligkeit und Farbe", the modeless property dialog of the colour effects of pictures.
//
// Created once and reused; Open() is its opener (RunOpener): nothing while the host's update
// guard is set or while the dialog is visible; otherwise, with the guard held, it loads the
// first selected shape when its class fits and then shows the dialog without waiting. What
// loading raises is shown in the host's error box and the dialog then stays hidden.
// Its spin boxes do nothing while the guard is set and hold it while they run; they change
// the effects of the selection of the moment (which record no undo).

#include <QDialog>
#include <array>

#include "app/ui/dialog_host.h"

class QPushButton;
class QToolButton;

namespace kartolino {

class OutlineGallery;
class SpinBox;

// "Helligkeit, Kontrast, HSL": brightness and contrast (TPictureSlot::BrightContr) and hue,
// saturation and lightness (TPictureSlot::HSL) of every selected picture, bitmap pictures and
// clip-art alike (the dialog loads clip-art's values, so it changes them too). Closing it by any
// means enables the document control.
class BrightnessDialog : public QDialog {
  Q_OBJECT
public:
  enum Row { Brightness, Contrast, Hue, Saturation, Lightness, RowCount };

  BrightnessDialog(DialogHost& host, QWidget* parent = nullptr);
  void Open();

  SpinBox* Box(Row row) const { return m_Boxes[row]; }
  QToolButton* ResetButton(Row row) const { return m_Resets[row]; }

  void done(int result) override;

private:
  bool Load(dtp::TdtpShape* shape);
  void Apply(Row row);

  DialogHost& m_Host;
  std::array<SpinBox*, RowCount> m_Boxes{};
  std::array<QToolButton*, RowCount> m_Resets{};
  // "Form": the outline photos are cut to; hidden while only clip-art is selected.
  OutlineGallery* m_Outline;
  QPushButton* m_Ok;
};

} // namespace kartolino
