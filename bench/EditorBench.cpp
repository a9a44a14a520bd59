// How much the editor costs to draw and to keep open.
//
//   xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" tools/with-x11-atoms.sh build/bench/EditorBench [standalone program]
//
// 1. Painting: the whole editor painted into an image at 100 % and 150 % with a factory preset and a held note; then
//    the repaint of each area that changes while a note plays (the scope, the LFO preview, the footer's status
//    line), painted as the window does it: through the peer, clipped to the area, into an ARGB image.
// 2. CPU share of one core over 10 seconds each, read from /proc, in the application's own message loop: an empty
//    JUCE window (what JUCE itself costs: on Linux every window wakes at the display's refresh rate), then the editor
//    in a window alone, then with a thread playing the processor in real time (48 kHz, 512-sample blocks) with no
//    note and with a note held; the message thread (the editor) and the playing thread are shown apart.
// 3. With a standalone program given: its CPU share over 10 seconds while it sits idle on the display.

#include "../tests/TemporaryHome.h"
#include "PlayingEditor.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

namespace
{
constexpr double measureSeconds = 10.0;
constexpr int presetNumber = 5; // "murk"
constexpr int heldNote = 45;

/** User plus system CPU seconds of a process, or of one thread when a thread id is given. */
double cpuSeconds (long pid, long tid = 0)
{
    const auto path = tid != 0 ? juce::String ("/proc/") + juce::String (pid) + "/task/" + juce::String (tid) + "/stat"
                               : juce::String ("/proc/") + juce::String (pid) + "/stat";
    const auto text = juce::File (path).loadFileAsString();
    // The fields after the command name, which ends with the last ')': state is field 3, utime 14, stime 15.
    const auto fields = juce::StringArray::fromTokens (text.fromLastOccurrenceOf (")", false, false), " ", {});
    const auto ticks = fields[11].getLargeIntValue() + fields[12].getLargeIntValue();
    return (double) ticks / (double) ::sysconf (_SC_CLK_TCK);
}

void runMessages (double seconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (juce::roundToInt (seconds * 1000.0));
}

double medianMilliseconds (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    return values[values.size() / 2];
}

void timePainting (vantles::ui::Editor& editor, float scale)
{
    editor.applyScale (scale);
    runMessages (0.5);

    juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
    std::vector<double> times;

    for (auto run = 0; run < 60; ++run)
    {
        juce::Graphics g (image);
        const auto start = juce::Time::getMillisecondCounterHiRes();
        editor.paintEntireComponent (g, true);
        times.push_back (juce::Time::getMillisecondCounterHiRes() - start);
    }

    times.erase (times.begin(), times.begin() + 10); // warm-up
    std::printf ("paint %3d %%  %4d x %4d  median %6.2f ms  fastest %6.2f ms\n", juce::roundToInt (scale * 100.0f),
                 editor.getWidth(), editor.getHeight(), medianMilliseconds (times), *std::min_element (times.begin(), times.end()));
}

/** One repaint of the area as the window paints it: the whole editor clipped to the area, grain included. */
void timeRepaint (vantles::ui::Editor& editor, juce::Component& component, juce::Rectangle<int> localArea,
                  const char* name)
{
    auto* peer = editor.getPeer();
    const auto area = editor.getLocalArea (&component, localArea);
    juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
    std::vector<double> times;

    for (auto run = 0; run < 210; ++run)
    {
        juce::LowLevelGraphicsSoftwareRenderer context (image, {}, juce::RectangleList<int> (area));
        const auto start = juce::Time::getMillisecondCounterHiRes();
        peer->handlePaint (context);
        times.push_back (juce::Time::getMillisecondCounterHiRes() - start);
    }

    times.erase (times.begin(), times.begin() + 10); // warm-up
    std::printf ("  repaint %-14s %4d x %4d  median %6.3f ms  fastest %6.3f ms\n", name, area.getWidth(),
                 area.getHeight(), medianMilliseconds (times), *std::min_element (times.begin(), times.end()));
}

void timeRepaints (vantles::ui::Editor& editor)
{
    auto& scope = *editor.canvasView->filterPanel->scope;
    auto& preview = *editor.canvasView->lfoCard->preview;
    auto& footer = editor.footer;
    timeRepaint (editor, scope, scope.getLocalBounds(), "scope");
    timeRepaint (editor, preview, preview.getLocalBounds(), "LFO preview");
    timeRepaint (editor, footer, footer.getLocalBounds().removeFromRight (300), "footer status");
}

/** CPU shares of this process and of each of its threads over one stretch of the message loop. */
class Stretch
{
public:
    Stretch() : processBefore (cpuSeconds (pid)), threadsBefore (threadTimes()) {}

