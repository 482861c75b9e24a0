#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iomanip>
#include <sstream>

#include "app/card/card_format_file.h"
#include "app/card/page_raster.h"
#include "engine/codecs/raster_formats.h"
#include "engine/codecs/raster_stream.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "engine/model/shape.h"
#include "engine/persistence/bitmap_resource.h"
#include "engine/persistence/locked_bitmap.h"
#include "engine/persistence/resource.h"
#include "engine/persistence/storage.h"
#include "platform/core/errors.h"
#include "tools/cli/cli_commands.h"

namespace dtp::cli {

namespace {

// `check` paints every page at this resolution: enough to run every paint path, small
// enough to stay quick on large pages.
constexpr float kCheckDpm = 2.0f;

std::string Hex8(uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "$%08X", v);
  return buf;
}

void WriteShapeTree(const TdtpShape& shape, int depth, std::ostream& out) {
  for (int i = 0; i < shape.ShapeCount(); ++i) {
    const TdtpShape& s = *shape.Shapes(i);
    out << std::string(static_cast<size_t>(2 * depth), ' ') << s.ClassName() << QuotedName(s)
        << " at " << Number(s.DocLeft()) << ", " << Number(s.DocTop()) << " mm, "
        << Number(s.DocWidth()) << " x " << Number(s.DocHeight()) << " mm";
    if (s.DocAngle() != 0) out << ", angle " << Number(s.DocAngle());
    if (s.MasterAlpha() != 255) out << ", alpha " << s.MasterAlpha();
    if (s.Mirrored()) out << ", mirrored";
    if (s.Flipped()) out << ", flipped";
    if (!s.Visible()) out << ", hidden";
    out << "\n";
    WriteShapeTree(s, depth + 1, out);
  }
}

// "60 x 60 px, Archive TMP0123456.qzp"; a picture that does not decode says why, an
// outside file that was not read what became of it.
std::string DescribePicture(TdtpBitmapResource& resource) {
  std::string text;
  try {
    TLockedBitmap picture(&resource);
    text = picture ? std::to_string(picture->Width()) + " x " + std::to_string(picture->Height()) +
                         " px"
                   : "empty";
  } catch (const std::exception& e) {
    text = std::string("unreadable (") + e.what() + ")";
  }
  if (resource.Storage() == rsExternal && resource.OutsideState() != ofsReadable)
    text = OutsideFileStateText(resource.OutsideState());
  text += std::string(", ") + ResourceStorageText(resource.Storage());
  if (resource.Storage() == rsArchive) text += " " + resource.ArchiveName();
  if (resource.Storage() == rsExternal) text += " " + resource.FileName();
  return text;
}

// Counts a resource (picture, clip-art, texture), decodes it and adds what is wrong with it
// to `problems`. An outside file that was not read is told by the list of outside files.
void CheckResource(TdtpResource& resource, const std::string& where,
                   std::vector<std::string>& problems, int& resources) {
  if (!resource.HasContent()) return;
  ++resources;
  if (resource.Storage() != rsExternal && resource.IsMissing()) {
    problems.push_back(where + ": " + ResourceStorageText(resource.Storage()) + " picture " +
                       resource.ArchiveName() + " is missing");
    return;
  }
  try {
    TResourceLock lock(resource);
    TResourceObject* object = resource.GetObject();
    if (resource.Storage() == rsExternal && resource.OutsideState() != ofsReadable) return;
    const auto* picture = dynamic_cast<TBitmapObject*>(object);
    if (!object || (picture && (!picture->Picture || picture->Picture->Empty())))
      problems.push_back(where + ": the picture is empty");
  } catch (const std::exception& e) {
    problems.push_back(where + ": " + e.what());
  }
}

// Every outside file the card named, where it was looked for and what became of it; each
// one that could not be read although it was to be read is a problem.
void ListOutsideFiles(const TdtpDocument& doc, std::ostream& out,
                      std::vector<std::string>& problems) {
  if (doc.OutsideFiles().empty()) return;
  out << "outside files:\n";
  for (const TOutsideFile& f : doc.OutsideFiles()) {
    out << "  " << f.Stored << " -> " << f.Resolved << ": " << OutsideFileStateText(f.State)
        << "\n";
    if (f.State != ofsReadable && f.State != ofsRefused)
      problems.push_back("outside file " + f.Stored + ": " + OutsideFileStateText(f.State));
  }
}

// The document's own container; every card loaded from a file has one.
const TvqStorage& Archive(const TdtpDocument& doc) {
  const auto* archive = dynamic_cast<const TvqStorage*>(doc.Storage());
  if (!archive) throw EDtpError("The card has no container");
  return *archive;
}

} // namespace

