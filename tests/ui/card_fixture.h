#pragma once
// Small helpers shared by the window's tests: a clean settings group, a shown window, and
// shapes carrying the effect chains the insert commands give them (so the enabling rule
// and the file round trip see the slots they expect).

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QStringList>
#include <QTest>
#include <memory>

#include "app/card/app_folder.h"
#include "app/card/card_formats.h"
#include "app/ui/dialogs/new_card_dialog.h"
#include "app/ui/main_window.h"
#include "app/ui/view/document_view.h"
#include "engine/kinds/effects/color_effects.h"
#include "engine/kinds/effects/frame_effect.h"
#include "engine/kinds/effects/gradient_effect.h"
#include "engine/kinds/effects/shadow_effect.h"
#include "engine/kinds/effects/texture_effect.h"
#include "engine/kinds/picture/bitmap_shape.h"
#include "engine/kinds/text/polygon_text.h"
#include "engine/kinds/text/text_shape.h"
#include "engine/kinds/vector/box_shapes.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "ui_support.h"

namespace kartolino::test {

// Replaces the stored settings by `pairs` (key, value, key, value …), every value a string;
// what the window remembers of its use (cards, folders, its place) is forgotten.
inline void ResetSettings(const QStringList& pairs = {}) {
  QSettings store("Zelvora", "Kartolino");
  store.remove("SETUP");
  store.remove("RECENT");
  store.remove("FOLDERS");
  store.remove("FENSTER");
  store.beginGroup("SETUP");
  for (qsizetype i = 0; i + 1 < pairs.size(); i += 2) store.setValue(pairs[i], pairs[i + 1]);
  store.endGroup();
  store.sync();
}

inline QVariant StoredSetting(const QString& key) {
  QSettings store("Zelvora", "Kartolino");
  return store.value("SETUP/" + key);
}

// A window as the user first sees it (shown: the start-up's enabling rule and fit ran).
inline std::unique_ptr<MainWindow> ShownWindow() {
  auto w = std::make_unique<MainWindow>();
  w->show();
  if (!QTest::qWaitForWindowExposed(w.get())) qWarning("window not exposed");
  return w;
}

// A shown window that has the keyboard, its page taking the keys (as after a click on it).
inline std::unique_ptr<MainWindow> ActiveWindow() {
  auto w = ShownWindow();
  w->activateWindow();
  if (!QTest::qWaitForWindowActive(w.get())) qWarning("window not active");
  w->View().setFocus();
  return w;
}

template <class E> std::unique_ptr<dtp::TdtpEffect> Effect(bool enabled = false) {
  auto e = std::make_unique<E>();
  e->SetEnabled(enabled);
  return e;
}

// Slots 0-2: shadow, gradient, texture; text shapes add frame, frame shadow, frame
// gradient and frame texture (slots 3-6).
inline void AddTextOrVectorEffects(dtp::TdtpEffectShape& s, bool text, bool shadow) {
  s.AddEffect(Effect<dtp::TdtpShadowEffect>(shadow));
  s.AddEffect(Effect<dtp::TdtpGradientEffect>());
  s.AddEffect(Effect<dtp::TdtpTextureEffect>());
  if (!text) return;
  s.AddEffect(Effect<dtp::TdtpFrameEffect>());
  s.AddEffect(Effect<dtp::TdtpShadowEffect>());
  s.AddEffect(Effect<dtp::TdtpGradientEffect>());
  s.AddEffect(Effect<dtp::TdtpTextureEffect>());
}

// Slots 0-7 of a picture: brightness (on), HSL (on), gamma, frame, frame shadow, frame
// gradient, frame texture, the picture's shadow.
inline void AddPictureEffects(dtp::TdtpEffectShape& s, bool shadow) {
  s.AddEffect(Effect<dtp::TdtpBrightContrEffect>(true));
  s.AddEffect(Effect<dtp::TdtpHSLAdjustEffect>(true));
  s.AddEffect(Effect<dtp::TdtpGammaCorrectEffect>());
  s.AddEffect(Effect<dtp::TdtpFrameEffect>());
  s.AddEffect(Effect<dtp::TdtpShadowEffect>());
  s.AddEffect(Effect<dtp::TdtpGradientEffect>());
  s.AddEffect(Effect<dtp::TdtpTextureEffect>());
  s.AddEffect(Effect<dtp::TdtpShadowEffect>(shadow));
}

template <class S> std::unique_ptr<S> Placed(std::unique_ptr<S> s, float x, float y) {
  s->SetDocPosition(x, y);
  s->SetDocSize(30, 20);
  return s;
}

inline std::unique_ptr<dtp::TdtpEllipseShape> Circle(bool shadow = false, float x = 10,
                                                     float y = 10) {
  auto s = std::make_unique<dtp::TdtpEllipseShape>();
  s->SetOutlineWidth(0.2f);
  AddTextOrVectorEffects(*s, false, shadow);
  return Placed(std::move(s), x, y);
}

inline std::unique_ptr<dtp::TdtpCurvedText> CurvedText(bool shadow = false, bool bold = false) {
  auto s = std::make_unique<dtp::TdtpCurvedText>();
  s->SetText(u"Gruß");
  if (bold) s->SetFontStyle(1);
  AddTextOrVectorEffects(*s, true, shadow);
  return Placed(std::move(s), 20, 30);
}

inline std::unique_ptr<dtp::TdtpMemoShape> TextBlock(bool shadow = false) {
  auto s = std::make_unique<dtp::TdtpMemoShape>();
  s->SetText(u"Zeile 1\r\nZeile 2");
  AddTextOrVectorEffects(*s, true, shadow);
  return Placed(std::move(s), 20, 60);
}

inline std::unique_ptr<dtp::TdtpBitmapShape> Picture(bool shadow = false) {
  auto s = std::make_unique<dtp::TdtpBitmapShape>();
  AddPictureEffects(*s, shadow);
  return Placed(std::move(s), 40, 40);
}

// The shape count of every page, each page read first (loaded cards read pages lazily).
inline QList<int> ShapeCounts(dtp::TdtpDocument& doc) {
  QList<int> counts;
  for (int i = 0; i < doc.PageCount(); ++i) {
    doc.Pages(i)->EnsureLoaded();
    counts << doc.Pages(i)->ShapeCount();
  }
  return counts;
}

struct PageInfo {
  QString Name;
  float Width, Height;
  bool operator==(const PageInfo&) const = default;
};

inline QList<PageInfo> Pages(dtp::TdtpDocument& doc) {
  QList<PageInfo> pages;
  for (int i = 0; i < doc.PageCount(); ++i) {
    dtp::TdtpPage* p = doc.Pages(i);
    p->EnsureLoaded();
    pages << PageInfo{QString::fromStdString(p->Name()), p->DocWidth(), p->DocHeight()};
  }
  return pages;
}

inline char* toString(const PageInfo& p) {
  return QTest::toString(QString("%1 %2x%3").arg(p.Name).arg(p.Width).arg(p.Height));
}

// Hands every modal widget that comes up while it lives to `handle`, once each. Unlike a
// one-shot watcher it ends with its scope, so a dialog that never came up leaves no
// handler behind for the next test.
class ModalScript {
public:
  explicit ModalScript(std::function<void(QWidget*)> handle) : m_Handle(std::move(handle)) {
    QObject::connect(&m_Timer, &QTimer::timeout, [this] {
      QWidget* w = QApplication::activeModalWidget();
      if (!w || w == m_Last) return;
      m_Last = w;
      m_Handle(w);
    });
    m_Timer.start(10);
  }

private:
  std::function<void(QWidget*)> m_Handle;
  QPointer<QWidget> m_Last;
  QTimer m_Timer;
};

// The format of a row of the format list; the row is also the format's stored number.
inline dtp::card::TCardFormatId FormatOfRow(int row) {
  return dtp::card::CardFormatFromNumber(row).value();
}

inline QString PreviewFile(int row) {
  return QString::fromStdString(dtp::card::AppFolder()) +
         QString::fromUtf8(dtp::card::CardFormat(FormatOfRow(row)).Preview);
}

// What the dialog showed while it was up.
struct NewCardDialogSeen {
  QString Title;
  QStringList Entries;
  int Preselected = -1;
  bool PreviewAtOpen = false;
  bool Modal = false;
  QString Error; // the error box's text, when one came up
  bool OpenAfterError = false;
  bool PreviewShown = false;
};

// Runs "Neue Karte" from its menu action; in the dialog chooses "Leere Karte" in format `row`
// and clicks OK (or "Abbrechen" when `ok` is false).
inline NewCardDialogSeen RunNewCard(MainWindow& w, int row, bool ok = true) {
  auto seen = std::make_shared<NewCardDialogSeen>();
  WhenModal<NewCardDialog>([seen, row, ok](NewCardDialog* d) {
    d->ShowTab(NewCardDialog::BlankCardTab);
    seen->Title = d->windowTitle();
    QComboBox* list = Child<QComboBox>(d, "formatList");
    const QLabel* preview = Child<QLabel>(d, "formatPreview");
    for (int i = 0; i < list->count(); ++i) seen->Entries << list->itemText(i);
    seen->Preselected = list->currentIndex();
    seen->PreviewAtOpen = !preview->pixmap().isNull();
    seen->Modal = d->isModal();
    if (row != list->currentIndex()) {
      if (!QFile::exists(PreviewFile(row))) AnswerMessageBox(QMessageBox::Ok, &seen->Error);
      list->setCurrentIndex(row);
      seen->OpenAfterError = d->isVisible();
      seen->PreviewShown = !preview->pixmap().isNull();
    }
    Child<QPushButton>(d, ok ? "okButton" : "cancelButton")->click();
  });
  w.Action(Command::NewCard)->trigger();
  return *seen;
}

} // namespace kartolino::test
