/*
 * Implements the kartolino-cli commands info, check, render, sheets and pdf on card files. Run
 * picks the command from args[0], and each command parses the rest into its own argument struct. A
 * TUsageError from parsing becomes exit code 2 with the usage text; any other std::exception
 * becomes exit code 1, prefixed with the card name. Every command loads the card into a fresh
 * TdtpDocument through LoadCard. render, sheets and pdf print load errors as warnings and carry
 * on, while check collects them as problems and fails. Option values are checked against engine
 * limits before any card is opened.
 */
#include "tools/card_cli.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iomanip>
#include <sstream>
#include <string_view>

#include "app/card/card_format_choice.h"
#include "app/card/card_format_file.h"
#include "app/card/card_formats.h"
#include "app/card/card_settings.h"
#include "app/card/print_sheets.h"
#include "app/card/sheet_pdf.h"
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
#include "platform/core/limits.h"
#include "platform/core/phase_timer.h"
#include "platform/host/printer.h"

namespace dtp::cli {

namespace {

// Starts every error line and the usage text.
constexpr const char* kProgram = "kartolino-cli";
constexpr double kMmPerInch = 25.4;
// Used by render, sheets and pdf when --dpi is not given. Render divides it by kMmPerInch, so 150
// dpi becomes about 5.906 dots per millimetre.
constexpr double kDefaultDpi = 150;
// `check` paints every page at this resolution: enough to run every paint path, small
// enough to stay quick on large pages.
constexpr float kCheckDpm = 2.0f;

// A usage error: the message goes out with the usage text and exit code 2.
struct TUsageError {
  // ParsePdfArgs may rewrite this text before rethrowing.
  std::string Message;
};

// Uses the stream's general format with six significant digits. For example, 297.0000001 prints as
// "297", while 1234567 prints as "1.23457e+06".
std::string Number(double v) {
  std::ostringstream s;
  s << std::setprecision(6) << v;
  return s.str();
}

// For example, 0x00FFFFFF becomes "$00FFFFFF". The 16-byte buffer holds the sign, eight digits and
// the terminator.
std::string Hex8(uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "$%08X", v);
  return buf;
}

// Includes the leading space, so it can go straight after the class name. An unnamed shape adds
// nothing.
std::string QuotedName(const TdtpShape& shape) {
  return shape.Name().empty() ? std::string() : " \"" + shape.Name() + "\"";
}

// Depth-first over the children of `shape`, indented by two spaces per level. Only properties that
// differ from the plain case are listed: angle 0, alpha 255, not mirrored, not flipped, visible.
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
    // A picture that fails to decode is caught below, so `info` still lists the rest of the card.
    TLockedBitmap picture(&resource);
    text = picture ? std::to_string(picture->Width()) + " x " + std::to_string(picture->Height()) +
                         " px"
                   : "empty";
  } catch (const std::exception& e) {
    text = std::string("unreadable (") + e.what() + ")";
  }
  // This replaces the pixel size even when the picture decoded, because an unread outside file
  // says more than its size.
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
  // A resource without content is neither counted nor checked.
  if (!resource.HasContent()) return;
  ++resources;
  // Only archive and embedded resources can be missing here. Outside files are reported by
  // ListOutsideFiles instead.
  if (resource.Storage() != rsExternal && resource.IsMissing()) {
    problems.push_back(where + ": " + ResourceStorageText(resource.Storage()) + " picture " +
                       resource.ArchiveName() + " is missing");
    return;
  }
  try {
    // The object is looked at only while this lock is alive, up to the end of the try block.
    TResourceLock lock(resource);
    TResourceObject* object = resource.GetObject();
    if (resource.Storage() == rsExternal && resource.OutsideState() != ofsReadable) return;
    // A non-bitmap object passes as long as it exists. A bitmap object also needs a picture that
    // is not empty.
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
  // An empty list prints nothing, not even the heading.
  if (doc.OutsideFiles().empty()) return;
  out << "outside files:\n";
  for (const TOutsideFile& f : doc.OutsideFiles()) {
    out << "  " << f.Stored << " -> " << f.Resolved << ": " << OutsideFileStateText(f.State)
        << "\n";
    // A refused file is listed, but it is not a problem.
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

// The card and whether it may read outside files beyond its own folder.
struct TCardArgs {
  std::string Card;
  bool AllowOutsideFiles = false;
};

void LoadCard(TdtpDocument& doc, const TCardArgs& card) {
  doc.LoadFromFile(card.Card);
  doc.SetOutsideFilesAllowed(card.AllowOutsideFiles);
}

// Everything goes into `text` first and is written only at the end. If an exception interrupts the
// card, nothing of it has been printed.
int Info(const TCardArgs& card, std::ostream& out) {
  const std::string& file = card.Card;
  TdtpDocument doc;
  LoadCard(doc, card);
  const TvqStorage& archive = Archive(doc);
  std::ostringstream text;
  text << "card: " << file << "\n";
  // The format line appears only when the companion file exists.
  if (std::filesystem::exists(card::CardFormatFileName(file)))
    text << "card format: " << card::ReadCardFormatIndex(file) << "\n";
  text << "container: " << archive.StreamCount() << " parts\n";
  for (int i = 0; i < archive.StreamCount(); ++i) {
    const std::string name = archive.StreamNames(i);
    // The part name is left-aligned in 20 columns, and its size right-aligned in 10.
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
    // Loads the page's content before its title, background and shapes are read.
    page.EnsureLoaded();
    text << "page " << p + 1 << " \"" << page.Title() << "\": " << Number(page.PageWidth()) << " x "
         << Number(page.PageHeight()) << " mm, "
         << (page.IsDefaultPage() ? "default page" : "own settings") << ", colour "
         << Hex8(static_cast<uint32_t>(page.PageColor()));
    if (TdtpBitmapResource* bg = page.EffectiveBackgroundImage(); bg && bg->HasContent())
      text << ", " << (page.IsDefaultPage() ? "default " : "") << "background "
           << DescribePicture(*bg) << (page.BackgroundTiled() ? ", tiled" : "");
    text << ", " << page.ShapeCount() << (page.ShapeCount() == 1 ? " shape" : " shapes") << "\n";
    // Depth 2, so a page's top-level shapes are indented four spaces under the page line.
    WriteShapeTree(page, 2, text);
  }
  out << text.str();
  return kExitOk;
}

// Where a load or draw error happened: "page 2" or the shape's class and name.
std::string ErrorPlace(const TdtpShape* shape) {
  // The page is tested first because a page is also a shape. Numbers count from 1, and a null
  // shape is reported as "a shape".
  if (const auto* page = dynamic_cast<const TdtpPage*>(shape))
    return "page " + std::to_string(page->Index() + 1);
  return shape ? shape->ClassName() + QuotedName(*shape) : "a shape";
}

// A render still writes its picture when a picture in it cannot be read or drawn (it shows
// as missing); each such error is told as a warning.
void WarnOfErrors(TdtpDocument& doc, std::ostream& err) {
  // The handler keeps a reference to `err`, so the document must not outlive that stream. Here
  // each document is local to the command.
  doc.OnLoadError = [&err](TdtpDocument*, TdtpShape* shape, const std::string& error) {
    err << "warning: " << ErrorPlace(shape) << ": " << error << "\n";
  };
}

// The order is: load with errors collected, then read every container part, then check resources
// and paint each page, then list outside files. Problems are reported only after all of that. The
// handler is set before LoadCard so that errors during the load are caught too.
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

  // Counts resources that have content, plus every archive part the shapes name, whether or not
  // that part exists.
  int resources = 0;
  // The default background is checked once, here. Pages that use the default page skip it below.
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
      // The qualified call turns off virtual dispatch, so TdtpShape's own version runs even if
      // TdtpPage overrides it.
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
      // Painting at 2 dots per millimetre only exercises the paint paths; the picture is
      // discarded. Its failures arrive as an exception or through OnLoadError.
      RenderPageAsPrinted(page, kCheckDpm, picture);
    } catch (const std::exception& e) {
      problems.push_back(where + ": " + e.what());
    }
  }

  // The outside files are listed on `out` before any problem goes to `err`, and they are listed
  // even when the check fails.
  ListOutsideFiles(doc, out, problems);
  if (!problems.empty()) {
    // Painting meets a problem of loading again; each is told once, in the order found.
    std::vector<std::string> told;
    for (const std::string& p : problems) {
      if (std::find(told.begin(), told.end(), p) != told.end()) continue;
      told.push_back(p);
      err << kProgram << ": " << file << ": " << p << "\n";
    }
    // A failed check prints no "ok" line.
    return kExitCardError;
  }
  out << file << ": ok, " << doc.PageCount() << " pages, " << archive.StreamCount() << " parts, "
      << resources << " resources\n";
  return kExitOk;
}

