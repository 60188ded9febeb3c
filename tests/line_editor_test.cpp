// The line editor alone: the lines it hands over, and what it draws, held
// to plain string editing and to what a terminal's screen then shows.

#include "editing_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string menu_prompt =
    "\t Digita la lettera corrispondente alla scelta e premi invio...";  // 71 columns

// Each helper builds one EditAction: a typed character's bytes, a key with an optional variant and
// no text, or pasted text.
EditAction type(const std::string& c) { return {EditKey::character, c}; }
EditAction press(EditKey key, int variant = 0) { return {key, "", variant}; }
EditAction paste(const std::string& text) { return {EditKey::paste, text}; }

// Types each action in turn, checking the screen after each; gives the
// lines entered.
std::vector<std::string> lines_read(const std::vector<EditAction>& actions, int columns = 80,
                                    const std::string& prompt = menu_prompt)
{
    // The loop stops when act returns false, after which no more keys are given, or at the first
    // screen check that fails, so one wrong draw is reported once rather than again for every
    // later key.
    EditorOnScreen editor{prompt, columns};
    for (const EditAction& action : actions) {
        if (!editor.act(action))
            break;
        std::string wrong = editor.check();
        EXPECT_EQ(wrong, "") << "after " << static_cast<int>(action.key) << " \"" << action.text << "\"";
        if (!wrong.empty())
            break;
    }
    // Whatever the loop stopped on, the editor's lines must equal the lines its model finished.
    EXPECT_EQ(editor.lines(), editor.model().finished());
    return editor.lines();
}

// Gives one action per byte, so multibyte UTF-8 characters would be split; tests that type them
// pass the whole sequence to type() instead.
std::vector<EditAction> typing(const std::string& text)
{
    std::vector<EditAction> actions;
    for (char c : text)
        actions.push_back(type(std::string(1, c)));
    return actions;
}

