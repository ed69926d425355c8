/*
 * Draws the review pictures in memory, using the program's own widgets so that they show what the
 * program shows. images() lays out the artwork in rows, then adds the strip from widgets() and
 * four readouts, moving y down past each block and finally cutting the sheet at y. mainWindow()
 * takes a picture of a live main screen, and details() enlarges two areas of such a picture.
 * Widgets are painted through snapshot(), so none needs a window, but JUCE must be initialised
 * first.
 */
#include "ContactSheet.h"

#include "app/GuiConstants.h"
#include "app/MainScreen.h"
#include "ui/widgets/ButtonLit.h"
#include "ui/widgets/KMTBrivexDisplay.h"
#include "ui/widgets/Knob.h"

namespace
{
    const juce::Colour sheetColour { 0xff313235 };   // the main window's fill
    constexpr int margin = 12;
    constexpr int captionHeight = 14;
    // Two rows of button faces 46 pixels high, drawn at double size, plus 4 pixels: 188. The lower
    // row starts at half of that, 94, which leaves 2 pixels below the 92 of the upper one.
    constexpr int widgetRowHeight = 2 * 46 * 2 + 4;

    // Only the width decides: up to 60 pixels gives 4, from 61 to 400 gives 2, and anything wider
    // stays at its own size.
    int zoomFor (const juce::Image& image)
    {
        return image.getWidth() > 400 ? 1 : (image.getWidth() > 60 ? 2 : 4);
    }

    // Leaves its colour and font set in the graphics context, so a caller has to choose its own
    // colour again before filling.
    void drawCaption (juce::Graphics& g, const juce::String& text, int x, int y)
    {
        g.setColour (juce::Colours::lightgrey);
        g.setFont (12.0f);
        g.drawText (text, x, y, 900, captionHeight, juce::Justification::left, false);
    }

    juce::Image snapshot (juce::Component& component)
    {
        return component.createComponentSnapshot (component.getLocalBounds(), false, 1.0f);
    }
}

// The x position runs on from the knobs to the buttons. Five knobs at a pitch of 118 take 590
// pixels, and the button columns follow from there.
juce::Image ContactSheet::widgets()
{
    juce::Image strip (juce::Image::ARGB, 1184, widgetRowHeight, true);
    juce::Graphics g (strip);
    auto x = 0;

    for (const auto position : { 0.0, 0.25, 0.5, 0.75, 1.0 })
    {
        Knob knob ("knob", 0, 0, knobImageSet[0].load(), knobImageSet[1].load(),
                   knobImageSet[2].load(), knobImageSet[3].load());
        knob.setRange (0.0, 1.0, 0.02);
        knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 80, 20);
        knob.setBounds (0, 0, 76, 76);
        knob.setValue (position, juce::dontSendNotification);
        // The knob paints its cached rendering, so this has to come after the size and value are
        // set and before the snapshot.
        knob.updateImage();
        g.drawImageAt (snapshot (knob).rescaled (114, 114), x, 0);
        x += 118;
    }

    for (const auto& set : buttonImageSets)
    {
        for (const auto on : { true, false })
        {
            // The second and third images of the set change places here, because the constructor
            // takes them in another order than the set holds them.
            ButtonLit button (nullptr, 0, 0, " ", set[0].load(), set[2].load(), set[1].load(), set[3].load());
            const auto face = set[0].load();
            button.setBounds (0, 0, face.getWidth(), face.getHeight());
            button.setToggleState (on, juce::dontSendNotification);
            g.drawImageAt (snapshot (button).rescaled (face.getWidth() * 2, face.getHeight() * 2), x, on ? 0 : widgetRowHeight / 2);
        }

        // Advances once per set, after both states, so that on and off share a column.
        x += set[0].load().getWidth() * 2 + 4;
    }

    return strip;
}

