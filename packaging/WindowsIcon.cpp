#include "packaging/WindowsIcon.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include <QColor>
#include <QImage>

#include "packaging/IconDrawing.h"

namespace tarvik::packaging {

namespace {

// The 16 colours of Windows' standard palette, in its order.
constexpr std::array<QRgb, 16> kSixteenColours = {
    0xff000000, 0xff800000, 0xff008000, 0xff808000, 0xff000080, 0xff800080, 0xff008080, 0xffc0c0c0,
    0xff808080, 0xffff0000, 0xff00ff00, 0xffffff00, 0xff0000ff, 0xffff00ff, 0xff00ffff, 0xffffffff,
};
constexpr std::array<QRgb, 2> kTwoColours = {0xff000000, 0xffffffff};

struct Image {
    int size;
    std::span<const QRgb> palette;
};
constexpr std::array<Image, 3> kImages = {{{32, kTwoColours}, {32, kSixteenColours}, {16, kSixteenColours}}};

// The palette entry of a pixel. Every colour of the drawing is in the 16-colour palette. With two
// colours, light ones (the body, the cyan title bar) become white and dark ones (the outline, the
// grey shadow) black, so that the shadow still shows against a light desktop.
int PaletteIndex(QRgb pixel, std::span<const QRgb> palette) {
    if (palette.size() == 2) {
        return qGray(pixel) > 160 ? 1 : 0;
    }
    int best = 0;
    long bestDistance = -1;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const long dr = qRed(pixel) - qRed(palette[i]);
        const long dg = qGreen(pixel) - qGreen(palette[i]);
        const long db = qBlue(pixel) - qBlue(palette[i]);
        const long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = distance;
        }
    }
    return best;
}

void Append16(QByteArray& bytes, std::uint16_t value) {
    bytes.append(static_cast<char>(value & 0xff));
    bytes.append(static_cast<char>(value >> 8));
}

void Append32(QByteArray& bytes, std::uint32_t value) {
    Append16(bytes, static_cast<std::uint16_t>(value & 0xffff));
    Append16(bytes, static_cast<std::uint16_t>(value >> 16));
}

// Rows of a bitmap are padded to whole 32-bit words.
int RowBytes(int pixels, int bitsPerPixel) { return (pixels * bitsPerPixel + 31) / 32 * 4; }

// One image as the icon file holds it: a bitmap header whose height counts both masks, the
// palette, the colour bitmap and the transparency mask (1 where the desktop shows through), rows
// from the bottom up.
QByteArray ImageData(const Image& spec) {
    const QImage picture = IconDrawing::Render(spec.size, false).convertToFormat(QImage::Format_ARGB32);
    const int bits = spec.palette.size() == 2 ? 1 : 4;
    const int colourRow = RowBytes(spec.size, bits);
    const int maskRow = RowBytes(spec.size, 1);

    QByteArray data;
    Append32(data, 40);  // the header's size
    Append32(data, static_cast<std::uint32_t>(spec.size));
    Append32(data, static_cast<std::uint32_t>(2 * spec.size));
    Append16(data, 1);  // planes
    Append16(data, static_cast<std::uint16_t>(bits));
    Append32(data, 0);  // no compression
    Append32(data, static_cast<std::uint32_t>((colourRow + maskRow) * spec.size));
    for (int i = 0; i < 4; ++i) Append32(data, 0);  // resolution and colour counts: the defaults
    for (const QRgb colour : spec.palette) {
        data.append(static_cast<char>(qBlue(colour)));
        data.append(static_cast<char>(qGreen(colour)));
        data.append(static_cast<char>(qRed(colour)));
        data.append('\0');
    }

    std::vector<unsigned char> colours(static_cast<std::size_t>(colourRow * spec.size));
    std::vector<unsigned char> mask(static_cast<std::size_t>(maskRow * spec.size));
    for (int y = 0; y < spec.size; ++y) {
        const int row = spec.size - 1 - y;
        for (int x = 0; x < spec.size; ++x) {
            const QRgb pixel = picture.pixel(x, y);
            if (qAlpha(pixel) < 128) {
                mask[static_cast<std::size_t>(row * maskRow + x / 8)] |= static_cast<unsigned char>(0x80 >> (x % 8));
                continue;  // colour 0 under a transparent pixel
            }
            const int index = PaletteIndex(pixel, spec.palette);
            const int bit = x * bits;
            colours[static_cast<std::size_t>(row * colourRow + bit / 8)] |=
                static_cast<unsigned char>(index << (8 - bits - bit % 8));
        }
    }
    data.append(reinterpret_cast<const char*>(colours.data()), static_cast<qsizetype>(colours.size()));
    data.append(reinterpret_cast<const char*>(mask.data()), static_cast<qsizetype>(mask.size()));
    return data;
}

}  // namespace

QByteArray WindowsIcon::File() {
    std::vector<QByteArray> images;
    for (const Image& spec : kImages) images.push_back(ImageData(spec));

    QByteArray file;
    Append16(file, 0);  // reserved
    Append16(file, 1);  // an icon, not a cursor
    Append16(file, static_cast<std::uint16_t>(kImages.size()));
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(kImages.size());
    for (std::size_t i = 0; i < kImages.size(); ++i) {
        file.append(static_cast<char>(kImages[i].size));
        file.append(static_cast<char>(kImages[i].size));
        file.append(static_cast<char>(kImages[i].palette.size()));
        file.append('\0');
        Append16(file, 1);  // planes
        Append16(file, kImages[i].palette.size() == 2 ? 1 : 4);
        Append32(file, static_cast<std::uint32_t>(images[i].size()));
        Append32(file, offset);
        offset += static_cast<std::uint32_t>(images[i].size());
    }
    for (const QByteArray& image : images) file.append(image);
    return file;
}

}  // namespace tarvik::packaging
