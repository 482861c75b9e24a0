#pragma once
// "Helligkeit und Farbe", the modeless property dialog of the colour effects of pictures.
//
// Created once and reused; Open() is its opener (RunOpener): nothing while the host's update
// guard is set or while the dialog is visible; otherwise, with the guard held, it loads the
// first selected shape when its class fits and then shows the dialog without waiting. What
// loading raises is shown in the host's error box and the dialog then stays hidden.
// Each row is a slider with its field (−100 … +100 %, the hue in degrees, 0 leaving the
// picture as it is) and a reset to 0. They do nothing while the guard is set and hold it while
// they run; they change the effects of the selection of the moment, so the card shows the
// change while a slider is dragged. The changes made while the dialog is open are one undo
// step; "Abbrechen" (Escape, the close button) gives the pictures back what they had.

#include <QDialog>
#include <array>
#include <utility>
#include <vector>

#include "app/ui/dialog_host.h"
#include "app/ui/widgets/dialog_helpers.h"

class QPushButton;
class QToolButton;

namespace kartolino {

class OutlineGallery;
class SliderField;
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

  // A row's number field (what its slider shows too).
  SpinBox* Box(Row row) const;
  QToolButton* ResetButton(Row row) const { return m_Resets[row]; }

  void accept() override;
  void reject() override;
  void done(int result) override;

private:
  using Values = std::array<float, RowCount>;

  bool Load(dtp::TdtpShape* shape);
  void Apply(Row row);
  // Notes what a picture had before the dialog first changes it.
  void Save(dtp::TdtpShape* picture);
  void Restore();

  DialogHost& m_Host;
  std::array<SliderField*, RowCount> m_Rows{};
  std::array<QToolButton*, RowCount> m_Resets{};
  // "Form": the outline photos are cut to; hidden while only clip-art is selected.
  OutlineGallery* m_Outline;
  QPushButton* m_Ok;
  QPushButton* m_Cancel;
  DialogSteps m_Steps;
  // What "Abbrechen" gives back when the undo list cannot (something else was done on the
  // card meanwhile).
  std::vector<std::pair<ShapeRef, Values>> m_Saved;
};

} // namespace kartolino
