/*
 * Builds a picture placeholder: a frame rectangle and a non-editable memo reading "Place image
 * here". Both are fixed and anchored to scale with their owner. AddPlaceHolderChildren fills any
 * owner, and TdtpPlaceHolder uses it for a 40 × 30 box. AddPlaceHolder puts such a holder first
 * among a shape's children, and SetPlaceHolderVisible acts on the child at index 0 only.
 */
#include "engine/model/placeholder.h"

#include <charconv>
#include <string_view>

namespace dtp {

namespace {

constexpr TShapeAnchors kTemplateAnchors = saSizeXProp | saSizeYProp | saLeftLock | saTopLock;

// The children are kinds the model does not know: they come from the class registry and
// get their values through the setters behind SetPropertyByName, in the order given.
struct TPropertyValue {
  std::string_view Name;
  std::string_view Text;
};

std::unique_ptr<TdtpShape> MakeTemplateChild(std::string_view className,
                                             std::initializer_list<TPropertyValue> values) {
  std::unique_ptr<TdtpShape> shape = CreateShape(className);
  for (const TPropertyValue& v : values) shape->SetPropertyByName(v.Name, v.Text);
  return shape;
}

// A float as text that reads back as the same float.
std::string FloatText(float v) {
  char buffer[32];
  // Without a precision, to_chars writes the shortest text that reads back to the same float; 32
  // characters hold any float.
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
  return std::string(buffer, end);
}

} // namespace

void AddPlaceHolderChildren(TdtpShape& owner, float width, float height) {
  constexpr float kInset = 2;
  constexpr float kFontPoints = 12;
  auto frame =
      MakeTemplateChild("TdtpRectangleShape",
                        {{"OutlineColor", "0"}, {"OutlineWidth", "0"}, {"FillColor", "16777215"}});
  frame->SetAnchors(kTemplateAnchors);
  frame->SetDocWidth(width);
  frame->SetDocHeight(height);
  frame->SetFixed(true);
  owner.AddShape(std::move(frame));

  // 12 points in millimetres: 12 × 25.4 / 72 ≈ 4.233.
  const std::string fontHeight = FloatText(kFontPoints * 25.4f / 72.0f);
  auto words = MakeTemplateChild("TdtpMemoShape", {{"FontHeight", fontHeight},
                                                   {"Text", "Place image here"},
                                                   {"Alignment", "2"},
                                                   {"AutoSize", "False"},
                                                   {"VertAlign", "1"}});
  words->SetAllowEdit(false);
  words->SetAnchors(kTemplateAnchors);
  // The memo sits kInset inside the frame on every side; a 40 × 30 box gives the memo (2, 2) and a
  // size of 36 × 26.
  words->SetBounds(kInset, kInset, width - 2 * kInset, height - 2 * kInset);
  words->SetFixed(true);
  owner.AddShape(std::move(words));

  // Called after both children are added, so the fit takes in the frame as well as the inset memo.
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
  // Index 0 is where SetPlaceHolderVisible looks, so the holder has to stay the first child.
  InsertShape(0, std::move(holder));
  FitToShapes();
}

void TdtpShape::SetPlaceHolderVisible(bool flag) {
  // With no children nothing changes; a first child that is not a placeholder is also left alone.
  if (ShapeCount() == 0) return;
  if (auto* holder = dynamic_cast<TdtpPlaceHolder*>(Shapes(0))) holder->SetVisible(flag);
}

} // namespace dtp