// Concatenates action lists; a is taken by value so it can be extended and returned without
// touching the caller's vector.
std::vector<EditAction> operator+(std::vector<EditAction> a, const std::vector<EditAction>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

using Lines = std::vector<std::string>;
// A single Enter, appended to end the line being typed.
const std::vector<EditAction> enter = {press(EditKey::enter)};

TEST(LineEditor, EditsTheLineWhereTheCursorIs)
{
    struct Case {
        const char* name;
        std::vector<EditAction> actions;
        std::string line;
    } cases[] = {
        {"typed", typing("1 2"), "1 2"},
        {"inserted after Left", typing("15") + std::vector{press(EditKey::left)} + typing("2"), "125"},
        {"Home, then typed", typing("23") + std::vector{press(EditKey::home, 2)} + typing("1"), "123"},
        {"End after Home", typing("12") + std::vector{press(EditKey::home, 4), press(EditKey::end, 3)} + typing("3"), "123"},
        {"Backspace", typing("124") + std::vector{press(EditKey::backspace)} + typing("3"), "123"},
        {"Backspace takes a whole e grave", std::vector{type("1"), type("\xc3\xa8"), press(EditKey::backspace, 1)}, "1"},
        {"Delete under the cursor", typing("1x2") + std::vector{press(EditKey::left), press(EditKey::left), press(EditKey::del)}, "12"},
        {"Ctrl-D under the cursor", typing("1x2") + std::vector{press(EditKey::home), press(EditKey::right), press(EditKey::ctrl_d)}, "12"},
        {"Ctrl-D at the end does nothing", typing("12") + std::vector{press(EditKey::ctrl_d)}, "12"},
        {"Ctrl-U to the start", typing("9 9") + std::vector{press(EditKey::left), press(EditKey::ctrl_u)} + typing("1 "), "1 9"},
        {"Ctrl-K to the end", typing("1 99") + std::vector{press(EditKey::left), press(EditKey::left), press(EditKey::ctrl_k)}, "1 "},
        {"Ctrl-W the word before the cursor", typing("1 2\t 345") + std::vector{press(EditKey::ctrl_w)}, "1 2\t "},
        {"Ctrl-W over blanks and a word", typing("1 2  ") + std::vector{press(EditKey::ctrl_w)}, "1 "},
        {"Alt+Backspace, letters and digits only", typing("1 2.5e3") + std::vector{press(EditKey::alt_backspace)}, "1 2."},
        {"Alt+Backspace again, over the dot", typing("1 2.5e3") + std::vector{press(EditKey::alt_backspace, 1), press(EditKey::alt_backspace)}, "1 "},
        {"Alt+Backspace before the cursor only", typing("12 34") + std::vector{press(EditKey::left), press(EditKey::alt_backspace)}, "12 4"},
        {"Alt+Backspace over an e grave", typing("1 ") + std::vector{type("\xc3\xa8"), type("x")} + std::vector{press(EditKey::alt_backspace)}, "1 "},
        {"a tab is text", typing("1\t2"), "1\t2"},
        {"keys that edit nothing", typing("1") + std::vector{press(EditKey::ignored, 0), press(EditKey::ignored, 1), press(EditKey::ignored, 4), press(EditKey::lone_escape), press(EditKey::ignored, 6)} + typing("2"), "12"},
        {"a C1 control character typed", typing("1") + std::vector{press(EditKey::ignored, 7)} + typing("2J"), "12J"},
        {"Left and Right stop at the ends", std::vector{press(EditKey::left), type("2"), press(EditKey::right), press(EditKey::right), type("3"), press(EditKey::home), press(EditKey::left), type("1")}, "123"},
    };
    // Each case gets one Enter appended and must produce exactly its one line; for example, Ctrl-U
    // after "9 9" and one Left removes "9 " before the cursor, and typing "1 " then gives "1 9".
    for (const Case& c : cases)
        EXPECT_EQ(lines_read(c.actions + enter), Lines{c.line}) << c.name;
}

TEST(LineEditor, EnterIsACarriageReturnOrALineFeed)
{
    // Variants 0 and 1 of Enter must both end a line.
    EXPECT_EQ(lines_read(typing("1") + std::vector{press(EditKey::enter, 0)} + typing("2") +
                         std::vector{press(EditKey::enter, 1)}),
              (Lines{"1", "2"}));
}

TEST(LineEditor, CtrlDOnAnEmptyLineEndsTheInput)
{
    EditorOnScreen editor{menu_prompt, 80};
    // The line typed and then erased is empty when Ctrl-D comes, so act returns false and no line
    // at all is recorded.
    EXPECT_TRUE(editor.act(type("1")));
    EXPECT_TRUE(editor.act(press(EditKey::backspace)));
    EXPECT_FALSE(editor.act(press(EditKey::ctrl_d)));
    EXPECT_EQ(editor.lines(), Lines{});
}

// Up and Down walk the lines entered, the one being typed kept below them.
TEST(LineEditor, UpAndDownWalkTheHistory)
{
    // Four lines are entered: q, 1, an empty line and 1 again; only q and 1 may then be recalled.
    std::vector<EditAction> entered = typing("q") + enter + typing("1") + enter + enter + typing("1") + enter;
    EXPECT_EQ(lines_read(entered + std::vector{press(EditKey::up)} + enter),
              (Lines{"q", "1", "", "1", "1"}))
        << "an empty line and a repeat are not kept twice";
    EXPECT_EQ(lines_read(entered + std::vector{press(EditKey::up), press(EditKey::up)} + enter),
              (Lines{"q", "1", "", "1", "q"}));
    // Traced: Up gives 1, Up gives q, a third Up stays on q, Down gives 1, Down gives back the
    // typed 7, and the typed 8 makes 78.
    EXPECT_EQ(lines_read(entered + typing("7") + std::vector{press(EditKey::up, 2), press(EditKey::up), press(EditKey::up), press(EditKey::down), press(EditKey::down, 2)} + typing("8") + enter),
              (Lines{"q", "1", "", "1", "78"}))
        << "Down past the newest gives back the line being typed";
    // Up recalls 5, Left puts the cursor before it and 4 makes 45; two Ups then reach 5, so the
    // edit was not written into the earlier entry.
    EXPECT_EQ(lines_read(typing("5") + enter + std::vector{press(EditKey::up), press(EditKey::left)} + typing("4") + enter + std::vector{press(EditKey::up), press(EditKey::up)} + enter),
              (Lines{"5", "45", "5"}))
        << "a recalled line edited is a new line; the old one stays";
}

TEST(LineEditor, APasteIsTypedInLineByLine)
{
    // The paste's newlines end lines as Enter would, and its text after the last newline stays on
    // the line being typed, so 6 joins 5.
    EXPECT_EQ(lines_read(typing("s") + std::vector{paste(" 1 2\n3 4\n5")} + typing("6") + enter),
              (Lines{"s 1 2", "3 4", "56"}));
}

// The menu's line leaves 9 of 80 columns: a long line wraps, and is edited
// in its middle, the prompt untouched.
TEST(LineEditor, ALongLineWrapsAndIsEditedInItsMiddle)
{
    // Trace: 300 digits are typed, then Home and 150 Rights put the cursor between the ones and
    // the twos; x is typed and backspaced, Delete removes one two, and e grave goes in; Left steps
    // over it and 80 more Lefts leave 70 ones before the cursor, where y is typed.
    std::vector<EditAction> actions = typing(std::string(150, '1') + std::string(150, '2'));
    actions.push_back(press(EditKey::home));
    for (int k = 0; k < 150; ++k)
        actions.push_back(press(EditKey::right));
    actions = actions + typing("x") + std::vector{press(EditKey::backspace), press(EditKey::del), type("\xc3\xa8")} +
              std::vector{press(EditKey::left)} + std::vector(80, press(EditKey::left)) + typing("y");
    EXPECT_EQ(lines_read(actions + enter),
              Lines{std::string(70, '1') + "y" + std::string(80, '1') + "\xc3\xa8" + std::string(149, '2')});
}

TEST(LineEditor, AtAnyWidthThePromptStaysAndTheLineShowsWhereItIs)
{
    // Every prompt is tried at every width, including an empty prompt and one wider than some of
    // the windows, with widths down to 7 columns.
    const std::string prompts[] = {menu_prompt, "   valore di a1 = ", "", std::string(20, 'p')};
    for (int columns : {80, 20, 10, 7}) {
        for (const std::string& prompt : prompts) {
            SCOPED_TRACE(std::to_string(columns) + " columns, prompt \"" + prompt + "\"");
            // Trace: Home puts ab before the 25 digits, End and two tabs follow, Left sits between
            // the tabs and Backspace removes the first, leaving one tab at the end.
            EXPECT_EQ(lines_read(typing("1234567890123456789012345") + std::vector{press(EditKey::home)} + typing("ab") +
                                     std::vector{press(EditKey::end)} + typing("\t\t") + std::vector{press(EditKey::left), press(EditKey::backspace)} + enter,
                                 columns, prompt),
                      Lines{"ab1234567890123456789012345\t"});
        }
    }
}

TEST(LineEditor, WideCharactersThatDontFitGoToTheNextRow)
{
    const std::string wide = "\xe6\xbc\xa2";
    for (int columns : {9, 10}) {
        SCOPED_TRACE(std::to_string(columns) + " columns");
        // After 1 and five wide characters, Home and Right put the cursor after the 1 and Delete
        // removes the first wide one, leaving four.
        EXPECT_EQ(lines_read(typing("1") + std::vector{type(wide), type(wide), type(wide), type(wide), type(wide), press(EditKey::home), press(EditKey::right)} + std::vector{press(EditKey::del)} + enter,
                             columns, "pp"),
                  Lines{"1" + wide + wide + wide + wide});
    }
}

// A prompt that fills its last row leaves the line on the next: an empty
// line entered there ends on that row, however it came to be empty.
TEST(LineEditor, AnEmptyLineAfterAPromptThatFillsItsRowEndsOnTheRowAfterIt)
{
    const int columns = 70;  // the menu's prompt fills the row
    // Both editors end with an empty line at the same width; one never had text, the other had 1
    // typed and erased, and their cursors must end on the same row.
    EditorOnScreen untouched{menu_prompt, columns}, emptied{menu_prompt, columns};
    untouched.act(press(EditKey::enter));
    for (const EditAction& action : typing("1") + std::vector{press(EditKey::backspace), press(EditKey::enter)})
        emptied.act(action);
    EXPECT_EQ(emptied.screen().cursor_row(), untouched.screen().cursor_row());
    EXPECT_EQ(emptied.check(), "");
}

// A terminal that rewraps its lines when the window changes: the line is
// drawn to fit the new width, over what was there.
TEST(LineEditor, AResizeDrawsTheLineToFitTheNewWidth)
{
    for (int to : {30, 12, 100}) {
        SCOPED_TRACE(std::to_string(to) + " columns");
        // The cursor is left two characters from the end, before 89, so the resize must keep it
        // inside the line, and the x typed afterwards must land there.
        EditorOnScreen editor{"   valore di a1 = ", 40};
        for (const EditAction& a : typing("12345678901234567890123456789") + std::vector{press(EditKey::left), press(EditKey::left)})
            editor.act(a);
        ASSERT_EQ(editor.check(), "");
        editor.resize(to);
        EXPECT_EQ(editor.check(), "");
        // After the resize, the prompt and all 29 digits must read on from row 1, whatever the new
        // width.
        EXPECT_EQ(editor.screen().rows_from(1), "   valore di a1 = 12345678901234567890123456789");
        editor.act(type("x"));
        editor.act(press(EditKey::enter));
        EXPECT_EQ(editor.lines(), Lines{"123456789012345678901234567x89"});
    }
}

// Either kind of terminal, whatever the widths the window goes through:
// the prompt and the line shown once, whole, the cursor where it was; then
// editing goes on as before. The prompt's exact width, a line over several
// rows, a prompt over several rows, and emoji.
TEST(LineEditor, AfterResizesThePromptAndTheLineShowOnceWhicheverWayTheTerminalRewraps)
{
    const std::string rocket = "\xf0\x9f\x9a\x80";
    std::string rockets;
    for (int k = 0; k < 17; ++k)
        rockets += rocket;
    struct Case {
        const char* name;
        std::string prompt;
        std::vector<EditAction> typed;
        std::vector<int> widths;  // the window's, one after the other
    } cases[] = {
        {"the prompt's exact width and back", "   valore di a1 = ", typing("1.5"), {80, 18, 80}},
        {"a line over rows, narrower and wider", "   valore di a1 = ",
         typing("12345678901234567890123456789") + std::vector{press(EditKey::left), press(EditKey::left)}, {40, 30, 12, 100, 7, 40}},
        {"the menu's prompt over several rows", menu_prompt, typing("s 1 2 3 4") + std::vector{press(EditKey::home)}, {80, 20, 71, 72, 80}},
        {"emoji", "   valore di a1 = ", typing("1") + std::vector{paste(rockets)} + typing("2") + std::vector{press(EditKey::home)}, {40, 25, 40}},
    };
    for (Screen::Reflow reflow : {Screen::Reflow::all, Screen::Reflow::but_the_cursor_line}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string{c.name} + (reflow == Screen::Reflow::all ? ", rewrapped" : ", the cursor's line kept"));
            // The editor starts at the first width in the list; only the later entries are
            // resizes.
            EditorOnScreen editor{c.prompt, c.widths[0]};
            for (const EditAction& a : c.typed)
                editor.act(a);
            ASSERT_EQ(editor.check(), "");
            for (std::size_t k = 1; k < c.widths.size(); ++k) {
                editor.resize(c.widths[k], reflow);
                ASSERT_EQ(editor.check(), "") << "at " << c.widths[k] << " columns";
            }
            // After the resizes, typing, End and Backspace must still draw correctly; Backspace at
            // the end removes the line's last character, which need not be the X.
            editor.act(type("X"));
            EXPECT_EQ(editor.check(), "");
            editor.act(press(EditKey::end));
            editor.act(press(EditKey::backspace));
            EXPECT_EQ(editor.check(), "");
            editor.act(press(EditKey::enter));
            EXPECT_EQ(editor.lines(), editor.model().finished());
        }
    }
}

