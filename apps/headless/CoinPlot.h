#pragma once
// A line chart of coins over game time, one line per map, drawn into RGBA
// pixels: minutes on the map across, coins earned up, grid lines with their
// numbers, a legend of the map numbers. For the balance report.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace panmire {

struct PlotSeries {
  int label = 0;                               // the map number in the legend
  std::vector<std::pair<double, int>> points;  // (seconds, coins), in time order
};

class CoinPlot {
 public:
  static constexpr int kWidth = 960, kHeight = 540;
  // Colour of series `i` (RGB), the same one in the legend.
  static uint32_t ColourOf(size_t i);

  explicit CoinPlot(const std::vector<PlotSeries>& series);
  const std::vector<uint8_t>& rgba() const { return rgba_; }
  // Pixel (x, y) from the top left as 0xRRGGBB.
  uint32_t Pixel(int x, int y) const;
  // Where a point of the chart lands, in pixels from the top left.
  std::pair<int, int> ToPixel(double seconds, double coins) const;
  bool WritePng(const std::string& file, std::string& error) const;

 private:
  void Fill(int x0, int y0, int x1, int y1, uint32_t rgb);
  void Line(int x0, int y0, int x1, int y1, uint32_t rgb, int thickness);
  void Text(int x, int y, const std::string& text, uint32_t rgb, int scale);
  void Grid();
  std::vector<uint8_t> rgba_;
  double maxSeconds_ = 60, maxCoins_ = 10;
  double stepMinutes_ = 1, stepCoins_ = 1;
};

}  // namespace panmire