// The whole text must be a number. "12abc" fails because not every character was used. "" and
// "1e999" fail because stod throws. "inf" parses but is rejected as not finite. " 5" is accepted,
// since stod skips leading blanks, but "5 " is rejected.
double ParseNumber(std::string_view option, const std::string& text) {
  size_t used = 0;
  double v = 0;
  try {
    v = std::stod(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used == 0 || used != text.size() || !std::isfinite(v))
    throw TUsageError{std::string(option) + " needs a number, not \"" + text + "\""};
  return v;
}

// A rendered page is opaque and large: zlib level 3 writes it about fifteen times faster
// than level 9, for a file about a third larger.
void WritePng(const std::string& file, const TBitmap32& picture) {
  TdtpPngFormat png;
  png.CompressionLevel = 3;
  png.DropOpaqueAlpha = true;
  png.SaveToFile(file, picture);
}

struct TRenderArgs {
  TCardArgs Card;
  std::string Output;
  int Page = 1;
  double Dpi = kDefaultDpi;
  bool Timings = false;
};

constexpr const char* kAllowOutsideFiles = "--allow-outside-files";

// Parsing starts at 1 because args[0] is the command. The value lambda moves `i` past the value it
// returns, so a value is never read again as an option. An option at the end with no value is a
// usage error. The first argument without a dash is the card, and a second such argument is an
// error.
TRenderArgs ParseRenderArgs(const std::vector<std::string>& args) {
  TRenderArgs r;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    const auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw TUsageError{a + " needs a value"};
      return args[++i];
    };
    if (a == "--page") {
      const double v = ParseNumber(a, value());
      // Values such as 2.5 or 0 are rejected. Whether the page exists is checked only after
      // loading, in Render.
      if (v != std::floor(v) || v < 1 || v > kMaxPageCount)
        throw TUsageError{"--page takes a page number from 1 to " + std::to_string(kMaxPageCount)};
      r.Page = static_cast<int>(v);
    } else if (a == "--dpi") {
      r.Dpi = ParseNumber(a, value());
      if (r.Dpi <= 0 || r.Dpi > kMaxRenderDpi)
        throw TUsageError{"--dpi takes a resolution above 0 and up to " + Number(kMaxRenderDpi)};
    } else if (a == "--timings") {
      r.Timings = true;
    } else if (a == kAllowOutsideFiles) {
      r.Card.AllowOutsideFiles = true;
    } else if (a == "-o" || a == "--output") {
      r.Output = value();
    } else if (!a.empty() && a[0] == '-') {
      throw TUsageError{"unknown option " + a};
    } else if (r.Card.Card.empty()) {
      r.Card.Card = a;
    } else {
      throw TUsageError{"render takes one card file"};
    }
  }
  // These are checked after the loop, so options may come in any order.
  if (r.Card.Card.empty()) throw TUsageError{"render needs a card file"};
  if (r.Output.empty()) throw TUsageError{"render needs -o OUT.png"};
  return r;
}

