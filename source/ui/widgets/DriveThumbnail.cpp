/*
 * Draws the drive stage's transfer curve from the engine's own shape functions, using the current
 * "drive" and "driveMode" values. The user can change the drive by dragging vertically, or by
 * typing a decibel value after a double-click. The watches on both parameters only request a
 * repaint, and paint rebuilds the curve from the live values each time. A drag holds one host
 * change gesture from mouseDown until endDrag. The inline field's commit writes one value through
 * setAsGesture and then closes the field.
 */
#include "ui/widgets/DriveThumbnail.h"

#include "engine/DriveStage.h"
#include "engine/FastMaths.h"
#include "ui/Palette.h"
#include "ui/widgets/InlineEditor.h"
#include "ui/widgets/ParameterValues.h"
#include "ui/widgets/SampledPolyline.h"
#include "ui/widgets/WellFrame.h"

#include <algorithm>
#include <cmath>

namespace vantles::ui::widgets
{
DriveThumbnail::DriveThumbnail (juce::AudioProcessorValueTreeState& state)
    : driveParam (state.getParameter ("drive"))
    , modeParam (state.getParameter ("driveMode"))
{

    // A missing parameter gets no watch; the picture then uses the fallbacks in plainDrive and
    // shownMode.
    for (auto* parameter : { driveParam, modeParam })
        if (parameter != nullptr)
            watches.push_back (std::make_unique<ParameterWatch> (*parameter, [this] { repaint(); }));

    setSize (160, 36);
    setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
}

DriveThumbnail::~DriveThumbnail()
{
    // The watches are dropped first so their callbacks stop reaching this object; then any open
    // field is closed and an unfinished drag gesture is ended.
    watches.clear();
    inlineEditor::close (editor);
    endDrag();
}

float DriveThumbnail::transferCurve (int mode, float x, float gain)
{
    switch (mode)
    {
        case 0:
            // The engine's soft stage peaks at tanh (g) / g; the picture divides that back out.
            return engine::softDriveShape (gain, x) / engine::softDriveShape (gain, 1.0f);
        case 1: return engine::diodeDriveShape (gain, x);
        case 2:
            // A steady input: the anti-aliased fold reduces to the plain curve.
            return engine::foldDriveShape (gain, x, x, [] (float angle) { return engine::fastCos (angle); });
        // Any other mode draws the identity line.
        default: return x;
    }
}

float DriveThumbnail::plainDrive() const
{
    // Without a drive parameter this is 0 dB, which curvePath turns into a gain of 1.
    return driveParam != nullptr ? parameterValues::plainValue (*driveParam) : 0.0f;
}

int DriveThumbnail::shownMode() const
{
    // A mode outside the list draws as the nearest shape rather than as a straight line.
    return modeParam != nullptr ? juce::jlimit (0, 2, (int) std::round (parameterValues::plainValue (*modeParam))) : 0;
}

juce::Path DriveThumbnail::curvePath() const
{
    // A 4-pixel inset on each side; a component 8 pixels or smaller leaves no plot.
    const auto pw = (float) std::max (getWidth() - 8, 0);
    const auto ph = (float) std::max (getHeight() - 8, 0);

    if (pw <= 0.0f || ph <= 0.0f)
        return {};

    // Decibels to linear gain, held at 1 or more: 20 dB gives 10, and -6 dB gives 1.
    const auto gain = std::max (std::pow (10.0f, plainDrive() / 20.0f), 1.0f);
    const auto mode = shownMode();
    // cy is the vertical centre of the inset area; an output of ±1 reaches 45% of the plot height
    // above or below it, keeping the curve off the frame.
    const auto cy = ph * 0.5f + 4.0f;

    return sampledPolyline (
        numCurvePoints,
        [&] (float t)
        {
            // The input is x = 2t - 1, so t = 0 gives -1, t = 0.5 gives 0 and t = 1 gives +1,
            // placed at 4 + pw * t.
            const auto y = transferCurve (mode, 2.0f * t - 1.0f, gain);
            // Outputs are clamped to ±1 before scaling, so a shape that overshoots flattens at the
            // edge rather than leaving the well.
            return juce::Point<float> { pw * t + 4.0f, cy - ph * 0.45f * juce::jlimit (-1.0f, 1.0f, y) };
        });
}

void DriveThumbnail::paint (juce::Graphics& g)
{
    paintWellFrame (g, getLocalBounds(), 2.0f);

    const auto path = curvePath();

    // No room for a plot: only the frame is drawn.
    if (path.isEmpty())
        return;

    g.setColour (palette::signal);
    g.strokePath (path, juce::PathStrokeType (1.5f));

    // The zero line goes over the curve.
    const auto pw = (float) (getWidth() - 8);
    const auto cy = (float) (getHeight() - 8) * 0.5f + 4.0f;
    g.setColour (palette::textSecondary.withAlpha ((juce::uint8) 102));
    g.fillRect (juce::Rectangle<float> (4.0f, cy, pw, 0.5f));
}

void DriveThumbnail::mouseDown (const juce::MouseEvent& event)
{
    if (driveParam == nullptr)
        return;

    // A press arriving while a drag is still marked open ends that gesture first, so begin and end
    // calls stay paired.
    endDrag();
    dragging = true;
    dragStartY = event.getPosition().y;
    // The start value is normalised 0..1, the same units the drag formula works in.
    dragStartValue = driveParam->getValue();
    driveParam->beginChangeGesture();
}

void DriveThumbnail::mouseDrag (const juce::MouseEvent& event)
{
    if (! dragging || driveParam == nullptr)
        return;

    // Upward raises; 200 pixels span the whole range.
    const auto value = (double) dragStartValue + (double) (dragStartY - event.getPosition().y) / pixelsForFullRange;
    // Example: 50 pixels up from a start of 0.4 gives 0.4 + 50 / 200 = 0.65; the result is clamped
    // to 0..1.
    driveParam->setValueNotifyingHost ((float) juce::jlimit (0.0, 1.0, value));
}

void DriveThumbnail::mouseUp (const juce::MouseEvent&)
{
    endDrag();
}

void DriveThumbnail::endDrag()
{
    // Makes repeated calls harmless, since mouseDown, mouseUp and the destructor all call this.
    if (! dragging)
        return;

    dragging = false;

    if (driveParam != nullptr)
        driveParam->endChangeGesture();
}

void DriveThumbnail::mouseDoubleClick (const juce::MouseEvent&)
{
    if (driveParam == nullptr)
        return;

    inlineEditor::close (editor);
    // Any earlier field is closed first; the new one shows the drive in decibels to one decimal
    // place, inset 4 pixels at the sides and 6 at the top.
    editor = inlineEditor::open (
        *this, juce::String (plainDrive(), 1), { 4, 6, std::max (getWidth() - 8, 0), std::max (getHeight() - 12, 0) },
        [this] { commitInlineEdit(); }, [this] { cancelInlineEdit(); });
}

void DriveThumbnail::commitInlineEdit()
{
    if (editor != nullptr && driveParam != nullptr)
    {
        const auto& range = driveParam->getNormalisableRange();
        const auto typed = inlineEditor::typedNumber (editor->getText());
        // Typed decibels are clamped to the parameter's range before conversion, so a value past
        // either end writes that end.
        const auto decibels = juce::jlimit ((double) range.start, (double) range.end, typed);
        parameterValues::setAsGesture (*driveParam, range.convertTo0to1 ((float) decibels));
    }

    // The field is closed and the view repainted whether or not a value was written.
    cancelInlineEdit();
}

void DriveThumbnail::cancelInlineEdit()
{
    inlineEditor::close (editor);
    // Repaints so the curve reflects any committed value once the field is gone.
    repaint();
}
} // namespace vantles::ui::widgets
