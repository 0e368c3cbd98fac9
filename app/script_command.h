// ScriptCommand: one command of the play-script language, as a row of the command table: the words
// that name it, its arguments, what it means and the handler that runs it.
//
// The table (PlayScript::commands()) is the one place the language is defined: the parser picks the
// row whose name matches the first words of a line, the argument count is checked against the row,
// and the --script-help text and the README's table are printed from the same rows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace app {

class PlayScript;

// The words of one script line, seen from a command: its name words and its arguments.
struct ScriptArgs {
    const std::vector<std::string>& words;
    const std::string& text;  // the line as written (comment removed), for arguments that run to its end
    int lineNumber = 0;
    size_t nameAt = 0;  // index of the command's first name word
    size_t first = 0;   // index of the first argument

    size_t size() const { return words.size() - first; }
    const std::string& operator[](size_t i) const { return words[first + i]; }
    // The name word `i` as written on the line ("below" for "expect below|above ...").
    const std::string& name(size_t i) const { return words[nameAt + i]; }
    // The line as written from argument `i` to its end, inner spacing kept, outer spacing trimmed.
    std::string rest(size_t i) const;
};

struct ScriptCommand {
    using Handler = bool (*)(PlayScript& script, const ScriptArgs& args, std::string& why);
    static constexpr int kRestOfLine = -1;

    // Name words; "a|b" accepts either word ("expect active|inactive").
    std::string_view name;
    // The arguments as the usage line shows them ("PATH VALUE", "X Y Z [TOL]").
    std::string_view args;
    int minArgs = 0;
    int maxArgs = 0;  // kRestOfLine: any number from minArgs on
    std::string_view meaning;
    Handler run = nullptr;

    std::string usage() const;
    // Number of name words; how many of them, from the first, match `words` from `at` on; and
    // whether all of them do.
    size_t nameWords() const;
    size_t matchedWords(const std::vector<std::string>& words, size_t at) const;
    bool matches(const std::vector<std::string>& words, size_t at) const {
        return matchedWords(words, at) == nameWords();
    }
};

}  // namespace app
