/*
 * Replays each fuzz target's kept inputs as an ordinary test, so the seed corpus and every past
 * failure run on each build without a fuzzer. keptInputs gathers one target's files from the
 * corpus and regressions folders under VANTLES_FUZZ_FOLDER. The FuzzCorpus suite gets one instance
 * per entry of vantles::fuzz::targets, named after it. Each instance feeds every file to the
 * target's run and expects an empty string back.
 */
#include "FuzzTargets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace
{
// Every input kept for a target: its seed corpus and the inputs that once failed.
std::vector<juce::File> keptInputs (const char* target)
{
    std::vector<juce::File> files;

    for (const auto* folder : { "corpus", "regressions" })
        for (const auto& file : juce::File (VANTLES_FUZZ_FOLDER).getChildFile (folder).getChildFile (target)
                                    .findChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, false))
            files.push_back (file);

    // Sorting gives the same order on every machine, whatever order the file system lists the
    // files in.
    std::sort (files.begin(), files.end());
    return files;
}

class FuzzCorpus : public ::testing::TestWithParam<vantles::fuzz::NamedTarget>
{
};
} // namespace

namespace vantles::fuzz
{
// Found by argument-dependent lookup, so gtest prints a parameter by its name rather than as raw
// bytes.
void PrintTo (const NamedTarget& target, std::ostream* stream)
{
    *stream << target.name;
}
} // namespace vantles::fuzz

TEST_P (FuzzCorpus, EveryKeptInputPasses)
{
    const auto& target = GetParam();
    const auto inputs = keptInputs (target.name);
    // A target with no kept inputs fails here instead of passing with nothing checked.
    EXPECT_FALSE (inputs.empty());

    for (const auto& input : inputs)
    {
        SCOPED_TRACE (input.getFullPathName());
        juce::MemoryBlock data;
        ASSERT_TRUE (input.loadFileAsData (data));
        // run reports a fault as text, so an empty String means the input passed; the trace above
        // names the file.
        EXPECT_EQ (target.run (static_cast<const std::uint8_t*> (data.getData()), data.getSize()), juce::String());
    }
}

INSTANTIATE_TEST_SUITE_P (Targets, FuzzCorpus, ::testing::ValuesIn (vantles::fuzz::targets),
                          [] (const auto& testInfo) { return std::string (testInfo.param.name); });
