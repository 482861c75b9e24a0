#pragma once
// A PDF file of pages that hold pictures and thin lines: what a card's print sheets become
// when they are taken to a copy shop. Pictures are kept without loss (Flate); lines are
// vector strokes. Positions are in millimetres from the page's top-left corner.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/task_pool.h"
#include "platform/raster/bitmap32.h"

namespace dtp::pdf {

// A rectangle on a page in mm from its top-left corner.
struct TMmRect {
  double Left, Top, Width, Height;
};

// A picture's colours (alpha ignored) as the file keeps them: RGB rows, deflated.
struct TPdfPicture {
  int Width = 0, Height = 0;
  std::string Deflated;
};

class TPdfDocument {
public:
  // Compresses a picture for DrawPicture on the shared pool's cores (the same bytes for any
  // number of them); depends on nothing but the picture, so it may run on another thread
  // while the next picture is made, also inside a task of the pool. Raises ECancelled once
  // `cancel` is set.
  static TPdfPicture Compress(const TBitmap32& picture, const TCancel* cancel = nullptr);

  // The document's title (UTF-8) and the program that made it, as the viewer shows them.
  void SetTitle(const std::string& title) { m_Title = title; }
  void SetCreator(const std::string& creator) { m_Creator = creator; }

  // Starts a new page of the given size; what follows is drawn on it.
  void BeginPage(double widthMm, double heightMm);
  // Where the paper is cut (trim box) and how far the printing may reach past it (bleed
  // box), for the programs of print shops; both default to the whole page.
  void SetTrimBox(const TMmRect& box);
  void SetBleedBox(const TMmRect& box);
  // Places the picture's colours (alpha ignored) over `box`, pixel rows from the top.
  void DrawPicture(const TBitmap32& picture, const TMmRect& box);
  void DrawPicture(TPdfPicture picture, const TMmRect& box);
  // A black line `widthMm` wide; dashed when `dashMm` > 0 (dash and gap of that length).
  void StrokeLine(double x0, double y0, double x1, double y1, double widthMm, double dashMm = 0);

  int PageCount() const { return static_cast<int>(m_Pages.size()); }
  // The whole file.
  std::string Bytes() const;

private:
  struct TPage {
    double Width, Height; // points
    TMmRect Trim, Bleed;
    std::string Content;
    std::vector<TPdfPicture> Pictures;
  };
  TPage& Current();

  std::string m_Title, m_Creator;
  std::vector<TPage> m_Pages;
};

// Points per millimetre.
constexpr double kPointsPerMm = 72.0 / 25.4;

} // namespace dtp::pdf
