#pragma once

#include "ui/VantlesLookAndFeel.h"

#include <vector>

namespace vantles::gallery
{
/** A popup menu as the editor's look draws it, painted in place (a real menu needs a display). */
class MenuPicture : public juce::Component
{
public:
    explicit MenuPicture (const juce::PopupMenu& menu);
    ~MenuPicture() override;

    void paint (juce::Graphics& g) override;

    /** The item drawn as if the mouse were over it. */
    size_t highlighted = 1;

private:
    static constexpr int border = 4;
    ui::VantlesLookAndFeel look;
    std::vector<juce::PopupMenu::Item> items;
};
} // namespace vantles::gallery
