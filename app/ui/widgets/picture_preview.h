#pragma once
// The picture beside the file list of the picture dialogs: the highlighted file drawn as the
// card would show it (clip-art played through the engine), or nothing for a file that is
// no picture.

#include <QLabel>

class QFileDialog;

namespace kartolino {

class PicturePreview : public QLabel {
  Q_OBJECT
public:
  explicit PicturePreview(QWidget* parent = nullptr);
  // Shows `fileName`; an empty name, a folder or a file that cannot be read clears it.
  void ShowFile(const QString& fileName);
  const QString& FileName() const { return m_FileName; }

private:
  QString m_FileName;
};

// Puts a preview beside the dialog's file list (the window's own dialog only), following the
// highlighted file.
PicturePreview* AddPicturePreview(QFileDialog& dialog);

} // namespace kartolino
