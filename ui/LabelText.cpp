/*
 * Checks length and characters first, then searches for key beginnings.
 */
#include "ui/LabelText.h"

#include "app/RackData.h"

namespace LabelText
{
    bool isAccepted (const juce::String& text)
    {
        if (text.length() > maxLength || ! text.containsOnly (labelCharacters))
            return false;

        // Matched anywhere: "My Rack 10" fails on "Rack 1".
        for (int r = 0; r < RackData::numRacks; ++r)
            if (text.contains ("Rack " + juce::String (r)))
                return false;

        return true;
    }
}
