// Writes the application's picture folder through the engine's codecs and metafile writer:
//
//   kartolino-make-assets assets/img [--sheet clipart.png]
//
// - clip-art for cards as EMF and WMF pictures, drawn from computed curves (clipart_*.cpp),
//   the newer ones in a folder per category;
// - photo-like backgrounds of about 1200 x 800 pixels (gradients, out-of-focus lights, grain,
//   one landscape);
// - seamless textures under textur/, among them default.jpg, the designer's default texture.
//
// Every picture is computed here; running the program again writes the same files.
// --sheet also writes a contact sheet of all clip-art to look at (not part of the folder).

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "engine/codecs/raster_formats.h"
#include "tools/art/art_raster.h"
#include "tools/art/clipart.h"
#include "tools/art/clipart_sheet.h"

namespace {

namespace fs = std::filesystem;
using art::Hex;

// Counts the files this program writes: one for each SaveJpeg or SavePng call, plus the number
// clipart::WriteAll returns. The contact sheet is not counted. main prints this total at the end.
int g_Written = 0;

// Encodes through the engine's JPEG codec at the given quality. Backgrounds use 85 and textures
// use 90. If the codec throws a std::exception, it reaches main's handler and the program ends
// with exit code 1.
void SaveJpeg(const fs::path& file, const dtp::TBitmap32& bitmap, uint8_t quality) {
  dtp::TdtpJpgFormat jpeg;
  jpeg.SetQuality(quality);
  jpeg.SaveToFile(file.string(), bitmap);
  ++g_Written;
}

void SavePng(const fs::path& file, const dtp::TBitmap32& bitmap) {
  dtp::TdtpPngFormat().SaveToFile(file.string(), bitmap);
  ++g_Written;
}

// All backgrounds are 1200 x 800 and share one TPhotoStyle `s`. Each block sets only some fields,
// so a picture inherits whatever earlier blocks left: the first picture keeps the struct's default
// lightSize and vignette, and the second keeps its default vignette. Moving or inserting a block
// can therefore change the pictures that follow it.
void WriteBackgrounds(const fs::path& dir) {
  constexpr int kW = 1200, kH = 800;
  art::TPhotoStyle s;
  // Three sky entries at positions 0, 0.5 and 1. Every later block replaces the whole list, so no
  // entry carries over from one picture to the next.
  s.sky = {{0, Hex(0xFFE3B8)}, {0.5f, Hex(0xF7A98B)}, {1, Hex(0xB8607A)}};
  // Each picture gets its own seed. Together with the other fields, the seed fixes the output,
  // which is why a second run writes the same files.
  s.angle = 70, s.light = Hex(0xFFE9A8), s.lights = 45, s.seed = 11;
  SaveJpeg(dir / "hintergrund-abendrot.jpg", art::PhotoBackground(kW, kH, s), 85);

  s.sky = {{0, Hex(0x7FB6E8)}, {0.6f, Hex(0xBFDDF5)}, {1, Hex(0xF3F8FC)}};
  s.angle = 100, s.light = Hex(0xFFFFFF), s.lights = 35, s.lightSize = 0.1f, s.seed = 23;
  SaveJpeg(dir / "hintergrund-himmel.jpg", art::PhotoBackground(kW, kH, s), 85);

  s.sky = {{0, Hex(0x5A0E1E)}, {0.55f, Hex(0x8E1B2E)}, {1, Hex(0x3A0812)}};
  s.angle = 45, s.light = Hex(0xFFC860), s.lights = 70, s.lightSize = 0.05f, s.seed = 37;
  s.vignette = 0.45f;
  SaveJpeg(dir / "hintergrund-festlich.jpg", art::PhotoBackground(kW, kH, s), 85);

  s.sky = {{0, Hex(0xE9F5C8)}, {0.5f, Hex(0xA9D69A)}, {1, Hex(0x4F8F5B)}};
  s.angle = 110, s.light = Hex(0xFFFBD0), s.lights = 40, s.lightSize = 0.07f, s.seed = 41;
  s.vignette = 0.3f;
  SaveJpeg(dir / "hintergrund-fruehling.jpg", art::PhotoBackground(kW, kH, s), 85);

  s.sky = {{0, Hex(0x0B1838)}, {0.6f, Hex(0x1E3A6E)}, {1, Hex(0x3C5C9A)}};
  s.angle = 80, s.light = Hex(0xD8E4FF), s.lights = 60, s.lightSize = 0.04f, s.seed = 53;
  s.vignette = 0.4f;
  SaveJpeg(dir / "hintergrund-nacht.jpg", art::PhotoBackground(kW, kH, s), 85);

  s.sky = {{0, Hex(0xE4F4F8)}, {0.45f, Hex(0x8CCBD8)}, {1, Hex(0x2E7C9A)}};
  s.angle = 95, s.light = Hex(0xF4FFFF), s.lights = 55, s.lightSize = 0.05f, s.seed = 71;
  s.vignette = 0.3f;
  SaveJpeg(dir / "hintergrund-meer.jpg", art::PhotoBackground(kW, kH, s), 85);

  s.sky = {{0, Hex(0xF6D68A)}, {0.5f, Hex(0xD88A3A)}, {1, Hex(0x7A3A1A)}};
  s.angle = 60, s.light = Hex(0xFFE0A0), s.lights = 50, s.lightSize = 0.07f, s.seed = 73;
  s.vignette = 0.4f;
  SaveJpeg(dir / "hintergrund-herbst.jpg", art::PhotoBackground(kW, kH, s), 85);

  s.sky = {{0, Hex(0xFFF6DC)}, {0.5f, Hex(0xE8C878)}, {1, Hex(0xA8803A)}};
  s.angle = 120, s.light = Hex(0xFFFBE8), s.lights = 80, s.lightSize = 0.04f, s.seed = 79;
  s.vignette = 0.35f;
  SaveJpeg(dir / "hintergrund-gold.jpg", art::PhotoBackground(kW, kH, s), 85);

  s.sky = {{0, Hex(0xF4ECFA)}, {0.5f, Hex(0xC8B0E4)}, {1, Hex(0x7A5AA8)}};
  s.angle = 75, s.light = Hex(0xFFFFFF), s.lights = 40, s.lightSize = 0.08f, s.seed = 83;
  s.vignette = 0.25f;
  SaveJpeg(dir / "hintergrund-flieder.jpg", art::PhotoBackground(kW, kH, s), 85);

  s.sky = {{0, Hex(0xFFFFFF)}, {0.5f, Hex(0xDCE8F4)}, {1, Hex(0x9AB4D0)}};
  s.angle = 90, s.light = Hex(0xFFFFFF), s.lights = 90, s.lightSize = 0.03f, s.seed = 89;
  s.vignette = 0.2f;
  SaveJpeg(dir / "hintergrund-winter.jpg", art::PhotoBackground(kW, kH, s), 85);

  // The landscape takes only its size and its own seed, 97. The style `s` does not reach it.
  SaveJpeg(dir / "hintergrund-landschaft.jpg", art::Landscape(kW, kH, 97), 85);

  // The one lossless background has no grain, which PNG could not compress.
  s.sky = {{0, Hex(0xFDEFF4)}, {0.5f, Hex(0xF6CCDC)}, {1, Hex(0xE8A6C0)}};
  s.angle = 30, s.light = Hex(0xFFFFFF), s.lights = 25, s.lightSize = 0.09f, s.seed = 67;
  // grain is set only here, after every JPEG background has been written, so all of them keep the
  // struct's default grain. A background added below this line would inherit grain 0.
  s.grain = 0, s.vignette = 0.15f;
  SavePng(dir / "hintergrund-rosa.png", art::PhotoBackground(kW, kH, s));
}

// Textures are square, 256 or 512 pixels on a side. They go into the textur/ folder, which main
// creates before calling this. Each one has its own seed, like the backgrounds.
void WriteTextures(const fs::path& dir) {
  SaveJpeg(dir / "default.jpg", art::PaperTexture(256, Hex(0xFBF6EC), 3), 90);
  SaveJpeg(dir / "papier.jpg", art::PaperTexture(512, Hex(0xF4EEDF), 5), 90);
  SaveJpeg(dir / "packpapier.jpg", art::PaperTexture(256, Hex(0xC9A27A), 7), 90);
  SaveJpeg(dir / "leinen.jpg", art::LinenTexture(256, Hex(0xE8DDC8), 9), 90);
  SaveJpeg(dir / "leinwand.jpg", art::CanvasTexture(512, Hex(0xF2EFE8), 13), 90);
  SaveJpeg(dir / "marmor.jpg", art::MarbleTexture(512, Hex(0xF1EEEA), Hex(0x8C8A94), 17), 90);
  SaveJpeg(dir / "marmor-gruen.jpg", art::MarbleTexture(256, Hex(0x3E6B58), Hex(0xDDEBE2), 19), 90);
  SaveJpeg(dir / "holz.jpg", art::WoodTexture(512, Hex(0xD9A86C), Hex(0x8A5428), 23), 90);
  SaveJpeg(dir / "aquarell.jpg", art::WatercolourTexture(512, Hex(0xF2A7B8), Hex(0x9CC7E8), 29),
           90);
  SaveJpeg(dir / "aquarell-gruen.jpg",
           art::WatercolourTexture(512, Hex(0xB8DDB0), Hex(0xF4E6A0), 31), 90);
  SaveJpeg(dir / "holz-dunkel.jpg", art::WoodTexture(512, Hex(0x8A5A34), Hex(0x3E2412), 37), 90);
  SaveJpeg(dir / "papier-rosa.jpg", art::PaperTexture(256, Hex(0xF8E0E4), 41), 90);
  SaveJpeg(dir / "leinen-blau.jpg", art::LinenTexture(256, Hex(0xC8D8EA), 43), 90);
}

} // namespace

