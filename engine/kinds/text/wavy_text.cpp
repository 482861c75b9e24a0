/*
 * Lets the wavy polygon text bend its outline with one wave per axis. Each wave's length, shift
 * and amplitude live in its own TWaveTransform and are stored as WaveX and WaveY child nodes.
 * TransformOutline applies both to the text outline.
 */
#include "engine/kinds/text/polygon_text.h"
#include "platform/xml/read_single.h"

namespace dtp {

// ---------------------------------------------------------------------------------------
// TWaveTransform

void TWaveTransform::SetWaveLength(float l) {
  // An unchanged value returns early, so Owner->Update runs only on a real change.
  if (l == m_WaveLength) return;
  m_WaveLength = l;
  if (Owner) Owner->Update();
}

void TWaveTransform::SetAmplitude(float a) {
  if (a == m_Amplitude) return;
  m_Amplitude = a;
  if (Owner) Owner->Update();
}

void TWaveTransform::SaveToXml(xml::TXmlNode node) const {
  node.WriteFloat("WaveLength", m_WaveLength, 0);
  node.WriteFloat("WaveShift", m_WaveShift, 0);
  node.WriteFloat("Amplitude", m_Amplitude, 0);
}

// Each value is read with 0 as its default, and Owner is not notified.
void TWaveTransform::LoadFromXml(xml::TXmlNode node) {
  m_WaveLength = ReadSingle(node, "WaveLength", 0);
  m_WaveShift = ReadSingle(node, "WaveShift", 0);
  m_Amplitude = ReadSingle(node, "Amplitude", 0);
}

// ---------------------------------------------------------------------------------------
// TdtpWavyText

TdtpWavyText::TdtpWavyText() {
  // Both waves get this shape as their owner, so their setters call this shape's Update.
  m_WaveX = std::make_unique<TWaveTransform>(this);
  m_WaveY = std::make_unique<TWaveTransform>(this);
  m_Subdivide = true;
  m_Normalize = true;
}

TdtpWavyText::~TdtpWavyText() = default;

void TdtpWavyText::TransformOutline(TFixed /*w*/, TFixed /*h*/) {
  WaveOutline(m_TextOutline, m_WaveX->Params(), m_WaveY->Params());
}

void TdtpWavyText::SaveToXml(xml::TXmlNode node) const {
  TdtpPolygonText::SaveToXml(node);
  m_WaveX->SaveToXml(node.AddChild("WaveX"));
  m_WaveY->SaveToXml(node.AddChild("WaveY"));
}

void TdtpWavyText::LoadFromXml(xml::TXmlNode node) {
  TdtpPolygonText::LoadFromXml(node);
  // A missing child leaves that axis as it was.
  if (const xml::TXmlNode x = node.FindChild("WaveX")) m_WaveX->LoadFromXml(x);
  if (const xml::TXmlNode y = node.FindChild("WaveY")) m_WaveY->LoadFromXml(y);
}

} // namespace dtp
