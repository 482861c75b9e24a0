#pragma once
// Strokes drawn with the mouse while the shape is edited in place. Each press, move and
// release adds one sub-path of stored points; the box always hugs the strokes. Everything
// drawn in one edit undoes as one step, and an edit that ends cancelled or with nothing
// drawn takes the shape off its page.

#include <string>
#include <string_view>

#include "engine/kinds/vector/polygon_shape.h"

namespace dtp {

class TdtpFreehandShape : public TdtpPolygonShape {
public:
  TdtpFreehandShape();

  static std::string StaticClassName() { return "TdtpFreehandShape"; }
  std::string ClassName() const override { return StaticClassName(); }

  // --- in-place editing ---------------------------------------------------------------
  // Opens the undo group that EndEdit closes.
  void BeginEdit() override;
  // Accepted with something drawn (or without a document): the shape stays, strokes of a
  // single point at the end dropped. Otherwise the document removes the shape from its
  // current page, which destroys it: callers must not touch the shape afterwards.
  void EndEdit(bool accept) override;
  // Escape and Cancel end the edit cancelled; Space closes the strokes and accepts; Tab,
  // Enter, Execute and F2 accept.
  void KeyDown(uint16_t& key, TShiftState shift) override;
  // A press with the right button held ends the edit; a plain press starts a stroke.
  void EditMouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  // Adds a point once the mouse is more than 0.5 mm from the last one.
  void EditMouseMove(TShiftState shift, int x, int y) override;
  // Ends the stroke; with AutoRestart the next press starts another one, else the edit ends.
  void EditMouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  // No selection frame around the strokes while they are drawn.
  void PaintSelection(TCanvas& canvas) override;

  // --- strokes ------------------------------------------------------------------------
  // Reuses a last sub-path of fewer than two points instead of starting another.
  void NewLine() override;
  void AddPointAndRefit(TFloatPoint p);
  // Moves the box onto the strokes' bounds (when they have an area), keeping the strokes
  // where they are on the page.
  void RefitToPoints();

  // --- shape overrides ----------------------------------------------------------------
  void SetDocSize(float w, float h) override;
  bool SetPropertyByName(std::string_view name, std::string_view text) override;
  void LoadFromXml(xml::TXmlNode node) override;
  void SaveToXml(xml::TXmlNode node) const override;

  bool AutoRestart() const { return m_AutoRestart; }
  void SetAutoRestart(bool v) { m_AutoRestart = v; }
  // The last point taken from the mouse, in the shape's frame.
  TFloatPoint LastPoint() const { return m_LastPoint; }
  bool Drawing() const { return m_Drawing; }

protected:
  // The strokes as text, for undo records.
  std::string StrokesText() const;
  void RecordStrokesUndo();
  // False (and nothing changed) for text that is not strokes.
  bool SetStrokesText(std::string_view text);

  bool m_AutoRestart = true;
  TFloatPoint m_LastPoint;
  bool m_Drawing = false;

private:
  // The document whose undo group BeginEdit opened, so that EndEdit closes only that.
  TdtpDocument* m_UndoDocument = nullptr;
  // Set while the box follows the strokes: the resize must not scale them.
  bool m_Refitting = false;
};

} // namespace dtp
