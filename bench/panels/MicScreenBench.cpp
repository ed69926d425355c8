// The channel panel's figures: one refresh tick with nothing changed and one forced tick, on the
// message thread, and the paints of the idle window with a rack selected.

#include "PanelBench.h"

#include "app/QDX_DEVApplication.h"
#include "ui/MicScreen.h"

namespace
{
    /** The main window, counting its paints: every repaint anywhere in it paints the window. */
    struct CountingWindow : QDX_DEVApplication::MainWindow
    {
        void paint (juce::Graphics& g) override
        {
            ++paints;
            QDX_DEVApplication::MainWindow::paint (g);
        }

        int paints = 0;
    };

    template <typename Child>
    Child* findChild (juce::Component& parent)
    {
        for (auto* c : parent.getChildren())
        {
            if (auto* typed = dynamic_cast<Child*> (c))
                return typed;

            if (auto* found = findChild<Child> (*c))
                return found;
        }

        return nullptr;
    }

    void run()
    {
        CountingWindow window;
        auto screen = std::make_shared<MainScreen>();
        auto& mainScreen = *screen;
        window.showMainScreen (std::move (screen));
        window.setSize (MainScreen::width, MainScreen::height);
        window.setVisible (true);

        auto& panel = *findChild<MicScreen> (mainScreen);
        auto& data = *findChild<ButtonLit> (panel)->rackData;

        // Rack 0 selected, every strip showing a gain, a switch and a cable.
        auto& values = data.racks[0].values;

        for (int c = 0; c < numChannels; ++c)
        {
            values[(std::size_t) (ParamRow::micGain + c)] = 10 + 5 * c;
            values[(std::size_t) (ParamRow::phantom + c)] = 1;
            values[(std::size_t) (ParamRow::front + c)] = 1;
        }

        data.selectedRack = 0;
        data.refreshViews = 1;
        PanelBench::runMessageLoop (500);

        const auto tick = [&] { panel.timerCallback (MicScreen::refreshTimer); };
        PanelBench::printTimes ("channel panel tick, nothing changed", 5000, tick, 20.0);
        PanelBench::printTimes ("channel panel tick, forced", 1000, [&] { data.refreshViews = 1; tick(); }, 2000.0);

        // A forced tick that also moves every knob and rewrites every readout, as after a rack change.
        int round = 0;
        PanelBench::printTimes ("channel panel tick, forced, every gain changed", 1000, [&]
        {
            ++round;

            for (int c = 0; c < numChannels; ++c)
                values[(std::size_t) (ParamRow::micGain + c)] = (round % 2 == 0 ? 10 : 40) + c;

            data.refreshViews = 1;
            tick();
        }, 2000.0);

        PanelBench::runMessageLoop (500);
        window.paints = 0;
        constexpr int seconds = 5;
        PanelBench::runMessageLoop (seconds * 1000);
        PanelBench::printFigure ("idle window paints, rack selected", (double) window.paints / seconds, "per s", "0");
    }

    const PanelBench::Registration registration { "MicScreen", run };
}
