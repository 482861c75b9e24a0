// The template generator writes the same bytes every time it runs, so `make assets` leaves
// the committed templates unchanged unless a design changed.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/engine_classes.h"
#include "tests/engine/persistence/storage_fixture.h"
#include "tools/templates/template_designs.h"

namespace dtp {
namespace {

// Reads a whole file as bytes. A file that cannot be opened reads as empty.
std::vector<char> Bytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// One test per theme index. Engine classes are registered once for the whole suite.
class TemplateGenerator : public testing::TestWithParam<size_t> {
protected:
  static void SetUpTestSuite() { RegisterEngineClasses(); }
};

TEST_P(TemplateGenerator, WritesTheSameBytesTwice) {
  const tools::TTheme& theme = tools::Themes()[GetParam()];
  const std::string pictures = std::string(KARTOLINO_SOURCE_DIR) + "/assets/img";
  test::TScratchFolder dir;
  const std::string first = dir.File("first.wqx"), second = dir.File("second.wqx");
  // Each theme's seed is its index plus one (theme 0 gets seed 1). Both writes use it, so any
  // difference comes from the generator itself.
  const uint32_t seed = static_cast<uint32_t>(GetParam() + 1);
  tools::WriteTemplate(theme, seed, first, pictures);
  tools::WriteTemplate(theme, seed, second, pictures);
  const std::vector<char> a = Bytes(first), b = Bytes(second);
  // The size floor keeps two empty or failed writes from passing as equal.
  EXPECT_GT(a.size(), 10000u);
  EXPECT_TRUE(a == b) << theme.Entry.Id << ": " << a.size() << " and " << b.size() << " bytes";
  // The companion file, the card name with "2" appended, must also be byte for byte the same.
  EXPECT_TRUE(Bytes(first + "2") == Bytes(second + "2"));
}

// Test names come from the theme ids, with '-' turned into '_' so gtest accepts them: an id "a-b"
// gives the test name "a_b".
INSTANTIATE_TEST_SUITE_P(Every, TemplateGenerator,
                         testing::Range<size_t>(0, tools::Themes().size()),
                         [](const testing::TestParamInfo<size_t>& info) {
                           std::string name = tools::Themes()[info.param].Entry.Id;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

} // namespace
} // namespace dtp
