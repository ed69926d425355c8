#include "PanelArt.h"

#include "app/GuiConstants.h"
#include "app/ParamTable.h"
#include "helpers/MainScreenWindow.h"
#include "helpers/MessageLoopTest.h"
#include "helpers/PixelTools.h"

#include <functional>

namespace
{
    class ArtworkLegendsInTheWindow : public MessageLoopTest {};

    /** A rack whose every channel switch is on, whose channels plug in each of the three cables
        and light each state of their lamps, and whose unit lights its lamps and its matrix. */
    void lightEverything (RackData& data)
    {
        constexpr int rack = 0;
        auto& values = data.racks[rack].values;

        for (int c = 0; c < numChannels; ++c)
        {
            for (const auto row : { ParamRow::phantom, ParamRow::pad, ParamRow::lowZ, ParamRow::phase,
                                    ParamRow::front, ParamRow::filter })
                values[(size_t) (row + c)] = 1;

            values[(size_t) (ParamRow::inputSelect + c)] = c % 3;
            data.indicators[rack][(size_t) c] = (std::uint8_t) (c % 3);
        }

        for (const auto row : { ParamRow::mono, ParamRow::sync, ParamRow::power, ParamRow::usb, ParamRow::dante,
                                ParamRow::comms, ParamRow::netAudio2 })
            values[(size_t) row] = 1;

        values[(size_t) ParamRow::sampleRate] = 6;
        values[(size_t) ParamRow::hpSource] = 1;
        values[(size_t) ParamRow::hpLevel] = 0x5ff;   // every cell of the matrix lit
        data.selectedRack = rack;
    }
}

// Every legend printed on the panel shows as printed in the window, both as it opens and with a
// rack whose every switch, lamp and cable is on: no knob, button, lamp, readout or indicator of
// the panels lies over a legend. Only the faint last edge of a shadow or of a lit lamp's or
// button's glow may reach one, changing no colour by more than 8 of 255.
TEST_F (ArtworkLegendsInTheWindow, ShowUncoveredByTheControls)
{
    struct Case
    {
        const char* state;
        std::function<void (RackData&)> prepare;
    };

    const Case cases[] {
        { "as it opens",    [] (RackData&) {} },
        { "everything lit", lightEverything },
    };

    const auto background = image22.load();

    for (const auto& [state, prepare] : cases)
    {
        SCOPED_TRACE (state);
        MainScreenWindow window;
        prepare (window.rackData());
        runMessageLoop (300);   // the panels' refresh ticks

        auto& screen = *window.mainScreen;
        const auto picture = screen.createComponentSnapshot (screen.getLocalBounds(), false, 1.0f);

        // The panels are drawn: the unit's power button covers its place on the background.
        ASSERT_GT (PixelTools::largestDifference (picture, { 1035, 8 + MainScreen::backgroundTop }, background, { 1035, 8 }, { 33, 33 }), 100);

        for (const auto& legend : PanelArt::legends())
        {
            const auto size = legend.box.getBottomRight() - legend.box.getPosition();
            EXPECT_LE (PixelTools::largestDifference (picture, legend.box.getPosition().translated (0, MainScreen::backgroundTop),
                                                      background, legend.box.getPosition(), size), 8)
                << legend.text << " at " << legend.box.toString();
        }
    }
}
