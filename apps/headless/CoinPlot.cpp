/*
 * Draws a whole chart into a pixel buffer in one go, when the plot is constructed. The constructor
 * finds the largest time and coin count, rounds both up to whole grid steps, then paints
 * background, grid, series lines and legend in that order, so later layers cover earlier ones.
 * ToPixel divides by the rounded maxima, so nothing may be placed before they are final. Lines and
 * text both end in Fill, which clips to the image and is the one place that writes pixels.
 */
#include "headless/CoinPlot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/render/PngFile.h"

namespace panmire {
namespace {
constexpr int kLeft = 80, kRight = 110, kTop = 30, kBottom = 60;  // margins around the chart
constexpr uint32_t kBackground = 0xffffff, kGridColour = 0xe4e4e4, kAxisColour = 0x404040, kInk = 0x303030;

// A 3×5 pixel font for the numbers and the few words on the chart; each glyph
// is five rows of three bits, top row first.
struct Glyph {
  char c;
  uint8_t rows[5];
};
constexpr Glyph kGlyphs[] = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 7, 1, 7}},
    {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 1, 1}},
    {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'a', {0, 7, 1, 7, 7}}, {'c', {0, 7, 4, 4, 7}},
    {'e', {0, 7, 7, 4, 7}}, {'i', {2, 0, 2, 2, 2}}, {'m', {0, 7, 7, 5, 5}}, {'n', {0, 6, 5, 5, 5}},
    {'o', {0, 7, 5, 5, 7}}, {'p', {0, 7, 5, 7, 4}}, {'s', {0, 7, 6, 1, 7}}, {'t', {2, 7, 2, 2, 3}},
    {'r', {0, 7, 4, 4, 4}}, {'d', {1, 7, 5, 5, 7}}, {'u', {0, 5, 5, 5, 7}}, {'h', {4, 7, 5, 5, 5}},
    {'.', {0, 0, 0, 0, 2}},
};
const Glyph* GlyphOf(char c) {
  for (const Glyph& g : kGlyphs)
    if (g.c == c) return &g;
  return nullptr;
}

// A step of 1, 2 or 5 × 10^k that cuts `range` into at most `most` parts.
double NiceStep(double range, int most) {
  // The range must be above zero, because the logarithm of zero has no usable floor. The
  // constructor's maxima start at 60 and 10 and only grow, which keeps this true. For a range of
  // 37 and at most 12 parts, raw is 3.08, p is 1, and the first multiple that reaches raw is 5.
  double raw = range / most;
  double p = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (m * p >= raw) return m * p;
  // Reached only when floating-point rounding leaves 10 * p a hair below raw.
  return 10 * p;
}

std::string Number(double v) {
  char buf[32];
  // Six significant digits hide the error that builds up in repeated additions, so
  // 0.30000000000000004 prints as 0.3.
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}
}  // namespace

uint32_t CoinPlot::ColourOf(size_t i) {
  static const uint32_t kPalette[] = {0xe8553b, 0xff8a1f, 0x3d8bfd, 0xc9184a, 0x7b2cbf, 0x2eb872};
  // Colours repeat after six series: series 6 gets the colour of series 0.
  return kPalette[i % (sizeof kPalette / sizeof kPalette[0])];
}

CoinPlot::CoinPlot(const std::vector<PlotSeries>& series) : rgba_(kWidth * kHeight * 4) {
  for (const auto& s : series)
    for (const auto& [t, c] : s.points) {
      maxSeconds_ = std::max(maxSeconds_, t);
      maxCoins_ = std::max(maxCoins_, static_cast<double>(c));
    }
  stepMinutes_ = NiceStep(maxSeconds_ / 60, 12);
  stepCoins_ = NiceStep(maxCoins_, 8);
  // Rounding up to a whole number of steps puts the last grid line on the chart's edge. With 37
  // minutes and a step of 5, 7.4 steps become 8 and the axis ends at 40 minutes, stored as 2400
  // seconds.
  maxSeconds_ = std::ceil(maxSeconds_ / 60 / stepMinutes_) * stepMinutes_ * 60;
  maxCoins_ = std::ceil(maxCoins_ / stepCoins_) * stepCoins_;
  Fill(0, 0, kWidth, kHeight, kBackground);
  Grid();
  for (size_t i = 0; i < series.size(); ++i) {
    uint32_t colour = ColourOf(i);
    const auto& pts = series[i].points;
    // Starts at the second point, so a series with no points or one draws no line but still gets
    // its legend entry.
    for (size_t k = 1; k < pts.size(); ++k) {
      auto [x0, y0] = ToPixel(pts[k - 1].first, pts[k - 1].second);
      auto [x1, y1] = ToPixel(pts[k].first, pts[k].second);
      Line(x0, y0, x1, y1, colour, 3);
    }
    int ly = kTop + 10 + static_cast<int>(i) * 26;
    Fill(kWidth - kRight + 20, ly, kWidth - kRight + 38, ly + 12, colour);
    Text(kWidth - kRight + 46, ly, "map " + std::to_string(series[i].label), kInk, 2);
  }
}

