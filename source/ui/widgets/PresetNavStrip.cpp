/*
 * Draws the preset bar: left and right chevrons, a browse button, a number line, and the preset
 * name. The owner pushes state in through setPresetPosition and setPresetName and receives user
 * actions through optional callbacks. layout() is the single source of geometry, so resized, paint
 * and the name hit-test all agree. A left click on the name opens an inline TextEditor for
 * renaming, which exists only until commit, cancel or focus loss. A right click opens an async
 * menu whose item identifiers map to the save, load and reveal callbacks.
 */
#include "ui/widgets/PresetNavStrip.h"

#include "ui/Fonts.h"
#include "ui/Palette.h"
#include "ui/widgets/InlineEditor.h"

#include <utility>

namespace vantles::ui::widgets
{
PresetNavStrip::ArrowButton::ArrowButton (const juce::String& name, int pointingDirection)
    : juce::Button (name)
    , direction (pointingDirection)
{
}

void PresetNavStrip::ArrowButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    // The chevron's box after an 8-pixel inset on each side. A 32 by 36 button gives a = 16 and b
    // = 20.
    const auto a = (float) juce::jmax (getWidth() - 16, 0);
    const auto b = (float) juce::jmax (getHeight() - 16, 0);

    juce::Path chevron;

    // Direction 0 draws the apex at the left middle, pointing left. Any other value mirrors the
    // chevron to point right.
    if (direction == 0)
    {
        chevron.startNewSubPath (8.0f + a, 8.0f);
        chevron.lineTo (8.0f, 8.0f + b / 2.0f);
        chevron.lineTo (8.0f + a, 8.0f + b);
    }
    else
    {
        chevron.startNewSubPath (8.0f, 8.0f);
        chevron.lineTo (8.0f + a, 8.0f + b / 2.0f);
        chevron.lineTo (8.0f, 8.0f + b);
    }

    g.setColour (shouldDrawButtonAsHighlighted ? palette::textBright : palette::text);
    g.strokePath (chevron, juce::PathStrokeType (1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

PresetNavStrip::BrowseButton::BrowseButton (const juce::String& name)
    : juce::Button (name)
{
}

void PresetNavStrip::BrowseButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    g.setColour (palette::signal);
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f), 4.0f, 1.0f);

    // The outline is drawn in both states. On highlight the button fills with the signal colour
    // and the text switches to the card colour so it stays visible.
    if (shouldDrawButtonAsHighlighted)
    {
        g.fillRoundedRectangle (0.0f, 0.0f, w, h, 4.0f);
        g.setColour (palette::card);
    }
    else
    {
        g.setColour (palette::accentHover);
    }

    g.setFont (fonts::makeFont (fonts::spec (6)));
    g.drawText ("BROWSE", getLocalBounds(), juce::Justification::centred, true);
}

PresetNavStrip::PresetNavStrip()
{
    addAndMakeVisible (prevButton);
    addAndMakeVisible (nextButton);
    addAndMakeVisible (browseButton);

    // Each callback is optional, and an unset one makes the click do nothing.
    prevButton.onClick = [this] { juce::NullCheckedInvocation::invoke (onPreviousPreset); };
    nextButton.onClick = [this] { juce::NullCheckedInvocation::invoke (onNextPreset); };
    browseButton.onClick = [this] { juce::NullCheckedInvocation::invoke (onBrowse); };

    setTooltip (juce::CharPointer_UTF8 ("Click name to rename \xc2\xb7 right-click for Save / Load / Reveal folder"));
    setSize (395, 36);
}

PresetNavStrip::~PresetNavStrip() = default;

void PresetNavStrip::setPresetPosition (int number, int count)
{
    presetNumber = number;
    presetCount = count;
    repaint();
}

void PresetNavStrip::setPresetName (const juce::String& name, bool modified)
{
    // presetName holds the displayed text, including the mark. presetModified records whether the
    // mark was appended, so the rename editor can remove exactly that suffix.
    presetName = modified ? name + modifiedMark : name;
    presetModified = modified;
    repaint();
}

juce::String PresetNavStrip::getNumberText() const
{
    // %02d pads to at least two digits: preset 3 of 12 shows "PRESET 03 / 12", while 123 still
    // shows all three digits.
    return fonts::styledText (6, juce::String::formatted ("PRESET %02d / %02d", presetNumber, presetCount));
}

PresetNavStrip::Layout PresetNavStrip::layout() const
{
    // Taken from the edges inwards, so a strip narrower than its parts clips them at what is left.
    auto area = getLocalBounds();
    Layout parts;
    // At the default width of 395: previous takes 0 to 32, browse takes 299 to 395 (4 pixels
    // shorter top and bottom), next takes 259 to 291, and the name takes 40 to 259.
    parts.previous = area.removeFromLeft (32);
    area.removeFromLeft (8);
    parts.browse = area.removeFromRight (96).reduced (0, 4);
    area.removeFromRight (8);
    parts.next = area.removeFromRight (32);
    parts.name = area;
    return parts;
}

juce::Rectangle<int> PresetNavStrip::getNameBounds() const
{
    const auto name = layout().name;
    // The lower half of the name area holds the name. paint uses the upper half for the number
    // line; at a height of 36 each half is 18.
    return name.withTrimmedTop (name.getHeight() / 2);
}

void PresetNavStrip::resized()
{
    const auto parts = layout();
    prevButton.setBounds (parts.previous);

    // The editor is laid over the name bounds only while a rename is open.
    if (renameEditor != nullptr)
        renameEditor->setBounds (getNameBounds());

    nextButton.setBounds (parts.next);
    browseButton.setBounds (parts.browse);
}