juce::Image ContactSheet::images()
{
    constexpr int width = 1220;
    juce::Image sheet (juce::Image::ARGB, width, 2400, true);
    juce::Graphics g (sheet);
    g.fillAll (sheetColour);

    auto x = margin, y = margin, rowHeight = 0;

    for (size_t i = 0; i < artworkImages.size(); ++i)
    {
        const auto image = artworkImages[i].load();
        const auto zoom = zoomFor (image);
        const auto w = image.getWidth() * zoom, h = image.getHeight() * zoom;

        // Images start at 12 and must end by 1208, so one up to 1196 pixels wide fits on a row.
        // The finished row's tallest image decides how far y moves.
        if (x + w > width - margin)
        {
            x = margin;
            y += rowHeight + captionHeight + margin;
            rowHeight = 0;
        }

        drawCaption (g, juce::String ((int) i + 1) + "  " + juce::String (image.getWidth()) + "x" + juce::String (image.getHeight())
                            + (zoom > 1 ? "  x" + juce::String (zoom) : juce::String()), x, y);
        // Transparent parts of an image show this grey, which sets its outline apart from the
        // sheet.
        g.setColour (juce::Colour (0xff55575c));
        g.fillRect (x, y + captionHeight, w, h);
        // Enlarges without smoothing, so each source pixel stays a sharp block. The setting
        // remains in force for the readouts further down.
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        g.drawImage (image, x, y + captionHeight, w, h, 0, 0, image.getWidth(), image.getHeight());
        x += w + margin;
        rowHeight = juce::jmax (rowHeight, h);
    }

    // The last row has no successor to trigger the wrap above, so its height is added here.
    y += rowHeight + captionHeight + margin;
    drawCaption (g, "Knob at 0, 0.25, 0.5, 0.75, 1 and the seven button sets on (top) and off (bottom), x2", margin, y);
    g.drawImageAt (widgets(), margin, y + captionHeight);
    y += widgetRowHeight + captionHeight + margin;

    KMTBrivexDisplay readout;
    readout.channelIndex = 0;
    readout.setBounds (0, 0, 76, 32);
    drawCaption (g, "Readouts \"42\" +dB, \"05\" -dB, \"AB\", \"a\\t\", x3", margin, y);
    auto rx = margin;

    for (const auto& [text, sign] : { std::pair<const char*, int> { "42", 1 }, { "05", 0 }, { "AB", 1 }, { "a\t", 0 } })
    {
        // One readout serves all four samples; each snapshot paints it afresh with the glyph and
        // text just set.
        readout.unitGlyph = (juce::uint8) sign;
        readout.setText (text, juce::dontSendNotification);
        g.setColour (juce::Colours::black);
        g.fillRect (rx, y + captionHeight, 228, 96);
        g.drawImage (snapshot (readout), rx, y + captionHeight, 228, 96, 0, 0, 76, 32);
        rx += 240;
    }

    y += 96 + captionHeight + margin;
    // The clipped image still shares the pixels of the 2400 pixel high sheet; the copy holds only
    // the rows used. The content has to fit into those 2400 rows, as nothing is drawn below them.
    return sheet.getClippedImage ({ 0, 0, width, y }).createCopy();
}

juce::Image ContactSheet::mainWindow()
{
    MainScreen screen;

    // The panels show their knobs, readouts and lamps from their first refresh ticks.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (300);

    juce::Image window (juce::Image::ARGB, MainScreen::width, MainScreen::height, true);
    juce::Graphics g (window);
    g.fillAll (sheetColour);
    g.drawImageAt (snapshot (screen), 0, 0);
    return window;
}

// Expects a picture laid out like that of mainWindow(), since the areas are fixed positions in it.
// The sheet is (190 + 189) * 4 + 12 = 1528 pixels wide, and the second area starts at 760 + 12 =
// 772.
juce::Image ContactSheet::details (const juce::Image& window)
{
    constexpr int zoom = 4;
    const juce::Rectangle<int> firstStrip { 32, MainScreen::backgroundTop, 190, 217 };
    const juce::Rectangle<int> unitSection { 996, MainScreen::backgroundTop, 189, 217 };

    juce::Image sheet (juce::Image::ARGB, (firstStrip.getWidth() + unitSection.getWidth()) * zoom + margin,
                       217 * zoom, true);
    juce::Graphics g (sheet);
    g.fillAll (sheetColour);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    auto x = 0;

    for (const auto& area : { firstStrip, unitSection })
    {
        g.drawImage (window, x, 0, area.getWidth() * zoom, area.getHeight() * zoom,
                     area.getX(), area.getY(), area.getWidth(), area.getHeight());
        x += area.getWidth() * zoom + margin;
    }

    return sheet;
}
