#include "helpers/PeerInput.h"

namespace PeerInput
{
    namespace
    {
        juce::ComponentPeer& peerOf (juce::Component& component)
        {
            auto* peer = component.getPeer();
            jassert (peer != nullptr);
            return *peer;
        }
    }

    void click (juce::Component& target)
    {
        auto& peer = peerOf (target);
        const auto position = peer.getComponent().getLocalPoint (&target, target.getLocalBounds().getCentre()).toFloat();
        const auto time = juce::Time::currentTimeMillis();
        const auto mouse = juce::MouseInputSource::InputSourceType::mouse;

        peer.handleMouseEvent (mouse, position, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                               juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
        peer.handleMouseEvent (mouse, position, juce::ModifierKeys(),
                               juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time + 20);
    }

    bool press (juce::Component& inWindow, const juce::KeyPress& key)
    {
        return peerOf (inWindow).handleKeyPress (key);
    }

    void type (juce::Component& inWindow, const juce::String& text)
    {
        for (auto character : text)
            press (inWindow, juce::KeyPress ((int) character, juce::ModifierKeys(), character));
    }

    bool focusOrClick (juce::Component& target)
    {
        for (int i = 0; i < 50; ++i)
        {
            if (target.hasKeyboardFocus (false))
                return true;

            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        }

        click (target);
        return false;
    }
}
