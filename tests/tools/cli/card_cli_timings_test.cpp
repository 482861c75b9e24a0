// kartolino-cli render --timings: the phase totals of the run on stderr, the rest unchanged.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/kinds/effects/shadow_effect.h"
#include "engine/kinds/vector/box_shapes.h"
#include "engine/model/document.h"
#include "platform/core/phase_timer.h"
#include "tests/engine/persistence/storage_fixture.h"
#include "tools/cli/card_cli.h"

namespace dtp {
namespace {

// A card with one ellipse that casts a shadow: painting, an effect chain and the cache's
// draw all take part in its render.
class CardCliTimings : public ::testing::Test {
protected:
  void SetUp() override {
    TdtpDocument doc;
    doc.SetDefaultPageWidth(60);
    doc.SetDefaultPageHeight(40);
    doc.SetPageWidth(60);
    doc.SetPageHeight(40);
    auto ellipse = std::make_unique<TdtpEllipseShape>();
    ellipse->SetBounds(10, 10, 30, 20);
    auto shadow = std::make_unique<TdtpShadowEffect>();
    shadow->SetDeltaX(1);
    shadow->SetDeltaY(1);
    shadow->SetBlur(1);
    ellipse->AddEffect(std::move(shadow));
    doc.AddShape(std::move(ellipse));
    card = folder.File("karte.wqx");
    doc.SaveToFile(card);
    png = folder.File("karte.png");
  }

  int Run(const std::vector<std::string>& args) {
    std::ostringstream o, e;
    const int code = cli::Run(args, o, e);
    out = o.str();
    err = e.str();
    return code;
  }

  // The line of a phase in the report, empty when there is none.
  std::string Line(const std::string& name) const {
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);)
      if (line.rfind("  " + name + " ", 0) == 0) return line;
    return {};
  }

  test::TScratchFolder folder;
  std::string card, png, out, err;
};

TEST_F(CardCliTimings, ReportsEveryPhaseOnStandardErrorAndSwitchesTheTimerOffAgain) {
  ASSERT_EQ(Run({"render", card, "--dpi", "100", "-o", png}), cli::kExitOk) << err;
  const std::string plainOut = out;
  EXPECT_EQ(err, "");

  ASSERT_EQ(Run({"render", card, "--dpi", "100", "--timings", "-o", png}), cli::kExitOk) << err;
  EXPECT_EQ(out, plainOut);
  EXPECT_EQ(err.rfind("timings:\n", 0), 0u) << err;
  for (const char* name : kPhaseNames) EXPECT_NE(Line(name), "") << name << "\n" << err;
  EXPECT_NE(Line("other"), "") << err;
  EXPECT_NE(Line("total"), "") << err;
  // One card read, one picture written; the ellipse painted, its shadow run and its cache
  // drawn at least once each (the print path may draw it band by band).
  EXPECT_NE(Line("load").find("(1 time)"), std::string::npos) << err;
  EXPECT_NE(Line("png encode").find("(1 time)"), std::string::npos) << err;
  for (const char* name : {"paint", "effects", "sampling"})
    EXPECT_EQ(Line(name).find("(0 times)"), std::string::npos) << name << "\n" << err;
  EXPECT_FALSE(TPhaseTimer::Enabled());
}

// A second run starts from zero rather than adding to the first.
TEST_F(CardCliTimings, EachRunReportsOnlyItsOwnPhases) {
  ASSERT_EQ(Run({"render", card, "--timings", "-o", png}), cli::kExitOk) << err;
  ASSERT_EQ(Run({"render", card, "--timings", "-o", png}), cli::kExitOk) << err;
  EXPECT_NE(Line("load").find("(1 time)"), std::string::npos) << err;
}

} // namespace
} // namespace dtp
