#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    A gain knob drawn from four layered images: the bezel and the cap stand still, the shading and
    the marked ring turn with the value. The layers are composed into a cached image only when the
    position changed, so painting the knob is a single image draw.

    The knob is its own key listener: the arrow and page keys move it by a fraction of its range,
    always by at least one interval, before the slider's own key handling can see them.
*/
class Knob : public juce::Slider,
             public juce::KeyListener
{
public:
    /** The four layers come in the slot order of an ImageSet: bezel, cap, ring, shading. */
    Knob (const juce::String& name, int index, int row,
          juce::Image bezelImage, juce::Image capImage, juce::Image ringImage, juce::Image shadingImage);
    ~Knob() override;

    //==============================================================================
    /** Renders the cached image for the current position if the position changed since the
        last rendering (or nothing was rendered yet), then repaints. */
    void updateImage();

    /** Moves the value by delta times the range, by at least one interval; the listeners hear
        of it before this returns. */
    void stepByProportion (float delta);

    /** The proportion of the range that a key moves the knob by, or nothing for keys it ignores. */
    static std::optional<float> stepForKey (const juce::KeyPress&);

    /** The modifier keys held now, without the mouse buttons. */
    static juce::ModifierKeys heldKeys();

    /** The last rendering; null until the first. */
    const juce::Image& getCachedImage() const noexcept    { return cachedImage; }

    //==============================================================================
    void mouseDown (const juce::MouseEvent&) override;
    bool hitTest (int x, int y) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&, juce::Component* originatingComponent) override;
    using juce::Slider::keyPressed;

    //==============================================================================
    static constexpr float startAngle = 3.7524579f;    // 215 degrees: the lower left
    static constexpr float endAngle = 8.8139124f;      // 505 degrees: the lower right, through the top

    /** The owner's number for the knob. */
    const int index;
    /** The parameter row the knob edits. */
    const int row;

    /** An optional hit area; it limits the hit test only while useHitRect is set. */
    juce::Rectangle<int> hitRect;
    bool useHitRect = false;

private:
    void renderLayers();

    juce::Image cachedImage;
    const juce::Image bezelImage, capImage, ringImage, shadingImage;
    double lastProportion = 0.0;
    bool needsRender = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Knob)
};
