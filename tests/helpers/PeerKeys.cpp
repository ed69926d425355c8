#include "helpers/PeerKeys.h"

bool PeerKeys::press (juce::Component& inWindow, const juce::KeyPress& key)
{
    auto* peer = inWindow.getPeer();
    jassert (peer != nullptr);    // the window must be on the desktop

    // The native window sets the modifier state before it hands over a key.
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withOnlyMouseButtons()
                                               .withFlags (key.getModifiers().getRawFlags());
    const auto used = peer->handleKeyPress (key);
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withOnlyMouseButtons();
    return used;
}

void PeerKeys::type (juce::Component& inWindow, const juce::String& text)
{
    for (auto c : text)
        press (inWindow, juce::KeyPress ((int) c, {}, c));
}
