// Fills in a terminal's parameterised control strings (a cursor address, a
// colour, a scroll region) with the renderer's own interpreter of terminfo's
// little stack language, so that the renderer needs no terminfo: the
// parameters, constants, arithmetic, comparisons, variables and the
// %? %t %e %; conditionals that descriptions such as xterm's setaf use
// ("\E[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m").

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "terminal/terminal_output.hpp"

namespace vartomel {

namespace {

// Runs a control string once, left to right, and builds the bytes to send. Run copies plain text
// to the output, drops padding and hands each percent sign to Step, which works on one shared
// stack: parameters and constants are pushed, operators pop their operands and push a result, and
// the print operators pop a value and append it. Conditionals need no tree, since SkipTo just
// moves the read position past the branch not taken. A false from Step or Formatted discards the
// whole output, so half a control string is never returned.
class Filler {
  public:
    // Keeps only a view of control, so the string must outlive the Filler.
    Filler(std::string_view control, int first, int second)
        : text_(control), parameters_{first, second} {}

    // The filled string; nothing where the string uses what the interpreter
    // does not know (string parameters, %l, %s) or is malformed.
    std::optional<std::string> Run() {
        while (at_ < text_.size()) {
            const char c = text_[at_++];
            // A "$<" with no closing '>' is not padding: it falls through and the dollar sign is
            // copied as text.
            if (c == '$' && at_ < text_.size() && text_[at_] == '<') {
                // Padding, which no terminal this game runs on needs.
                const std::size_t end = text_.find('>', at_);
                if (end != std::string_view::npos) {
                    at_ = end + 1;
                    continue;
                }
            }
            if (c != '%') {
                out_ += c;
                continue;
            }
            if (!Step()) return std::nullopt;
        }
        // Moves the output away, and the read position stays at the end, so a Filler serves for
        // one Run only.
        return std::move(out_);
    }

  private:
    // Carries out one operator. On entry at_ is just past the percent sign, and on success it is
    // past the operator and whatever belongs to it.
    bool Step() {
        if (at_ >= text_.size()) return false;
        const char op = text_[at_++];
        switch (op) {
            case '%':
                out_ += '%';
                return true;
            // For terminals that count from 1. The change lasts for the rest of the string: with
            // row 4 and column 9, "%i%p1%d;%p2%d" gives "5;10".
            case 'i':
                ++parameters_[0];
                ++parameters_[1];
                return true;
            case 'p': {
                if (at_ >= text_.size() || text_[at_] < '1' || text_[at_] > '9') return false;
                const int index = text_[at_++] - '1';
                // Only two parameters are ever supplied, so %p3 to %p9 push 0 rather than fail.
                Push(index < 2 ? parameters_[static_cast<std::size_t>(index)] : 0);
                return true;
            }
            case 'P':
            case 'g': {
                if (at_ >= text_.size()) return false;
                const char name = text_[at_++];
                int* variable = Variable(name);
                if (variable == nullptr) return false;
                if (op == 'P')
                    *variable = Pop();
                else
                    Push(*variable);
                return true;
            }
            // A character constant, as in %'x'. at_ is on the character, and the closing quote
            // must follow it; going through unsigned char keeps bytes above 127 positive.
            case '\'':
                if (at_ + 1 >= text_.size() || text_[at_ + 1] != '\'') return false;
                Push(static_cast<unsigned char>(text_[at_]));
                at_ += 2;
                return true;
            case '{': {
                int value = 0;
                bool digits = false;
                while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
                    // Tested before each multiplication, so the largest value possible is
                    // 1,000,000,009, which still fits an int.
                    if (value > 100'000'000) return false;
                    value = value * 10 + (text_[at_++] - '0');
                    digits = true;
                }
                if (!digits || at_ >= text_.size() || text_[at_] != '}') return false;
                ++at_;
                Push(value);
                return true;
            }
            case 'c':
                out_ += static_cast<char>(Pop());
                return true;
            case '!':
                Push(Pop() == 0 ? 1 : 0);
                return true;
            case '~':
                Push(static_cast<int>(~static_cast<unsigned>(Pop())));
                return true;
            case '+':
            case '-':
            case '*':
            case '/':
            case 'm':
            case '&':
            case '|':
            case '^':
            case '=':
            case '<':
            case '>':
            case 'A':
            case 'O': {
                // The right operand was pushed last and so comes off first: "%p1%{8}%-" with 9 as
                // the parameter is 9 - 8 = 1.
                const long long b = Pop();
                const long long a = Pop();
                Push(Binary(op, a, b));
                return true;
            }
            // These only mark where a conditional starts and ends. When they are reached in normal
            // running there is nothing to do, as %t and %e make the choice.
            case '?':
            case ';':
                return true;
            // In the setaf string above with colour 9, 9 < 8 is false, so the text up to the first
            // %e is skipped; 9 < 16 is true, so "9" and 9 - 8 = 1 are written, and the next %e
            // skips to the end, leaving "91" before the final m.
            case 't':
                // A false condition skips to its else part or its end.
                if (Pop() == 0) SkipTo(true);
                return true;
            case 'e':
                // The then part is done: the rest up to the end is skipped.
                SkipTo(false);
                return true;
            default:
                // Steps back so that Formatted sees this character again: it may be a flag, a
                // digit of the width or the conversion itself.
                --at_;
                return Formatted();
        }
    }

