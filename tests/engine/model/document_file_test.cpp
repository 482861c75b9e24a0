/*
 * Tests how TdtpDocument stores a card as a TvqStorage container of named parts: Index.xml for the
 * document settings, one PageNNNN.xml per page and, when enabled, one ThumbNNNN.bmp per page.
 * Loading reads the index and the first page's content, while the other pages stay unloaded until
 * EnsureLoaded or SetCurrentPageIndex reaches them; their thumbnails are read up front. Saving
 * writes Index.xml every time but rewrites only modified pages and their thumbnails. Helpers build
 * a three-page document and split saved bytes back into a name-to-bytes map, so tests compare
 * parts byte for byte. Further tests cover setting defaults and ranges, progress events, failed
 * saves and loads, damaged thumbnails, busy refusal and save copies.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/codecs/raster_formats.h"
#include "engine/codecs/raster_stream.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "engine/model/shape.h"
#include "engine/persistence/memory_stream.h"
#include "engine/persistence/storage.h"
#include "platform/core/errors.h"
#include "tests/engine/persistence/storage_fixture.h"

namespace dtp {
namespace {

using test::MessageOf;
using test::TScratchFolder;
using test::WriteFile;
using Parts = std::map<std::string, std::vector<uint8_t>>;

// A container that remembers the names of the parts written to it.
class TRecordingStorage : public TvqStorage {
public:
  using TvqStorage::WriteStream;
  // Records each part name in write order, duplicates included, before storing the data; the
  // using-declaration above keeps the base class's other WriteStream overloads visible, which this
  // override would otherwise hide.
  void WriteStream(std::string_view name, const std::vector<uint8_t>& data) override {
    Written.emplace_back(name);
    TvqStorage::WriteStream(name, data);
  }
  // Tests clear this between saves so that each check sees only the parts written by one save.
  std::vector<std::string> Written;
};

// A std::map keyed by part name, so comparisons do not depend on the order the storage lists its
// streams.
Parts PartsOf(const TvqStorage& s) {
  Parts parts;
  for (int i = 0; i < s.StreamCount(); ++i)
    parts[s.StreamNames(i)] = s.ReadStream(s.StreamNames(i));
  return parts;
}

// The stream's bytes are first loaded into a fresh storage so that its parts can be listed by
// name.
Parts PartsOf(const TvqMemoryStream& stream) {
  TvqStorage s;
  s.LoadFromStream(stream);
  return PartsOf(s);
}

// Parts compared as strings make a failing EXPECT_EQ print readable XML instead of byte values.
std::string Text(const std::vector<uint8_t>& b) {
  return {b.begin(), b.end()};
}

// The tag is what tests read back after a reload to tell which shape they are looking at.
std::unique_ptr<TdtpShape> Shape(float x, float y, float w, float h, int tag) {
  auto s = std::make_unique<TdtpShape>();
  s->SetBounds(x, y, w, h);
  s->SetTag(tag);
  return s;
}

// Page 1: default page, a shape holding a rotated child; page 2: own settings and size;
// page 3: default page with one named shape.
void BuildThreePages(TdtpDocument& doc) {
  // These defaults go to Index.xml; the round-trip and layout tests look for 12.5 both in the
  // loaded document and in the index text.
  doc.SetDefaultMarginLeft(12.5f);
  doc.SetDefaultGridColor(0x00FF00);
  doc.SetSnapToGrid(true);
  auto parent = Shape(10, 20, 60, 40, 7);
  auto child = Shape(15, 25, 20, 10, 8);
  child->SetDocAngle(30);
  parent->AddShape(std::move(child));
  doc.AddShape(std::move(parent));

  // AddPage(nullptr) appends a page, so it is reached as Pages(1); giving it its own margin,
  // colour and size makes the loaded copy report IsDefaultPage false.
  doc.AddPage(nullptr);
  TdtpPage* own = doc.Pages(1);
  own->SetMarginTop(4);
  own->SetPageColor(0x102030);
  own->SetPageWidth(105);
  own->SetPageHeight(148);
  own->AddShape(Shape(1, 2, 3, 4, 9));

  doc.AddPage(nullptr);
  // A non-ASCII name on the third page checks that text survives the trip through a page part and
  // back.
  auto named = Shape(5, 5, 50, 50, 11);
  named->SetName("Grüße");
  doc.Pages(2)->AddShape(std::move(named));
}

// ---------------------------------------------------------------------------------------

TEST(DocumentFile, SaveLoadSaveGivesTheSameParts) {
  TdtpDocument doc;
  BuildThreePages(doc);
  TvqMemoryStream first;
  doc.SaveToStream(first);
  const Parts saved = PartsOf(first);
  // Three pages give seven parts: the index, three page parts and three thumbnails.
  for (const char* name : {"Index.xml", "Page0001.xml", "Page0002.xml", "Page0003.xml",
                           "Thumb0001.bmp", "Thumb0002.bmp", "Thumb0003.bmp"})
    EXPECT_TRUE(saved.count(name)) << name;
  EXPECT_EQ(saved.size(), 7u);

  TdtpDocument loaded;
  // A fresh load is unmodified and has only page 0's content in memory, which is why pages 1 and 2
  // are loaded explicitly before their fields are checked.
  loaded.LoadFromStream(first);
  ASSERT_EQ(loaded.PageCount(), 3);
  EXPECT_FALSE(loaded.Modified());
  EXPECT_TRUE(loaded.Pages(0)->ContentLoaded());
  EXPECT_FALSE(loaded.Pages(1)->ContentLoaded());
  EXPECT_TRUE(loaded.Pages(1)->HasThumbnail()) << "thumbnails come without the content";
  EXPECT_EQ(loaded.DefaultMarginLeft(), 12.5f);
  ASSERT_EQ(loaded.ShapeCount(), 1);
  ASSERT_EQ(loaded.Shapes(0)->ShapeCount(), 1);
  EXPECT_EQ(loaded.Shapes(0)->Shapes(0)->Tag(), 8);
  EXPECT_FLOAT_EQ(loaded.Shapes(0)->Shapes(0)->DocAngle(), 30);
  // Plain accessors do not load.
  loaded.Pages(1)->EnsureLoaded();
  EXPECT_FALSE(loaded.Pages(1)->IsDefaultPage());
  EXPECT_EQ(loaded.Pages(1)->PageWidth(), 105);
  EXPECT_EQ(loaded.Pages(1)->PageColor(), 0x102030u);
  loaded.Pages(2)->EnsureLoaded();
  ASSERT_EQ(loaded.Pages(2)->ShapeCount(), 1);
  EXPECT_EQ(loaded.Pages(2)->Shapes(0)->Name(), "Grüße");

  // Force every page to be written again: the writer must reproduce what it read.
  for (int i = 0; i < loaded.PageCount(); ++i) loaded.Pages(i)->SetModified(true);
  TvqMemoryStream second;
  loaded.SaveToStream(second);
  const Parts again = PartsOf(second);
  ASSERT_EQ(again.size(), saved.size());
  for (const auto& [name, bytes] : saved) {
    ASSERT_TRUE(again.count(name)) << name;
    EXPECT_EQ(Text(again.at(name)), Text(bytes)) << name;
  }
}

TEST(DocumentFile, PartsUseTheirLayouts) {
  TdtpDocument doc;
  BuildThreePages(doc);
  TvqMemoryStream out;
  doc.SaveToStream(out);
  const Parts parts = PartsOf(out);
  // The index is written indented with CRLF line ends and two-space steps, while page parts use
  // the compact form checked below.
  const std::string index = Text(parts.at("Index.xml"));
  EXPECT_NE(index.find("\r\n  <DefaultMarginLeft>12.5</DefaultMarginLeft>\r\n"), std::string::npos)
      << index;
  const std::string page = Text(parts.at("Page0002.xml"));
  EXPECT_NE(page.find("<Page Index=\"2\">"), std::string::npos) << page;
  EXPECT_EQ(page.find("\r"), std::string::npos);
  // Compact: one LF after the declaration and one after the root element.
  EXPECT_EQ(std::count(page.begin(), page.end(), '\n'), 2) << page;
  // "BM" is the BMP file signature, so the thumbnail part holds a bitmap file.
  EXPECT_EQ(Text(parts.at("Thumb0001.bmp")).substr(0, 2), "BM");
}

TEST(DocumentFile, UnchangedPagesAreNotRewritten) {
  TdtpDocument doc;
  BuildThreePages(doc);
  TRecordingStorage storage;
  doc.SetStorage(&storage);
  // Nothing has been saved yet, so the first save writes every part; the second save, with nothing
  // changed, writes only the index.
  doc.SaveToArchive();
  EXPECT_EQ(storage.Written.size(), 7u);

  storage.Written.clear();
  doc.SaveToArchive();
  EXPECT_EQ(storage.Written, std::vector<std::string>{"Index.xml"});

  storage.Written.clear();
  // Changing a shape on page 2 marks just that page, so only its part and thumbnail join the
  // index.
  doc.Pages(1)->Shapes(0)->SetDocAngle(10);
  doc.SaveToArchive();
  EXPECT_EQ(storage.Written,
            (std::vector<std::string>{"Index.xml", "Page0002.xml", "Thumb0002.bmp"}));

  // A loaded card whose pages have all been looked at is still unchanged.
  TdtpDocument loaded;
  TRecordingStorage card;
  {
    // The written storage is copied through its byte form into a second recording storage, so the
    // reloaded document reads what was written and the first record stays apart.
    TvqMemoryStream bytes;
    storage.SaveToStream(bytes);
    card.LoadFromStream(bytes);
  }
  loaded.Clear();
  loaded.SetStorage(&card);
  loaded.LoadFromArchive();
  // Making each page current loads its content; none of this may set Modified, or the save below
  // would rewrite pages.
  for (int i = 0; i < loaded.PageCount(); ++i) loaded.SetCurrentPageIndex(i);
  EXPECT_FALSE(loaded.Modified()) << "reading a page is not a change";
  card.Written.clear();
  loaded.SaveToArchive();
  EXPECT_EQ(card.Written, std::vector<std::string>{"Index.xml"});
  // The angle change saved earlier is what page 2 holds after the reload.
  EXPECT_FLOAT_EQ(loaded.Pages(1)->Shapes(0)->DocAngle(), 10);
}

TEST(DocumentFile, DeletingAPageOfALoadedCardShiftsItsStoredParts) {
  TdtpDocument doc;
  doc.SetPageCount(4);
  // Tags 1 to 4 tell the pages apart after the reload, since only the tag differs between them.
  for (int i = 0; i < 4; ++i) doc.Pages(i)->SetTag(i + 1);
  TvqMemoryStream bytes;
  doc.SaveToStream(bytes);

  TdtpDocument loaded;
  loaded.LoadFromStream(bytes);
  ASSERT_EQ(loaded.PageCount(), 4);
  // Page 1 is deleted while pages 1 to 3 are still unloaded; the later pages' stored parts follow
  // them, so index 1 now loads tag 3 and index 2 loads tag 4.
  loaded.DeletePage(1);
  ASSERT_EQ(loaded.PageCount(), 3);
  EXPECT_FALSE(loaded.Pages(1)->ContentLoaded());
  loaded.SetCurrentPageIndex(1);
  EXPECT_EQ(loaded.Pages(1)->Tag(), 3);
  loaded.Pages(2)->EnsureLoaded();
  EXPECT_EQ(loaded.Pages(2)->Tag(), 4);

  // Saved again, the card holds three pages in their new order.
  TvqMemoryStream again;
  // The second save renumbers the parts, so the reread card holds tags 1, 3, 4 in that order.
  loaded.SaveToStream(again);
  TdtpDocument reread;
  reread.LoadFromStream(again);
  ASSERT_EQ(reread.PageCount(), 3);
  const int tags[] = {1, 3, 4};
  for (int i = 0; i < 3; ++i) {
    reread.Pages(i)->EnsureLoaded();
    EXPECT_EQ(reread.Pages(i)->Tag(), tags[i]);
  }
}

TEST(DocumentFile, SettingsAtTheirWriteDefaultsAreNotWritten) {
  TdtpDocument doc;
  // Each setting is set to the value the writer omits; StoreThumbnails is left at its initial
  // value, which the empty root shows is also one that is not written.
  doc.SetHandleColor(0);
  doc.SetQuality(sfNearest);
  doc.SetRenderDpm(0);
  doc.SetScreenDpm(0);
  doc.SetShowMargins(false);
  doc.SetDefaultPageWidth(0);
  doc.SetDefaultPageHeight(0);
  doc.SetDefaultMarginLeft(0);
  doc.SetDefaultMarginTop(0);
  doc.SetDefaultMarginRight(0);
  doc.SetDefaultMarginBottom(0);
  doc.SetDefaultGridSize(0);
  doc.SetDefaultGridColor(0);
  doc.SetDefaultPageColor(0);
  doc.SetThumbnailWidth(0);
  doc.SetThumbnailHeight(0);
  xml::TXmlDocument x;
  doc.WriteDocumentXml(x.CreateRoot("Document"));
  EXPECT_TRUE(x.Root().Elements().empty()) << x.WriteIndented();

  // Read back, the missing elements give the read defaults.
  TdtpDocument reader;
  // Reading a root without elements gives the read defaults, which differ from the write defaults
  // for several settings, for example page width 210 against 0 and grid colour 0xFFFFC0 against 0.
  reader.ReadDocumentXml(x.Root());
  struct Case {
    const char* what;
    double got, expected;
  } cases[] = {
      {"RenderDpm", reader.RenderDpm(), 5.905511811},
      {"ScreenDpm", reader.ScreenDpm(), 5.905511811},
      {"DefaultPageWidth", reader.DefaultPageWidth(), 210},
      {"DefaultPageHeight", reader.DefaultPageHeight(), 297},
      {"DefaultMarginLeft", reader.DefaultMarginLeft(), 10},
      {"DefaultMarginTop", reader.DefaultMarginTop(), 10},
      {"DefaultMarginRight", reader.DefaultMarginRight(), 10},
      {"DefaultMarginBottom", reader.DefaultMarginBottom(), 10},
      {"DefaultGridSize", reader.DefaultGridSize(), 5},
      {"DefaultGridColor", double(reader.DefaultGridColor()), double(0xFFFFC0)},
      {"DefaultPageColor", double(reader.DefaultPageColor()), double(0xFFFFFF)},
      {"ThumbnailWidth", double(reader.ThumbnailWidth()), 80},
      {"ThumbnailHeight", double(reader.ThumbnailHeight()), 60},
      {"HandleColor", double(reader.HandleColor()), 0},
      {"StretchFilter", double(reader.Quality()), double(sfNearest)},
      {"StoreThumbnails", double(reader.StoreThumbnails()), 1},
      {"ShowMargins", double(reader.ShowMargins()), 0},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.got, c.expected, 1e-6) << c.what;
}

TEST(DocumentFile, SettingsAreWrittenInTheirOrderAndReadBack) {
  TdtpDocument doc;
  doc.SetHandleColor(0x12345678);
  doc.SetHandleEdgeColor(0xFF);
  doc.SetHotzoneScrolling(hzsWhenMouseDown);
  doc.SetQuality(sfMitchell);
  doc.SetReadOnly(true);
  doc.SetStoreThumbnails(false);
  doc.SetSnapToGrid(true);
  doc.SetStepAngle(15);
  doc.SetViewStyle(vsNormal);
  doc.SetDefaultBackgroundTiled(true);
  doc.SetThumbnailWidth(120);
  doc.SetFontEmbedding(true);
  // OnSaveAdditionalInfo runs after all built-in settings are written, so its element comes last.
  doc.OnSaveAdditionalInfo = [](TdtpDocument*, xml::TXmlNode n) { n.AddChild("Mine"); };
  xml::TXmlDocument x;
  doc.WriteDocumentXml(x.CreateRoot("Document"));
  std::vector<std::string> names;
  // RenderDpm, ScreenDpm, ShowMargins and the page and margin defaults appear though not set here,
  // because their initial values differ from the values the writer omits.
  for (const auto& e : x.Root().Elements()) names.push_back(e.Name());
  const std::vector<std::string> expected = {"HandleColor",        "HandleEdgeColor",
                                             "HotzoneScrolling",   "StretchFilter",
                                             "ReadOnly",           "RenderDpm",
                                             "ScreenDpm",          "StoreThumbnails",
                                             "ShowMargins",        "SnapToGrid",
                                             "StepAngle",          "ViewStyle",
                                             "DefaultPageWidth",   "DefaultPageHeight",
                                             "DefaultMarginLeft",  "DefaultMarginTop",
                                             "DefaultMarginRight", "DefaultMarginBottom",
                                             "DefaultGridSize",    "DefaultGridColor",
                                             "DefaultPageColor",   "DefaultBgrTiled",
                                             "ThumbnailWidth",     "ThumbnailHeight",
                                             "FontEmbedding",      "Mine"};
  EXPECT_EQ(names, expected);
  // Colours are written as "$" followed by hex digits, and booleans as "False" or "True".
  EXPECT_EQ(x.Root().ReadString("HandleColor"), "$12345678");
  EXPECT_EQ(x.Root().ReadString("StoreThumbnails"), "False");

  TdtpDocument reader;
  bool extraSeen = false;
  // The load hook receives the document's root node, so it finds the element the save hook added.
  reader.OnLoadAdditionalInfo = [&](TdtpDocument*, xml::TXmlNode n) {
    extraSeen = static_cast<bool>(n.FindChild("Mine"));
  };
  reader.ReadDocumentXml(x.Root());
  EXPECT_TRUE(extraSeen);
  EXPECT_EQ(reader.HandleColor(), 0x12345678u);
  EXPECT_EQ(reader.HandleEdgeColor(), 0xFFu);
  EXPECT_EQ(reader.HotzoneScrolling(), hzsWhenMouseDown);
  EXPECT_EQ(reader.Quality(), sfMitchell);
  EXPECT_TRUE(reader.ReadOnly());
  // Reading ReadOnly as true also moves the document out of edit mode.
  EXPECT_NE(reader.Mode(), vmEdit) << "a read-only card is not edited";
  EXPECT_FALSE(reader.StoreThumbnails());
  EXPECT_TRUE(reader.ShowMargins());
  EXPECT_FLOAT_EQ(reader.StepAngle(), 15);
  EXPECT_EQ(reader.ViewStyle(), vsNormal);
  EXPECT_TRUE(reader.DefaultBackgroundTiled());
  EXPECT_EQ(reader.ThumbnailWidth(), 120);
  EXPECT_TRUE(reader.FontEmbedding());
}

TEST(DocumentFile, OutOfRangeSettingsReadAsDefaults) {
  struct Case {
    const char* xml;
  } cases[] = {
      {"<StretchFilter>7</StretchFilter>"},
      {"<StretchFilter>-1</StretchFilter>"},
      {"<HotzoneScrolling>3</HotzoneScrolling>"},
      {"<ViewStyle>200</ViewStyle>"},
      {"<ThumbnailWidth>1000000</ThumbnailWidth>"},
      {"<ThumbnailHeight>-5</ThumbnailHeight>"},
      {"<RenderDpm>-3</RenderDpm>"},
      {"<ScreenDpm>0</ScreenDpm>"},
      {"<RenderDpm>1E39</RenderDpm><ScreenDpm>5.905E51</ScreenDpm>"}, // beyond a single
  };
  // Each case holds one out-of-range element, with every other element absent, so every setting
  // must read its default and none of these values may throw.
  for (const Case& c : cases) {
    xml::TXmlDocument x;
    x.Parse(std::string("<Document>") + c.xml + "</Document>");
    TdtpDocument reader;
    reader.ReadDocumentXml(x.Root());
    EXPECT_EQ(reader.Quality(), sfNearest) << c.xml;
    EXPECT_EQ(reader.HotzoneScrolling(), hzsNoScroll) << c.xml;
    EXPECT_EQ(reader.ViewStyle(), vsPrintLayout) << c.xml;
    EXPECT_EQ(reader.ThumbnailWidth(), 80) << c.xml;
    EXPECT_EQ(reader.ThumbnailHeight(), 60) << c.xml;
    EXPECT_NEAR(reader.RenderDpm(), 5.905511811, 1e-6) << c.xml;
    EXPECT_NEAR(reader.ScreenDpm(), 5.905511811, 1e-6) << c.xml;
  }
}

TEST(DocumentFile, SaveReportsProgressClearsModifiedAndUndo) {
  struct Case {
    bool undoPastSave;
  } cases[] = {{false}, {true}};
  for (const Case& c : cases) {
    TdtpDocument doc;
    // Two pages, and a shape change to leave something on the undo list.
    doc.AddPage(nullptr);
    doc.AddShape(Shape(0, 0, 10, 10, 1));
    doc.Shapes(0)->SetDocAngle(45);
    ASSERT_GT(doc.UndoCount(), 0);
    doc.SetUndoPastSave(c.undoPastSave);
    std::vector<std::tuple<int, int, int, float>> events;
    // The handler records kind, page number, total and share; the checks below compare only the
    // page number and share.
    doc.OnProgress = [&](TdtpDocument*, TdtpProgressType k, int n, int total, float share) {
      events.emplace_back(k, n, total, share);
    };
    TvqMemoryStream out;
    doc.SaveToStream(out);
    EXPECT_FALSE(doc.Modified());
    EXPECT_FALSE(doc.Pages(0)->Modified());
    EXPECT_EQ(doc.UndoCount() > 0, c.undoPastSave);
    // Each page gets half of the range, with events at 0.2, 0.6 and 0.7 of that half: page 2 gives
    // 0.5 + 0.5·0.2 = 0.6, 0.8 and 0.85, then 1.0 ends the save.
    const std::vector<std::tuple<int, int, int, float>> expected = {
        {ptSave, 1, 2, 0.1f}, {ptSave, 1, 2, 0.3f},  {ptSave, 1, 2, 0.35f}, {ptSave, 2, 2, 0.6f},
        {ptSave, 2, 2, 0.8f}, {ptSave, 2, 2, 0.85f}, {ptSave, 2, 2, 1.0f}};
    ASSERT_EQ(events.size(), expected.size());
    for (size_t i = 0; i < events.size(); ++i) {
      EXPECT_EQ(std::get<1>(events[i]), std::get<1>(expected[i])) << i;
      EXPECT_NEAR(std::get<3>(events[i]), std::get<3>(expected[i]), 1e-6) << i;
    }

    TdtpDocument loaded;
    events.clear();
    loaded.OnProgress = doc.OnProgress;
    loaded.LoadFromStream(out);
    // Loading reports 0 before page 1, 0.5 at page 2 and 1.0 at the end, and leaves page 0
    // current.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0], std::make_tuple(int(ptLoad), 1, 2, 0.0f));
    EXPECT_EQ(events[1], std::make_tuple(int(ptLoad), 2, 2, 0.5f));
    EXPECT_EQ(events[2], std::make_tuple(int(ptLoad), 2, 2, 1.0f));
    EXPECT_FALSE(loaded.IsLoading());
    EXPECT_EQ(loaded.CurrentPageIndex(), 0);
  }
}

// A save that fails leaves the document as it was: as changed as before, its undo list
// whole (whether or not a save would have kept it), the saved state still where undo and
// redo find it; the next save that succeeds writes every change.
TEST(DocumentFile, AFailedSaveLeavesChangesAndUndoAsTheyWere) {
  TScratchFolder folder;
  const struct Case {
    const char* name;
    bool undoPastSave;
    bool changed;
  } cases[] = {
      {"saved", false, false},
      {"saved, undo past save", true, false},
      {"changed", false, true},
      {"changed, undo past save", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A separate file per case, so a successful save in one case cannot affect another.
    const std::string card = folder.File(std::string(c.name) + ".wqx");
    TdtpDocument doc;
    doc.SetUndoPastSave(c.undoPastSave);
    doc.AddShape(Shape(0, 0, 10, 10, 1));
    // The saved cases save before and after the angle change; with UndoPastSave the change stays
    // on the undo list, past the saved state.
    if (!c.changed) doc.SaveToFile(card);
    doc.Shapes(0)->SetDocAngle(45);
    if (!c.changed) doc.SaveToFile(card);
    ASSERT_EQ(doc.HasUnsavedChanges(), c.changed);
    const bool modified = doc.Modified();
    const int undo = doc.UndoCount();

    // A missing subfolder makes the save throw; every piece of state checked below must match what
    // was read before the attempt.
    EXPECT_THROW(doc.SaveToFile(folder.File("fehlt/Karte.wqx")), EDtpError);
    EXPECT_EQ(doc.HasUnsavedChanges(), c.changed);
    EXPECT_EQ(doc.Modified(), modified);
    EXPECT_EQ(doc.UndoCount(), undo);
    // A document never saved keeps no file name; a saved one keeps the file of its last successful
    // save.
    EXPECT_EQ(doc.CardFileName(), c.changed ? std::string() : card);

    if (c.undoPastSave && !c.changed) {
      // The saved state stays marked: undo leaves it, redo comes back to it.
      ASSERT_TRUE(doc.Undo());
      EXPECT_TRUE(doc.HasUnsavedChanges());
      ASSERT_TRUE(doc.Redo());
      EXPECT_FALSE(doc.HasUnsavedChanges());
    }
    if (c.changed) {
      // The first successful save after the failure must still carry the angle change.
      doc.SaveToFile(card);
      EXPECT_FALSE(doc.HasUnsavedChanges());
      TdtpDocument saved;
      saved.LoadFromFile(card);
      ASSERT_EQ(saved.ShapeCount(), 1);
      EXPECT_EQ(saved.Shapes(0)->DocAngle(), 45);
    }
  }
}

TEST(DocumentFile, ThumbnailsFollowStoreThumbnails) {
  TdtpDocument doc;
  doc.AddPage(nullptr);
  doc.SetStoreThumbnails(false);
  TvqMemoryStream out;
  doc.SaveToStream(out);
  const Parts parts = PartsOf(out);
  // With thumbnails off, no thumbnail part is written, while the page parts still are.
  EXPECT_FALSE(parts.count("Thumb0001.bmp"));
  EXPECT_TRUE(parts.count("Page0002.xml"));
}

TEST(DocumentFile, PageCountComesFromThePartNames) {
  struct Case {
    std::vector<std::string> pages;
    int count;
    std::string error;
  } cases[] = {
      {{}, 0, ""},
      {{"Page0001.xml", "Page0002.xml"}, 2, ""},
      {{"Page0001.xml", "PageABCD.xml", "Pages.xml", "Thumb0009.bmp"}, 1, ""},
      {{"page0001.xml"}, 1, ""},
      {{"Page0026.xml"}, 0, "Invalid page count"},
  };
  for (const Case& c : cases) {
    TvqStorage storage;
    const std::string index = "<Document/>";
    storage.WriteStream("Index.xml", std::vector<uint8_t>(index.begin(), index.end()));
    for (const std::string& name : c.pages) storage.WriteStream(name, std::vector<uint8_t>{});
    TdtpDocument doc;
    // Clear comes before SetStorage, as in the other tests that load through LoadFromArchive from
    // a storage they set up themselves.
    doc.Clear();
    doc.SetStorage(&storage);
    // MessageOf yields "(no error)" when the call returns normally, so one comparison covers both
    // the successful and the refused cases.
    EXPECT_EQ(MessageOf([&] { doc.LoadFromArchive(); }), c.error.empty() ? "(no error)" : c.error);
    if (c.error.empty()) {
      EXPECT_EQ(doc.PageCount(), c.count) << c.pages.size();
    }
    // The loading flag must be down again whether the load succeeded or threw.
    EXPECT_FALSE(doc.IsLoading());
  }
}

TEST(DocumentFile, CardsThatCannotBeReadRaiseAndKeepTheDocument) {
  TScratchFolder folder;
  // Builds a container holding an empty Page0001.xml and, when given, an Index.xml with the given
  // text.
  const auto containerWith = [&](const std::string& file, const char* indexText) {
    TvqStorage s;
    if (indexText)
      s.WriteStream("Index.xml",
                    std::vector<uint8_t>(indexText, indexText + std::strlen(indexText)));
    s.WriteStream("Page0001.xml", std::vector<uint8_t>{});
    s.SaveToFile(folder.File(file));
  };
  containerWith("noindex.wqx", nullptr);
  containerWith("emptyindex.wqx", "");
  containerWith("badindex.wqx", "<Document><Open></Document>");
  // Raw files that are not containers at all, next to a folder that carries a card's name.
  WriteFile(folder.File("garbage.wqx"), std::string(300, '\x5A'));
  WriteFile(folder.File("empty.wqx"), "");
  std::filesystem::create_directory(folder.File("folder.wqx"));

  struct Case {
    std::string file;
    std::string error; // empty: any non-empty message
  } cases[] = {
      {"missing.wqx", "Cannot find file \"" + folder.File("missing.wqx") + "\""},
      {"folder.wqx", "Cannot find file \"" + folder.File("folder.wqx") + "\""},
      {"noindex.wqx", "Stream \"Index.xml\" not found in the storage"},
      {"emptyindex.wqx", "No index found in archive"},
      {"badindex.wqx", ""},
      {"garbage.wqx", ""},
      {"empty.wqx", ""},
  };
  for (const Case& c : cases) {
    TdtpDocument doc;
    // A new document already has one page; the tag and a second page make it possible to see
    // whether a failed load touched it.
    doc.Pages(0)->SetTag(42);
    doc.AddPage(nullptr);
    const std::string message = MessageOf([&] { doc.LoadFromFile(folder.File(c.file)); });
    if (c.error.empty())
      EXPECT_NE(message, "(no error)") << c.file;
    else
      EXPECT_EQ(message, c.error) << c.file;
    // A failed load leaves the page count, the first page's tag and the busy and loading flags as
    // they were.
    EXPECT_EQ(doc.PageCount(), 2) << c.file;
    EXPECT_EQ(doc.Pages(0)->Tag(), 42) << c.file;
    EXPECT_FALSE(doc.IsBusy()) << c.file;
    EXPECT_FALSE(doc.IsLoading()) << c.file;

    // Still usable: it saves and a good card loads into it.
    const std::string good = folder.File("good-" + c.file);
    // The document must still save, and the file it writes must load both into a new document and
    // back into this one.
    doc.SaveToFile(good);
    TdtpDocument other;
    other.LoadFromFile(good);
    EXPECT_EQ(other.PageCount(), 2) << c.file;
    EXPECT_EQ(other.Pages(0)->Tag(), 42) << c.file;
    doc.LoadFromFile(good);
    EXPECT_EQ(doc.PageCount(), 2) << c.file;
  }
}

TEST(DocumentFile, FileOperationsRefuseWhileBusy) {
  TScratchFolder folder;
  TdtpDocument doc;
  doc.SaveToFile(folder.File("a.wqx"));
  // BeginBusy holds the document busy until EndBusy; each file operation must refuse with the
  // threading error.
  doc.BeginBusy(crHourGlass);
  TvqMemoryStream stream;
  const std::function<void()> ops[] = {
      [&] { doc.LoadFromFile(folder.File("a.wqx")); },
      [&] { doc.SaveToFile(folder.File("b.wqx")); },
      [&] { doc.LoadFromStream(stream); },
      [&] { doc.SaveToStream(stream); },
  };
  for (const auto& op : ops) EXPECT_EQ(MessageOf(op), "Threading error (working already)");
  doc.EndBusy();
  // The refused save must not have created its file, and once the document is no longer busy a
  // load succeeds.
  EXPECT_FALSE(std::filesystem::exists(folder.File("b.wqx")));
  EXPECT_EQ(MessageOf([&] { doc.LoadFromFile(folder.File("a.wqx")); }), "(no error)");
}

TEST(DocumentFile, SavesToAFileAndLoadsItBack) {
  TScratchFolder folder;
  TdtpDocument doc;
  BuildThreePages(doc);
  const std::string file = folder.File("Karte.wqx");
  doc.SaveToFile(file);
  for (bool direct : {false, true}) {
    TdtpDocument loaded;
    // Both ways of opening the card must give three pages and the named shape on the third.
    loaded.SetArchiveDirect(direct);
    loaded.LoadFromFile(file);
    ASSERT_EQ(loaded.PageCount(), 3) << direct;
    loaded.SetCurrentPageIndex(2);
    EXPECT_EQ(loaded.Shapes(0)->Name(), "Grüße") << direct;
  }
}

// A copy (the window's recovery file) holds the card as it is now, yet the document stays
// the unsaved edit of its own file: still modified, undo kept, its file untouched, and the
// next real save writes every change.
TEST(DocumentFile, SaveCopyLeavesTheDocumentAsItWas) {
  TScratchFolder folder;
  const std::string card = folder.File("Karte.wqx");
  const std::string copy = folder.File("Kopie.wqx");
  {
    TdtpDocument original;
    BuildThreePages(original);
    original.SaveToFile(card);
  }
  const std::vector<uint8_t> cardBytes = test::ReadFile(card);

  TdtpDocument doc;
  doc.LoadFromFile(card);
  doc.SetCurrentPageIndex(1);
  // AddShape returns the new shape's index, used below to find the same shape in the copy and in
  // the later save.
  const int added = doc.AddShape(Shape(5, 5, 10, 10, 42));
  doc.Shapes(added)->SetDocAngle(10);
  const int shapes = doc.ShapeCount();
  ASSERT_TRUE(doc.Modified());
  const int undo = doc.UndoCount();
  ASSERT_GT(undo, 0);

  // The copy holds the present state, while the document stays modified, keeps its undo list and
  // stays tied to its own card, whose bytes do not change.
  doc.SaveCopyToFile(copy);
  EXPECT_TRUE(doc.Modified());
  EXPECT_EQ(doc.UndoCount(), undo);
  EXPECT_EQ(test::ReadFile(card), cardBytes);
  EXPECT_EQ(doc.OwnStorage()->FileName(), card);

  TdtpDocument fromCopy;
  fromCopy.LoadFromFile(copy);
  ASSERT_EQ(fromCopy.PageCount(), 3);
  fromCopy.SetCurrentPageIndex(1);
  ASSERT_EQ(fromCopy.ShapeCount(), shapes);
  EXPECT_EQ(fromCopy.Shapes(added)->Tag(), 42);
  EXPECT_EQ(fromCopy.Shapes(added)->DocAngle(), 10);

  // Undo still reaches back past the copy, and a real save afterwards stores the card as
  // the document then holds it.
  EXPECT_TRUE(doc.Undo());
  doc.AddShape(Shape(30, 30, 10, 10, 43));
  doc.SaveToFile(card);
  EXPECT_FALSE(doc.Modified());
  TdtpDocument saved;
  saved.LoadFromFile(card);
  saved.SetCurrentPageIndex(1);
  ASSERT_EQ(saved.ShapeCount(), shapes + 1);
  EXPECT_EQ(saved.Shapes(added)->Tag(), 42);
  EXPECT_EQ(saved.Shapes(added)->DocAngle(), 0);
  EXPECT_EQ(saved.Shapes(shapes)->Tag(), 43);
}

TEST(DocumentFile, SaveCopyRefusesADirectCardAndABusyOne) {
  TScratchFolder folder;
  const std::string card = folder.File("Karte.wqx");
  {
    TdtpDocument original;
    BuildThreePages(original);
    original.SaveToFile(card);
  }
  const std::string directCard = folder.File("Direkt.wqx");
  std::filesystem::copy_file(card, directCard);
  TdtpDocument direct;
  direct.SetArchiveDirect(true);
  direct.LoadFromFile(directCard);
  // A card opened directly cannot be copied, and a busy document refuses too.
  EXPECT_EQ(MessageOf([&] { direct.SaveCopyToFile(folder.File("a.wqx")); }),
            "A card opened directly cannot be copied");
  TdtpDocument busy;
  busy.LoadFromFile(card);
  busy.BeginBusy(crHourGlass);
  EXPECT_EQ(MessageOf([&] { busy.SaveCopyToFile(folder.File("b.wqx")); }),
            "Threading error (working already)");
  busy.EndBusy();
  // Only the two cards are left in the folder, so neither refused copy wrote a file.
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"Direkt.wqx", "Karte.wqx"}));
}

// A saved card whose thumbnail part of page 2 is replaced by `thumb` (empty: removed).
std::vector<uint8_t> CardWithThumbnail(const std::vector<uint8_t>& thumb) {
  // Saves the three-page document, reopens its container, replaces or deletes page 2's thumbnail
  // and returns the container's bytes.
  TdtpDocument doc;
  BuildThreePages(doc);
  TvqMemoryStream saved;
  doc.SaveToStream(saved);
  TvqStorage s;
  s.LoadFromStream(saved);
  if (thumb.empty())
    s.DeleteStream("Thumb0002.bmp");
  else
    s.WriteStream("Thumb0002.bmp", thumb);
  TvqMemoryStream out;
  s.SaveToStream(out);
  return out.TakeBytes();
}

std::vector<uint8_t> BmpBytes(int width, int height) {
  // A bitmap of the given size in one colour, encoded by the engine's BMP writer.
  TBitmap32 b(width, height);
  b.Clear(0xFF336699u);
  TRasterMemoryStream out;
  TdtpBmpFormat().SaveToStream(&out, b);
  return std::move(out.Data());
}

// A thumbnail is only a picture of its page: one that cannot be read leaves the page
// without it, the page draws itself when asked, and the next save stores a good one even
// though the page itself did not change.
TEST(DocumentFile, ADamagedThumbnailIsDrawnAgainAndSavedGood) {
  // An 80×60 bitmap is the thumbnail size the document uses by default, so it is the good case the
  // damaged ones are made from.
  std::vector<uint8_t> good = BmpBytes(80, 60);
  std::vector<uint8_t> torn = good;
  torn.resize(good.size() / 2);
  std::vector<uint8_t> header = good;
  // The first 14 bytes are the BMP file header, so this case keeps the pixel data but spoils the
  // header.
  std::fill(header.begin(), header.begin() + 14, uint8_t{0xEE});
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"garbage", std::vector<uint8_t>(300, 0xA5)},
      {"cut in half", torn},
      {"header overwritten", header},
      {"another size", BmpBytes(7, 5)},
      {"missing", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<uint8_t> card = CardWithThumbnail(c.bytes);
    TdtpDocument doc;
    doc.LoadFromStream(TvqMemoryStream(card));
    ASSERT_EQ(doc.PageCount(), 3);
    EXPECT_TRUE(doc.Pages(0)->HasThumbnail());
    // Only page 2 loses its thumbnail, and dropping it does not make the document modified.
    EXPECT_FALSE(doc.Pages(1)->HasThumbnail());
    EXPECT_FALSE(doc.Modified());

    {
      // Saved without anyone having looked at the page: the save draws the thumbnail.
      TvqMemoryStream saved;
      // The save finds page 2 without a thumbnail and draws a new one at the configured 80×60
      // size, even though the page is neither loaded nor modified.
      doc.SaveToStream(saved);
      const Parts parts = PartsOf(saved);
      ASSERT_TRUE(parts.count("Thumb0002.bmp"));
      TRasterViewStream in(parts.at("Thumb0002.bmp"));
      TBitmap32 thumb;
      TdtpBmpFormat().LoadFromStream(&in, thumb, 0, 0, 0);
      EXPECT_EQ(thumb.Width(), 80);
      EXPECT_EQ(thumb.Height(), 60);
      // The page itself is stored as it was, the other thumbnails too.
      const Parts before = PartsOf(TvqMemoryStream(card));
      // The page part and the other thumbnails must match the card's original bytes, so only the
      // missing thumbnail was written again.
      for (const char* name : {"Page0002.xml", "Thumb0001.bmp", "Thumb0003.bmp"})
        EXPECT_EQ(parts.at(name), before.at(name)) << name;

      TdtpDocument again;
      again.LoadFromStream(saved);
      EXPECT_TRUE(again.Pages(1)->HasThumbnail());
      const TBitmap32* drawn = doc.Pages(1)->Thumbnail();
      ASSERT_NE(drawn, nullptr);
      const TBitmap32* stored = again.Pages(1)->Thumbnail();
      ASSERT_NE(stored, nullptr);
      // Sampling every seventh pixel checks that the stored thumbnail matches the one drawn in the
      // first document.
      for (int y = 0; y < 60; y += 7)
        for (int x = 0; x < 80; x += 7) ASSERT_EQ(stored->Pixel(x, y), drawn->Pixel(x, y));
    }
  }
}

} // namespace
} // namespace dtp
