#pragma once
// The modal dialogs of the insert commands: "Text einfügen" (one line of text and how it is
// bent), "mehrzeiligen Text einfügen" (a text block) and "Hintergrund" (the page's
// background picture). They keep their values from one use to the next, apart from what
// the commands preset.

#include <QDialog>

#include "app/card/card_objects.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace kartolino {

class ColorBox;
class ColorPicker;
class FileLabel;
class FontBox;
class SizeBox;
class SpinBox;

// The text properties both text dialogs share.
struct TextStyleControls {
  FontBox* Font = nullptr;
  SizeBox* Size = nullptr;
  QCheckBox* Bold = nullptr;
  QCheckBox* Italic = nullptr;
  ColorBox* Color = nullptr;
  ColorPicker* Picker = nullptr;

  // Colour black and font "Arial" (or what the desktop gives for it); the rest stays.
  void Preset();
  dtp::card::TTextStyle Style() const;
};

class TextDialog : public QDialog {
  Q_OBJECT
public:
  explicit TextDialog(QWidget* parent = nullptr);
  void Preset() { m_Style.Preset(); }
  dtp::card::TTextOptions Options() const;

  QLineEdit* TextBox() const { return m_Text; }
  const TextStyleControls& StyleControls() const { return m_Style; }
  QRadioButton* KindButton(dtp::card::TTextKind kind) const;
  SpinBox* AngleBox() const { return m_Angle; }
  SpinBox* WaveBox(bool x, bool length) const;
  QPushButton* AddButton() const { return m_Add; }
  QPushButton* CancelButton() const { return m_Cancel; }
  QPushButton* GreetingButton() const { return m_Greeting; }

private:
  QLineEdit* m_Text;
  QPushButton* m_Greeting;
  TextStyleControls m_Style;
  QButtonGroup* m_Kinds;
  SpinBox* m_Angle;
  SpinBox* m_WaveXAmplitude;
  SpinBox* m_WaveXLength;
  SpinBox* m_WaveYAmplitude;
  SpinBox* m_WaveYLength;
  QPushButton* m_Add;
  QPushButton* m_Cancel;
};

class TextBlockDialog : public QDialog {
  Q_OBJECT
public:
  explicit TextBlockDialog(QWidget* parent = nullptr);
  void Preset() { m_Style.Preset(); }
  dtp::card::TTextBlockOptions Options() const;

  QPlainTextEdit* TextBox() const { return m_Text; }
  const TextStyleControls& StyleControls() const { return m_Style; }
  QComboBox* AlignmentList() const { return m_Align; }
  QPushButton* AddButton() const { return m_Add; }
  QPushButton* CancelButton() const { return m_Cancel; }
  QPushButton* GreetingButton() const { return m_Greeting; }

private:
  QPlainTextEdit* m_Text;
  QPushButton* m_Greeting;
  TextStyleControls m_Style;
  QComboBox* m_Align;
  QPushButton* m_Add;
  QPushButton* m_Cancel;
};

class BackgroundDialog : public QDialog {
  Q_OBJECT
public:
  // `chooseFile` is the picture dialog its "..." button opens (an empty name: cancelled).
  BackgroundDialog(std::function<QString(QWidget*)> chooseFile, QWidget* parent = nullptr);
  // "kein Hintergrund" and an empty file, or the page's background picture.
  void Preset(const dtp::card::TBackgroundInfo& background);
  bool TextureChosen() const;
  QString FileName() const;
  bool Tiled() const;

  QRadioButton* NoneButton() const { return m_None; }
  QRadioButton* TextureButton() const { return m_Texture; }
  QCheckBox* TiledBox() const { return m_Tiled; }
  FileLabel* File() const { return m_File; }
  QPushButton* BrowseButton() const { return m_Browse; }
  QPushButton* OkButton() const { return m_Ok; }
  QPushButton* CancelButton() const { return m_Cancel; }

private:
  std::function<QString(QWidget*)> m_ChooseFile;
  QRadioButton* m_None;
  QRadioButton* m_Texture;
  QCheckBox* m_Tiled;
  FileLabel* m_File;
  QPushButton* m_Browse;
  QPushButton* m_Ok;
  QPushButton* m_Cancel;
};

} // namespace kartolino
