// The program at a real terminal: the screen is cleared where that helps,
// the pause waits for exactly one key without echoing it, the terminal
// settings are given back as they were found however the pause ends, and a
// terminal that hangs up ends the input.

#include "pty_session.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;

const std::string clear = "\x1b[H\x1b[2J\x1b[3J";
const std::string menu_prompt = "premi invio...";
const std::string pause_prompt = "Premi un tasto per continuare . . . ";

int count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// The pause prompt is written before the terminal is switched to single
// keys: wait for the switch.
termios settings_while_waiting(const PtySession& session)
{
    termios now = session.settings();
    for (int tries = 0; tries < 2000 && (now.c_lflag & ICANON); ++tries) {
        std::this_thread::sleep_for(10ms);
        now = session.settings();
    }
    return now;
}

class Terminal : public ::testing::Test {
protected:
    PtySession session{COMPLESSI_BINARY};
    termios found = session.settings();

    termios settings_while_waiting() { return ::settings_while_waiting(session); }

    // From the menu to the pause after an invalid choice.
    void reach_pause()
    {
        ASSERT_TRUE(session.read_until(menu_prompt)) << session.screen();
        pause_from_menu();
    }

    void pause_from_menu()
    {
        session.type("x\r");
        ASSERT_TRUE(session.read_until(pause_prompt)) << session.screen();
        settings_while_waiting();
    }

    void expect_settings_as_found()
    {
        EXPECT_TRUE(same_settings(session.settings(), found));
    }
};

TEST_F(Terminal, ClearsTheScreenBeforeTheMenu)
{
    ASSERT_TRUE(session.read_until(menu_prompt));
    EXPECT_EQ(session.screen().substr(0, clear.size()), clear);
    EXPECT_EQ(count(session.screen(), "\f"), 0);
}

TEST_F(Terminal, PauseWaitsForOneKeyWithoutEchoAndGivesTheTerminalBack)
{
    reach_pause();
    termios waiting = settings_while_waiting();
    EXPECT_EQ(waiting.c_lflag & (ICANON | ECHO), 0u);
    EXPECT_NE(waiting.c_lflag & ISIG, 0u) << "Ctrl-C must still interrupt";
    EXPECT_TRUE(session.quiet_for(300ms)) << "the pause did not wait";

    session.type("k");
    ASSERT_TRUE(session.read_until(menu_prompt));
    // Only the line break after the prompt, then the next screen: no echo.
    EXPECT_EQ(session.screen().substr(0, 2 + clear.size()), "\r\n" + clear);
    expect_settings_as_found();
}

TEST_F(Terminal, ExitLeavesTheTerminalAsItWasFound)
{
    ASSERT_TRUE(session.read_until(menu_prompt));
    session.type("e\r");
    ASSERT_TRUE(session.read_until(pause_prompt));
    EXPECT_NE(session.screen().find("Fine del programma"), std::string::npos);
    session.type(" ");
    EXPECT_EQ(session.next_event(), "exited 0");
    expect_settings_as_found();
}

// Keys that send several bytes are one press: none of their bytes may reach
// the menu, where they would be read as a choice.
TEST_F(Terminal, AMultiByteKeyAtThePauseIsOnePress)
{
    const std::string keys[] = {"\x1b[A", "\x1bOP", "\x1b[15~", "\xc3\xa8"};
    ASSERT_TRUE(session.read_until(menu_prompt));
    for (const std::string& key : keys) {
        pause_from_menu();
        session.type(key);
        ASSERT_TRUE(session.read_until(menu_prompt));
    }
    session.type("e\r");
    ASSERT_TRUE(session.read_until(pause_prompt));
    EXPECT_NE(session.screen().find("Fine del programma"), std::string::npos)
        << "a byte of the key reached the menu";
    session.type("\r");
    EXPECT_EQ(session.next_event(), "exited 0");
    expect_settings_as_found();
}

TEST_F(Terminal, CtrlCDuringThePauseRestoresTheTerminal)
{
    reach_pause();
    session.type("\x03");
    EXPECT_EQ(session.next_event(), "signaled " + std::to_string(SIGINT));
    expect_settings_as_found();
}

TEST_F(Terminal, CtrlDOnAnEmptyLineEndsTheProgram)
{
    ASSERT_TRUE(session.read_until(menu_prompt));
    session.type("\x04");
    EXPECT_EQ(session.next_event(), "exited 0");
    expect_settings_as_found();
}

