/*
 * Builds the dragging-hand cursor pixel by pixel from a table of 16 text rows, one character per
 * pixel, so no image file has to be decoded.
 */
#include "ui/DraggingHandCursor.h"

#include <array>

namespace vantles::ui
{
namespace
{
    // '#' outline, '.' fill, ' ' transparent.
    constexpr std::array<const char*, 16> handRows { {
        "       ##       ",
        "   ## #..###    ",
        "  #..##..#..#   ",
        "  #..##..#..# # ",
        "   #..#..#..##.#",
        "   #..#..#..#..#",
        " ## #.......#..#",
        "#..##..........#",
        "#...#.........# ",
        " #............# ",
        "  #...........# ",
        "  #..........#  ",
        "   #.........#  ",
        "    #.......#   ",
        "     #......#   ",
        "     #......#   ",
    } };
} // namespace

juce::Image draggingHandImage()
{
    // Starts cleared, so space characters stay transparent. Every other character sets a pixel:
    // black for '#' and white otherwise.
    juce::Image image (juce::Image::ARGB, 16, 16, true);

    for (auto y = 0; y < 16; ++y)
        for (auto x = 0; x < 16; ++x)
            if (const auto pixel = handRows[(size_t) y][x]; pixel != ' ')
                image.setPixelAt (x, y, pixel == '#' ? juce::Colours::black : juce::Colours::white);

    return image;
}

juce::MouseCursor draggingHandCursor()
{
    // The hot spot is given in image pixels, and it is the point that marks the pointer's
    // position.
    return { draggingHandImage(), 8, 7 };
}
} // namespace vantles::ui
