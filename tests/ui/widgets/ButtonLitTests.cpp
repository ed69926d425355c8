/*
 * Paints the button into an image and reads pixels back to tell which of its four faces was drawn
 * for a given toggle and pressed state. It also covers a missing face and the values the button
 * keeps from its constructor.
 */
#include "ui/widgets/ButtonLit.h"

#include "helpers/PixelTools.h"

#include <gtest/gtest.h>

namespace
{
    // Four different opaque colours, so a single pixel identifies the face.
    const juce::Colour upOnColour { 0xffff0000 };
    const juce::Colour upOffColour { 0xff00ff00 };
    const juce::Colour downOnColour { 0xff0000ff };
    const juce::Colour downOffColour { 0xffffff00 };

    constexpr int faceSize = 10;

    juce::Image face (juce::Colour colour)    { return PixelTools::solid (colour, faceSize, faceSize); }

    // The faces go in as up on, up off, down on, down off. The button is made 6 pixels larger than
    // a face each way, so that stretching would show.
    std::unique_ptr<ButtonLit> makeButton (juce::Image downOn = face (downOnColour))
    {
        auto button = std::make_unique<ButtonLit> (nullptr, 4, 27, "Pad", face (upOnColour), face (upOffColour),
                                                   std::move (downOn), face (downOffColour));
        button->setSize (faceSize + 6, faceSize + 6);
        return button;
    }
}

TEST (ButtonLit, DrawsTheFaceOfItsToggleAndPressedState)
{
    struct Case { bool on; juce::Button::ButtonState state; juce::Colour expected; };

    const Case cases[] {
        { true,  juce::Button::buttonNormal, upOnColour },
        { false, juce::Button::buttonNormal, upOffColour },
        { true,  juce::Button::buttonDown,   downOnColour },
        { false, juce::Button::buttonDown,   downOffColour },
        { true,  juce::Button::buttonOver,   upOnColour },      // the mouse over it changes nothing
        { false, juce::Button::buttonOver,   upOffColour },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("on ") + (c.on ? "true" : "false") + ", state " + juce::String ((int) c.state));
        auto button = makeButton();
        button->setToggleState (c.on, juce::dontSendNotification);
        button->setState (c.state);

        const auto picture = PixelTools::paint (*button);

        // The face is drawn at its own size at the top left, not stretched over the bounds.
        EXPECT_EQ (picture.getPixelAt (0, 0), c.expected);
        EXPECT_EQ (picture.getPixelAt (faceSize - 1, faceSize - 1), c.expected);
        // With a 10 pixel face in a 16 pixel button, these are the strips from 10 to 15 at the
        // right and at the bottom.
        EXPECT_TRUE (PixelTools::isTransparent (picture, { faceSize, 0, 6, faceSize + 6 }));
        EXPECT_TRUE (PixelTools::isTransparent (picture, { 0, faceSize, faceSize + 6, 6 }));
    }
}

TEST (ButtonLit, NullFaceDrawsNothingAndNoOtherFaceInItsPlace)
{
    auto button = makeButton (juce::Image());
    button->setToggleState (true, juce::dontSendNotification);
    button->setState (juce::Button::buttonDown);

    EXPECT_TRUE (PixelTools::isTransparent (PixelTools::paint (*button)));

    // Drawing again in the normal state shows that the blank picture came from the null face and
    // not from a button that never paints.
    button->setState (juce::Button::buttonNormal);
    EXPECT_EQ (PixelTools::paint (*button).getPixelAt (0, 0), upOnColour);
}

TEST (ButtonLit, KeepsWhatItsOwnerReads)
{
    const auto button = makeButton();

    EXPECT_EQ (button->getName(), "Pad");
    EXPECT_EQ (button->index, 4);
    EXPECT_EQ (button->row, 27);
    // JUCE must not flip the state on a click; it changes only when set from outside.
    EXPECT_FALSE (button->getClickingTogglesState());
    EXPECT_NE (button->getCachedComponentImage(), nullptr);
}