TEST_F(Terminal, TypedValuesAreEchoedAndTheResultShown)
{
    ASSERT_TRUE(session.read_until(menu_prompt));
    session.type("q\r");
    ASSERT_TRUE(session.read_until("valore di a1 = "));
    session.type("1\r");
    const std::pair<const char*, const char*> answers[] = {
        {"valore di b1 = ", "2\r"}, {"valore di a2 = ", "3\r"}, {"valore di b2 = ", "4\r"}};
    for (const auto& [prompt, value] : answers) {
        ASSERT_TRUE(session.read_until(prompt));
        session.type(value);
    }
    ASSERT_TRUE(session.read_until(pause_prompt));
    EXPECT_NE(session.screen().find("Il quoziente tra Z1 e Z2 e' = 0.44 +0.08i\r\n"),
              std::string::npos)
        << session.screen();
    EXPECT_EQ(session.screen().substr(0, 3), "4\r\n") << "the value typed is echoed";
    session.type("x");
    ASSERT_TRUE(session.read_until(menu_prompt));
    expect_settings_as_found();
}

} // namespace

namespace {

// Whatever ends the program during a pause, the terminal is given back
// first, and the program then ends the way that signal ends a program: the
// usual ones, those nobody expects (an alarm left by a parent, a user
// signal), the real-time ones, and a fault, which is handled in its handler.
TEST_F(Terminal, SignalsDuringThePauseRestoreTheTerminalFirst)
{
    std::vector<int> signals = {SIGTERM,  SIGHUP,   SIGQUIT, SIGUSR1, SIGALRM,
                                SIGRTMIN, SIGRTMAX, SIGSEGV, SIGABRT};
    // qemu's user-mode emulator keeps the host's last real-time signal for
    // itself: the program under it never receives SIGRTMAX.
    if (!std::string(COMPLESSI_EMULATOR).empty())
        std::erase(signals, SIGRTMAX);
    for (int signal : signals) {
        SCOPED_TRACE("signal " + std::to_string(signal));
        PtySession other{COMPLESSI_BINARY};
        termios before = other.settings();
        ASSERT_TRUE(other.read_until(menu_prompt));
        other.type("x\r");
        ASSERT_TRUE(other.read_until(pause_prompt));
        for (int tries = 0; tries < 2000 && (other.settings().c_lflag & ICANON); ++tries)
            std::this_thread::sleep_for(10ms);
        kill(other.pid(), signal);
        EXPECT_EQ(other.next_event(), "signaled " + std::to_string(signal));
        EXPECT_TRUE(same_settings(other.settings(), before)) << "signal " << signal;
    }
}

TEST(PauseSignals, SignalsThatDontEndTheProgramLeaveThePauseWaiting)
{
    PtyOptions hangup_ignored;
    hangup_ignored.hangup_ignored = true;
    // A window resized, and a hang-up the program was started to ignore.
    const std::pair<int, PtyOptions> cases[] = {{SIGWINCH, {}}, {SIGHUP, hangup_ignored}};
    for (const auto& [signal, options] : cases) {
        SCOPED_TRACE("signal " + std::to_string(signal));
        PtySession session{COMPLESSI_BINARY, options};
        ASSERT_TRUE(session.read_until(menu_prompt));
        session.type("x\r");
        ASSERT_TRUE(session.read_until(pause_prompt));
        settings_while_waiting(session);
        kill(session.pid(), signal);
        EXPECT_TRUE(session.quiet_for(300ms)) << "the pause did not wait";
        EXPECT_EQ(settings_while_waiting(session).c_lflag & (ICANON | ECHO), 0u);
        session.type("k");
        ASSERT_TRUE(session.read_until(menu_prompt));
    }
}

TEST_F(Terminal, CtrlBackslashDuringThePauseRestoresTheTerminal)
{
    reach_pause();
    session.type("\x1c");
    EXPECT_EQ(session.next_event(), "signaled " + std::to_string(SIGQUIT));
    expect_settings_as_found();
}

TEST_F(Terminal, CtrlZDuringThePauseRestoresTheTerminalAndWaitsAgainAfterwards)
{
    reach_pause();
    session.type("\x1a");
    ASSERT_EQ(session.next_event(), "stopped");
    expect_settings_as_found();

    session.resume();
    termios waiting = settings_while_waiting();
    EXPECT_EQ(waiting.c_lflag & (ICANON | ECHO), 0u) << "the pause waits again without echo";
    EXPECT_TRUE(session.quiet_for(200ms));
    session.type("k");
    ASSERT_TRUE(session.read_until(menu_prompt));
    EXPECT_EQ(session.screen().substr(0, 2 + clear.size()), "\r\n" + clear);
    expect_settings_as_found();
}

} // namespace

