#include "helpers/PeerInput.h"

namespace PeerInput
{
    namespace
    {
        juce::ComponentPeer& peerOf (juce::Component& component)
        {
            auto* peer = component.getPeer();
            jassert (peer != nullptr);   // the component must be on the desktop
            return *peer;
        }

        void send (juce::Component& component, juce::Point<int> at, juce::ModifierKeys buttons)
        {
            auto& peer = peerOf (component);
            const auto inPeer = peer.getComponent().getLocalPoint (&component, at).toFloat();
            juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withoutMouseButtons()
                                                       .withFlags (buttons.getRawFlags());
            peer.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inPeer,
                                   juce::ModifierKeys::currentModifiers,
                                   juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                   juce::Time::currentTimeMillis());
        }
    }

    void mouseDown (juce::Component& component, juce::Point<int> at)
    {
        send (component, at, {});
        send (component, at, juce::ModifierKeys::leftButtonModifier);
    }

    void mouseUp (juce::Component& component, juce::Point<int> at)
    {
        send (component, at, {});
    }

    void click (juce::Component& component, juce::Point<int> at)
    {
        mouseDown (component, at);
        mouseUp (component, at);
    }

    void click (juce::Component& component)
    {
        click (component, component.getLocalBounds().getCentre());
    }

    bool press (juce::Component& inWindow, const juce::KeyPress& key)
    {
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withOnlyMouseButtons()
                                                   .withFlags (key.getModifiers().getRawFlags());
        const auto used = peerOf (inWindow).handleKeyPress (key);
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withOnlyMouseButtons();
        return used;
    }

    void type (juce::Component& inWindow, const juce::String& text)
    {
        for (auto c : text)
            press (inWindow, juce::KeyPress ((int) c, {}, c));
    }
}
