#pragma once

#include "ui/VantlesLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace vantles::ui
{
/** One of the editor's dialogs: a JUCE alert window in the editor's look. It holds a look of its own, shared by every
    dialog, rather than its editor's, so that a dialog left open when its editor closes keeps it. Fields and buttons
    added after construction are sized and set in that look. */
class Dialog : public juce::AlertWindow
{
public:
    Dialog (const juce::String& title, const juce::String& message, juce::MessageBoxIconType icon);
    ~Dialog() override;

    /** Shows the dialog modally over the owner's window and returns at once. When a button closes it, onResult (when
        set) gets the button's result and the dialog, only while the owner still exists; then the dialog is deleted and
        the owner's window repainted where the dialog lay. */
    static void show (std::unique_ptr<Dialog> dialog, juce::Component& owner,
                      std::function<void (int, Dialog&)> onResult = {});

private:
    juce::SharedResourcePointer<VantlesLookAndFeel> look;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Dialog)
};
} // namespace vantles::ui
