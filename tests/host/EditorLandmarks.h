#pragma once

#include "presets/Catalogue.h"
#include "processor/VantlesAudioProcessor.h"
#include "ui/BrowseView.h"
#include "ui/Header.h"
#include "ui/SingleCanvasView.h"
#include "ui/widgets/LfoPreviewStrip.h"
#include "ui/widgets/MatrixSlideOut.h"
#include "ui/widgets/VoiceScope.h"

#include <optional>

namespace vantles::test
{
/** Where the editor's controls lie in its 1100 × 680 design, found by laying out the same components here, so tests
    can click them in another process's window. Open under a temporary HOME: the browser reads the settings file. */
class EditorLandmarks
{
public:
    EditorLandmarks()
    {
        header.setBounds (0, 0, 1100, 64);
        browser.setBounds (0, 0, 1100, 680);
        canvas.setBounds (0, 72, 1100, 568);
        matrix.setBounds (16, 320, 1068, 320);
    }

    /** The header's "BROWSE" tab. */
    juce::Point<int> browseTab() const { return header.browseTab.getBounds().getCentre(); }

    /** The canvas's "EXPAND MATRIX" button. */
    juce::Point<int> matrixButton() const
    {
        return canvas.getPosition() + canvas.matrixButton->getBounds().getCentre();
    }

    /** The matrix slide-out's close button. */
    juce::Point<int> matrixClose() const { return matrix.getPosition() + matrix.closeButton.getBounds().getCentre(); }

    /** Where the matrix slide-out lies. */
    juce::Rectangle<int> matrixArea() const { return matrix.getBounds(); }

    /** Where the canvas draws what moves by itself (the scope, the LFO preview), so picture comparisons leave it out. */
    juce::RectangleList<int> animatedAreas() const
    {
        juce::RectangleList<int> areas;
        addAnimatedAreas (canvas, areas);
        return areas;
    }

    /** A button of the browser by its name ("LOAD", "favourite"). */
    std::optional<juce::Point<int>> browserButton (const juce::String& name) const { return centreOf (browser, name); }

    /** The centre of the named descendant in the root's coordinates. */
    static std::optional<juce::Point<int>> centreOf (const juce::Component& root, const juce::String& name)
    {
        for (auto* child : root.getChildren())
        {
            if (child->getName() == name && child->isVisible())
                return root.getLocalArea (child, child->getLocalBounds()).getCentre();

            if (const auto found = centreOf (*child, name))
                return root.getLocalPoint (child, *found);
        }

        return std::nullopt;
    }

private:
    void addAnimatedAreas (const juce::Component& component, juce::RectangleList<int>& areas) const
    {
        for (auto* child : component.getChildren())
        {
            if (dynamic_cast<const ui::widgets::VoiceScope*> (child) != nullptr
                || dynamic_cast<const ui::widgets::LfoPreviewStrip*> (child) != nullptr)
                areas.add (canvas.getLocalArea (child, child->getLocalBounds()) + canvas.getPosition());
            else
                addAnimatedAreas (*child, areas);
        }
    }

    VantlesAudioProcessor processor;
    presets::Catalogue catalogue = presets::Catalogue::load();
    ui::Header header { processor.apvts };
    ui::views::BrowseView browser { processor, catalogue };
    ui::views::SingleCanvasView canvas { processor };
    ui::widgets::MatrixSlideOut matrix { processor };
};
} // namespace vantles::test
