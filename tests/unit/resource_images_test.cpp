// The controller's picture and icon are compiled into TALVOR as they are, so
// their formats are checked here: the picture as an RLE8 bitmap of 320 x 182
// with a full 256-colour table, the icon as one 32 x 32 image of 16 colours.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> ReadImage(const char* name) {
    std::string path = std::string(KAMBRELIX_SOURCE_DIR) + "/controller/images/" + name;
    std::ifstream file(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), {});
}

std::uint32_t Le16(const std::vector<std::uint8_t>& b, std::size_t at) { return b[at] | b[at + 1] << 8; }

std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) { return Le16(b, at) | Le16(b, at + 2) << 16; }

// Walks an RLE8 stream and counts the rows it paints and whether each of them
// is painted to its full width. A stream that runs past the end of its buffer,
// paints beyond a row, jumps over pixels or lacks its end marker gives -1 rows.
struct Rle8Extent {
    int rows;
    bool every_row_full;
};

Rle8Extent WalkRle8(const std::vector<std::uint8_t>& b, std::size_t at, int width) {
    const Rle8Extent broken = {-1, false};
    int rows = 0;
    int x = 0;
    bool full = true;
    while (at + 1 < b.size()) {
        std::uint8_t count = b[at];
        std::uint8_t value = b[at + 1];
        at += 2;
        if (count > 0) {  // a run of one colour
            x += count;
        } else if (value == 0) {  // end of row
            full = full && x == width;
            ++rows;
            x = 0;
        } else if (value == 1) {  // end of picture, which may also end the last row
            if (x > 0) {
                full = full && x == width;
                ++rows;
            }
            return {rows, full};
        } else if (value == 2) {  // a jump, which would leave pixels unpainted
            return broken;
        } else {  // literal pixels, padded to an even length
            x += value;
            at += value + (value & 1);
            if (at > b.size()) return broken;
        }
        if (x > width) return broken;
    }
    return broken;
}

TEST(ResourceImagesTest, PictureIsAnRle8BitmapOfTheWindowsSize) {
    std::vector<std::uint8_t> bmp = ReadImage("dessin.bmp");
    ASSERT_GE(bmp.size(), 14u + 40u + 1024u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(Le32(bmp, 2), bmp.size());

    EXPECT_EQ(Le32(bmp, 14), 40u);   // BITMAPINFOHEADER
    EXPECT_EQ(Le32(bmp, 18), 320u);  // width
    EXPECT_EQ(Le32(bmp, 22), 182u);  // height, bottom-up as RLE needs
    EXPECT_EQ(Le16(bmp, 26), 1u);    // planes
    EXPECT_EQ(Le16(bmp, 28), 8u);    // bits per pixel
    EXPECT_EQ(Le32(bmp, 30), 1u);    // BI_RLE8
    std::uint32_t colours = Le32(bmp, 46);
    EXPECT_TRUE(colours == 0 || colours == 256) << colours;
    EXPECT_EQ(Le32(bmp, 10), 14u + 40u + 256u * 4u);  // pixels right after the full table

    std::uint32_t pixels = Le32(bmp, 10);
    ASSERT_LE(pixels, bmp.size());
    EXPECT_EQ(Le32(bmp, 34), bmp.size() - pixels);  // biSizeImage: the compressed stream
    Rle8Extent extent = WalkRle8(bmp, pixels, 320);
    EXPECT_EQ(extent.rows, 182);
    EXPECT_TRUE(extent.every_row_full);
}

TEST(ResourceImagesTest, IconHoldsOne32By32ImageOf16Colours) {
    std::vector<std::uint8_t> ico = ReadImage("kambrelix.ico");
    ASSERT_GE(ico.size(), 6u + 16u + 40u);
    EXPECT_EQ(Le16(ico, 0), 0u);
    EXPECT_EQ(Le16(ico, 2), 1u);  // an icon, not a cursor
    EXPECT_EQ(Le16(ico, 4), 1u);  // one image

    EXPECT_EQ(ico[6], 32u);        // width
    EXPECT_EQ(ico[7], 32u);        // height
    EXPECT_EQ(ico[8], 16u);        // colours
    EXPECT_EQ(Le16(ico, 12), 4u);  // bits per pixel
    std::uint32_t size = Le32(ico, 14);
    std::uint32_t offset = Le32(ico, 18);
    ASSERT_EQ(std::size_t{offset} + size, ico.size());

    // The image itself: a DIB of twice the height (colours, then the mask),
    // its 16-entry table, 4-bit pixels and a 1-bit mask, rows padded to 32 bits.
    EXPECT_EQ(Le32(ico, offset), 40u);
    EXPECT_EQ(Le32(ico, offset + 4), 32u);
    EXPECT_EQ(Le32(ico, offset + 8), 64u);
    EXPECT_EQ(Le16(ico, offset + 14), 4u);
    EXPECT_EQ(Le32(ico, offset + 16), 0u);  // BI_RGB
    EXPECT_EQ(size, 40u + 16u * 4u + 32u * 16u + 32u * 4u);
}

}  // namespace
