// A PDF page rendered to grey pixels with poppler's pdftoppm, addressed in millimetres of
// the paper: what the page looks like, not what the drawing calls were.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace quillet {

class PageRaster {
public:
    // Page `page` of the PDF at dpi; empty() when pdftoppm failed.
    PageRaster(const std::string& pdf, const std::string& scratchPrefix, int dpi, int page = 1)
        : dpi_(dpi) {
        const std::string command = "pdftoppm -gray -r " + std::to_string(dpi) + " -f " +
                                    std::to_string(page) + " -l " + std::to_string(page) +
                                    " -singlefile '" + pdf + "' '" + scratchPrefix + "'";
        if (std::system(command.c_str()) != 0)
            return;
        std::ifstream in(scratchPrefix + ".pgm", std::ios::binary);
        std::string magic;
        int maxValue = 0;
        in >> magic >> width_ >> height_ >> maxValue;
        in.get();
        if (magic != "P5" || maxValue != 255 || width_ <= 0 || height_ <= 0)
            return;
        pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
        in.read(reinterpret_cast<char*>(pixels_.data()),
                static_cast<std::streamsize>(pixels_.size()));
        if (!in)
            pixels_.clear();
    }

    bool empty() const { return pixels_.empty(); }
    int width() const { return width_; }
    int height() const { return height_; }

    // The grey value (0 black, 255 white) at a point given in millimetres from the paper's
    // left edge and from its bottom edge.
    int greyAtMm(double xMm, double yMmFromBottom) const {
        const int x = static_cast<int>(xMm / 25.4 * dpi_);
        const int y = height_ - 1 - static_cast<int>(yMmFromBottom / 25.4 * dpi_);
        return grey(x, y);
    }
    bool darkAtMm(double xMm, double yMmFromBottom) const {
        return greyAtMm(xMm, yMmFromBottom) < 128;
    }
    int grey(int x, int y) const {
        if (x < 0 || y < 0 || x >= width_ || y >= height_)
            return 255;
        return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                       static_cast<std::size_t>(x)];
    }
    // Dark pixels in the pixel rectangle [x0, x1) x [y0, y1) (y from the top).
    int darkCount(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += grey(x, y) < 128 ? 1 : 0;
        return n;
    }
    double pixelsPerMm() const { return dpi_ / 25.4; }

private:
    int dpi_;
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace quillet
