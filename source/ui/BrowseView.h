#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class VantlesAudioProcessor;

namespace vantles::presets
{
struct Catalogue;
}

namespace vantles::ui::views
{
/** The full-window preset browser: categories, a searchable and sortable list of the factory presets, and the
    selected preset's details. Auditioning applies a preset and keeps the browser open; loading applies it, reports it
    through onPresetChosen and asks to close through onClose. */
class BrowseView : public juce::Component
{
public:
    BrowseView (VantlesAudioProcessor& processor, const presets::Catalogue& catalogue);
    ~BrowseView() override;

    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;
    /** Shown again, it reads the favourites anew: another editor of the process may have changed them meanwhile. */
    void visibilityChanged() override;

    /** Asks the owner to leave the browser. */
    std::function<void()> onClose;

    /** Reports a loaded preset by its identifier (the catalogue entry's file name). */
    std::function<void (juce::String)> onPresetChosen;

    class Impl;

private:
    class ClickFocus;

    std::unique_ptr<Impl> impl;
    std::unique_ptr<ClickFocus> clickFocus;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrowseView)
};
} // namespace vantles::ui::views
