// gifframes FILE OUTDIR: decodes FILE with the animated picture's own decoder, writes every painted
// frame as OUTDIR/frame-NNN.png (the picture's size, unscaled, transparent where nothing covers)
// and prints one line per frame.
#include <QDir>
#include <QFile>
#include <QImage>
#include <cstdio>

#include "anigif/frame_painter.h"
#include "anigif/gif_reader.h"

int main(int argc, char** argv) {
  // Exit code 2 means wrong usage; 1 means that the file cannot be read or gives no frames.
  if (argc != 3) {
    std::fprintf(stderr, "usage: gifframes FILE OUTDIR\n");
    return 2;
  }
  QFile file(QString::fromLocal8Bit(argv[1]));
  if (!file.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "gifframes: cannot read %s\n", argv[1]);
    return 1;
  }
  const QByteArray bytes = file.readAll();
  anigif::GifModel model;
  // LoadGif gets its input from the model, so the bytes have to be there before the call.
  model.SourceBytes.assign(bytes.begin(), bytes.end());
  anigif::DecodeAllHost host;
  const int n = anigif::LoadGif(model, host);
  if (n == 0) {
    std::fprintf(stderr, "gifframes: %s is not a usable GIF\n", argv[1]);
    return 1;
  }
  const QString outDir = QString::fromLocal8Bit(argv[2]);
  QDir().mkpath(outDir);
  std::printf("%s: %d frames, %d x %d, loops %d, canvas %s\n", argv[1], n, model.LogicalWidth,
              model.LogicalHeight, model.loops,
              model.Canvas.Exists() ? (model.Mask.Exists() ? "with mask" : "without mask") : "none");
  // Frames are numbered from 1, both in the model and in the file names.
  for (int i = 1; i <= n; ++i) {
    const anigif::GifFrame& f = model.Frame(i);
    std::printf("frame %d: %d x %d at (%d, %d), delay %d ms, disposal %d, %s", i, f.Width, f.Height, f.Left,
                f.Top, f.DelayMs, f.Disposal, f.Transparent ? "transparent " : "opaque");
    if (f.Transparent) std::printf("%d", f.TransparentIndex);
    std::printf("\n");
    // Without an area there is no image to write, but the frame's line has been printed.
    if (model.LogicalWidth <= 0 || model.LogicalHeight <= 0) continue;
    QImage image(model.LogicalWidth, model.LogicalHeight, QImage::Format_ARGB32);
    // QImage leaves new pixels uninitialised; zero is fully transparent, which is what uncovered
    // places must stay.
    image.fill(0);
    // The last field is the row length in pixels, not bytes: a row of 40 bytes is 10 pixels.
    anigif::RgbaView view{reinterpret_cast<uint32_t*>(image.bits()), image.width(), image.height(),
                          static_cast<int>(image.bytesPerLine() / 4)};
    anigif::PaintFrame(model, i, view);
    // The number is padded to three digits, so frame 7 becomes frame-007.png.
    image.save(QStringLiteral("%1/frame-%2.png").arg(outDir).arg(i, 3, 10, QLatin1Char('0')));
  }
  return 0;
}
