/*
 * Renders the full single-canvas editor view. Each picture gets its own look-and-feel, processor
 * and view at the editor's 1100 by 568 size. It may load a named embedded factory preset and run a
 * set-up callback, then lets the view settle before writing it. The section covers the default
 * sound, two presets, and the matrix button hovered and pressed.
 */
#include "Gallery.h"
#include "SoundPanels.h"

#include "processor/VantlesAudioProcessor.h"
#include "ui/Palette.h"
#include "ui/SingleCanvasView.h"
#include "ui/VantlesLookAndFeel.h"

using namespace vantles::ui;
namespace soundPanels = vantles::gallery::soundPanels;

namespace
{
/** Paints the whole canvas at the editor's size: in the default sound, or after the factory preset is loaded. */
void writeCanvas (vantles::gallery::Writer& w, const juce::String& name, const char* preset,
                  std::function<void (views::SingleCanvasView&)> setUp = {})
{
    VantlesLookAndFeel lookAndFeel;
    VantlesAudioProcessor processor;
    views::SingleCanvasView canvas (processor);
    canvas.setLookAndFeel (&lookAndFeel);
    canvas.setSize (1100, 568);

    // A null preset keeps the processor's default sound.
    if (preset != nullptr)
        soundPanels::loadFactoryPreset (processor, preset);

    if (setUp)
        setUp (canvas);

    // Settling comes after both the preset and the set-up callback, so the picture shows their
    // result.
    soundPanels::settle (canvas);
    w.write (canvas, name, palette::background);
    // The look-and-feel is unhooked before the locals go out of scope.
    canvas.setLookAndFeel (nullptr);
}
} // namespace

static vantles::gallery::Section
    canvasSection ("canvas",
                   [] (vantles::gallery::Writer& w)
                   {
                       writeCanvas (w, "canvas-default", nullptr);
                       writeCanvas (w, "canvas-mover", "mover_xml");
                       writeCanvas (w, "canvas-acid", "acid_xml");

                       writeCanvas (w, "canvas-matrix-button-hovered", nullptr,
                                    [] (views::SingleCanvasView& canvas)
                                    { canvas.matrixButton->setState (juce::Button::buttonOver); });
                       writeCanvas (w, "canvas-matrix-button-pressed", nullptr,
                                    [] (views::SingleCanvasView& canvas)
                                    { canvas.matrixButton->setState (juce::Button::buttonDown); });
                   });
