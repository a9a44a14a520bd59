#pragma once

#include "presets/Catalogue.h"
#include "ui/BrowseView.h"
#include "ui/Header.h"
#include "ui/SingleCanvasView.h"
#include "ui/VantlesLookAndFeel.h"
#include "ui/widgets/MatrixSlideOut.h"
#include "ui/widgets/SettingsPanel.h"
#include "ui/widgets/StatusFooter.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

class VantlesAudioProcessor;

namespace vantles::ui
{
/** The editor's views. */
enum ViewId : int
{
    canvasViewId = 0,  // the canvas and the footer under the header
    browserViewId = 1, // the preset browser over the whole editor
    matrixViewId = 3   // the canvas with the modulation matrix laid over it
};

/** The plug-in's editor window: a fixed 1100 × 680 design shown at one of four scale steps. It owns the header, the
    views, the settings panel and the footer, switches between the views, polls the processor for the footer and the
    preset's modified mark, and performs the preset operations its children ask for: factory presets by number, user
    preset files saved, loaded and revealed. */
class Editor : public juce::AudioProcessorEditor, public juce::DragAndDropContainer, private juce::Timer
{
public:
    using VantlesLookAndFeel = ui::VantlesLookAndFeel;

    /** Lets the window be dragged only to the four step sizes. */
    class SnapScaleConstrainer : public juce::ComponentBoundsConstrainer
    {
    public:
        void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                          const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                          bool isStretchingBottom, bool isStretchingRight) override;
    };

    explicit Editor (VantlesAudioProcessor& processor);
    ~Editor() override;

    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;
    void timerCallback() override;

    /** Shows a view (ViewId), hides the settings panel and repaints. */
    void setActiveView (int view);
    /** Snaps the scale to a step, stores it, and resizes the editor to it. */
    void applyScale (float newScale);
    /** Writes the scale to the settings file at once. */
    void saveScale();
    /** Lays the logical surface over the editor, scaled by the current step. */
    void applyContentTransform();

    // Factory presets by number, and the header's preset label.
    void loadFactoryPreset (int number);
    void selectPresetById (const juce::String& presetId);
    void recordBrowserPreset (const juce::String& presetId);
    void refreshPresetLabel();

    // User preset files.
    void revealUserPresetFolder();
    void saveCurrentPreset (bool saveAs);
    /** Saves under the name: writes at once, unless that would replace a preset file other than the current preset's
        own, in which case the user is asked first. */
    void saveUserPreset (const juce::File& folder, const juce::String& name);
    /** Writes the current sound as a preset file and makes it the current preset; a failed write is reported and
        changes nothing. True when the file was written. */
    bool writeUserPreset (const juce::File& folder, const juce::String& name);
    /** What the save dialog's result handler does with the button pressed (1 Save, 0 Cancel) and the typed name. */
    void handleSaveDialogResult (const juce::File& folder, int result, const juce::String& typedName);
    /** What the question before replacing a file does with the button pressed (1 Replace, 0 Cancel). */
    void handleReplaceResult (const juce::File& folder, const juce::String& name, int result);
    void loadPresetFromFile();
    void applyUserPresetFile (const juce::FileChooser& chooser);
    /** Applies a preset file; a file that cannot be read or is not well-formed XML is reported and changes nothing. */
    void applyUserPresetFile (const juce::File& file);

    /** The tile of the grain texture drawn over everything. */
    static juce::Image makeGrainImage();

    int getActiveView() const noexcept { return activeView; }
    int getPresetNumber() const noexcept { return presetNumber; }
    float getScale() const noexcept { return scale; }

    /** Shows a problem to the user (title, message); an asynchronous alert box in the editor's look unless replaced. */
    std::function<void (const juce::String&, const juce::String&)> reportProblem;
    /** Opens a folder in the platform's file manager; replaceable so that tests open nothing. */
    std::function<void (const juce::File&)> revealInFileManager;

private:
    void installCallbacks();
    void layOutContent();
    void showSaveDialog (const juce::File& folder, const juce::String& suggestion);
    void askToReplace (const juce::File& folder, const juce::String& name, const juce::File& file);
    void showProblem (const juce::String& title, const juce::String& message);
    bool isCurrentPresetFile (const juce::File& file) const;

    VantlesAudioProcessor& audioProcessor;
    VantlesLookAndFeel lookAndFeel;
    presets::Catalogue catalogue;
    juce::TooltipWindow tooltipWindow;
    juce::Component content;

public:
    Header header;
    widgets::StatusFooter footer;
    widgets::SettingsPanel settingsPanel;
    widgets::MatrixSlideOut matrixSlideOut;
    std::unique_ptr<views::SingleCanvasView> canvasView;
    std::unique_ptr<views::BrowseView> browseView;

private:
    int activeView = canvasViewId;
    int presetNumber = 1;
    bool lastPresetDirty = false;
    juce::Image grainImage;
    float scale = 1.0f;
    std::unique_ptr<juce::PropertiesFile> settingsFile;
    SnapScaleConstrainer constrainer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Editor)
};
} // namespace vantles::ui
