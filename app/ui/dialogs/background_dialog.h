#pragma once
// "Hintergrund": the page's background picture, or none. The dialog keeps its values from
// one use to the next, apart from what the command presets.

#include <QDialog>
#include <functional>

#include "app/card/card_objects.h"

class QButtonGroup;
class QPushButton;
class QRadioButton;

namespace kartolino {

class FileLabel;

class BackgroundDialog : public QDialog {
  Q_OBJECT
public:
  // `chooseFile` is the picture dialog its "..." button opens (an empty name: cancelled).
  BackgroundDialog(std::function<QString(QWidget*)> chooseFile, QWidget* parent = nullptr);
  // "kein Hintergrund" and an empty file, or the page's background picture.
  void Preset(const dtp::card::TBackgroundInfo& background);
  bool TextureChosen() const;
  QString FileName() const;
  // How the picture takes the page: "Füllen", "Einpassen", "Strecken" or "Kacheln".
  dtp::TPictureFit Fit() const;

private:
  std::function<QString(QWidget*)> m_ChooseFile;
  QRadioButton* m_None;
  QRadioButton* m_Texture;
  QButtonGroup* m_Fit;
  FileLabel* m_File;
  QPushButton* m_Browse;
};

} // namespace kartolino
