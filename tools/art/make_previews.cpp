// Writes the application's own pictures into its folder:
//
//   kartolino-make-previews assets
//
// - the format dialog's fold diagrams 0.bmp, 1.bmp, 4.bmp, 5.bmp and 8.bmp (24-bit BMP);
// - the application icon icons/kartolino.png (256 x 256, transparent background).

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "engine/codecs/raster_formats.h"
#include "tools/art/make_previews.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  if (argc != 2) {
    std::fprintf(stderr, "usage: kartolino-make-previews <application folder>\n");
    return 2;
  }
  try {
    const fs::path folder = argv[1];
    fs::create_directories(folder / "icons");
    dtp::TdtpBmpFormat bmp;
    bmp.SetBitsPerPixel(24);
    for (const int picture : previews::kPreviewPictures)
      bmp.SaveToFile((folder / (std::to_string(picture) + ".bmp")).string(),
                     previews::FormatPreview(picture));
    dtp::TdtpPngFormat().SaveToFile((folder / "icons" / "kartolino.png").string(),
                                    previews::AppIcon());
    std::printf("%zu previews and the icon written to %s\n", std::size(previews::kPreviewPictures),
                folder.string().c_str());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kartolino-make-previews: %s\n", e.what());
    return 1;
  }
}
