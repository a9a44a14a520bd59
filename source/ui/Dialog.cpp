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
        std::unique_ptr<Dialog> closed (shown);
        const auto covered = closed->getScreenBounds();

        if (safeOwner != nullptr && onResult)
            onResult (result, *closed);

        closed.reset();

        // X tells the window beneath what the dialog uncovered, but destroying the dialog's window reads that news
        // into the connection's queue, where JUCE leaves it until the next input arrives: until the pointer moves,
        // the dialog's picture would stay.
        if (auto* window = safeOwner != nullptr ? safeOwner->getTopLevelComponent() : nullptr)
            window->repaint (window->getLocalArea (nullptr, covered));
    };

    shown->enterModalState (true, juce::ModalCallbackFunction::create (finish), false);
}
} // namespace vantles::ui
