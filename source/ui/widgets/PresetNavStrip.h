#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace vantles::ui::widgets
{
/** The header's preset strip: number and name of the current preset, previous and next arrows, a browse button,
    a rename editor opened by a click on the name and a menu opened by a right-click on it. It performs none of
    these actions: it reports them through callbacks and shows what its owner tells it. */
class PresetNavStrip : public juce::Component, public juce::SettableTooltipClient
{
public:
    /** A chevron pointing left (direction 0, previous) or right (direction 1, next). */
    class ArrowButton : public juce::Button
    {
    public:
        ArrowButton (const juce::String& name, int pointingDirection);

        void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        const int direction;
    };

    /** The outlined "BROWSE" button at the right of the strip. */
    class BrowseButton : public juce::Button
    {
    public:
        explicit BrowseButton (const juce::String& name);

        void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    };

    /** Items of the name's menu. */
    enum MenuItem
    {
        savePresetItem = 1,
        savePresetAsItem = 2,
        loadPresetFromFileItem = 3,
        revealUserFolderItem = 4
    };

    PresetNavStrip();
    ~PresetNavStrip() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Shows the preset number (1-based) and the number of presets; repaints. */
    void setPresetPosition (int number, int count);
    /** Shows the name, followed by the modified mark while the preset is modified; repaints. */
    void setPresetName (const juce::String& name, bool modified);

    /** The mark shown after the name of a modified preset; the rename editor opens without it. */
    static constexpr const char* modifiedMark = " *";

    int getPresetNumber() const noexcept { return presetNumber; }
    int getPresetCount() const noexcept { return presetCount; }
    /** The name as drawn, the modified mark included. */
    const juce::String& getPresetName() const noexcept { return presetName; }

    /** The number line as drawn: "PRESET 07 / 64". */
    juce::String getNumberText() const;

    /** The name's menu: save, save as, load from file, reveal the user preset folder. */
    static juce::PopupMenu createNameMenu();
    /** Calls the callback of a chosen menu item; 0 (dismissed) and unknown ids do nothing. */
    void handleMenuResult (int result);
    /** The function the open menu reports to: it does nothing once this strip is gone. */
    std::function<void (int)> menuResultCallback();

    /** The part of the strip that holds the name, below the number line. */
    juce::Rectangle<int> getNameBounds() const;

    std::function<void()> onPreviousPreset;
    std::function<void()> onNextPreset;
    std::function<void()> onBrowse;
    std::function<void (juce::String)> onRename;
    std::function<void()> onSavePreset;
    std::function<void()> onSavePresetAs;
    std::function<void()> onLoadPresetFromFile;
    std::function<void()> onRevealUserFolder;

    ArrowButton prevButton { "prev", 0 };
    ArrowButton nextButton { "next", 1 };
    BrowseButton browseButton { "browse" };

private:
    struct Layout
    {
        juce::Rectangle<int> previous, name, next, browse;
    };

    /** Where the arrows, the name area and the browse button lie at the current size. */
    Layout layout() const;
    void showNameMenu();
    void openRenameEditor();
    void commitRename();
    void cancelRename();
    void closeRenameEditor();

    int presetNumber = 1;
    int presetCount = 1;
    juce::String presetName; // as shown, with the mark while modified
    bool presetModified = false;
    std::unique_ptr<juce::TextEditor> renameEditor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetNavStrip)
};
} // namespace vantles::ui::widgets
