#pragma once

#include "presets/Catalogue.h"
#include "ui/AccentButton.h"
#include "ui/StarButton.h"

#include <functional>
#include <memory>

namespace vantles::ui::views
{
/** The browser's right column: the selected preset's category, name, description, preview and signature,
    with the LOAD button and the favourite star. */
class DetailPanel : public juce::Component
{
public:
    DetailPanel();
    ~DetailPanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Shows an entry (or none) under its category's name and looks its preview image up. */
    void setEntry (const presets::PresetEntry* newEntry, const juce::String& newCategoryName);

    /** Where signature pair k of n goes: two columns, up to three rows sharing 60 pixels, each at least 20 high;
        the label takes the top 11 pixels and the value the rest. */
    static juce::Rectangle<int> signatureCell (int pairIndex, int pairCount);

    std::function<void()> onLoad;
    std::function<void()> onToggleFavourite;
    const presets::PresetEntry* entry = nullptr;
    juce::String categoryName;
    juce::Image previewImage;
    std::unique_ptr<AccentButton> loadButton;
    std::unique_ptr<StarButton> starButton;

private:
    void paintPreviewBox (juce::Graphics& g);
    void paintSignature (juce::Graphics& g);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DetailPanel)
};
} // namespace vantles::ui::views
