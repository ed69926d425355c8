#pragma once

#include "app/EmbeddedImage.h"

#include "BinaryData.h"

#include <array>

//==============================================================================
// The artwork shared by the main screen, the widgets and the panels, named by its number.
// Everything here is drawn by tools/artwork and compiled into the program (resources/).

inline const EmbeddedImage image1  { BinaryData::img01_button_blue_down_png,     BinaryData::img01_button_blue_down_pngSize };
inline const EmbeddedImage image2  { BinaryData::img02_button_blue_up_png,       BinaryData::img02_button_blue_up_pngSize };
inline const EmbeddedImage image3  { BinaryData::img03_button_green_down_png,    BinaryData::img03_button_green_down_pngSize };
inline const EmbeddedImage image4  { BinaryData::img04_button_green_up_png,      BinaryData::img04_button_green_up_pngSize };
inline const EmbeddedImage image5  { BinaryData::img05_button_grey_down_png,     BinaryData::img05_button_grey_down_pngSize };
inline const EmbeddedImage image6  { BinaryData::img06_button_grey_up_png,       BinaryData::img06_button_grey_up_pngSize };
inline const EmbeddedImage image7  { BinaryData::img07_lamp_blue_png,            BinaryData::img07_lamp_blue_pngSize };
inline const EmbeddedImage image8  { BinaryData::img08_lamp_green_png,           BinaryData::img08_lamp_green_pngSize };
inline const EmbeddedImage image9  { BinaryData::img09_lamp_unlit_png,           BinaryData::img09_lamp_unlit_pngSize };
inline const EmbeddedImage image10 { BinaryData::img10_lamp_red_png,             BinaryData::img10_lamp_red_pngSize };
inline const EmbeddedImage image11 { BinaryData::img11_lamp_yellow_png,          BinaryData::img11_lamp_yellow_pngSize };
inline const EmbeddedImage image12 { BinaryData::img12_power_down_png,           BinaryData::img12_power_down_pngSize };
inline const EmbeddedImage image13 { BinaryData::img13_power_up_png,             BinaryData::img13_power_up_pngSize };
inline const EmbeddedImage image14 { BinaryData::img14_button_orange_down_png,   BinaryData::img14_button_orange_down_pngSize };
inline const EmbeddedImage image15 { BinaryData::img15_button_orange_up_png,     BinaryData::img15_button_orange_up_pngSize };
inline const EmbeddedImage image16 { BinaryData::img16_button_yellow_down_png,   BinaryData::img16_button_yellow_down_pngSize };
inline const EmbeddedImage image17 { BinaryData::img17_button_yellow_up_png,     BinaryData::img17_button_yellow_up_pngSize };
inline const EmbeddedImage image18 { BinaryData::img18_no_input_png,             BinaryData::img18_no_input_pngSize };
inline const EmbeddedImage image19 { BinaryData::img19_round_button_down_png,    BinaryData::img19_round_button_down_pngSize };
inline const EmbeddedImage image20 { BinaryData::img20_round_button_up_png,      BinaryData::img20_round_button_up_pngSize };
inline const EmbeddedImage image21 { BinaryData::img21_cable_yellow_png,         BinaryData::img21_cable_yellow_pngSize };
inline const EmbeddedImage image22 { BinaryData::img22_background_png,           BinaryData::img22_background_pngSize };
inline const EmbeddedImage image23 { BinaryData::img23_segment_glyphs_png,       BinaryData::img23_segment_glyphs_pngSize };
inline const EmbeddedImage image24 { BinaryData::img24_knob_bezel_png,           BinaryData::img24_knob_bezel_pngSize };
inline const EmbeddedImage image25 { BinaryData::img25_knob_cap_png,             BinaryData::img25_knob_cap_pngSize };
inline const EmbeddedImage image26 { BinaryData::img26_knob_ring_png,            BinaryData::img26_knob_ring_pngSize };
inline const EmbeddedImage image27 { BinaryData::img27_knob_shading_png,         BinaryData::img27_knob_shading_pngSize };
inline const EmbeddedImage image28 { BinaryData::img28_cable_green_png,          BinaryData::img28_cable_green_pngSize };
inline const EmbeddedImage image29 { BinaryData::img29_cable_red_png,            BinaryData::img29_cable_red_pngSize };

/** All 29 images in number order: artworkImages[n - 1] is image n. */
inline const std::array<EmbeddedImage, 29> artworkImages {
    image1,  image2,  image3,  image4,  image5,  image6,  image7,  image8,  image9,  image10,
    image11, image12, image13, image14, image15, image16, image17, image18, image19, image20,
    image21, image22, image23, image24, image25, image26, image27, image28, image29
};

//==============================================================================
/** The faces of one lit button or the layers of one knob. For a lit button the slots are
    on-up, on-pressed, off-up, off-pressed; for a knob bezel, cap, ring and shading. */
struct ImageSet
{
    std::array<EmbeddedImage, 4> slots;

    const EmbeddedImage& operator[] (size_t slot) const    { return slots[slot]; }
};

/** The four layers of every gain knob. */
inline const ImageSet knobImageSet { { image24, image25, image26, image27 } };

/** The lit button looks, chosen by index from the panels' layout tables. */
inline const std::array<ImageSet, 7> buttonImageSets {
    //       on, up    on, pressed  off, up   off, pressed
    ImageSet { { image6,  image5,  image6,  image5  } },    // 0 grey, never lit
    ImageSet { { image15, image14, image6,  image5  } },    // 1 orange when on
    ImageSet { { image4,  image3,  image6,  image5  } },    // 2 green when on
    ImageSet { { image17, image16, image6,  image5  } },    // 3 yellow when on
    ImageSet { { image2,  image1,  image6,  image5  } },    // 4 blue when on
    ImageSet { { image13, image12, image13, image12 } },    // 5 power face, the same on and off
    ImageSet { { image20, image19, image20, image19 } }     // 6 large round button, the same on and off
};

/** Background of a top-bar rack button whose rack is not the selected one. */
inline const juce::Colour rackButtonColour { 0xff2f3844 };