// A line taller than the window: the window shows the rows around the
// cursor, once and whole, after edits at the line's start and end and after
// resizes, back to a window where it all fits.
TEST(LineEditor, ALineTallerThanTheWindowShowsTheRowsAroundTheCursor)
{
    // digits is 60 characters, enough to take several rows at the narrow widths the steps resize
    // to.
    std::string digits;
    for (int k = 0; k < 6; ++k)
        digits += "1234567890";
    struct Step {
        std::vector<EditAction> keys;
        int columns = 0, height = 0;  // a resize, where given
    };
    // The steps alternate edits at both ends of the line with resizes, narrowing to 9 by 3 and 7
    // by 4 so the line outgrows the window, then widening to 80 by 24 where it fits, and back to
    // 12 by 4.
    const std::vector<Step> steps = {
        {typing(digits)},
        {{press(EditKey::home)}},
        {typing("X")},
        {{press(EditKey::end)}},
        {typing("Y")},
        {{press(EditKey::backspace)}},
        {{press(EditKey::home), press(EditKey::right)}},
        {{}, 20, 5},
        {typing("Z")},
        {{}, 9, 3},
        {{press(EditKey::del)}},
        {{press(EditKey::end)}, 9, 4},
        {{}, 7, 4},
        {{press(EditKey::ctrl_u)}},
        {typing(digits)},
        {{}, 80, 24},
        {typing("W")},
        {{press(EditKey::home)}, 12, 4},
    };
    for (Screen::Reflow reflow : {Screen::Reflow::all, Screen::Reflow::but_the_cursor_line}) {
        SCOPED_TRACE(reflow == Screen::Reflow::all ? "rewrapped" : "the cursor's line kept");
        // Each reflow kind starts from a 12-column, 4-row window with the same prompt.
        EditorOnScreen editor{"   valore di a1 = ", 12, 4};
        for (std::size_t k = 0; k < steps.size(); ++k) {
            // A zero width means no resize; a step with both keys and a size resizes first, since
            // the size is handled before the keys.
            if (steps[k].columns > 0) {
                editor.resize(steps[k].columns, steps[k].height, reflow);
                ASSERT_EQ(editor.check_window(), "") << "step " << k << ", resized";
            }
            for (const EditAction& action : steps[k].keys) {
                editor.act(action);
                ASSERT_EQ(editor.check_window(), "") << "step " << k << ", key " << static_cast<int>(action.key);
            }
        }
        editor.act(press(EditKey::enter));
        EXPECT_EQ(editor.lines(), editor.model().finished());
    }
}

