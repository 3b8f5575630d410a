#include "run_cli.h"

#include <istream>
#include <new>
#include <ostream>

#include "commands/command.h"
#include "interrupt.h"
#include "usage_error.h"

namespace tileblock::cli {
namespace {

constexpr const char* kProgram = "tileblock-cli";

// Appends `text` wrapped to lines of at most `width` characters, each line
// starting with `indent`.
void AppendWrapped(std::string& out, std::string_view text, std::string_view indent, std::size_t width = 78) {
    std::string line(indent);
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find(' ', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view word = text.substr(pos, end - pos);
        if (line.size() > indent.size() && line.size() + 1 + word.size() > width) {
            out += line + '\n';
            line = std::string(indent);
        }
        if (line.size() > indent.size()) line += ' ';
        line += word;
        pos = end + 1;
    }
    out += line + '\n';
}

std::string Synopsis(const Command& command) {
    std::string text = kProgram;
    text += ' ';
    text += command.name;
    for (const OptionInfo& option : AllOptions()) {
        if ((command.options & option.bit) == 0) continue;
        text += " [";
        text += option.name;
        if (!option.valueName.empty()) {
            text += ' ';
            text += option.valueName;
        }
        text += ']';
    }
    return text;
}

}  // namespace

std::string UsageText() {
    std::string text = "Usage:\n";
    for (const Command& command : Commands()) {
        text += "  ";
        text += Synopsis(command);
        text += '\n';
    }
    text += "  ";
    text += kProgram;
    text += " --help\n";
    text += "  ";
    text += kProgram;
    text += " --version\n\n";
    AppendWrapped(text,
                  "TileBlock is Domineering against the computer: the computer places horizontal "
                  "dominoes, the human vertical ones, and whoever cannot place a domino on their "
                  "turn loses. Cells are numbered row by row from 0 at the top left.",
                  "");
    text += '\n';
    AppendWrapped(text,
                  "turn and hint print one \"cell :value\" line per move: the move's top or left cell "
                  "and its value, larger being better for the side that moves. 1000 means that side "
                  "forces a win within the look-ahead, -1000 that it is forced to lose; a value in "
                  "between is how many more dominoes that side can still fit than the other at the "
                  "look-ahead's horizon.",
                  "");
    text += "\nCommands:\n";
    for (const Command& command : Commands()) {
        text += "  ";
        text += command.name;
        text += '\n';
        AppendWrapped(text, command.summary, "      ");
    }
    text += "\nOptions:\n";
    for (const OptionInfo& option : AllOptions()) {
        text += "  ";
        text += option.name;
        if (!option.valueName.empty()) {
            text += ' ';
            text += option.valueName;
        }
        text += '\n';
        AppendWrapped(text, option.description, "      ");
    }
    text += "\nBad input prints one line on standard error and exits with status 2.\n";
    return text;
}

int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
    try {
        if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
            out << UsageText();
            return 0;
        }
        if (args[0] == "--version") {
            out << kProgram << ' ' << TILEBLOCK_VERSION << '\n';
            return 0;
        }
        const Command* command = nullptr;
        for (const Command& candidate : Commands()) {
            if (candidate.name == args[0]) command = &candidate;
        }
        if (command == nullptr) {
            throw UsageError("unknown command " + Quoted(args[0]) + " (see " + kProgram + " --help)");
        }
        const std::vector<std::string> rest(args.begin() + 1, args.end());
        Options options = ParseOptions(rest, command->options, command->name);
        if (options.help) {
            out << UsageText();
            return 0;
        }
        LoadGameOption(options);
        CommandIo io{in, out, err};
        const int status = command->run(options, io);
        out.flush();
        return status;
    } catch (const Interrupted& error) {
        out.flush();
        err << kProgram << ": " << error.what() << '\n';
        return kInterruptedStatus;
    } catch (...) {
        return ReportFailure(kProgram, err);
    }
}

int ReportFailure(const char* program, std::ostream& err) {
    try {
        throw;
    } catch (const UsageError& error) {
        err << program << ": " << error.what() << '\n';
        return 2;
    } catch (const std::bad_alloc&) {
        err << program << ": out of memory\n";
        return 1;
    } catch (const std::exception& error) {
        err << program << ": " << Quoted(error.what()) << '\n';
        return 1;
    }
}

}  // namespace tileblock::cli
