#pragma once
// What the property dialogs' tests put on the card: a shape placed and selected as the
// insert commands leave it, and the textures that come with the application.

#include <QString>
#include <memory>

#include "app/card/app_folder.h"
#include "card_fixture.h"

namespace kartolino::test {

// Puts `s` on the current page at a size the dialogs' effects can be seen at.
inline dtp::TdtpShape* Put(MainWindow& w, std::unique_ptr<dtp::TdtpShape> s, bool selected = true) {
  dtp::TdtpShape* raw = s.get();
  raw->SetDocPosition(20, 20);
  raw->SetDocSize(40, 15);
  if (w.Card().AddShape(std::move(s)) < 0) qFatal("no page to put the shape on");
  raw->SetSelected(selected);
  return raw;
}

inline QString TextureFile(const char* name) {
  return QString::fromStdString(dtp::card::AppFolder()) + "img/textur/" + name;
}

} // namespace kartolino::test
