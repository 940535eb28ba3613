#pragma once

namespace fw::ads {

enum class Orientation { Portrait, Landscape };

// The window the ads are drawn in, as the app reports it.
struct Display {
  int width = 1280;      // pixels
  int height = 720;      // pixels
  float density = 1.0f;  // pixels per density-independent pixel (dp)

  Orientation orientation() const { return width >= height ? Orientation::Landscape : Orientation::Portrait; }
  // Density-independent pixels, for sizes the network reckons in dp.
  float widthDp() const { return static_cast<float>(width) / density; }
  float heightDp() const { return static_cast<float>(height) / density; }
};

}  // namespace fw::ads