// The phase totals of a render and what the phases leave over, in milliseconds.
void PrintTimings(double totalSeconds, std::ostream& err) {
  const auto line = [&](const char* name, double seconds, int64_t calls) {
    err << "  " << std::left << std::setw(12) << name << std::right << std::setw(9) << std::fixed
        << std::setprecision(1) << seconds * 1000 << " ms";
    if (calls >= 0) err << "  (" << calls << (calls == 1 ? " time)" : " times)");
    err << "\n";
  };
  err << "timings:\n";
  double phases = 0;
  for (int i = 0; i < phPhaseCount; ++i) {
    const TPhase p = static_cast<TPhase>(i);
    phases += TPhaseTimer::Seconds(p);
    line(kPhaseNames[p], TPhaseTimer::Seconds(p), TPhaseTimer::Calls(p));
  }
  line("other", std::max(0.0, totalSeconds - phases), -1);
  line("total", totalSeconds, -1);
  // Undoes the std::fixed that `line` set on `err`.
  err << std::defaultfloat;
}

// The timer is reset and enabled before the card loads, so loading counts toward the phases. The
// phase timer is shared through static calls.
int Render(const TRenderArgs& r, std::ostream& out, std::ostream& err) {
  const auto start = std::chrono::steady_clock::now();
  if (r.Timings) {
    TPhaseTimer::Reset();
    TPhaseTimer::SetEnabled(true);
  }
  TdtpDocument doc;
  WarnOfErrors(doc, err);
  LoadCard(doc, r.Card);
  // Thrown only after loading, because the page count comes from the card; it still ends with exit
  // code 2. --page counts from 1, so page N is at index N - 1.
  if (r.Page > doc.PageCount())
    throw TUsageError{"the card has " + std::to_string(doc.PageCount()) + " pages, not " +
                      std::to_string(r.Page)};
  TdtpPage& page = *doc.Pages(r.Page - 1);
  TBitmap32 picture;
  RenderPageAsPrinted(page, static_cast<float>(r.Dpi / kMmPerInch), picture);
  WritePng(r.Output, picture);
  out << r.Output << ": page " << r.Page << " \"" << page.Title() << "\", " << picture.Width()
      << " x " << picture.Height() << " px at " << Number(r.Dpi) << " dpi\n";
  if (r.Timings) {
    TPhaseTimer::SetEnabled(false);
    PrintTimings(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                 err);
  }
  return kExitOk;
}