// Random keys against plain string editing, at widths that wrap the line
// often, the keys' bytes arriving in random pieces.
TEST(LineEditor, RandomKeysGiveWhatPlainStringEditingGives)
{
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        // Widths are 5 plus a multiple of 13, from 5 up to 83; seed 1 gives 18 columns with the b2
        // prompt, and seed 3 gives 44 with the menu's prompt.
        int columns = 5 + static_cast<int>(seed % 7) * 13;
        std::string prompt = seed % 3 == 0 ? menu_prompt : seed % 3 == 1 ? "  valore di b2 = " : "";
        SCOPED_TRACE("seed " + std::to_string(seed) + ", " + std::to_string(columns) + " columns");
        EditorOnScreen editor{prompt, columns};
        std::size_t step = 0;
        for (const EditAction& action : random_actions(seed, 200, true)) {
            // Two cut positions derived from the seed are handed to act with each action, for
            // example {1, 2} for seed 7.
            std::vector<std::size_t> cuts = {static_cast<std::size_t>(seed % 3), static_cast<std::size_t>(seed % 5)};
            // act returning false means the input ended, so the remaining actions are dropped.
            if (!editor.act(action, cuts))
                break;
            std::string wrong = editor.check();
            ASSERT_EQ(wrong, "") << "step " << step << ", key " << static_cast<int>(action.key) << " \"" << action.text << "\"";
            ++step;
        }
        // The editor's lines must match the model's, however the run stopped.
        ASSERT_EQ(editor.lines(), editor.model().finished());
    }
}

