#include "ui/Dialog.h"

namespace vantles::ui
{
Dialog::Dialog (const juce::String& title, const juce::String& message, juce::MessageBoxIconType icon)
    : juce::AlertWindow (title, message, icon)
{
    setLookAndFeel (&look.get());
}

Dialog::~Dialog()
{
    setLookAndFeel (nullptr);
}

void Dialog::show (std::unique_ptr<Dialog> dialog, juce::Component& owner, std::function<void (int, Dialog&)> onResult)
{
    auto* shown = dialog.release();
    const juce::Component::SafePointer<juce::Component> safeOwner (&owner);

    const auto finish = [shown, safeOwner, onResult] (int result)
    {
        const std::unique_ptr<Dialog> closed (shown);

        if (safeOwner != nullptr && onResult)
            onResult (result, *closed);
    };

    shown->enterModalState (true, juce::ModalCallbackFunction::create (finish), false);
}
} // namespace vantles::ui