struct TSheetsArgs {
  TCardArgs Card;
  std::string Prefix;
  // A value of -1 leaves the choice to SheetFormat.
  int Format = -1; // from the companion file
  double Dpi = kDefaultDpi;
};

TSheetsArgs ParseSheetsArgs(const std::vector<std::string>& args) {
  TSheetsArgs r;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    const auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw TUsageError{a + " needs a value"};
      return args[++i];
    };
    if (a == "--format") {
      const double v = ParseNumber(a, value());
      // Only whole numbers from 0 to kCardFormatCount - 1 are accepted.
      if (v != std::floor(v) || v < 0 || v >= card::kCardFormatCount)
        throw TUsageError{"--format takes a card format from 0 to " +
                          std::to_string(card::kCardFormatCount - 1)};
      r.Format = static_cast<int>(v);
    } else if (a == "--dpi") {
      r.Dpi = ParseNumber(a, value());
      if (r.Dpi <= 0 || r.Dpi > kMaxRenderDpi)
        throw TUsageError{"--dpi takes a resolution above 0 and up to " + Number(kMaxRenderDpi)};
    } else if (a == kAllowOutsideFiles) {
      r.Card.AllowOutsideFiles = true;
    } else if (a == "-o" || a == "--output") {
      r.Prefix = value();
    } else if (!a.empty() && a[0] == '-') {
      throw TUsageError{"unknown option " + a};
    } else if (r.Card.Card.empty()) {
      r.Card.Card = a;
    } else {
      throw TUsageError{"sheets takes one card file"};
    }
  }
  if (r.Card.Card.empty()) throw TUsageError{"sheets needs a card file"};
  if (r.Prefix.empty()) throw TUsageError{"sheets needs -o PREFIX"};
  return r;
}

// The format the sheets are made for: as asked, or as the card designer decides it when it
// opens the card (said on `out` when the companion file did not decide it).
int SheetFormat(TdtpDocument& doc, const TSheetsArgs& r, std::ostream& out) {
  // Runs only when --format was not given. The choice comes from card::ChooseCardFormat. Only a
  // choice taken from the pages, or an unknown format, is reported on `out`; other sources stay
  // silent.
  int format = r.Format;
  if (format < 0) {
    // As the card designer decides it when it opens the card.
    const card::TCardFormatChoice choice = card::ChooseCardFormat(doc, r.Card.Card);
    format = choice.Index;
    if (choice.Source == card::cfsPages)
      out << "card format " << format << " taken from the card's pages (the companion file "
          << "is missing, unreadable or does not fit them)\n";
    else if (choice.Source == card::cfsUnknown)
      out << "card format unknown (no companion file, pages of no format): using format 0\n";
  }
  return format;
}

