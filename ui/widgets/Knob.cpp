#include "ui/widgets/Knob.h"

#include <functional>

namespace
{
    /** How far a key moves the knob, as a proportion of its range, without and with Shift. */
    struct KeyStep
    {
        int keyCode;
        float delta;
        float deltaWithShift;
    };

    const KeyStep keySteps[] {
        { juce::KeyPress::upKey,        +0.001f, +0.01f  },
        { juce::KeyPress::rightKey,     +0.001f, +0.01f  },
        { juce::KeyPress::downKey,      -0.001f, -0.01f  },
        { juce::KeyPress::leftKey,      -0.001f, -0.01f  },
        { juce::KeyPress::pageUpKey,    +0.01f,  +0.001f },
        { juce::KeyPress::pageDownKey,  -0.01f,  -0.001f },
    };

    /** The turning shading is centred this far right of and below its image's centre. */
    constexpr float shadingOffsetX = 6.0f;
    constexpr float shadingOffsetY = 5.0f;

    int keyboardModifiers (juce::ModifierKeys modifiers)
    {
        return modifiers.getRawFlags() & juce::ModifierKeys::allKeyboardModifiers;
    }

    void drawRotated (juce::Graphics& g, const juce::Image& layer, float angle, float pivotX, float pivotY)
    {
        if (layer.isValid())
            g.drawImageTransformed (layer, juce::AffineTransform::rotation (angle, pivotX, pivotY));
    }
}

Knob::Knob (const juce::String& name, int indexInOwner, int rowToEdit,
            juce::Image bezel, juce::Image cap, juce::Image ring, juce::Image shading)
    : juce::Slider (name),
      index (indexInOwner),
      row (rowToEdit),
      bezelImage (std::move (bezel)),
      capImage (std::move (cap)),
      ringImage (std::move (ring)),
      shadingImage (std::move (shading))
{
    setBufferedToImage (true);
    setWantsKeyboardFocus (true);
    addKeyListener (this);
    setRotaryParameters (startAngle, endAngle, true);
}

Knob::~Knob()
{
    removeKeyListener (this);
}

//==============================================================================
void Knob::updateImage()
{
    const auto proportion = valueToProportionOfLength (getValue());

    if (std::equal_to<double>() (proportion, lastProportion) && ! needsRender)
        return;

    needsRender = false;
    lastProportion = proportion;
    renderLayers();
    repaint();
}

void Knob::renderLayers()
{
    cachedImage = juce::Image (juce::Image::ARGB, juce::jmax (1, getWidth()), juce::jmax (1, getHeight()), true);

    const auto rotary = getRotaryParameters();
    const auto angle = rotary.startAngleRadians
                       + (float) lastProportion * (rotary.endAngleRadians - rotary.startAngleRadians);

    juce::Graphics g (cachedImage);

    if (bezelImage.isValid())
        g.drawImageAt (bezelImage, 0, 0);

    drawRotated (g, shadingImage, angle,
                 (float) shadingImage.getWidth() / 2.0f + shadingOffsetX,
                 (float) shadingImage.getHeight() / 2.0f + shadingOffsetY);

    if (capImage.isValid())
        g.drawImageAt (capImage, 0, 0);

    drawRotated (g, ringImage, angle, (float) ringImage.getWidth() / 2.0f, (float) ringImage.getHeight() / 2.0f);
}

void Knob::stepByProportion (float delta)
{
    if (! isEnabled() || isTwoValue() || getMaximum() <= getMinimum())
        return;

    const auto value = getValue();
    const auto proportion = juce::jlimit (0.0, 1.0, valueToProportionOfLength (value) + (double) delta);
    const auto target = proportionOfLengthToValue (proportion);
    const auto difference = target - value;

    auto step = 0.0;

    if (! std::equal_to<double>() (target, value))
        step = std::copysign (juce::jmax (getInterval(), std::abs (difference)), difference);

    // The listeners hear of the step before anything else runs, as they do of a drag or a
    // turn of the wheel: a refresh already queued would otherwise move the knob back first.
    startedDragging();
    setValue (value + step, juce::sendNotificationSync);
    stoppedDragging();
}

std::optional<float> Knob::stepForKey (const juce::KeyPress& key)
{
    const auto shift = key.getModifiers().isShiftDown();

    for (const auto& keyStep : keySteps)
        if (key.getKeyCode() == keyStep.keyCode)
            return shift ? keyStep.deltaWithShift : keyStep.delta;

    return std::nullopt;
}

//==============================================================================
void Knob::mouseDown (const juce::MouseEvent& event)
{
    juce::Slider::mouseDown (event);
}

bool Knob::hitTest (int x, int y)
{
    if (useHitRect && ! hitRect.contains (x, y))
        return false;

    return juce::Slider::hitTest (x, y);
}

void Knob::paint (juce::Graphics& g)
{
    if (cachedImage.isNull() || getLocalBounds().isEmpty())
        return;

    g.drawImageTransformed (cachedImage,
                            juce::AffineTransform::scale ((float) getWidth() / (float) cachedImage.getWidth(),
                                                          (float) getHeight() / (float) cachedImage.getHeight()));
}

juce::ModifierKeys Knob::heldKeys()
{
   #if JUCE_LINUX || JUCE_BSD
    // The keys as the window's own key events left them. On X11 the framework's real-time
    // query gives these same keys, but it also reads the pointer's buttons from the server into
    // the state that the queued mouse events are then measured against: a click whose events
    // were still queued at that moment was lost.
    return juce::ModifierKeys::currentModifiers.withoutMouseButtons();
   #else
    return juce::ModifierKeys::getCurrentModifiersRealtime().withoutMouseButtons();
   #endif
}

bool Knob::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    const auto delta = stepForKey (key);

    if (! delta.has_value())
        return false;

    const auto held = keyboardModifiers (heldKeys());

    if (juce::KeyPress::isKeyCurrentlyDown (key.getKeyCode()) && keyboardModifiers (key.getModifiers()) == held)
        stepByProportion (*delta);

    return true;
}
