/*
 * Builds the placeholder group: a white rectangle under non-editable text, with both children set
 * fixed. A shape can put one placeholder at child index 0 and show or hide it there. The frame,
 * the text and the holder all use the same anchor set.
 */
#include "engine/shapes/placeholder.h"

#include "engine/graphics/vector/box_shapes.h"
#include "engine/shapes/text/text_shape.h"

namespace dtp {

namespace {

constexpr TShapeAnchors kTemplateAnchors = saSizeXProp | saSizeYProp | saLeftLock | saTopLock;

} // namespace

void AddPlaceHolderChildren(TdtpShape& owner, float width, float height) {
  constexpr float kInset = 2;
  auto frame = std::make_unique<TdtpRectangleShape>();
  frame->SetOutlineColor(0x000000);
  frame->SetOutlineWidth(0);
  frame->SetFillColor(0xFFFFFF);
  frame->SetAnchors(kTemplateAnchors);
  frame->SetDocWidth(width);
  frame->SetDocHeight(height);
  frame->SetFixed(true);
  owner.AddShape(std::move(frame));

  auto words = std::make_unique<TdtpMemoShape>();
  words->SetFontSizePt(12);
  words->SetText(u"Place image here");
  words->SetAlignment(2);
  words->SetAutoSize(false);
  words->SetVertAlign(1);
  words->SetAllowEdit(false);
  words->SetAnchors(kTemplateAnchors);
  // The text keeps 2 units from each edge, so for 40 × 30 the text box is 36 × 26 at (2, 2).
  words->SetBounds(kInset, kInset, width - 2 * kInset, height - 2 * kInset);
  words->SetFixed(true);
  owner.AddShape(std::move(words));

  owner.FitToShapes();
}

TdtpPlaceHolder::TdtpPlaceHolder() {
  AddPlaceHolderChildren(*this, 40, 30);
}

void TdtpShape::AddPlaceHolder() {
  auto holder = std::make_unique<TdtpPlaceHolder>();
  holder->SetDocWidth(40);
  holder->SetDocHeight(30);
  holder->SetAnchors(kTemplateAnchors);
  holder->SetFixed(true);
  // Index 0 is where SetPlaceHolderVisible looks for the placeholder.
  InsertShape(0, std::move(holder));
  FitToShapes();
}

void TdtpShape::SetPlaceHolderVisible(bool flag) {
  if (ShapeCount() == 0) return;
  // When child 0 is some other kind of shape, nothing changes.
  if (auto* holder = dynamic_cast<TdtpPlaceHolder*>(Shapes(0))) holder->SetVisible(flag);
}

} // namespace dtp