// The inside and outside sheets are built in that order, each in a fresh sheet document with the
// default print settings. A side the format lacks is reported, and no file is written for it. The
// command still ends with exit code 0.
int Sheets(const TSheetsArgs& r, std::ostream& out, std::ostream& err) {
  TdtpDocument doc;
  WarnOfErrors(doc, err);
  LoadCard(doc, r.Card);
  const int format = SheetFormat(doc, r, out);
  const card::TCardSettings settings; // the print defaults
  const std::pair<card::TSheetSide, const char*> sides[] = {{card::ssInside, "inside"},
                                                            {card::ssOutside, "outside"}};
  for (const auto& [side, word] : sides) {
    TdtpDocument sheet;
    card::PrepareSheetDocument(sheet);
    WarnOfErrors(sheet, err);
    card::ApplyPrintSettings(sheet, settings);
    if (!card::BuildSheet(doc, format, side, sheet)) {
      out << "format " << format << " has no " << word << " sheet\n";
      continue;
    }
    TBitmap32 picture;
    RenderPageAsPrinted(*sheet.Pages(0), static_cast<float>(r.Dpi / kMmPerInch), picture);
    // For example, prefix "out/card" gives out/card-inside.png and out/card-outside.png.
    const std::string file = r.Prefix + "-" + word + ".png";
    WritePng(file, picture);
    out << file << ": " << word << " sheet of format " << format << ", " << picture.Width() << " x "
        << picture.Height() << " px at " << Number(r.Dpi) << " dpi\n";
  }
  return kExitOk;
}

struct TPdfArgs {
  TSheetsArgs Sheets;
  card::TSheetPdfOptions Options;
};

// `pdf` takes what `sheets` takes (-o names the file) and the marks and the bleed.
TPdfArgs ParsePdfArgs(const std::vector<std::string>& args) {
  // Takes --marks and --bleed (with its value) out first and hands everything else, including
  // args[0], to ParseSheetsArgs. So in "-o --marks", --marks is still the flag, and -o takes
  // whatever follows it.
  TPdfArgs r;
  std::vector<std::string> rest;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--marks") {
      r.Options.Marks = true;
    } else if (args[i] == "--bleed") {
      if (i + 1 >= args.size()) throw TUsageError{"--bleed needs a value"};
      const std::string& option = args[i];
      r.Options.BleedMm = ParseNumber(option, args[++i]);
      // The bleed is a number of millimetres from 0 to card::kMaxBleedMm.
      if (!(r.Options.BleedMm >= 0 && r.Options.BleedMm <= card::kMaxBleedMm))
        throw TUsageError{"--bleed takes millimetres from 0 to " + Number(card::kMaxBleedMm)};
    } else {
      rest.push_back(args[i]);
    }
  }
  try {
    r.Sheets = ParseSheetsArgs(rest);
  } catch (TUsageError& e) {
    // Changes "sheets" to "pdf" in messages that start with it. For example, "sheets takes one
    // card file" becomes "pdf takes one card file". The line below relies on this having run
    // first.
    if (e.Message.rfind("sheets ", 0) == 0) e.Message.replace(0, 6, "pdf");
    if (e.Message == "pdf needs -o PREFIX") e.Message = "pdf needs -o OUT.pdf";
    throw;
  }
  // The PDF uses the same resolution as the sheets.
  r.Options.Dpi = r.Sheets.Dpi;
  return r;
}

// Takes `r` by value because it fills in the title. For example, cards/birthday.wqx gives the
// title "birthday". The prefix is the name of the PDF file.
int Pdf(TPdfArgs r, std::ostream& out, std::ostream& err) {
  TdtpDocument doc;
  WarnOfErrors(doc, err);
  LoadCard(doc, r.Sheets.Card);
  const int format = SheetFormat(doc, r.Sheets, out);
  r.Options.Title = std::filesystem::path(r.Sheets.Card.Card).stem().string();
  card::ExportSheetPdf(doc, format, card::TCardSettings(), r.Options, r.Sheets.Prefix);
  out << r.Sheets.Prefix << ": the sheets of format " << format << " at " << Number(r.Sheets.Dpi)
      << " dpi" << (r.Options.Marks ? ", with trim and fold marks" : "");
  if (r.Options.BleedMm > 0) out << ", " << Number(r.Options.BleedMm) << " mm bleed";
  out << "\n";
  return kExitOk;
}

