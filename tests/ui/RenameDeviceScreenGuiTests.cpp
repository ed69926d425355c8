/*
 * Drives the rename dialog with real key presses and clicks and checks two outcomes: the dialog's
 * result and the name left in the screen. Opening a dialog starts its modal state, whose callback
 * stores the result while the message loop runs, so each test sends its input and then waits for
 * that value. Tests that open several dialogs set the result back and call TearDown themselves
 * between rounds.
 */
#include "ui/RenameDeviceScreen.h"

#include "helpers/MessageLoopTest.h"
#include "helpers/PeerInput.h"

namespace
{
    /** The rename screen in a modal dialog on the test display, pre-filled with a unit's name
        the way the network-control panel fills it. */
    class RenameDialog : public MessageLoopTest
    {
    protected:
        // Leaves the result as it was, so a caller that opens a second dialog must set it to -1
        // itself. A failed assertion in here ends this method but not the test that called it.
        void open (const juce::String& presentName)
        {
            screen = std::make_unique<RenameDeviceScreen>();
            screen->enteredName = presentName;
            screen->newNameEdit->setText (presentName, juce::dontSendNotification);

            juce::DialogWindow::LaunchOptions options;
            options.dialogTitle = "Rename Device:3906 QDX on 10.0.0.20";
            // The dialog does not own the screen, so the tests can still read enteredName after
            // the dialog has ended.
            options.content.setNonOwned (screen.get());
            options.escapeKeyTriggersCloseButton = true;
            // The close button that a test clicks exists as a component only with JUCE's own title
            // bar.
            options.useNativeTitleBar = false;
            options.resizable = false;
            window.reset (options.create());
            // The window is not deleted when it is dismissed; the unique_ptr keeps it until
            // TearDown.
            window->enterModalState (true, juce::ModalCallbackFunction::create ([this] (int r) { result = r; }));
            runMessageLoop (20);
            // Key presses go to the focused component, so typing would miss the editor without
            // this.
            PeerInput::focusOrClick (*screen->newNameEdit);
            ASSERT_TRUE (screen->newNameEdit->hasKeyboardFocus (false));
        }

        /** Types into the focused editor and ends with Return; returns the dialog's result. */
        int typeAndReturn (const juce::String& text)
        {
            PeerInput::type (*window, text);
            PeerInput::press (*window, juce::KeyPress (juce::KeyPress::returnKey));
            runMessageLoopUntil ([this] { return result >= 0; }, 1000);
            return result;
        }

        // Waits for a dialog that was ended by other means than typeAndReturn. On a timeout it
        // returns -1, which no test expects.
        int finish()
        {
            runMessageLoopUntil ([this] { return result >= 0; }, 1000);
            return result;
        }

        // Finds the first alert among all top-level windows, or null. The box is a window of its
        // own, so it can outlast the rename dialog.
        static juce::AlertWindow* messageBox()
        {
            for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
                if (auto* alert = dynamic_cast<juce::AlertWindow*> (juce::TopLevelWindow::getTopLevelWindow (i)))
                    return alert;

            return nullptr;
        }

        // Can run more than once, as resetting an empty pointer does nothing. The window goes
        // first because it still shows the screen.
        void TearDown() override
        {
            window.reset();
            screen.reset();

            while (auto* alert = messageBox())
            {
                alert->exitModalState (0);
                // The dismissal is completed by the message loop; without running it the search
                // could find the same box again.
                runMessageLoop (20);
            }
        }

        std::unique_ptr<RenameDeviceScreen> screen;
        std::unique_ptr<juce::DialogWindow> window;
        // -1 until the dialog ends, then 1 for a confirmed name and 0 otherwise.
        int result = -1;
    };

    // One character but two bytes in UTF-8, so 21 of them show that the limit counts characters.
    const juce::String eAcute = juce::String::charToString ((juce::juce_wchar) 0xe9);
}

TEST_F (RenameDialog, TypingReplacesThePresentNameAndNamesUpTo21CharactersAreConfirmed)
{
    struct Case { juce::String typed; int result; };
    const Case cases[] { { "Stage Left", 1 },
                         { juce::String::repeatedString ("a", 21), 1 },
                         { juce::String::repeatedString (eAcute, 21), 1 },    // 21 characters, 42 bytes
                         { "", 1 } };    // the present name deleted

    for (const auto& c : cases)
    {
        open ("Rack A");
        result = -1;

        // Empty text sends no keys, so Backspace has to clear the name. One press removes all of
        // "Rack A" because the whole name is selected.
        if (c.typed.isEmpty())
            PeerInput::press (*window, juce::KeyPress (juce::KeyPress::backspaceKey));

        EXPECT_EQ (typeAndReturn (c.typed), c.result) << c.typed;
        EXPECT_EQ (screen->enteredName, c.typed);
        EXPECT_EQ (messageBox(), nullptr);
        TearDown();
    }
}

TEST_F (RenameDialog, TooLongANameIsRefusedWithAMessageButStillTaken)
{
    open ("Rack A");
    const auto tooLong = juce::String::repeatedString ("b", 22);

    EXPECT_EQ (typeAndReturn (tooLong), 0);
    // The refused name is stored all the same, so a caller has to go by the result and not by
    // enteredName.
    EXPECT_EQ (screen->enteredName, tooLong);
    ASSERT_TRUE (runMessageLoopUntil ([] { return messageBox() != nullptr; }, 1000));
    // The box's accessible description is its title, ". " and its message.
    EXPECT_EQ (messageBox()->getDescription(), ". Name cannot be more than 21 characters");
    EXPECT_EQ (messageBox()->getName(), "");
    EXPECT_EQ (messageBox()->getNumButtons(), 1);

    juce::StringArray buttonTexts;

    // The alert may have other children than buttons; the cast passes over them.
    for (auto* child : messageBox()->getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            buttonTexts.add (button->getButtonText());

    EXPECT_EQ (buttonTexts, juce::StringArray ("OK"));
}

TEST_F (RenameDialog, OkConfirmsAndCancelEscapeAndTheCloseButtonEndWithoutAName)
{
    enum class Way { ok, cancel, escape, closeButton };

    for (const auto way : { Way::ok, Way::cancel, Way::escape, Way::closeButton })
    {
        open ("Rack A");
        result = -1;
        // Typed in every round, so that "Rack A" afterwards proves the edit was dropped and not
        // that nothing was entered.
        PeerInput::type (*window, "New");

        switch (way)
        {
            case Way::ok:           PeerInput::click (*screen->okButton); break;
            case Way::cancel:       PeerInput::click (*screen->cancelButton); break;
            case Way::escape:       PeerInput::press (*window, juce::KeyPress (juce::KeyPress::escapeKey)); break;
            case Way::closeButton:  PeerInput::click (*window->getCloseButton()); break;
        }

        EXPECT_EQ (finish(), way == Way::ok ? 1 : 0) << (int) way;
        EXPECT_EQ (screen->enteredName, way == Way::ok ? "New" : "Rack A") << (int) way;
        EXPECT_EQ (messageBox(), nullptr);
        // Closes this round's window before the next open() replaces the screen that it shows.
        TearDown();
    }
}
