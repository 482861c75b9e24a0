// Fonts travel with the card: a card saved with its fonts embedded renders its outline texts
// pixel for pixel the same in a process whose fontconfig knows none of the card's fonts; the
// same card saved without them renders there with substitutes and says nothing about it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/codecs/raster_formats.h"
#include "engine/engine_classes.h"
#include "engine/kinds/text/polygon_text.h"
#include "engine/kinds/text/text_shape.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "tests/engine/persistence/storage_fixture.h"

// The process environment, copied into the child so it runs with the same settings apart from the
// fontconfig ones.
extern char** environ;

namespace dtp {
namespace {

using test::TScratchFolder;

// Code stays -1 when the tool could not be started or did not exit normally.
struct TRun {
  int Code = -1;
  std::string Err;
};

// Runs the command-line tool with extra environment entries; stderr is kept.
TRun RunCli(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
            const std::string& errFile) {
  // The extra entries come first, then every inherited entry except those starting with
  // FONTCONFIG_. An outer fontconfig setting can then neither override the private configuration
  // nor leak into the runs meant to use the system fonts.
  std::vector<std::string> env = extraEnv;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("FONTCONFIG_", 0) != 0) env.push_back(entry);
  }
  // posix_spawn takes non-const char pointers. The strings they point into live in args and env,
  // which outlive the spawn and the wait.
  std::vector<char*> argv{const_cast<char*>(KARTOLINO_CLI)}, envp;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Descriptor 2 of the child is opened on errFile with truncation, so each run's stderr replaces
  // what an earlier run left in the shared err.txt.
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  pid_t pid = 0;
  TRun run;
  if (posix_spawn(&pid, KARTOLINO_CLI, &actions, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    // The file is read only after the child has finished, so Err holds the tool's complete stderr.
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit status and reports -1.
    run.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  std::ifstream in(errFile);
  run.Err.assign(std::istreambuf_iterator<char>(in), {});
  return run;
}

// Reads a picture written by the tool back into a bitmap for comparison.
TBitmap32 LoadPng(const std::string& path) {
  TBitmap32 b;
  TdtpImageFiler filer;
  filer.SetFileName(path);
  filer.Load(&b);
  return b;
}

// Pictures of different size never match. Otherwise every pixel value must be equal, so even one
// differently shaded edge pixel counts as a difference.
bool SamePixels(const TBitmap32& a, const TBitmap32& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
  return true;
}

// Each call builds the same 90 by 50 card with three texts in three fonts. Only the embedding flag
// differs, so the two saved files differ only in whether the fonts travel with them.
void SaveCard(const std::string& file, bool embed) {
  TdtpDocument doc;
  doc.SetPageWidth(90);
  doc.SetPageHeight(50);
  doc.AddPage();
  doc.SetCurrentPageIndex(0);
  // The shape is handed to the document first and configured afterwards through the reference,
  // which stays valid because the document now owns the object.
  const auto add = [&](auto owned, const char* font, uint8_t style, std::u16string text, float x,
                       float y) {
    auto& t = *owned;
    doc.AddShape(std::move(owned));
    t.SetFontName(font);
    t.SetFontStyle(style);
    t.SetFontHeight(7);
    t.SetText(text);
    t.SetPosition(x, y);
    return &t;
  };
  // Liberation Serif and DejaVu Sans are fonts the private configuration below does not list.
  auto* arch = add(std::make_unique<TdtpCurvedText>(), "Liberation Serif", 1,
                   u"Herzlichen Glückwunsch", 5, 3);
  static_cast<TdtpCurvedText*>(arch)->SetCurveAngle(20);
  auto* wave = add(std::make_unique<TdtpWavyText>(), "DejaVu Sans", 2, u"Feiern!", 10, 24);
  static_cast<TdtpWavyText*>(wave)->WaveX().SetWaveLength(15);
  static_cast<TdtpWavyText*>(wave)->WaveX().SetAmplitude(1.5f);
  add(std::make_unique<TdtpPolygonMemo>(), "Arial", 4, u"In Liebe\r\nAnna", 50, 30);
  // Switched on, the card is saved with its fonts. Switched off, the reading process must find the
  // fonts itself.
  doc.SetFontEmbedding(embed);
  doc.SaveToFile(file);
}

TEST(FontEmbedding, CardsCarryTheirGlyphsToAMachineWithoutTheirFonts) {
  RegisterEngineClasses();
  TScratchFolder dir;
  const std::string embedded = dir.File("embedded.wqx"), bare = dir.File("bare.wqx");
  SaveCard(embedded, true);
  SaveCard(bare, false);

  // A fontconfig that sees only the FreeFont directory: no Liberation, no DejaVu.
  const std::string conf = dir.File("fonts.conf");
  // The configuration lists only the FreeFont directory. Its cache goes into the scratch folder,
  // so fontconfig writes nothing outside the test's own files.
  std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<fontconfig>\n"
                         "  <dir>/usr/share/fonts/opentype/freefont</dir>\n"
                         "  <cachedir>"
                      << dir.File("fc-cache") << "</cachedir>\n</fontconfig>\n";
  // FONTCONFIG_FILE points fontconfig at this file instead of the system configuration.
  const std::vector<std::string> privateFonts{"FONTCONFIG_FILE=" + conf};

  const auto render = [&](const std::string& card, const std::vector<std::string>& env,
                          const std::string& png) {
    return RunCli({"render", card, "--dpi", "200", "-o", png}, env, dir.File("err.txt"));
  };
  // No extra entries: the tool sees the system fonts, which gives the reference picture.
  const TRun here = render(embedded, {}, dir.File("here.png"));
  ASSERT_EQ(here.Code, 0) << here.Err;
  const TRun there = render(embedded, privateFonts, dir.File("there.png"));
  ASSERT_EQ(there.Code, 0) << there.Err;
  // The same card rendered without its fonts installed must give exactly the reference picture.
  EXPECT_TRUE(SamePixels(LoadPng(dir.File("here.png")), LoadPng(dir.File("there.png"))))
      << "the embedded glyphs must be used, not the substitutes";

  const TRun bareHere = render(bare, {}, dir.File("bare-here.png"));
  ASSERT_EQ(bareHere.Code, 0) << bareHere.Err;
  // With the fonts installed, embedding changes nothing: the bare card renders the same as the
  // embedded one.
  EXPECT_TRUE(SamePixels(LoadPng(dir.File("here.png")), LoadPng(dir.File("bare-here.png"))));
  const TRun bareThere = render(bare, privateFonts, dir.File("bare-there.png"));
  ASSERT_EQ(bareThere.Code, 0) << bareThere.Err;
  // The run that must substitute fonts still exits 0 and writes nothing to stderr.
  EXPECT_EQ(bareThere.Err, "") << "substitution is silent";
  EXPECT_FALSE(SamePixels(LoadPng(dir.File("here.png")), LoadPng(dir.File("bare-there.png"))))
      << "without the embedded fonts the other machine draws substitutes";
}

} // namespace
} // namespace dtp
