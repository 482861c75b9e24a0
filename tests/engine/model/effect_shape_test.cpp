// The effect chain of an effect shape: running it with sources and snapshots, margins,
// undo records of kinds 3-5, persistence and the effect registry.
#include <gtest/gtest.h>

#include "engine/model/document.h"
#include "engine/model/effect.h"
#include "engine/model/effect_shape.h"
#include "engine/model/page.h"
#include "engine/model/render.h"
#include "engine/persistence/stream_storage.h"
#include "platform/core/errors.h"
#include "platform/xml/xml.h"

namespace dtp {
namespace {

// Paints its colour over the whole bitmap and remembers the first pixel of the mask its
// Source names (0 when there was none); widens the margins by Reach mm; keeps one
// temporary container part when it has a name for it.
class TdtpStampEffect : public TdtpEffect {
public:
  static std::string StaticClassName() { return "TdtpStampEffect"; }
  std::string ClassName() const override { return StaticClassName(); }
  // The mask comes from SourceBitmap, which resolves Source against the chain; a null mask records
  // pixel 0, and Color 0 leaves the bitmap untouched, so such a stamp only reads.
  void Apply(TBitmap32& bitmap, const TDeviceContext&) override {
    const TBitmap32* mask = SourceBitmap(bitmap);
    SeenMask = mask != nullptr;
    SeenPixel = mask ? mask->Pixel(0, 0) : 0;
    if (Color) bitmap.Clear(Color);
  }
  // Adds Reach to all four margins; the shape sums these over the whole chain.
  void AdjustMargins(float& l, float& t, float& b, float& r) const override {
    l += Reach, t += Reach, b += Reach, r += Reach;
  }
  void GetResourceNames(std::vector<std::string>& list) const override {
    if (!Part.empty()) list.push_back(Part);
  }
  // Color set by text goes through SetColor so the change is recorded; every other name goes to
  // the base class, which handles Enabled and Source.
  void SetPropertyText(std::string_view name, std::string_view value) override {
    if (name == "Color")
      SetColor(static_cast<TColor32>(xml::TextToInt(value, 0)));
    else
      TdtpEffect::SetPropertyText(name, value);
  }
  // An equal value returns early, so no record is made; otherwise the old colour is recorded
  // before the new one is assigned and Changed is signalled.
  void SetColor(TColor32 c) {
    if (c == Color) return;
    RecordChange("Color", xml::IntToText(Color));
    Color = c;
    Changed();
  }
  // The base fields are loaded first; missing elements give 0, 0 and an empty part name.
  void LoadFromXml(xml::TXmlNode node) override {
    TdtpEffect::LoadFromXml(node);
    Color = static_cast<TColor32>(node.ReadInteger("Color", 0));
    Reach = static_cast<float>(node.ReadFloat("Reach", 0));
    Part = node.ReadString("Part");
  }
  void SaveToXml(xml::TXmlNode node) const override {
    TdtpEffect::SaveToXml(node);
    node.WriteInteger("Color", Color, 0);
    node.WriteFloat("Reach", Reach, 0);
    node.WriteString("Part", Part);
  }
  TColor32 Color = 0;
  float Reach = 0;
  std::string Part;
  // Results of the last Apply, read back by the tests.
  bool SeenMask = false;
  TColor32 SeenPixel = 0;
};

// Source defaults to -2, the bitmap being processed.
std::unique_ptr<TdtpStampEffect> Stamp(TColor32 color, bool enabled = true, int source = -2) {
  auto e = std::make_unique<TdtpStampEffect>();
  e->Color = color;
  e->SetEnabled(enabled);
  e->SetSource(source);
  return e;
}

class EffectChain : public ::testing::Test {
protected:
  // The stamp class is registered so that chains can create it by name when loading or undoing.
  void SetUp() override { RegisterEffectClass<TdtpStampEffect>(); }
  // The cast is unchecked, so it suits only chains built from stamps.
  TdtpStampEffect& At(int i) { return static_cast<TdtpStampEffect&>(*shape.Effects(i)); }
  // One chain run over a 2 x 2 picture painted blue.
  void Run() {
    TBitmap32 bitmap(2, 2);
    bitmap.Clear(kBlue);
    // PostProcess runs the chain over the bitmap; the first pixel is kept as the result.
    shape.PostProcess(bitmap, TDeviceContext{});
    result = bitmap.Pixel(0, 0);
  }
  static constexpr TColor32 kBlue = 0xFF0000FF, kRed = 0xFFFF0000, kGreen = 0xFF00FF00;
  TdtpEffectShape shape;
  TColor32 result = 0;
};

TEST_F(EffectChain, SourcesNameTheBitmapAtTheirTurn) {
  struct Case {
    const char* what;
    int source;
    bool seen;
    TColor32 pixel;
  };
  // Chain: 0 paints red (disabled), 1 paints green, 2 reads its mask.
  const Case cases[] = {
      {"-2 is the bitmap being processed", -2, true, kGreen},
      {"-1 is the picture before the first effect", -1, true, kBlue},
      {"0 is the bitmap after the disabled effect 0: unchanged", 0, true, kBlue},
      {"1 is the bitmap after effect 1", 1, true, kGreen},
      {"a source naming the effect itself has no snapshot yet", 2, false, 0},
      {"a source naming a later effect has no snapshot yet", 3, false, 0},
      {"a source naming no effect of the chain", 9, false, 0},
  };
  for (const Case& c : cases) {
    shape.Clear();
    shape.AddEffect(Stamp(kRed, false));
    shape.AddEffect(Stamp(kGreen));
    shape.AddEffect(Stamp(0, true, c.source));
    shape.AddEffect(Stamp(0, false));
    Run();
    EXPECT_EQ(At(2).SeenMask, c.seen) << c.what;
    EXPECT_EQ(At(2).SeenPixel, c.pixel) << c.what;
    // The result is green in every row: the red effect is disabled and the reader paints nothing.
    EXPECT_EQ(result, kGreen) << c.what;
    for (int i = 0; i < shape.EffectCount(); ++i) {
      EXPECT_FALSE(shape.Effects(i)->Snapshot()) << c.what << ": snapshots live for one run";
      EXPECT_FALSE(shape.Effects(i)->KeepSnapshot()) << c.what;
    }
    EXPECT_FALSE(shape.UnprocessedCopy()) << c.what;
  }
}

// Long chains keep a snapshot only while a later effect still reads it: ten thousand
// effects each naming itself take none, a chain where each names the one before holds two
// at most, and every reader still sees what the rule says.
TEST_F(EffectChain, SnapshotsLiveOnlyUntilTheirLastReaderHasRun) {
  constexpr int kCount = 10000;
  constexpr int kSide = 64;
  // One 64 x 64 picture at 4 bytes a pixel is 16384 bytes, the unit of the peak bounds.
  constexpr int64_t kBitmapBytes = int64_t(kSide) * kSide * 4;
  // Gives each index its own opaque colour so that a reader can tell which snapshot it saw; e.g. i
  // = 2 gives 0xFF003DDE.
  const auto colour = [](int i) { return 0xFF000000u | uint32_t(i * 7919 % 0xFFFFFF); };
  struct Case {
    const char* what;
    int (*source)(int index);
    int64_t peak;
  };
  // Bounds: when each effect names the one before, at most two bitmaps are held at once; when all
  // name the first, one snapshot of effect 0 lasts the whole run, and effect 0 itself reads the
  // bitmap being processed (-2).
  const Case cases[] = {
      {"each naming itself", [](int i) { return i; }, 0},
      {"each naming a later effect", [](int i) { return i + 1; }, 0},
      {"each naming the one before", [](int i) { return i - 1; }, 2 * kBitmapBytes},
      {"all naming the first", [](int i) { return i == 0 ? -2 : 0; }, kBitmapBytes},
  };
  for (const Case& c : cases) {
    shape.Clear();
    for (int i = 0; i < kCount; ++i) shape.AddEffect(Stamp(colour(i), true, c.source(i)));
    TBitmap32 bitmap(kSide, kSide);
    bitmap.Clear(kBlue);
    // The peak is reset and the live count sampled, so the bounds are measured relative to this
    // run alone.
    ResetSnapshotPeak();
    const int64_t before = SnapshotCounters().Live;
    shape.PostProcess(bitmap, TDeviceContext{});
    EXPECT_LE(SnapshotCounters().Peak - before, c.peak) << c.what;
    EXPECT_EQ(SnapshotCounters().Live, before) << c.what << ": nothing outlives the run";
    // Each stamp fills the whole bitmap, so the last effect's colour wins.
    EXPECT_EQ(bitmap.Pixel(0, 0), colour(kCount - 1)) << c.what;
    for (const int i : {1, 2, kCount / 2, kCount - 1}) {
      const int source = c.source(i);
      // A reader sees a mask only for a source that already ran (0..i-1) or for -2; its pixel then
      // equals that effect's colour.
      const bool earlier = source >= 0 && source < i;
      EXPECT_EQ(At(i).SeenMask, earlier || source == -2) << c.what << " " << i;
      if (earlier) {
        EXPECT_EQ(At(i).SeenPixel, colour(source)) << c.what << " " << i;
      }
    }
  }
}

TEST_F(EffectChain, DisabledEffectsLeaveTheShapeUncachedAndMarginsFollowEveryEffect) {
  for (int i = 0; i < 7; ++i) {
    auto e = Stamp(kRed, false);
    e->Reach = 1;
    shape.AddEffect(std::move(e));
  }
  // With every effect disabled the shape needs neither a bitmap pass nor a cache.
  EXPECT_FALSE(shape.HasBitmapEffects());
  EXPECT_FALSE(shape.NeedsCache());
  EXPECT_FLOAT_EQ(shape.OuterLeft(), 7) << "disabled effects widen the margins too";
  shape.Effects(3)->SetEnabled(true);
  EXPECT_TRUE(shape.HasBitmapEffects());
  EXPECT_TRUE(shape.NeedsCache());
  static_cast<TdtpStampEffect*>(shape.Effects(3))->Reach = 3;
  // Reach was changed directly, so Changed() is called before the margins are read: six disabled
  // effects at 1 plus 3 gives 9.
  shape.Effects(3)->Changed();
  EXPECT_FLOAT_EQ(shape.OuterRight(), 9);
}

TEST_F(EffectChain, ListOperationsRefuseBadIndexesAndNullEffects) {
  EXPECT_EQ(shape.AddEffect(nullptr), -1);
  shape.AddEffect(Stamp(kRed));
  // Insert accepts indexes 0..EffectCount only: 2 on a one-effect chain and -1 are ignored, as are
  // null effects and deletes at missing indexes.
  shape.InsertEffect(2, Stamp(kGreen));
  shape.InsertEffect(-1, Stamp(kGreen));
  shape.InsertEffect(0, nullptr);
  shape.DeleteEffect(1);
  shape.DeleteEffect(-1);
  ASSERT_EQ(shape.EffectCount(), 1);
  EXPECT_EQ(At(0).Color, kRed);
  EXPECT_EQ(shape.Effects(1), nullptr);
  EXPECT_EQ(shape.Effects(-1), nullptr);
  // Inserting at EffectCount appends, so the order becomes blue, red, green.
  shape.InsertEffect(1, Stamp(kGreen));
  shape.InsertEffect(0, Stamp(kBlue));
  EXPECT_EQ(At(0).Color, kBlue);
  EXPECT_EQ(At(2).Color, kGreen);
  // After insertion each effect reports its position and its owning shape.
  EXPECT_EQ(shape.Effects(2)->IndexInChain(), 2);
  EXPECT_EQ(shape.Effects(2)->Shape(), &shape);
}

class EffectUndo : public EffectChain {
protected:
  void SetUp() override {
    EffectChain::SetUp();
    auto s = std::make_unique<TdtpEffectShape>();
    s->SetBounds(10, 10, 30, 20);
    for (int i = 0; i < 5; ++i) {
      // Five effects with colours 0xFF000000 + i and Reach i, so that indexes can be told apart in
      // records.
      auto e = Stamp(0xFF000000u | static_cast<TColor32>(i));
      e->Reach = static_cast<float>(i);
      s->AddEffect(std::move(e));
    }
    target = s.get();
    doc.AddShape(std::move(s));
    // The AddShape record is cleared so that each test starts with an empty undo list.
    doc.ClearUndo();
  }
  // Serialises the target to indented XML, which the tests compare before and after undo.
  std::string ShapeXml() const {
    xml::TXmlDocument x;
    target->SaveToXml(x.CreateRoot("shape"));
    return x.WriteIndented();
  }
  TdtpDocument doc;
  TdtpEffectShape* target = nullptr;
};

TEST_F(EffectUndo, RemovingEffectTwoOfFiveAndUndoingRestoresItWithItsParts) {
  auto& third = static_cast<TdtpStampEffect&>(*target->Effects(2));
  third.Part = "TMPtexture7";
  // The part name is reported through GetResourceNames, so removing the effect takes the part out
  // of storage and undo writes it back.
  doc.Storage()->WriteStream("TMPtexture7", {1, 2, 3});
  const std::string before = ShapeXml();
  target->DeleteEffect(2);
  EXPECT_EQ(target->EffectCount(), 4);
  EXPECT_FALSE(doc.Storage()->StreamExists("TMPtexture7")) << "the record carries the part";
  ASSERT_EQ(doc.UndoCount(), 1);
  // The removal record holds the index in Name and the class name in Value.
  EXPECT_EQ(doc.UndoItems(0)->Kind, ckEffectRemoved);
  EXPECT_EQ(doc.UndoItems(0)->Name, "2");
  EXPECT_EQ(doc.UndoItems(0)->Value, "TdtpStampEffect");
  ASSERT_TRUE(doc.Undo());
  ASSERT_EQ(target->EffectCount(), 5);
  EXPECT_EQ(target->Effects(2)->ClassName(), "TdtpStampEffect");
  EXPECT_EQ(ShapeXml(), before);
  EXPECT_EQ(doc.Storage()->ReadStream("TMPtexture7"), (std::vector<uint8_t>{1, 2, 3}));
  ASSERT_TRUE(doc.Redo());
  EXPECT_EQ(target->EffectCount(), 4);
}

TEST_F(EffectUndo, PropertyRecordsNameTheEffectIndex) {
  struct Case {
    const char* what;
    std::function<void(TdtpEffectShape&)> edit;
    TdtpCommandKind kind;
    std::string name, value;
  };
  // Property records are named "index.property" and hold the old value as text, e.g. effect 4's
  // Source was -2 and effect 3's colour was 0xFF000003 (4278190083); added or inserted effects
  // leave Name empty and give the new index in Value.
  const Case cases[] = {
      {"Enabled of effect 0", [](auto& s) { s.Effects(0)->SetEnabled(false); }, ckEffectProperty,
       "0.Enabled", "True"},
      {"Source of effect 4", [](auto& s) { s.Effects(4)->SetSource(1); }, ckEffectProperty,
       "4.Source", "-2"},
      {"an effect's own property",
       [](auto& s) { static_cast<TdtpStampEffect*>(s.Effects(3))->SetColor(7); }, ckEffectProperty,
       "3.Color", std::to_string(0xFF000003u)},
      {"an added effect", [](auto& s) { s.AddEffect(Stamp(1)); }, ckEffectAdded, "", "5"},
      {"an inserted effect", [](auto& s) { s.InsertEffect(1, Stamp(1)); }, ckEffectAdded, "", "1"},
  };
  for (const Case& c : cases) {
    const std::string before = ShapeXml();
    c.edit(*target);
    ASSERT_EQ(doc.UndoCount(), 1) << c.what;
    const TdtpCommand& cmd = *doc.UndoItems(0);
    EXPECT_EQ(cmd.Kind, c.kind) << c.what;
    EXPECT_EQ(cmd.ID, target->ID()) << c.what;
    EXPECT_EQ(cmd.Name, c.name) << c.what;
    EXPECT_EQ(cmd.Value, c.value) << c.what;
    // Undoing each record must restore the XML exactly.
    ASSERT_TRUE(doc.Undo()) << c.what;
    EXPECT_EQ(ShapeXml(), before) << c.what;
    // The list is cleared between rows, so an UndoCount of 1 always refers to the current edit.
    doc.ClearUndo();
  }
}

TEST_F(EffectUndo, SavesAndLoadsByteIdenticalAndUnknownClassesBecomePlainEffects) {
  target->Effects(1)->SetEnabled(false);
  target->Effects(2)->SetSource(-1);
  const std::string saved = ShapeXml();
  xml::TXmlDocument x;
  x.Parse(saved);
  TdtpEffectShape copy;
  // Loading the XML and saving it again gives byte-identical text, including the disabled effect
  // and the Source of -1.
  copy.LoadFromXml(x.Root());
  xml::TXmlDocument y;
  copy.SaveToXml(y.CreateRoot("shape"));
  EXPECT_EQ(y.WriteIndented(), saved);
  EXPECT_FALSE(copy.Effects(1)->Enabled());
  EXPECT_EQ(copy.Effects(2)->Source(), -1);

  xml::TXmlDocument unknown;
  // An unknown class still loads as a plain TdtpEffect that keeps the base fields Enabled and
  // Source.
  unknown.Parse("<shape><ClassName>TdtpEffectShape</ClassName>"
                "<Effect Index=\"1\"><ClassName>TdtpNoSuchEffect</ClassName><Enabled>True"
                "</Enabled><Source>3</Source><Color>5</Color></Effect>"
                "<Effect Index=\"2\"><ClassName>TdtpStampEffect</ClassName></Effect></shape>");
  doc.ClearUndo();
  // Loading replaces the five effects rather than adding to them.
  target->LoadFromXml(unknown.Root());
  ASSERT_EQ(target->EffectCount(), 2);
  EXPECT_EQ(target->Effects(0)->ClassName(), "TdtpEffect");
  EXPECT_TRUE(target->Effects(0)->Enabled());
  EXPECT_EQ(target->Effects(0)->Source(), 3);
  EXPECT_FALSE(target->Effects(1)->Enabled()) << "an element without Enabled loads disabled";
  EXPECT_TRUE(TdtpStampEffect().Enabled()) << "a new effect is enabled";
  EXPECT_EQ(doc.UndoCount(), 0) << "loading records nothing";
}

TEST_F(EffectUndo, StateStringsRoundTripAndDamagedOnesChangeNothing) {
  auto& e = static_cast<TdtpStampEffect&>(*target->Effects(3));
  // SaveState gives the effect's properties as bytes, which LoadState reads back into another
  // effect.
  const std::vector<uint8_t> state = e.SaveState();
  TdtpStampEffect fresh;
  fresh.LoadState(state);
  EXPECT_EQ(fresh.Color, e.Color);
  EXPECT_FLOAT_EQ(fresh.Reach, 3);
  fresh.LoadState({});
  EXPECT_EQ(fresh.Color, e.Color) << "no bytes do nothing";
  // States cut at 1 byte, 5 bytes and one byte short of full throw EStreamError, and the effect
  // keeps its old Color.
  for (size_t cut : {size_t(1), size_t(5), state.size() - 1}) {
    TdtpStampEffect victim;
    victim.Color = 42;
    EXPECT_THROW(victim.LoadState(std::vector<uint8_t>(state.begin(), state.begin() + cut)),
                 EStreamError)
        << cut;
    EXPECT_EQ(victim.Color, 42u);
  }
  TdtpStampEffect assigned;
  // Assign copies the properties but not the chain membership.
  assigned.Assign(e);
  EXPECT_EQ(assigned.Color, e.Color);
  EXPECT_EQ(assigned.Shape(), nullptr) << "chain membership is not copied";
}

TEST(EffectRegistry, UnknownNamesGiveThePlainEffectAndDisplayNamesDropPrefixAndSuffix) {
  // Unknown names fall back to the entry of the plain TdtpEffect class.
  EXPECT_EQ(FindEffectClass("TdtpNoSuchEffect")->Name, "TdtpEffect");
  EXPECT_EQ(FindEffectClass("tdtpeffect")->Name, "TdtpEffect") << "names are case-sensitive";
  // The plain class is registered but not public.
  EXPECT_FALSE(FindEffectClass("TdtpEffect")->Public);
  EXPECT_EQ(CreateEffect("TdtpNoSuchEffect")->GetDisplayName(), "");
  // Display names drop the Tdtp prefix and the Effect suffix: TdtpStampEffect gives Stamp, and the
  // plain class gives an empty string.
  EXPECT_EQ(TdtpStampEffect().GetDisplayName(), "Stamp");
  TdtpEffect plain;
  plain.Apply(*std::make_unique<TBitmap32>(1, 1), TDeviceContext{});
  // Enabled must be exactly the text True; "true" leaves it false.
  plain.SetPropertyText("Enabled", "true");
  EXPECT_FALSE(plain.Enabled()) << "only the exact text True is true";
  plain.SetPropertyText("Source", "7");
  EXPECT_EQ(plain.Source(), 7);
}

TEST(GroupShape, IsARegisteredEffectShape) {
  EXPECT_EQ(CreateShape("TdtpGroupShape")->ClassName(), "TdtpGroupShape");
  EXPECT_EQ(CreateShape("TdtpEffectShape")->ClassName(), "TdtpEffectShape");
  // The group shape comes out as an effect shape subclass, so it carries an effect chain.
  EXPECT_NE(dynamic_cast<TdtpEffectShape*>(CreateShape("TdtpGroupShape").get()), nullptr);
}

} // namespace
} // namespace dtp
