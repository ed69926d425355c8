#pragma once

#include "app/EmbeddedImage.h"

#include "BinaryData.h"

//==============================================================================
// The artwork shared by the main screen and the panels, named by its number.

inline const EmbeddedImage image22 { BinaryData::background_png, BinaryData::background_pngSize };
