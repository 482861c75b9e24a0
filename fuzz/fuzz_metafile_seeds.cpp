// Writes the seed corpora of fuzz_wmf and fuzz_emf: the sample pictures of every record
// family from the metafile builder. Built with the tests; run it from the repository root:
//   build/test/fuzz/fuzz_metafile_seeds fuzz/corpus
#include <cstdio>
#include <fstream>
#include <string>

#include "engine/codecs/raster_formats.h"
#include "platform/core/bytes.h"
#include "tests/platform/metafile_samples.h"

namespace {

void Write(const std::string& path, const std::vector<uint8_t>& file) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
}

// A metafile drawing a 4 × 3 picture stored as PNG or JPEG inside its DIB.
std::vector<uint8_t> CompressedPicture(bool enhanced, bool png) {
  dtp::TBitmap32 picture(4, 3);
  const std::vector<uint32_t> pixels = dtp::test::SamplePixels(4, 3);
  std::copy(pixels.begin(), pixels.end(), picture.Bits());
  dtp::TRasterMemoryStream stream;
  if (png)
    dtp::TdtpPngFormat().SaveToStream(&stream, picture);
  else
    dtp::TdtpJpgFormat().SaveToStream(&stream, picture);
  const std::vector<uint8_t>& bits = stream.Data();
  std::vector<uint8_t> info;
  dtp::TByteWriter(info).UInt32(40).Int32(4).Int32(3).UInt16(1).UInt16(0);
  dtp::TByteWriter(info).UInt32(png ? dtp::BI_PNG : dtp::BI_JPEG);
  dtp::TByteWriter(info).UInt32(static_cast<uint32_t>(bits.size())).Zeros(16);
  dtp::TMetafileBuilder b(enhanced, {0, 0, 200, 150});
  b.StretchDib(10, 10, 180, 130, {0, 0, 4, 3}, info, bits);
  return b.Finish();
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s CORPUS_DIR\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  for (const auto& sample : dtp::test::kMetafileSamples)
    for (const bool enhanced : {true, false}) {
      if (sample.EmfOnly && !enhanced) continue;
      const std::vector<uint8_t> file = dtp::test::MakeSample(sample, enhanced);
      const std::string path = dir + (enhanced ? "/fuzz_emf/" : "/fuzz_wmf/") + sample.Name +
                               (enhanced ? ".emf" : ".wmf");
      Write(path, file);
    }
  for (const bool enhanced : {true, false})
    for (const bool png : {true, false})
      Write(dir + (enhanced ? "/fuzz_emf/picture_" : "/fuzz_wmf/picture_") +
                (png ? "png" : "jpeg") + (enhanced ? ".emf" : ".wmf"),
            CompressedPicture(enhanced, png));
  return 0;
}