// Exactly two call shapes are accepted: one argument (the folder), or three with "--sheet" second.
// For example, "assets/img --sheet clip.png" gives argc 4. "assets/img --sheet" gives argc 3 and
// prints the usage text with exit code 2.
int main(int argc, char** argv) {
  const bool sheet = argc == 4 && std::string(argv[2]) == "--sheet";
  if (argc != 2 && !sheet) {
    std::fprintf(stderr, "usage: %s IMG_FOLDER [--sheet SHEET.png]\n", argv[0]);
    return 2;
  }
  const fs::path dir = argv[1];
  try {
    // This also creates `dir` itself, and does nothing for folders that already exist. It must run
    // before any writer, because WriteTextures saves straight into textur/.
    fs::create_directories(dir / "textur");
    WriteBackgrounds(dir);
    WriteTextures(dir / "textur");
    g_Written += clipart::WriteAll(dir);
    // The contact sheet's own count is printed, but it is not added to g_Written.
    if (sheet)
      std::printf("%s: %d clip-art pictures\n", argv[3], clipart::WriteContactSheet(dir, argv[3]));
  } catch (const std::exception& e) {
    // Any failure while writing ends the program with exit code 1, while wrong arguments end it
    // with 2. Files written before the failure stay on disk.
    std::fprintf(stderr, "%s: %s: %s\n", argv[0], dir.string().c_str(), e.what());
    return 1;
  }
  std::printf("%s: %d pictures\n", dir.string().c_str(), g_Written);
  return 0;
}
