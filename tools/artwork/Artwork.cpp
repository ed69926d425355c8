/*
 * Keeps a table of the artwork pictures, each with its file name, its size and a function that
 * draws it, and turns the entries into PNG data or files. Building the table draws nothing:
 * encode() calls an entry's function when its picture is wanted, and writeAll() does so for the
 * whole table in order. Drawn images are not kept, so encoding an entry again draws it again.
 */
#include "Artwork.h"

#include "ArtworkStyle.h"
#include "ButtonArt.h"
#include "ConnectorArt.h"
#include "GlyphSheetArt.h"
#include "KnobArt.h"
#include "LampArt.h"
#include "PanelArt.h"

namespace
{
    constexpr int square = ButtonArt::squareSize;
    constexpr int roundButton = ButtonArt::roundSize;
    constexpr int lamp = LampArt::size;
    constexpr int knob = KnobArt::size;
    constexpr int cable = ConnectorArt::cableWidth;
    constexpr int connector = ConnectorArt::height;

    // These helpers return a function instead of an image, which puts off the drawing until
    // encode() calls it. The colour is captured by value, because the parameter no longer exists
    // by then.
    auto litButton (juce::Colour colour, bool pressed)  { return [=] { return ButtonArt::squareButton (colour, pressed); }; }
    auto litLamp (juce::Colour colour)                  { return [=] { return LampArt::lamp (colour); }; }
    auto cableOf (juce::Colour colour)                  { return [=] { return ConnectorArt::cable (colour); }; }
}

// The table is built on the first call and lives until the program ends, so references to it and
// to its entries stay valid. The number that opens an entry matches the one in its file name.
const std::vector<Artwork::Entry>& Artwork::entries()
{
    using S = ArtworkStyle;

    // For the buttons, true draws the picture filed as down and false the one filed as up. Where a
    // colour could stand, std::nullopt gives the grey buttons and the unlit lamp.
    static const std::vector<Entry> all {
        {  1, "img01_button_blue_down.png",   square, square, litButton (S::blue, true) },
        {  2, "img02_button_blue_up.png",     square, square, litButton (S::blue, false) },
        {  3, "img03_button_green_down.png",  square, square, litButton (S::green, true) },
        {  4, "img04_button_green_up.png",    square, square, litButton (S::green, false) },
        {  5, "img05_button_grey_down.png",   square, square, [] { return ButtonArt::squareButton (std::nullopt, true); } },
        {  6, "img06_button_grey_up.png",     square, square, [] { return ButtonArt::squareButton (std::nullopt, false); } },
        {  7, "img07_lamp_blue.png",          lamp,   lamp,   litLamp (S::blue) },
        {  8, "img08_lamp_green.png",         lamp,   lamp,   litLamp (S::green) },
        {  9, "img09_lamp_unlit.png",         lamp,   lamp,   [] { return LampArt::lamp (std::nullopt); } },
        { 10, "img10_lamp_red.png",           lamp,   lamp,   litLamp (S::red) },
        { 11, "img11_lamp_yellow.png",        lamp,   lamp,   litLamp (S::yellow) },
        { 12, "img12_power_down.png",         square, square, [] { return ButtonArt::powerButton (true); } },
        { 13, "img13_power_up.png",           square, square, [] { return ButtonArt::powerButton (false); } },
        { 14, "img14_button_orange_down.png", square, square, litButton (S::orange, true) },
        { 15, "img15_button_orange_up.png",   square, square, litButton (S::orange, false) },
        { 16, "img16_button_yellow_down.png", square, square, litButton (S::yellow, true) },
        { 17, "img17_button_yellow_up.png",   square, square, litButton (S::yellow, false) },
        { 18, "img18_no_input.png",           ConnectorArt::noInputWidth, connector, [] { return ConnectorArt::noInput(); } },
        { 19, "img19_round_button_down.png",  roundButton, roundButton, [] { return ButtonArt::roundButton (true); } },
        { 20, "img20_round_button_up.png",    roundButton, roundButton, [] { return ButtonArt::roundButton (false); } },
        { 21, "img21_cable_yellow.png",       cable,  connector, cableOf (S::yellow) },
        { 22, "img22_background.png",         PanelArt::width, PanelArt::height, [] { return PanelArt::background(); } },
        { 23, "img23_segment_glyphs.png",     GlyphSheetArt::columns * GlyphSheetArt::cellWidth,
                                              GlyphSheetArt::rows * GlyphSheetArt::cellHeight, [] { return GlyphSheetArt::sheet(); } },
        { 24, "img24_knob_bezel.png",         knob,   knob,   [] { return KnobArt::bezel(); } },
        { 25, "img25_knob_cap.png",           knob,   knob,   [] { return KnobArt::cap(); } },
        { 26, "img26_knob_ring.png",          knob,   knob,   [] { return KnobArt::ring(); } },
        { 27, "img27_knob_shading.png",       knob,   knob,   [] { return KnobArt::shading(); } },
        { 28, "img28_cable_green.png",        cable,  connector, cableOf (S::green) },
        { 29, "img29_cable_red.png",          cable,  connector, cableOf (S::red) },
    };

    return all;
}

// Draws the entry anew and returns the bytes of a complete PNG file, without touching the disk.
juce::MemoryBlock Artwork::encode (const Entry& entry)
{
    const auto image = entry.draw();
    // The size in the table has to agree with what the function draws; the glyph sheet, for
    // example, must be columns * cellWidth by rows * cellHeight. A debug build stops here on a
    // mismatch, while a release build does not check and encodes the image at its real size.
    jassert (image.getWidth() == entry.width && image.getHeight() == entry.height);

    juce::MemoryOutputStream stream;
    juce::PNGImageFormat().writeImageToStream (image, stream);
    // Returns a copy of the bytes written, as the stream and its buffer end with this function.
    return stream.getMemoryBlock();
}

// Stops at the first failure with a message that names the folder or file. Pictures written before
// it stay in the folder, so after a failure old and new ones may lie side by side.
juce::Result Artwork::writeAll (const juce::File& folder)
{
    // A folder that already exists counts as success, and missing parent folders are created too.
    if (! folder.createDirectory())
        return juce::Result::fail ("cannot create " + folder.getFullPathName());

    for (const auto& entry : entries())
    {
        const auto file = folder.getChildFile (entry.fileName);
        const auto png = encode (entry);

        // The data goes to a temporary file that then takes the place of the target, so a failed
        // write leaves the former picture as it was and a repeated run replaces the files.
        if (! file.replaceWithData (png.getData(), png.getSize()))
            return juce::Result::fail ("cannot write " + file.getFullPathName());
    }

    return juce::Result::ok();
}
