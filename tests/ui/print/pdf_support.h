/*
 * Wraps the poppler-utils command-line tools so tests can inspect the PDFs they print. RunTool
 * runs a program and waits for it. ReadPdfInfo parses pdfinfo's text report into a TPdfInfo.
 * Rasterize has pdftoppm render one page to a PNG and loads it. Tests call HavePoppler first and
 * skip when either tool is not on the path.
 */
#pragma once
// PDF files a test printed: their page count, size and title (pdfinfo) and their pixels
// (pdftoppm), from poppler-utils.

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QtDebug>

namespace kartolino::test {

// Fields keep their zero or empty defaults when pdfinfo fails or prints no matching line.
struct TPdfInfo {
  int Pages = 0;
  double WidthPt = 0, HeightPt = 0;
  QString Title;
};

// Succeeds only on a normal exit with code 0 within 60 seconds; on failure stderr is logged and
// `out` is left untouched.
inline bool RunTool(const QString& tool, const QStringList& args, QByteArray* out = nullptr) {
  QProcess p;
  p.start(tool, args);
  if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    qWarning() << tool << args << p.readAllStandardError();
    return false;
  }
  if (out) *out = p.readAllStandardOutput();
  return true;
}

inline TPdfInfo ReadPdfInfo(const QString& pdf) {
  TPdfInfo info;
  QByteArray text;
  if (!RunTool(QStringLiteral("pdfinfo"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf},
               &text))
    return info;
  for (const QString& line : QString::fromUtf8(text).split('\n')) {
    // mid(6) skips the six characters of "Pages:" or "Title:" before trimming.
    if (line.startsWith(QLatin1String("Pages:"))) info.Pages = line.mid(6).trimmed().toInt();
    if (line.startsWith(QLatin1String("Title:"))) info.Title = line.mid(6).trimmed();
    static const QRegularExpression size(R"(^Page size:\s+([\d.]+) x ([\d.]+) pts)");
    const QRegularExpressionMatch m = size.match(line);
    // Each matching "Page size" line overwrites the size, so the last one read wins.
    if (m.hasMatch()) {
      info.WidthPt = m.captured(1).toDouble();
      info.HeightPt = m.captured(2).toDouble();
    }
  }
  return info;
}

// The page `page` (from 1) of the file.
inline QImage Rasterize(const QString& pdf, const QString& prefix, int dpi, int page = 1) {
  if (!RunTool(QStringLiteral("pdftoppm"),
               {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                QString::number(page), QStringLiteral("-singlefile"), pdf, prefix}))
    return {};
  // -singlefile makes pdftoppm write prefix.png with no page suffix; RGB32 gives opaque pixels
  // that compare equal to qRgb values.
  return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

inline bool HavePoppler() {
  return !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty() &&
         !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty();
}
} // namespace kartolino::test
