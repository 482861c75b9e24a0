// Writes the gallery's templates through the engine:
//
//   kartolino-make-templates assets/vorlagen [--contact-sheet FRONTS.png]
//
// Every template becomes "<name>.wqx" with its format companion "<name>.wqx2", and the
// folder's index "vorlagen.ini" lists them with title, occasion and format. The pictures
// come from the picture folder beside the templates folder ("../img") and are kept inside
// each card, so a template opens anywhere. Nothing depends on the clock or the machine: a
// regenerated folder is byte-identical.
//
// With --contact-sheet the fronts of the written cards, read back from their files, are
// drawn side by side into one PNG, for looking at all of them at once.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "app/card/card_formats.h"
#include "app/card/card_templates.h"
#include "engine/codecs/raster_formats.h"
#include "platform/raster/bitmap32.h"
#include "tools/templates/template_designs.h"

namespace {

using namespace dtp;

// Cells of the contact sheet: four fronts a row, each fitted into a square.
constexpr int kCell = 300, kGap = 16, kColumns = 4;

void DrawFront(const std::string& cardFile, TBitmap32& sheet, int left, int top) {
  TBitmap32 picture;
  card::RenderCardFront(cardFile, kCell, picture);
  left += (kCell - picture.Width()) / 2;
  top += (kCell - picture.Height()) / 2;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x)
      sheet.SetPixel(left + x, top + y, picture.Pixel(x, y));
}

void WriteContactSheet(const std::string& folder, const std::string& out,
                       const std::vector<card::TCardTemplate>& list) {
  const int count = static_cast<int>(list.size());
  const int rows = (count + kColumns - 1) / kColumns;
  TBitmap32 sheet(kGap + kColumns * (kCell + kGap), kGap + rows * (kCell + kGap));
  sheet.Clear(0xFF8A8A8Au);
  for (int i = 0; i < count; ++i)
    DrawFront(card::TemplateCardFile(folder, list[i]), sheet,
              kGap + (i % kColumns) * (kCell + kGap), kGap + (i / kColumns) * (kCell + kGap));
  TdtpPngFormat png;
  png.DropOpaqueAlpha = true;
  png.SaveToFile(out, sheet);
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--contact-sheet")) {
    std::fprintf(stderr, "usage: %s FOLDER [--contact-sheet FRONTS.png]\n", argv[0]);
    return 2;
  }
  const std::string folder = std::string(argv[1]) + "/";
  std::string file = folder;
  try {
    const std::string pictures =
        (std::filesystem::path(argv[1]) / ".." / "img").lexically_normal().string();
    std::filesystem::create_directories(folder);
    std::vector<card::TCardTemplate> index;
    for (const tools::TTheme& theme : tools::Themes()) {
      file = card::TemplateCardFile(folder, theme.Entry);
      tools::WriteTemplate(theme, static_cast<uint32_t>(index.size() + 1), file, pictures);
      index.push_back(theme.Entry);
      std::printf("%s: %zu pages, card format %d\n", file.c_str(),
                  card::CardFormat(theme.Entry.Format).Pages.size(),
                  card::CardFormatNumber(theme.Entry.Format));
    }
    file = folder + card::kTemplateIndexName;
    std::ofstream out(file, std::ios::binary);
    out << card::TemplateIndexText(index);
    out.close();
    if (!out) throw std::runtime_error("cannot write the index");
    if (argc == 4) {
      file = argv[3];
      WriteContactSheet(folder, file, index);
      std::printf("%s: the fronts of %zu templates\n", file.c_str(), index.size());
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s: %s\n", argv[0], file.c_str(), e.what());
    return 1;
  }
  return 0;
}
