/*
 * Builds and runs the plug-in's editor. The constructor creates the views, wires their callbacks,
 * restores the stored display scale, sizes the window to that step and selects the factory preset
 * the processor reports. Every child is laid out once in design coordinates inside content, which
 * applyContentTransform scales by the current step, so a resize only changes that transform. Scale
 * changes, whether from applyScale, the keyboard or resized, are written to the settings file. A
 * 50 ms timer polls the processor for the footer and for the modified flag behind the preset
 * label.
 */
#include "ui/Editor.h"

#include "processor/VantlesAudioProcessor.h"
#include "ui/EditorScale.h"
#include "ui/Palette.h"
#include "ui/SettingsFile.h"

namespace vantles::ui
{
namespace
{
constexpr int timerIntervalMs = 50;
constexpr int tooltipDelayMs = 600;
constexpr int grainSize = 96;
constexpr juce::int64 grainSeed = 12760416;

// Bounds in design coordinates, inside content before its scale transform.
const juce::Rectangle<int> headerBounds { 0, 0, designWidth, 64 };
const juce::Rectangle<int> footerBounds { 0, 648, designWidth, 32 };
const juce::Rectangle<int> canvasBounds { 0, 72, designWidth, 568 };
const juce::Rectangle<int> browserBounds { 0, 0, designWidth, designHeight };
const juce::Rectangle<int> matrixBounds { 16, 320, 1068, 320 };
const juce::Rectangle<int> settingsBounds { 780, 72, 320, 568 };

// Treated as ascending: the size limits take the first step as the smallest and the last as the
// largest, and the keyboard steps up by index.
const auto& steps = widgets::SettingsPanel::scaleSteps;

/** The index of the step the scale equals, or -1 between steps. */
int stepIndexOf (float scale)
{
    // Compared approximately, because a scale read back from the settings file as a double and
    // cast to float may not match a step exactly.
    for (size_t i = 0; i < steps.size(); ++i)
        if (juce::approximatelyEqual (scale, steps[i]))
            return (int) i;

    return -1;
}
} // namespace

void Editor::SnapScaleConstrainer::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                                                const juce::Rectangle<int>& limits, bool isStretchingTop,
                                                bool isStretchingLeft, bool isStretchingBottom, bool isStretchingRight)
{
    // The base class applies the size limits and the aspect ratio first. The result is then
    // replaced by the exact size of whichever step scaleForSize picks, so a drag between two steps
    // lands on one of them.
    juce::ComponentBoundsConstrainer::checkBounds (bounds, previousBounds, limits, isStretchingTop, isStretchingLeft,
                                                   isStretchingBottom, isStretchingRight);

    const auto size = editorBoundsForScale (scaleForSize (bounds.getWidth(), bounds.getHeight()));
    bounds.setSize (size.getWidth(), size.getHeight());

    // The edge the user is not dragging stays where it was.
    if (isStretchingLeft && ! isStretchingRight)
        bounds.setX (previousBounds.getRight() - bounds.getWidth());

    if (isStretchingTop && ! isStretchingBottom)
        bounds.setY (previousBounds.getBottom() - bounds.getHeight());
}