namespace {

// Screens are erased only where a user sits at a terminal that understands
// how: with input from a pipe nothing waits, and erasing would wipe each
// result as soon as it is shown.
TEST(ScreenErasing, APipeIntoATerminalShowsEveryScreenAndTheResult)
{
    PtyOptions options;
    options.piped_input = "q\n1 2 3 4\ne\n";
    PtySession session{COMPLESSI_BINARY, options};
    ASSERT_TRUE(session.read_until("Grazie per aver usato")) << session.screen();
    EXPECT_EQ(session.screen().find('\x1b'), std::string::npos);
    EXPECT_EQ(count(session.screen(), "\f"), 4) << "menu, quotient, menu, exit";
    EXPECT_NE(session.screen().find("Il quoziente tra Z1 e Z2 e' = 0.44 +0.08i\r\n"),
              std::string::npos);
    EXPECT_EQ(session.next_event(), "exited 0");
}

TEST(ScreenErasing, WithoutATerminalThatCanEraseScreensGetAFormFeedAndThePauseStillWaits)
{
    const std::vector<std::string> environments[] = {{"TERM=dumb"}, {}, {"TERM="}};
    for (const auto& environment : environments) {
        SCOPED_TRACE(environment.empty() ? "no TERM" : environment[0]);
        PtyOptions options;
        options.environment = environment;
        PtySession session{COMPLESSI_BINARY, options};
        termios found = session.settings();
        ASSERT_TRUE(session.read_until(menu_prompt));
        EXPECT_EQ(session.screen().substr(0, 1), "\f");
        session.type("x\r");
        ASSERT_TRUE(session.read_until(pause_prompt));
        EXPECT_EQ(settings_while_waiting(session).c_lflag & (ICANON | ECHO), 0u);
        EXPECT_TRUE(session.quiet_for(300ms)) << "the pause did not wait";
        session.type("k");
        ASSERT_TRUE(session.read_until(menu_prompt));
        session.type("e\r");
        ASSERT_TRUE(session.read_until(pause_prompt));
        session.type("k");
        EXPECT_EQ(session.next_event(), "exited 0");
        EXPECT_EQ(session.screen().find('\x1b'), std::string::npos);
        EXPECT_TRUE(same_settings(session.settings(), found));
    }
}

} // namespace

namespace {

// Waits, for a while at most, until the process sleeps in a system call.
void wait_until_asleep(pid_t pid)
{
    const std::string path = "/proc/" + std::to_string(pid) + "/stat";
    for (int tries = 0; tries < 200; ++tries) {
        std::ifstream stat(path);
        std::string line;
        std::getline(stat, line);
        std::size_t name_end = line.rfind(')');
        if (name_end != std::string::npos && line.compare(name_end, 4, ") S ") == 0)
            return;
        std::this_thread::sleep_for(10ms);
    }
}

// A terminal that hangs up (a window closed, a connection dropped) while
// SIGHUP is ignored, as nohup-style launchers leave it, is the end of the
// input wherever the program waits: it ends as at the end of the input,
// with status 0 and nothing on standard error.
TEST(HangUp, AtTheMenuAPromptOrAPauseEndsTheInput)
{
    struct Place {
        const char* name;
        const char* typed;  // from the menu to the place
        std::string shown;  // what shows the program waits there
    };
    const Place places[] = {
        {"menu", "", menu_prompt},
        {"prompt", "s\r", "valore di a1 = "},
        {"pause", "x\r", pause_prompt},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.name);
        PtyOptions options;
        options.hangup_ignored = true;
        options.capture_errors = true;
        PtySession session{COMPLESSI_BINARY, options};
        ASSERT_TRUE(session.read_until(menu_prompt));
        if (*place.typed) {
            session.type(place.typed);
            ASSERT_TRUE(session.read_until(place.shown));
        }
        if (place.shown == pause_prompt)
            settings_while_waiting(session);
        // A read already waiting fails, and a read after the hang-up finds
        // nothing: hang up while it waits, for the harder of the two.
        wait_until_asleep(session.pid());
        session.hang_up();
        EXPECT_EQ(session.next_event(), "exited 0");
        EXPECT_EQ(session.errors(), "");
    }
}

} // namespace