// --allow-outside-files may appear anywhere. Any other dash argument, an empty argument or a
// second file is a usage error, and the message names the command from args[0].
TCardArgs OneCard(const std::vector<std::string>& args) {
  TCardArgs r;
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == kAllowOutsideFiles)
      r.AllowOutsideFiles = true;
    else if (!r.Card.empty() || args[i].empty() || args[i][0] == '-')
      throw TUsageError{args[0] + " takes one card file"};
    else
      r.Card = args[i];
  }
  if (r.Card.empty()) throw TUsageError{args[0] + " takes one card file"};
  return r;
}

} // namespace

std::string UsageText() {
  std::ostringstream s;
  s << "usage: " << kProgram << " COMMAND CARD.wqx [OPTIONS]\n"
    << "\n"
    << "commands:\n"
    << "  info CARD.wqx      container parts with sizes, settings, pages with names and\n"
    << "                     sizes in mm, the shape tree of every page\n"
    << "  check CARD.wqx     reads every part, page and resource and paints every page;\n"
    << "                     reports each problem\n"
    << "  render CARD.wqx [--page N] [--dpi D] [--timings] -o OUT.png\n"
    << "                     the page as the printer receives it, on white paper, as PNG\n"
    << "                     (page from 1, default 1; dpi default " << Number(kDefaultDpi)
    << ", at most " << Number(kMaxRenderDpi) << ");\n"
    << "                     --timings prints where the time went to stderr\n"
    << "  sheets CARD.wqx [--format N] [--dpi D] -o PREFIX\n"
    << "                     the inside and outside print sheets as PREFIX-inside.png and\n"
    << "                     PREFIX-outside.png (format 0 to 8, default from the card's\n"
    << "                     companion file, else from its pages)\n"
    << "  pdf CARD.wqx [--format N] [--dpi D] [--marks] [--bleed MM] -o OUT.pdf\n"
    << "                     both sheets in one PDF, the outside sheet first; --marks adds\n"
    << "                     trim and fold marks in a 10 mm margin around each sheet,\n"
    << "                     --bleed (0 to 3 mm) lets the sheet's picture reach past the trim\n"
    << "  help               this text\n"
    << "\n"
    << "Every command that reads a card takes --allow-outside-files: pictures the card names\n"
    << "outside its own folder are read only then (else they are drawn as missing); check\n"
    << "lists every outside file the card names and whether it could be read.\n"
    << "\n"
    << "exit codes: 0 success, 1 the card cannot be read, checked or rendered,\n"
    << "            2 wrong arguments\n";
  return s.str();
}

// `card` stays empty until parsing succeeds, so error messages name the card only once it is
// known. No arguments prints the usage text on `err` with exit code 2, while help prints it on
// `out` with exit code 0.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    err << UsageText();
    return kExitUsage;
  }
  const std::string& command = args[0];
  std::string card;
  try {
    if (command == "help" || command == "--help" || command == "-h") {
      out << UsageText();
      return kExitOk;
    }
    if (command == "info") {
      const TCardArgs r = OneCard(args);
      card = r.Card;
      return Info(r, out);
    }
    if (command == "check") {
      const TCardArgs r = OneCard(args);
      card = r.Card;
      return Check(r, out, err);
    }
    if (command == "sheets") {
      const TSheetsArgs r = ParseSheetsArgs(args);
      card = r.Card.Card;
      return Sheets(r, out, err);
    }
    if (command == "pdf") {
      const TPdfArgs r = ParsePdfArgs(args);
      card = r.Sheets.Card.Card;
      return Pdf(r, out, err);
    }
    if (command == "render") {
      const TRenderArgs r = ParseRenderArgs(args);
      card = r.Card.Card;
      return Render(r, out, err);
    }
    // Thrown inside the try block so the handler below turns it into a usage error.
    throw TUsageError{"unknown command \"" + command + "\""};
  } catch (const TUsageError& e) {
    err << kProgram << ": " << e.Message << "\n\n" << UsageText();
    return kExitUsage;
  } catch (const std::exception& e) {
    err << kProgram << ": " << card << ": " << e.what() << "\n";
    return kExitCardError;
  }
}

} // namespace dtp::cli