Editor::Editor (VantlesAudioProcessor& processorToEdit)
    : juce::AudioProcessorEditor (processorToEdit)
    , audioProcessor (processorToEdit)
    , catalogue (presets::Catalogue::load())
    , tooltipWindow (this, tooltipDelayMs)
    , header (processorToEdit.apvts)
    , matrixSlideOut (processorToEdit)
{
    // The defaults are set first; tests may replace them after construction.
    reportProblem = [this] (const juce::String& title, const juce::String& message) { showProblem (title, message); };
    revealInFileManager = [] (const juce::File& folder) { folder.revealToUser(); };

    // The destructor clears this again before the lookAndFeel member is destroyed.
    setLookAndFeel (&lookAndFeel);

    addAndMakeVisible (content);
    content.addAndMakeVisible (header);
    content.addAndMakeVisible (footer);

    canvasView = std::make_unique<views::SingleCanvasView> (audioProcessor);
    canvasView->onExpandMatrix = [this] { setActiveView (matrixViewId); };

    browseView = std::make_unique<views::BrowseView> (audioProcessor, catalogue);
    // Lets setActiveView give the browser keyboard focus when it is shown.
    browseView->setWantsKeyboardFocus (true);

    content.addAndMakeVisible (*canvasView);
    // Added hidden; setActiveView decides which of these is visible.
    content.addChildComponent (*browseView);
    content.addChildComponent (matrixSlideOut);
    matrixSlideOut.onClose = [this] { setActiveView (canvasViewId); };
    content.addChildComponent (settingsPanel);
    settingsPanel.onClose = [this] { setActiveView (canvasViewId); };
    settingsPanel.onScaleChosen = [this] (float step) { applyScale (step); };
    settingsPanel.onRevealUserFolder = [this] { revealUserPresetFolder(); };

    settingsFile = openSettingsFile();
    // snapScale turns a stored value between steps, or the 1.0 default, into a step.
    scale = snapScale ((float) settingsFile->getDoubleValue (displayScaleKey, 1.0));

    const auto smallest = editorBoundsForScale (steps.front());
    const auto largest = editorBoundsForScale (steps.back());
    constrainer.setSizeLimits (smallest.getWidth(), smallest.getHeight(), largest.getWidth(), largest.getHeight());
    constrainer.setFixedAspectRatio ((double) designWidth / (double) designHeight);
    setConstrainer (&constrainer);
    setResizable (true, true);

    setSize (editorBoundsForScale (scale).getWidth(), editorBoundsForScale (scale).getHeight());
    applyContentTransform();
    settingsPanel.setCurrentScale (scale);

    // Must come after canvasView and browseView are created, because it assigns their callbacks.
    installCallbacks();

    const juce::String factoryPrefix ("factory:");
    const auto source = audioProcessor.getPresetSource();

    // For a source of the form "factory:<id>", the id after the prefix is selected.
    if (source.startsWith (factoryPrefix))
        selectPresetById (source.substring (factoryPrefix.length()));

    // Seeded with the current flag, so the first timer tick does not refresh the label needlessly.
    lastPresetDirty = audioProcessor.presetDirty.load();
    refreshPresetLabel();
    setActiveView (canvasViewId);
    startTimer (timerIntervalMs);
}

Editor::~Editor()
{
    setLookAndFeel (nullptr);
}

void Editor::installCallbacks()
{
    header.onBrowse = [this] { setActiveView (browserViewId); };
    header.onPreviousPreset = [this] { loadFactoryPreset (presetNumber - 1); };
    header.onNextPreset = [this] { loadFactoryPreset (presetNumber + 1); };

    auto& strip = header.presetNav;
    strip.onRename = [this] (juce::String name)
    {
        audioProcessor.setPresetName (name);
        refreshPresetLabel();
    };
    strip.onSavePreset = [this] { saveCurrentPreset (false); };
    strip.onSavePresetAs = [this] { saveCurrentPreset (true); };
    strip.onLoadPresetFromFile = [this] { loadPresetFromFile(); };
    strip.onRevealUserFolder = [this] { revealUserPresetFolder(); };

    browseView->onClose = [this] { setActiveView (canvasViewId); };
    browseView->onPresetChosen = [this] (juce::String presetId) { recordBrowserPreset (presetId); };

    canvasView->revealHook = [this] (int) { setActiveView (matrixViewId); };
}

void Editor::paint (juce::Graphics& g)
{
    g.fillAll (palette::background);
}

void Editor::paintOverChildren (juce::Graphics& g)
{
    // Made on the first paint and kept for the editor's lifetime.
    if (grainImage.isNull())
        grainImage = makeGrainImage();

    // Tiled from the editor's origin in its own pixels, so the grain has one size at every scale step. The tiles
    // are drawn one by one where the repaint reaches: the same pixels as a tiled image fill, which costs over four
    // times as much in JUCE's software renderer and would make every repaint of the scope twice as dear.
    g.setOpacity (1.0f);
    const auto area = g.getClipBounds().getIntersection (getLocalBounds());

    // Starts at the multiple of 96 at or before the clip: a clip from x 100 to 300 draws tiles at
    // 96, 192 and 288.
    for (auto y = area.getY() / grainSize * grainSize; y < area.getBottom(); y += grainSize)
        for (auto x = area.getX() / grainSize * grainSize; x < area.getRight(); x += grainSize)
            g.drawImageAt (grainImage, x, y);
}

bool Editor::keyPressed (const juce::KeyPress& key)
{
    const auto modifiers = key.getModifiers();
    const auto code = key.getKeyCode();

    // Escape leaves the browser only when it is the active view and Shift, Ctrl and Alt are all
    // up.
    if (code == juce::KeyPress::escapeKey && ! modifiers.isShiftDown() && ! modifiers.isCtrlDown()
        && ! modifiers.isAltDown() && activeView == browserViewId)
    {
        setActiveView (canvasViewId);
        return true;
    }

    if (! modifiers.isCommandDown())
        return false;

    // Between steps this is -1: the + and - shortcuts are then consumed but do nothing, as they
    // are at the top and bottom steps. Command+0 always returns to 1.0.
    const auto step = stepIndexOf (scale);

    if (code == '+' || code == '=')
    {
        if (step >= 0 && step + 1 < (int) steps.size())
            applyScale (steps[(size_t) step + 1]);

        return true;
    }

    if (code == '-' || code == '_')
    {
        if (step > 0)
            applyScale (steps[(size_t) step - 1]);

        return true;
    }

    if (code == '0')
    {
        applyScale (1.0f);
        return true;
    }

    return false;
}

