/*
 * Checks which links DesktopLinkOpener agrees to open and how it hands them to the program that
 * opens them. The first tests use Record mode, where accepted links are only remembered, and
 * compare OpenURL with LinkRefusal and the log. The SpawnedOpener tests start a small shell script
 * in place of the real opener. A started opener runs on its own, so its exit status is known only
 * after Reap has collected it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/base/log.h"
#include "platform/services/desktop_link_opener.h"
#include "tests/platform/io/temp_dir.h"

namespace vtr {
namespace {

struct LinkCase {
    std::string link;
    bool accepted;
};

// The refused links cover other schemes, blanks and control characters, non-ASCII letters, a
// lacking host, text before the scheme and excessive length. The NUL case is given its length, 20
// characters plus NUL and "x" making 22, or the literal would end early and be accepted.
const LinkCase kLinks[] = {
    {"https://example.com/vantor", true},
    {"http://example.com", true},
    {"HTTPS://Example.com/Path?q=1#top", true},
    {"hTtP://example.com:8080/", true},
    {"https://example.com/a;b&c|d$(e)`f`", true},  // odd characters stay inside the one argument
    {"file:///etc/passwd", false},
    {"javascript:alert(1)", false},
    {"ftp://example.com/file", false},
    {"mailto:someone@example.com", false},
    {"https://example.com/a b", false},
    {"https://example.com/a\nb", false},
    {"https://example.com/\tx", false},
    {std::string("https://example.com/\0x", 22), false},
    {"https://example.com/\x7F", false},
    {"https://ex\xC3\xA4mple.com", false},
    {"", false},
    {"https:", false},
    {"https:example.com", false},
    {"https://", false},
    {"https:///path", false},
    {"https://user@", false},
    {"https://:443/", false},
    {"-https://example.com", false},
    {"--help", false},
    {"xdg-open", false},
    {"https://example.com/" + std::string(3000, 'a'), false},
};

TEST(LinkOpener, OpensOnlyWebLinksAndWarnsOnceForEveryOtherLink) {
    DesktopLinkOpener opener(DesktopLinkOpener::Mode::Record);
    std::vector<std::string> accepted;
    for (const LinkCase& link : kLinks) {
        SCOPED_TRACE(link.link);
        // A fresh capture for each link, so the warning count below belongs to this link alone.
        Log::Capture log;
        EXPECT_EQ(opener.OpenURL(link.link), link.accepted);
        // LinkRefusal returns the reason as text, and an empty text means the link is fine. It
        // must agree with OpenURL for every entry.
        EXPECT_EQ(LinkRefusal(link.link).empty(), link.accepted);
        EXPECT_EQ(log.CountAt(LogLevel::Warning), link.accepted ? 0 : 1);
        if (link.accepted) accepted.push_back(link.link);
    }
    EXPECT_EQ(opener.Opened(), accepted);
    // Record mode starts nothing.
    EXPECT_EQ(opener.Running(), 0u);
}

TEST(LinkOpener, AWarningQuotesTheLinkWithoutItsControlCharacters) {
    DesktopLinkOpener opener(DesktopLinkOpener::Mode::Record);
    Log::Capture log;
    // Written out raw, the line break would let the link start a log line of its own, so the
    // warning has to show it as \x0D\x0A.
    EXPECT_FALSE(opener.OpenURL("file:///x\r\nVANTOR WARNING"));
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].text.find('\n'), std::string::npos);
    EXPECT_NE(log.Entries()[0].text.find("\\x0D\\x0A"), std::string::npos);
}

class SpawnedOpener : public ::testing::Test {
protected:
    // A stand-in opener that writes its arguments, one per line, and exits with STATUS.
    std::string MakeOpener(int status) {
        const std::filesystem::path script = temp_ / "opener";
        // The quoted "$@" keeps each argument whole, so a link that had been split would show up
        // as several lines.
        testing::WriteText(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                                       (temp_ / "args").string() + "\"\nexit " + std::to_string(status) +
                                       "\n");
        // The file is written without execute permission, and the opener could not be started
        // without it.
        EXPECT_EQ(chmod(script.c_str(), 0755), 0);
        return script.string();
    }

    // Collects the opener, waiting at most 10 s of real time.
    static void WaitForExit(DesktopLinkOpener& opener) {
        // Running drops only when Reap notices the exit, so the loop has to call it between the
        // waits. A failed ASSERT here leaves this helper but not the calling test.
        for (int i = 0; i < 1000 && opener.Running() > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            opener.Reap();
        }
        ASSERT_EQ(opener.Running(), 0u);
    }

    testing::TempDir temp_;
};

TEST_F(SpawnedOpener, TheLinkIsTheOpenersOneArgumentAndNoShellReadsIt) {
    DesktopLinkOpener opener(DesktopLinkOpener::Mode::StartOpener, MakeOpener(0));
    // A link with a real space is refused, so the blank a shell command needs is spelled ${IFS}.
    const std::string link =
        "https://example.com/a;touch${IFS}" + (temp_ / "pwned").string() + "$(id)`id`&x=|y";
    Log::Capture log;
    ASSERT_TRUE(opener.OpenURL(link));
    EXPECT_EQ(opener.Running(), 1u);
    WaitForExit(opener);
    // One line, equal to the link, proves that a single argument arrived with nothing expanded.
    EXPECT_EQ(testing::ReadText(temp_ / "args"), link + "\n");
    EXPECT_FALSE(std::filesystem::exists(temp_ / "pwned"));
    EXPECT_EQ(log.CountAt(LogLevel::Warning), 0);
}

TEST_F(SpawnedOpener, AnOpenerThatFailsOrIsMissingIsAWarning) {
    DesktopLinkOpener failing(DesktopLinkOpener::Mode::StartOpener, MakeOpener(3));
    Log::Capture log;
    // True although the script will exit with 3: OpenURL reports only whether the opener was
    // started.
    ASSERT_TRUE(failing.OpenURL("https://example.com"));
    WaitForExit(failing);
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "exit status 3"), 1);

    DesktopLinkOpener missing(DesktopLinkOpener::Mode::StartOpener, (temp_ / "no-such-opener").string());
    // Here the start itself fails, so the caller learns at once and there is no process left to
    // collect.
    EXPECT_FALSE(missing.OpenURL("https://example.com"));
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "could not be started"), 1);
    EXPECT_EQ(missing.Running(), 0u);
}

}  // namespace
}  // namespace vtr
