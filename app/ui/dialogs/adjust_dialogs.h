#pragma once
// The four small modeless property dialogs that adjust the selection while the user moves
// their spin boxes: "Wellenförmiger Text" (the waves of wavy texts), "Runder Text" (the
// bend of curved texts), "Helligkeit und Farbe" (the colour effects of pictures) and
// "Deckkraft" (the opacity of any shape).
//
// Each is created once and reused; Open() is its opener: nothing while the host's update
// guard is set or while the dialog is visible; otherwise, with the guard held, it loads the
// first selected shape when its class fits and then shows the dialog without waiting. What
// loading raises is shown in the host's error box (the guard is cleared first) and the
// dialog then stays hidden.
//
// The spin box actions of the wave, angle and brightness dialogs do nothing while the
// guard is set and hold it while they run; the opacity box ignores the guard. Every action
// changes the selection of the moment through the properties' own setters, as one undo
// step where those setters record undo (CurveAngle, MasterAlpha; the waves and the colour
// effects record none).

#include <QDialog>
#include <array>

#include "app/ui/dialog_host.h"

class QPushButton;
class QToolButton;

namespace kartolino {

class SpinBox;

// "wellenförmiger Text": X and Y wave, each an amplitude and a length, of every selected
// wavy text. "Abbrechen" (also Escape) gives the wave target, the wavy text it was opened
// for, back the four values it had when the dialog was shown, unless that text has left
// the page.
class WaveDialog : public QDialog {
  Q_OBJECT
public:
  WaveDialog(DialogHost& host, QWidget* parent = nullptr);
  void Open();

  SpinBox* XAmplitudeBox() const { return m_XAmplitude; }
  SpinBox* XLengthBox() const { return m_XLength; }
  SpinBox* YAmplitudeBox() const { return m_YAmplitude; }
  SpinBox* YLengthBox() const { return m_YLength; }
  QPushButton* OkButton() const { return m_Ok; }
  QPushButton* CancelButton() const { return m_Cancel; }
  const ShapeRef& Target() const { return m_Target; }

  // Escape and the window manager's close end the dialog like "Abbrechen".
  void reject() override;

protected:
  void showEvent(QShowEvent* event) override;

private:
  // Loads S into the boxes and makes it the wave target when it is a wavy text.
  bool Load(dtp::TdtpShape* shape);
  void Apply();
  void Restore();

  DialogHost& m_Host;
  SpinBox* m_XAmplitude;
  SpinBox* m_XLength;
  SpinBox* m_YAmplitude;
  SpinBox* m_YLength;
  QPushButton* m_Ok;
  QPushButton* m_Cancel;
  ShapeRef m_Target;
  // X amplitude, X length, Y amplitude, Y length of the target when shown.
  std::array<float, 4> m_Saved{};
  bool m_HasSaved = false;
};

// "Drehwinkel Text": the CurveAngle of every selected curved text.
class AngleDialog : public QDialog {
  Q_OBJECT
public:
  AngleDialog(DialogHost& host, QWidget* parent = nullptr);
  void Open();

  SpinBox* AngleBox() const { return m_Angle; }
  QPushButton* OkButton() const { return m_Ok; }

private:
  bool Load(dtp::TdtpShape* shape);
  void Apply();

  DialogHost& m_Host;
  SpinBox* m_Angle;
  QPushButton* m_Ok;
};

// The "Rundung" button: the wave dialog for a wavy text, the angle dialog for a curved
// text, nothing for any other first selected shape.
void OpenRounding(DialogHost& host, WaveDialog& wave, AngleDialog& angle);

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
  QPushButton* OkButton() const { return m_Ok; }

  void done(int result) override;

private:
  bool Load(dtp::TdtpShape* shape);
  void Apply(Row row);

  DialogHost& m_Host;
  std::array<SpinBox*, RowCount> m_Boxes{};
  std::array<QToolButton*, RowCount> m_Resets{};
  QPushButton* m_Ok;
};

// "Alpha": the MasterAlpha of every selected shape. Opening it disables the document
// control; closing it by any means enables it again.
class OpacityDialog : public QDialog {
  Q_OBJECT
public:
  OpacityDialog(DialogHost& host, QWidget* parent = nullptr);
  void Open();

  SpinBox* AlphaBox() const { return m_Alpha; }
  QPushButton* OkButton() const { return m_Ok; }

  void done(int result) override;

private:
  // Sets the box from S.MasterAlpha; when that changes the box, its action gives every
  // selected shape the value (what that raises is raised).
  bool Load(dtp::TdtpShape* shape);
  void Apply();

  DialogHost& m_Host;
  SpinBox* m_Alpha;
  QPushButton* m_Ok;
};

} // namespace kartolino