void CoinPlot::Grid() {
  int x0 = kLeft, x1 = kWidth - kRight, y0 = kTop, y1 = kHeight - kBottom;
  // The small tolerance keeps the last grid line when summed steps such as 0.1 land just above the
  // maximum.
  for (double m = 0; m <= maxSeconds_ / 60 + 1e-9; m += stepMinutes_) {
    int x = ToPixel(m * 60, 0).first;
    Line(x, y0, x, y1, kGridColour, 1);
    std::string n = Number(m);
    // A character takes 8 pixels at scale 2, so 4 per character is half the width and centres the
    // number under its line.
    Text(x - static_cast<int>(n.size()) * 4, y1 + 8, n, kInk, 2);
  }
  for (double c = 0; c <= maxCoins_ + 1e-9; c += stepCoins_) {
    int y = ToPixel(0, c).second;
    Line(x0, y, x1, y, kGridColour, 1);
    std::string n = Number(c);
    Text(x0 - 10 - static_cast<int>(n.size()) * 8, y - 5, n, kInk, 2);
  }
  Line(x0, y0, x0, y1, kAxisColour, 2);
  Line(x0, y1, x1, y1, kAxisColour, 2);
  Text((x0 + x1) / 2 - 60, kHeight - 22, "minutes on the map", kInk, 2);
  Text(8, 8, "coins earned", kInk, 2);
}

std::pair<int, int> CoinPlot::ToPixel(double seconds, double coins) const {
  double w = kWidth - kLeft - kRight, h = kHeight - kTop - kBottom;
  int x = kLeft + static_cast<int>(std::lround(seconds / maxSeconds_ * w));
  // Rows count downwards while coins count upwards, hence the subtraction. The chart is 450 pixels
  // high, so half of maxCoins_ lands at 480 - 225 = 255.
  int y = kHeight - kBottom - static_cast<int>(std::lround(coins / maxCoins_ * h));
  return {x, y};
}

uint32_t CoinPlot::Pixel(int x, int y) const {
  const uint8_t* p = &rgba_[(static_cast<size_t>(y) * kWidth + x) * 4];
  return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
}

void CoinPlot::Fill(int x0, int y0, int x1, int y1, uint32_t rgb) {
  // The far edges are exclusive, and a rectangle wholly outside the image shrinks to nothing.
  x0 = std::clamp(x0, 0, kWidth), x1 = std::clamp(x1, 0, kWidth);
  y0 = std::clamp(y0, 0, kHeight), y1 = std::clamp(y1, 0, kHeight);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      uint8_t* p = &rgba_[(static_cast<size_t>(y) * kWidth + x) * 4];
      p[0] = rgb >> 16, p[1] = (rgb >> 8) & 0xff, p[2] = rgb & 0xff, p[3] = 0xff;
    }
}

void CoinPlot::Line(int x0, int y0, int x1, int y1, uint32_t rgb, int thickness) {
  int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1, err = dx + dy;
  // The square brush covers offsets -1 to 1 for thickness 3, and 0 to 1 for thickness 2.
  int lo = -(thickness - 1) / 2, hi = lo + thickness;
  for (;;) {
    Fill(x0 + lo, y0 + lo, x0 + hi, y0 + hi, rgb);
    if (x0 == x1 && y0 == y1) break;
    int e2 = 2 * err;
    // Both tests use the e2 taken before either step, so one pass can move in x and y together for
    // a diagonal.
    if (e2 >= dy) err += dy, x0 += sx;
    if (e2 <= dx) err += dx, y0 += sy;
  }
}

void CoinPlot::Text(int x, int y, const std::string& text, uint32_t rgb, int scale) {
  for (char c : text) {
    if (const Glyph* g = GlyphOf(c))
      for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 3; ++col)
          if (g->rows[row] & (4 >> col))
            Fill(x + col * scale, y + row * scale, x + (col + 1) * scale, y + (row + 1) * scale, rgb);
    // Advances for characters without a glyph too, which is how spaces come out as gaps.
    x += 4 * scale;
  }
}

bool CoinPlot::WritePng(const std::string& file, std::string& error) const {
  return pm::WritePng(file, kWidth, kHeight, rgba_, error);
}

}  // namespace panmire
