#include "app/ui/gallery/template_gallery.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "app/card/app_folder.h"
#include "app/card/card_formats.h"
#include "app/card/occasions.h"
#include "app/ui/card_texts.h"
#include "app/ui/gallery/template_previews.h"
#include "app/ui/settings_store.h"

namespace kartolino {

namespace {

using dtp::card::TCardTemplate;

// Room around a card's picture in its cell, for its shadow.
constexpr int kMargin = 8;
constexpr int kIconSide = TemplateGallery::kPictureSide + 2 * kMargin;
// The grid's paper-grey ground, on which white cards stand out.
const QColor kGround(236, 233, 228);

// A card standing on the ground: its picture with a thin edge and a soft shadow, at the
// bottom of the icon's square, so upright and lying cards alike have their title just below.
// Highlighted, a ring of the highlight colour goes round it; the card keeps its own colours.
QPixmap CardPicture(const QImage& front, bool highlighted) {
  QPixmap icon(kIconSide, kIconSide);
  icon.fill(Qt::transparent);
  QPainter p(&icon);
  p.setRenderHint(QPainter::Antialiasing);
  const QRect card((kIconSide - front.width()) / 2, kIconSide - kMargin - front.height(),
                   front.width(), front.height());
  for (int i = 4; i >= 1; --i) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 14));
    p.drawRoundedRect(card.adjusted(-i + 2, -i + 3, i + 2, i + 3), i, i);
  }
  p.drawImage(card.topLeft(), front);
  p.setPen(QColor(0, 0, 0, 60));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5));
  if (highlighted) {
    p.setPen(QPen(QGuiApplication::palette().color(QPalette::Highlight), 3));
    p.drawRoundedRect(QRectF(card).adjusted(-4.5, -4.5, 4.5, 4.5), 3, 3);
  }
  return icon;
}

QIcon CardIcon(const QImage& front) {
  QIcon icon(CardPicture(front, false));
  icon.addPixmap(CardPicture(front, true), QIcon::Selected);
  return icon;
}

// What a template shows until its picture is drawn: blank paper of its front's proportions
// (or a question mark when the picture could not be drawn).
QIcon WaitingIcon(dtp::card::TCardFormatId format, bool failed) {
  const dtp::card::TCardPageSpec& front = dtp::card::CardFormat(format).Pages.front();
  const double scale = TemplateGallery::kPictureSide / std::max(front.Width, front.Height);
  QImage paper(std::max(1, int(front.Width * scale + 0.5)),
               std::max(1, int(front.Height * scale + 0.5)), QImage::Format_RGB32);
  paper.fill(failed ? QColor(250, 250, 250) : QColor(246, 245, 242));
  if (failed) {
    QPainter p(&paper);
    QFont font = p.font();
    font.setPointSize(28);
    p.setFont(font);
    p.setPen(QColor(150, 150, 150));
    p.drawText(paper.rect(), Qt::AlignCenter, "?");
  }
  return CardIcon(paper);
}

QString OccasionText(int occasion) {
  return QCoreApplication::translate("Occasion", dtp::card::OccasionName(occasion));
}

} // namespace

