/*
 * Maps the toggle state and the held-down flag to one of four faces and draws it unscaled.
 */
#include "ui/widgets/ButtonLit.h"

ButtonLit::ButtonLit (RackData* rackDataToUse, int indexInOwner, int rowToUse, const juce::String& name,
                      juce::Image upOnFace, juce::Image upOffFace, juce::Image downOnFace, juce::Image downOffFace)
    : juce::Button (name),
      upOn (std::move (upOnFace)),
      upOff (std::move (upOffFace)),
      downOn (std::move (downOnFace)),
      downOff (std::move (downOffFace)),
      rackData (rackDataToUse),
      index (indexInOwner),
      row (rowToUse)
{
    // The painted face is kept as an image; the base class asks for a repaint when the toggle or
    // pressed state changes, which renews it.
    setBufferedToImage (true);
}

ButtonLit::~ButtonLit() = default;

void ButtonLit::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    const auto on = getToggleState();
    // Held down while lit picks downOn; released and dark picks upOff.
    const auto& face = shouldDrawButtonAsDown ? (on ? downOn : downOff)
                                              : (on ? upOn : upOff);

    if (face.isValid())
        g.drawImageAt (face, 0, 0);
}
