/*
 * Finds the peer of a component's window and sends clicks and keys there, so that JUCE itself
 * picks the receiver. Clicks go through PeerMouse, and text becomes a series of single presses.
 */
#include "helpers/PeerInput.h"

#include "helpers/PeerMouse.h"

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
        auto& window = peerOf (target).getComponent();
        PeerMouse::click (window, window.getLocalPoint (&target, target.getLocalBounds().getCentre()));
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
        // Fifty turns of 10 ms make the half second; the message loop has to run meanwhile, since
        // focus changes arrive through it.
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
