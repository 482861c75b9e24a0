#pragma once
// A card of one 148 × 105 mm page with the engine started, for tests of what the commands
// put on a card and read from it. The application's folder is the source tree's assets
// unless a test points KARTOLINO_ASSETS elsewhere; the variable is restored afterwards.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "engine/engine_classes.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "engine/model/shape.h"

namespace dtp::card {

class CardPageTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (const char* env = std::getenv("KARTOLINO_ASSETS")) m_Saved = env;
    setenv("KARTOLINO_ASSETS", (std::string(KARTOLINO_SOURCE_DIR) + "/assets/").c_str(), 1);
    m_Doc.SetPageCount(1);
    m_Doc.SetCurrentPageIndex(0);
    m_Doc.CurrentPage()->SetDocSize(148, 105);
  }
  void TearDown() override {
    if (m_Saved)
      setenv("KARTOLINO_ASSETS", m_Saved->c_str(), 1);
    else
      unsetenv("KARTOLINO_ASSETS");
  }

  // Puts the shape on the page, leaving its selection as the document made it.
  TdtpShape* AddToPage(std::unique_ptr<TdtpShape> s) {
    TdtpShape* raw = s.get();
    m_Doc.AddShape(std::move(s));
    return raw;
  }

  TEngineScope m_Engine;
  TdtpDocument m_Doc;
  std::optional<std::string> m_Saved;
};

} // namespace dtp::card