void PresetNavStrip::paint (juce::Graphics& g)
{
    const auto name = layout().name;
    const auto numberLine = name.withHeight (name.getHeight() / 2);

    g.setColour (palette::textSecondary);
    g.setFont (fonts::makeFont (fonts::spec (6)));
    g.drawText (getNumberText(), numberLine, juce::Justification::centredLeft, true);

    // The painted name is skipped while the editor covers it, so the two never show at once.
    if (renameEditor == nullptr)
    {
        g.setColour (palette::textBright);
        g.setFont (fonts::makeFont (fonts::spec (3)));
        g.drawText (presetName, getNameBounds(), juce::Justification::centredLeft, true);
    }
}

void PresetNavStrip::mouseDown (const juce::MouseEvent& event)
{
    // Only the name reacts; the buttons take their own clicks and the number line none.
    if (! getNameBounds().contains (event.getPosition()))
        return;

    // A right click opens the menu. Any other button starts a rename.
    if (event.mods.isRightButtonDown())
        showNameMenu();
    else
        openRenameEditor();
}

juce::PopupMenu PresetNavStrip::createNameMenu()
{
    juce::PopupMenu menu;
    menu.addItem (savePresetItem, "Save preset");
    menu.addItem (savePresetAsItem, juce::CharPointer_UTF8 ("Save preset as\xe2\x80\xa6"));
    menu.addSeparator();
    menu.addItem (loadPresetFromFileItem, juce::CharPointer_UTF8 ("Load preset from file\xe2\x80\xa6"));
    menu.addSeparator();
    menu.addItem (revealUserFolderItem, "Reveal user preset folder");
    return menu;
}

void PresetNavStrip::handleMenuResult (int result)
{
    // A dismissed menu returns 0, which no case matches, so nothing is called.
    switch (result)
    {
        case savePresetItem: juce::NullCheckedInvocation::invoke (onSavePreset); break;
        case savePresetAsItem: juce::NullCheckedInvocation::invoke (onSavePresetAs); break;
        case loadPresetFromFileItem: juce::NullCheckedInvocation::invoke (onLoadPresetFromFile); break;
        case revealUserFolderItem: juce::NullCheckedInvocation::invoke (onRevealUserFolder); break;
        default: break;
    }
}

std::function<void (int)> PresetNavStrip::menuResultCallback()
{
    // The SafePointer lets a result that arrives after the strip has been deleted be dropped
    // instead of reaching a dead object.
    return [strip = juce::Component::SafePointer<PresetNavStrip> (this)] (int result)
    {
        if (auto* target = strip.getComponent())
            target->handleMenuResult (result);
    };
}

void PresetNavStrip::showNameMenu()
{
    auto menu = createNameMenu();
    // The menu uses the strip's look and feel.
    menu.setLookAndFeel (&getLookAndFeel());
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this), menuResultCallback());
}

void PresetNavStrip::openRenameEditor()
{
    // Any open editor is closed first, so reopening replaces it instead of stacking a second
    // editor.
    closeRenameEditor();
    renameEditor = std::make_unique<juce::TextEditor>();
    auto& editor = *renameEditor;

    // Font and colours before the text: text already in an editor keeps the font and colour it was added with.
    editor.setFont (fonts::makeFont (fonts::spec (3)));
    editor.setColour (juce::TextEditor::backgroundColourId, palette::card);
    editor.setColour (juce::TextEditor::textColourId, palette::textBright);
    editor.setColour (juce::TextEditor::outlineColourId, palette::signal);
    editor.setColour (juce::TextEditor::focusedOutlineColourId, palette::signal);
    editor.setColour (juce::CaretComponent::caretColourId, palette::signal);
    editor.setIndents (2, 0);
    // The name without the modified mark: the mark is not part of it, and committing it would rename the preset. A
    // name that merely ends like the mark keeps its ending.
    // No change message: JUCE echoes a notified text back into the editor later, over anything typed before then.
    const auto markLength = juce::String (modifiedMark).length();
    editor.setText (presetModified ? presetName.dropLastCharacters (markLength) : presetName, false);

    // Return and losing focus both commit; only Escape discards the edit.
    editor.onReturnKey = [this] { commitRename(); };
    editor.onEscapeKey = [this] { cancelRename(); };
    editor.onFocusLost = [this] { commitRename(); };

    addAndMakeVisible (editor);
    // resized places the editor, and it only does so once renameEditor is set, so the call must
    // come after the editor is created.
    resized();
    editor.selectAll();

    // Focus is taken only while the strip is on screen. A hidden strip still opens the editor,
    // just without keyboard focus.
    if (isShowing())
        editor.grabKeyboardFocus();
}

void PresetNavStrip::commitRename()
{
    if (renameEditor == nullptr)
        return;

    // Trimmed, so a name of only spaces counts as empty. The editor then closes with the old name
    // kept and no callback made.
    const auto text = renameEditor->getText().trim();

    if (text.isNotEmpty())
    {
        // The name is shown at once and the modified mark is dropped, ahead of whatever onRename
        // does.
        presetName = text;
        presetModified = false;
    }

    closeRenameEditor();

    // Last, once the editor is gone: a commit that the owner's reaction might trigger again finds nothing to do.
    if (text.isNotEmpty())
        juce::NullCheckedInvocation::invoke (onRename, text);
}

void PresetNavStrip::cancelRename()
{
    // Cancelling discards the typed text; the name and the modified mark stay as they were, and no
    // callback is made.
    closeRenameEditor();
}

void PresetNavStrip::closeRenameEditor()
{
    if (renameEditor == nullptr)
        return;

    inlineEditor::close (renameEditor);
    // Re-laying out and repainting brings back the painted name that was hidden while the editor
    // was open.
    resized();
    repaint();
}
} // namespace vantles::ui::widgets
