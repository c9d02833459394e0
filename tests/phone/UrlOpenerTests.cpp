// The desktop's link opener hands a link to the system's opener as one
// argument, without a shell, and refuses what is not a web or mail link of URL
// characters. The system's opener is played by a small fake program that
// writes down the arguments it was given.
#include "platform/phone/DesktopUrlOpener.h"
#include "platform/stage/core/Log.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <stdlib.h>

using Phone::DesktopUrlOpener;

namespace
{
// A small shell script in a temporary directory of its own stands in for the system's opener. A
// test passes the script's path to DesktopUrlOpener, opens a link, waits for the started program
// to end, and then reads what the script wrote into the args file. A missing args file therefore
// means that the script never ran.
struct FakeOpener
{
    std::filesystem::path dir, program, args, marker;

    FakeOpener()
    {
        // mkdtemp overwrites the six X characters in place, so it needs a writable buffer and not
        // a literal.
        std::string tmpl = (std::filesystem::temp_directory_path() / "voxmire-opener-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
        program = dir / "fake-opener";
        args = dir / "args";
        marker = dir / "ran";
        // Writes its argument count and each argument on a line of its own.
        std::ofstream(program) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << args.string() << "'\n";
        // A newly written file has no execute permission and could not be started without this.
        // The temporary stream above is already closed here, so the script is complete on disk
        // before anything runs it.
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    }
    ~FakeOpener()
    {
        // With an error code the removal does not throw; an exception leaving a destructor would
        // end the whole test run.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // The first element is the argument count and the arguments follow. If the script never ran,
    // the file cannot be opened and the result is empty.
    std::vector<std::string> Arguments() const
    {
        std::ifstream in(args);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};
} // namespace

TEST(UrlOpener, ALinkWithAmpersandsAndQuestionMarksReachesTheOpenerAsOneArgument)
{
    FakeOpener fake;
    DesktopUrlOpener opener(fake.program.string());
    const std::string link = "mailto:feedback@tavrik.games?subject=Voxmire%20User%20Message&body=a%26b%3F%20c;d=1";
    ASSERT_TRUE(opener.OpenURL(link));
    // The script runs as a separate process, so the wait has to come before its file is read.
    EXPECT_EQ(opener.WaitForPrograms(), 1);
    // The leading "1" is the script's own argument count. A shell would have cut the link at its &
    // and ; characters.
    EXPECT_EQ(fake.Arguments(), (std::vector<std::string>{"1", link}));
    EXPECT_EQ(opener.Opened(), std::vector<std::string>{link});
}

TEST(UrlOpener, WhatIsNotAWebOrMailLinkOfUrlCharactersStartsNothing)
{
    FakeOpener fake;
    // If a shell ever ran one of the links below, this command would create the marker file.
    const std::string touch = "touch " + fake.marker.string();
    // The cases cover missing or foreign schemes, option-like text, shell syntax, broken percent
    // escapes, bytes outside ASCII and excessive length. The string with a zero byte needs its
    // length spelled out, 20 characters up to the last slash plus 3, because construction from a
    // plain literal would stop at the zero.
    const std::vector<std::string> refused = {
        "",
        "https://",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "--help",
        "-https://example.com",
        "https://example.com/$(" + touch + ")",
        "https://example.com/`" + touch + "`",
        "https://example.com/a b",
        "https://example.com/a\n" + touch,
        "https://example.com/'a'",
        "https://example.com/\"a\"",
        "https://example.com/a|" + touch,
        "https://example.com/a>b",
        "https://example.com/%zz",
        "https://example.com/%4",
        "https://example.com/\xC3\xA9",
        std::string("https://example.com/a\0b", 23),
        "https://example.com/" + std::string(9000, 'a'),
    };
    DesktopUrlOpener opener(fake.program.string());
    for (const auto& link : refused)
    {
        EXPECT_FALSE(DesktopUrlOpener::IsAcceptable(link)) << link;
        EXPECT_FALSE(opener.OpenURL(link)) << link;
    }
    EXPECT_EQ(opener.WaitForPrograms(), 0);
    // Checked after the wait, so a program started by mistake would have had time to leave its
    // file.
    EXPECT_FALSE(std::filesystem::exists(fake.args));
    EXPECT_FALSE(std::filesystem::exists(fake.marker));
    EXPECT_TRUE(opener.Opened().empty());
}

TEST(UrlOpener, WithoutAProgramALinkIsOnlyRecordedAndAMissingProgramIsReported)
{
    DesktopUrlOpener recorder;
    EXPECT_TRUE(recorder.OpenURL("https://play.google.com/store/apps/details?id=com.tavrik.voxmire.game"));
    EXPECT_EQ(recorder.Opened().size(), 1u);

    // Drops what was logged so far, so that only a line from the failed start can satisfy the
    // search below.
    Stage::Log::Take();
    DesktopUrlOpener missing("voxmire-no-such-opener-program");
    EXPECT_FALSE(missing.OpenURL("https://example.com/"));
    bool reported = false;
    for (const auto& line : Stage::Log::Take())
        reported = reported || line.text.find("could not be started") != std::string::npos;
    EXPECT_TRUE(reported);
}
