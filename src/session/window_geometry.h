#pragma once
// Where the borderless table window and its table picture go on a screen, and the layout scale.

struct WindowGeometry {
  int WindowWidth = 0, WindowHeight = 0;  // pixels; the window sits at the screen's top left
  int Pic1Left = 0, Pic1Top = 0, Pic1Width = 0, Pic1Height = 0;
  bool FrameTop = false;   // top bar and bottom edge of the skinned frame
  bool FrameSide = false;  // left and right edges
  float ScaleX = 1.0f, ScaleY = 1.0f;
  bool Small() const { return ScaleX < 1.0f; }
};

// Screens larger than the 1024 x 768 design get a frame (strictly larger, per direction); screens
// smaller in either direction get the 800 x 600 table and scale 0.78125.
WindowGeometry ComputeWindowGeometry(int screenWidth, int screenHeight);