    void print (const char* label) const
    {
        const auto wall = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
        std::printf ("%-32s process %5.2f %%  (", label, 100.0 * (cpuSeconds (pid) - processBefore) / wall);

        // By thread name: the message thread carries the program's name.
        std::map<juce::String, double> shares;

        for (const auto& [tid, after] : threadTimes())
            if (const auto found = threadsBefore.find (tid); found != threadsBefore.end())
                shares[after.first] += 100.0 * (after.second - found->second.second) / wall;

        auto first = true;

        for (const auto& [name, share] : shares)
        {
            if (share >= 0.05)
            {
                std::printf ("%s%s %.2f %%", first ? "" : ", ", name.toRawUTF8(), share);
                first = false;
            }
        }

        std::printf (")\n");
    }

private:
    using Times = std::map<long, std::pair<juce::String, double>>; // thread id: name, CPU seconds

    Times threadTimes() const
    {
        Times times;

        for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc/self/task"), false, "*",
                                                                 juce::File::findDirectories))
        {
            const auto tid = (long) entry.getFile().getFileName().getLargeIntValue();
            const auto name = entry.getFile().getChildFile ("comm").loadFileAsString().trim();
            times[tid] = { tid == pid ? juce::String ("message thread") : name, cpuSeconds (pid, tid) };
        }

        return times;
    }

    const long pid = (long) ::getpid();
    const double processBefore;
    const Times threadsBefore;
    const double start = juce::Time::getMillisecondCounterHiRes();
};

/** Runs set-ups one after the other inside the application's message loop (JUCE's modal loop polls every
    millisecond, which would swamp what is measured), each measured for ten seconds, then ends the loop. */
class Stretches : private juce::Timer
{
public:
    struct Step
    {
        const char* label;
        std::function<void()> setUp;
    };

    explicit Stretches (std::vector<Step> stepsToRun) : steps (std::move (stepsToRun)) { startTimer (1000); }

private:
    void timerCallback() override
    {
        // Each step: set up, settle for a second (first paint, windows mapped), then measure.
        if (settling)
        {
            settling = false;
            current = std::make_unique<Stretch>();
            startTimer (juce::roundToInt (measureSeconds * 1000.0));
            return;
        }

        if (current != nullptr)
            current->print (steps[next - 1].label);

        if (next == steps.size())
        {
            stopTimer();
            juce::MessageManager::getInstance()->stopDispatchLoop();
            return;
        }

        steps[next++].setUp();
        settling = true;
        startTimer (1000);
    }

    std::vector<Step> steps;
    size_t next = 0;
    bool settling = false;
    std::unique_ptr<Stretch> current;
};

void measureStandalone (const juce::String& program)
{
    pid_t pid = 0;
    std::vector<char> path (program.toRawUTF8(), program.toRawUTF8() + program.getNumBytesAsUTF8() + 1);
    char* arguments[] = { path.data(), nullptr };

    if (::posix_spawn (&pid, path.data(), nullptr, nullptr, arguments, environ) != 0)
    {
        std::printf ("standalone: could not start %s\n", program.toRawUTF8());
        return;
    }

    juce::Thread::sleep (3000); // started, window shown, first paint done
    const auto before = cpuSeconds (pid);
    const auto start = juce::Time::getMillisecondCounterHiRes();
    juce::Thread::sleep (juce::roundToInt (measureSeconds * 1000.0));
    const auto wall = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
    std::printf ("%-32s process %5.2f %%\n", "standalone program, idle", 100.0 * (cpuSeconds (pid) - before) / wall);

    ::kill (pid, SIGINT);
    ::waitpid (pid, nullptr, 0);
}
/** A window with nothing in it: what JUCE's own window costs. */
struct EmptyWindow : juce::Component
{
    EmptyWindow() { setSize (1100, 680); }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
};
} // namespace

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const vantles::test::TemporaryHome home; // the editor writes its scale; never into the user's settings

    if (! vantles::bench::PlayingEditor::hasDisplay())
    {
        std::fprintf (stderr, "EditorBench needs a display: run it under xvfb-run\n");
        return 1;
    }

    vantles::bench::PlayingEditor playing (presetNumber);
    auto& editor = playing.editor;
    auto& player = playing.player;

    // Painting times with the scope and the previews moving.
    player.start (heldNote);
    runMessages (1.0);
    timePainting (editor, 1.0f);
    timeRepaints (editor);
    timePainting (editor, 1.5f);
    timeRepaints (editor);
    editor.applyScale (1.0f);

    player.stop();
    editor.removeFromDesktop();

    EmptyWindow empty;
    const Stretches stretches ({
        { "empty JUCE window (baseline)", [&] { empty.addToDesktop (0); empty.setVisible (true); } },
        { "editor at 100 %, no audio", [&] { empty.removeFromDesktop(); editor.addToDesktop (0); editor.setVisible (true); } },
        { "editor at 100 %, playing, idle", [&] { player.start (std::nullopt); } },
        { "editor at 100 %, a note held", [&] { player.start (heldNote); } },
    });
    juce::MessageManager::getInstance()->runDispatchLoop();
    player.stop();
    editor.removeFromDesktop(); // the standalone program is measured alone

    if (argc > 1)
        measureStandalone (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]).getFullPathName());

    return 0;
}