    // %[:][flags][width][.precision](d|o|x|X), of which this takes the
    // width with an optional leading zero.
    bool Formatted() {
        if (at_ < text_.size() && text_[at_] == ':') ++at_;
        bool zero = false;
        if (at_ < text_.size() && text_[at_] == '0') {
            zero = true;
            ++at_;
        }
        std::size_t width = 0;
        while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9' && width < 100)
            width = width * 10 + static_cast<std::size_t>(text_[at_++] - '0');
        if (at_ >= text_.size()) return false;
        const char conversion = text_[at_++];
        const int value = Pop();
        std::string digits;
        switch (conversion) {
            case 'd':
                digits = std::to_string(value);
                break;
            case 'o':
            case 'x':
            case 'X': {
                const unsigned base = conversion == 'o' ? 8 : 16;
                const char* alphabet = conversion == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
                unsigned rest = static_cast<unsigned>(value);
                do {
                    digits.insert(digits.begin(), alphabet[rest % base]);
                    rest /= base;
                } while (rest != 0);
                break;
            }
            default:
                return false;
        }
        // Pads on the left and never cuts: "%03d" with 7 gives "007", and with 1234 gives "1234".
        if (digits.size() < width) digits.insert(0, width - digits.size(), zero ? '0' : ' ');
        out_ += digits;
        return true;
    }

    // The operands come from ints, so in long long no sum, product or quotient overflows. Division
    // and remainder by zero give 0.
    static int Binary(char op, long long a, long long b) {
        long long result = 0;
        switch (op) {
            case '+':
                result = a + b;
                break;
            case '-':
                result = a - b;
                break;
            case '*':
                result = a * b;
                break;
            case '/':
                result = b == 0 ? 0 : a / b;
                break;
            case 'm':
                result = b == 0 ? 0 : a % b;
                break;
            case '&':
                result = a & b;
                break;
            case '|':
                result = a | b;
                break;
            case '^':
                result = a ^ b;
                break;
            case '=':
                result = a == b;
                break;
            case '<':
                result = a < b;
                break;
            case '>':
                result = a > b;
                break;
            case 'A':
                result = a != 0 && b != 0;
                break;
            case 'O':
                result = a != 0 || b != 0;
                break;
            default:
                break;
        }
        // Keeps the low 32 bits, so a result too large for an int wraps round, while a negative
        // one such as -1 comes back unchanged.
        return static_cast<int>(result & 0xFFFFFFFF);
    }

    // Skips to the %e (when elseToo) or %; that closes the conditional
    // being run, passing over nested ones.
    void SkipTo(bool elseToo) {
        // Counts the conditionals opened during the skip, so that an inner %e or %; does not end
        // it. Without elseToo, each %e is passed over as well, which takes a finished branch past
        // all the remaining else-if parts.
        int depth = 0;
        while (at_ < text_.size()) {
            if (text_[at_++] != '%' || at_ >= text_.size()) continue;
            const char op = text_[at_++];
            if (op == '?') {
                ++depth;
            } else if (op == ';') {
                if (depth == 0) return;
                --depth;
            } else if (op == 'e' && depth == 0 && elseToo) {
                return;
            }
        }
    }

    // Lower-case and upper-case names have separate slots, all 0 at the start of each Filler, so
    // no value carries over from one With call to the next.
    int* Variable(char name) {
        if (name >= 'a' && name <= 'z') return &dynamic_[static_cast<std::size_t>(name - 'a')];
        if (name >= 'A' && name <= 'Z') return &static_[static_cast<std::size_t>(name - 'A')];
        return nullptr;
    }

    void Push(int value) {
        if (stack_.size() < 64) stack_.push_back(value);
    }
    // An empty stack gives 0, as terminfo's own interpreter does.
    int Pop() {
        if (stack_.empty()) return 0;
        const int value = stack_.back();
        stack_.pop_back();
        return value;
    }

    std::string_view text_;
    std::size_t at_ = 0;
    // Working copies, which %i changes.
    std::array<int, 2> parameters_;
    std::array<int, 26> dynamic_{};
    std::array<int, 26> static_{};
    std::vector<int> stack_;
    std::string out_;
};

}  // namespace

std::string TerminalControls::With(const std::string& control, int first, int second) {
    if (control.empty()) return {};
    // A string that cannot be filled in becomes empty, the same as a control the terminal lacks,
    // so callers have one case to test.
    return Filler(control, first, second).Run().value_or(std::string());
}

}  // namespace vartomel
