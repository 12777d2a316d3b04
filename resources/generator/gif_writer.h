#pragma once
// Writes QImages as GIF files through giflib (Qt reads GIF but cannot write it). Colours are reduced
// by median cut; pixels with alpha below 128 become the transparent index.

#include <QImage>
#include <QPoint>
#include <QString>
#include <vector>

namespace art {

// One still picture; false when the file cannot be written.
bool WriteGif(const QString& path, const QImage& image);

struct GifFrame {
  QImage image;       // the frame's own rectangle, ARGB
  QPoint position;    // its place on the logical screen
  int delayCs = 0;    // display time in hundredths of a second
  int disposal = 1;   // 1 keep, 2 restore to background
};

// An animation with one global table of 256 entries whose index `transparentIndex` is transparent in
// every frame, and a loop extension (0 = forever).
bool WriteAnimatedGif(const QString& path, int width, int height, const std::vector<GifFrame>& frames,
                      int transparentIndex, int loops);

}  // namespace art