TemplateGallery::TemplateGallery(QWidget* parent) : QWidget(parent) {
  setObjectName("templateGallery");
  m_Occasions = new QComboBox(this);
  m_Occasions->setObjectName("occasionList");
  m_Occasions->setMaxVisibleItems(dtp::card::kOccasionCount + 1);
  m_Occasions->addItem(tr("Alle Anlässe"), -1);
  for (int i = 0; i < dtp::card::kOccasionCount; ++i) m_Occasions->addItem(OccasionText(i), i);
  m_Formats = new QComboBox(this);
  m_Formats->setObjectName("templateFormatList");
  m_Formats->setMaxVisibleItems(dtp::card::kCardFormatCount + 1);
  m_Formats->addItem(tr("Alle Formate"), -1);
  for (dtp::card::TCardFormatId format : dtp::card::kCardFormats)
    m_Formats->addItem(CardFormatText(format), dtp::card::CardFormatNumber(format));
  // The long format names would make the dialog as wide as the longest.
  m_Formats->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  m_Formats->setMinimumContentsLength(24);

  m_Grid = new QListWidget(this);
  m_Grid->setObjectName("templateGrid");
  m_Grid->setViewMode(QListView::IconMode);
  m_Grid->setMovement(QListView::Static);
  m_Grid->setResizeMode(QListView::Adjust);
  m_Grid->setWrapping(true);
  m_Grid->setWordWrap(true);
  m_Grid->setUniformItemSizes(true);
  m_Grid->setIconSize(QSize(kIconSide, kIconSide));
  const QSize cell(kIconSide + 16, kIconSide + 2 * fontMetrics().height() + 12);
  m_Grid->setGridSize(cell);
  m_Grid->setSelectionMode(QAbstractItemView::SingleSelection);
  m_Grid->setMinimumSize(kColumns * cell.width() +
                             style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                             2 * m_Grid->frameWidth() + 8,
                         cell.height() + 16);
  QPalette ground = m_Grid->palette();
  ground.setColor(QPalette::Base, kGround);
  m_Grid->setPalette(ground);

  m_Note = new QLabel(this);
  m_Note->setObjectName("templateNote");
  m_Note->setAlignment(Qt::AlignCenter);
  m_Note->setWordWrap(true);
  m_Note->hide();

  connect(m_Occasions, &QComboBox::currentIndexChanged, this, &TemplateGallery::ApplyFilters);
  connect(m_Formats, &QComboBox::currentIndexChanged, this, &TemplateGallery::ApplyFilters);
  connect(m_Grid, &QListWidget::currentItemChanged, this, &TemplateGallery::ChosenChanged);
  // A click beside the cards takes the highlight away: then there is nothing to open.
  connect(m_Grid, &QListWidget::itemSelectionChanged, this, &TemplateGallery::ChosenChanged);
  connect(m_Grid, &QListWidget::itemActivated, this, [this] {
    if (Chosen()) emit Activated();
  });

  auto* filters = new QHBoxLayout;
  auto* occasionLabel = new QLabel(tr("&Anlass:"), this);
  occasionLabel->setBuddy(m_Occasions);
  auto* formatLabel = new QLabel(tr("F&ormat:"), this);
  formatLabel->setBuddy(m_Formats);
  filters->addWidget(occasionLabel);
  filters->addWidget(m_Occasions);
  filters->addSpacing(12);
  filters->addWidget(formatLabel);
  filters->addWidget(m_Formats, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(filters);
  layout->addWidget(m_Note);
  layout->addWidget(m_Grid, 1);
}

void TemplateGallery::Load() {
  // Pictures still coming belong to the templates read before.
  m_Drawing.Cancel();
  m_Loaded = true;
  m_Grid->clear();
  m_Templates.clear();
  m_Items.clear();
  m_Drawn.clear();
  const std::string app = dtp::card::AppFolder();
  m_Folder = app + "vorlagen/";
  try {
    if (!app.empty()) m_Templates = dtp::card::LoadTemplateIndex(m_Folder);
  } catch (const std::exception&) {
    // The blank card still works; the gallery says it has no templates.
    m_Templates.clear();
  }
  m_Drawn.assign(m_Templates.size(), false);
  for (size_t i = 0; i < m_Templates.size(); ++i) {
    const TCardTemplate& t = m_Templates[i];
    // The titles are the templates' own German names, like the text on the cards.
    auto* item = new QListWidgetItem(WaitingIcon(t.Format, false), QString::fromStdString(t.Title));
    item->setData(Qt::UserRole, int(i));
    item->setToolTip(QString("%1\n%2\n%3")
                         .arg(QString::fromStdString(t.Title), OccasionText(t.Occasion),
                              CardFormatText(t.Format)));
    item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_Grid->addItem(item);
    m_Items.push_back(item);
  }
  ArrangeRecentFirst();
  ApplyFilters();
  if (isVisible()) DrawPictures();
}

const TCardTemplate* TemplateGallery::Chosen() const {
  const QListWidgetItem* item = m_Grid->currentItem();
  if (!item || item->isHidden() || !item->isSelected()) return nullptr;
  const int index = item->data(Qt::UserRole).toInt();
  if (index < 0 || size_t(index) >= m_Templates.size()) return nullptr;
  return &m_Templates[size_t(index)];
}

QString TemplateGallery::CardFile(const TCardTemplate& t) const {
  return QFile::decodeName(dtp::card::TemplateCardFile(m_Folder, t).c_str());
}

int TemplateGallery::PendingPictures() const {
  return int(std::count(m_Drawn.begin(), m_Drawn.end(), false));
}

QListWidgetItem* TemplateGallery::Item(size_t index) const {
  return m_Items[index];
}

void TemplateGallery::ArrangeRecentFirst() {
  std::vector<QListWidgetItem*> order;
  for (const QString& id : RecentTemplates())
    for (size_t i = 0; i < m_Templates.size(); ++i)
      if (QString::fromStdString(m_Templates[i].Id) == id) order.push_back(m_Items[i]);
  for (QListWidgetItem* item : m_Items)
    if (std::find(order.begin(), order.end(), item) == order.end()) order.push_back(item);
  bool same = true;
  for (size_t row = 0; row < order.size() && same; ++row)
    same = m_Grid->item(int(row)) == order[row];
  if (same) return;
  // Taken out and put back in the new order; the highlight stays on its card, and the cards
  // a filter hides stay hidden (the grid forgets that of a row taken out).
  QListWidgetItem* current = m_Grid->currentItem();
  const bool selected = current && current->isSelected();
  std::vector<bool> hidden;
  for (const QListWidgetItem* item : m_Items) hidden.push_back(item->isHidden());
  const QSignalBlocker quiet(m_Grid);
  while (m_Grid->count() > 0) m_Grid->takeItem(0);
  for (QListWidgetItem* item : order) m_Grid->addItem(item);
  for (size_t i = 0; i < m_Items.size(); ++i) m_Items[i]->setHidden(hidden[i]);
  if (current) {
    m_Grid->setCurrentItem(current, selected ? QItemSelectionModel::ClearAndSelect
                                             : QItemSelectionModel::NoUpdate);
    m_Grid->scrollToItem(current);
  }
}

void TemplateGallery::ApplyFilters() {
  const int occasion = m_Occasions->currentData().toInt();
  const std::optional<dtp::card::TCardFormatId> format =
      dtp::card::CardFormatFromNumber(m_Formats->currentData().toInt());
  const std::vector<const TCardTemplate*> shown =
      dtp::card::FilterTemplates(m_Templates, occasion, format);
  for (size_t i = 0; i < m_Templates.size(); ++i)
    Item(i)->setHidden(std::find(shown.begin(), shown.end(), &m_Templates[i]) == shown.end());
  // A highlighted card that was filtered away is no longer the one "Öffnen" opens: the
  // first card shown is.
  if (!Chosen()) {
    m_Grid->setCurrentItem(nullptr);
    for (int row = 0; row < m_Grid->count(); ++row)
      if (!m_Grid->item(row)->isHidden()) {
        m_Grid->setCurrentItem(m_Grid->item(row));
        break;
      }
  }
  if (m_Templates.empty())
    m_Note->setText(tr("Es sind keine Vorlagen vorhanden. Wählen Sie „Leere Karte“."));
  else
    m_Note->setText(tr("Für diese Auswahl gibt es keine Vorlage."));
  m_Note->setVisible(shown.empty());
  emit ChosenChanged();
  if (isVisible()) DrawPictures();
}

void TemplateGallery::DrawPictures() {
  if (m_Drawing.Running() || PendingPictures() == 0) return;
  // The shown templates first, in the grid's order; then the filtered-away ones.
  std::vector<size_t> order;
  for (int pass = 0; pass < 2; ++pass)
    for (int row = 0; row < m_Grid->count(); ++row) {
      const QListWidgetItem* item = m_Grid->item(row);
      const size_t i = size_t(item->data(Qt::UserRole).toInt());
      if (!m_Drawn[i] && item->isHidden() == (pass == 1)) order.push_back(i);
    }
  std::vector<QString> files;
  for (size_t i : order) files.push_back(CardFile(m_Templates[i]));
  m_Drawing.Start(
      int(order.size()),
      [files = std::move(files)](int k) {
        const QString& file = files[size_t(k)];
        QImage front = CachedTemplateFront(file, kPictureSide);
        return front.isNull() ? DrawTemplateFront(file, kPictureSide) : front;
      },
      [this, order](int k, const QImage& front) {
        const size_t i = order[size_t(k)];
        Item(i)->setIcon(front.isNull() ? WaitingIcon(m_Templates[i].Format, true)
                                        : CardIcon(front));
        m_Drawn[i] = true;
      });
}

void TemplateGallery::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A template used since the last showing moves to the front.
  if (!m_Loaded)
    Load();
  else
    ArrangeRecentFirst();
  DrawPictures();
}

void TemplateGallery::hideEvent(QHideEvent* event) {
  m_Drawing.Cancel();
  QWidget::hideEvent(event);
}

} // namespace kartolino
