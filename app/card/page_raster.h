#pragma once
// A page rendered the way a printer receives it, into a bitmap: what `kartolino-cli`
// writes as PNG and what the PDF export embeds.

namespace dtp {
class TBitmap32;
class TdtpPage;
} // namespace dtp

namespace dtp::card {

// Renders a page the way a printer receives it: the print path in bands at `dpm`, the
// bands put on white paper. The bitmap is (dpm × width) × (dpm × height) pixels, opaque.
// Raises EDtpError for a page beyond the picture limits.
void RenderPageAsPrinted(TdtpPage& page, float dpm, TBitmap32& out);

// Whether a page of widthMm × heightMm rendered at `dpm` stays within the picture limits
// RenderPageAsPrinted keeps to.
bool PageFitsPictureLimits(double widthMm, double heightMm, double dpm);

} // namespace dtp::card