int Info(const TCardArgs& card, std::ostream& out) {
  const std::string& file = card.Card;
  TdtpDocument doc;
  LoadCard(doc, card);
  const TvqStorage& archive = Archive(doc);
  std::ostringstream text;
  text << "card: " << file << "\n";
  if (std::filesystem::exists(card::CardFormatFileName(file)))
    text << "card format: " << card::ReadCardFormatIndex(file) << "\n";
  text << "container: " << archive.StreamCount() << " parts\n";
  for (int i = 0; i < archive.StreamCount(); ++i) {
    const std::string name = archive.StreamNames(i);
    text << "  " << std::left << std::setw(20) << name << std::right << std::setw(10)
         << archive.ReadStream(name).size() << " bytes\n";
  }
  text << "default page: " << Number(doc.DefaultPageWidth()) << " x "
       << Number(doc.DefaultPageHeight()) << " mm, margins " << Number(doc.DefaultMarginLeft())
       << ", " << Number(doc.DefaultMarginTop()) << ", " << Number(doc.DefaultMarginRight()) << ", "
       << Number(doc.DefaultMarginBottom()) << " mm, colour "
       << Hex8(static_cast<uint32_t>(doc.DefaultPageColor())) << "\n";
  // The file keeps six digits of dots per millimetre: 300 dpi reads back as 299.9994.
  text << "render resolution: " << std::setprecision(4) << doc.RenderDpm() * kMmPerInch
       << std::setprecision(6) << " dpi\n";
  text << "pages: " << doc.PageCount() << "\n";
  for (int p = 0; p < doc.PageCount(); ++p) {
    TdtpPage& page = *doc.Pages(p);
    page.EnsureLoaded();
    text << "page " << p + 1 << " \"" << page.Title() << "\": " << Number(page.PageWidth()) << " x "
         << Number(page.PageHeight()) << " mm, "
         << (page.IsDefaultPage() ? "default page" : "own settings") << ", colour "
         << Hex8(static_cast<uint32_t>(page.PageColor()));
    if (TdtpBitmapResource* bg = page.EffectiveBackgroundImage(); bg && bg->HasContent())
      text << ", " << (page.IsDefaultPage() ? "default " : "") << "background "
           << DescribePicture(*bg) << (page.BackgroundTiled() ? ", tiled" : "");
    text << ", " << page.ShapeCount() << (page.ShapeCount() == 1 ? " shape" : " shapes") << "\n";
    WriteShapeTree(page, 2, text);
  }
  out << text.str();
  return kExitOk;
}

int Check(const TCardArgs& card, std::ostream& out, std::ostream& err) {
  const std::string& file = card.Card;
  std::vector<std::string> problems;
  TdtpDocument doc;
  // What the engine reads past (a child shape it drops, a picture it leaves out) it
  // reports here; for the check each is a problem.
  doc.OnLoadError = [&](TdtpDocument*, TdtpShape* shape, const std::string& error) {
    problems.push_back(ErrorPlace(shape) + ": " + error);
  };
  LoadCard(doc, card);
  const TvqStorage& archive = Archive(doc);

  for (int i = 0; i < archive.StreamCount(); ++i) {
    const std::string name = archive.StreamNames(i);
    try {
      const std::vector<uint8_t> bytes = archive.ReadStream(name);
      // The engine quietly drops a thumbnail it cannot decode; the check says so.
      if (name.size() > 5 && name.compare(0, 5, "Thumb") == 0 && !bytes.empty()) {
        TRasterViewStream in(bytes);
        TBitmap32 thumb;
        TdtpBmpFormat().LoadFromStream(&in, thumb, 0, 0, 0);
      }
    } catch (const std::exception& e) {
      problems.push_back("part " + name + ": " + e.what());
    }
  }

  int resources = 0;
  CheckResource(doc.DefaultBgrImage(), "default background", problems, resources);
  for (int p = 0; p < doc.PageCount(); ++p) {
    const std::string where = "page " + std::to_string(p + 1);
    try {
      doc.LoadPage(p);
      TdtpPage& page = *doc.Pages(p);
      if (!page.IsDefaultPage())
        CheckResource(page.BackgroundImage(), where + " background", problems, resources);
      // Every picture, clip-art and texture of the shapes, decoded: painting would pass
      // over one that does not decode without a word.
      std::vector<TdtpResource*> shapeResources;
      page.TdtpShape::GetResources(shapeResources);
      for (TdtpResource* r : shapeResources) CheckResource(*r, where, problems, resources);
      // Archive parts the shapes name (the page's own picture is checked above).
      std::vector<std::string> names;
      page.TdtpShape::GetResourceNames(names);
      for (const std::string& name : names) {
        ++resources;
        if (!archive.StreamExists(name))
          problems.push_back(where + ": resource part " + name + " is missing");
      }
      TBitmap32 picture;
      RenderPageAsPrinted(page, kCheckDpm, picture);
    } catch (const std::exception& e) {
      problems.push_back(where + ": " + e.what());
    }
  }

  ListOutsideFiles(doc, out, problems);
  if (!problems.empty()) {
    // Painting meets a problem of loading again; each is told once, in the order found.
    std::vector<std::string> told;
    for (const std::string& p : problems) {
      if (std::find(told.begin(), told.end(), p) != told.end()) continue;
      told.push_back(p);
      err << kProgram << ": " << file << ": " << p << "\n";
    }
    return kExitCardError;
  }
  out << file << ": ok, " << doc.PageCount() << " pages, " << archive.StreamCount() << " parts, "
      << resources << " resources\n";
  return kExitOk;
}

} // namespace dtp::cli