// Random keys on the first line, the window resized between them, on both
// kinds of terminal.
TEST(LineEditor, RandomKeysAndResizesGiveWhatPlainStringEditingGives)
{
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        Screen::Reflow reflow = seed % 2 ? Screen::Reflow::all : Screen::Reflow::but_the_cursor_line;
        std::string prompt = seed % 3 == 0 ? menu_prompt : seed % 3 == 1 ? "  valore di b2 = " : "";
        SCOPED_TRACE("seed " + std::to_string(seed));
        EditorOnScreen editor{prompt, 5 + static_cast<int>(seed % 7) * 13};
        std::size_t step = 0;
        for (const EditAction& action : random_actions(seed, 120, true)) {
            // Skipped actions don't advance step, so the resize every fifth step counts only keys
            // actually given.
            if (action.key == EditKey::enter || action.key == EditKey::ctrl_d ||
                (action.key == EditKey::paste && action.text.find('\n') != std::string::npos))
                continue;  // the rows above a second line would move: the first line only
            if (++step % 5 == 0) {
                // Widths run from 4 to 93; for seed 1 at step 5, (31 + 85) mod 90 is 26, so 30
                // columns.
                int columns = 4 + static_cast<int>((seed * 31 + step * 17) % 90);
                editor.resize(columns, reflow);
                ASSERT_EQ(editor.check(), "") << "step " << step << ", resized to " << columns;
            }
            editor.act(action);
            ASSERT_EQ(editor.check(), "") << "step " << step << ", key " << static_cast<int>(action.key);
        }
        // One Enter ends the single line so the editor's lines can be compared with the model's.
        editor.act(press(EditKey::enter));
        ASSERT_EQ(editor.lines(), editor.model().finished());
    }
}

