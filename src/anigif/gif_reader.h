#pragma once
// Reads the GIF block structure held in SourceBytes: header, colour tables, graphic controls, the
// loop count and the image blocks. Image data is skipped, not decoded.

#include "anigif/gif_model.h"

namespace anigif {

// Scans SourceBytes into Frames, BlockTable, PaletteStore, the logical size and loops; returns the
// number of frames kept (0: not a usable GIF).
int ScanGif(GifModel& model);

// Unloads, scans and builds the frames; returns the frame count, 0 when the load failed (the model
// is then empty and SourceBytes released).
int LoadGif(GifModel& model, GifHost& host);

// Empties the control. A load keeps the buffers' storage for the picture it builds next.
void UnloadGif(GifModel& model, GifHost& host, bool keepStorage = false);

}  // namespace anigif
