#pragma once

#include "app/EmbeddedImage.h"

#include "BinaryData.h"

#include <array>

//==============================================================================
// The artwork shared by the main screen, the widgets and the panels, named by its number.
// Everything here is drawn by tools/artwork and compiled into the program (resources/).

// The numbered images and the image sets refer to these entries instead of copying them, and
// are constants: copies would be made at start-up in an order that not every compiler keeps
// (clang does not keep the order of inline variables), and could be taken while still empty.

/** All 29 images in number order: artworkImages[n - 1] is image n. */
inline const std::array<EmbeddedImage, 29> artworkImages { {
    { BinaryData::img01_button_blue_down_png,   BinaryData::img01_button_blue_down_pngSize },
    { BinaryData::img02_button_blue_up_png,     BinaryData::img02_button_blue_up_pngSize },
    { BinaryData::img03_button_green_down_png,  BinaryData::img03_button_green_down_pngSize },
    { BinaryData::img04_button_green_up_png,    BinaryData::img04_button_green_up_pngSize },
    { BinaryData::img05_button_grey_down_png,   BinaryData::img05_button_grey_down_pngSize },
    { BinaryData::img06_button_grey_up_png,     BinaryData::img06_button_grey_up_pngSize },
    { BinaryData::img07_lamp_blue_png,          BinaryData::img07_lamp_blue_pngSize },
    { BinaryData::img08_lamp_green_png,         BinaryData::img08_lamp_green_pngSize },
    { BinaryData::img09_lamp_unlit_png,         BinaryData::img09_lamp_unlit_pngSize },
    { BinaryData::img10_lamp_red_png,           BinaryData::img10_lamp_red_pngSize },
    { BinaryData::img11_lamp_yellow_png,        BinaryData::img11_lamp_yellow_pngSize },
    { BinaryData::img12_power_down_png,         BinaryData::img12_power_down_pngSize },
    { BinaryData::img13_power_up_png,           BinaryData::img13_power_up_pngSize },
    { BinaryData::img14_button_orange_down_png, BinaryData::img14_button_orange_down_pngSize },
    { BinaryData::img15_button_orange_up_png,   BinaryData::img15_button_orange_up_pngSize },
    { BinaryData::img16_button_yellow_down_png, BinaryData::img16_button_yellow_down_pngSize },
    { BinaryData::img17_button_yellow_up_png,   BinaryData::img17_button_yellow_up_pngSize },
    { BinaryData::img18_no_input_png,           BinaryData::img18_no_input_pngSize },
    { BinaryData::img19_round_button_down_png,  BinaryData::img19_round_button_down_pngSize },
    { BinaryData::img20_round_button_up_png,    BinaryData::img20_round_button_up_pngSize },
    { BinaryData::img21_cable_yellow_png,       BinaryData::img21_cable_yellow_pngSize },
    { BinaryData::img22_background_png,         BinaryData::img22_background_pngSize },
    { BinaryData::img23_segment_glyphs_png,     BinaryData::img23_segment_glyphs_pngSize },
    { BinaryData::img24_knob_bezel_png,         BinaryData::img24_knob_bezel_pngSize },
    { BinaryData::img25_knob_cap_png,           BinaryData::img25_knob_cap_pngSize },
    { BinaryData::img26_knob_ring_png,          BinaryData::img26_knob_ring_pngSize },
    { BinaryData::img27_knob_shading_png,       BinaryData::img27_knob_shading_pngSize },
    { BinaryData::img28_cable_green_png,        BinaryData::img28_cable_green_pngSize },
    { BinaryData::img29_cable_red_png,          BinaryData::img29_cable_red_pngSize }
} };

inline constexpr const EmbeddedImage& image1  = artworkImages[0];
inline constexpr const EmbeddedImage& image2  = artworkImages[1];
inline constexpr const EmbeddedImage& image3  = artworkImages[2];
inline constexpr const EmbeddedImage& image4  = artworkImages[3];
inline constexpr const EmbeddedImage& image5  = artworkImages[4];
inline constexpr const EmbeddedImage& image6  = artworkImages[5];
inline constexpr const EmbeddedImage& image7  = artworkImages[6];
inline constexpr const EmbeddedImage& image8  = artworkImages[7];
inline constexpr const EmbeddedImage& image9  = artworkImages[8];
inline constexpr const EmbeddedImage& image10 = artworkImages[9];
inline constexpr const EmbeddedImage& image11 = artworkImages[10];
inline constexpr const EmbeddedImage& image12 = artworkImages[11];
inline constexpr const EmbeddedImage& image13 = artworkImages[12];
inline constexpr const EmbeddedImage& image14 = artworkImages[13];
inline constexpr const EmbeddedImage& image15 = artworkImages[14];
inline constexpr const EmbeddedImage& image16 = artworkImages[15];
inline constexpr const EmbeddedImage& image17 = artworkImages[16];
inline constexpr const EmbeddedImage& image18 = artworkImages[17];
inline constexpr const EmbeddedImage& image19 = artworkImages[18];
inline constexpr const EmbeddedImage& image20 = artworkImages[19];
inline constexpr const EmbeddedImage& image21 = artworkImages[20];
inline constexpr const EmbeddedImage& image22 = artworkImages[21];
inline constexpr const EmbeddedImage& image23 = artworkImages[22];
inline constexpr const EmbeddedImage& image24 = artworkImages[23];
inline constexpr const EmbeddedImage& image25 = artworkImages[24];
inline constexpr const EmbeddedImage& image26 = artworkImages[25];
inline constexpr const EmbeddedImage& image27 = artworkImages[26];
inline constexpr const EmbeddedImage& image28 = artworkImages[27];
inline constexpr const EmbeddedImage& image29 = artworkImages[28];

//==============================================================================
/** The faces of one lit button or the layers of one knob. For a lit button the slots are
    on-up, on-pressed, off-up, off-pressed; for a knob bezel, cap, ring and shading. */
struct ImageSet
{
    std::array<const EmbeddedImage*, 4> slots;

    const EmbeddedImage& operator[] (size_t slot) const    { return *slots[slot]; }
};

/** The four layers of every gain knob. */
inline constexpr ImageSet knobImageSet { { &image24, &image25, &image26, &image27 } };

/** The lit button looks, chosen by index from the panels' layout tables. */
inline constexpr std::array<ImageSet, 7> buttonImageSets {
    //       on, up    on, pressed  off, up   off, pressed
    ImageSet { { &image6,  &image5,  &image6,  &image5  } },    // 0 grey, never lit
    ImageSet { { &image15, &image14, &image6,  &image5  } },    // 1 orange when on
    ImageSet { { &image4,  &image3,  &image6,  &image5  } },    // 2 green when on
    ImageSet { { &image17, &image16, &image6,  &image5  } },    // 3 yellow when on
    ImageSet { { &image2,  &image1,  &image6,  &image5  } },    // 4 blue when on
    ImageSet { { &image13, &image12, &image13, &image12 } },    // 5 power face, the same on and off
    ImageSet { { &image20, &image19, &image20, &image19 } }     // 6 large round button, the same on and off
};

/** Background of a top-bar rack button whose rack is not the selected one. */
inline const juce::Colour rackButtonColour { 0xff2f3844 };