// The same in windows of a few rows, their height changing too.
TEST(LineEditor, RandomKeysAndResizesInAShortWindowShowTheRowsAroundTheCursor)
{
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        Screen::Reflow reflow = seed % 2 ? Screen::Reflow::all : Screen::Reflow::but_the_cursor_line;
        std::string prompt = seed % 3 == 0 ? menu_prompt : seed % 3 == 1 ? "  valore di b2 = " : "";
        SCOPED_TRACE("seed " + std::to_string(seed));
        // The start width is 5 plus a multiple of 3, from 5 to 23 columns, and the height is 2 to
        // 5 rows; seed 1 starts at 8 by 3.
        EditorOnScreen editor{prompt, 5 + static_cast<int>(seed % 7) * 3, 2 + static_cast<int>(seed % 4)};
        std::size_t step = 0;
        for (const EditAction& action : random_actions(seed, 150, true)) {
            if (action.key == EditKey::enter || action.key == EditKey::ctrl_d ||
                (action.key == EditKey::paste && action.text.find('\n') != std::string::npos))
                continue;  // the first line only
            if (++step % 7 == 0) {
                // Every seventh kept step resizes to 4 to 33 columns and 2 to 6 rows; for seed 1
                // at step 7, (31 + 119) mod 30 is 0 and (1 + 7) mod 5 is 3, giving 4 by 5.
                int columns = 4 + static_cast<int>((seed * 31 + step * 17) % 30);
                int height = 2 + static_cast<int>((seed + step) % 5);
                editor.resize(columns, height, reflow);
                ASSERT_EQ(editor.check_window(), "") << "step " << step << ", resized to " << columns << "x" << height;
            }
            editor.act(action);
            // check_window is used throughout, as in the test of a line taller than the window.
            ASSERT_EQ(editor.check_window(), "") << "step " << step << ", key " << static_cast<int>(action.key);
        }
        editor.act(press(EditKey::enter));
        ASSERT_EQ(editor.lines(), editor.model().finished());
    }
}

} // namespace
