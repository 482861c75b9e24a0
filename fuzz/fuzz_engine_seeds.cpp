// Writes the seed corpora of the targets that read parts of a card directly: clipboard
// text, a page's XML, the settings XML, XML-embedded pictures and the font file, all made
// by the engine's own writers. Built with the tests; run it from the repository root:
//   build/test/fuzz/fuzz_engine_seeds fuzz/corpus
// The container targets take cards and containers as seeds (see the README's fuzz section).
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/codecs/raster_formats.h"
#include "engine/font/font_engine.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "engine/model/shape.h"
#include "engine/persistence/xml_bitmap.h"
#include "platform/fonts/font_face.h"
#include "platform/xml/xml.h"
#include "tests/support/memory_storage.h"

namespace {

using Bytes = std::vector<uint8_t>;
using dtp::TdtpDocument;
using dtp::TdtpShape;

// Writes the string's bytes unchanged; the target directory must already exist.
void Put(const std::string& dir, const std::string& name, const std::string& text) {
  std::ofstream(dir + "/" + name, std::ios::binary)
      .write(text.data(), static_cast<std::streamsize>(text.size()));
}

// Every third pixel, starting with pixel 0, gets alpha 0x40 and the others are opaque. Up to pixel
// 8, i × 0x1F2F3F stays below the alpha byte, so pixel 1 is 0xFF1F2F3F; from pixel 9 on, the
// product reaches into the alpha byte.
dtp::TBitmap32 Picture(int w, int h) {
  dtp::TBitmap32 bmp(w, h);
  for (int i = 0; i < w * h; ++i)
    bmp.Bits()[i] = (i % 3 == 0 ? 0x40000000u : 0xFF000000u) | uint32_t(i * 0x1F2F3F);
  return bmp;
}

std::unique_ptr<TdtpShape> Shape(float x, float y, float w, float h, float angle) {
  auto s = std::make_unique<TdtpShape>();
  s->SetBounds(x, y, w, h);
  s->SetDocAngle(angle);
  return s;
}

// A document whose first page holds a turned shape, a group and a translucent shape.
void Fill(TdtpDocument& doc) {
  doc.SetPageWidth(60);
  doc.SetPageHeight(40);
  doc.AddShape(Shape(5, 5, 20, 10, 30));
  auto group = Shape(10, 10, 30, 20, 0);
  group->SetName("Gruppe");
  group->AddShape(Shape(2, 2, 5, 5, 0));
  doc.AddShape(std::move(group));
  auto faint = Shape(30, 20, 10, 10, 0);
  faint->SetMasterAlpha(90);
  doc.AddShape(std::move(faint));
}

// Wraps the page in a root named Page with Index 1, the form a card's page part takes, and writes
// it compactly.
std::string PageXml(dtp::TdtpPage& page) {
  dtp::xml::TXmlDocument doc;
  dtp::xml::TXmlNode root = doc.CreateRoot("Page");
  root.SetAttribute("Index", "1");
  page.SaveToXml(root);
  return doc.WriteCompact();
}

// With only shape 0 selected, one.xml holds one shape; three.xml holds all three top-level shapes,
// the group with its child among them. cut.xml is that text cut in half.
void Clipboard(const std::string& dir) {
  TdtpDocument doc;
  Fill(doc);
  doc.Shapes(0)->SetSelected(true);
  Put(dir, "one.xml", doc.SelectionToXml());
  // The loop starts at 1 because shape 0 is already selected.
  for (int i = 1; i < doc.ShapeCount(); ++i) doc.Shapes(i)->SetSelected(true);
  const std::string all = doc.SelectionToXml();
  Put(dir, "three.xml", all);
  Put(dir, "cut.xml", all.substr(0, all.size() / 2));
  Put(dir, "unknown_class.xml",
      "<?xml version=\"1.0\"?>\n<Selection><shape>AAAA<ClassName>TdtpNoSuchShape</ClassName>"
      "</shape></Selection>\n");
}

// The page is first written with its defaults, then again after a margin, a colour and a tiled
// background are set. The hand-written part has sizes that do not parse as numbers.
void PageParts(const std::string& dir) {
  TdtpDocument doc;
  Fill(doc);
  Put(dir, "default_page.xml", PageXml(*doc.Pages(0)));
  dtp::TdtpPage& page = *doc.Pages(0);
  page.SetMarginLeft(4);
  page.SetPageColor(0x80C0FF);
  const dtp::TBitmap32 tile = Picture(6, 4);
  page.SetBackgroundImage(&tile);
  page.SetBackgroundTiled(true);
  Put(dir, "own_page_background.xml", PageXml(page));
  Put(dir, "unparsed_size.xml",
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Page Index=\"1\"><ClassName>TdtpPage"
      "</ClassName><DocWidth>10[</DocWidth><DocHeight>1$8</DocHeight><Shape Index=\"1\">"
      "<ClassName>TdtpShape</ClassName><DocWidth>5</DocWidth><DocHeight>5</DocHeight>"
      "<DocAngle>10</DocAngle></Shape></Page>\n");
}

// The document writes every part into a throwaway memory storage and only Index.xml is kept. The
// storage pointer is cleared before that storage is destroyed, so the document is left holding no
// pointer to it.
std::string IndexXml(TdtpDocument& doc) {
  dtp::test::TMemoryStorage storage;
  doc.SetStorage(&storage);
  doc.SaveToArchive();
  doc.SetStorage(nullptr);
  const Bytes b = storage.ReadStream("Index.xml");
  return {b.begin(), b.end()};
}

// The three seeds build on each other. tiled_background.xml adds a background and default page
// values to the small thumbnails, and zero_width.xml keeps all of that except the background and
// the width, which drops to 0.
void Settings(const std::string& dir) {
  TdtpDocument doc;
  doc.SetThumbnailWidth(8);
  doc.SetThumbnailHeight(6);
  Put(dir, "small_thumbnails.xml", IndexXml(doc));
  const dtp::TBitmap32 tile = Picture(5, 7);
  doc.SetDefaultBackground(&tile);
  doc.SetDefaultBackgroundTiled(true);
  doc.SetDefaultPageWidth(148);
  doc.SetDefaultPageHeight(105);
  doc.SetDefaultMarginLeft(3);
  doc.SetDefaultGridSize(2);
  doc.SetViewStyle(dtp::vsNormal);
  Put(dir, "tiled_background.xml", IndexXml(doc));
  doc.SetDefaultPageWidth(0);
  doc.SetDefaultBackground(nullptr);
  Put(dir, "zero_width.xml", IndexXml(doc));
}

// Encodes the picture as a BMP file with the given bits per pixel.
std::string BitmapFile(const dtp::TBitmap32& bmp, int bits) {
  dtp::TRasterMemoryStream s;
  dtp::TdtpBmpFormat format;
  format.SetBitsPerPixel(bits);
  format.SaveToStream(&s, bmp);
  return std::string(s.Data().begin(), s.Data().end());
}

// Each raw-picture seed is one leading byte followed by a BMP file, and the XML seed is a
// different leading byte followed by the XML. The XML holds the same pictures written with
// WriteXmlBitmap and WriteXmlBitmap32.
void XmlBitmaps(const std::string& dir) {
  const dtp::TBitmap32 small = Picture(5, 3), odd = Picture(7, 1);
  Put(dir, "image32.bin", "\x01" + BitmapFile(small, 32));
  Put(dir, "image24.bin", "\x01" + BitmapFile(odd, 24));
  dtp::xml::TXmlDocument doc;
  dtp::xml::TXmlNode root = doc.CreateRoot("Page");
  dtp::WriteXmlBitmap(root, "Picture", &odd);
  dtp::WriteXmlBitmap32(root, "Picture32", &small);
  Put(dir, "elements.xml", std::string(1, '\0') + doc.WriteIndented());
}

// Font files: a few installed glyphs with curves and holes, and two styles of one face.
void FontFiles(const std::string& dir) {
  {
    // This manager lives only inside the block, so small.bin holds just this one struck-out font
    // with glyphs for 'l', '.' and space.
    dtp::TdtpFontManager lines;
    dtp::TdtpFont* font = lines.AcquireFont("DejaVu Sans", dtp::fsStrikeout, nullptr);
    for (const char16_t c : std::u16string(u"l. ")) font->GetGlyph(c);
    const std::vector<uint8_t> small = lines.SaveToStream();
    Put(dir, "small.bin", std::string(small.begin(), small.end()));
  }
  dtp::TdtpFontManager fonts;
  dtp::TdtpFont* regular = fonts.AcquireFont("DejaVu Sans", 0, nullptr);
  for (const char16_t c : std::u16string(u"Ag .")) regular->GetGlyph(c);
  // glyphs.bin is saved while the manager holds only the regular style. two_fonts.bin is saved
  // after the bold-underline style of the same face is added, so it holds both.
  const std::vector<uint8_t> one = fonts.SaveToStream();
  Put(dir, "glyphs.bin", std::string(one.begin(), one.end()));
  dtp::TdtpFont* bold = fonts.AcquireFont("DejaVu Sans", dtp::fsBold | dtp::fsUnderline, nullptr);
  bold->GetGlyph(u'o');
  const std::vector<uint8_t> two = fonts.SaveToStream();
  Put(dir, "two_fonts.bin", std::string(two.begin(), two.end()));
}

} // namespace

// Each corpus is written into its own subdirectory named after its fuzz target. These
// subdirectories must already exist below the root.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s CORPUS_ROOT\n", argv[0]);
    return 2;
  }
  const std::string root = argv[1];
  Clipboard(root + "/fuzz_clipboard");
  PageParts(root + "/fuzz_page_xml");
  Settings(root + "/fuzz_settings_xml");
  XmlBitmaps(root + "/fuzz_xml_bitmap");
  FontFiles(root + "/fuzz_font_file");
  return 0;
}