void Editor::resized()
{
    // The scale is fitted to the new size and saved only when it changed.
    const auto fitted = scaleForSize (getWidth(), getHeight());

    if (! juce::approximatelyEqual (fitted, scale))
    {
        scale = fitted;
        saveScale();
        settingsPanel.setCurrentScale (scale);
    }

    // A host may impose a size between the steps; answer it with the step's exact size.
    if (getLocalBounds() != editorBoundsForScale (scale))
    {
        // Deferred so the editor is not resized from inside its own resized. The SafePointer skips
        // the call if the editor is deleted first.
        juce::MessageManager::callAsync ([safeThis = juce::Component::SafePointer<Editor> (this)]
        {
            if (auto* editor = safeThis.getComponent())
                editor->applyScale (editor->scale);
        });
    }

    // The transform is applied again on every resize, including sizes imposed by the host.
    applyContentTransform();
    layOutContent();
}

void Editor::layOutContent()
{
    header.setBounds (headerBounds);
    footer.setBounds (footerBounds);

    if (canvasView != nullptr)
        canvasView->setBounds (canvasBounds);

    if (browseView != nullptr)
        browseView->setBounds (browserBounds);

    matrixSlideOut.setBounds (matrixBounds);
    settingsPanel.setBounds (settingsBounds);
}

void Editor::timerCallback()
{
    footer.setSampleRate (audioProcessor.getSampleRate());
    footer.setVoiceCount (1);
    footer.setCpuLoad (audioProcessor.cpuLoadPercent.load());

    const auto dirty = audioProcessor.presetDirty.load();

    // The label is refreshed only when the flag changes, not on every tick.
    if (dirty != lastPresetDirty)
    {
        lastPresetDirty = dirty;
        refreshPresetLabel();
    }
}

void Editor::setActiveView (int view)
{
    // The canvas stays visible under the matrix slide-out and is hidden only for the browser. The
    // settings panel is hidden whichever view is chosen.
    if (canvasView != nullptr)
        canvasView->setVisible (view != browserViewId);

    if (browseView != nullptr)
        browseView->setVisible (view == browserViewId);

    settingsPanel.setVisible (false);
    matrixSlideOut.setVisible (view == matrixViewId);

    // toFront (false) raises the slide-out above the canvas without taking keyboard focus.
    if (view == matrixViewId)
        matrixSlideOut.toFront (false);

    footer.setVisible (view != browserViewId);

    // Focus can only go to a component on the screen.
    if (view == browserViewId && browseView != nullptr && browseView->isShowing())
        browseView->grabKeyboardFocus();

    activeView = view;
    repaint();
}

void Editor::applyScale (float newScale)
{
    scale = snapScale (newScale);
    saveScale();
    const auto size = editorBoundsForScale (scale);
    // The size is exactly that step's, so the resized that may follow finds nothing to correct.
    setSize (size.getWidth(), size.getHeight());
    applyContentTransform();
    settingsPanel.setCurrentScale (scale);
}

void Editor::saveScale()
{
    if (settingsFile != nullptr)
        storeSetting (*settingsFile, displayScaleKey, (double) scale);
}

void Editor::applyContentTransform()
{
    // content always keeps the design bounds; the transform alone scales it, so at scale s every
    // design pixel covers s × s editor pixels.
    content.setBounds (browserBounds);
    content.setTransform (juce::AffineTransform::scale (scale));
}

juce::Image Editor::makeGrainImage()
{
    juce::Image tile (juce::Image::ARGB, grainSize, grainSize, true);
    // The fixed seed gives the same tile each time it is made.
    juce::Random random (grainSeed);
    const juce::Image::BitmapData pixels (tile, juce::Image::BitmapData::writeOnly);

    for (auto y = 0; y < grainSize; ++y)
    {
        for (auto x = 0; x < grainSize; ++x)
        {
            // nextInt (7) gives a grey from 0 to 6 and nextInt (10) an alpha from 0 to 9.
            const auto grey = (juce::uint8) random.nextInt (7);
            const auto alpha = (juce::uint8) random.nextInt (10);
            // Premultiplied bytes as they stand: a faint, slightly light speck.
            auto* pixel = reinterpret_cast<juce::PixelARGB*> (pixels.getPixelPointer (x, y));
            pixel->setARGB (alpha, grey, grey, grey);
        }
    }

    return tile;
}
} // namespace vantles::ui
